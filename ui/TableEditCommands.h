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
    void replaceEntry(int index, const QByteArray& bytes) { m_document.replaceEntry(index, bytes); }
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

// A new text for one entry.
class SetEntryCommand : public TableEditCommand {
public:
    SetEntryCommand(TableDocument& document, int index, const QByteArray& before, const QByteArray& after);
    void redo() override;
    void undo() override;

private:
    int m_index;
    QByteArray m_before;
    QByteArray m_after;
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
