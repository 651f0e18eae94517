/*
 * Serves single bytes of a file from one cached block, which is replaced when a position outside
 * it is asked for.
 */
#include "FileOnDisk.h"

#include "files/ReadFully.h"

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
    // Zeroed first, so that a short or failed read cannot show the previous block's bytes.
    m_block.fill('\0');
    m_blockStart = blockStart;
    const qint64 wanted = qMin(kBlockBytes, m_size - blockStart);
    const FullRead read = readFullyAt(m_fd, m_block.data(), wanted, blockStart);
    if (read.error != 0) {
        if (m_failure == 0)
            m_failure = read.error;
    } else if (read.bytes < wanted) {
        m_endedEarly = true;
    }
}

} // namespace quorvel::cli
