#include "TableEditCommands.h"

TableEditCommand::TableEditCommand(TableDocument& document, const QString& text)
    : m_document(document)
{
    setText(text);
}

void TableEditCommand::stepped(int index)
{
    if (m_done)
        m_document.stepped(index);
    m_done = true;
}

SetEntryCommand::SetEntryCommand(TableDocument& document, int index, const QByteArray& before,
                                 const quorvel::CommitCheck& checkBefore, const QByteArray& after,
                                 const quorvel::CommitCheck& checkAfter)
    // The index from 0, as the games and the command line count entries.
    : TableEditCommand(document, QStringLiteral("Edit of %1").arg(index))
    , m_index(index)
    , m_before(before)
    , m_checkBefore(checkBefore)
    , m_after(after)
    , m_checkAfter(checkAfter)
{
}

void SetEntryCommand::redo()
{
    replaceEntry(m_index, m_after, m_checkAfter);
    stepped(m_index);
}

void SetEntryCommand::undo()
{
    replaceEntry(m_index, m_before, m_checkBefore);
    stepped(m_index);
}

AppendEntryCommand::AppendEntryCommand(TableDocument& document, int index, const QByteArray& bytes)
    : TableEditCommand(document, QStringLiteral("Add"))
    , m_index(index)
    , m_bytes(bytes)
{
}

void AppendEntryCommand::redo()
{
    insertEntry(m_index, m_bytes, m_record);
    stepped(m_index);
}

void AppendEntryCommand::undo()
{
    m_record = takeEntry(m_index);
    stepped(m_index);
}

RemoveEntryCommand::RemoveEntryCommand(TableDocument& document, int index)
    : TableEditCommand(document, QStringLiteral("Remove"))
    , m_index(index)
{
}

void RemoveEntryCommand::redo()
{
    m_bytes = document().table().entry(m_index);
    m_record = takeEntry(m_index);
    stepped(m_index);
}

void RemoveEntryCommand::undo()
{
    insertEntry(m_index, m_bytes, m_record);
    stepped(m_index);
}
