/*
 * Implements a single-line edit widget that draws and scrolls its own text. Keys, mouse,
 * clipboard, drops and input methods all end in a change to m_text, made through edit() when the
 * text may change and directly when only the caret or selection does. Each change is bracketed by
 * observe() before and finishChange() after, which compares the two states, marks the layout
 * stale, tells screen readers and emits the signals. ensureLayout() later rebuilds m_shown, the
 * laid-out part of the text, when painting or a position lookup needs it, and scrolls so that the
 * caret is in view.
 */
#include "EntryEditBox.h"

#include "CaretSteps.h"
#include "EntryEditBoxAccessible.h"
#include "MenuShortcuts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace {

// The gaps between a line edit's frame and its text, in pixels (QLineEdit's own).
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// The least height a line edit gives its text, in pixels (QLineEdit's own).
constexpr int kLeastTextHeight = 14;
// A line edit's default width, in widths of an "x" (QLineEdit's own).
constexpr int kDefaultWidthInX = 17;
// How much text on each side of the caret an input method is told of: enough for any composition, and an
// entry of a million characters is not copied on every key.
constexpr int kSurroundingReach = 512;

// Whether a key's text is something to type, as a line edit decides it: not a control character, and not
// a Ctrl or Ctrl+Shift chord (AltGr, which is Ctrl+Alt, types).
bool isTypedText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    // Format characters, such as the zero-width joiners, are not printable and may be typed with a
    // Ctrl+Shift chord, so they are let through before the modifiers are looked at.
    if (first.category() == QChar::Other_Format)
        return true;
    // The keypad flag is masked out so that it cannot hide a Ctrl chord: Ctrl with a keypad key
    // would otherwise compare unequal to plain Ctrl.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    // A character above U+FFFF arrives as two code units, and the first half alone does not count
    // as printable, so the pair is recognised here.
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// The position before the last character (a whole surrogate pair) before position: Backspace takes one
// character, not a whole grapheme, so that an accent typed last is what it takes back.
int previousCodePoint(const QString& text, int position)
{
    if (position <= 0)
        return 0;
    // With one such pair after an "a", position 3 gives 1, so that half a pair is never left
    // behind.
    if (position >= 2 && text.at(position - 1).isLowSurrogate() && text.at(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

QString withShortcut(const QString& caption, QKeySequence::StandardKey key)
{
    // A menu shows what follows a tab in its shortcut column. A platform without a binding for the
    // key gives an empty string, and then the caption stands alone.
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return shortcut.isEmpty() ? caption : caption + u'\t' + shortcut;
}

} // namespace

EntryEditBox::EntryEditBox(QWidget* parent)
    : QWidget(parent)
{
    EntryEditBoxAccessible::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
#ifndef QT_NO_CURSOR
    setCursor(Qt::IBeamCursor);
#endif
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent() could not
    // report a hovering pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
}

EntryEditBox::~EntryEditBox() = default;

// ----- The text and the caret -----------------------------------------------------------------------------

EntryEditBox::Observed EntryEditBox::observe() const
{
    // The text is kept only while accessibility is active, as nothing else needs the old text.
    // Holding it otherwise would make the next edit copy a long entry for nothing.
    return {m_text.caret(), m_text.selectionStart(), m_text.selectionEnd(),
            QAccessible::isActive() ? m_text.text() : QString()};
}

// Ends every change of text, caret or selection; before must have been observed ahead of the
// change. The text signals come first, then the selection, then the caret, and textEdited is sent
// ahead of textChanged and only for edits that count as the user's.
void EntryEditBox::finishChange(const Observed& before, bool changedText, bool edited)
{
    // Taken before any signal goes out, so a slot that changes the box again does not alter which
    // differences this call finds.
    const Observed after = observe();
    // A mere caret move keeps the layout and only asks for the scroll position to be checked
    // again.
    if (changedText)
        m_shown.clear();
    m_scrollDirty = true;
    restartBlinking();
    update();
    if (changedText) {
        if (QAccessible::isActive())
            tellScreenReaderOfChange(before.text);
        if (edited)
            emit textEdited(m_text.text());
        emit textChanged(m_text.text());
    }
    // Without a selection, start and end both equal the caret, so they differ after each caret
    // move. Requiring a selection before or after keeps such a move from being reported as a
    // selection change.
    const bool hadSelection = before.selectionStart != before.selectionEnd;
    const bool hasSelection = after.selectionStart != after.selectionEnd;
    if ((hadSelection || hasSelection) &&
        (before.selectionStart != after.selectionStart || before.selectionEnd != after.selectionEnd)) {
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent event(this, m_text.selectionStart(), m_text.selectionEnd());
            event.setCursorPosition(m_text.caret());
            QAccessible::updateAccessibility(&event);
        }
        emit selectionChanged();
    }
    if (before.caret != after.caret) {
        if (QAccessible::isActive()) {
            QAccessibleTextCursorEvent event(this, m_text.caret());
            QAccessible::updateAccessibility(&event);
        }
        emit cursorPositionChanged(before.caret, after.caret);
    }
    // Makes the input method ask again for the caret's place and the surrounding text, which is
    // why it follows all the changes.
    updateMicroFocus();
}

void EntryEditBox::tellScreenReaderOfChange(const QString& before)
{
    // What was replaced: the text between the parts both texts begin and end with, as a line edit reports
    // its insertions and removals.
    const QString& after = m_text.text();
    // For "cat" turned into "cart" the common start is 2 and the common end is 1, so nothing was
    // removed and "r" was inserted at 2.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The end may not run into the part already counted as the start. For "aa" turned into "aaa"
    // the start takes 2, which leaves 0 for the end and reports one "a" inserted at 2; counted
    // twice, the lengths would go below zero.
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const QString removed = before.mid(prefix, before.size() - prefix - suffix);
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, int(prefix), removed);
        QAccessible::updateAccessibility(&event);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(this, int(prefix), inserted);
        event.setCursorPosition(m_text.caret());
        QAccessible::updateAccessibility(&event);
    }
}

