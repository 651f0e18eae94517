#include "tooltip/WrappedLines.h"

#include "textlayout/GrowingStretch.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>
#include <cstring>

namespace {

// The characters a line is first laid out with, as a multiple of those of an average width that fill it:
// a line of ordinary text ends within them, and a longer one takes another, doubled, step.
constexpr qreal kLineGuessFactor = 2;
constexpr qsizetype kFewestPerLine = 16;

// The label breaks lines at line feeds and takes carriage returns and tabs for spaces.
QString laidOutText(QStringView text)
{
    QString laidOut = text.toString();
    for (QChar& ch : laidOut) {
        if (ch == u'\n')
            ch = QChar::LineSeparator;
        else if (ch == u'\r' || ch == u'\t')
            ch = u' ';
    }
    return laidOut;
}

// A line holding a word longer than the line is laid out only this many times its width: the rest of the
// word runs past the label's edge and is never drawn, and the glyphs near the cut are far from the edge.
constexpr qreal kOverlongWordLaidOutWidths = 2;
// The characters before a stretch's start that the look for the next break opportunity takes in, for the
// rules that look back; and how many it looks through at first.
constexpr qsizetype kBreakContext = 64;
constexpr qsizetype kFirstBreakReach = 4096;

// The first line break opportunity at or after from in text, as the label's wrapping sees it (the whole
// text's end counts as one): where a line that reaches from ends. Looks through stretches that grow until
// one holds an opportunity before its own end.
bool isAsciiLetterOrDigit(QChar ch)
{
    const char16_t code = ch.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z');
}

qsizetype nextBreakOpportunity(const QString& text, qsizetype from)
{
    const qsizetype size = text.size();
    // Between two letters or digits of ASCII there is never an opportunity (UAX #14: AL × AL, AL × NU,
    // NU × AL, NU × NU): a run of them, a word of millions of letters, is passed over a character at a time
    // rather than through the finder, which looks up every character's properties.
    while (from > 0 && from < size && isAsciiLetterOrDigit(text.at(from - 1)) && isAsciiLetterOrDigit(text.at(from)))
        ++from;
    if (from >= size)
        return size;
    const qsizetype start = std::max<qsizetype>(0, from - kBreakContext);
    for (qsizetype reach = kFirstBreakReach;; reach *= 2) {
        qsizetype end = std::min(size, from + reach);
        if (end < size && text.at(end - 1).isHighSurrogate())
            ++end;
        const QString stretch = laidOutText(QStringView(text).mid(start, end - start));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, stretch);
        finder.setPosition(int(from - start));
        const qsizetype found = finder.isAtBoundary() ? finder.position() : qsizetype(finder.toNextBoundary());
        if (found >= 0 && start + found < end)
            return start + found;
        if (end == size)
            return size;
    }
}

// Texts are compared a block at a time (memcmp is vectorised), then a character at a time within the block
// that differs: an edit of an entry of a million characters compares it in well under a millisecond.
constexpr qsizetype kCompareBlock = 64;

qsizetype commonPrefix(const QString& a, const QString& b)
{
    const qsizetype size = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    qsizetype length = 0;
    while (length + kCompareBlock <= size && std::memcmp(x + length, y + length, kCompareBlock * sizeof(QChar)) == 0)
        length += kCompareBlock;
    while (length < size && x[length] == y[length])
        ++length;
    return length;
}

qsizetype commonSuffix(const QString& a, const QString& b, qsizetype limit)
{
    const QChar* endA = a.constData() + a.size();
    const QChar* endB = b.constData() + b.size();
    qsizetype length = 0;
    while (length + kCompareBlock <= limit && std::memcmp(endA - length - kCompareBlock, endB - length - kCompareBlock,
                                                          kCompareBlock * sizeof(QChar)) == 0)
        length += kCompareBlock;
    while (length < limit && endA[-1 - length] == endB[-1 - length])
        ++length;
    return length;
}

} // namespace

WrappedLines::WrappedLines() = default;
WrappedLines::~WrappedLines() = default;
WrappedLines::WrappedLines(WrappedLines&&) noexcept = default;
WrappedLines& WrappedLines::operator=(WrappedLines&&) noexcept = default;

void WrappedLines::clear()
{
    m_lines.clear();
    m_text.clear();
    m_width = -1;
}

qsizetype WrappedLines::shownLength() const
{
    return m_lines.empty() ? 0 : m_lines.back().start + m_lines.back().length;
}

