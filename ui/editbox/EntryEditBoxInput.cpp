// The edit box's answers to keys, input methods, the mouse, the context menu and drops.

#include "editbox/EntryEditBox.h"

#include "editbox/CaretSteps.h"
#include "platform/MenuShortcuts.h"
#include "platform/TypedText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

// How much text on each side of the caret an input method is told of: enough for any composition, and an
// entry of a million characters is not copied on every key.
constexpr int kSurroundingReach = 512;
// How often a drag held past an edge scrolls on, in milliseconds: the pace of Qt's item views.
constexpr int kDragScrollInterval = 50;

// The position before the last character (a whole surrogate pair) before position: Backspace takes one
// character, not a whole grapheme, so that an accent typed last is what it takes back.
int previousCodePoint(const QString& text, int position)
{
    if (position <= 0)
        return 0;
    if (position >= 2 && text.at(position - 1).isLowSurrogate() && text.at(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

// The caption with the first of the key's bindings that reaches the edit box: one that a menu of the
// window takes for itself (Ctrl+C, Ctrl+A in the main window) would not do what the caption says.
QString withShortcut(const QString& caption, QKeySequence::StandardKey key, const QList<QAction*>& menuShortcuts)
{
    for (const QKeySequence& binding : QKeySequence::keyBindings(key)) {
        const bool takenByMenu = std::any_of(menuShortcuts.begin(), menuShortcuts.end(), [&binding](QAction* action) {
            return action->shortcuts().contains(binding);
        });
        if (!takenByMenu)
            return caption + u'\t' + binding.toString(QKeySequence::NativeText);
    }
    return caption;
}

} // namespace

// ----- Events ------------------------------------------------------------------------------------------------

bool EntryEditBox::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isShortcutOf(m_menuShortcuts, *key)) {
            event->ignore();
            return true;
        }
        if (takesShortcutOverride(key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::WindowActivate) {
        // After a find, the window manager activates the main window as the Search window hides and the
        // Search window again as it comes back; the selection of the found word is dropped only once it is
        // clear that the edit box is not where its window's focus goes.
        QTimer::singleShot(0, this, [this] {
            if (window()->focusWidget() != this && hasSelectedText())
                deselect();
        });
    }
    return QWidget::event(event);
}

bool EntryEditBox::takesShortcutOverride(QKeyEvent* event) const
{
    static const QKeySequence::StandardKey kEditingKeys[] = {QKeySequence::Copy,
                                                             QKeySequence::Paste,
                                                             QKeySequence::Cut,
                                                             QKeySequence::Undo,
                                                             QKeySequence::Redo,
                                                             QKeySequence::SelectAll,
                                                             QKeySequence::MoveToNextWord,
                                                             QKeySequence::MoveToPreviousWord,
                                                             QKeySequence::MoveToStartOfLine,
                                                             QKeySequence::MoveToEndOfLine,
                                                             QKeySequence::MoveToStartOfBlock,
                                                             QKeySequence::MoveToEndOfBlock,
                                                             QKeySequence::SelectStartOfLine,
                                                             QKeySequence::SelectEndOfLine,
                                                             QKeySequence::SelectStartOfBlock,
                                                             QKeySequence::SelectEndOfBlock,
                                                             QKeySequence::SelectNextWord,
                                                             QKeySequence::SelectPreviousWord,
                                                             QKeySequence::DeleteStartOfWord,
                                                             QKeySequence::DeleteEndOfWord,
                                                             QKeySequence::DeleteEndOfLine,
                                                             QKeySequence::Delete};
    for (QKeySequence::StandardKey key : kEditingKeys)
        if (event->matches(key))
            return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && event->key() < Qt::Key_Escape)
        return true;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    default:
        return false;
    }
}