// Runs a change to m_text under the validator and reports the outcome. The change may be several
// calls on m_text; they are accepted or taken back as one. With keepInvalid an Invalid answer does
// not take the change back, which undo() and redo() need because a snapshot cannot be restored
// across an undo or redo.
void EntryEditBox::edit(const std::function<void()>& change, bool edited, bool keepInvalid)
{
    const Observed before = observe();
    const unsigned revision = m_text.revision();
    if (!m_validator) {
        change();
    } else {
        // Taken only when a validator could refuse the change, as it copies the redo steps too.
        const EditBoxText::Snapshot unvalidated = m_text.snapshot();
        change();
        // A change that left the text as it was, such as undo with nothing to undo, is not put to
        // the validator.
        if (m_text.revision() != revision) {
            // validate() may rewrite both arguments, so it is given copies and m_text is touched
            // only once the answer is known.
            QString validated = m_text.text();
            int caret = m_text.caret();
            const QValidator::State state = m_validator->validate(validated, caret);
            if (state == QValidator::Invalid && !keepInvalid) {
                // The caret, the selection and the history come back with the text, so there is
                // nothing to report: no signal is sent and no repaint is asked for.
                m_text.restore(unvalidated);
                return;
            }
            // A rewritten text is a new text, as in a line edit: the history of the typing is gone.
            if (state != QValidator::Invalid && validated != m_text.text())
                m_text.setText(validated, caret);
        }
    }
    finishChange(before, m_text.revision() != revision, edited);
}

void EntryEditBox::setWholeText(const QString& text, int caret)
{
    const Observed before = observe();
    // A text set by the program is put to the validator too, as in a line edit; only a rewritten text is
    // taken from it, an Invalid answer keeps the text as given.
    QString validated = text;
    if (m_validator) {
        // The validator gets its own copy of the caret, so the caller's choice stands whatever it
        // does with it. If the rewritten text is shorter, EditBoxText::setText() clamps the caret:
        // 3 becomes 2 for a text of two characters.
        int position = caret;
        if (m_validator->validate(validated, position) == QValidator::Invalid)
            validated = text;
    }
    // Setting the text already shown sends no textChanged, but the caret still moves and the
    // history still starts again.
    const bool changed = validated != m_text.text();
    m_text.setText(validated, caret);
    finishChange(before, changed, false);
}

