#include "TableEditCommands.h"

#include <QCoreApplication>

TableEditCommand::TableEditCommand(TableEntries& entries, const QString& text, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_entries(entries)
    , m_partOfLargerStep(parent != nullptr)
{
    setText(text);
}

void TableEditCommand::stepped(int index)
{
    if (m_done && !m_partOfLargerStep)
        m_entries.stepped(index);
    m_done = true;
}

SetEntryCommand::SetEntryCommand(TableEntries& entries, int index, const QByteArray& before,
                                 const quorvel::CommitCheck& checkBefore, const QByteArray& after,
                                 const quorvel::CommitCheck& checkAfter, QUndoCommand* parent)
    // The index from 0, as the games and the command line count entries.
    : TableEditCommand(entries, QCoreApplication::translate("TableDocument", "Edit of %1").arg(index), parent)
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

ReplaceTextCommand::ReplaceTextCommand(TableEntries& tableEntries, int entries, int first)
    : m_entries(tableEntries)
    , m_first(first)
{
    // One entry is named by its index, as an edit is ("Edit of 12"); more by their number.
    setText(entries == 1 ? QCoreApplication::translate("TableDocument", "Replace in entry %1").arg(first)
                         : QCoreApplication::translate("TableDocument", "Replace in %n entries", nullptr, entries));
}

void ReplaceTextCommand::redo()
{
    QUndoCommand::redo();
    if (m_done)
        m_entries.stepped(m_first);
    m_done = true;
}

void ReplaceTextCommand::undo()
{
    QUndoCommand::undo();
    m_entries.stepped(m_first);
}
