#pragma once

#include <QtGlobal>

namespace quorvel {

// What readFully and readFullyAt got: the bytes read, fewer than asked where the file ended first or a
// read failed, and errno of that failure (0 where none did).
struct FullRead {
    qint64 bytes = 0;
    int error = 0;
};

// Reads size bytes from fd's current offset into data, asking again after a short read and after a read a
// signal interrupted (EINTR), until all are in, the file ends or a read fails.
FullRead readFully(int fd, char* data, qint64 size);

// The same through pread(2), from offset on; fd's own offset stays where it was.
FullRead readFullyAt(int fd, char* data, qint64 size, qint64 offset);

} // namespace quorvel