bool EntryEditBox::handleStandardKey(QKeyEvent* event)
{
    const QString& text = m_text.text();
    const int size = int(text.size());
    const int caret = m_text.caret();
    if (event == QKeySequence::Undo) {
        if (!m_readOnly)
            undo();
    } else if (event == QKeySequence::Redo) {
        if (!m_readOnly)
            redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        // Only X11 desktops bind Ctrl+Shift+Insert to Paste; there, as in a line edit, it pastes the
        // selection a middle-click would.
        const bool selectionPaste = event->key() == Qt::Key_Insert && (event->modifiers() & ~Qt::KeypadModifier) ==
                                                                          (Qt::ControlModifier | Qt::ShiftModifier);
        pasteFrom(selectionPaste && QGuiApplication::clipboard()->supportsSelection() ? QClipboard::Selection
                                                                                      : QClipboard::Clipboard);
    } else if (event == QKeySequence::Cut) {
        if (m_readOnly)
            copy();
        else
            cut();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock ||
               event == QKeySequence::MoveToStartOfDocument) {
        moveCaret(0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock ||
               event == QKeySequence::MoveToEndOfDocument) {
        moveCaret(size, false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock ||
               event == QKeySequence::SelectStartOfDocument) {
        moveCaret(0, true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock ||
               event == QKeySequence::SelectEndOfDocument) {
        moveCaret(size, true);
    } else if (event == QKeySequence::SelectNextChar) {
        moveCaret(nextCharacterPosition(text, caret), true);
    } else if (event == QKeySequence::SelectPreviousChar) {
        moveCaret(previousCharacterPosition(text, caret), true);
    } else if (event == QKeySequence::SelectNextWord) {
        moveCaret(nextWordPosition(text, caret), true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        moveCaret(previousWordPosition(text, caret), true);
    } else if (event == QKeySequence::MoveToNextChar) {
        moveCaret(m_text.hasSelection() ? m_text.selectionEnd() : nextCharacterPosition(text, caret), false);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        moveCaret(m_text.hasSelection() ? m_text.selectionStart() : previousCharacterPosition(text, caret), false);
    } else if (event == QKeySequence::MoveToNextWord) {
        moveCaret(nextWordPosition(text, caret), false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        moveCaret(previousWordPosition(text, caret), false);
    } else if (event == QKeySequence::DeleteStartOfWord ||
               (event->key() == Qt::Key_Backspace && (event->modifiers() & Qt::ControlModifier))) {
        // As in a line edit: the selection stretches to the word's start, and what it then holds goes.
        if (!m_readOnly)
            edit([this, &text, caret] {
                m_text.moveCaret(previousWordPosition(text, caret), true);
                m_text.removeSelection();
            });
    } else if (event == QKeySequence::DeleteEndOfWord) {
        if (!m_readOnly)
            edit([this, &text, caret] {
                // As in a line edit: with nothing then selected, the character after the caret goes.
                m_text.moveCaret(nextWordPosition(text, caret), true);
                if (m_text.hasSelection())
                    m_text.removeSelection();
                else
                    m_text.removeAfter(nextCharacterPosition(m_text.text(), m_text.caret()));
            });
    } else if (event == QKeySequence::DeleteEndOfLine) {
        if (!m_readOnly) {
            edit([this, caret, size] {
                m_text.select(caret, size);
                copy();
                m_text.removeSelection();
            });
        }
    } else if (event == QKeySequence::Delete) {
        if (!m_readOnly)
            edit([this, &text, caret] {
                if (m_text.hasSelection())
                    m_text.removeSelection();
                else
                    m_text.removeAfter(nextCharacterPosition(text, caret));
            });
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        // As in a line edit, Backspace with Alt, Meta or Shift is Backspace, where no binding claims it
        // (Alt+Backspace is Undo in the Windows bindings, and that was matched above).
        if (!m_readOnly)
            edit([this, &text, caret] {
                if (m_text.hasSelection())
                    m_text.removeSelection();
                else
                    m_text.removeBefore(previousCodePoint(text, caret));
            });
    } else {
        return false;
    }
    return true;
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
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier) {
            emit revertRequested();
            return;
        }
        break;
    default:
        break;
    }
    if (handleStandardKey(event)) {
        // As in a line edit, whatever a key leaves selected is what a middle-click elsewhere pastes.
        copySelectionForMiddleClick();
        event->accept();
        return;
    }
    if (!m_readOnly && isTypedText(*event)) {
        const QString typed = event->text();
        edit([this, &typed] { insertText(typed); });
        event->accept();
        return;
    }
    event->ignore();
}

void EntryEditBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // Where the surrounding text the input method was last told of begins: a selection it sets is placed in
    // that text.
    const int surroundingStart = std::max(0, m_text.selectionStart() - kSurroundingReach);
    const QString& commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        // As in a line edit: the selection goes first, then the characters to replace, which are counted
        // from the caret.
        edit([this, event, &commit] {
            m_text.removeSelection();
            const int size = int(m_text.text().size());
            const int start = std::clamp(m_text.caret() + event->replacementStart(), 0, size);
            const int end = std::clamp(start + event->replacementLength(), start, size);
            // Without a commit the caret stays by the characters it stood by, however many went before it.
            const int caret = m_text.caret() - std::max(0, std::min(end, m_text.caret()) - start);
            if (end > start) {
                m_text.select(start, end);
                m_text.removeSelection();
            } else {
                m_text.moveCaret(start, false);
            }
            if (commit.isEmpty())
                m_text.placeCaret(caret);
            insertText(commit);
        });
    }
    const Observed before = observe();
    m_preedit = event->preeditString();
    m_preeditCaret = int(m_preedit.size());
    m_preeditHidesCaret = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCaret = std::clamp(attribute.start, 0, int(m_preedit.size()));
            m_preeditHidesCaret = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            const int size = int(m_text.text().size());
            const int start = surroundingStart + attribute.start;
            m_text.select(std::clamp(start, 0, size), std::clamp(start + attribute.length, 0, size));
        }
    }
    m_shown.clear();
    finishChange(before, false, false);
    event->accept();
}

