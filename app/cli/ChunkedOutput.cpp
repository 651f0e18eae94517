/*
 * Gathers bytes in one fixed buffer and passes it on when the next piece would not fit; the
 * destructor writes what is left. Both ways of appending ask makeRoom before touching the buffer,
 * and a flush empties it even when the write fails, so the piece still fits.
 */
#include "ChunkedOutput.h"

#include "ByteEscapes.h"

#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <cstring>

namespace quorvel::cli {

ChunkedOutput::ChunkedOutput(Output output)
    : m_output(output)
    , m_buffer(new char[kChunkBytes])
{
}

ChunkedOutput::~ChunkedOutput()
{
    flush();
}

void ChunkedOutput::flush()
{
    if (m_used == 0 || m_failed) {
        m_used = 0;
        return;
    }
    // Whatever text went out before comes first.
    m_output.out.flush();
    // A short write counts as a failure, just as an error does.
    if (QIODevice* device = m_output.out.device())
        m_failed = device->write(m_buffer.get(), m_used) != m_used;
    else
        m_output.out << QString::fromUtf8(m_buffer.get(), m_used);
    m_used = 0;
}

void ChunkedOutput::makeRoom(qsizetype bytes)
{
    if (kChunkBytes - m_used < bytes)
        flush();
}

void ChunkedOutput::append(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && !m_failed) {
        makeRoom(1);
        const qsizetype piece = qMin(bytes.size(), kChunkBytes - m_used);
        std::memcpy(m_buffer.get() + m_used, bytes.data(), piece);
        m_used += piece;
        bytes = bytes.sliced(piece);
    }
}

void ChunkedOutput::appendEscaped(QByteArrayView bytes, const ByteEscapes& escapes)
{
    // Every byte escapes on its own, so the bytes may be cut anywhere.
    constexpr qsizetype kMaxPieceBytes = kChunkBytes / ByteEscapes::kMaxBytesPerByte;
    while (!bytes.isEmpty() && !m_failed) {
        // 262144 / 6 gives pieces of at most 43690 bytes, whose longest forms take 262140, so an
        // emptied buffer has room for a whole piece.
        const qsizetype piece = qMin(bytes.size(), kMaxPieceBytes);
        makeRoom(piece * ByteEscapes::kMaxBytesPerByte);
        char* const start = m_buffer.get() + m_used;
        m_used += escapes.escape(bytes.first(piece), start) - start;
        bytes = bytes.sliced(piece);
    }
}

} // namespace quorvel::cli
