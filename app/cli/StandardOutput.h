#pragma once

#include <QByteArray>
#include <QIODevice>

#include <unistd.h>

class QTextStream;

namespace quorvel::cli {

// Standard output as a device that keeps the system's reason for the first write that failed (a full
// disk, /dev/full, a pipe closed with SIGPIPE ignored), so that the program can end with a failure instead
// of leaving a script with truncated output and status 0. After a failure every further write fails at once.
class StandardOutput : public QIODevice {
public:
    // Escaped: what is written is messages, whose control characters are written visibly
    // (escapeMessageBytes), as standard error takes them; standard output takes bytes as they are.
    enum class Controls { AsTheyAre, Escaped };

    explicit StandardOutput(int fd = STDOUT_FILENO, Controls controls = Controls::AsTheyAre);

    // errno of the first failed write or of the final close; 0 while none failed.
    int failure() const { return m_failure; }

    // Closes the descriptor as the program ends, and keeps the reason if that fails: some file systems report
    // a failed write only there. A descriptor that was never open is not a failure when nothing was written.
    void closeDescriptor();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeAll(const char* data, qint64 size);

    int m_fd;
    Controls m_controls;
    int m_failure = 0;
    bool m_wroteAny = false;
    // The start of a character whose end a later write brings, while controls are escaped.
    QByteArray m_pending;
};

// Flushes out (which writes to output), closes standard output and, when any of it failed, writes
// "quorvel-cli: write error: REASON" to err and returns failedStatus; otherwise returns status unchanged.
// failedStatus is 1 but for the commands whose 1 means an answer (diff: the tables differ), which end with 2.
int finishStandardOutput(QTextStream& out, StandardOutput& output, QTextStream& err, int status, int failedStatus);

} // namespace quorvel::cli
