/*
 * Passes a stream's bytes to a descriptor and remembers the first error. Writes go through
 * writeData to writeAll, escaped on the way if asked; finishStandardOutput then flushes, closes
 * and turns a kept error into the exit status.
 */
#include "StandardOutput.h"

#include "CommandOutput.h"

#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <utility>

namespace quorvel::cli {

StandardOutput::StandardOutput(int fd, Controls controls)
    : m_fd(fd)
    , m_controls(controls)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void StandardOutput::closeDescriptor()
{
    if (m_fd < 0)
        return;
    if (!m_pending.isEmpty()) {
        // No later write can complete this character, so its bytes go out as they stand, before
        // the descriptor closes.
        const QByteArray rest = std::exchange(m_pending, QByteArray());
        writeAll(rest.constData(), rest.size());
    }
    const int fd = m_fd;
    m_fd = -1;
    // EBADF counts just when a write was tried; an earlier failure keeps its place as the reason.
    if (::close(fd) != 0 && m_failure == 0 && (errno != EBADF || m_wroteAny))
        m_failure = errno;
}

qint64 StandardOutput::readData(char*, qint64)
{
    return -1;
}

qint64 StandardOutput::writeData(const char* data, qint64 size)
{
    if (m_controls == Controls::AsTheyAre)
        return writeAll(data, size) ? size : -1;
    const QByteArray escaped = escapeMessageBytes(QByteArrayView(data, size), m_pending);
    // Reports the caller's size, not the escaped one: QIODevice counts the bytes it handed over,
    // including those held in m_pending.
    return writeAll(escaped.constData(), escaped.size()) ? size : -1;
}

bool StandardOutput::writeAll(const char* data, qint64 size)
{
    if (m_failure != 0 || m_fd < 0) {
        if (m_failure == 0)
            m_failure = EBADF;
        return false;
    }
    m_wroteAny = true;
    for (qint64 written = 0; written < size;) {
        const ssize_t step = ::write(m_fd, data + written, size - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // write(2) returns 0 only for a zero count; taken as a device that will take nothing more.
            m_failure = step < 0 ? errno : EIO;
            return false;
        }
        written += step;
    }
    return true;
}

int finishStandardOutput(QTextStream& out, StandardOutput& output, QTextStream& err, int status, int failedStatus)
{
    // Must precede the close: text still in the stream's buffer would otherwise meet m_fd = -1 and
    // fail with EBADF.
    out.flush();
    output.closeDescriptor();
    if (output.failure() == 0)
        return status;
    err << "quorvel-cli: write error: " << QString::fromLocal8Bit(std::strerror(output.failure())) << Qt::endl;
    return failedStatus;
}

} // namespace quorvel::cli