QVariant EntryEditBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString& text = m_text.text();
    const int around = std::max(0, m_text.selectionStart() - kSurroundingReach);
    const int aroundEnd = int(std::min<qsizetype>(text.size(), m_text.selectionEnd() + kSurroundingReach));
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        return const_cast<EntryEditBox*>(this)->cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return m_text.caret() - around;
    case Qt::ImAnchorPosition:
        return m_text.anchor() - around;
    case Qt::ImSurroundingText:
        return text.mid(around, aroundEnd - around);
    case Qt::ImCurrentSelection:
        return m_text.selectedText();
    case Qt::ImTextBeforeCursor:
        return text.mid(around, m_text.caret() - around);
    case Qt::ImTextAfterCursor:
        return text.mid(m_text.caret(), aroundEnd - m_text.caret());
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void EntryEditBox::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Tab into the box selects the whole text, as in a line edit, but from its end to its start so that
    // the start stays in view.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        (!m_text.hasSelection() || selectionLength() == m_text.text().size()))
        selectAllFromStart();
    restartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void EntryEditBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // As in a line edit, the selection stays while a menu is open or another window is active; and, unlike
    // one, while the menu bar has the keyboard, so that a command chosen there by keys (Edit > Insert)
    // replaces the selection as it does when chosen with the mouse.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
        deselect();
    stopBlinking();
    QWidget::focusOutEvent(event);
}

void EntryEditBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_tripleClickTimer.isActive() &&
            (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
            m_tripleClickTimer.stop();
            selectAll();
            return;
        }
        m_selectingWords = false;
        // As in a line edit, a press on the selection may begin a drag of it; the caret moves at the release.
        if (!(event->modifiers() & Qt::ShiftModifier) && isOverSelection(point.x())) {
            m_pressedOnSelection = true;
            m_pressPoint = point;
            return;
        }
        m_selectingWithMouse = true;
        moveCaret(positionAtXCommitting(point.x()), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && !m_readOnly &&
               QGuiApplication::clipboard()->supportsSelection()) {
        moveCaret(positionAtXCommitting(point.x()), false);
        pasteFrom(QClipboard::Selection);
    }
}

void EntryEditBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        emit pointerMoved();
    if (m_pressedOnSelection && (event->buttons() & Qt::LeftButton)) {
        if ((event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressedOnSelection = false;
            dragSelection();
        }
        return;
    }
    if (!(event->buttons() & Qt::LeftButton) || !m_selectingWithMouse)
        return;
    m_dragX = event->position().toPoint().x();
    dragSelect();
}

void EntryEditBox::dragSelect()
{
    const QRect line = lineRect();
    ensureLayout();
    const QString& text = m_text.text();
    int position;
    // Beyond an edge the text scrolls by as much text as the pointer is past it, and goes on scrolling
    // while the pointer stays there.
    if (m_dragX < line.left() && m_shown.first() > 0)
        position = positionPast(m_shown.first(), line.left() - m_dragX, false);
    else if (m_dragX > line.right() && m_shown.end() < text.size())
        position = positionPast(lastPositionShown(), m_dragX - line.right(), true);
    else
        position = -1;
    if (position < 0) {
        m_dragScrollTimer.stop();
        position = positionAtX(m_dragX);
    } else if (!m_dragScrollTimer.isActive()) {
        m_dragScrollTimer.start(kDragScrollInterval, this);
    }
    if (!m_selectingWords) {
        moveCaret(position, true);
        return;
    }
    // From the double-clicked word to the whole word under the pointer, on whichever side of it.
    const auto [start, end] = wordAround(text, position);
    const Observed before = observe();
    if (position < m_clickedWordStart)
        m_text.select(m_clickedWordEnd, std::min(start, m_clickedWordStart));
    else
        m_text.select(m_clickedWordStart, std::max(end, m_clickedWordEnd));
    finishChange(before, false, false);
}

int EntryEditBox::positionPast(int from, qreal distance, bool forwards) const
{
    const QString& text = m_text.text();
    const QFontMetricsF metrics(font());
    int position = from;
    qreal covered = 0;
    do {
        const int next = forwards ? nextCharacterPosition(text, position) : previousCharacterPosition(text, position);
        if (next == position)
            break;
        covered += metrics.horizontalAdvance(text.mid(std::min(position, next), std::abs(next - position)));
        position = next;
    } while (covered < distance);
    return position;
}

void EntryEditBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit clicked();
    if (event->button() == Qt::LeftButton) {
        if (m_pressedOnSelection) {
            // A click on the selection, not a drag: it puts the caret there.
            m_pressedOnSelection = false;
            moveCaret(positionAtX(event->position().toPoint().x()), false);
        }
        m_selectingWithMouse = false;
        m_selectingWords = false;
        m_dragScrollTimer.stop();
        copySelectionForMiddleClick();
    }
}

void EntryEditBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const auto [start, end] = wordAround(m_text.text(), positionAtX(point.x()));
    const Observed before = observe();
    m_text.select(start, end);
    finishChange(before, false, false);
    copySelectionForMiddleClick();
    m_selectingWords = m_selectingWithMouse;
    m_clickedWordStart = start;
    m_clickedWordEnd = end;
    m_doubleClickPoint = point;
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

bool EntryEditBox::isOverSelection(int x)
{
    if (!m_text.hasSelection())
        return false;
    ensureLayout();
    const int left = lineRect().left();
    const int start = std::max(m_text.selectionStart(), m_shown.first());
    const int end = std::min(m_text.selectionEnd(), m_shown.end());
    return start < end && x >= left + m_shown.xOf(start) && x < left + m_shown.xOf(end);
}

void EntryEditBox::dragSelection()
{
    const QString dragged = m_text.selectedText();
    auto* mimeData = new QMimeData;
    mimeData->setText(dragged);
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    m_droppedWithin = false;
    const QPointer<EntryEditBox> alive(this);
    const Qt::DropAction done =
        drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!alive)
        return;
    // Moved elsewhere: the text goes from here, if it is still what was dragged.
    if (done == Qt::MoveAction && !m_droppedWithin && !m_readOnly && m_text.selectedText() == dragged)
        edit([this] {
            m_text.separate();
            m_text.removeSelection();
            m_text.separate();
        });
    m_droppedWithin = false;
}

