// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): after each command
// by its key (Save, Save As, Open, Open Reference, Go to index, the Next walks and the fonts), given in the
// list and in the edit box, the focus is where the user had it, although the status window and the dialogs
// took the activation meanwhile. Where the focus is shows through the next Down, which moves the selection
// in the list and only leaves the edit box; what the edit box holds and whether it has the focus is read
// from outside, as a screen reader does, through the accessibility bus.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;
// How long a wrong focus is given to show after a command seems done: the window manager hands the
// activation back to the main window a little after a dialog has gone.
constexpr int kSettleMs = 400;
constexpr int kEntries = 30;

QList<QByteArray> numberedEntries()
{
    QList<QByteArray> entries;
    for (int i = 0; i < kEntries; ++i)
        entries << "entry " + QByteArray::number(i);
    // A placeholder that a translation can drop, for a problem that F8 finds.
    entries[20] = "%d credits";
    return entries;
}

} // namespace

class tst_CommandFocusUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void commandsLeaveTheFocusWhereItWas();

private:
    // Where the user is when giving a command.
    enum class Place { List, EditBox };
    // Gives the command in the place: from the edit box, the entry's text is first typed over when typing is
    // given. The command is done once the edit box shows the entry at index after (without it, the entry
    // selected before); then the focus must be where it was. Answers what went wrong, or an empty text.
    QString checkCommand(Place place, const QString& name, const std::function<bool()>& command,
                         std::optional<int> after = std::nullopt, const QString& typing = QString());
    QString tryCommand(Place place, const QString& name, const std::function<bool()>& command, std::optional<int> after,
                       const QString& typing);
    // After a failed check: back to the list, on the entry the edit box shows.
    void resync();
    // The edit box of the main window, as a screen reader reads it; nothing when there is not exactly one.
    std::optional<AccessibleTextBox> readEditBox() const { return readMainWindowTextBox(m_desktop, kEditBoxName); }
    // Whether the edit box comes to hold the text and, when focused is given, to have the focus or not.
    bool waitForEditBox(const QString& text, std::optional<bool> focused) const
    {
        return waitForMainWindowTextBox(m_desktop, kEditBoxName, text, focused, kStepTimeoutMs);
    }
    // Answers a file dialog of that title with the path, and waits until the main window is active again.
    bool answerFileDialog(const QString& title, const QString& path) const;
    // Answers Go to index with the index, and waits until the main window is active again.
    bool answerGoTo(int index) const;
    bool key(const QString& keys) const { return m_desktop.key(keys); }
    QString writeTable(const QString& name, const QList<QByteArray>& entries) const;

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
    QString m_mainWindow;
    // The entries as the editor holds them, to know what the edit box shows after a step.
    QList<QByteArray> m_entries = numberedEntries();
    int m_current = 0;
};

void tst_CommandFocusUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_CommandFocusUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

QString tst_CommandFocusUnderWindowManager::writeTable(const QString& name, const QList<QByteArray>& entries) const
{
    quorvel::StringTable table;
    for (const QByteArray& entry : entries)
        table.append(entry);
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    return path;
}

bool tst_CommandFocusUnderWindowManager::answerFileDialog(const QString& title, const QString& path) const
{
    const QStringList dialogName{QStringLiteral("--name"), QLatin1Char('^') + QRegularExpression::escape(title) + u'$'};
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired() && (m_desktop.visibleWindows(dialogName).isEmpty() ||
                                      m_desktop.activeWindow() != m_desktop.visibleWindows(dialogName).constFirst()))
        QTest::qWait(50);
    if (deadline.hasExpired())
        return false;
    QTest::qWait(300);
    if (!m_desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path}) ||
        !key(QStringLiteral("Return")))
        return false;
    while (!deadline.hasExpired() &&
           (!m_desktop.visibleWindows(dialogName).isEmpty() || m_desktop.activeWindow() != m_mainWindow))
        QTest::qWait(50);
    return !deadline.hasExpired();
}

bool tst_CommandFocusUnderWindowManager::answerGoTo(int index) const
{
    const QStringList dialogName{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired() && (m_desktop.visibleWindows(dialogName).isEmpty() ||
                                      m_desktop.activeWindow() != m_desktop.visibleWindows(dialogName).constFirst()))
        QTest::qWait(50);
    if (deadline.hasExpired() || !key(QStringLiteral("ctrl+a")) || !m_desktop.type(QString::number(index)) ||
        !key(QStringLiteral("Return")))
        return false;
    while (!deadline.hasExpired() &&
           (!m_desktop.visibleWindows(dialogName).isEmpty() || m_desktop.activeWindow() != m_mainWindow))
        QTest::qWait(50);
    return !deadline.hasExpired();
}

