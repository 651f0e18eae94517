// The built editor and another program writing its file, under a real window manager: Xvfb with openbox,
// which activates windows as a desktop does, driven with xdotool. The notice of the change waits while
// another window is in front and comes when the editor's is; the question before Ctrl+S defaults to No, and
// so does the one before a reload would drop typing not yet committed.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "core/TestBytes.h"
#include "WindowManagerSession.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How long a step may take to show its window or let it go.
constexpr int kStepTimeoutMs = 10000;
// How long the test waits to see that no box comes: the file system reports a change within milliseconds.
constexpr int kQuietMs = 1000;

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
    void declinedReloadKeepsTheTyping();

private:
    // Writes the table, starts the editor on it and answers its main window, active, or an empty text.
    QString startEditor(const QList<QByteArray>& entries);
    // The editor's message boxes on screen, titled with the program's name alone.
    QStringList messageBoxes() const;
    bool activate(const QString& window) const;
    // Waits for one message box to be in front.
    bool waitForMessageBox() const;

    WindowManagerSession m_desktop;
    QProcess m_editor;
    QProcess m_otherProgram;
    QTemporaryDir m_folder;
    QString m_file;
    QString m_otherWindowProgram;
};

void tst_OutsideChangesUnderWindowManager::initTestCase()
{
    const QString missing = m_desktop.findTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // Another program's window to put in front of the editor's.
    m_otherWindowProgram = QStandardPaths::findExecutable(QStringLiteral("xlogo"));
    if (m_otherWindowProgram.isEmpty())
        QSKIP("xlogo is not installed (Debian package x11-apps): no other window to put in front");
    QVERIFY(m_folder.isValid());
    const QString failure = m_desktop.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_OutsideChangesUnderWindowManager::cleanup()
{
    stopProcess(m_editor);
    stopProcess(m_otherProgram);
}

void tst_OutsideChangesUnderWindowManager::cleanupTestCase()
{
    cleanup();
    m_desktop.stop();
}

QString tst_OutsideChangesUnderWindowManager::startEditor(const QList<QByteArray>& entries)
{
    m_file = m_folder.filePath(QStringLiteral("units.eng"));
    if (!writeBytes(m_file, bytesOf(entries)))
        return QString();
    return m_desktop.startEditor(m_editor, {m_file}, QStringLiteral(" - Quorvel$"),
                                 [this](const QString& window) { return activate(window); });
}

QStringList tst_OutsideChangesUnderWindowManager::messageBoxes() const
{
    return m_desktop.visibleWindows({QStringLiteral("--name"), QStringLiteral("^Quorvel$")});
}

bool tst_OutsideChangesUnderWindowManager::activate(const QString& window) const
{
    if (!m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}))
        return false;
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_desktop.activeWindow() == window)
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
        if (boxes.size() == 1 && m_desktop.activeWindow() == boxes.constFirst())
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
    m_otherProgram.setProcessEnvironment(m_desktop.environment());
    m_otherProgram.start(m_otherWindowProgram, QStringList());
    QVERIFY(m_otherProgram.waitForStarted(kRealDisplayTimeoutMs));
    // xlogo names no process id on its window; its class tells it.
    QStringList other;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(other = m_desktop.visibleWindows({QStringLiteral("--class"), QStringLiteral("^xlogo$")})).isEmpty(),
        kStepTimeoutMs);
    QVERIFY(activate(other.constFirst()));
    // The window manager names the active window before the editor has been told it lost it: a change
    // written in between would find the editor still active, as a user switching away at that very moment
    // would. The change comes once the editor has had time to learn it.
    QTest::qWait(kQuietMs);
    QVERIFY(writeBytes(m_file, bytesOf({"Harvester", "Barracks", "Written by another program"})));
    QTest::qWait(kQuietMs);
    QCOMPARE(messageBoxes(), QStringList());

    // Back in the editor: told then, once, the box in front at once. Esc answers No: the table stays as it
    // was.
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), mainWindow}));
    QVERIFY2(waitForMessageBox(), "no notice came when the editor's window was active again");
    QVERIFY(m_desktop.key(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(messageBoxes(), QStringList());

    // The next change, with the editor in front, is told at once.
    QVERIFY(writeBytes(m_file, bytesOf({"And once more"})));
    QVERIFY2(waitForMessageBox(), "no notice came for a change while the editor's window was active");
    QVERIFY(m_desktop.key(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
}

void tst_OutsideChangesUnderWindowManager::enterAtTheQuestionBeforeSavingKeepsTheOtherProgramsBytes()
{
    const QString mainWindow = startEditor({"Harvester", "Barracks"});
    QVERIFY2(!mainWindow.isEmpty(), "the editor's window did not come up in front");
    // Enter in the list goes to the edit box with its text marked; the typing replaces it, Enter commits.
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY(m_desktop.type(QStringLiteral("Edited")));
    QVERIFY(m_desktop.key(QStringLiteral("Return")));

    const QByteArray outside = bytesOf({"Written by another program"});
    QVERIFY(writeBytes(m_file, outside));
    // The notice comes first; Esc declines the reload and keeps the edits.
    QVERIFY2(waitForMessageBox(), "no notice came for the change");
    QVERIFY(m_desktop.key(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);

    // Ctrl+S asks; Enter takes the default, No: nothing is written.
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+s")));
    QVERIFY2(waitForMessageBox(), "Ctrl+S did not ask before overwriting the other program's change");
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(readBytes(m_file), outside);
    QVERIFY(m_editor.state() == QProcess::Running);

    // Asked again, Yes writes the edits over it.
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+s")));
    QVERIFY2(waitForMessageBox(), "the second Ctrl+S did not ask");
    QVERIFY(m_desktop.key(QStringLiteral("alt+y")));
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(m_file), bytesOf({"Edited", "Barracks"}), kStepTimeoutMs);
    QTest::qWait(kQuietMs);
    QCOMPARE(messageBoxes(), QStringList());
}

void tst_OutsideChangesUnderWindowManager::declinedReloadKeepsTheTyping()
{
    const QString mainWindow = startEditor({"Harvester", "Barracks"});
    QVERIFY2(!mainWindow.isEmpty(), "the editor's window did not come up in front");
    // Typed over the marked text and not committed.
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY(m_desktop.type(QStringLiteral("Typed")));

    const QByteArray outside = bytesOf({"Written by another program"});
    QVERIFY(writeBytes(m_file, outside));
    QVERIFY2(waitForMessageBox(), "no notice came for the change");
    const QString notice = messageBoxes().constFirst();
    // Yes to the reload; the typing is asked about next, and Enter takes that question's default, No.
    QVERIFY(m_desktop.key(QStringLiteral("alt+y")));
    QStringList boxes;
    QTRY_VERIFY2_WITH_TIMEOUT((boxes = messageBoxes()).size() == 1 && boxes.constFirst() != notice &&
                                  m_desktop.activeWindow() == boxes.constFirst(),
                              "no question came before the reload dropped the typing", kStepTimeoutMs);
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(), QStringList(), kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), mainWindow, kStepTimeoutMs);

    // The typing is still in the edit box, which has the keys again: Enter commits it, and the save writes
    // it over the other program's change once that is allowed.
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+s")));
    QVERIFY2(waitForMessageBox(), "Ctrl+S did not ask before overwriting the other program's change");
    QVERIFY(m_desktop.key(QStringLiteral("alt+y")));
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(m_file), bytesOf({"Typed", "Barracks"}), kStepTimeoutMs);
}

QTEST_GUILESS_MAIN(tst_OutsideChangesUnderWindowManager)
#include "tst_OutsideChangesUnderWindowManager.moc"
