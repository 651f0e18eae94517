#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built quorvel-cli, found through QUORVEL_BIN_DIR, as a separate process.
struct CliRun {
    int exitCode; // -1 when the program crashed or did not finish
    QByteArray out;
    QByteArray err;
};

inline QString cliPath()
{
    return QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("quorvel-cli"));
}

// input, when given, is the whole of standard input; otherwise standard input is closed at once.
inline CliRun runCli(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(cliPath(), arguments);
    process.write(input);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(30000);
    const bool normal = finished && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, process.readAllStandardOutput(), process.readAllStandardError()};
}
