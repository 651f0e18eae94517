// The status window on a real desktop (Xvfb with openbox): its message is on the screen while the event loop
// is blocked, also while the window manager is too busy to answer, since the window does not wait for it.

#include "windows/MainWindow.h"
#include "platform/QtWindowServices.h"
#include "windows/StatusWindow.h"
#include "WindowManagerSession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

// How long the helper keeps its event loop blocked with the status window up, and how long the test waits
// for it to put the window up.
constexpr unsigned long kBlockedSeconds = 4;
constexpr int kStartTimeoutMs = 10000;
constexpr char kStatusWindowHelper[] = "--status-window-helper";

// Mean brightness (0 to 255) of an image; the bare desktop is black, the status window light.
double brightness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return image.isNull() ? 0 : sum / (double(image.width()) * image.height());
}

// Runs in a child process on the desktop: puts the message of an open up, tells where its window is, then
// blocks the event loop as a long open does.
int statusWindowHelper(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtWindowServices services;
    MainWindow mainWindow(services);
    mainWindow.showStatus(QStringLiteral("Filename: /home/user/outpost.eng\r\nFiletype: Ingame Strings\r\n\r\n"
                                         "Opening file..."));
    const QRect frame = mainWindow.statusWindow()->frameGeometry();
    std::printf("%d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    std::fflush(stdout);
    QThread::sleep(kBlockedSeconds);
    return 0;
}

} // namespace

class tst_StatusWindowUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageIsOnTheScreenWhileTheWindowManagerIsBusy();

private:
    WindowManagerSession m_desktop;
    QString m_import;
    QTemporaryDir m_folder;
};

void tst_StatusWindowUnderWindowManager::initTestCase()
{
    QString missing = m_desktop.findTools();
    m_import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (missing.isEmpty() && m_import.isEmpty())
        missing = QStringLiteral("import is not installed (Debian package imagemagick)");
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    QVERIFY(m_folder.isValid());
    const QString failure = m_desktop.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_StatusWindowUnderWindowManager::messageIsOnTheScreenWhileTheWindowManagerIsBusy()
{
    // A window the window manager maps waits for it: the message would be painted into a window not yet on
    // the screen, and the open would wait for it besides.
    QVERIFY(m_desktop.pauseWindowManager(true));
    QProcess helper;
    helper.setProcessEnvironment(m_desktop.environment());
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

    // The helper's loop is blocked and the window manager stopped: what is on the screen was put there by
    // showStatus alone.
    const QString shot = m_folder.filePath(QStringLiteral("status.png"));
    QCOMPARE(
        runTool(m_import,
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                 QStringLiteral("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y()),
                 shot},
                m_desktop.environment()),
        QString());
    QVERIFY(helper.state() == QProcess::Running);
    QVERIFY(m_desktop.pauseWindowManager(false));
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QVERIFY2(brightness(image) > 128, "the status window is not on the screen while the window manager is busy");
    helper.waitForFinished(kBlockedSeconds * 1000 + kStartTimeoutMs);
}

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], kStatusWindowHelper) == 0)
        return statusWindowHelper(argc, argv);
    QCoreApplication app(argc, argv);
    tst_StatusWindowUnderWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StatusWindowUnderWindowManager.moc"
