/*
 * Edits a text and records each edit as a run, which undo walks back and redo walks forward. The
 * edits call add before they change the text, as a separator must keep the caret of that moment.
 * m_undoState divides the done runs from the undone ones, and a run's position holds just in the
 * text left by the runs before it, so they are replayed strictly in order.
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
    // The runs hold positions in the old text, so they cannot outlive it.
    clearHistory();
    ++m_revision;
}

void EditBoxText::moveCaret(int position, bool keepAnchor)
{
    // Setting the caret where it already stands separates nothing, so typing goes on in the same
    // run.
    if (position != m_caret)
        m_separator = true;
    m_caret = position;
    if (!keepAnchor)
        m_anchor = position;
}

void EditBoxText::select(int anchor, int caret)
{
    if (caret != m_caret)
        m_separator = true;
    m_anchor = anchor;
    m_caret = caret;
}

void EditBoxText::add(Run run)
{
    // Undone runs fit a text this edit replaces, so they are dropped and redo has nothing left.
    m_history.resize(m_undoState);
    // A separator is never the first run and never follows another; standing last, it also keeps
    // the new run from joining the one before it.
    if (m_separator && !m_history.empty() && m_history.back().step != Step::Separator)
        m_history.push_back({Step::Separator, 0, QString(), m_caret, m_anchor});
    m_separator = false;
    // Characters of one kind in a row make one run; a line edit would keep a step for each, and undo
    // them together all the same.
    if (!m_history.empty()) {
        Run& last = m_history.back();
        // Typing c at 2 continues a run ab at 0, as 0 + 2 = 2.
        if (last.step == run.step && run.step == Step::Insert &&
            run.position == last.position + last.characters.size()) {
            last.characters += run.characters;
            m_undoState = m_history.size();
            return;
        }
        // Backspace works leftwards: after a removal at 5, one character removed at 4 ends at 4 +
        // 1 = 5, so it goes in front and the run starts at 4.
        if (last.step == run.step && run.step == Step::Remove &&
            run.position + run.characters.size() == last.position) {
            last.position = run.position;
            last.characters.prepend(run.characters);
            m_undoState = m_history.size();
            return;
        }
        if (last.step == run.step && run.step == Step::Delete && run.position == last.position) {
            last.characters += run.characters;
            m_undoState = m_history.size();
            return;
        }
    }
    m_history.push_back(std::move(run));
    m_undoState = m_history.size();
}

bool EditBoxText::insert(const QString& text)
{
    // With a limit of 5, xyz over the selected bc of abcd gives 4 - 2 + 3 = 5 and is accepted.
    if (lengthReplacingSelection(text.size()) > m_maxLength)
        return false;
    removeSelection();
    if (text.isEmpty())
        return true;
    add({Step::Insert, m_caret, text});
    m_text.insert(m_caret, text);
    ++m_revision;
    m_caret = m_anchor = m_caret + int(text.size());
    return true;
}

void EditBoxText::removeSelection()
{
    if (!hasSelection())
        return;
    const int start = selectionStart();
    const int end = selectionEnd();
    separate();
    // The selection is noted before the removal because undo runs backwards: the characters are in
    // place again when it selects them.
    add({Step::SetSelection, 0, QString(), m_caret, m_anchor});
    // As a line edit keeps them: a caret at the start of the selection comes back there on undo, one at
    // its end at the end.
    add({m_caret == start ? Step::DeleteSelection : Step::RemoveSelection, start, m_text.mid(start, end - start)});
    m_text.remove(start, end - start);
    m_caret = m_anchor = start;
    ++m_revision;
}

void EditBoxText::removeBefore(int start)
{
    if (start >= m_caret)
        return;
    // A line edit steps its caret back before it notes the removal, so a separation before it keeps that
    // caret, which a redo passing it gives back.
    const int caret = m_caret;
    m_caret = m_anchor = caret - 1;
    const QString removed = m_text.mid(start, caret - start);
    add({Step::Remove, start, removed});
    m_text.remove(start, caret - start);
    m_caret = m_anchor = start;
    ++m_revision;
}

void EditBoxText::removeAfter(int end)
{
    if (end <= m_caret)
        return;
    add({Step::Delete, m_caret, m_text.mid(m_caret, end - m_caret)});
    m_text.remove(m_caret, end - m_caret);
    m_anchor = m_caret;
    ++m_revision;
}

// Typing over a selection leaves SetSelection, DeleteSelection, Insert. Neither of the first two
// is below RemoveSelection, so one undo takes back all three and stops at a separator before them.
bool EditBoxText::undoStopsBetween(Step undone, Step next)
{
    return next != undone && next < Step::RemoveSelection &&
           (undone < Step::RemoveSelection || next == Step::Separator);
}

// A separator after the redone run does not end the redo but is passed too, and the redo stops
// behind it. Undo stops at the same place, with the separator still counted as done.
bool EditBoxText::redoStopsBetween(Step redone, Step next)
{
    return next != redone && redone < Step::RemoveSelection && next != Step::Separator &&
           (next < Step::RemoveSelection || redone == Step::Separator);
}

void EditBoxText::undo()
{
    if (!canUndo())
        return;
    ++m_revision;
    m_anchor = m_caret;
    while (m_undoState > 0) {
        const Run& run = m_history[--m_undoState];
        switch (run.step) {
        case Step::Separator:
            // This skips the stop check below, so an undo that meets a separator first still takes
            // back the edit before it.
            continue;
        case Step::Insert:
            m_text.remove(run.position, run.characters.size());
            m_caret = m_anchor = run.position;
            break;
        case Step::Remove:
        case Step::RemoveSelection:
            m_text.insert(run.position, run.characters);
            m_caret = m_anchor = run.position + int(run.characters.size());
            break;
        case Step::Delete:
        case Step::DeleteSelection:
            m_text.insert(run.position, run.characters);
            m_caret = m_anchor = run.position;
            break;
        case Step::SetSelection:
            m_caret = run.caret;
            m_anchor = run.anchor;
            break;
        }
        if (m_undoState > 0 && undoStopsBetween(run.step, m_history[m_undoState - 1].step))
            break;
    }
}

void EditBoxText::redo()
{
    if (!canRedo())
        return;
    ++m_revision;
    m_anchor = m_caret;
    while (m_undoState < m_history.size()) {
        const Run& run = m_history[m_undoState++];
        switch (run.step) {
        case Step::Insert:
            m_text.insert(run.position, run.characters);
            m_caret = m_anchor = run.position + int(run.characters.size());
            break;
        case Step::Remove:
        case Step::Delete:
        case Step::RemoveSelection:
        case Step::DeleteSelection:
            m_text.remove(run.position, run.characters.size());
            m_caret = m_anchor = run.position;
            break;
        case Step::Separator:
        case Step::SetSelection:
            m_caret = run.caret;
            m_anchor = run.anchor;
            break;
        }
        if (m_undoState < m_history.size() && redoStopsBetween(run.step, m_history[m_undoState].step))
            break;
    }
}

void EditBoxText::clearHistory()
{
    m_history.clear();
    m_undoState = 0;
    m_separator = false;
}

EditBoxText::Snapshot EditBoxText::snapshot() const
{
    // An edit may lengthen the last done run and drops the undone ones, but leaves earlier runs
    // alone. With 3 of 5 runs done, tailStart is 2 and the tail holds runs 2, 3 and 4.
    const std::size_t tailStart = m_undoState > 0 ? m_undoState - 1 : 0;
    return {m_text,
            m_caret,
            m_anchor,
            m_separator,
            m_undoState,
            tailStart,
            std::vector<Run>(m_history.begin() + std::ptrdiff_t(tailStart), m_history.end())};
}

void EditBoxText::restore(const Snapshot& snapshot)
{
    ++m_revision;
    m_text = snapshot.text;
    m_caret = snapshot.caret;
    m_anchor = snapshot.anchor;
    m_separator = snapshot.separator;
    // Relies on the first tailStart runs being unchanged since the snapshot, as they were not
    // copied.
    m_history.resize(snapshot.tailStart);
    m_history.insert(m_history.end(), snapshot.tail.begin(), snapshot.tail.end());
    m_undoState = snapshot.undoState;
}
