#pragma once

#include <QIODevice>

#include <unistd.h>

class QTextStream;

namespace quorvel::cli {

// Standard output as a device that keeps the system's reason for the first write that failed (a full
// disk, /dev/full, a pipe closed with SIGPIPE ignored), so that the program can end with a failure instead
// of leaving a script with truncated output and status 0. After a failure every further write fails at once.
class StandardOutput : public QIODevice {
public:
    explicit StandardOutput(int fd = STDOUT_FILENO);

    // errno of the first failed write or of the final close; 0 while none failed.
    int failure() const { return m_failure; }

    // Closes the descriptor as the program ends, and keeps the reason if that fails: some file systems report
    // a failed write only there. A descriptor that was never open is not a failure when nothing was written.
    void closeDescriptor();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    int m_fd;
    int m_failure = 0;
    bool m_wroteAny = false;
};

// Flushes out (which writes to output), closes standard output and, when any of it failed, writes
// "quorvel-cli: write error: REASON" to err and returns 1; otherwise returns status unchanged.
int finishStandardOutput(QTextStream& out, StandardOutput& output, QTextStream& err, int status);

} // namespace quorvel::cli
