/*
 * Holds the text of an edit box as a string with two positions and two stacks of steps, one to
 * undo and one to redo. Edits go through replace(), which either grows the newest undo step or
 * pushes a new one, and then empties the redo stack. undo() and redo() move one step between the
 * stacks and apply it backwards or forwards. A single flag, m_separate, set by caret moves, undo
 * and redo, keeps the next edit from joining the step before it.
 */
#include "EditBoxText.h"

QString EditBoxText::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void EditBoxText::setText(const QString& text, int position)
{
    m_text = text;
    m_caret = m_anchor = std::clamp(position, 0, int(m_text.size()));
    clearHistory();
}

void EditBoxText::moveCaret(int position, bool keepAnchor)
{
    // A move to where the caret already stands leaves the step open, so typing goes on joining it.
    if (position != m_caret)
        m_separate = true;
    m_caret = position;
    if (!keepAnchor)
        m_anchor = position;
}

void EditBoxText::select(int anchor, int caret)
{
    if (caret != m_caret)
        m_separate = true;
    m_anchor = anchor;
    m_caret = caret;
}

// An edit joins only where the last step left off. After "ab" typed at 3, the next key must come
// at 3 + 2 = 5; after a Backspace over 4..5, the next must end at 4; repeated Delete keeps the
// same start.
bool EditBoxText::joinsLastStep(int start, int end, const QString& inserted, EditKind kind) const
{
    if (m_separate || m_undo.empty() || m_undo.back().kind != kind)
        return false;
    const Step& last = m_undo.back();
    switch (kind) {
    case EditKind::Typing:
        return start == end && start == last.position + last.inserted.size();
    case EditKind::Backspace:
        return inserted.isEmpty() && last.inserted.isEmpty() && end == last.position;
    case EditKind::Delete:
        return inserted.isEmpty() && last.inserted.isEmpty() && start == last.position;
    case EditKind::Separate:
        return false;
    }
    return false;
}

void EditBoxText::replace(int start, int end, const QString& inserted, EditKind kind)
{
    const QString removed = m_text.mid(start, end - start);
    if (joinsLastStep(start, end, inserted, kind)) {
        Step& last = m_undo.back();
        if (kind == EditKind::Typing) {
            last.inserted += inserted;
        } else if (kind == EditKind::Backspace) {
            last.position = start;
            last.removed.prepend(removed);
        } else {
            last.removed += removed;
        }
    } else {
        // The step takes the caret and anchor from before the edit, so it must be stored before
        // they change below.
        m_undo.push_back({kind, start, removed, inserted, m_caret, m_anchor});
    }
    m_redo.clear();
    m_text.replace(start, end - start, inserted);
    m_caret = m_anchor = start + int(inserted.size());
    m_separate = kind == EditKind::Separate;
}

EditBoxText::Snapshot EditBoxText::snapshot() const
{
    Snapshot snapshot{m_text, m_caret, m_anchor, m_separate, m_undo.size(), {}, m_redo};
    // A joining edit changes the last step in place, so the stack's size alone could not bring it
    // back.
    if (!m_undo.empty())
        snapshot.lastStep.push_back(m_undo.back());
    return snapshot;
}

void EditBoxText::restore(const Snapshot& snapshot)
{
    m_text = snapshot.text;
    m_caret = snapshot.caret;
    m_anchor = snapshot.anchor;
    m_separate = snapshot.separate;
    m_undo.resize(snapshot.undoSize);
    if (!snapshot.lastStep.empty())
        m_undo.back() = snapshot.lastStep.front();
    m_redo = snapshot.redo;
}

void EditBoxText::undo()
{
    if (m_undo.empty())
        return;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    // The inserted length says how much to take out: "xy" typed over "abc" at 2 replaces 2..4 with
    // "abc".
    m_text.replace(step.position, step.inserted.size(), step.removed);
    m_caret = step.caretBefore;
    m_anchor = step.anchorBefore;
    m_redo.push_back(std::move(step));
    m_separate = true;
}

void EditBoxText::redo()
{
    if (m_redo.empty())
        return;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    m_text.replace(step.position, step.removed.size(), step.inserted);
    m_caret = m_anchor = step.position + int(step.inserted.size());
    m_undo.push_back(std::move(step));
    m_separate = true;
}

void EditBoxText::clearHistory()
{
    m_undo.clear();
    m_redo.clear();
    m_separate = false;
}
