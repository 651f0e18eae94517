// The main window's parts for working through a table: the check line under the edit box and the walks
// through the entries that carry a mark.

#include "MainWindow.h"

#include "ClientArea.h"
#include "TableDocument.h"
#include "WindowServices.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStringList>

using quorvel::CheckBasis;
using quorvel::CommitCheck;
using quorvel::EntryMark;

namespace {

const QColor kCheckLineText(200, 0, 30);

// Empty when the check found no problems. Otherwise the basis comes first and the descriptions
// follow, so two problems "a" and "b" checked against the reference read "Against the reference:
// a; b."
QString checkLineText(const CommitCheck& check)
{
    if (check.problems.isEmpty())
        return QString();
    QStringList descriptions;
    for (const quorvel::TranslationProblem& problem : check.problems)
        descriptions << problem.description;
    const QString basis = check.basis == CheckBasis::Reference ? QStringLiteral("Against the reference: ")
                                                               : QStringLiteral("Against the earlier text: ");
    return basis + descriptions.join(QStringLiteral("; ")) + u'.';
}

} // namespace

// Must run before updateWorkbenchRows or updateCheckLine, which use the label without testing for
// null.
void MainWindow::buildWorkbenchControls()
{
    m_checkLine = new QLabel(m_clientArea);
    m_checkLine->setObjectName(QStringLiteral("checkLine"));
    // Descriptions are shown literally; by default a label would render text that looks like
    // markup as rich text.
    m_checkLine->setTextFormat(Qt::PlainText);
    m_checkLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = m_checkLine->palette();
    palette.setColor(QPalette::WindowText, kCheckLineText);
    m_checkLine->setPalette(palette);
    m_checkLine->hide();
}

void MainWindow::followWorkbench()
{
    // Problems come with commits and go with undo, loads and removals; the list's marks follow the model.
    for (const auto signal :
         {&TableDocument::entryInserted, &TableDocument::entryRemoved, &TableDocument::entryChanged})
        connect(m_document, signal, this, &MainWindow::updateWorkbenchRows);
    // Connected apart from the three above, whose braced list compiles only while those signals
    // share one type.
    connect(m_document, &TableDocument::tableReset, this, &MainWindow::updateWorkbenchRows);
    connect(m_document, &TableDocument::marksChanged, this, &MainWindow::updateWorkbenchRows);
}

void MainWindow::updateWorkbenchRows()
{
    const bool showCheckLine = m_document->hasProblems();
    // isHidden reports the label's own state; isVisible would also be false while the window
    // itself is not shown. The controls are laid out again only when the line appears or goes.
    if (showCheckLine != !m_checkLine->isHidden()) {
        m_checkLine->setVisible(showCheckLine);
        layoutControls();
    }
    // Runs even when the line stays up, because the current entry's problems may have changed.
    updateCheckLine();
}

void MainWindow::updateCheckLine()
{
    // An index outside the table blanks the line instead of being looked up: with 3 entries, -1
    // and 3 both do.
    const int index = currentIndex();
    m_checkLine->setText(index >= 0 && index < m_document->count() ? checkLineText(m_document->commitCheck(index))
                                                                   : QString());
}

void MainWindow::buildEntryWalks(QMenu* searchMenu)
{
    searchMenu->addSeparator();
    connect(addMenuAction(searchMenu, "menuNextChanged", QStringLiteral("Next changed"), QKeySequence(Qt::Key_F7)),
            &QAction::triggered, this, [this] { selectNextWith(EntryMark::Changed); });
    connect(addMenuAction(searchMenu, "menuNextProblem", QStringLiteral("Next problem"), QKeySequence(Qt::Key_F8)),
            &QAction::triggered, this, [this] { selectNextWith(EntryMark::Problem); });
}

void MainWindow::selectNextWith(EntryMark mark)
{
    const int next = m_document->nextEntryWith(mark, currentIndex());
    // With no entry to go to, the selection stays where it was.
    if (next < 0) {
        m_services.beep();
        return;
    }
    selectEntry(next);
    goToList();
}
