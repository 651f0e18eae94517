// The built editor and another program writing its file, under a real window manager: Xvfb with openbox,
// which activates windows as a desktop does, driven with xdotool. The notice of the change waits while
// another window is in front and comes when the editor's is; the question before Ctrl+S defaults to No.

#include "RealDisplay.h"
#include "StringTable.h"
#include "TableFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How long a step may take to show its window or let it go.
constexpr int kStepTimeoutMs = 10000;
// How long the test waits to see that no box comes: the file system reports a change within milliseconds.
constexpr int kQuietMs = 1000;

quorvel::StringTable tableOf(const QList<QByteArray>& entries)
{
    quorvel::StringTable table;
    for (const QByteArray& entry : entries)
        table.append(entry);
    return table;
}

QByteArray bytesOf(const QList<QByteArray>& entries)
{
    return quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf(entries)).value();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_OutsideChangesUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void noticeWaitsForTheEditorsWindow();
    void enterAtTheQuestionBeforeSavingKeepsTheOtherProgramsBytes();

private:
    // Writes the table, starts the editor on it and answers its main window, active, or an empty text.
    QString startEditor(const QList<QByteArray>& entries);
    // The editor's message boxes on screen, titled with the program's name alone.
    QStringList messageBoxes() const;
    QString activeWindow() const;
    bool key(const QString& keys) const;
    bool activate(const QString& window) const;
    // Waits for one message box to be in front.
    bool waitForMessageBox() const;

    RealDisplay m_display;
    QProcess m_windowManager;
    QProcess m_editor;
    QProcess m_otherProgram;
    QTemporaryDir m_folder;
    QString m_file;
    QString m_otherWindowProgram;
};

void tst_OutsideChangesUnderWindowManager::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty())
        QSKIP("Xvfb or xdotool is not installed (Debian packages xvfb, xdotool): no real X display to drive here");
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        QSKIP("openbox is not installed (Debian package openbox): no window manager to activate the windows");
    // Another program's window to put in front of the editor's.
    m_otherWindowProgram = QStandardPaths::findExecutable(QStringLiteral("xlogo"));
    if (m_otherWindowProgram.isEmpty())
        QSKIP("xlogo is not installed (Debian package x11-apps): no other window to put in front");
    QVERIFY2(!qEnvironmentVariableIsEmpty("QUORVEL_BIN_DIR"), "QUORVEL_BIN_DIR names the folder of the editor");
    QVERIFY(m_folder.isValid());

    QCOMPARE(m_display.start(xvfb, xdotool), QString());
    m_windowManager.setProcessEnvironment(m_display.environment());
    m_windowManager.start(openbox, QStringList());
    QVERIFY2(m_windowManager.waitForStarted(kRealDisplayTimeoutMs), "openbox did not start");
    QTRY_VERIFY_WITH_TIMEOUT(m_display.xdotool({QStringLiteral("get_desktop")}).has_value(), kRealDisplayTimeoutMs);
}

void tst_OutsideChangesUnderWindowManager::cleanup()
{
    stopProcess(m_editor);
    stopProcess(m_otherProgram);
}

void tst_OutsideChangesUnderWindowManager::cleanupTestCase()
{
    cleanup();
    stopProcess(m_windowManager);
    m_display.stop();
}

QString tst_OutsideChangesUnderWindowManager::startEditor(const QList<QByteArray>& entries)
{
    m_file = m_folder.filePath(QStringLiteral("units.eng"));
    if (!writeBytes(m_file, bytesOf(entries)))
        return QString();
    m_editor.setProcessEnvironment(m_display.environment());
    m_editor.start(QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel")), {m_file});
    if (!m_editor.waitForStarted(kRealDisplayTimeoutMs))
        return QString();
    const QDeadlineTimer deadline(kRealDisplayTimeoutMs);
    while (!deadline.hasExpired() && m_editor.state() == QProcess::Running) {
        const QStringList found = m_display.visibleWindows({QStringLiteral("--name"), QStringLiteral(" - Quorvel$")});
        if (!found.isEmpty() && activate(found.constFirst()))
            return found.constFirst();
        QTest::qWait(100);
    }
    return QString();
}

QStringList tst_OutsideChangesUnderWindowManager::messageBoxes() const
{
    return m_display.visibleWindows({QStringLiteral("--name"), QStringLiteral("^Quorvel$")});
}

QString tst_OutsideChangesUnderWindowManager::activeWindow() const
{
    const std::optional<QByteArray> active = m_display.xdotool({QStringLiteral("getactivewindow")});
    return active ? QString::fromLatin1(active->trimmed()) : QString();
}

bool tst_OutsideChangesUnderWindowManager::key(const QString& keys) const
{
    return m_display.xdotool({QStringLiteral("key"), keys}).has_value();
}

bool tst_OutsideChangesUnderWindowManager::activate(const QString& window) const
{
    if (!m_display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}))
        return false;
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        if (activeWindow() == window)
            return true;
        QTest::qWait(50);
    }
    return false;
}

