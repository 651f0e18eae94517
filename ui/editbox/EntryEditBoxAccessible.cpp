/*
 * Lets a screen reader read and edit the edit box through Qt's accessibility interfaces. Qt calls
 * the installed factory, which wraps a matching box in an adapter. The adapter keeps no copy of
 * the text, caret or selection: queries read the box when asked, and changes go through the box's
 * public calls. Deletion and insertion are both forms of replacement, which selects a range and
 * has the box insert over it.
 */
#include "editbox/EntryEditBoxAccessible.h"

#include "editbox/EntryEditBox.h"

#include <algorithm>

namespace {

QAccessibleInterface* createAccessible(const QString& className, QObject* object)
{
    // Qt tries the object's class name and then those of its base classes, so the name must match
    // before the cast is valid. Null leaves the object to other factories.
    if (className == QLatin1StringView("EntryEditBox") && object && object->isWidgetType())
        return new EntryEditBoxAccessible(static_cast<EntryEditBox*>(object));
    return nullptr;
}

} // namespace

EntryEditBoxAccessible::EntryEditBoxAccessible(EntryEditBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

void EntryEditBoxAccessible::installFactory()
{
    // A local static's initializer runs on the first call only, which keeps the factory from being
    // installed again.
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    (void)installed;
}

EntryEditBox* EntryEditBoxAccessible::box() const
{
    return static_cast<EntryEditBox*>(widget());
}

void* EntryEditBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result travels as void*, so it must already point at the base asked for: the bases lie
    // at different addresses within the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString EntryEditBoxAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return box()->text();
    return QAccessibleWidget::text(kind);
}

void EntryEditBoxAccessible::setText(QAccessible::Text kind, const QString& text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    // The box's setText starts the typing history again, so Undo does not bring back the former
    // value.
    if (!box()->isReadOnly())
        box()->setText(text);
}

QAccessible::State EntryEditBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box()->isReadOnly();
    state.readOnly = box()->isReadOnly();
    state.selectableText = true;
    state.focusable = true;
    return state;
}

void EntryEditBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // Without a selection the box answers -1 for the start; returning here leaves both offsets at
    // 0.
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int EntryEditBoxAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

void EntryEditBoxAccessible::addSelection(int startOffset, int endOffset)
{
    // The box holds one selection, so an added one replaces it.
    setSelection(0, startOffset, endOffset);
}

void EntryEditBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void EntryEditBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int size = characterCount();
    // The box ignores a start outside the text, hence the clamping. With 5 characters, 2 to 9
    // selects 3 from position 2; 4 to 1 gives length -3, a backwards selection with the caret at
    // 1.
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, 0, size);
    box()->setSelection(startOffset, endOffset - startOffset);
}

int EntryEditBoxAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

void EntryEditBoxAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QString EntryEditBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString text = box()->text();
    // A negative end means the end of the text. The start is clamped to the end afterwards, so 4
    // to 2 gives an empty string, not a negative length.
    if (endOffset < 0 || endOffset > text.size())
        endOffset = int(text.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return text.mid(startOffset, endOffset - startOffset);
}

int EntryEditBoxAccessible::characterCount() const
{
    return int(box()->text().size());
}

QRect EntryEditBoxAccessible::characterRect(int offset) const
{
    const QRect rect = box()->characterRect(offset);
    return rect.isEmpty() ? QRect() : QRect(box()->mapToGlobal(rect.topLeft()), rect.size());
}

int EntryEditBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void EntryEditBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The view follows the caret, so this moves it and drops the selection; the start comes last
    // and keeps the caret.
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

QString EntryEditBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One look for the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void EntryEditBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EntryEditBoxAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void EntryEditBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // Checked before selecting, so that a read-only box keeps its selection too. Equal offsets
    // select nothing and only place the caret for the insertion.
    if (box()->isReadOnly())
        return;
    setSelection(0, startOffset, endOffset);
    box()->insert(text);
}