WrappedLines::Line WrappedLines::wrapLine(qsizetype start) const
{
    const qsizetype size = m_text.size();
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    Line wrapped;
    const auto layOutStretch = [&](qsizetype count) {
        qsizetype end = std::min(size, start + count);
        if (end < size && m_text.at(end - 1).isHighSurrogate())
            ++end;
        auto layout =
            std::make_unique<QTextLayout>(laidOutText(QStringView(m_text).mid(start, end - start)), m_font, m_device);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid())
            line.setLineWidth(m_width);
        layout->endLayout();
        const qsizetype length = line.isValid() ? line.textLength() : 0;
        // A line that took all of the stretch might have gone on: only one that ends before it, or at the
        // end of the text, ends where the whole text would end it.
        if (start + length < end || end == size) {
            wrapped = {start, length, std::move(layout)};
            return true;
        }
        // One that took all of the stretch and is far wider than the line holds a word longer than the line,
        // which goes on past the stretch: laying out the rest of it (a line of millions of letters without a
        // space) would only add glyphs past the label's edge. Its end is found from the text's break
        // opportunities instead. A right-to-left line shows its end, not its start, at the edge, and is
        // laid out whole.
        if (line.isValid() && line.naturalTextWidth() >= kOverlongWordLaidOutWidths * m_width &&
            !layout->text().isRightToLeft()) {
            wrapped = {start, nextBreakOpportunity(m_text, end) - start, std::move(layout)};
            return true;
        }
        return false;
    };
    layOutGrowingStretch(m_width, QFontMetricsF(m_font, m_device).averageCharWidth(), kLineGuessFactor, kFewestPerLine,
                         layOutStretch);
    return wrapped;
}

std::pair<int, int> WrappedLines::wrap(const QString& text, const QFont& font, int width, int maxLines,
                                       QPaintDevice* device)
{
    const bool sameLayout = width == m_width && maxLines == m_maxLines && font == m_font && device == m_device;
    const QString old = m_text;
    m_text = text;
    m_font = font;
    m_width = width;
    m_maxLines = maxLines;
    m_device = device;

    std::vector<Line> oldLines = std::move(m_lines);
    m_lines.clear();
    qsizetype delta = 0;
    qsizetype newChangeEnd = 0;
    int restart = 0;
    if (sameLayout) {
        const qsizetype prefix = commonPrefix(old, text);
        if (prefix == old.size() && prefix == text.size()) {
            m_lines = std::move(oldLines);
            return {0, 0};
        }
        const qsizetype suffix = commonSuffix(old, text, std::min(old.size(), text.size()) - prefix);
        delta = text.size() - old.size();
        newChangeEnd = text.size() - suffix;
        // The line holding the change, and the one before it, whose last word may now fit on it or no
        // longer fit; the lines before those end where they did.
        const auto holding = std::upper_bound(oldLines.begin(), oldLines.end(), prefix,
                                              [](qsizetype at, const Line& line) { return at < line.start; });
        restart = std::max(0, int(holding - oldLines.begin()) - 2);
        restart = std::min(restart, int(oldLines.size()));
        for (int i = 0; i < restart; ++i)
            m_lines.push_back(std::move(oldLines[i]));
    }

    int changedEnd = -1;
    qsizetype start = m_lines.empty() ? 0 : m_lines.back().start + m_lines.back().length;
    while (int(m_lines.size()) < maxLines && start < text.size()) {
        m_lines.push_back(wrapLine(start));
        start = m_lines.back().start + m_lines.back().length;
        if (sameLayout && start >= newChangeEnd && start < text.size()) {
            // After the change the text is the old one, shifted: a line starting where one started before
            // begins the same lines as before.
            const qsizetype oldStart = start - delta;
            const auto same = std::lower_bound(oldLines.begin(), oldLines.end(), oldStart,
                                               [](const Line& line, qsizetype at) { return line.start < at; });
            if (same != oldLines.end() && same->start == oldStart && same->layout) {
                // Lines that come to another row than before have changed their place, and so have all after.
                const bool samePlaces = same - oldLines.begin() == std::ptrdiff_t(m_lines.size());
                changedEnd = samePlaces ? int(m_lines.size()) : -1;
                for (auto line = same; line != oldLines.end() && int(m_lines.size()) < maxLines; ++line) {
                    line->start += delta;
                    m_lines.push_back(std::move(*line));
                }
                start = m_lines.back().start + m_lines.back().length;
                break;
            }
        }
    }
    // An edit that took lines away brings lines into view that the old ones, cut at maxLines, never held.
    while (int(m_lines.size()) < maxLines && start < text.size()) {
        m_lines.push_back(wrapLine(start));
        start = m_lines.back().start + m_lines.back().length;
        changedEnd = -1;
    }
    // A line feed at the very end starts one more, empty, line; the old lines taken over may hold it already.
    if (start == text.size() && !text.isEmpty() && text.back() == u'\n' && int(m_lines.size()) < maxLines &&
        m_lines.back().start != text.size())
        m_lines.push_back(wrapLine(start));
    if (changedEnd < 0)
        changedEnd = int(std::max(m_lines.size(), oldLines.size()));
    return {restart, changedEnd};
}
