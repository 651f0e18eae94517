#pragma once

#include "TableEntries.h"

#include <QByteArray>
#include <QList>
#include <QUndoCommand>

#include <memory>

class QUndoStack;

// The steps of a document's undo stack: each one does and undoes one edit of the table through the
// document's entries, which signal it as any other edit. The document must outlive its stack's steps. A
// step's bytes are the table's own while they are in it: the table shares them rather than copying them.
//
// A step holds its caption ("Edit of 12") only while the stack's undo or redo text names it
// (keepCaptionsBesideIndex): a caption of its own in every step took as much memory as a tenth of an entry
// of the largest tables.
class TableEditCommand : public QUndoCommand {
public:
    // What the stack's undo and redo texts call the step.
    virtual QString caption() const = 0;

protected:
    explicit TableEditCommand(TableEntries& entries, QUndoCommand* parent = nullptr);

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

// Gives the steps of stack beside its index, the ones its undo and redo texts name, their captions, and
// takes them from the steps that leave that place. Call it once, before the first push.
void keepCaptionsBesideIndex(QUndoStack& stack);

// A new text for one entry, with what its check found; checkBefore is the check the entry holds now.
class SetEntryCommand : public TableEditCommand {
public:
    SetEntryCommand(TableEntries& entries, int index, const quorvel::CommitCheck& checkBefore, const QByteArray& after,
                    const quorvel::CommitCheck& checkAfter, QUndoCommand* parent = nullptr);
    QString caption() const override;
    void redo() override;
    void undo() override;

private:
    // Puts the text the step holds into the entry, with the check it carries, and keeps the entry's text.
    void swapText(quint8 basis, const std::unique_ptr<QList<quorvel::TranslationProblem>>& problems);

    // The step is held by the thousand (every commit is one), so it keeps what it must small: the text the
    // entry does not hold now (before the edit while it is done, after it while it is undone: the other is
    // the table's), and each check as its basis and its problems, the problems only when there are some.
    // The two bytes first: they fill the room the base class leaves at its end, before m_index, so that the
    // step takes 72 bytes rather than 80 (and 80 of the heap rather than 96).
    quint8 m_basisBefore;
    quint8 m_basisAfter;
    int m_index;
    QByteArray m_otherText;
    std::unique_ptr<QList<quorvel::TranslationProblem>> m_problemsBefore;
    std::unique_ptr<QList<quorvel::TranslationProblem>> m_problemsAfter;
};

// An entry added at the end.
class AppendEntryCommand : public TableEditCommand {
public:
    AppendEntryCommand(TableEntries& entries, int index, const QByteArray& bytes);
    QString caption() const override;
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
    QString caption() const override;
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
