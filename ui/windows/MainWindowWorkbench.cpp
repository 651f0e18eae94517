// The main window's parts for translating a table: the reference beside it, the check line under the edit
// box and the walks through the entries that carry a mark.

#include "windows/MainWindow.h"

#include "windows/ClientArea.h"
#include "editbox/EntryEditBox.h"
#include "layouts/FileKind.h"
#include "list/EntryListView.h"
#include "list/ProblemColour.h"
#include "windows/OutsideChangeGuard.h"
#include "windows/ReferenceBox.h"
#include "TableDocument.h"
#include "platform/WindowServices.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStringList>

using quorvel::CheckBasis;
using quorvel::CommitCheck;
using quorvel::EntryMark;

namespace {

QString checkLineText(const CommitCheck& check)
{
    if (check.problems.isEmpty())
        return QString();
    QStringList descriptions;
    for (const quorvel::TranslationProblem& problem : check.problems)
        descriptions << problem.description;
    const QString basis = check.basis == CheckBasis::Reference ? MainWindow::tr("Against the reference: ")
                                                               : MainWindow::tr("Against the earlier text: ");
    return basis + descriptions.join(QStringLiteral("; ")) + u'.';
}

QString referenceFailureText(const quorvel::Error& error)
{
    return MainWindow::tr("Could not open the reference.") + QStringLiteral("\r\n\r\n") + MainWindow::tr("Reason: ") +
           error.description + u'.';
}

} // namespace

void MainWindow::followWorkbench()
{
    // Problems come with commits and go with undo, loads and removals; the list's marks follow the model.
    for (const auto signal :
         {&TableDocument::entryInserted, &TableDocument::entryRemoved, &TableDocument::entryChanged})
        connect(m_document, signal, this, &MainWindow::updateWorkbenchRows);
    connect(m_document, &TableDocument::tableReset, this, &MainWindow::updateWorkbenchRows);
    connect(m_document, &TableDocument::marksChanged, this, &MainWindow::updateWorkbenchRows);
    connect(m_document, &TableDocument::referenceChanged, this, [this] {
        updateReferenceMenu();
        updateWorkbenchRows();
    });
    updateReferenceMenu();
}

void MainWindow::updateWorkbenchRows()
{
    const bool wantCheckLine = m_document->hasProblems();
    const bool wantReference = m_document->reference().has_value();
    const bool changed = wantCheckLine != (m_checkLine != nullptr) || wantReference != (m_referenceBox != nullptr);
    if (wantCheckLine && !m_checkLine) {
        m_checkLine = new QLabel(m_clientArea);
        m_checkLine->setObjectName(QStringLiteral("checkLine"));
        m_checkLine->setTextFormat(Qt::PlainText);
        m_checkLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A long list of problems wraps rather than being cut at the window's edge.
        m_checkLine->setWordWrap(true);
        QPalette palette = m_checkLine->palette();
        palette.setColor(QPalette::WindowText, quorvel::kProblemTextColour);
        m_checkLine->setPalette(palette);
        m_checkLine->show();
    } else if (!wantCheckLine && m_checkLine) {
        delete m_checkLine;
        m_checkLine = nullptr;
    }
    if (wantReference && !m_referenceBox) {
        m_referenceBox = new ReferenceBox(m_clientArea);
        m_referenceBox->setObjectName(QStringLiteral("referenceBox"));
        m_referenceBox->setTextFont(m_editBox->font());
        EntryEditBox* referenceText = m_referenceBox->textBox();
        referenceText->setMenuShortcuts(m_shortcutActions);
        // A copy carries the original's bytes in the reference's own code page.
        referenceText->setClipboardCodePage(
            [this]() -> const quorvel::CodePage& { return m_document->reference()->codePage; });
        // As from the edit box, Up, Down, Page Up and Page Down go back to the list.
        connect(referenceText, &EntryEditBox::leaveRequested, this, &MainWindow::goToList);
        connect(referenceText, &EntryEditBox::pointerMoved, this, &MainWindow::showReferenceTooltip);
        // Between the list and the edit box, where it shows.
        setTabOrder(m_entryList, referenceText);
        setTabOrder(referenceText, m_editBox);
        m_referenceBox->show();
    } else if (!wantReference && m_referenceBox) {
        // The focus leaves the box that goes for the list, not for whatever Qt would pick.
        if (m_referenceBox->textBox()->hasFocus())
            m_entryList->setFocus(Qt::OtherFocusReason);
        delete m_referenceBox;
        m_referenceBox = nullptr;
    }
    if (changed)
        layoutControls();
    updateWorkbenchLines();
}

void MainWindow::updateWorkbenchLines()
{
    const int index = currentIndex();
    const bool selected = index >= 0 && index < m_document->count();
    if (m_checkLine) {
        const double heightBefore = checkLineHeightTwips(m_checkLine->width());
        m_checkLine->setText(selected ? checkLineText(m_document->commitCheck(index)) : QString());
        // Another text may wrap onto another number of lines.
        if (checkLineHeightTwips(m_checkLine->width()) != heightBefore)
            layoutControls();
    }
    if (m_referenceBox)
        m_referenceBox->showReference(selected ? m_document->referenceText(index) : QString());
    referenceLongLineCheck();
}

