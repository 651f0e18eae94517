#pragma once

#include "TableEntries.h"

#include <QByteArray>
#include <QUndoCommand>

// The steps of a document's undo stack: each one does and undoes one edit of the table through the
// document's entries, which signal it as any other edit. The document must outlive its stack's steps. A
// step's bytes are the table's own while they are in it: the table shares them rather than copying them.
class TableEditCommand : public QUndoCommand {
protected:
    TableEditCommand(TableEntries& entries, const QString& text, QUndoCommand* parent = nullptr);

    TableEntries& entries() const { return m_entries; }
    // Called by every redo and undo with the entry it changed. The first redo is the edit itself, whose
    // window has already chosen what to select; only the later ones are signalled. A step within a larger
    // one (it has a parent) leaves the signal to that one.
    void stepped(int index);

private:
    TableEntries& m_entries;
    bool m_done = false;
    bool m_partOfLargerStep = false;
};

// A new text for one entry, with what its check found.
class SetEntryCommand : public TableEditCommand {
public:
    SetEntryCommand(TableEntries& entries, int index, const QByteArray& before, const quorvel::CommitCheck& checkBefore,
                    const QByteArray& after, const quorvel::CommitCheck& checkAfter, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int m_index;
    QByteArray m_before;
    quorvel::CommitCheck m_checkBefore;
    QByteArray m_after;
    quorvel::CommitCheck m_checkAfter;
};

// An entry added at the end.
class AppendEntryCommand : public TableEditCommand {
public:
    AppendEntryCommand(TableEntries& entries, int index, const QByteArray& bytes);
    void redo() override;
    void undo() override;

private:
    int m_index;
    QByteArray m_bytes;
    // What the document kept beside the entry, while it is out of the table.
    EntryRecord m_record;
};

// An entry taken out; the later ones move up.
class RemoveEntryCommand : public TableEditCommand {
public:
    RemoveEntryCommand(TableEntries& entries, int index);
    void redo() override;
    void undo() override;

private:
    int m_index;
    // What the entry held while it is out of the table.
    QByteArray m_bytes;
    EntryRecord m_record;
};

// A text replaced in several entries at once, as one step: its children are the new texts of the entries,
// done in order and undone in reverse. The step is signalled once, with the first entry it changed, rather
// than once for each entry, which would select every one of them in turn.
class ReplaceTextCommand : public QUndoCommand {
public:
    // entries is how many children will follow, first the index of the first; the caption names them.
    ReplaceTextCommand(TableEntries& tableEntries, int entries, int first);
    void redo() override;
    void undo() override;

private:
    TableEntries& m_entries;
    int m_first;
    bool m_done = false;
};