void EntryEditBox::setText(const QString& text)
{
    setWholeText(text, int(text.size()));
}

// Leaves the caret at 0, so a text longer than the box shows its beginning, where setText() would
// scroll to its end.
void EntryEditBox::setTextFromStart(const QString& text)
{
    setWholeText(text, 0);
}

// Unlike setText() with an empty string, this is an edit: the old text can be brought back with
// undo, and the validator may refuse to let it go. It is not reported through textEdited.
void EntryEditBox::clear()
{
    edit(
        [this] {
            m_text.select(0, int(m_text.text().size()));
            m_text.removeSelection();
            m_text.separate();
        },
        false);
}

void EntryEditBox::insert(const QString& text)
{
    edit([this, &text] { m_text.insert(text); });
}

// The common path for caret moves by key and mouse. Positions outside the text are clamped, since
// EditBoxText stores what it is given; with keepAnchor the selection stretches, without it the
// selection goes.
void EntryEditBox::moveCaret(int position, bool keepAnchor)
{
    const Observed before = observe();
    m_text.moveCaret(std::clamp(position, 0, int(m_text.text().size())), keepAnchor);
    finishChange(before, false, false);
}

void EntryEditBox::setCursorPosition(int position)
{
    // A position past the end is ignored rather than clamped, while a negative one counts as 0.
    if (position > m_text.text().size())
        return;
    moveCaret(std::max(0, position), false);
}

// Gives -1 when nothing is selected, unlike the function of the same name in m_text, which then
// gives the caret.
int EntryEditBox::selectionStart() const
{
    return m_text.hasSelection() ? m_text.selectionStart() : -1;
}

int EntryEditBox::selectionEnd() const
{
    return m_text.hasSelection() ? m_text.selectionEnd() : -1;
}

int EntryEditBox::selectionLength() const
{
    return m_text.selectionEnd() - m_text.selectionStart();
}

// The sign of length says on which side of start the caret ends up. In a text of ten characters,
// start 5 with length -3 puts the anchor at 5 and the caret at 2; start 8 with length 5 stops at
// 10. A start outside the text changes nothing.
void EntryEditBox::setSelection(int start, int length)
{
    const int size = int(m_text.text().size());
    if (start < 0 || start > size)
        return;
    const Observed before = observe();
    if (length > 0)
        m_text.select(start, std::min(size, start + length));
    else if (length < 0)
        m_text.select(start, std::max(0, start + length));
    else
        m_text.moveCaret(start, false);
    finishChange(before, false, false);
}

void EntryEditBox::selectAll()
{
    const Observed before = observe();
    // A line edit selects all by moving its caret over the text, which ends the typing step.
    if (!m_text.text().isEmpty())
        m_text.separate();
    // The caret ends up behind the last character, so a long text scrolls to its end.
    m_text.select(0, int(m_text.text().size()));
    finishChange(before, false, false);
}

void EntryEditBox::selectAllFromStart()
{
    const Observed before = observe();
    if (!m_text.text().isEmpty())
        m_text.separate();
    // The anchor is at the end and the caret at 0. The scrolling follows the caret, so the
    // beginning of the text comes into view.
    m_text.select(int(m_text.text().size()), 0);
    finishChange(before, false, false);
}

void EntryEditBox::deselect()
{
    moveCaret(m_text.caret(), false);
}

void EntryEditBox::undo()
{
    // The second true keeps the result even if the validator calls it Invalid; edit() must not
    // restore its snapshot after a step has moved between the stacks. Read-only is not checked
    // here but by the key handler and the context menu.
    edit([this] { m_text.undo(); }, true, true);
}

void EntryEditBox::redo()
{
    edit([this] { m_text.redo(); }, true, true);
}

