#pragma once

#include "table/Limits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace quorvel {

// The ordered list of entries the editor holds. Entries are bytes of the table's code page, one byte a
// character, so lengths and offsets are byte counts. A text taken into the table ends at its first NUL.
// Index 0 is the first entry; the count never exceeds kMaxListEntries. Every entry holds bytes of its own,
// so an entry taken out of the table stays valid however long it is kept. A QByteArray taken in whole (no
// NUL in it) that owns its bytes and little room beyond them is kept as it is, sharing its bytes with the
// caller's copy instead of copying them: an undo step and the table then hold one copy of an edit's bytes.
class StringTable {
public:
    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool isFull() const { return count() >= kMaxListEntries; }

    // Precondition: 0 <= index < count().
    const QByteArray& entry(int index) const { return m_entries.at(index); }
    void setEntry(int index, QByteArrayView text);
    void setEntry(int index, const QByteArray& text);
    void setEntry(int index, const char* text) { setEntry(index, QByteArrayView(text)); }

    // Adds an entry at the end, cut at its first NUL. Returns false, changing nothing, when the table is
    // full.
    bool append(QByteArrayView text);
    bool append(const QByteArray& text);
    bool append(const char* text) { return append(QByteArrayView(text)); }
    // Puts an entry, cut at its first NUL, before entry index (at the end for count()). Returns false,
    // changing nothing, when the table is full. Precondition: 0 <= index <= count().
    bool insert(int index, QByteArrayView text);
    bool insert(int index, const QByteArray& text);
    bool insert(int index, const char* text) { return insert(index, QByteArrayView(text)); }
    // Precondition: 0 <= index < count().
    void remove(int index);
    void clear() { m_entries.clear(); }
    void reserve(int entries) { m_entries.reserve(entries); }

    const QList<QByteArray>& entries() const { return m_entries; }

    // A table of the entries as they are, the list taken over whole, for readers that have cut them already.
    // Precondition: no entry holds a NUL, and there are at most kMaxListEntries.
    static StringTable fromEntries(QList<QByteArray> entries);

    friend bool operator==(const StringTable&, const StringTable&) = default;

    // The part of text before its first NUL (all of it when it has none).
    static QByteArrayView cutAtNul(QByteArrayView text);

private:
    // text as the table keeps it: text itself, shared, unless it holds a NUL, does not own its bytes
    // (QByteArray::fromRawData) or holds much more room than bytes; a copy of its bytes up to the NUL then.
    static QByteArray keptForm(const QByteArray& text);

    QList<QByteArray> m_entries;
};

} // namespace quorvel
