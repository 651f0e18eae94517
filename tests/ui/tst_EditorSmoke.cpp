// The built editor on a real X display: Xvfb, the xcb platform, a file on the command line.

#include "windows/DocumentCaption.h"
#include "BlockedStatusWindow.h"
#include "RealDisplay.h"
#include "TableDocument.h"
#include "list/EntryListView.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <cstring>

namespace {

// How long the tests wait for Xvfb, the editor's window and the helper's status window.
constexpr int kStartTimeoutMs = kRealDisplayTimeoutMs;

} // namespace

// Drives the built editor from outside, as a separate process on an Xvfb display: xdotool sends
// keys and clicks, and the checks read window names and geometry, screenshots, and the bytes of
// the saved file. initTestCase finds the tools and starts the display that the tests share; each
// test then starts a process of its own on it, so no editor state passes from one test to the
// next. The executable plays two parts: main runs the tests, or, when called with the helper's
// argument, becomes the process whose event loop is blocked.
class tst_EditorSmoke : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorShowsTheFileOnTheCommandLine();
    void statusWindowIsPaintedWhileTheLoopIsBlocked();
    void longEntryShowsTheTooltipWithoutTakingTheFocus();
    void f1OpensTheAboutBoxAndEscClosesIt();

private:
    QProcessEnvironment xEnvironment() const { return m_display.environment(); }
    // QVERIFY around a call only asks whether there is a value, not what it holds; a caller that
    // needs the output must look into it.
    std::optional<QByteArray> xdotool(const QStringList& arguments) const { return m_display.xdotool(arguments); }
    // Starts the built editor and answers its visible window whose name matches, or nothing.
    QString startEditor(QProcess& editor, const QStringList& arguments, const QString& name) const;
    QStringList visibleWindows(const QStringList& match) const { return m_display.visibleWindows(match); }
    QRect windowGeometry(const QString& window) const { return m_display.windowGeometry(window); }
    static QString shotPath(const QString& name);

    RealDisplay m_display;
    // Full paths of the tools, set once in initTestCase and handed to runTool.
    QString m_xdotool;
    QString m_import;
};

// A missing tool skips here, and a skip or failure in initTestCase keeps Qt Test from running any
// of the test functions.
void tst_EditorSmoke::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (Debian package xvfb): the editor cannot be run on a real X display here");
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    m_import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (m_xdotool.isEmpty() || m_import.isEmpty())
        QSKIP("xdotool or ImageMagick's import is not installed: the window cannot be found and photographed");
    // A failure rather than a skip: with the variable empty, QDir would stand for the current
    // folder and the editor would be looked for there.
    QVERIFY2(!qEnvironmentVariableIsEmpty("QUORVEL_BIN_DIR"), "QUORVEL_BIN_DIR names the folder of the editor");
    // The display's start answers an error text, so comparing with an empty text prints the reason
    // when it fails.
    QCOMPARE(m_display.start(xvfb, m_xdotool), QString());
}

void tst_EditorSmoke::cleanupTestCase()
{
    // Qt Test calls cleanupTestCase even after initTestCase has skipped, so this can be reached
    // with no display started.
    m_display.stop();
}

