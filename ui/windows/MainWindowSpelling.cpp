// The main window's spelling: the Spelling language menu, Search > Next misspelt, the underline of the
// misspelt words in the edit box and the suggestions of its context menu.

#include "windows/MainWindow.h"

#include "editbox/EntryEditBox.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellingLanguages.h"
#include "TableDocument.h"
#include "platform/WindowServices.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>

namespace {

// The suggestions the context menu offers for a word, the best first: as many as a glance takes in.
constexpr qsizetype kMaxSuggestions = 5;

// A language's name in the menu: its own name for itself with the dictionary's, "Deutsch (de_DE)"; the
// dictionary's alone where the locale does not know it.
QString languageMenuName(const QString& language)
{
    const QLocale locale(language);
    const QString own = locale.language() == QLocale::C ? QString() : locale.nativeLanguageName();
    QString name = own.isEmpty() ? language : own + QStringLiteral(" (") + language + u')';
    // A '&' is shown, not taken for the item's access key.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return name;
}

} // namespace

void MainWindow::buildSpellingMenu(QMenu* searchMenu)
{
    // F7 and F8 walk to the next changed entry and the next problem: the next misspelt word comes beside.
    m_nextMisspeltAction =
        addMenuAction(searchMenu, "menuNextMisspelt", tr("Next &misspelt"), QKeySequence(Qt::Key_F9));
    connect(m_nextMisspeltAction, &QAction::triggered, this, &MainWindow::nextMisspeltCommand);
    m_spellingMenu = searchMenu->addMenu(tr("Spelling &language"));
    m_spellingMenu->setObjectName(QStringLiteral("menuSpellingLanguage"));
    m_spellingActions = new QActionGroup(this);
    m_spellingActions->setExclusive(true);
    // The languages installed are looked for as the menu opens, so that a dictionary installed while the
    // editor runs is offered at once.
    connect(m_spellingMenu, &QMenu::aboutToShow, this, &MainWindow::updateSpellingMenu);
    updateSpellingMenu();

    m_editBox->setContextMenuAdditions([this](QMenu& menu, int position) { addSpellingItems(menu, position); });
    connect(m_editBox, &EntryEditBox::textChanged, this, &MainWindow::updateSpellingMarks);
    connect(m_editBox, &EntryEditBox::cursorPositionChanged, this, &MainWindow::updateSpellingMarks);
    connect(m_document, &TableDocument::spellingChanged, this, [this] {
        updateSpellingChecks();
        updateSpellingMarks();
        updateEntryCommands();
        m_remembered.rememberSpellingLanguage(m_document->path(), m_document->spellingLanguage());
    });
}

void MainWindow::updateSpellingMenu()
{
    m_spellingMenu->clear();
    addSpellingLanguageItem(QString());
    m_spellingMenu->addSeparator();
    const QString current = m_document->spellingLanguage();
    QStringList languages = quorvel::installedSpellingLanguages(m_document->spellingPlaces());
    // The language in use stays on offer even if its dictionary went since it was opened.
    if (!current.isEmpty() && !languages.contains(current))
        languages.append(current);
    for (const QString& language : std::as_const(languages))
        addSpellingLanguageItem(language);
}

void MainWindow::addSpellingLanguageItem(const QString& language)
{
    QAction* action = m_spellingMenu->addAction(language.isEmpty() ? tr("&None") : languageMenuName(language));
    action->setObjectName(QStringLiteral("menuLanguage") + (language.isEmpty() ? QStringLiteral("None") : language));
    action->setCheckable(true);
    action->setChecked(language == m_document->spellingLanguage());
    m_spellingActions->addAction(action);
    connect(action, &QAction::triggered, this, [this, language] { chooseSpellingLanguage(language); });
}

