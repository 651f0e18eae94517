#include "TableEntries.h"

const QByteArray* TableEntries::savedBytes(int index) const
{
    const EntryRecord& record = m_records.at(index);
    return record.savedAt() == m_savedAt ? record.savedBytes(m_table.entry(index)) : nullptr;
}

const QByteArray* TableEntries::lastSavedBytes(int index) const
{
    return m_records.at(index).savedBytes(m_table.entry(index));
}

bool TableEntries::isChangedSinceSave(int index) const
{
    const EntryRecord& record = m_records.at(index);
    if (record.savedAt() == m_savedAt && record.saved() == EntryRecord::Saved::EntrysOwn)
        return false;
    const QByteArray* saved = savedBytes(index);
    return !saved || *saved != m_table.entry(index);
}

namespace {

int problemCount(const quorvel::CommitCheck& check)
{
    return check.problems.isEmpty() ? 0 : 1;
}

} // namespace

quorvel::CommitCheck TableEntries::checkToKeep(int index, QByteArrayView bytes, const QByteArray* savedBytes,
                                               const quorvel::CommitCheck& carried) const
{
    return m_checkRule ? m_checkRule(index, bytes, savedBytes, carried) : carried;
}

void TableEntries::replace(int index, const QByteArray& bytes, const quorvel::CommitCheck& check)
{
    emit entryAboutToChange(index);
    EntryRecord& record = m_records[index];
    const quorvel::CommitCheck kept = checkToKeep(index, bytes, lastSavedBytes(index), check);
    const bool changedBefore = isChangedSinceSave(index);
    record.holdSavedBytesApart(m_table.entry(index));
    m_table.setEntry(index, bytes);
    record.shareSavedBytesWith(m_table.entry(index));
    m_entriesChangedSinceSave += int(isChangedSinceSave(index)) - int(changedBefore);
    m_entriesWithProblems += problemCount(kept) - problemCount(record.check());
    record.setCheck(kept);
    emit entryChanged(index);
}

void TableEntries::insert(int index, const QByteArray& bytes, const EntryRecord& record)
{
    // A record out of the table holds its saved bytes apart (take), or has none.
    Q_ASSERT(record.saved() != EntryRecord::Saved::EntrysOwn);
    emit entryAboutToBeInserted(index);
    EntryRecord kept = record;
    kept.setCheck(checkToKeep(index, bytes, record.savedBytes(bytes), record.check()));
    m_table.insert(index, bytes);
    kept.shareSavedBytesWith(m_table.entry(index));
    m_records.insert(index, std::move(kept));
    m_entriesWithProblems += problemCount(m_records.at(index).check());
    m_entriesChangedSinceSave += int(isChangedSinceSave(index));
    emit entryInserted(index);
}

void TableEntries::checkAgain()
{
    m_entriesWithProblems = 0;
    for (int index = 0; index < m_table.count(); ++index) {
        EntryRecord& record = m_records[index];
        record.setCheck(checkToKeep(index, m_table.entry(index), lastSavedBytes(index), record.check()));
        m_entriesWithProblems += problemCount(record.check());
    }
}

EntryRecord TableEntries::take(int index)
{
    emit entryAboutToBeRemoved(index);
    m_entriesChangedSinceSave -= int(isChangedSinceSave(index));
    EntryRecord record = m_records.takeAt(index);
    record.holdSavedBytesApart(m_table.entry(index));
    m_table.remove(index);
    m_entriesWithProblems -= problemCount(record.check());
    emit entryRemoved(index);
    return record;
}

void TableEntries::reset(quorvel::StringTable table)
{
    m_table = std::move(table);
    ++m_savedAt;
    // Every entry's saved bytes are its own: nothing to record for each but the number of the load.
    m_records = QList<EntryRecord>(m_table.count(), EntryRecord::savedAs(m_savedAt));
    m_entriesWithProblems = 0;
    m_entriesChangedSinceSave = 0;
}

std::pair<int, int> TableEntries::recordSaved()
{
    int first = -1;
    int last = -1;
    const quint32 savedAt = m_savedAt + 1;
    for (int index = 0; index < m_table.count(); ++index) {
        if (isChangedSinceSave(index)) {
            if (first < 0)
                first = index;
            last = index;
        }
        // What the file holds now is every entry's bytes as they are.
        m_records[index].setSavedAs(savedAt);
    }
    m_savedAt = savedAt;
    m_entriesChangedSinceSave = 0;
    return {first, last};
}