// Writes a table, opens it, checks caption and painting, then edits entry 0 by keys and compares
// the whole saved file. The folder is declared before the process, so when a check fails and
// returns early, the QProcess destructor ends the editor before the folder is removed.
void tst_EditorSmoke::editorShowsTheFileOnTheCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A blank and capitals in the name: the shell's two arguments make one path again, lower-cased in the
    // caption.
    const QString path = dir.filePath(QStringLiteral("Outpost Units.ENG"));
    quorvel::StringTable table;
    for (const char* entry : {"Harvester Mk II", "Ironwood Barracks", "Tidewatch Radar Dome",
                              "Mission 1: Secure the river crossing before the convoy arrives.", "Unit ready."})
        table.append(entry);
    {
        // The block ends the file's life here: closing it flushes the bytes to the disk before the
        // editor starts to read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    }

    const QString editor = QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel"));
    QVERIFY2(QFile::exists(editor), qPrintable(editor + QStringLiteral(" is not built")));
    QProcess quorvel;
    quorvel.setProcessEnvironment(xEnvironment());
    // QProcess does not split arguments itself, so the path is cut by hand: "/tmp/x/Outpost
    // Units.ENG" goes in as "/tmp/x/Outpost" and "Units.ENG".
    quorvel.start(editor, path.split(QLatin1Char(' ')));
    QVERIFY(quorvel.waitForStarted(kStartTimeoutMs));

    const QString caption = quorvel::documentCaption(path);
    QByteArray found;
    QDeadlineTimer deadline(kStartTimeoutMs);
    // Also ends when the editor has quit, so a crash at the start does not cost the whole timeout.
    while (!deadline.hasExpired() && quorvel.state() == QProcess::Running) {
        // The match is a regular expression; the caption's tail is plain.
        if (runTool(m_xdotool,
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral(" - Quorvel$")},
                    xEnvironment(), &found)
                .isEmpty() &&
            !found.trimmed().isEmpty())
            break;
        QTest::qWait(100);
    }
    // The search prints one window id per line and the first is taken. After a timeout without a
    // match the text is empty, which the next check reports.
    const QString window = QString::fromLatin1(found.trimmed().split('\n').value(0));
    QVERIFY2(!window.isEmpty(), "the editor's window did not appear");

    QByteArray name;
    QCOMPARE(runTool(m_xdotool, {QStringLiteral("getwindowname"), window}, xEnvironment(), &name), QString());
    QCOMPARE(QString::fromLocal8Bit(name.trimmed()), caption);

    // Give the window a moment to paint, then photograph it for a look.
    QTest::qWait(500);
    const QString shot = QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../quorvel-smoke.png"));
    QCOMPARE(runTool(m_import, {QStringLiteral("-window"), window, shot}, xEnvironment()), QString());
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 200 && image.height() > 150);
    // A painted window is mostly light; an unpainted one shows the black root behind it.
    QVERIFY2(brightness(image) > 128, "the window looks unpainted");

    // A user's edit: Enter in the list goes to the edit box with the text selected, typing replaces it,
    // Enter commits, Ctrl+S writes the 16-bit layout back.
    QCOMPARE(runTool(m_xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, xEnvironment()),
             QString());
    QCOMPARE(runTool(m_xdotool, {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")},
                     xEnvironment()),
             QString());
    // No window is named here, so the keys go to whatever has the X focus; that is why the window
    // was given the focus, with a wait for it, beforehand.
    QCOMPARE(runTool(m_xdotool,
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                      QStringLiteral("Harvester Mk III")},
                     xEnvironment()),
             QString());
    QCOMPARE(
        runTool(m_xdotool, {QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("ctrl+s")}, xEnvironment()),
        QString());
    // The same edit is made in the test's own table, so the comparison covers every byte of the
    // file, and damage to the other four entries would show too.
    table.setEntry(0, "Harvester Mk III");
    const QByteArray expected = quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value();
    // The editor saves in its own time, so the file is read afresh at each try. A file that cannot
    // be opened counts as empty, and a half-written one just differs; both are tried again.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }(),
        expected, kStartTimeoutMs);

    quorvel.terminate();
    if (!quorvel.waitForFinished(5000))
        quorvel.kill();
}