void MainWindow::updateSpellingChecks()
{
    // The items stay where they are (one of them may be the item being triggered); only the check moves.
    const QString current = m_document->spellingLanguage();
    const QString wanted = QStringLiteral("menuLanguage") + (current.isEmpty() ? QStringLiteral("None") : current);
    bool found = false;
    for (QAction* action : m_spellingActions->actions()) {
        action->setChecked(action->objectName() == wanted);
        found = found || action->objectName() == wanted;
    }
    // A language given back from elsewhere (File > Recent) that the menu did not offer when it was made.
    if (!found)
        addSpellingLanguageItem(current);
}

void MainWindow::chooseSpellingLanguage(const QString& language)
{
    const quorvel::Failure failure = m_document->chooseSpellingLanguage(language);
    // The menu shows what the table is checked in now: after a failure, none.
    updateSpellingChecks();
    if (failure)
        m_services.messageBox(tr("Spelling cannot be checked in %1.").arg(language) + QStringLiteral("\r\n\r\n") +
                                  tr("Reason: ") + failure->description,
                              WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
}

void MainWindow::updateSpellingMarks()
{
    QList<EntryEditBox::MarkedSpan> spans;
    for (const quorvel::WordSpan& word : m_document->misspeltInTyping())
        spans.append({int(word.start), int(word.length)});
    m_editBox->setMarkedSpans(spans);
}

void MainWindow::addSpellingItems(QMenu& menu, int position)
{
    const std::shared_ptr<quorvel::SpellChecker>& checker = m_document->spellChecker();
    if (!checker || m_editBox->isReadOnly())
        return;
    const std::optional<quorvel::WordSpan> misspelt = m_document->misspeltInTypingAt(position);
    if (!misspelt)
        return;
    const int start = int(misspelt->start);
    const int length = int(misspelt->length);
    const QString word = m_editBox->text().mid(start, length);
    // The word is replaced only where the text is still what the menu was made for.
    auto stillThere = [this, start, word] { return m_editBox->text().mid(start, word.size()) == word; };
    const QStringList suggestions = checker->suggestions(word);
    for (qsizetype i = 0; i < suggestions.size() && i < kMaxSuggestions; ++i) {
        const QString suggestion = suggestions.at(i);
        QString caption = suggestion;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu.addAction(caption);
        action->setObjectName(QStringLiteral("menuSpellingSuggestion"));
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        connect(action, &QAction::triggered, this, [this, start, length, suggestion, stillThere] {
            if (stillThere())
                m_editBox->replaceText(start, length, suggestion);
        });
    }
    if (suggestions.isEmpty())
        menu.addAction(tr("(No suggestions)"))->setEnabled(false);
    menu.addSeparator();
    QAction* ignore = menu.addAction(tr("&Ignore"), this, [this, word] { m_document->ignoreWord(word); });
    ignore->setObjectName(QStringLiteral("menuSpellingIgnore"));
    QAction* add = menu.addAction(tr("A&dd to word list"), this, [this, word] {
        if (const quorvel::Failure failure = m_document->addToPersonalWords(word))
            m_services.messageBox(tr("The word could not be added to the word list.") + QStringLiteral("\r\n\r\n") +
                                      tr("Reason: ") + failure->description,
                                  WindowServices::Buttons::Ok, WindowServices::Icon::Warning);
    });
    add->setObjectName(QStringLiteral("menuSpellingAdd"));
}

void MainWindow::nextMisspeltCommand()
{
    const int current = currentIndex();
    // From the end of the selection, so that a word just found is passed over by the next walk.
    const qsizetype from = current < 0                    ? 0
                           : m_editBox->hasSelectedText() ? m_editBox->selectionEnd()
                                                          : m_editBox->cursorPosition();
    const std::optional<TableDocument::MisspeltWord> next = m_document->nextMisspelt(current, from);
    if (!next) {
        m_services.beep();
        return;
    }
    if (next->entry != current)
        selectEntry(next->entry);
    // In the edit box with the word selected, ready to be typed over.
    m_editBox->setFocus(Qt::OtherFocusReason);
    m_editBox->setSelection(int(next->word.start), int(next->word.length));
}
