// The status window on a real desktop (Xvfb with openbox): its message is on the screen while the event loop
// is blocked, also while the window manager is too busy to answer, since the window does not wait for it.

#include "BlockedStatusWindow.h"
#include "WindowManagerSession.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// How long the test waits for the helper to put the status window up.
constexpr int kStartTimeoutMs = 10000;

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
    const QByteArray line = readStatusWindowFrame(helper, kStartTimeoutMs);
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