// The helper is this same executable, started with the argument that main looks for. The blocked
// loop has to be in another process, because the test must go on working to take the picture
// meanwhile.
void tst_EditorSmoke::statusWindowIsPaintedWhileTheLoopIsBlocked()
{
    QProcess helper;
    helper.setProcessEnvironment(xEnvironment());
    helper.start(QCoreApplication::applicationFilePath(), {QLatin1StringView(kStatusWindowHelper)});
    QVERIFY(helper.waitForStarted(kStartTimeoutMs));
    const QByteArray line = readStatusWindowFrame(helper, kStartTimeoutMs);
    const QList<QByteArray> numbers = line.trimmed().split(' ');
    QVERIFY2(numbers.size() == 4, line.constData());
    // The order is x, y, width, height: a line "100 200 300 80" leads to the crop "300x80+100+200"
    // below.
    const QRect frame(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
    QVERIFY(frame.width() > 50 && frame.height() > 30);

    // The helper's event loop is blocked now: whatever is on the screen was painted within showStatus.
    const QString shot =
        QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../quorvel-status.png"));
    QCOMPARE(
        runTool(m_import,
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                 QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()),
                 shot},
                xEnvironment()),
        QString());
    // Checked after the picture: had the helper ended by then, its loop might no longer have been
    // blocked when the picture was taken.
    QVERIFY(helper.state() == QProcess::Running);
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QVERIFY2(brightness(image) > 128, "the status window is not painted while the event loop is blocked");
    helper.waitForFinished(kBlockedSeconds * 1000 + kStartTimeoutMs);
}

// The name is a regular expression for xdotool. An empty answer means that the program did not
// start, that it ended early, or that no window matched in time. The process stays with the
// caller, who has to end it.
QString tst_EditorSmoke::startEditor(QProcess& editor, const QStringList& arguments, const QString& name) const
{
    const QString program = QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel"));
    editor.setProcessEnvironment(xEnvironment());
    editor.start(program, arguments);
    if (!editor.waitForStarted(kStartTimeoutMs))
        return QString();
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired() && editor.state() == QProcess::Running) {
        const QStringList found = visibleWindows({QStringLiteral("--name"), name});
        if (!found.isEmpty())
            return found.constFirst();
        // qWait keeps this process's event loop running, which is how the QProcess notices that
        // the editor has ended; a plain sleep would leave the state at Running.
        QTest::qWait(100);
    }
    return QString();
}

QString tst_EditorSmoke::shotPath(const QString& name)
{
    // The pictures go beside the folder of the editor, not into a temporary one, so they can still
    // be looked at after the run.
    return QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../") + name);
}

void tst_EditorSmoke::longEntryShowsTheTooltipWithoutTakingTheFocus()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    const QByteArray longEntry = "This entry of the string table is much too long for the one-line edit box of the "
                                 "main window, so the program shows it whole in a tooltip near the mouse pointer";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The long entry comes first because the test types into the entry that is selected at the
        // start.
        file.write(longEntry + "\r\nshort\r\n");
    }
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("20"), QStringLiteral("20")}));
    QProcess editor;
    const QString window = startEditor(editor, {path}, QStringLiteral(" - Quorvel$"));
    QVERIFY2(!window.isEmpty(), "the editor's window did not appear");
    const QRect frame = windowGeometry(window);
    QVERIFY(frame.width() > 200);

    // A click into the edit box, which lies above the status line at the bottom, then typing at its end.
    const QPoint pointer(frame.left() + 60, frame.bottom() - 26);
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y()),
                     QStringLiteral("click"), QStringLiteral("1")}));
    QTest::qWait(300);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("End")}));
    QVERIFY(
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral(" typed")}));

    // The tooltip is the editor's other visible window, 2 pixels left of and 18 below the pointer.
    const QPoint corner = pointer + QPoint(-2, 18);
    // Null until the tooltip is found. With the window's left edge at 100 and its bottom at 500,
    // the pointer is at 160, 474 and the corner looked for is 158, 492.
    QRect tooltip;
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (tooltip.isNull() && !deadline.hasExpired()) {
        // The class search also finds the main window, so that one is left out by its id, and any
        // other window counts only when its corner is exactly the expected one.
        for (const QString& other : visibleWindows({QStringLiteral("--class"), QStringLiteral("quorvel")})) {
            const QRect place = windowGeometry(other);
            if (other != window && place.topLeft() == corner)
                tooltip = place;
        }
        if (tooltip.isNull())
            QTest::qWait(100);
    }
    // Taken before the tooltip is checked, so that a failure leaves a picture of the screen too.
    QCOMPARE(
        runTool(m_import,
                {QStringLiteral("-window"), QStringLiteral("root"), shotPath(QStringLiteral("quorvel-tooltip.png"))},
                xEnvironment()),
        QString());
    QVERIFY2(!tooltip.isNull(), "no tooltip at the pointer");
    // Wrapped at 5000 twips, so it is several lines high and narrower than the text.
    QVERIFY(tooltip.height() > 30);
    QVERIFY(tooltip.width() < frame.width());
    // The picture is of the whole root window, so the tooltip's screen coordinates can be used
    // directly to cut it out.
    const QImage shot(shotPath(QStringLiteral("quorvel-tooltip.png")));
    QVERIFY2(brightness(shot.copy(tooltip)) > 128, "the tooltip looks unpainted");

    const std::optional<QByteArray> focus = xdotool({QStringLiteral("getwindowfocus")});
    // A failed check returns from the test, so the value is there when it is read next.
    QVERIFY(focus);
    QCOMPARE(QString::fromLatin1(focus->trimmed()), window);

    // The keys went into the edit box: committed with Enter and saved, they are in the file.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("ctrl+s")}));
    // Finding the old text followed by the typing shows both that End put the cursor behind the
    // text and that the typing did not replace it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(longEntry + " typed");
        }(),
        kStartTimeoutMs);

    editor.terminate();
    if (!editor.waitForFinished(5000))
        editor.kill();
}

