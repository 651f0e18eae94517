#include "table/StringTable.h"

namespace quorvel {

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
