#include "TableEditCommands.h"

TableEditCommand::TableEditCommand(EntryEdits& edits, const QString& text)
    : m_edits(edits)
{
    setText(text);
}

void TableEditCommand::stepped(int index)
{
    if (m_done)
        m_edits.stepped(index);
    m_done = true;
}

SetEntryCommand::SetEntryCommand(EntryEdits& edits, int index, const QByteArray& before,
                                 const quorvel::CommitCheck& checkBefore, const QByteArray& after,
                                 const quorvel::CommitCheck& checkAfter)
    // The index from 0, as the games and the command line count entries.
    : TableEditCommand(edits, QStringLiteral("Edit of %1").arg(index))
    , m_index(index)
    , m_before(before)
    , m_checkBefore(checkBefore)
    , m_after(after)
    , m_checkAfter(checkAfter)
{
}

void SetEntryCommand::redo()
{
    edits().replaceEntry(m_index, m_after, m_checkAfter);
    stepped(m_index);
}

void SetEntryCommand::undo()
{
    edits().replaceEntry(m_index, m_before, m_checkBefore);
    stepped(m_index);
}

AppendEntryCommand::AppendEntryCommand(EntryEdits& edits, int index, const QByteArray& bytes)
    : TableEditCommand(edits, QStringLiteral("Add"))
    , m_index(index)
    , m_bytes(bytes)
{
}

void AppendEntryCommand::redo()
{
    edits().insertEntry(m_index, m_bytes, m_record);
    stepped(m_index);
}

void AppendEntryCommand::undo()
{
    m_record = edits().takeEntry(m_index);
    stepped(m_index);
}

RemoveEntryCommand::RemoveEntryCommand(EntryEdits& edits, int index)
    : TableEditCommand(edits, QStringLiteral("Remove"))
    , m_index(index)
{
}

void RemoveEntryCommand::redo()
{
    m_bytes = edits().entryBytes(m_index);
    m_record = edits().takeEntry(m_index);
    stepped(m_index);
}

void RemoveEntryCommand::undo()
{
    edits().insertEntry(m_index, m_bytes, m_record);
    stepped(m_index);
}
