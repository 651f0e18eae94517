#include "TableEntries.h"

const QByteArray* TableEntries::savedBytes(int index) const
{
    const EntryRecord& record = m_records.at(index);
    return record.savedBytes && record.savedAt == m_savedAt ? &*record.savedBytes : nullptr;
}

bool TableEntries::isChangedSinceSave(int index) const
{
    const QByteArray* saved = savedBytes(index);
    return !saved || *saved != m_table.entry(index);
}

void TableEntries::replace(int index, const QByteArray& bytes, const quorvel::CommitCheck& check)
{
    m_table.setEntry(index, bytes);
    m_entriesWithProblems += int(!check.problems.isEmpty()) - int(!m_records[index].check.problems.isEmpty());
    m_records[index].check = check;
    emit entryChanged(index);
}

void TableEntries::insert(int index, const QByteArray& bytes, const EntryRecord& record)
{
    emit entryAboutToBeInserted(index);
    m_table.insert(index, bytes);
    m_records.insert(index, record);
    if (!record.check.problems.isEmpty())
        ++m_entriesWithProblems;
    emit entryInserted(index);
}

EntryRecord TableEntries::take(int index)
{
    emit entryAboutToBeRemoved(index);
    m_table.remove(index);
    EntryRecord record = m_records.takeAt(index);
    if (!record.check.problems.isEmpty())
        --m_entriesWithProblems;
    emit entryRemoved(index);
    return record;
}

void TableEntries::reset(quorvel::StringTable table)
{
    m_table = std::move(table);
    m_records.clear();
    m_records.resize(m_table.count());
    ++m_savedAt;
    m_entriesWithProblems = 0;
    for (int index = 0; index < m_table.count(); ++index) {
        m_records[index].savedBytes = m_table.entry(index);
        m_records[index].savedAt = m_savedAt;
    }
}

std::pair<int, int> TableEntries::recordSaved()
{
    int first = -1;
    int last = -1;
    const quint64 savedAt = m_savedAt + 1;
    for (int index = 0; index < m_table.count(); ++index) {
        EntryRecord& record = m_records[index];
        if (isChangedSinceSave(index)) {
            record.savedBytes = m_table.entry(index);
            if (first < 0)
                first = index;
            last = index;
        }
        record.savedAt = savedAt;
    }
    m_savedAt = savedAt;
    return {first, last};
}
