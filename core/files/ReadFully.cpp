#include "files/ReadFully.h"

#include <cerrno>

#include <unistd.h>

namespace quorvel {
namespace {

// readStep(into, count, done) reads at most count bytes into into, the done-th byte of the whole read on.
template <typename ReadStep> FullRead readAll(char* data, qint64 size, ReadStep readStep)
{
    FullRead result;
    while (result.bytes < size) {
        const ssize_t got = readStep(data + result.bytes, size_t(size - result.bytes), result.bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.error = errno;
            break;
        }
        if (got == 0)
            break;
        result.bytes += got;
    }
    return result;
}

} // namespace

FullRead readFully(int fd, char* data, qint64 size)
{
    return readAll(data, size, [fd](char* into, size_t count, qint64) { return ::read(fd, into, count); });
}

FullRead readFullyAt(int fd, char* data, qint64 size, qint64 offset)
{
    return readAll(data, size, [fd, offset](char* into, size_t count, qint64 done) {
        return ::pread(fd, into, count, off_t(offset + done));
    });
}

} // namespace quorvel
