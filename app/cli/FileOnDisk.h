#pragma once

#include "layouts/FileBytes.h"

#include <QByteArray>

namespace quorvel::cli {

// An open regular file read a block at a time where it is asked for, through pread(2): recognising a
// table needs a few dozen bytes of it, not all of it in memory. A failed read is kept, and its bytes read
// as zero, as do the bytes past the end of a file that turns out shorter than its size.
class FileOnDisk : public FileBytes {
public:
    // What one read fetches, and the most held at a time: the tests look near the start and at one cell.
    static constexpr qint64 kBlockBytes = 4096;

    // fd stays the caller's and must stay open while this reads.
    FileOnDisk(int fd, qint64 size);

    qint64 size() const override { return m_size; }
    char operator[](qint64 pos) const override;

    // errno of the first read that failed; 0 while none did.
    int failure() const { return m_failure; }
    // Whether a read found the end of the file before size().
    bool endedEarly() const { return m_endedEarly; }

private:
    void load(qint64 blockStart) const;

    int m_fd;
    qint64 m_size;
    mutable QByteArray m_block;
    mutable qint64 m_blockStart = -1;
    mutable int m_failure = 0;
    mutable bool m_endedEarly = false;
};

} // namespace quorvel::cli