void EntryEditBox::forgetTyping()
{
    // The text, caret and selection stay as they are, so there is nothing to report or repaint.
    m_text.clearHistory();
}

void EntryEditBox::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // A read-only box takes no composition, so the input method is switched off along with typing.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
#ifndef QT_NO_CURSOR
    setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
#endif
    // A box that becomes editable without the focus starts no timer; focusInEvent() does that
    // later.
    if (readOnly)
        stopBlinking();
    else if (hasFocus())
        restartBlinking();
    if (QAccessible::isActive()) {
        // The flags name the states that changed, not their new values, so both are set whichever
        // way the switch went.
        QAccessible::State changed;
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

// ----- The clipboard ---------------------------------------------------------------------------------------

void EntryEditBox::copy() const
{
    // With nothing selected the clipboard keeps what it holds instead of being emptied.
    if (m_text.hasSelection())
        QGuiApplication::clipboard()->setText(m_text.selectedText());
}

void EntryEditBox::cut()
{
    if (!m_text.hasSelection() || m_readOnly)
        return;
    // The copy has to come before the removal, while the selection still exists. If the validator
    // then refuses the removal, the text stays and the clipboard has the copy all the same.
    copy();
    edit([this] { m_text.removeSelection(); });
}

void EntryEditBox::paste()
{
    pasteFrom(QClipboard::Clipboard);
}

// Serves both the ordinary clipboard and the selection clipboard of the middle button. It checks
// read-only itself, so callers such as the paste key need not.
void EntryEditBox::pasteFrom(QClipboard::Mode mode)
{
    if (m_readOnly)
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.isEmpty() && !m_text.hasSelection())
        return;
    // Separated on both sides, the paste joins neither the typing before it nor the typing after
    // it and is undone alone.
    edit([this, &pasted] {
        m_text.separate();
        m_text.insert(pasted);
        m_text.separate();
    });
}

// Puts the selection where a middle click takes it from, on platforms that have such a clipboard,
// X11 for one; elsewhere it does nothing. It is called when a mouse selection is finished, not for
// each step of a drag.
void EntryEditBox::copySelectionForMiddleClick() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_text.hasSelection() && clipboard->supportsSelection())
        clipboard->setText(m_text.selectedText(), QClipboard::Selection);
}

// ----- Drawing and scrolling -------------------------------------------------------------------------------

void EntryEditBox::initStyleOption(QStyleOptionFrame* option) const
{
    // Painting, lineRect() and the size hints all use this option, so the frame that is drawn and
    // the space reserved for the text agree.
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (m_readOnly)
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QRect EntryEditBox::lineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int fontHeight = fontMetrics().height();
    // Centres the line, with an odd pixel going above it: a content height of 20 and a font height
    // of 15 give (20 - 15 + 1) / 2 = 3 pixels above and 2 below.
    const int top = contents.y() + (contents.height() - fontHeight + 1) / 2;
    return QRect(contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin, fontHeight);
}

