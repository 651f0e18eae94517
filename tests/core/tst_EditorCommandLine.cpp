// The editor's command line before any window: --help and --version on standard output, without a display,
// unless a file of that name makes the command line a path.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_EditorCommandLine : public QObject {
    Q_OBJECT
private slots:
    void informationOptions_data();
    void informationOptions();
};

void tst_EditorCommandLine::informationOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fileOfThatName");
    QTest::addColumn<QByteArray>("startOfOutput"); // empty: the editor starts instead
    QTest::newRow("--help") << QStringList{"--help"} << false << QByteArray("Usage: quorvel [FILE]\n");
    QTest::newRow("--version") << QStringList{"--version"} << false << QByteArray("quorvel " QUORVEL_TEST_VERSION "\n");
    QTest::newRow("--help naming a file") << QStringList{"--help"} << true << QByteArray();
    QTest::newRow("--version naming a file") << QStringList{"--version"} << true << QByteArray();
    QTest::newRow("--help with more") << QStringList{"--help", "x"} << false << QByteArray();
}

void tst_EditorCommandLine::informationOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, fileOfThatName);
    QFETCH(QByteArray, startOfOutput);
    QTemporaryDir dir;
    if (fileOfThatName) {
        QFile file(dir.filePath(arguments.first()));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString editor = QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel"));
    QVERIFY2(QFile::exists(editor), qPrintable(editor + QStringLiteral(" is not built")));

    // No display at all: the answer must come before the application needs one. Where the editor starts
    // instead, the missing platform ends it at once, before any output of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(editor, arguments);
    QVERIFY(process.waitForFinished(30000));
    const QByteArray out = process.readAllStandardOutput();
    if (startOfOutput.isEmpty()) {
        QVERIFY(out.isEmpty());
        QVERIFY(process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0);
    } else {
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(out.startsWith(startOfOutput), out.constData());
    }
}

QTEST_GUILESS_MAIN(tst_EditorCommandLine)
#include "tst_EditorCommandLine.moc"
