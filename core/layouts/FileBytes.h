#pragma once

#include <QtGlobal>

namespace quorvel {

// A file that recognition reads a byte at a time where it needs one, rather than whole in memory: the
// tests look at a few dozen bytes at most, so a large file on disk is recognised with a few small reads.
class FileBytes {
public:
    virtual ~FileBytes() = default;
    virtual qint64 size() const = 0;
    // Precondition: 0 <= pos < size().
    virtual char operator[](qint64 pos) const = 0;
};

} // namespace quorvel
