#include "TableEntries.h"

const QByteArray* TableEntries::savedBytesOf(const EntryRecord& record) const
{
    switch (record.saved()) {
    case EntryRecord::Saved::None:
        break;
    case EntryRecord::Saved::InSavedEntries:
        // Only the records in the table find their bytes there, and those are renumbered at every load and
        // save.
        Q_ASSERT(record.savedAt() == m_savedAt);
        return &m_savedEntries.at(record.savedIndex());
    case EntryRecord::Saved::HeldApart:
        return &record.heldSavedBytes();
    }
    return nullptr;
}

const QByteArray* TableEntries::savedBytes(int index) const
{
    const EntryRecord& record = m_records.at(index);
    return record.savedAt() == m_savedAt ? savedBytesOf(record) : nullptr;
}

const QByteArray* TableEntries::lastSavedBytes(int index) const
{
    return savedBytesOf(m_records.at(index));
}

bool TableEntries::isChangedSinceSave(int index) const
{
    const QByteArray* saved = savedBytes(index);
    if (!saved)
        return true;
    // An entry not edited since still shares its bytes with the saved one.
    const QByteArray& entry = m_table.entry(index);
    if (saved->constData() == entry.constData() && saved->size() == entry.size())
        return false;
    return *saved != entry;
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
    const quorvel::CommitCheck kept = checkToKeep(index, bytes, lastSavedBytes(index), check);
    const bool changedBefore = isChangedSinceSave(index);
    m_table.setEntry(index, bytes);
    m_entriesChangedSinceSave += int(isChangedSinceSave(index)) - int(changedBefore);
    EntryRecord& record = m_records[index];
    m_entriesWithProblems += problemCount(kept) - problemCount(record.check());
    record.setCheck(kept);
    emit entryChanged(index);
}

void TableEntries::insert(int index, const QByteArray& bytes, const EntryRecord& record)
{
    // A record out of the table holds its saved bytes apart (take), or has none.
    Q_ASSERT(record.saved() != EntryRecord::Saved::InSavedEntries);
    emit entryAboutToBeInserted(index);
    EntryRecord kept = record;
    kept.setCheck(checkToKeep(index, bytes, savedBytesOf(record), record.check()));
    if (kept.saved() == EntryRecord::Saved::HeldApart && kept.savedAt() == m_savedAt)
        kept.findSavedBytesInSavedEntries();
    m_table.insert(index, bytes);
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
    // Out of the table the record holds its saved bytes itself: the saved entries are replaced at the
    // next load or save, while the record may live on in an undo step.
    if (record.saved() == EntryRecord::Saved::InSavedEntries)
        record.holdSavedBytesApart(m_savedEntries.at(record.savedIndex()));
    m_table.remove(index);
    m_entriesWithProblems -= problemCount(record.check());
    emit entryRemoved(index);
    return record;
}

void TableEntries::reset(quorvel::StringTable table)
{
    m_table = std::move(table);
    m_savedEntries = m_table.entries();
    ++m_savedAt;
    m_records.clear();
    m_records.resize(m_table.count());
    EntryRecord* record = m_records.data();
    for (int index = 0; index < m_table.count(); ++index)
        record[index].setSavedAs(m_savedAt, index);
    m_entriesWithProblems = 0;
    m_entriesChangedSinceSave = 0;
}

std::pair<int, int> TableEntries::recordSaved()
{
    int first = -1;
    int last = -1;
    for (int index = 0; index < m_table.count(); ++index) {
        if (isChangedSinceSave(index)) {
            if (first < 0)
                first = index;
            last = index;
        }
    }
    // What the file holds now is every entry as it is.
    m_savedEntries = m_table.entries();
    ++m_savedAt;
    for (int index = 0; index < m_table.count(); ++index)
        m_records[index].setSavedAs(m_savedAt, index);
    m_entriesChangedSinceSave = 0;
    return {first, last};
}
