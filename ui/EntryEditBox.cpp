#include "EntryEditBox.h"

#include "MenuShortcuts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <limits>

EntryEditBox::EntryEditBox(QWidget* parent)
    : QLineEdit(parent)
{
    // An entry may be longer than the edit box's default limit; cutting it would make an untouched entry
    // differ at the next commit.
    setMaxLength(std::numeric_limits<int>::max());
    setMouseTracking(true);
}

void EntryEditBox::setTextFromStart(const QString& text)
{
    setText(text);
    setCursorPosition(0);
}

void EntryEditBox::selectAllFromStart()
{
    const int length = static_cast<int>(text().size());
    setSelection(length, -length);
}

void EntryEditBox::forgetTyping()
{
    const int caret = cursorPosition();
    // QLineEdit keeps its undo history until its text is set, even to the same text.
    setText(text());
    setCursorPosition(caret);
}

bool EntryEditBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        isShortcutOf(m_menuShortcuts, *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        // QLineEdit answers the activation of its window with a queued call that drops the selection unless
        // the line edit has the focus by then. After a find, the window manager activates the main window
        // as the Search window hides and the Search window again as it comes back; when both arrive
        // together, the queued call runs after the second, finds the focus in the Search window and drops
        // the found word's mark. The question is put to this window instead: while the edit box is where
        // its window's focus goes, it keeps its mark, as it does when its window is deactivated. QLineEdit
        // does nothing else with this event, so it goes past QLineEdit to QWidget.
        QTimer::singleShot(0, this, [this] {
            if (window()->focusWidget() != this && hasSelectedText())
                deselect();
        });
        return QWidget::event(event);
    }
    return QLineEdit::event(event);
}

void EntryEditBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Tab into the box selects the whole text through selectAll, and so would show the end.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        selectedText() == text())
        selectAllFromStart();
}

void EntryEditBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        emit leaveRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ShiftModifier)
            emit lineBreakRequested();
        else
            emit commitRequested();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void EntryEditBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        emit pointerMoved();
    QLineEdit::mouseMoveEvent(event);
}

void EntryEditBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit clicked();
    QLineEdit::mouseReleaseEvent(event);
}
