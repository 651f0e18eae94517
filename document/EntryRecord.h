#pragma once

#include "EntryMarks.h"
#include "table/Limits.h"

#include <QByteArray>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QtGlobal>

// What the document keeps beside each entry, moving with it: where the bytes are that the file of a load or
// save held for it, and the check of its last commit. The largest table has a record for each of its 32767
// entries, so a record holds only a few bytes of its own. While the entry is in the table its saved bytes
// are found in the list of the entries as the last load or save left them (TableEntries), by their index
// there; a record taken out of the table holds them apart, as it holds a check's problems, in a part only
// the records that need one have, shared when a record is copied.
class EntryRecord {
public:
    // Where the saved bytes are.
    enum class Saved : quint8 {
        None,           // nowhere: the entry was added since
        InSavedEntries, // at savedIndex() in the entries of the load or save numbered savedAt()
        HeldApart,      // in the record (heldSavedBytes())
    };

    Saved saved() const { return m_saved; }
    // The undo steps keep the records of the entries they take out and bring them back whole: one out of
    // the table across a save was not written, so its saved bytes are the file's only while savedAt is the
    // number of the last load or save.
    quint32 savedAt() const { return m_savedAt; }
    // The entry's index in the load or save savedAt(), kept while the bytes are held apart too.
    int savedIndex() const { return m_savedIndex; }
    // Precondition: saved() == Saved::HeldApart.
    const QByteArray& heldSavedBytes() const { return m_apart->savedBytes; }

    // The entry is at savedIndex in what the file of the load or save numbered savedAt holds.
    void setSavedAs(quint32 savedAt, int savedIndex)
    {
        m_savedAt = savedAt;
        m_savedIndex = static_cast<quint16>(savedIndex);
        m_saved = Saved::InSavedEntries;
        if (m_apart && !m_apart->savedBytes.isNull())
            apart().savedBytes = QByteArray();
        dropApartWhenEmpty();
    }
    // For a record leaving the table: holds savedBytes, the bytes at savedIndex(), apart (a shared copy of
    // them, not a copy of the bytes). Precondition: saved() == Saved::InSavedEntries.
    void holdSavedBytesApart(const QByteArray& savedBytes)
    {
        apart().savedBytes = savedBytes;
        m_saved = Saved::HeldApart;
    }
    // For a record back in the table while the load or save savedAt() is the last: its bytes are found at
    // savedIndex() again. Precondition: saved() == Saved::HeldApart.
    void findSavedBytesInSavedEntries() { setSavedAs(m_savedAt, m_savedIndex); }

    const quorvel::CommitCheck& check() const
    {
        if (m_apart && !m_apart->check.problems.isEmpty())
            return m_apart->check;
        return kChecksWithoutProblems[m_checkBasis];
    }
    void setCheck(const quorvel::CommitCheck& check)
    {
        m_checkBasis = static_cast<quint8>(check.basis);
        if (!check.problems.isEmpty())
            apart().check = check;
        else if (m_apart && !m_apart->check.problems.isEmpty())
            apart().check = quorvel::CommitCheck();
        dropApartWhenEmpty();
    }

private:
    // What only some records have.
    struct Apart : QSharedData {
        QByteArray savedBytes;
        quorvel::CommitCheck check;
    };
    // One check without problems for each basis, so that check() can answer a reference to one.
    static inline const quorvel::CommitCheck kChecksWithoutProblems[2] = {
        {quorvel::CheckBasis::Reference, {}},
        {quorvel::CheckBasis::EarlierText, {}},
    };
    static_assert(static_cast<int>(quorvel::CheckBasis::Reference) == 0 &&
                  static_cast<int>(quorvel::CheckBasis::EarlierText) == 1);

    Apart& apart()
    {
        if (!m_apart)
            m_apart = new Apart;
        return *m_apart;
    }
    void dropApartWhenEmpty()
    {
        if (m_apart && m_saved != Saved::HeldApart && m_apart->check.problems.isEmpty())
            m_apart.reset();
    }

    QSharedDataPointer<Apart> m_apart;
    quint32 m_savedAt = 0;
    quint16 m_savedIndex = 0;
    static_assert(quorvel::kMaxListEntries <= 0xFFFF);
    Saved m_saved = Saved::None;
    quint8 m_checkBasis = static_cast<quint8>(quorvel::CheckBasis::EarlierText);
};

// A record holds no pointer into itself, so the list moves records with memmove as it moves the entries'
// QByteArrays: an entry taken out of the middle of the largest table then moves the records after it in one
// step rather than one by one.
Q_DECLARE_TYPEINFO(EntryRecord, Q_RELOCATABLE_TYPE);
// The largest table holds 32767 records beside 16 MB of entries: each byte of a record is 32 KB there.
static_assert(sizeof(EntryRecord) <= 16);
