// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): a reference opened
// through the file dialog, Next untranslated, Ctrl+Z after a commit and during typing, and Copy original
// (Ctrl+B), the reference box taking the focus by Tab to select in it, each with the activation and focus a
// desktop gives. What the edit box and the reference box hold is read from outside, as a screen reader does,
// through the accessibility bus. The message of a start-up with a missing file, in front of the main window.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;

const QList<QByteArray> kOriginal = {"Mission accomplished", "%d credits", "Time %3d.%02d", "Yes"};
const QList<QByteArray> kHalfTranslated = {"Einsatz erfolgreich", "%d credits", "Zeit %3d.%02d", "Yes"};

} // namespace

class tst_WorkbenchUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void referenceNextUntranslatedAndUndoByKeys();
    void startUpTellsOfAMissingFileInFront();

private:
    // Whether the text box of that accessible name in the main window comes to hold the text and, when
    // asked, to have the focus (without focused, the focus may be anywhere).
    bool waitForTextBox(const QString& name, const QString& text, bool focused) const
    {
        return waitForMainWindowTextBox(m_desktop, name, text, focused ? std::optional<bool>(true) : std::nullopt,
                                        kStepTimeoutMs);
    }
    // The edit box by the name a screen reader hears.
    bool waitForEditBox(const QString& text, bool focused) const { return waitForTextBox(kEditBoxName, text, focused); }
    bool key(const QString& keys) const { return m_desktop.key(keys); }

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_WorkbenchUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_WorkbenchUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

