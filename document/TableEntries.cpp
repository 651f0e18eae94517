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

namespace {

int problemCount(const quorvel::CommitCheck& check)
{
    return check.problems.isEmpty() ? 0 : 1;
}

} // namespace

quorvel::CommitCheck TableEntries::checkToKeep(int index, QByteArrayView bytes, const EntryRecord& record,
                                               const quorvel::CommitCheck& carried) const
{
    return m_checkRule ? m_checkRule(index, bytes, record, carried) : carried;
}

void TableEntries::replace(int index, const QByteArray& bytes, const quorvel::CommitCheck& check)
{
    emit entryAboutToChange(index);
    const quorvel::CommitCheck kept = checkToKeep(index, bytes, m_records.at(index), check);
    const bool changedBefore = isChangedSinceSave(index);
    m_table.setEntry(index, bytes);
    m_entriesChangedSinceSave += int(isChangedSinceSave(index)) - int(changedBefore);
    m_entriesWithProblems += problemCount(kept) - problemCount(m_records.at(index).check);
    m_records[index].check = kept;
    emit entryChanged(index);
}

void TableEntries::insert(int index, const QByteArray& bytes, const EntryRecord& record)
{
    emit entryAboutToBeInserted(index);
    EntryRecord kept = record;
    kept.check = checkToKeep(index, bytes, record, record.check);
    m_table.insert(index, bytes);
    m_records.insert(index, std::move(kept));
    m_entriesWithProblems += problemCount(m_records.at(index).check);
    m_entriesChangedSinceSave += int(isChangedSinceSave(index));
    emit entryInserted(index);
}

void TableEntries::checkAgain()
{
    m_entriesWithProblems = 0;
    for (int index = 0; index < m_table.count(); ++index) {
        EntryRecord& record = m_records[index];
        record.check = checkToKeep(index, m_table.entry(index), record, record.check);
        m_entriesWithProblems += problemCount(record.check);
    }
}

EntryRecord TableEntries::take(int index)
{
    emit entryAboutToBeRemoved(index);
    m_entriesChangedSinceSave -= int(isChangedSinceSave(index));
    m_table.remove(index);
    EntryRecord record = m_records.takeAt(index);
    m_entriesWithProblems -= problemCount(record.check);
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
    m_entriesChangedSinceSave = 0;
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
    m_entriesChangedSinceSave = 0;
    return {first, last};
}