void MainWindow::copyOriginal()
{
    const int index = currentIndex();
    const std::optional<QString> original = m_document->referenceText(index);
    if (!original || m_editBox->isReadOnly()) {
        m_services.beep();
        return;
    }
    // Through the edit box's own typing, as a paste over the whole text: not in the table until Enter, and
    // Undo gives back what the box held.
    m_editBox->setFocus(Qt::OtherFocusReason);
    m_editBox->selectAll();
    m_editBox->insert(*original);
}

void MainWindow::buildReferenceMenu(QMenu* fileMenu)
{
    connect(addMenuAction(fileMenu, "menuOpenReference", tr("Open Reference..."), QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, &MainWindow::openReferenceCommand);
    m_closeReferenceAction = addMenuAction(fileMenu, "menuCloseReference", tr("Close Reference"), QKeySequence());
    connect(m_closeReferenceAction, &QAction::triggered, this, &MainWindow::closeReferenceCommand);

    m_referenceCodePageMenu = fileMenu->addMenu(tr("Reference Code Page"));
    m_referenceCodePageMenu->setObjectName(QStringLiteral("menuReferenceCodePage"));
    m_referenceCodePageActions = new QActionGroup(this);
    m_referenceCodePageActions->setExclusive(true);
    for (const quorvel::OfferedCodePage& page : quorvel::offeredCodePages()) {
        QAction* action = m_referenceCodePageMenu->addAction(codePageMenuName(page));
        action->setObjectName(QStringLiteral("menuReferenceCodePage") + QLatin1StringView(page.shortName));
        action->setCheckable(true);
        m_referenceCodePageActions->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, page] { m_document->setReferenceCodePage(quorvel::CodePage(page.converterName)); });
    }
}

void MainWindow::updateReferenceMenu()
{
    const std::optional<ReferenceTable>& reference = m_document->reference();
    m_closeReferenceAction->setEnabled(reference.has_value());
    m_nextUntranslatedAction->setEnabled(reference.has_value());
    m_referenceCodePageMenu->setEnabled(reference.has_value());
    const QList<quorvel::OfferedCodePage>& pages = quorvel::offeredCodePages();
    const QList<QAction*> actions = m_referenceCodePageActions->actions();
    for (qsizetype i = 0; i < actions.size() && i < pages.size(); ++i)
        actions[i]->setChecked(reference &&
                               reference->codePage.name().compare(pages[i].converterName, Qt::CaseInsensitive) == 0);
}

void MainWindow::openReferenceCommand()
{
    if (const std::optional<QString> chosen = chooseReferenceFile())
        if (const std::optional<QString> table = chooseTableInArchive(*chosen))
            openReference(*table);
}

void MainWindow::openReference(const QString& path)
{
    // The status window lets queued events run: a notice of an outside change must wait until the reference
    // is open, as it waits for a load or a save.
    const OutsideChangeGuard::Hold hold(*m_outsideChanges);
    if (const std::optional<quorvel::ExchangeFormat> exchange = quorvel::exchangeFormatForPath(path))
        showStatus(tr("Filename: ") + path + QStringLiteral("\r\n") + tr("Filetype: ") + exchangeFormatName(*exchange) +
                   QStringLiteral("\r\n\r\n") + tr("Opening reference..."));
    else
        showStatus(tr("Trying to recognize file..."));
    // The reference starts in the table's code page, the likelier one for an original of the same game.
    const std::optional<ReferenceTable>& before = m_document->reference();
    const quorvel::CodePage page = before ? before->codePage : codePage();
    const quorvel::Failure failure = m_document->openReference(path, page, [this, &path](quorvel::FileKind kind) {
        showStatus(tr("Filename: ") + path + QStringLiteral("\r\n") + tr("Filetype: ") + fileKindName(kind) +
                   QStringLiteral("\r\n\r\n") + tr("Opening reference..."));
    });
    closeStatus();
    if (failure) {
        m_services.messageBox(referenceFailureText(*failure), WindowServices::Buttons::Ok,
                              WindowServices::Icon::Warning);
        return;
    }
    // Entries past the shorter table have nothing to be checked against: said once, until the status line
    // next changes.
    const int originals = m_document->reference()->table.count();
    if (originals != m_document->count())
        showStatusNotice(tr("The reference has %1 entries, the table %2.").arg(originals).arg(m_document->count()));
    warnOfDifferingOriginals();
}

void MainWindow::closeReferenceCommand()
{
    m_document->closeReference();
}

void MainWindow::buildEntryWalks(QMenu* searchMenu)
{
    searchMenu->addSeparator();
    m_nextUntranslatedAction =
        addMenuAction(searchMenu, "menuNextUntranslated", tr("Next untranslated"), QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(m_nextUntranslatedAction, &QAction::triggered, this, [this] { selectNextWith(EntryMark::Untranslated); });
    m_nextChangedAction = addMenuAction(searchMenu, "menuNextChanged", tr("Next changed"), QKeySequence(Qt::Key_F7));
    connect(m_nextChangedAction, &QAction::triggered, this, [this] { selectNextWith(EntryMark::Changed); });
    m_nextProblemAction = addMenuAction(searchMenu, "menuNextProblem", tr("Next problem"), QKeySequence(Qt::Key_F8));
    connect(m_nextProblemAction, &QAction::triggered, this, [this] { selectNextWith(EntryMark::Problem); });
}

void MainWindow::selectNextWith(EntryMark mark)
{
    const int next = m_document->nextEntryWith(mark, currentIndex());
    if (next < 0) {
        m_services.beep();
        return;
    }
    // The focus stays where the user had it, in the list or in the edit box.
    selectEntry(next);
}