// Brings m_shown and the scroll position up to date, and must run before m_shown is read. The
// layout starts at a first character and covers what the box can show, so the cost does not grow
// with text out of view. The start is kept where it was if the caret is visible from there;
// otherwise it moves just far enough left or right.
void EntryEditBox::ensureLayout()
{
    // The work is skipped while neither the dirty flag is set nor the layout cleared, so whatever
    // alters the text, caret, font, width or composition has to do one of the two.
    if (!m_scrollDirty && m_shown.isLaidOut())
        return;
    const QString& text = m_text.text();
    const qreal width = std::max(1, lineRect().width());
    // The caret may stand at the right edge but not beyond it.
    const qreal limit = std::max<qreal>(1, width - 1);
    const int caret = m_text.caret();
    const int preeditAt = m_preedit.isEmpty() ? -1 : caret;
    // Lays out again only when the start differs or the layout was cleared, so a caret move within
    // view costs no new layout.
    auto layOutFrom = [&](int first) {
        if (!m_shown.isLaidOut() || m_shown.first() != first)
            m_shown.layOut(text, first, width, font(), preeditAt, m_preedit);
    };
    // The text may have become shorter since the last layout, so the remembered start is brought
    // back inside it, and off the second half of a surrogate pair.
    int first = std::clamp(m_firstShown, 0, int(text.size()));
    if (first > 0 && first < text.size() && text.at(first).isLowSurrogate())
        --first;
    // A caret to the left of the view pulls the start back to itself.
    first = std::min(first, caret);
    layOutFrom(first);
    // Measured with the composition included, as its own caret can stand further right than the
    // text position it is inserted at.
    const qreal caretX = m_shown.layout().lineAt(0).cursorToX(m_shown.layoutIndex(caret) + m_preeditCaret);
    // When the caret is already the first position shown, scrolling further could not bring it
    // nearer, so only a caret behind the start is handled.
    if (caret > first && caretX > limit) {
        // The caret went past the right edge: the text before it fills the box.
        const qreal preeditWidth = caretX - m_shown.xOf(caret);
        layOutFrom(ShownTextLayout::firstShowingUpTo(text, caret, std::max<qreal>(1, limit - preeditWidth), font()));
    } else if (first > 0 && m_shown.end() >= text.size() && m_shown.width() < limit) {
        // The end is in view with room after it: as much of the text before it as fits comes back.
        layOutFrom(ShownTextLayout::firstShowingUpTo(text, int(text.size()), limit, font()));
    }
    // Remembered apart from the layout, so that after m_shown is cleared the next layout starts
    // from the same scroll position.
    m_firstShown = m_shown.first();
    m_scrollDirty = false;
}

void EntryEditBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // The layout has to be current before the selection is cut to the visible part and turned into
    // layout indexes.
    ensureLayout();
    const QRect line = lineRect();
    // The clip reaches into both margins so that a caret or an overhanging glyph at the edge of
    // the line is not cut off.
    painter.setClipRect(line.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
    const QPalette& colours = palette();
    painter.setPen(colours.text().color());

    QList<QTextLayout::FormatRange> formats;
    if (m_text.hasSelection()) {
        // Only the visible part is highlighted: a selection of 10..50 with 20..40 in view becomes
        // 20..40, and one wholly out of view gives start >= end and no highlight.
        const int start = std::max(m_text.selectionStart(), m_shown.first());
        const int end = std::min(m_text.selectionEnd(), m_shown.end());
        if (start < end) {
            QTextLayout::FormatRange selection;
            selection.start = m_shown.layoutIndex(start);
            selection.length = m_shown.layoutIndex(end) - selection.start;
            selection.format.setBackground(colours.brush(QPalette::Highlight));
            selection.format.setForeground(colours.brush(QPalette::HighlightedText));
            formats.append(selection);
        }
    }
    if (!m_preedit.isEmpty()) {
        const int preeditStart = m_shown.layoutIndex(m_text.caret());
        // The input method counts its formats from the start of the composition. Each is copied
        // and shifted to the caret's place in the layout, so the stored ones stay relative and can
        // be used again after scrolling.
        for (QTextLayout::FormatRange format : m_preeditFormats) {
            format.start += preeditStart;
            formats.append(format);
        }
    }
    const QPointF topLeft = line.topLeft();
    m_shown.layout().draw(&painter, topLeft, formats);
    if (showsCaret()) {
        const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        m_shown.layout().drawCursor(&painter, topLeft, m_shown.layoutIndex(m_text.caret()) + m_preeditCaret,
                                    cursorWidth);
    }
}

void EntryEditBox::resizeEvent(QResizeEvent* event)
{
    // The layout was made for the old width, so it is dropped and the scroll position worked out
    // anew at the next paint.
    m_shown.clear();
    m_scrollDirty = true;
    QWidget::resizeEvent(event);
}

void EntryEditBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A new font or style changes the glyph widths and the frame, so the layout goes, and
        // updateGeometry() makes the parent's layout ask for the size hints again.
        m_shown.clear();
        m_scrollDirty = true;
        updateGeometry();
        update();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::ActivationChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

