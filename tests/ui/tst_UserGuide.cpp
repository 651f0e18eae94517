// The user guide, data/readme.txt, against the program it describes: every menu item and key of the main
// window and every command and option of quorvel-cli --help is in it, and it names no key, command or
// option that the program does not have. The editor's man page lists the same keys, and no other.

#include "MainWindowFixture.h"
#include "../core/CliRunner.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

QString readGuide()
{
    QFile file(QFINDTESTDATA("../../data/readme.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The editor's man page as a reader sees its words: without the quotes that .BR puts around the text
// between its keys.
QString readManPage()
{
    QFile file(QFINDTESTDATA("../../data/man/quorvel.1.in"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).remove(u'"');
}

// Whether the guide holds text as a whole word (or words, which may be wrapped onto the next line): "Add"
// is not found in "Address".
bool namesWhole(const QString& guide, const QString& text)
{
    QString pattern = QRegularExpression::escape(text);
    pattern.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    const QRegularExpression whole(QStringLiteral("(?<![\\w-])") + pattern + QStringLiteral("(?![\\w-])"));
    return guide.contains(whole);
}

// A menu item's caption as the guide writes it: without the '&' of its access key, the "..." that says a
// dialog follows, the key shown after a tab, and the glyph in parentheses that Insert shows for its byte.
QString captionOf(const QAction* action)
{
    QString caption = action->text().section(u'\t', 0, 0);
    caption.remove(u'&');
    caption.remove(QRegularExpression(QStringLiteral(" \\(.\\)$")));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption;
}

// Every item of the menu bar, its menus and their submenus, in menu order.
QList<QAction*> menuBarItems(QMenuBar* bar)
{
    QList<QAction*> items;
    QList<QAction*> pending = bar->actions();
    while (!pending.isEmpty()) {
        QAction* action = pending.takeFirst();
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        // The spelling languages are the dictionaries installed, which differ from one machine to another;
        // the guide names their menu and its None.
        if (action->objectName().startsWith(QStringLiteral("menuLanguage")) &&
            action->objectName() != QStringLiteral("menuLanguageNone"))
            continue;
        items.append(action);
        if (action->menu())
            pending = action->menu()->actions() + pending;
    }
    return items;
}

// Every key of the menu bar's items, as QKeySequence writes it.
QSet<QString> menuKeys(QMenuBar* bar)
{
    QSet<QString> keys;
    for (const QAction* action : menuBarItems(bar))
        for (const QKeySequence& key : action->shortcuts())
            keys.insert(key.toString(QKeySequence::PortableText));
    return keys;
}

// The Ctrl+ and F-key combinations a text names.
QSet<QString> keysNamedIn(const QString& text)
{
    static const QRegularExpression named(
        QStringLiteral("\\b(?:Ctrl\\+(?:(?:Shift|Alt)\\+)?\\w+|(?:Shift\\+)?F\\d{1,2})\\b"));
    QSet<QString> keys;
    for (const QRegularExpressionMatch& match : named.globalMatch(text))
        keys.insert(match.captured());
    return keys;
}

// The keys shown after a tab in menu item texts: Shift+Enter beside Insert's line break, the edit box's
// context menu keys.
QStringList keysShownIn(const QStringList& texts)
{
    QStringList keys;
    for (const QString& text : texts)
        if (text.contains(u'\t'))
            keys.append(text.section(u'\t', 1));
    return keys;
}

QStringList textsOf(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->text());
    return texts;
}

// The item texts of the edit box's context menu, opened as a right click opens it.
QStringList editBoxMenuTexts(QWidget* editBox)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, editBox->rect().center(),
                            editBox->mapToGlobal(editBox->rect().center()));
    QApplication::sendEvent(editBox, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    const QStringList texts = textsOf(menu->actions());
    menu->close();
    return texts;
}

// A section of the CLI's help: the lines from the one that starts with heading to the next empty line.
QStringList helpSection(const QString& help, const QString& heading)
{
    const QStringList lines = help.split(u'\n');
    QStringList section;
    bool inside = false;
    for (const QString& line : lines) {
        if (line == heading)
            inside = true;
        else if (inside && line.isEmpty())
            break;
        else if (inside)
            section.append(line);
    }
    return section;
}

} // namespace

class tst_UserGuide : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namesEveryMenuItemAndKey();
    void namesOnlyKeysTheWindowHas();
    void namesEveryCommandAndOption();
    void namesOnlyCommandsAndOptionsTheCliHas();
    void manPageListsTheMenuKeys();

private:
    QString m_guide;
    QString m_help;
    QStringList m_commands;
    QStringList m_options;
};

