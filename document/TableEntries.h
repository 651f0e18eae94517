#pragma once

#include "EntryRecord.h"
#include "table/StringTable.h"

#include <QList>
#include <QObject>

#include <functional>
#include <utility>

// The table's entries, each with what the document keeps beside it (EntryRecord), in one order, and which
// of them the file of the last load or save holds: what the document's undo steps edit and take back
// (TableEditCommands.h). Every edit is signalled; the document passes the signals on to the windows.
class TableEntries : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const quorvel::StringTable& table() const { return m_table; }
    int count() const { return m_table.count(); }
    // Preconditions for every index: 0 <= index < count().
    const QByteArray& entry(int index) const { return m_table.entry(index); }
    const EntryRecord& record(int index) const { return m_records.at(index); }
    // What the file at the last load or save holds for entry index; null when it does not hold the entry.
    // The pointer is valid until the next edit.
    const QByteArray* savedBytes(int index) const;
    // What the file of the last load or save the entry was in held for it, even when a later save was
    // made without it; null for an entry added since. Valid until the next edit.
    const QByteArray* lastSavedBytes(int index) const;
    bool isChangedSinceSave(int index) const;
    // How many entries carry problems from their last commit: kept at every edit, since it is asked after
    // every edit, which must not look at every entry.
    int entriesWithProblems() const { return m_entriesWithProblems; }
    // How many entries differ from the file at the last load or save (isChangedSinceSave): kept at every
    // edit for the same reason.
    int entriesChangedSinceSave() const { return m_entriesChangedSinceSave; }

    // What an entry's check is once it holds bytes: given the check its edit or undo step carries, the
    // check to keep. The document's rule, since only it knows the reference (TableDocument::checkAgain).
    // savedBytes are the entry's bytes at the last load or save it was in (lastSavedBytes), or null.
    using CheckRule = std::function<quorvel::CommitCheck(int index, QByteArrayView bytes, const QByteArray* savedBytes,
                                                         const quorvel::CommitCheck& carried)>;
    void setCheckRule(CheckRule rule) { m_checkRule = std::move(rule); }

    // The edits, each signalled. The check kept is the one the check rule gives for what the step carries.
    void replace(int index, const QByteArray& bytes, const quorvel::CommitCheck& check);
    void insert(int index, const QByteArray& bytes, const EntryRecord& record);
    EntryRecord take(int index);
    // Told by an undo or redo of the entry it changed (for one it took away, the index it had).
    void stepped(int index) { emit historyStepped(index); }

    // A new table, every entry as the file of a new load holds it; unsignalled, the document tells of it.
    void reset(quorvel::StringTable table);
    // Puts every entry's check to the check rule again, after what it rests on changed (a reference opened
    // or closed); unsignalled, the document tells of the marks.
    void checkAgain();
    // Takes the entries as they are now for what the file of a new save holds. Answers the first and the
    // last entry whose state changed by it, or -1, -1 when none did.
    std::pair<int, int> recordSaved();

signals:
    // Before and after an entry's bytes change in place.
    void entryAboutToChange(int index);
    void entryChanged(int index);
    void entryAboutToBeInserted(int index);
    void entryInserted(int index);
    void entryAboutToBeRemoved(int index);
    void entryRemoved(int index);
    void historyStepped(int index);

private:
    quorvel::CommitCheck checkToKeep(int index, QByteArrayView bytes, const QByteArray* savedBytes,
                                     const quorvel::CommitCheck& carried) const;

    // The saved bytes a record stands for: null when none.
    const QByteArray* savedBytesOf(const EntryRecord& record) const;

    quorvel::StringTable m_table;
    // The entries as the file of the last load or save holds them, in its order, where the records of the
    // entries in m_table find their saved bytes. It shares its list with m_table until the first edit.
    QList<QByteArray> m_savedEntries;
    // One record for each entry of m_table, in the same order.
    QList<EntryRecord> m_records;
    // Counts the loads and saves: the number of the one the file now holds, for EntryRecord::savedAt.
    quint32 m_savedAt = 0;
    int m_entriesWithProblems = 0;
    int m_entriesChangedSinceSave = 0;
    CheckRule m_checkRule;
};