// Without a file the window's name is just "Quorvel". The anchors in both patterns matter: an
// unanchored "Quorvel" would match the About box as well.
void tst_EditorSmoke::f1OpensTheAboutBoxAndEscClosesIt()
{
    QProcess editor;
    const QString window = startEditor(editor, {}, QStringLiteral("^Quorvel$"));
    QVERIFY2(!window.isEmpty(), "the editor's window did not appear");
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("F1")}));

    const QStringList aboutName{QStringLiteral("--name"), QStringLiteral("^About: Quorvel$")};
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindows(aboutName).isEmpty(), kStartTimeoutMs);
    // Only after the wait above, since constFirst needs a list that is not empty.
    const QString about = visibleWindows(aboutName).constFirst();
    // The centre is rounded to whole pixels, hence the tolerance below: a box at x 490 and 300
    // wide ends at 789, and its centre comes out as 639, not 640.
    const QRect box = windowGeometry(about);
    // Borderless and in the middle of the screen.
    QVERIFY(qAbs(box.center().x() - 640) <= 2 && qAbs(box.center().y() - 512) <= 2);
    QTest::qWait(300);
    QCOMPARE(runTool(m_import,
                     {QStringLiteral("-window"), QStringLiteral("root"), shotPath(QStringLiteral("quorvel-about.png"))},
                     xEnvironment()),
             QString());
    QVERIFY2(brightness(QImage(shotPath(QStringLiteral("quorvel-about.png"))).copy(box)) > 128,
             "the About box looks unpainted");

    // The box gets the focus first, so that Escape reaches it and not the main window.
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), about}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindows(aboutName).isEmpty(), kStartTimeoutMs);
    // The box would also vanish if the whole editor quit, so its absence alone does not prove that
    // Escape closed only the box.
    QCOMPARE(editor.state(), QProcess::Running);

    editor.terminate();
    if (!editor.waitForFinished(5000))
        editor.kill();
}

int main(int argc, char* argv[])
{
    // Decided before anything of Qt Test sees the arguments, as qExec would take the helper's
    // argument for the name of a test function.
    if (argc > 1 && std::strcmp(argv[1], kStatusWindowHelper) == 0)
        return statusWindowHelper(argc, argv);
    // The tests need an application object for applicationFilePath and for the event loop behind
    // qWait.
    QApplication app(argc, argv);
    tst_EditorSmoke test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorSmoke.moc"
