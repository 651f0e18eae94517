#include "TableEditCommands.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <array>

TableEditCommand::TableEditCommand(TableEntries& entries, QUndoCommand* parent)
    : QUndoCommand(parent)
    , m_entries(entries)
    , m_partOfLargerStep(parent != nullptr)
{
}

void TableEditCommand::stepped(int index)
{
    if (m_done && !m_partOfLargerStep)
        m_entries.stepped(index);
    m_done = true;
}

void keepCaptionsBesideIndex(QUndoStack& stack)
{
    // The stack tells of its new index before it tells of its new undo and redo texts, so they name the steps
    // captioned here. Steps of other kinds keep the caption they were given.
    const auto caption = [&stack](int at, bool shown) {
        if (at < 0 || at >= stack.count())
            return;
        // The stack hands its steps out as const only; they are its own, made by the document.
        auto* step = dynamic_cast<TableEditCommand*>(const_cast<QUndoCommand*>(stack.command(at)));
        if (step)
            step->setText(shown ? step->caption() : QString());
    };
    QObject::connect(&stack, &QUndoStack::indexChanged, &stack,
                     [caption, captioned = std::array<int, 2>{-1, -1}](int index) mutable {
                         for (const int at : captioned)
                             if (at != index - 1 && at != index)
                                 caption(at, false);
                         caption(index - 1, true);
                         caption(index, true);
                         captioned = {index - 1, index};
                     });
}

namespace {

std::unique_ptr<QList<quorvel::TranslationProblem>> problemsIfAny(const quorvel::CommitCheck& check)
{
    if (check.problems.isEmpty())
        return nullptr;
    return std::make_unique<QList<quorvel::TranslationProblem>>(check.problems);
}

} // namespace

SetEntryCommand::SetEntryCommand(TableEntries& entries, int index, const quorvel::CommitCheck& checkBefore,
                                 const QByteArray& after, const quorvel::CommitCheck& checkAfter, QUndoCommand* parent)
    : TableEditCommand(entries, parent)
    , m_basisBefore(static_cast<quint8>(checkBefore.basis))
    , m_basisAfter(static_cast<quint8>(checkAfter.basis))
    , m_index(index)
    // The first redo puts this into the entry and keeps the entry's text of now in its place.
    , m_otherText(after)
    , m_problemsBefore(problemsIfAny(checkBefore))
    , m_problemsAfter(problemsIfAny(checkAfter))
{
}

QString SetEntryCommand::caption() const
{
    // The index from 0, as the games and the command line count entries.
    return QCoreApplication::translate("TableDocument", "Edit of %1").arg(m_index);
}

void SetEntryCommand::swapText(quint8 basis, const std::unique_ptr<QList<quorvel::TranslationProblem>>& problems)
{
    quorvel::CommitCheck check;
    check.basis = static_cast<quorvel::CheckBasis>(basis);
    if (problems)
        check.problems = *problems;
    QByteArray held = entries().entry(m_index);
    entries().replace(m_index, m_otherText, check);
    m_otherText = std::move(held);
}

void SetEntryCommand::redo()
{
    swapText(m_basisAfter, m_problemsAfter);
    stepped(m_index);
}

void SetEntryCommand::undo()
{
    swapText(m_basisBefore, m_problemsBefore);
    stepped(m_index);
}

AppendEntryCommand::AppendEntryCommand(TableEntries& entries, int index, const QByteArray& bytes)
    : TableEditCommand(entries)
    , m_index(index)
    , m_bytes(bytes)
{
}

QString AppendEntryCommand::caption() const
{
    return QCoreApplication::translate("TableDocument", "Add");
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
    : TableEditCommand(entries)
    , m_index(index)
{
}

QString RemoveEntryCommand::caption() const
{
    return QCoreApplication::translate("TableDocument", "Remove");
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
