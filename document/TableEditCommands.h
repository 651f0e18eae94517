#pragma once

#include "TableDocument.h"

#include <QByteArray>
#include <QUndoCommand>

// The steps of a document's undo stack: each one does and undoes one edit of the table through the
// document, which signals it as any other edit. The document must outlive its stack's steps.
class TableEditCommand : public QUndoCommand {
protected:
    TableEditCommand(TableDocument& document, const QString& text);

    TableDocument& document() const { return m_document; }
    void replaceEntry(int index, const QByteArray& bytes, const quorvel::CommitCheck& check)
    {
        m_document.replaceEntry(index, bytes, check);
    }
    void insertEntry(int index, const QByteArray& bytes, const TableDocument::EntryRecord& record)
    {
        m_document.insertEntry(index, bytes, record);
    }
    TableDocument::EntryRecord takeEntry(int index) { return m_document.takeEntry(index); }
    // Called by every redo and undo with the entry it changed. The first redo is the edit itself, whose
    // window has already chosen what to select; only the later ones are signalled.
    void stepped(int index);

private:
    TableDocument& m_document;
    bool m_done = false;
};

// A new text for one entry, with what its check found.
class SetEntryCommand : public TableEditCommand {
public:
    SetEntryCommand(TableDocument& document, int index, const QByteArray& before,
                    const quorvel::CommitCheck& checkBefore, const QByteArray& after,
                    const quorvel::CommitCheck& checkAfter);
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
    AppendEntryCommand(TableDocument& document, int index, const QByteArray& bytes);
    void redo() override;
    void undo() override;

private:
    int m_index;
    QByteArray m_bytes;
    // What the document kept beside the entry, while it is out of the table.
    TableDocument::EntryRecord m_record;
};

// An entry taken out; the later ones move up.
class RemoveEntryCommand : public TableEditCommand {
public:
    RemoveEntryCommand(TableDocument& document, int index);
    void redo() override;
    void undo() override;

private:
    int m_index;
    // What the entry held while it is out of the table.
    QByteArray m_bytes;
    TableDocument::EntryRecord m_record;
};
