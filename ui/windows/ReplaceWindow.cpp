/*
 * Runs the dialog that finds a typed text in a table's entries and replaces it, reaching the
 * document, the selection and the edit box through its ReplaceTarget. The commands read the boxes
 * and build the text to find afresh when they run, so a search keeps no position of its own: it
 * goes on from the target's selected entry. Replace and Replace all have pending typing kept
 * before they touch the document, and stop if that fails. A refused replacement ends in refuse();
 * otherwise Replace moves on to the next match and Replace all tells how many entries it changed.
 */
#include "windows/ReplaceWindow.h"

#include "editbox/EntryEditBox.h"
#include "windows/ReplaceTarget.h"
#include "TableDocument.h"
#include "table/EntryLength.h"
#include "text/TextInEntries.h"
#include "platform/WindowServices.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ReplaceWindow::ReplaceWindow(ReplaceTarget& target, QWidget* owner)
    : QDialog(owner)
    , m_target(target)
{
    setObjectName(QStringLiteral("Replace"));
    setWindowTitle(tr("Replace"));
    setModal(false);
    buildControls();
}

ReplaceWindow::~ReplaceWindow() = default;

void ReplaceWindow::buildControls()
{
    auto* grid = new QGridLayout(this);

    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    auto* findLabel = new QLabel(tr("Fi&nd:"), this);
    findLabel->setBuddy(m_findBox);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findBox, 0, 1);

    m_replaceBox = new QLineEdit(this);
    m_replaceBox->setObjectName(QStringLiteral("replaceBox"));
    auto* replaceLabel = new QLabel(tr("Replace &with:"), this);
    replaceLabel->setBuddy(m_replaceBox);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replaceBox, 1, 1);

    m_matchCaseBox = new QCheckBox(tr("&Match case"), this);
    m_matchCaseBox->setObjectName(QStringLiteral("matchCaseBox"));
    grid->addWidget(m_matchCaseBox, 2, 1);
    m_fromSelectedBox = new QCheckBox(tr("From the &selected entry on"), this);
    m_fromSelectedBox->setObjectName(QStringLiteral("fromSelectedBox"));
    grid->addWidget(m_fromSelectedBox, 3, 1);

    auto* buttons = new QVBoxLayout;
    m_findNextButton = new QPushButton(tr("&Find next"), this);
    m_findNextButton->setObjectName(QStringLiteral("findNextButton"));
    // Enter in either text box presses the default button, so it searches and does not change the
    // table.
    m_findNextButton->setDefault(true);
    connect(m_findNextButton, &QPushButton::clicked, this, &ReplaceWindow::findNext);
    m_replaceButton = new QPushButton(tr("&Replace"), this);
    m_replaceButton->setObjectName(QStringLiteral("replaceButton"));
    connect(m_replaceButton, &QPushButton::clicked, this, &ReplaceWindow::replace);
    m_replaceAllButton = new QPushButton(tr("Replace &all"), this);
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAllButton"));
    connect(m_replaceAllButton, &QPushButton::clicked, this, &ReplaceWindow::replaceAll);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Close takes the same way as Esc, through the override that only hides.
    connect(m_closeButton, &QPushButton::clicked, this, &ReplaceWindow::reject);
    for (QPushButton* button : {m_findNextButton, m_replaceButton, m_replaceAllButton, m_closeButton})
        buttons->addWidget(button);
    buttons->addStretch();
    // The buttons span the four rows filled on the left, and the stretch above keeps them together
    // at the top.
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->setColumnStretch(1, 1);
    // Holds the dialog at the size its contents ask for, so longer translated captions widen it
    // and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_findBox, m_replaceBox);
    setTabOrder(m_replaceBox, m_matchCaseBox);
    setTabOrder(m_matchCaseBox, m_fromSelectedBox);
    setTabOrder(m_fromSelectedBox, m_findNextButton);
    setTabOrder(m_findNextButton, m_replaceButton);
    setTabOrder(m_replaceButton, m_replaceAllButton);
    setTabOrder(m_replaceAllButton, m_closeButton);
}

void ReplaceWindow::showForReplace()
{
    // Typing at once then replaces the text left from the last use.
    m_findBox->selectAll();
    // Showing and activating leave a minimised window minimised, out of sight; Replace brings it back.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_findBox->setFocus(Qt::OtherFocusReason);
}

void ReplaceWindow::reject()
{
    // QDialog's own reject is not called, so neither finished nor rejected is emitted when the
    // window goes.
    hide();
}

quorvel::TextInEntries ReplaceWindow::textToFind() const
{
    return m_target.document().textInEntries(m_findBox->text(), m_matchCaseBox->isChecked());
}

QString ReplaceWindow::notFoundText() const
{
    return tr("No entry holds '%1'.").arg(m_findBox->text());
}

void ReplaceWindow::tell(const QString& text)
{
    // The box belongs to this window, so that this window comes back to the front when it closes.
    m_target.services().messageBox(text, WindowServices::Buttons::Ok, WindowServices::Icon::Warning, this);
}

