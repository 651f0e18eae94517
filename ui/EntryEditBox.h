#pragma once

#include <QLineEdit>

class QAction;

// The main window's edit box for the selected entry. Enter asks to commit the text, Shift+Enter to insert a
// line break; Page Up, Page Down, Up and Down ask to go back to the list without committing. It holds entries of any
// length. While it is its window's focus widget, a selection set in it survives the window's activation and
// deactivation, in whatever order the window system reports them.
class EntryEditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit EntryEditBox(QWidget* parent = nullptr);

    // The menu's shortcuts, which the edit box leaves to the menu.
    void setMenuShortcuts(const QList<QAction*>& actions) { m_menuShortcuts = actions; }

    // Sets the text with the caret before its first character, so that a long entry shows from its start;
    // QLineEdit::setText leaves the caret at the end and scrolls there.
    void setTextFromStart(const QString& text);
    // Selects the whole text with the caret at its start, which keeps the start in view; selectAll puts the
    // caret at the end.
    void selectAllFromStart();
    // Keeps the text and the caret but forgets how the text was typed: once committed, the typing is no
    // longer the edit box's to undo.
    void forgetTyping();

signals:
    void commitRequested();
    void lineBreakRequested();
    void leaveRequested();
    // The pointer moved over the edit box with no button held.
    void pointerMoved();
    // A mouse button was released over the edit box.
    void clicked();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QAction*> m_menuShortcuts;
};