QSize EntryEditBox::sizeHint() const
{
    // Polishing first lets a style sheet or style set the font before it is measured.
    ensurePolished();
    const QFontMetrics metrics(font());
    // With a font 12 pixels high and an "x" 7 wide, the text gets 14 + 2 = 16 by 7 * 17 + 4 = 123
    // pixels, to which the style adds its frame.
    const int height = std::max(metrics.height(), kLeastTextHeight) + 2 * kVerticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * kDefaultWidthInX + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize EntryEditBox::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    // The least height of 14 is not applied here, so with a small font the box can be squeezed
    // below its preferred height; the width leaves room for one widest character.
    const int height = metrics.height() + std::max(2 * kVerticalMargin, metrics.leading());
    const int width = metrics.maxWidth();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

// Takes x in widget coordinates and subtracts the line's left edge, as the layout starts at 0. It
// is not const because it may have to lay out and scroll first.
int EntryEditBox::positionAtX(int x)
{
    ensureLayout();
    return m_shown.positionAt(x - lineRect().left());
}

int EntryEditBox::cursorPositionAt(const QPoint& point)
{
    return positionAtX(point.x());
}

QRect EntryEditBox::cursorRect()
{
    ensureLayout();
    const QRect line = lineRect();
    const qreal x = m_shown.layout().lineAt(0).cursorToX(m_shown.layoutIndex(m_text.caret()) + m_preeditCaret);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Wider than the caret on purpose, so that a repaint of this area covers all of it: with the
    // line at 4, x at 40 and a caret 1 pixel wide, the area runs from 39 for 10 pixels around the
    // caret at 44.
    return QRect(line.left() + qRound(x) - 5, line.top(), cursorWidth + 9, line.height() + 1);
}

QRect EntryEditBox::characterRect(int position)
{
    ensureLayout();
    // Characters scrolled out of view, and positions outside the text, have no place on the screen
    // and give an empty rectangle.
    if (position < m_shown.first() || position >= m_shown.end())
        return QRect();
    const QRect line = lineRect();
    const qreal left = m_shown.xOf(position);
    const qreal right = m_shown.xOf(nextCharacterPosition(m_text.text(), position));
    // At least one pixel wide, so that a character without width of its own still gives a
    // rectangle that is not empty.
    return QRect(line.left() + qRound(left), line.top(), std::max(1, qRound(right - left)), line.height());
}

// ----- The caret's blinking --------------------------------------------------------------------------------

bool EntryEditBox::showsCaret() const
{
    // m_caretOn is only the phase of the blinking; the focus, read-only and the input method's
    // wish each hide the caret on their own.
    return hasFocus() && !m_readOnly && m_caretOn && !m_preeditHidesCaret;
}

void EntryEditBox::restartBlinking()
{
    // Every change starts with the caret visible, so it does not vanish while the user types or
    // moves it.
    m_caretOn = true;
    if (!hasFocus() || m_readOnly) {
        m_blinkTimer.stop();
        return;
    }
    // The flash time covers one full cycle, on and off, so the timer runs at half of it: 1000 ms
    // gives a change each 500 ms. A value below 2, such as the 0 that means no blinking, leaves
    // the caret steadily on.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime >= 2)
        m_blinkTimer.start(flashTime / 2, this);
    else
        m_blinkTimer.stop();
}

void EntryEditBox::stopBlinking()
{
    m_blinkTimer.stop();
    m_caretOn = false;
    update();
}

void EntryEditBox::timerEvent(QTimerEvent* event)
{
    // Two timers share this handler. A blink repaints just the caret's area; the triple-click
    // timer running out means a third press now counts as an ordinary one, since mousePressEvent()
    // looks only at whether it is active.
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretOn = !m_caretOn;
        update(cursorRect());
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

// ----- Events ------------------------------------------------------------------------------------------------

bool EntryEditBox::event(QEvent* event)
{
    // Qt asks with this event before it tries shortcuts. Accepting it makes the key arrive as an
    // ordinary key press here; ignoring it lets the shortcut act. The menus' shortcuts are tested
    // first, so they win over an editing key with the same combination.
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
            // Runs from the event loop after the activation has been handled. With the box as
            // context object, the call is dropped if the box is destroyed before then.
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
    // Keys that stand for characters have codes below Key_Escape. Claiming them, alone or with
    // Shift, keeps a shortcut on a single letter from taking a key the user wants to type.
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

// Tries the platform's bindings in order and returns whether the key was one of them. A key that
// would change a read-only box still counts as handled, so it is not passed on to the parent. The
// order matters where bindings overlap: the Ctrl+Backspace test stands before the plain Backspace
// one.
bool EntryEditBox::handleStandardKey(QKeyEvent* event)
{
    // This is a reference to the live text, while size and caret are values from before the key.
    // The lambdas below therefore work out positions from them before they remove anything.
    const QString& text = m_text.text();
    const int size = int(text.size());
    const int caret = m_text.caret();
    // undo() and redo() do not look at read-only themselves, so it is checked here; paste() does
    // and needs no check.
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
        // A read-only text cannot be cut, but its selection still goes to the clipboard.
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
        // With a selection the arrow only collapses it: for 2..5 the right arrow goes to 5 and the
        // left arrow below goes to 2, without a step further.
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
                // A selection already there is stretched, as the anchor stays where it is; the
                // caret goes to the start of the word before anything is removed.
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
                // Anchoring at the caret drops an earlier selection, and what is removed goes to
                // the clipboard. At the end of the text the range is empty, and copy() leaves the
                // clipboard alone.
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

// Sorts a key press in a fixed order: keys that leave the box or end the entry, then editing keys,
// then text. The first group only emits signals and changes nothing here, leaving the owner to
// decide what happens.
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
        // Shift asks for a line break instead of a commit. The box does not insert the break
        // itself.
        if (event->modifiers() & Qt::ShiftModifier)
            emit lineBreakRequested();
        else
            emit commitRequested();
        return;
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
    // Passes the key on to the parent widget, as nothing here had a use for it.
    event->ignore();
}

// Handles the two halves of an input method event in order: committed text goes into m_text as an
// edit, then the composition in progress replaces the previous one. The composition lives only in
// m_preedit and the layout, so it reaches neither the validator nor the history nor textChanged
// until it is committed.
void EntryEditBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    const QString& commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        // As in a line edit: the selection goes first, then the characters to replace, which are counted
        // from the caret.
        edit([this, event, &commit] {
            m_text.removeSelection();
            const int size = int(m_text.text().size());
            // With the caret at 5, a replacement start of -2 and a length of 2, the range is 3..5.
            // Both ends are clamped because the input method's idea of the text may reach beyond
            // it.
            const int start = std::clamp(m_text.caret() + event->replacementStart(), 0, size);
            const int end = std::clamp(start + event->replacementLength(), start, size);
            if (end > start) {
                m_text.select(start, end);
                m_text.removeSelection();
            } else {
                m_text.moveCaret(start, false);
            }
            m_text.insert(commit);
        });
    }
    // Observed only now, because the edit above has already reported its own changes.
    const Observed before = observe();
    m_preedit = event->preeditString();
    // The caret goes behind the composition unless an attribute below places it.
    m_preeditCaret = int(m_preedit.size());
    m_preeditHidesCaret = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCaret = std::clamp(attribute.start, 0, int(m_preedit.size()));
            // A cursor attribute of length 0 is the input method's way to ask for no caret.
            m_preeditHidesCaret = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            // The range counts in the whole text, not in the composition, and is clamped to it.
            // The first end becomes the anchor and the other the caret, so a negative length
            // selects backwards.
            const int size = int(m_text.text().size());
            m_text.select(std::clamp(attribute.start, 0, size),
                          std::clamp(attribute.start + attribute.length, 0, size));
        }
    }
    // The composition is part of the layout but not of the text, so finishChange(), told that the
    // text did not change, would keep the old layout.
    m_shown.clear();
    finishChange(before, false, false);
    event->accept();
}

