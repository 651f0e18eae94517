/*
 * Lays out a stretch of a one-line text with QTextLayout and converts between positions in the
 * whole text, indexes in the stretch and x coordinates. layOut sets the stretch's bounds and the
 * preedit's place, and the conversions read them, so their answers hold for the last text laid
 * out. firstShowingUpTo works from the other end on a layout of its own and yields a start that
 * can be passed to layOut. Both retry with a larger count until their callback returns true.
 */
#include "editbox/ShownTextLayout.h"

#include "textlayout/GrowingStretch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>
#include <functional>

namespace {

// The characters laid out at first for a width, as a multiple of the width in average characters: enough
// for ordinary text at once; narrow text takes another, doubled, step.
constexpr qreal kFirstGuessFactor = 1.5;
constexpr qsizetype kFewestLaidOut = 32;

// What the box shows of a character: controls and line separators as spaces, as a line edit draws them
// (so a font without their glyphs draws no boxes); the length stays, and so do the positions.
QString shownText(QStringView text)
{
    QString shown = text.toString();
    for (QChar& ch : shown) {
        const char16_t code = ch.unicode();
        if ((code < 0x20 && code != u'\t') || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator ||
            ch == QChar::ObjectReplacementCharacter)
            ch = QChar(u' ');
    }
    return shown;
}

// Never ends a stretch between the two halves of a surrogate pair.
int endOutsidePair(const QString& text, int end)
{
    // With a pair at indexes 4 and 5, an end of 5 would keep only its first half, so it becomes 6.
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate())
        return end + 1;
    return end;
}

int startOutsidePair(const QString& text, int start)
{
    if (start > 0 && start < text.size() && text.at(start).isLowSurrogate())
        return start - 1;
    return start;
}

void layOutGrowing(qreal width, const QFont& font, const std::function<bool(qsizetype count)>& layOutStretch)
{
    layOutGrowingStretch(width, QFontMetricsF(font).averageCharWidth(), kFirstGuessFactor, kFewestLaidOut,
                         layOutStretch);
}

void layOutLine(QTextLayout& layout, const QString& text, const QFont& font, int preeditIndex = -1,
                const QString& preedit = QString())
{
    layout.clearLayout();
    layout.setText(text);
    layout.setPreeditArea(preeditIndex, preedit);
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    // Without this flag naturalTextWidth leaves out spaces at the end, and a stretch ending in
    // them would measure too narrow.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

} // namespace

void ShownTextLayout::layOut(const QString& text, int first, qreal width, const QFont& font, int preeditPosition,
                             const QString& preedit)
{
    const int size = int(text.size());
    m_first = std::clamp(first, 0, size);
    m_preeditLength = preeditPosition >= 0 ? int(preedit.size()) : 0;
    layOutGrowing(width, font, [&](qsizetype count) {
        m_end = endOutsidePair(text, int(std::min<qsizetype>(size, m_first + count)));
        // Decided anew at each step, as m_end grows: a preedit beyond a short stretch comes in
        // with a longer one, or stays out if the width fills first.
        m_preeditPosition = preeditPosition >= m_first && preeditPosition <= m_end ? preeditPosition : -1;
        layOutLine(m_layout, shownText(QStringView(text).mid(m_first, m_end - m_first)), font,
                   m_preeditPosition < 0 ? -1 : m_preeditPosition - m_first,
                   m_preeditPosition < 0 ? QString() : preedit);
        return m_end >= size || this->width() >= width;
    });
    m_laidOut = true;
}

void ShownTextLayout::clear()
{
    // Only the flag changes; the old layout and bounds stay until the next layOut.
    m_laidOut = false;
}

qreal ShownTextLayout::width() const
{
    return m_layout.lineCount() > 0 ? m_layout.lineAt(0).naturalTextWidth() : 0;
}

int ShownTextLayout::layoutIndex(int position) const
{
    const int index = std::clamp(position, m_first, m_end) - m_first;
    // With m_first 10 and a preedit of 3 at 12, position 12 gives index 2, before the preedit, and
    // 13 gives 3 + 3 = 6.
    return m_preeditPosition >= 0 && position > m_preeditPosition ? index + m_preeditLength : index;
}

qreal ShownTextLayout::xOf(int position) const
{
    if (m_layout.lineCount() == 0)
        return 0;
    return m_layout.lineAt(0).cursorToX(layoutIndex(position));
}

int ShownTextLayout::positionAt(qreal x) const
{
    if (m_layout.lineCount() == 0)
        return m_first;
    int index = m_layout.lineAt(0).xToCursor(x);
    // The reverse of layoutIndex: in that example indexes 3 to 5, inside or just after the
    // preedit, all give position 12, and 6 gives 13.
    if (m_preeditPosition >= 0 && index > m_preeditPosition - m_first)
        index = std::max(m_preeditPosition - m_first, index - m_preeditLength);
    return std::clamp(m_first + index, m_first, m_end);
}

int ShownTextLayout::firstShowingUpTo(const QString& text, int position, qreal width, const QFont& font)
{
    QTextLayout layout;
    int first = 0;
    layOutGrowing(width, font, [&](qsizetype count) {
        const int start = startOutsidePair(text, int(std::max<qsizetype>(0, position - count)));
        layOutLine(layout, shownText(QStringView(text).mid(start, position - start)), font);
        const QTextLine line = layout.lineAt(0);
        const qreal total = line.naturalTextWidth();
        // Too narrow while text remains before start, so a longer stretch is needed.
        if (start > 0 && total < width)
            return false;
        // The leftmost character boundary whose distance to position is at most width.
        const qreal from = total - width;
        int index = std::max(0, line.xToCursor(from, QTextLine::CursorBetweenCharacters));
        // xToCursor gives the nearest boundary, which may lie on either side of from. With total
        // 130 and width 100, from is 30: a boundary at 28 would leave 102 pixels, so this steps
        // right.
        while (index < position - start && line.cursorToX(index) < from)
            index = layout.nextCursorPosition(index);
        // Steps back left while the boundary before still fits, so that no character that has room
        // is dropped.
        while (index > 0) {
            const int before = layout.previousCursorPosition(index);
            if (line.cursorToX(before) < from)
                break;
            index = before;
        }
        first = start + index;
        return true;
    });
    return first;
}
