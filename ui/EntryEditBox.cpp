#include "EntryEditBox.h"

#include "MenuShortcuts.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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

bool EntryEditBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        isShortcutOf(m_menuShortcuts, *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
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
