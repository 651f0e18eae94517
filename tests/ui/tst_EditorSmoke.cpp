// The built editor on a real X display: Xvfb, the xcb platform, a file on the command line.

#include "Document.h"
#include "Names.h"
#include "QtWindowServices.h"
#include "State.h"
#include "StringTable.h"
#include "TableFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

// How long the tests wait for Xvfb, the editor's window and the helper's status window.
constexpr int kStartTimeoutMs = 20000;
// How long the helper process keeps its event loop blocked with the status window up.
constexpr unsigned long kBlockedSeconds = 4;
constexpr char kStatusWindowHelper[] = "--status-window-helper";

QString runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(kStartTimeoutMs))
        return QStringLiteral("%1 did not finish").arg(program);
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString();
}

// Mean brightness (0 to 255) of an image.
double brightness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return image.isNull() ? 0 : sum / (double(image.width()) * image.height());
}

// Runs in a child process on the X display: puts a status message up, then blocks the event loop the way a
// long open does, so the parent can look at the screen meanwhile.
int statusWindowHelper(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtWindowServices services;
    Names names(services);
    names.ShowMSG(QStringLiteral("Filename: /home/user/outpost.eng\r\nFiletype: Ingame Strings\r\n\r\n"
                                 "Opening file..."));
    const QRect frame = names.statusWindow()->frameGeometry();
    std::printf("%d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    std::fflush(stdout);
    QThread::sleep(kBlockedSeconds);
    return 0;
}

} // namespace

class tst_EditorSmoke : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorShowsTheFileOnTheCommandLine();
    void statusWindowIsPaintedWhileTheLoopIsBlocked();

private:
    QProcessEnvironment xEnvironment() const;

    QProcess m_xvfb;
    QString m_display;
    QString m_xdotool;
    QString m_import;
};

void tst_EditorSmoke::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (Debian package xvfb): the editor cannot be run on a real X display here");
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    m_import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (m_xdotool.isEmpty() || m_import.isEmpty())
        QSKIP("xdotool or ImageMagick's import is not installed: the window cannot be found and photographed");
    QVERIFY2(!qEnvironmentVariableIsEmpty("QUORVEL_BIN_DIR"), "QUORVEL_BIN_DIR names the folder of the editor");

    // Xvfb picks a free display itself and writes its number to the descriptor given (here its stdout).
    m_xvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-br")});
    QVERIFY2(m_xvfb.waitForStarted(kStartTimeoutMs), "Xvfb did not start");
    QByteArray number;
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!number.contains('\n') && !deadline.hasExpired() && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(100);
        number += m_xvfb.readAllStandardOutput();
    }
    QVERIFY2(number.contains('\n'), "Xvfb did not name its display");
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

void tst_EditorSmoke::cleanupTestCase()
{
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
    }
}

QProcessEnvironment tst_EditorSmoke::xEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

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
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    }

    const QString editor = QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel"));
    QVERIFY2(QFile::exists(editor), qPrintable(editor + QStringLiteral(" is not built")));
    QProcess quorvel;
    quorvel.setProcessEnvironment(xEnvironment());
    quorvel.start(editor, path.split(QLatin1Char(' ')));
    QVERIFY(quorvel.waitForStarted(kStartTimeoutMs));

    const QString caption = quorvel::documentCaption(path);
    QByteArray found;
    QDeadlineTimer deadline(kStartTimeoutMs);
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
    QCOMPARE(runTool(m_xdotool,
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                      QStringLiteral("Harvester Mk III")},
                     xEnvironment()),
             QString());
    QCOMPARE(
        runTool(m_xdotool, {QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("ctrl+s")}, xEnvironment()),
        QString());
    table.setEntry(0, "Harvester Mk III");
    const QByteArray expected = quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value();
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

void tst_EditorSmoke::statusWindowIsPaintedWhileTheLoopIsBlocked()
{
    QProcess helper;
    helper.setProcessEnvironment(xEnvironment());
    helper.start(QCoreApplication::applicationFilePath(), {QLatin1StringView(kStatusWindowHelper)});
    QVERIFY(helper.waitForStarted(kStartTimeoutMs));
    QByteArray line;
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!line.contains('\n') && !deadline.hasExpired() && helper.state() == QProcess::Running) {
        helper.waitForReadyRead(100);
        line += helper.readAllStandardOutput();
    }
    const QList<QByteArray> numbers = line.trimmed().split(' ');
    QVERIFY2(numbers.size() == 4, line.constData());
    const QRect frame(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
    QVERIFY(frame.width() > 50 && frame.height() > 30);

    // The helper's event loop is blocked now: whatever is on the screen was painted within ShowMSG.
    const QString shot =
        QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../quorvel-status.png"));
    QCOMPARE(
        runTool(m_import,
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                 QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()),
                 shot},
                xEnvironment()),
        QString());
    QVERIFY(helper.state() == QProcess::Running);
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QVERIFY2(brightness(image) > 128, "the status window is not painted while the event loop is blocked");
    helper.waitForFinished(kBlockedSeconds * 1000 + kStartTimeoutMs);
}

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], kStatusWindowHelper) == 0)
        return statusWindowHelper(argc, argv);
    QApplication app(argc, argv);
    tst_EditorSmoke test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EditorSmoke.moc"