bool tst_OutsideChangesUnderWindowManager::waitForMessageBox() const
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList boxes = messageBoxes();
        if (boxes.size() == 1 && activeWindow() == boxes.constFirst())
            return true;
        QTest::qWait(50);
    }
    return false;
}

void tst_OutsideChangesUnderWindowManager::noticeWaitsForTheEditorsWindow()
{
    const QString mainWindow = startEditor({"Harvester", "Barracks"});
    QVERIFY2(!mainWindow.isEmpty(), "the editor's window did not come up in front");

    // Another program's window in front: the change is not told yet.
    m_otherProgram.setProcessEnvironment(m_display.environment());
    m_otherProgram.start(m_otherWindowProgram, QStringList());
    QVERIFY(m_otherProgram.waitForStarted(kRealDisplayTimeoutMs));
    // xlogo names no process id on its window; its class tells it.
    QStringList other;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(other = m_display.visibleWindows({QStringLiteral("--class"), QStringLiteral("^xlogo$")})).isEmpty(),
        kStepTimeoutMs);
    QVERIFY(activate(other.constFirst()));
    QVERIFY(writeBytes(m_file, bytesOf({"Harvester", "Barracks", "Written by another program"})));
    QTest::qWait(kQuietMs);
    QCOMPARE(messageBoxes(), QStringList());

    // Back in the editor: told then, once, the box in front at once. Esc answers No: the table stays as it
    // was.
    QVERIFY(m_display.xdotool({QStringLiteral("windowactivate"), mainWindow}));
    QVERIFY2(waitForMessageBox(), "no notice came when the editor's window was active again");
    QVERIFY(key(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), mainWindow, kStepTimeoutMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(messageBoxes(), QStringList());

    // The next change, with the editor in front, is told at once.
    QVERIFY(writeBytes(m_file, bytesOf({"And once more"})));
    QVERIFY2(waitForMessageBox(), "no notice came for a change while the editor's window was active");
    QVERIFY(key(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
}

void tst_OutsideChangesUnderWindowManager::enterAtTheQuestionBeforeSavingKeepsTheOtherProgramsBytes()
{
    const QString mainWindow = startEditor({"Harvester", "Barracks"});
    QVERIFY2(!mainWindow.isEmpty(), "the editor's window did not come up in front");
    // Enter in the list goes to the edit box with its text marked; the typing replaces it, Enter commits.
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY(m_display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Edited")}));
    QVERIFY(key(QStringLiteral("Return")));

    const QByteArray outside = bytesOf({"Written by another program"});
    QVERIFY(writeBytes(m_file, outside));
    // The notice comes first; Esc declines the reload and keeps the edits.
    QVERIFY2(waitForMessageBox(), "no notice came for the change");
    QVERIFY(key(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), mainWindow, kStepTimeoutMs);

    // Ctrl+S asks; Enter takes the default, No: nothing is written.
    QVERIFY(key(QStringLiteral("ctrl+s")));
    QVERIFY2(waitForMessageBox(), "Ctrl+S did not ask before overwriting the other program's change");
    QVERIFY(key(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(readBytes(m_file), outside);
    QVERIFY(m_editor.state() == QProcess::Running);

    // Asked again, Yes writes the edits over it.
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY(key(QStringLiteral("ctrl+s")));
    QVERIFY2(waitForMessageBox(), "the second Ctrl+S did not ask");
    QVERIFY(key(QStringLiteral("alt+y")));
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(m_file), bytesOf({"Edited", "Barracks"}), kStepTimeoutMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(messageBoxes(), QStringList());
}

QTEST_GUILESS_MAIN(tst_OutsideChangesUnderWindowManager)
#include "tst_OutsideChangesUnderWindowManager.moc"
