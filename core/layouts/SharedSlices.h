#pragma once

#include <QByteArray>

namespace quorvel {

// Entries cut out of one buffer, the bytes of a file just read, that share the buffer's bytes as copies of
// one QByteArray share them, instead of each taking bytes of its own: a load then costs no allocation per
// entry. Each slice is a QByteArray like any other; it keeps the buffer alive, and takes bytes of its own
// the first time it is changed, so the rest of the buffer is never written through it.
class SharedSlices {
public:
    // At most maxSlices slices are cut from bytes.
    SharedSlices(const QByteArray& bytes, qsizetype maxSlices);
    SharedSlices(const SharedSlices&) = delete;
    SharedSlices& operator=(const SharedSlices&) = delete;
    ~SharedSlices();

    // The size bytes of the buffer from start on. Every QByteArray ends in a NUL its users may rely on, so
    // bytes not followed by one, and the slices beyond maxSlices, are copied instead.
    QByteArray slice(qsizetype start, qsizetype size)
    {
        const char* begin = m_bytes.constData() + start;
        const bool ended = start + size == m_bytes.size() || begin[size] == '\0';
        if (m_referencesLeft == 0 || !ended || size == 0)
            return QByteArray(begin, size);
        --m_referencesLeft;
        // The slice adopts one of the references taken in the constructor.
        return QByteArray(QByteArray::DataPointer(m_bytes.data_ptr().d_ptr(), const_cast<char*>(begin), size));
    }

private:
    QByteArray m_bytes;
    // References to the buffer taken at once for the slices still to be cut, rather than one atomic
    // increment for each; those left over are given back at the end.
    qsizetype m_referencesLeft = 0;
};

} // namespace quorvel