void tst_WorkbenchUnderWindowManager::referenceNextUntranslatedAndUndoByKeys()
{
    const auto write = [this](const QString& name, const QList<QByteArray>& entries) {
        quorvel::StringTable table;
        for (const QByteArray& entry : entries)
            table.append(entry);
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
        return path;
    };
    const QString path = write(QStringLiteral("units.ger"), kHalfTranslated);
    const QString original = write(QStringLiteral("units.eng"), kOriginal);

    const QString mainWindow = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    QVERIFY2(waitForEditBox(QStringLiteral("Einsatz erfolgreich"), false), "entry 0");

    // Ctrl+R asks for the file in a dialog of its own; once it has gone, the main window has the keys again.
    QVERIFY(key(QStringLiteral("ctrl+r")));
    const QStringList dialogName{QStringLiteral("--name"), QStringLiteral("^Open Reference$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(dialogName).isEmpty() &&
                                 m_desktop.activeWindow() == m_desktop.visibleWindows(dialogName).constFirst(),
                             kStepTimeoutMs);
    QTest::qWait(300);
    QVERIFY(m_desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), original}));
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(dialogName).isEmpty(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("Mission accomplished"), false),
             "the reference box did not show entry 0 of the original");

    // Ctrl+U goes to the first entry still as in the original; the reference box follows.
    QVERIFY(key(QStringLiteral("ctrl+u")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), false), "Next untranslated did not select entry 1");
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("%d credits"), false),
             "the reference box did not follow");

    // A translation kept with Enter, then Ctrl+Z in the list: the original text comes back.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), true), "the edit box did not take the focus");
    QVERIFY(m_desktop.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("%d Kredite")}));
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d Kredite"), false), "Enter did not keep the text");
    QVERIFY(key(QStringLiteral("ctrl+z")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), false), "Ctrl+Z did not undo the commit");

    // Typing not yet kept: Ctrl+Z in the edit box takes back the typing and leaves the focus there.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY(m_desktop.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Kredite")}));
    QVERIFY2(waitForEditBox(QStringLiteral("Kredite"), true), "the typing did not reach the edit box");
    QVERIFY(key(QStringLiteral("ctrl+z")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), true), "Ctrl+Z did not undo the typing");
    // Ctrl+Y, in the edit box too, redoes that typing first.
    QVERIFY(key(QStringLiteral("ctrl+y")));
    QVERIFY2(waitForEditBox(QStringLiteral("Kredite"), true), "Ctrl+Y did not redo the typing");

    // Ctrl+B in the list on a translated entry: the original in the edit box, which takes the focus, as
    // typing that Ctrl+Z takes back.
    QVERIFY(key(QStringLiteral("Escape")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), true), "Escape did not drop the typing");
    QVERIFY(key(QStringLiteral("Up")));
    QVERIFY(key(QStringLiteral("Up")));
    QVERIFY2(waitForEditBox(QStringLiteral("Einsatz erfolgreich"), false), "Up did not select entry 0");
    QVERIFY(key(QStringLiteral("ctrl+b")));
    QVERIFY2(waitForEditBox(QStringLiteral("Mission accomplished"), true),
             "Ctrl+B did not put the original into the focused edit box");
    QVERIFY(key(QStringLiteral("ctrl+z")));
    QVERIFY2(waitForEditBox(QStringLiteral("Einsatz erfolgreich"), true), "Ctrl+Z did not take the copy back");

    // Back in the list, Tab takes the focus into the reference box, where Shift+End selects and typing
    // changes nothing; Tab goes on to the edit box, Up from the reference box back to the list.
    QVERIFY(key(QStringLiteral("Up")));
    QVERIFY(key(QStringLiteral("Tab")));
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("Mission accomplished"), true),
             "Tab did not take the focus into the reference box");
    QVERIFY(key(QStringLiteral("Home")));
    QVERIFY(key(QStringLiteral("Right")));
    QVERIFY(key(QStringLiteral("shift+End")));
    const auto selectedToTheEnd = [this] {
        const std::optional<AccessibleTextBox> box = readMainWindowTextBox(m_desktop, QStringLiteral("Reference:"));
        return box && box->focused && box->selectionStart == 1 && box->selectionEnd == 20;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(selectedToTheEnd(), "Shift+End did not select in the reference box", kStepTimeoutMs);
    QVERIFY(m_desktop.type(QStringLiteral("x")));
    QVERIFY(key(QStringLiteral("BackSpace")));
    QVERIFY(key(QStringLiteral("Tab")));
    QVERIFY2(waitForEditBox(QStringLiteral("Einsatz erfolgreich"), true), "Tab did not go on to the edit box");
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("Mission accomplished"), false),
             "the reference box took the typing");
    QVERIFY(key(QStringLiteral("shift+Tab")));
    QVERIFY2(waitForTextBox(QStringLiteral("Reference:"), QStringLiteral("Mission accomplished"), true),
             "Shift+Tab did not come back to the reference box");
    // Down leaves the selection where it is and gives the list the keys, where the next Down moves it.
    QVERIFY(key(QStringLiteral("Down")));
    QVERIFY(key(QStringLiteral("Down")));
    QVERIFY2(waitForEditBox(QStringLiteral("%d credits"), false), "Down did not go back to the list");
}

QTEST_GUILESS_MAIN(tst_WorkbenchUnderWindowManager)
void tst_WorkbenchUnderWindowManager::startUpTellsOfAMissingFileInFront()
{
    // The message comes up in front of the empty main window, active, and Enter gives the main window the
    // keys again; both are titled with the program's name, the message the smaller.
    QProcess editor;
    const QStringList named{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    const QString first =
        m_desktop.startEditor(editor, {m_folder.filePath(QStringLiteral("missing.eng"))}, QStringLiteral("^Quorvel$"));
    QVERIFY2(!first.isEmpty(), "the editor did not show a window");
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.visibleWindows(named).size(), 2, kStepTimeoutMs);
    QStringList windows = m_desktop.visibleWindows(named);
    const auto area = [this](const QString& window) {
        const QRect geometry = m_desktop.windowGeometry(window);
        return geometry.width() * geometry.height();
    };
    std::sort(windows.begin(), windows.end(), [&](const QString& a, const QString& b) { return area(a) < area(b); });
    const QString message = windows.constFirst();
    const QString mainWindow = windows.constLast();
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), message, kStepTimeoutMs);

    QVERIFY(key(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.visibleWindows(named), QStringList{mainWindow}, kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
    QCOMPARE(editor.state(), QProcess::Running);
    stopProcess(editor);
}

#include "tst_WorkbenchUnderWindowManager.moc"
