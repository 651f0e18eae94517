#include "TableEditCommands.h"

#include <QCoreApplication>

TableEditCommand::TableEditCommand(TableEntries& entries, const QString& text)
    : m_entries(entries)
{
    setText(text);
}

void TableEditCommand::stepped(int index)
{
    if (m_done)
        m_entries.stepped(index);
    m_done = true;
}

SetEntryCommand::SetEntryCommand(TableEntries& entries, int index, const QByteArray& before,
                                 const quorvel::CommitCheck& checkBefore, const QByteArray& after,
                                 const quorvel::CommitCheck& checkAfter)
    // The index from 0, as the games and the command line count entries.
    : TableEditCommand(entries, QCoreApplication::translate("TableDocument", "Edit of %1").arg(index))
    , m_index(index)
    , m_before(before)
    , m_checkBefore(checkBefore)
    , m_after(after)
    , m_checkAfter(checkAfter)
{
}

void SetEntryCommand::redo()
{
    entries().replace(m_index, m_after, m_checkAfter);
    stepped(m_index);
}

void SetEntryCommand::undo()
{
    entries().replace(m_index, m_before, m_checkBefore);
    stepped(m_index);
}

AppendEntryCommand::AppendEntryCommand(TableEntries& entries, int index, const QByteArray& bytes)
    : TableEditCommand(entries, QCoreApplication::translate("TableDocument", "Add"))
    , m_index(index)
    , m_bytes(bytes)
{
}

void AppendEntryCommand::redo()
{
    entries().insert(m_index, m_bytes, m_record);
    stepped(m_index);
}

void AppendEntryCommand::undo()
{
    m_record = entries().take(m_index);
    stepped(m_index);
}

RemoveEntryCommand::RemoveEntryCommand(TableEntries& entries, int index)
    : TableEditCommand(entries, QCoreApplication::translate("TableDocument", "Remove"))
    , m_index(index)
{
}

void RemoveEntryCommand::redo()
{
    m_bytes = entries().entry(m_index);
    m_record = entries().take(m_index);
    stepped(m_index);
}

void RemoveEntryCommand::undo()
{
    entries().insert(m_index, m_bytes, m_record);
    stepped(m_index);
}