void tst_UserGuide::initTestCase()
{
    m_guide = readGuide();
    QVERIFY2(!m_guide.isEmpty(), "data/readme.txt is read");
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    const CliRun help = runCli({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    m_help = QString::fromUtf8(help.out);
    static const QRegularExpression command(QStringLiteral("^  ([a-z]+)(?: |$)"));
    for (const QString& line : helpSection(m_help, QStringLiteral("Commands:")))
        if (const QRegularExpressionMatch match = command.match(line); match.hasMatch())
            m_commands.append(match.captured(1));
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    for (const QString& line : helpSection(m_help, QStringLiteral("Options:")))
        if (line.startsWith(QStringLiteral("  -")))
            m_options.append(option.match(line).captured());
    QVERIFY(m_commands.contains(QStringLiteral("check")));
    QVERIFY(m_options.contains(QStringLiteral("--reference")));
}

void tst_UserGuide::namesEveryMenuItemAndKey()
{
    MainWindowFixture f;
    for (const QAction* action : menuBarItems(f.mainWindow->menuBar())) {
        const QString caption = captionOf(action);
        QVERIFY2(namesWhole(m_guide, caption), qPrintable(QStringLiteral("the menu item ") + caption));
        for (const QKeySequence& key : action->shortcuts()) {
            const QString keyText = key.toString(QKeySequence::PortableText);
            QVERIFY2(namesWhole(m_guide, keyText), qPrintable(caption + QStringLiteral("'s key ") + keyText));
        }
    }
}

void tst_UserGuide::namesOnlyKeysTheWindowHas()
{
    // Every Ctrl+ and F-key combination the guide names is a key of a menu item, or one the edit box's
    // context menu or Edit > Insert shows.
    MainWindowFixture f;
    f.open({QByteArray("Tank")});
    QVERIFY(f.showActive());
    QSet<QString> keys;
    const QList<QAction*> items = menuBarItems(f.mainWindow->menuBar());
    for (const QAction* action : items)
        for (const QKeySequence& key : action->shortcuts())
            keys.insert(key.toString(QKeySequence::PortableText));
    const QStringList editBoxItems = editBoxMenuTexts(f.editBox());
    QVERIFY(!editBoxItems.isEmpty());
    for (const QString& key : keysShownIn(textsOf(items)) + keysShownIn(editBoxItems))
        keys.insert(QKeySequence(key).toString(QKeySequence::PortableText));
    static const QRegularExpression named(QStringLiteral("\\b(?:Ctrl\\+(?:(?:Shift|Alt)\\+)?\\w+|F\\d{1,2})\\b"));
    for (const QRegularExpressionMatch& match : named.globalMatch(m_guide))
        QVERIFY2(keys.contains(match.captured()), qPrintable(QStringLiteral("the key ") + match.captured()));
}

void tst_UserGuide::namesEveryCommandAndOption()
{
    // Each command with its own line of the command list.
    for (const QString& command : std::as_const(m_commands))
        QVERIFY2(
            m_guide.contains(QRegularExpression(QStringLiteral("^  quorvel-cli ") + command + QStringLiteral("\\b"),
                                                QRegularExpression::MultilineOption)),
            qPrintable(QStringLiteral("the command ") + command));
    for (const QString& option : std::as_const(m_options))
        QVERIFY2(namesWhole(m_guide, option), qPrintable(QStringLiteral("the option ") + option));
}

void tst_UserGuide::namesOnlyCommandsAndOptionsTheCliHas()
{
    static const QRegularExpression command(QStringLiteral("quorvel-cli ([a-z]+)\\b"));
    for (const QRegularExpressionMatch& match : command.globalMatch(m_guide))
        QVERIFY2(m_commands.contains(match.captured(1)),
                 qPrintable(QStringLiteral("the command ") + match.captured(1)));
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    for (const QRegularExpressionMatch& match : option.globalMatch(m_guide))
        QVERIFY2(m_options.contains(match.captured()), qPrintable(QStringLiteral("the option ") + match.captured()));
}

void tst_UserGuide::manPageListsTheMenuKeys()
{
    const QString manPage = readManPage();
    QVERIFY2(manPage.contains(QStringLiteral(".SH KEYS")), "data/man/quorvel.1.in has its list of keys");
    MainWindowFixture f;
    const QSet<QString> keys = menuKeys(f.mainWindow->menuBar());
    for (const QString& key : keys)
        QVERIFY2(namesWhole(manPage, key), qPrintable(QStringLiteral("the key ") + key));
    for (const QString& key : keysNamedIn(manPage))
        QVERIFY2(keys.contains(key), qPrintable(QStringLiteral("the key the man page names ") + key));
}

QTEST_MAIN(tst_UserGuide)
#include "tst_UserGuide.moc"
