#pragma once

#include "EntryRecord.h"

#include <QByteArray>

// The few edits the undo steps make to a table and take back: the document makes them for its steps
// (TableEditCommands.h) and signals each as any other change. Only the document and its steps see this.
class EntryEdits {
public:
    virtual const QByteArray& entryBytes(int index) const = 0;
    virtual void replaceEntry(int index, const QByteArray& bytes, const quorvel::CommitCheck& check) = 0;
    virtual void insertEntry(int index, const QByteArray& bytes, const EntryRecord& record) = 0;
    virtual EntryRecord takeEntry(int index) = 0;
    // An undo or redo of a step changed entry index (or took it away: the index it had).
    virtual void stepped(int index) = 0;

protected:
    ~EntryEdits() = default;
};
