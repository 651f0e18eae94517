#pragma once

#include "EntryMarks.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// What the document keeps beside each entry, moving with it.
struct EntryRecord {
    // The entry's bytes at the load or save numbered savedAt; nothing for an entry added since.
    std::optional<QByteArray> savedBytes;
    // The undo steps keep the records of the entries they take out and bring them back whole: one out of
    // the table across a save was not written, so its savedBytes are the file's only while savedAt is the
    // number of the last load or save.
    quint64 savedAt = 0;
    quorvel::CommitCheck check;
};

// A record holds no pointer into itself, so the list moves records with memmove as it moves the entries'
// QByteArrays: an entry taken out of the middle of the largest table then moves the records after it in one
// step rather than one by one.
Q_DECLARE_TYPEINFO(EntryRecord, Q_RELOCATABLE_TYPE);
