// The edit box's answers to keys, input methods, the mouse, the context menu and drops.

#include "editbox/EntryEditBox.h"

#include "editbox/CaretSteps.h"
#include "platform/MenuShortcuts.h"
#include "platform/TypedText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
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

QString withShortcut(const QString& caption, QKeySequence::StandardKey key)
{
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return shortcut.isEmpty() ? caption : caption + u'\t' + shortcut;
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
        paste();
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
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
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
        event->accept();
        return;
    }
    if (!m_readOnly && isTypedText(*event)) {
        const QString typed = event->text();
        edit([this, &typed] { m_text.insert(typed); });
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
            m_text.insert(commit);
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
    // As in a line edit: the selection stays while a menu is open or another window is active.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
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
        m_selectingWithMouse = true;
        moveCaret(positionAtX(point.x()), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && !m_readOnly &&
               QGuiApplication::clipboard()->supportsSelection()) {
        moveCaret(positionAtX(point.x()), false);
        pasteFrom(QClipboard::Selection);
    }
}

void EntryEditBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        emit pointerMoved();
    if (!(event->buttons() & Qt::LeftButton) || !m_selectingWithMouse)
        return;
    const int x = event->position().toPoint().x();
    const QRect line = lineRect();
    ensureLayout();
    int position;
    // Beyond an edge the text scrolls by a character for each move.
    if (x < line.left() && m_shown.first() > 0)
        position = previousCharacterPosition(m_text.text(), m_shown.first());
    else if (x > line.right() && m_shown.end() < m_text.text().size())
        position = nextCharacterPosition(m_text.text(), lastPositionShown());
    else
        position = positionAtX(x);
    moveCaret(position, true);
}

void EntryEditBox::mouseReleaseEvent(QMouseEvent* event)
{
    emit clicked();
    if (event->button() == Qt::LeftButton) {
        m_selectingWithMouse = false;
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
    m_doubleClickPoint = point;
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

QMenu* EntryEditBox::createContextMenu()
{
    auto* menu = new QMenu(this);
    const bool selection = m_text.hasSelection();
    QAction* action = menu->addAction(withShortcut(tr("&Undo"), QKeySequence::Undo), this, &EntryEditBox::undo);
    action->setEnabled(!m_readOnly && isUndoAvailable());
    action = menu->addAction(withShortcut(tr("&Redo"), QKeySequence::Redo), this, &EntryEditBox::redo);
    action->setEnabled(!m_readOnly && isRedoAvailable());
    menu->addSeparator();
    action = menu->addAction(withShortcut(tr("Cu&t"), QKeySequence::Cut), this, &EntryEditBox::cut);
    action->setEnabled(!m_readOnly && selection);
    action = menu->addAction(withShortcut(tr("&Copy"), QKeySequence::Copy), this, &EntryEditBox::copy);
    action->setEnabled(selection);
    action = menu->addAction(withShortcut(tr("&Paste"), QKeySequence::Paste), this, &EntryEditBox::paste);
    action->setEnabled(!m_readOnly && !QGuiApplication::clipboard()->text().isEmpty());
    action = menu->addAction(tr("Delete"), this, [this] {
        if (!m_readOnly && m_text.hasSelection())
            edit([this] { m_text.removeSelection(); });
    });
    action->setEnabled(!m_readOnly && selection);
    menu->addSeparator();
    action = menu->addAction(withShortcut(tr("Select All"), QKeySequence::SelectAll), this, &EntryEditBox::selectAll);
    action->setEnabled(!m_text.text().isEmpty() && selectionLength() != m_text.text().size());
    return menu;
}

void EntryEditBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EntryEditBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_readOnly && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void EntryEditBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_readOnly && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void EntryEditBox::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (m_readOnly || dropped.isEmpty()) {
        event->ignore();
        return;
    }
    const int position = positionAtX(event->position().toPoint().x());
    edit([this, position, &dropped] {
        m_text.moveCaret(position, false);
        m_text.insert(dropped);
    });
    event->acceptProposedAction();
}
