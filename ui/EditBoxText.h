#pragma once

#include <QString>

#include <algorithm>
#include <vector>

// The edit box's text with its caret, selection and typing history, and nothing of its drawing. Positions
// are indexes into the text (UTF-16 code units); the selection runs between the anchor and the caret.
// Callers keep positions within 0..text().size().
class EditBoxText {
public:
    // How an edit joins the history. Keys of one kind typed in a row, with the caret not moved between
    // them, are undone together, as a line edit does; a Separate edit (a paste, a cut) is always a step
    // of its own.
    enum class EditKind { Typing, Backspace, Delete, Separate };

    const QString& text() const { return m_text; }
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    int selectionStart() const { return std::min(m_caret, m_anchor); }
    int selectionEnd() const { return std::max(m_caret, m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    QString selectedText() const;

    // A new text, the caret at position and nothing selected; the history starts again.
    void setText(const QString& text, int position);
    // Moves the caret; with keepAnchor the selection stretches from the anchor to it, without it the
    // selection goes. Moving the caret ends the typing step in progress.
    void moveCaret(int position, bool keepAnchor);
    void select(int anchor, int caret);

    // Replaces start..end with inserted and leaves the caret after the insertion, nothing selected.
    void replace(int start, int end, const QString& inserted, EditKind kind);
    // Ends the typing step in progress: the next edit is undone on its own.
    void separate() { m_separate = true; }

    // What an edit can be taken back to, without a copy of the whole history: the text, the caret, the
    // selection and the step the edit may join.
    struct Snapshot;
    Snapshot snapshot() const;
    // Back to the snapshot, which must have been taken since the last undo, redo or new text.
    void restore(const Snapshot& snapshot);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Each gives back the text, caret and selection from before (undo) or after (redo) one step.
    void undo();
    void redo();
    void clearHistory();

private:
    struct Step {
        EditKind kind;
        int position;
        QString removed;
        QString inserted;
        int caretBefore;
        int anchorBefore;
    };

public:
    struct Snapshot {
        QString text;
        int caret;
        int anchor;
        bool separate;
        std::size_t undoSize;
        std::vector<Step> lastStep; // the last undo step, when there is one
        std::vector<Step> redo;
    };

private:
    bool joinsLastStep(int start, int end, const QString& inserted, EditKind kind) const;

    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_separate = false;
};