QMenu* EntryEditBox::createContextMenu(int position)
{
    auto* menu = new QMenu(this);
    if (m_contextMenuAdditions) {
        m_contextMenuAdditions(*menu, position);
        if (!menu->isEmpty())
            menu->addSeparator();
    }
    const bool selection = m_text.hasSelection();
    QAction* action = nullptr;
    // A read-only box offers only what reads, as a line edit does: Copy and Select All.
    if (!m_readOnly) {
        // A window's Undo and Redo take back the typing first, so their keys do what these items say.
        action = menu->addAction(withShortcut(tr("&Undo"), QKeySequence::Undo, {}), this, &EntryEditBox::undo);
        action->setEnabled(isUndoAvailable());
        action = menu->addAction(withShortcut(tr("&Redo"), QKeySequence::Redo, {}), this, &EntryEditBox::redo);
        action->setEnabled(isRedoAvailable());
        menu->addSeparator();
        action =
            menu->addAction(withShortcut(tr("Cu&t"), QKeySequence::Cut, m_menuShortcuts), this, &EntryEditBox::cut);
        action->setEnabled(selection);
    }
    action = menu->addAction(withShortcut(tr("&Copy"), QKeySequence::Copy, m_menuShortcuts), this, &EntryEditBox::copy);
    action->setEnabled(selection);
    if (!m_readOnly) {
        action = menu->addAction(withShortcut(tr("&Paste"), QKeySequence::Paste, m_menuShortcuts), this,
                                 &EntryEditBox::paste);
        action->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        action = menu->addAction(tr("Delete"), this, [this] {
            // Kept out of the typing after it, as in a line edit: Undo then takes back that typing alone.
            if (!m_readOnly && m_text.hasSelection())
                edit([this] {
                    m_text.removeSelection();
                    m_text.separate();
                });
        });
        action->setEnabled(selection);
    }
    menu->addSeparator();
    action = menu->addAction(withShortcut(tr("Select All"), QKeySequence::SelectAll, m_menuShortcuts), this,
                             &EntryEditBox::selectAll);
    action->setEnabled(!m_text.text().isEmpty() && selectionLength() != m_text.text().size());
    return menu;
}

void EntryEditBox::contextMenuEvent(QContextMenuEvent* event)
{
    // A click asks about what lies under the pointer, the Menu key about the caret, as a text editor does.
    const int position = event->reason() == QContextMenuEvent::Mouse ? cursorPositionAt(event->pos()) : m_text.caret();
    QMenu* menu = createContextMenu(position);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EntryEditBox::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void EntryEditBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // A caret where the text would land, as a line edit shows one.
    const int position = positionAtX(event->position().toPoint().x());
    if (position != m_dropPosition) {
        m_dropPosition = position;
        update();
    }
    event->acceptProposedAction();
}

void EntryEditBox::dragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    m_dropPosition = -1;
    update();
}

void EntryEditBox::dropEvent(QDropEvent* event)
{
    m_dropPosition = -1;
    update();
    const QString dropped = event->mimeData()->text();
    if (m_readOnly || dropped.isEmpty()) {
        event->ignore();
        return;
    }
    const int position = positionAtX(event->position().toPoint().x());
    if (event->source() == this && m_text.hasSelection()) {
        const int start = m_text.selectionStart();
        const int end = m_text.selectionEnd();
        // Dropped on the very text dragged: nothing moves.
        if (position >= start && position <= end) {
            event->ignore();
            return;
        }
        if (event->dropAction() == Qt::MoveAction) {
            // Moved within the box: one step that Undo takes back whole, the moved text selected.
            const int length = end - start;
            const int target = position > end ? position - length : position;
            edit([this, target, length, &dropped] {
                m_text.separate();
                m_text.removeSelection();
                m_text.placeCaret(target);
                insertText(dropped);
                m_text.separate();
                m_text.select(target, target + length);
            });
            m_droppedWithin = true;
            event->acceptProposedAction();
            return;
        }
    }
    edit([this, position, &dropped] {
        m_text.moveCaret(position, false);
        insertText(dropped);
    });
    event->acceptProposedAction();
}