QVariant EntryEditBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString& text = m_text.text();
    // Positions and surrounding text are both given relative to this start, and the two must
    // agree. With the caret at 2000 and no selection the window starts at 1488, so the caret is
    // reported as 512.
    const int around = std::max(0, m_text.selectionStart() - kSurroundingReach);
    const int aroundEnd = int(std::min<qsizetype>(text.size(), m_text.selectionEnd() + kSurroundingReach));
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled() && !m_readOnly;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
        // cursorRect() may have to lay out the text first and so is not const; the text itself is
        // not changed.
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
        // An invalid value tells the input method that there is no limit.
        return QVariant();
    case Qt::ImReadOnly:
        return m_readOnly;
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// A selection of only part of the text survives Tab into the box; the whole text is selected when
// nothing, or already everything, was selected. A click gives the focus without selecting, as the
// press itself places the caret.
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
    // Done even where the selection is kept, since no blink should run while the keys go
    // elsewhere.
    stopBlinking();
    QWidget::focusOutEvent(event);
}

void EntryEditBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A third press soon after a double click and close to it selects everything. It returns
        // before m_selectingWithMouse is set, so moving the mouse before the release does not
        // shrink the selection again.
        if (m_tripleClickTimer.isActive() &&
            (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
            m_tripleClickTimer.stop();
            selectAll();
            return;
        }
        // Lets mouseMoveEvent() stretch the selection until the release; a move with the button
        // held but without this flag does nothing to the text.
        m_selectingWithMouse = true;
        moveCaret(positionAtX(point.x()), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && !m_readOnly &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // The caret goes to the click first, which also drops the selection, so the paste lands
        // there and replaces nothing.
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
    // The edges are compared with the first and last characters shown, so the layout must be
    // current before they are read.
    ensureLayout();
    int position;
    // Beyond an edge the text scrolls by a character for each move.
    if (x < line.left() && m_shown.first() > 0)
        position = previousCharacterPosition(m_text.text(), m_shown.first());
    else if (x > line.right() && m_shown.end() < m_text.text().size())
        position = nextCharacterPosition(m_text.text(), m_shown.end());
    else
        position = positionAtX(x);
    // The anchor stays at the press point. When the position lies outside the view, the next
    // ensureLayout() scrolls to it, which is what moves the text during a drag.
    moveCaret(position, true);
}

void EntryEditBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Sent for the release of any button, and before the drag is ended.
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
    // Qt sends this event in place of the second press, so the word is found from the pointer's
    // position rather than from the caret.
    const auto [start, end] = wordAround(m_text.text(), positionAtX(point.x()));
    const Observed before = observe();
    m_text.select(start, end);
    finishChange(before, false, false);
    copySelectionForMiddleClick();
    // Time and place are noted for mousePressEvent(), which takes a near third press within the
    // interval as a triple click.
    m_doubleClickPoint = point;
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
}