QString tst_CommandFocusUnderWindowManager::checkCommand(Place place, const QString& name,
                                                         const std::function<bool()>& command, std::optional<int> after,
                                                         const QString& typing)
{
    const QString failure = tryCommand(place, name, command, after, typing);
    if (!failure.isEmpty())
        resync();
    return failure;
}

void tst_CommandFocusUnderWindowManager::resync()
{
    // Back in the list, the typing put back, and on whichever entry is selected, so that the next command is
    // checked on its own.
    QTest::qWait(kSettleMs);
    std::optional<AccessibleTextBox> box = readEditBox();
    if (box && box->focused) {
        key(QStringLiteral("Escape"));
        key(QStringLiteral("Down"));
        QTest::qWait(kSettleMs);
        box = readEditBox();
    }
    if (box)
        m_current = qMax(0, int(m_entries.indexOf(box->text.toLatin1())));
}

QString tst_CommandFocusUnderWindowManager::tryCommand(Place place, const QString& name,
                                                       const std::function<bool()>& command, std::optional<int> after,
                                                       const QString& typing)
{
    const QString where =
        place == Place::List ? QStringLiteral(" from the list") : QStringLiteral(" from the edit box");
    const auto failed = [&](const char* what) { return name + where + QStringLiteral(": ") + QLatin1StringView(what); };
    if (place == Place::EditBox) {
        if (!key(QStringLiteral("Return")) || !waitForEditBox(QString::fromLatin1(m_entries.at(m_current)), true))
            return failed("Enter did not go into the edit box");
        if (!typing.isEmpty()) {
            if (!m_desktop.type(typing) || !waitForEditBox(typing, true))
                return failed("the typing did not reach the edit box");
            m_entries[m_current] = typing.toLatin1();
        }
    }
    if (!command())
        return failed("the command did not run to its end");
    if (after)
        m_current = *after;
    const QString shown = QString::fromLatin1(m_entries.at(m_current));
    if (!waitForEditBox(shown, std::nullopt))
        return failed("the edit box did not show the entry the command selected");
    QTest::qWait(kSettleMs);
    const std::optional<AccessibleTextBox> box = readEditBox();
    if (!box)
        return failed("the edit box could not be read");
    if (box->focused != (place == Place::EditBox))
        return failed(place == Place::List ? "the edit box took the focus" : "the edit box lost the focus");
    // In the list, Down selects the next entry; in the edit box, the first Down only goes back to the list.
    if (place == Place::EditBox && !key(QStringLiteral("Down")))
        return failed("no Down");
    if (!key(QStringLiteral("Down")))
        return failed("no Down");
    ++m_current;
    if (!waitForEditBox(QString::fromLatin1(m_entries.at(m_current)), false))
        return failed("Down did not select the next entry");
    QTest::qWait(kSettleMs);
    const std::optional<AccessibleTextBox> settled = readEditBox();
    if (!settled || settled->text != QString::fromLatin1(m_entries.at(m_current)))
        return failed("Down did not select exactly the next entry");
    return QString();
}