bool ReplaceWindow::selectNextMatch()
{
    const TableDocument& document = m_target.document();
    // Callers take this as no match, so an empty table gives the same message or beep as a text
    // that is not found.
    if (document.isEmpty())
        return false;
    const quorvel::TextInEntries text = textToFind();
    // Over the whole table the walk goes on from the first entry and ends with the selected one; from the
    // selected entry on it ends with the last.
    const int found = document.nextEntryHolding(text, m_target.currentIndex(), !m_fromSelectedBox->isChecked());
    if (found < 0)
        return false;
    // The entry must be selected before the marking below, which otherwise would fall on the text
    // of the entry shown before.
    m_target.selectEntry(found);
    // One character of the edit box for every byte of the entry.
    const qsizetype at = text.indexIn(document.table().entry(found));
    EntryEditBox* editBox = m_target.editBox();
    editBox->setFocus(Qt::OtherFocusReason);
    // A find text of 2 bytes found at byte 3 gives the selection (3, 2), which marks the
    // characters at 3 and 4.
    editBox->setSelection(static_cast<int>(at), static_cast<int>(text.text().size()));
    return true;
}

bool ReplaceWindow::findNextFromMainWindow()
{
    if (m_findBox->text().isEmpty())
        return false;
    // The answer tells whether there was a text to look for, not whether it was found: a search
    // without a match beeps and still gives true.
    if (!selectNextMatch())
        m_target.services().beep();
    return true;
}

void ReplaceWindow::findNext()
{
    if (m_findBox->text().isEmpty())
        return;
    // The hit is marked in the main window's edit box, which takes the focus of its window without
    // activating it: the next key still goes to this window.
    if (!selectNextMatch())
        tell(notFoundText());
}

void ReplaceWindow::replace()
{
    if (m_findBox->text().isEmpty())
        return;
    // What the user sees in the edit box is what is replaced in: typing not yet kept goes in first.
    if (!m_target.keepTypingFirst())
        return;
    TableDocument& document = m_target.document();
    // Read after the typing is kept, so that the index and the entry's bytes are those that the
    // replacement meets.
    const int index = m_target.currentIndex();
    const quorvel::TextInEntries text = textToFind();
    // With no entry selected (-1), or one that does not hold the text, nothing is replaced and the
    // command only finds the next match. The range from index to index covers this one entry.
    if (index >= 0 && text.occursIn(document.table().entry(index))) {
        const TableDocument::ReplaceOutcome outcome = document.replaceText(text, m_replaceBox->text(), index, index);
        if (outcome.refused()) {
            // Returning here leaves the selection on the entry, instead of moving on as if the
            // replacement had been made.
            refuse(outcome);
            return;
        }
    }
    findNext();
}

void ReplaceWindow::replaceAll()
{
    if (m_findBox->text().isEmpty())
        return;
    if (!m_target.keepTypingFirst())
        return;
    TableDocument& document = m_target.document();
    // Without this an empty table would ask for the range from 0 to -1 below.
    if (document.isEmpty())
        return;
    // With entry 3 of ten selected and the box checked the range is 3 to 9; with no selection,
    // max(-1, 0) makes it start at 0.
    const int first = m_fromSelectedBox->isChecked() ? std::max(m_target.currentIndex(), 0) : 0;
    const TableDocument::ReplaceOutcome outcome =
        document.replaceText(textToFind(), m_replaceBox->text(), first, document.count() - 1);
    if (outcome.refused()) {
        refuse(outcome);
        return;
    }
    // One entry has its own text, because %n picks a plural form only through a translation;
    // untranslated, it would read "1 entries".
    if (outcome.entries == 0)
        tell(notFoundText());
    else if (outcome.entries == 1)
        tell(tr("Replaced in one entry."));
    else
        tell(tr("Replaced in %n entries.", nullptr, outcome.entries));
}

void ReplaceWindow::refuse(const TableDocument::ReplaceOutcome& outcome)
{
    // An unencodable character is looked for first; without one, the refusal is told as an entry
    // that would grow too long.
    if (outcome.unencodable) {
        // The edit box's own words for a character the file cannot hold.
        const QString pageName = QString::fromLatin1(m_target.document().codePage().name());
        // Looked up in the MainWindow context, since tr() would search that of ReplaceWindow and
        // miss a translation kept there.
        tell(QCoreApplication::translate("MainWindow", "The character '%1' cannot be stored: the file holds only "
                                                       "the characters of code page %2.")
                 .arg(outcome.unencodable->character, pageName));
        // Done once the box has been answered: a character at 4 with length 1 is left selected in
        // the replacement, ready to be typed over.
        m_replaceBox->setFocus(Qt::OtherFocusReason);
        m_replaceBox->setSelection(static_cast<int>(outcome.unencodable->at),
                                   static_cast<int>(outcome.unencodable->length));
        return;
    }
    tell(tr("Nothing was replaced: entry %1 would become longer than %2 bytes.")
             .arg(outcome.tooLongEntry)
             .arg(quorvel::kMaxEntryBytes));
}
