#pragma once

#include "EntryMarks.h"

#include <QByteArray>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QtGlobal>

// What the document keeps beside each entry, moving with it: which bytes the file of a load or save held
// for it, and the check of its last commit. The largest table has a record for each of its 32767 entries,
// so a record holds only a few bytes of its own: the saved bytes while they are the entry's own bytes are not
// held again, and saved bytes that differ, like the problems of a check, are held apart, only by the records
// that have them.
class EntryRecord {
public:
    // Where the saved bytes are.
    enum class Saved : quint8 {
        None,      // nothing: the entry was added since
        EntrysOwn, // the entry's bytes of now: it has not changed since load or save savedAt()
        HeldApart, // in the record, since the entry changed
    };

    EntryRecord() = default;
    // The record of an entry as the file of the load or save numbered savedAt holds it.
    static EntryRecord savedAs(quint32 savedAt)
    {
        EntryRecord record;
        record.m_savedAt = savedAt;
        record.m_saved = Saved::EntrysOwn;
        return record;
    }

    Saved saved() const { return m_saved; }
    // The undo steps keep the records of the entries they take out and bring them back whole: one out of
    // the table across a save was not written, so its saved bytes are the file's only while savedAt is the
    // number of the last load or save.
    quint32 savedAt() const { return m_savedAt; }
    // The entry's bytes at the load or save numbered savedAt(), given the bytes the entry holds now; null for
    // an entry added since. The pointer is valid while entry and this record are unchanged.
    const QByteArray* savedBytes(const QByteArray& entry) const
    {
        switch (m_saved) {
        case Saved::None:
            return nullptr;
        case Saved::EntrysOwn:
            return &entry;
        case Saved::HeldApart:
            break;
        }
        return &m_apart->savedBytes;
    }
    // To be called before the entry's bytes change or the record leaves the entry: keeps the saved bytes
    // apart when they are the entry's own (a shared copy of them, not a copy of the bytes).
    void holdSavedBytesApart(const QByteArray& entry)
    {
        if (m_saved != Saved::EntrysOwn)
            return;
        apart().savedBytes = entry;
        m_saved = Saved::HeldApart;
    }
    // The entry's bytes of now are what the file of the save numbered savedAt holds.
    void setSavedAs(quint32 savedAt)
    {
        m_savedAt = savedAt;
        m_saved = Saved::EntrysOwn;
        if (m_apart && !m_apart->savedBytes.isNull())
            apart().savedBytes = QByteArray();
        dropApartWhenEmpty();
    }
    // Takes the saved bytes held apart for the entry's own again when the entry holds the same bytes (an
    // edit undone), so that they are not held twice.
    void shareSavedBytesWith(const QByteArray& entry)
    {
        if (m_saved != Saved::HeldApart || m_apart->savedBytes != entry)
            return;
        m_saved = Saved::EntrysOwn;
        apart().savedBytes = QByteArray();
        dropApartWhenEmpty();
    }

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
    Saved m_saved = Saved::None;
    quint8 m_checkBasis = static_cast<quint8>(quorvel::CheckBasis::EarlierText);
};

// A record holds no pointer into itself, so the list moves records with memmove as it moves the entries'
// QByteArrays: an entry taken out of the middle of the largest table then moves the records after it in one
// step rather than one by one.
Q_DECLARE_TYPEINFO(EntryRecord, Q_RELOCATABLE_TYPE);
// The largest table holds 32767 records beside 16 MB of entries: each byte of a record is 32 KB there.
static_assert(sizeof(EntryRecord) <= 16);
