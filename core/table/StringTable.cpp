#include "table/StringTable.h"

#include <new>

namespace quorvel {

StringTable& StringTable::operator=(const StringTable& other)
{
    if (this != &other) {
        releaseEntries();
        m_entries = other.m_entries;
    }
    return *this;
}

StringTable& StringTable::operator=(StringTable&& other) noexcept
{
    if (this != &other) {
        releaseEntries();
        m_entries = std::move(other.m_entries);
    }
    return *this;
}

// The entries of a loaded table each hold a reference to the file's buffer; dropping them one by one
// would cost an atomic decrement each, as much as the rest of the load. When this table alone holds the
// list, those references are given back in one step instead.
void StringTable::releaseEntries() noexcept
{
    if (m_entries.isEmpty() || !m_entries.isDetached())
        return;
    QTypedArrayData<char>* buffer = nullptr;
    int held = 0;
    for (QByteArray& entry : m_entries) {
        QByteArray::DataPointer& data = entry.data_ptr();
        QTypedArrayData<char>* header = data.d_ptr();
        // An entry with bytes of its own is left to its destructor.
        if (!header || (buffer ? header != buffer : header->ref_.loadRelaxed() <= 1))
            continue;
        buffer = header;
        ++held;
        // Forgets the reference without dropping it: it is given back below with the others.
        new (&data) QByteArray::DataPointer();
    }
    if (held == 0)
        return;
    buffer->ref_.fetchAndSubRelease(held - 1);
    // The last reference is dropped as any other, freeing the buffer when nothing else holds it.
    QByteArray last(QByteArray::DataPointer(buffer, nullptr, 0));
    m_entries.clear();
}

QByteArrayView StringTable::cutAtNul(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

void StringTable::setEntry(int index, QByteArrayView text)
{
    m_entries[index] = cutAtNul(text).toByteArray();
}

bool StringTable::append(QByteArrayView text)
{
    if (isFull())
        return false;
    m_entries.append(cutAtNul(text).toByteArray());
    return true;
}

bool StringTable::insert(int index, QByteArrayView text)
{
    if (isFull())
        return false;
    m_entries.insert(index, cutAtNul(text).toByteArray());
    return true;
}

StringTable StringTable::fromEntries(QList<QByteArray> entries)
{
    Q_ASSERT(entries.size() <= kMaxListEntries);
    StringTable table;
    table.m_entries = std::move(entries);
    return table;
}

void StringTable::remove(int index)
{
    m_entries.removeAt(index);
}

} // namespace quorvel