void tst_CommandFocusUnderWindowManager::commandsLeaveTheFocusWhereItWas()
{
    const QString path = writeTable(QStringLiteral("table.eng"), m_entries);
    const QString original = writeTable(QStringLiteral("original.eng"), m_entries);
    m_mainWindow = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!m_mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_mainWindow}));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 0"), false), "entry 0");

    const auto savedIn = [](const QString& file, int index, const QByteArray& text) {
        const QDeadlineTimer deadline(kStepTimeoutMs);
        while (!deadline.hasExpired()) {
            const auto loaded = quorvel::loadFile(file);
            if (loaded.ok() && loaded.value().table.entry(index) == text)
                return true;
            QTest::qWait(50);
        }
        return false;
    };
    // Commits a text into the current entry with Enter, back in the list.
    const auto commit = [this](const QString& text) {
        if (!key(QStringLiteral("Return")) || !m_desktop.type(text) || !key(QStringLiteral("Return")))
            return false;
        m_entries[m_current] = text.toLatin1();
        return waitForEditBox(text, false);
    };
    const Place list = Place::List;
    const Place editBox = Place::EditBox;
    QStringList failures;
    const auto check = [&failures](const QString& failure) {
        if (!failure.isEmpty()) {
            qWarning("%s", qPrintable(failure));
            failures << failure;
        }
    };

    const auto saved = [&](int index, const QByteArray& text) { return savedIn(path, index, text); };

    // Ctrl+S keeps and saves; in the edit box the typing is kept first.
    QVERIFY(commit(QStringLiteral("Zulu")));
    check(checkCommand(list, QStringLiteral("Ctrl+S"),
                       [&] { return key(QStringLiteral("ctrl+s")) && saved(m_current, "Zulu"); }));
    check(checkCommand(
        editBox, QStringLiteral("Ctrl+S"), [&] { return key(QStringLiteral("ctrl+s")) && saved(m_current, "Yankee"); },
        std::nullopt, QStringLiteral("Yankee")));

    // The fonts.
    check(checkCommand(list, QStringLiteral("Ctrl+T"), [&] { return key(QStringLiteral("ctrl+t")); }));
    check(checkCommand(editBox, QStringLiteral("Ctrl+M"), [&] { return key(QStringLiteral("ctrl+m")); }));
    check(checkCommand(list, QStringLiteral("Ctrl+C"), [&] { return key(QStringLiteral("ctrl+c")); }));

    // Go to index, through its dialog.
    check(checkCommand(
        list, QStringLiteral("Ctrl+G"), [&] { return key(QStringLiteral("ctrl+g")) && answerGoTo(10); }, 10));
    check(checkCommand(
        editBox, QStringLiteral("Ctrl+G"), [&] { return key(QStringLiteral("ctrl+g")) && answerGoTo(12); }, 12));

    // Save As, through its dialog and the status window.
    const QString copy = m_folder.filePath(QStringLiteral("copy.ger"));
    check(checkCommand(list, QStringLiteral("F12"), [&] {
        return key(QStringLiteral("F12")) && answerFileDialog(QStringLiteral("Save Ingame Strings..."), copy);
    }));
    const QString second = m_folder.filePath(QStringLiteral("second.ger"));
    check(checkCommand(editBox, QStringLiteral("F12"), [&] {
        return key(QStringLiteral("F12")) && answerFileDialog(QStringLiteral("Save Ingame Strings..."), second);
    }));

    // Open Reference, through its dialog and the status window.
    check(checkCommand(list, QStringLiteral("Ctrl+R"), [&] {
        return key(QStringLiteral("ctrl+r")) && answerFileDialog(QStringLiteral("Open Reference"), original);
    }));
    check(checkCommand(editBox, QStringLiteral("Ctrl+R"), [&] {
        return key(QStringLiteral("ctrl+r")) && answerFileDialog(QStringLiteral("Open Reference"), original);
    }));

    // The walks. Entry 18 translated, and entry 20 with its placeholder dropped: from 17, Ctrl+U skips 18.
    const auto goTo = [this](int index) {
        if (!key(QStringLiteral("ctrl+g")) || !answerGoTo(index))
            return false;
        m_current = index;
        return waitForEditBox(QString::fromLatin1(m_entries.at(index)), false);
    };
    QVERIFY(goTo(18));
    QVERIFY(commit(QStringLiteral("Xray")));
    QVERIFY(goTo(20));
    QVERIFY(commit(QStringLiteral("Kredite")));
    QVERIFY(goTo(17));
    check(checkCommand(
        list, QStringLiteral("Ctrl+U"), [&] { return key(QStringLiteral("ctrl+u")); }, 19));
    // Changed since Save As: 18 and 20; a problem: 20.
    check(checkCommand(
        editBox, QStringLiteral("F7"), [&] { return key(QStringLiteral("F7")); }, 18));
    check(checkCommand(
        list, QStringLiteral("F8"), [&] { return key(QStringLiteral("F8")); }, 20));
    check(checkCommand(
        editBox, QStringLiteral("Ctrl+U"), [&] { return key(QStringLiteral("ctrl+u")); }, 22));
    check(checkCommand(
        list, QStringLiteral("F7"), [&] { return key(QStringLiteral("F7")); }, 18));
    check(checkCommand(
        editBox, QStringLiteral("F8"), [&] { return key(QStringLiteral("F8")); }, 20));

    // Open, through its dialog and the status window, with the window hidden during the load; saved first
    // (where the last Save As wrote), so that no question comes.
    QVERIFY(key(QStringLiteral("ctrl+s")) && savedIn(second, 20, "Kredite"));
    // The table's own file again: a reload, which keeps the selected entry.
    check(checkCommand(
        list, QStringLiteral("Ctrl+O"),
        [&] {
            return key(QStringLiteral("ctrl+o")) && answerFileDialog(QStringLiteral("Open Ingame Strings..."), second);
        },
        std::nullopt));
    check(checkCommand(
        editBox, QStringLiteral("Ctrl+O"),
        [&] {
            return key(QStringLiteral("ctrl+o")) && answerFileDialog(QStringLiteral("Open Ingame Strings..."), second);
        },
        std::nullopt));

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n"))));
}

QTEST_GUILESS_MAIN(tst_CommandFocusUnderWindowManager)
#include "tst_CommandFocusUnderWindowManager.moc"
