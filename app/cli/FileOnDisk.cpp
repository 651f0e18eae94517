/*
 * Serves single bytes of a file from one cached block, replaced whenever a position falls outside
 * it.
 */
#include "FileOnDisk.h"

#include <cerrno>

#include <unistd.h>

namespace quorvel::cli {

FileOnDisk::FileOnDisk(int fd, qint64 size)
    : m_fd(fd)
    , m_size(size)
    , m_block(kBlockBytes, '\0')
{
}

char FileOnDisk::operator[](qint64 pos) const
{
    // Position 5000 gives block start 4096 and index 904.
    const qint64 blockStart = pos - pos % kBlockBytes;
    if (blockStart != m_blockStart)
        load(blockStart);
    return m_block[pos - blockStart];
}

void FileOnDisk::load(qint64 blockStart) const
{
    // Clears the previous block's bytes, which a failed or short read would otherwise leave
    // visible.
    m_block.fill('\0');
    // Set before reading, so a failed block is not read again for each byte.
    m_blockStart = blockStart;
    const qint64 wanted = qMin(kBlockBytes, m_size - blockStart);
    for (qint64 done = 0; done < wanted;) {
        const ssize_t got = ::pread(m_fd, m_block.data() + done, wanted - done, blockStart + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && m_failure == 0)
            m_failure = errno;
        if (got == 0)
            m_endedEarly = true;
        if (got <= 0)
            return;
        done += got;
    }
}

} // namespace quorvel::cli