// Builds a new menu on each call, with its entries enabled according to the state at that moment.
// The box is its parent, so a menu the caller does not delete lives as long as the box.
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
        // Checked again when chosen, as the selection or read-only may have changed while the menu
        // was open.
        if (!m_readOnly && m_text.hasSelection())
            edit([this] { m_text.removeSelection(); });
    });
    action->setEnabled(!m_readOnly && selection);
    menu->addSeparator();
    action = menu->addAction(withShortcut(tr("Select All"), QKeySequence::SelectAll), this, &EntryEditBox::selectAll);
    // There is nothing to do when the text is empty or already selected as a whole.
    action->setEnabled(!m_text.text().isEmpty() && selectionLength() != m_text.text().size());
    return menu;
}

void EntryEditBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself when it
    // closes.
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
    // Each move is answered by itself, so the test from entering is made again; a box that turned
    // read-only during the drag stops accepting.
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
    // Found before the edit, while the layout still matches the text under the pointer.
    const int position = positionAtX(event->position().toPoint().x());
    edit([this, position, &dropped] {
        // Moving the caret inside the edit drops the old selection, so the drop inserts rather
        // than replaces. If the validator refuses the text, the caret and selection come back too.
        m_text.moveCaret(position, false);
        m_text.insert(dropped);
    });
    event->acceptProposedAction();
}
