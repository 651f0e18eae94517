// The window's size and place on a real desktop (Xvfb with openbox): the editor, killed without a chance to
// quit, starts again framed where it was, since the settings were written when the window moved.

#include "WindowManagerSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

class tst_RecentUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowComesBackWhereItWas();

private:
    WindowManagerSession m_desktop;
    QProcess m_editor;
};

void tst_RecentUnderWindowManager::initTestCase()
{
    const QString missing = m_desktop.findTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString failure = m_desktop.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_RecentUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

void tst_RecentUnderWindowManager::windowComesBackWhereItWas()
{
    QString window = m_desktop.startEditor(m_editor, {}, QStringLiteral("^Quorvel$"));
    QVERIFY(!window.isEmpty());
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("640"),
                               QStringLiteral("410")}));
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QStringLiteral("230"),
                               QStringLiteral("170")}));
    QRect moved;
    QTRY_VERIFY((moved = m_desktop.windowGeometry(window)).size() == QSize(640, 410));
    // Longer than the editor waits before it writes a change, then no quit: only what it wrote counts.
    QTest::qWait(1500);
    m_editor.kill();
    QVERIFY(m_editor.waitForFinished());

    window = m_desktop.startEditor(m_editor, {}, QStringLiteral("^Quorvel$"));
    QVERIFY(!window.isEmpty());
    QTRY_COMPARE(m_desktop.windowGeometry(window), moved);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    tst_RecentUnderWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RecentUnderWindowManager.moc"
