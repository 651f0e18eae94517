#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class EntryEditBox;
class QUndoStack;

// Edit > Undo and Redo. While the edit box holds typing that is not committed, they undo and redo that
// typing, as the edit box's own keys would; only then the document's edits, whose names the captions carry
// ("Undo Edit of 12"). The stack, the edit box and the actions must outlive this object.
//
// Some changes of the edit box's text clear its own history (a paste the glyph validator rewrites, a text
// carried over to another code page); committedText, the selected entry's text as the edit box shows it
// (nothing when none is selected), tells such typing apart, and Undo then gives the entry's text back
// instead of undoing a table edit behind it.
class UndoActions : public QObject {
    Q_OBJECT

public:
    UndoActions(QUndoStack& stack, EntryEditBox& editBox, QAction& undo, QAction& redo,
                std::function<std::optional<QString>()> committedText, QObject* parent = nullptr);

    void undo();
    void redo();
    // Captions and enabling again, after the edit box's history changed without a change of its text (a new
    // text equal to the old, or typing forgotten at a commit).
    void update();

private:
    // Typing the edit box holds but has no history of.
    bool typingWithoutHistory() const;

    QUndoStack& m_stack;
    EntryEditBox& m_editBox;
    QAction& m_undo;
    QAction& m_redo;
    std::function<std::optional<QString>()> m_committedText;
};
