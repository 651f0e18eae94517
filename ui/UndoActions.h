#pragma once

#include <QObject>

class QAction;
class QLineEdit;
class QUndoStack;

// Edit > Undo and Redo. While the edit box holds typing that is not committed, they undo and redo that
// typing, as the edit box's own keys would; only then the document's edits, whose names the captions carry
// ("Undo Edit of 12"). The stack, the edit box and the actions must outlive this object.
class UndoActions : public QObject {
    Q_OBJECT

public:
    UndoActions(QUndoStack& stack, QLineEdit& editBox, QAction& undo, QAction& redo, QObject* parent = nullptr);

    void undo();
    void redo();
    // Captions and enabling again, after the edit box's history changed without a change of its text (a new
    // text equal to the old, or typing forgotten at a commit).
    void update();

private:
    QUndoStack& m_stack;
    QLineEdit& m_editBox;
    QAction& m_undo;
    QAction& m_redo;
};
