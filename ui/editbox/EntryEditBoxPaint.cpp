// The edit box's drawing, scrolling and caret: what it shows of its text.

#include "editbox/EntryEditBox.h"

#include "editbox/CaretSteps.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTimerEvent>

#include <algorithm>

namespace {

// The gaps between a line edit's frame and its text, in pixels (QLineEdit's own).
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// The least height a line edit gives its text, in pixels (QLineEdit's own).
constexpr int kLeastTextHeight = 14;
// A line edit's default width, in widths of an "x" (QLineEdit's own).
constexpr int kDefaultWidthInX = 17;
// The underline of a marked span: the red that word processors underline a misspelt word with.
const QColor kMarkedSpanColour(Qt::red);

} // namespace

// ----- Drawing and scrolling -------------------------------------------------------------------------------

void EntryEditBox::initStyleOption(QStyleOptionFrame* option) const
{
    // initFrom sets the rectangle and the state anew, so it has to run before the lines that
    // replace the one and add flags to the other.
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (m_readOnly)
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

// Centres one line of text in the style's contents area. The +1 puts an odd spare pixel above the
// text: contents 20 high with a font 15 high leave 3 pixels above and 2 below.
QRect EntryEditBox::lineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int fontHeight = fontMetrics().height();
    const int top = contents.y() + (contents.height() - fontHeight + 1) / 2;
    return QRect(contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin, fontHeight);
}

// Brings m_shown and m_firstShown up to date with the text and the caret, scrolling no more than
// needed. The methods here that read m_shown's positions call it first, since the layout may have
// been cleared.
void EntryEditBox::ensureLayout()
{
    if (!m_scrollDirty && m_shown.isLaidOut())
        return;
    const QString& text = m_text.text();
    // A box narrower than its margins would give zero or less, so the layout gets at least one
    // pixel.
    const qreal width = std::max(1, lineRect().width());
    // The caret may stand at the right edge but not beyond it.
    const qreal limit = std::max<qreal>(1, width - 1);
    const int caret = m_text.caret();
    const int preeditAt = m_preedit.isEmpty() ? -1 : caret;
    // A layout that already starts at the wanted position is kept. A change of font or width
    // therefore has to clear m_shown as well; m_scrollDirty alone only has the scroll checked
    // again.
    auto layOutFrom = [&](int first) {
        if (!m_shown.isLaidOut() || m_shown.first() != first)
            m_shown.layOut(text, first, width, font(), preeditAt, m_preedit);
    };
    // The text may have become shorter than the remembered start, and the start must not fall
    // between the two halves of a surrogate pair.
    int first = std::clamp(m_firstShown, 0, int(text.size()));
    if (first > 0 && first < text.size() && text.at(first).isLowSurrogate())
        --first;
    // A caret left of the view pulls the start back to itself, and so appears at the left edge.
    first = std::min(first, caret);
    layOutFrom(first);
    const qreal caretX = m_shown.layout().lineAt(0).cursorToX(m_shown.layoutIndex(caret) + m_preeditCaret);
    // With the caret at the first position shown there is no text before it to scroll away,
    // however wide the composed text is.
    if (caret > first && caretX > limit) {
        // The caret went past the right edge: the text before it fills the box.
        const qreal preeditWidth = caretX - m_shown.xOf(caret);
        // The composed text up to its caret takes its share of the room first. With a limit of 99,
        // caretX at 130 and 20 pixels of composed text, the text before the caret gets 79.
        layOutFrom(ShownTextLayout::firstShowingUpTo(text, caret, std::max<qreal>(1, limit - preeditWidth), font()));
    } else if (first > 0 && m_shown.end() >= text.size() && m_shown.width() < limit) {
        // The end is in view with room after it: as much of the text before it as fits comes back.
        layOutFrom(ShownTextLayout::firstShowingUpTo(text, int(text.size()), limit, font()));
    }
    // The next call starts from here, so the view stays put while the caret moves within it.
    m_firstShown = m_shown.first();
    m_scrollDirty = false;
}

void EntryEditBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    ensureLayout();
    const QRect line = lineRect();
    painter.setClipRect(line.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
    const QPalette& colours = palette();
    painter.setPen(colours.text().color());

    QList<QTextLayout::FormatRange> formats;
    // The marks first, so that the selection's colours lie over them and the underline still shows.
    for (const MarkedSpan& span : m_markedSpans) {
        // Spans are cut to the part shown: a span at 3 of length 5, with 5 to 20 in view, is
        // marked from 5 to 8.
        const int start = std::max(span.start, m_shown.first());
        const int end = std::min(span.start + span.length, m_shown.end());
        if (start >= end)
            continue;
        QTextLayout::FormatRange mark;
        mark.start = m_shown.layoutIndex(start);
        // Format ranges count in the layout's indexes, not in text positions, so the length is the
        // difference of two converted ends.
        mark.length = m_shown.layoutIndex(end) - mark.start;
        mark.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        mark.format.setUnderlineColor(kMarkedSpanColour);
        formats.append(mark);
    }
    if (m_text.hasSelection()) {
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
        // The input formats count from the start of the composed text. Each is copied and shifted,
        // leaving the stored ones as they are for the next paint: a start of 2 becomes 9 when that
        // text begins at 7.
        for (QTextLayout::FormatRange format : m_preeditFormats) {
            format.start += preeditStart;
            formats.append(format);
        }
    }
    const QPointF topLeft = line.topLeft();
    if (m_text.text().isEmpty() && m_preedit.isEmpty() && !m_placeholder.isEmpty()) {
        // As a line edit does: in the placeholder colour, cut with an ellipsis where the box is too narrow.
        painter.setPen(colours.placeholderText().color());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_placeholder, Qt::ElideRight, line.width()));
        // The carets below are drawn with the current pen, so the text colour has to be back
        // before them.
        painter.setPen(colours.text().color());
    }
    m_shown.layout().draw(&painter, topLeft, formats);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (showsCaret())
        m_shown.layout().drawCursor(&painter, topLeft, m_shown.layoutIndex(m_text.caret()) + m_preeditCaret,
                                    cursorWidth);
    // The drop caret doesn't depend on focus or blinking. A negative m_dropPosition fails the
    // first test and draws nothing.
    if (m_dropPosition >= m_shown.first() && m_dropPosition <= m_shown.end())
        m_shown.layout().drawCursor(&painter, topLeft, m_shown.layoutIndex(m_dropPosition), cursorWidth);
}

void EntryEditBox::resizeEvent(QResizeEvent* event)
{
    // The old layout was made for the old width, and ensureLayout would keep it if its start
    // stayed the same.
    m_shown.clear();
    m_scrollDirty = true;
    QWidget::resizeEvent(event);
}

void EntryEditBox::changeEvent(QEvent* event)
{
    switch (event->type()) {
    // These change the text's measurements, so the layout and the size hints go stale; the group
    // below needs only a repaint.
    case QEvent::FontChange:
    case QEvent::StyleChange:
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
    // Polishing may change the font, so it comes before measuring.
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = std::max(metrics.height(), kLeastTextHeight) + 2 * kVerticalMargin;
    // An "x" 7 pixels wide gives 7 * 17 + 4 = 123 pixels.
    const int width = metrics.horizontalAdvance(u'x') * kDefaultWidthInX + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize EntryEditBox::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    // The font's leading counts only where it exceeds the two margins: a height of 15 gives 18
    // with a leading of 3, but 17 with none.
    const int height = metrics.height() + std::max(2 * kVerticalMargin, metrics.leading());
    const int width = metrics.maxWidth();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

int EntryEditBox::positionAtX(int x)
{
    ensureLayout();
    return m_shown.positionAt(x - lineRect().left());
}

int EntryEditBox::lastPositionShown()
{
    // The layout reaches further than the box; the position nearest the right edge may lie past it.
    const int lastWidth = lineRect().width() - 1;
    const int nearest = positionAtX(lineRect().right());
    return m_shown.xOf(nearest) > lastWidth ? previousCharacterPosition(m_text.text(), nearest) : nearest;
}

int EntryEditBox::cursorPositionAt(const QPoint& point)
{
    return positionAtX(point.x());
}

// The area is wider than the caret, which timerEvent relies on to repaint all of it. A caret 1
// wide at x 40 gives 10 pixels, from 35 to 44.
QRect EntryEditBox::cursorRect()
{
    ensureLayout();
    const QRect line = lineRect();
    const qreal x = m_shown.layout().lineAt(0).cursorToX(m_shown.layoutIndex(m_text.caret()) + m_preeditCaret);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(line.left() + qRound(x) - 5, line.top(), cursorWidth + 9, line.height() + 1);
}

// Gives a null rectangle for a position out of view, the end position included, and at least one
// pixel of width for a character that takes up none.
QRect EntryEditBox::characterRect(int position)
{
    ensureLayout();
    if (position < m_shown.first() || position >= m_shown.end())
        return QRect();
    const QRect line = lineRect();
    const qreal left = m_shown.xOf(position);
    const qreal right = m_shown.xOf(nextCharacterPosition(m_text.text(), position));
    return QRect(line.left() + qRound(left), line.top(), std::max(1, qRound(right - left)), line.height());
}

// ----- The caret's blinking --------------------------------------------------------------------------------

bool EntryEditBox::showsCaret() const
{
    return hasFocus() && !m_readOnly && m_caretOn && !m_preeditHidesCaret;
}

void EntryEditBox::restartBlinking()
{
    // The caret is lit at once and the timer starts afresh, so it stays visible for a full half
    // period after each call.
    m_caretOn = true;
    if (!hasFocus() || m_readOnly) {
        m_blinkTimer.stop();
        return;
    }
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 1000 ms toggles the caret every 500. Below 2 the half would be 0, so the
    // timer is stopped and the caret stays lit.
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
    if (event->timerId() == m_blinkTimer.timerId()) {
        m_caretOn = !m_caretOn;
        update(cursorRect());
    } else if (event->timerId() == m_dragScrollTimer.timerId()) {
        dragSelect();
    } else if (event->timerId() == m_tripleClickTimer.timerId()) {
        // The timer would go on firing, so its first tick stops it, which ends the wait for a
        // third click.
        m_tripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}
