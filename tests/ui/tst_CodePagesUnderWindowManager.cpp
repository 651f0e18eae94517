// The built editor under a real window manager (Xvfb with openbox, driven with xdotool): the page a table
// opens in, the Code Page menu by its access key and the choice remembered for the next start, Go to index
// through its own dialog window, and Shift+Enter in the edit box, each with the activation and focus a
// desktop gives; the control bytes through the desktop's clipboard and Edit > Insert > Control byte. What
// the edit box holds is read from outside, as a screen reader does, through the
// accessibility bus; what was stored, from the saved file.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// How long one step may take to show on the screen.
constexpr int kStepTimeoutMs = 10000;

const QByteArray kGerman("\x9A" "bung f\x81r Stra\xE1" "e");

} // namespace

class tst_CodePagesUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void codePageGoToAndLineBreakByKeys();
    void controlBytesThroughTheClipboardAndTheInsertMenu();

private:
    // The edit box's text once it is text and, when asked, has the focus; nothing when it never does.
    bool waitForEditBox(const QString& text, bool focused) const;
    QString readEditBox(bool* focused) const;

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_CodePagesUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_CodePagesUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

QString tst_CodePagesUnderWindowManager::readEditBox(bool* focused) const
{
    const std::optional<QList<AccessibleTextBox>> found = m_desktop.editorTextBoxes();
    if (!found)
        return QString();
    // The main window's edit box is the one text box of a window whose name ends in " - Quorvel".
    QList<AccessibleTextBox> editBoxes;
    for (const AccessibleTextBox& box : *found)
        if (box.window.endsWith(QLatin1StringView(" - Quorvel")))
            editBoxes.append(box);
    if (editBoxes.size() != 1)
        return QString();
    *focused = editBoxes.constFirst().focused;
    return editBoxes.constFirst().text;
}

bool tst_CodePagesUnderWindowManager::waitForEditBox(const QString& text, bool focused) const
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        bool hasFocus = false;
        if (readEditBox(&hasFocus) == text && (!focused || hasFocus))
            return true;
        QTest::qWait(50);
    }
    return false;
}

void tst_CodePagesUnderWindowManager::codePageGoToAndLineBreakByKeys()
{
    quorvel::StringTable table;
    table.append(kGerman);
    for (int i = 1; i < 722; ++i)
        table.append("entry " + QByteArray::number(i));
    const QString path = m_folder.filePath(QStringLiteral("german.ger"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();

    const QString mainWindow = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    // The table opens in 437, the page its bytes read right in.
    QVERIFY2(waitForEditBox(QStringLiteral("\u00DCbung f\u00FCr Stra\u00DFe"), false), "entry 0 in 437");

    // Alt+C opens the Code Page menu on its first item, Windows Western 1252; the next is DOS 437. The
    // choice is remembered for the file.
    QVERIFY(m_desktop.key(QStringLiteral("alt+c")));
    QTest::qWait(300);
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("\u0161bung f\u0081r Stra\u00E1e"), false), "entry 0 in 1252");

    // Ctrl+G asks in a window of its own, in front; the main window comes back once it has gone.
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+g")));
    const QStringList dialogName{QStringLiteral("--name"), QStringLiteral("^Quorvel$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(dialogName).isEmpty() &&
                                 m_desktop.activeWindow() == m_desktop.visibleWindows(dialogName).constFirst(),
                             kStepTimeoutMs);
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+a")));
    QVERIFY(m_desktop.type(QStringLiteral("500")));
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.visibleWindows(dialogName).isEmpty(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500"), false), "Go to did not select entry 500");

    // Into the edit box, a line break typed with Shift+Enter, then Enter keeps the text.
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500"), true), "the edit box did not take the focus");
    QVERIFY(m_desktop.key(QStringLiteral("End")));
    QVERIFY(m_desktop.key(QStringLiteral("shift+Return")));
    QVERIFY(m_desktop.type(QStringLiteral("x")));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500\u21B5x"), true), "Shift+Enter typed no line break");
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("entry 500\u21B5x"), false), "Enter did not keep the text");

    QVERIFY(m_desktop.key(QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(quorvel::loadFile(path).ok() &&
                                 quorvel::loadFile(path).value().table.entry(500) == QByteArray("entry 500\rx"),
                             kStepTimeoutMs);
    QCOMPARE(quorvel::loadFile(path).value().table.entry(0), kGerman);

    // Started again on the file, the editor opens it in the page chosen for it, not in the one its bytes
    // read right in.
    stopProcess(m_editor);
    const QString again = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!again.isEmpty(), "the editor did not show its window again");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), again}));
    QVERIFY2(waitForEditBox(QStringLiteral("\u0161bung f\u0081r Stra\u00E1e"), false), "entry 0 not in 1252 again");
}

void tst_CodePagesUnderWindowManager::controlBytesThroughTheClipboardAndTheInsertMenu()
{
    quorvel::StringTable table;
    table.append("\x01\x15 3\x10");
    table.append("Other");
    table.append("Third");
    const QString path = m_folder.filePath(QStringLiteral("controls.eng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();

    stopProcess(m_editor);
    const QString mainWindow = m_desktop.startEditor(m_editor, {path});
    QVERIFY2(!mainWindow.isEmpty(), "the editor did not show its window");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow}));
    const QString shown = QStringLiteral("\u2401\u2415 3\u25BA");
    QVERIFY2(waitForEditBox(shown, false), "entry 0 with its control bytes");

    // Ctrl+Ins in the list copies the entry; pasted over the next one, every byte comes back.
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+Insert")));
    QVERIFY(m_desktop.key(QStringLiteral("Down")));
    QVERIFY2(waitForEditBox(QStringLiteral("Other"), false), "Down did not select entry 1");
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Other"), true), "the edit box did not take the focus");
    QVERIFY(m_desktop.key(QStringLiteral("End")));
    QVERIFY(m_desktop.key(QStringLiteral("shift+Home")));
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+v")));
    QVERIFY2(waitForEditBox(shown, true), "the paste did not give the copied entry");
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(shown, false), "Enter did not keep the text");

    // Edit > Insert > Control byte by its access keys, down to 0x15, the 21st item.
    QVERIFY(m_desktop.key(QStringLiteral("Down")));
    QVERIFY2(waitForEditBox(QStringLiteral("Third"), false), "Down did not select entry 2");
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Third"), true), "the edit box did not take the focus");
    QVERIFY(m_desktop.key(QStringLiteral("End")));
    QVERIFY(m_desktop.key(QStringLiteral("alt+e")));
    QTest::qWait(300);
    QVERIFY(m_desktop.key(QStringLiteral("i")));
    QTest::qWait(300);
    QVERIFY(m_desktop.key(QStringLiteral("c")));
    QTest::qWait(300);
    for (int down = 0; down < 0x14; ++down)
        QVERIFY(m_desktop.key(QStringLiteral("Down")));
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Third\u2415"), true), "Insert > Control byte typed no 0x15");
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY2(waitForEditBox(QStringLiteral("Third\u2415"), false), "Enter did not keep the text");

    QVERIFY(m_desktop.key(QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(quorvel::loadFile(path).ok() &&
                                 quorvel::loadFile(path).value().table.entry(2) == QByteArray("Third\x15"),
                             kStepTimeoutMs);
    QCOMPARE(quorvel::loadFile(path).value().table.entry(1), QByteArray("\x01\x15 3\x10"));
}

QTEST_GUILESS_MAIN(tst_CodePagesUnderWindowManager)
#include "tst_CodePagesUnderWindowManager.moc"
