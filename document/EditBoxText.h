#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

// The edit box's text with its caret, selection and typing history, and nothing of its drawing. Positions
// are indexes into the text (UTF-16 code units); the selection runs between the anchor and the caret.
// Callers keep positions within 0..text().size().
//
// The history groups edits as a line edit does, so that Undo takes back what it would: the same kinds of
// steps (typed characters, Backspaces, Deletes, a removed selection with the selection before it) and the
// same separations (a caret move, a paste), undone together by the same rules. It keeps runs of characters
// rather than one step per character, so that a long paste is one step of memory, not one a character.
class EditBoxText {
public:
    const QString& text() const { return m_text; }
    // Changes with every change of the text, so that a caller can tell whether an edit changed it.
    unsigned revision() const { return m_revision; }
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    int selectionStart() const { return std::min(m_caret, m_anchor); }
    int selectionEnd() const { return std::max(m_caret, m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    QString selectedText() const;

    // A new text, the caret at position and nothing selected; the history starts again.
    void setText(const QString& text, int position);
    // Moves the caret; with keepAnchor the selection stretches from the anchor to it, without it the
    // selection goes. A move separates what was typed before it from what is typed after.
    void moveCaret(int position, bool keepAnchor);
    void select(int anchor, int caret);
    // Moves the caret and drops the selection without ending the step in progress, as an input method's
    // removal of text around the caret leaves it.
    void placeCaret(int position) { m_caret = m_anchor = position; }

    // The longest text insert may leave; no limit unless set. setText, undo and redo are not held to it:
    // they give back a text the caller or the edits made.
    qsizetype maxLength() const { return m_maxLength; }
    void setMaxLength(qsizetype length) { m_maxLength = length; }
    // The length the text would have with the selection replaced by insertedLength characters.
    qsizetype lengthReplacingSelection(qsizetype insertedLength) const
    {
        return m_text.size() - (selectionEnd() - selectionStart()) + insertedLength;
    }

    // Replaces the selection, if any, with text and leaves the caret after it, as typing does. Where the
    // text would then be longer than maxLength(), changes nothing, the selection included, and answers false.
    bool insert(const QString& text);
    // Removes the selected text; the caret goes to where it began.
    void removeSelection();
    // Removes the characters from start to the caret, as Backspace does.
    void removeBefore(int start);
    // Removes the characters from the caret to end, as Delete does.
    void removeAfter(int end);
    // Keeps what comes next out of the step in progress, as a paste is kept out of the typing around it.
    void separate() { m_separator = true; }

    bool canUndo() const { return m_undoState > 0; }
    bool canRedo() const { return m_undoState < m_history.size(); }
    // Each gives back the text, caret and selection from before (undo) or after (redo) one step.
    void undo();
    void redo();
    void clearHistory();

    // What an edit can be taken back to, without a copy of the whole history: the text, the caret, the
    // selection and the steps the edit may change.
    struct Snapshot;
    Snapshot snapshot() const;
    // Back to the snapshot, taken since the last undo, redo or new text.
    void restore(const Snapshot& snapshot);

private:
    // A line edit's kinds of step, in its order: the grouping rules compare them.
    enum class Step { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
    struct Run {
        Step step;
        // Where the characters were inserted or removed.
        int position = 0;
        QString characters;
        // For SetSelection the selection to give back; for Separator the caret and selection at the time.
        int caret = 0;
        int anchor = 0;
    };

public:
    struct Snapshot {
        QString text;
        int caret;
        int anchor;
        bool separator;
        std::size_t undoState;
        // The history from the last active step on, which an edit may change or drop.
        std::size_t tailStart;
        std::vector<Run> tail;
    };

private:
    void add(Run run);
    static bool undoStopsBetween(Step undone, Step next);
    static bool redoStopsBetween(Step redone, Step next);

    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
    std::vector<Run> m_history;
    // How many runs of the history are done; those after are undone, for redo.
    std::size_t m_undoState = 0;
    bool m_separator = false;
    unsigned m_revision = 0;
    qsizetype m_maxLength = std::numeric_limits<qsizetype>::max();
};
