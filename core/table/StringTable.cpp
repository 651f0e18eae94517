#include "table/StringTable.h"

namespace quorvel {

QByteArrayView StringTable::cutAtNul(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

namespace {

// The room beyond its bytes a QByteArray may hold and still be shared into the table: an eighth of its
// size, plus what an allocator rounds a small block up to. A buffer reserved for a worst case would
// otherwise keep its unused room for as long as the entry lives.
constexpr qsizetype kSmallRoomBytes = 32;
bool holdsLittleRoom(const QByteArray& text)
{
    return text.capacity() - text.size() <= text.size() / 8 + kSmallRoomBytes;
}

} // namespace

QByteArray StringTable::keptForm(const QByteArray& text)
{
    const QByteArrayView whole = cutAtNul(text);
    // Only bytes that are not its own leave an array's capacity below its size (fromRawData gives 0).
    const bool ownsItsBytes = text.capacity() >= text.size();
    if (whole.size() == text.size() && ownsItsBytes && holdsLittleRoom(text))
        return text;
    return whole.toByteArray();
}

void StringTable::setEntry(int index, QByteArrayView text)
{
    m_entries[index] = cutAtNul(text).toByteArray();
}

void StringTable::setEntry(int index, const QByteArray& text)
{
    m_entries[index] = keptForm(text);
}

bool StringTable::append(QByteArrayView text)
{
    if (isFull())
        return false;
    m_entries.append(cutAtNul(text).toByteArray());
    return true;
}

bool StringTable::append(const QByteArray& text)
{
    if (isFull())
        return false;
    m_entries.append(keptForm(text));
    return true;
}

bool StringTable::insert(int index, QByteArrayView text)
{
    if (isFull())
        return false;
    m_entries.insert(index, cutAtNul(text).toByteArray());
    return true;
}

bool StringTable::insert(int index, const QByteArray& text)
{
    if (isFull())
        return false;
    m_entries.insert(index, keptForm(text));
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
