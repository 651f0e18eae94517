/*
 * Turns text into rows held in m_lines, sizes the widget to them and paints them itself. A change
 * of text, width or font takes the same path: rewrap() refreshes the rows and marks the changed
 * ones for repainting, then fitHeight() reads those rows to set the height, so the order matters.
 * Painting only reads the rows, placing row i at i * lineStep(), the same spacing rewrap() uses
 * for its dirty area.
 */
#include "tooltip/WrapLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <cmath>

WrapLabel::WrapLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
}

void WrapLabel::setText(const QString& text, int maxLines)
{
    m_text = text;
    m_maxLines = std::max(1, maxLines);
    rewrap();
    fitHeight();
    // The label does not hand its text to QLabel, whose own layout of it is what it avoids; a screen
    // reader still reads what it shows.
    setAccessibleName(this->text());
}

QString WrapLabel::text() const
{
    return showsWholeText() ? m_text : m_text.first(m_lines.shownLength());
}

void WrapLabel::setWidth(int width)
{
    // A hidden widget gets its resize event only when shown, so the wrapping is also done here for
    // height() to be right at once.
    resize(width, height());
    rewrap();
    fitHeight();
}

qreal WrapLabel::lineStep() const
{
    const QFontMetricsF metrics(font(), const_cast<WrapLabel*>(this));
    return metrics.height() + metrics.leading();
}

int WrapLabel::heightOf(const WrappedLines& lines) const
{
    // An empty label keeps the height of one line, as an auto-sized label of the default font does; the
    // lines are spaced as a label spaces them, the leading between them.
    const qsizetype count = lines.lines().size();
    if (m_text.isEmpty() || count == 0)
        return fontMetrics().height();
    const QFontMetricsF metrics(font(), const_cast<WrapLabel*>(this));
    // Three lines of height 15 and leading 1 give 3 * 15 + 2 * 1 = 47.
    return int(std::ceil(count * metrics.height() + (count - 1) * metrics.leading()));
}

int WrapLabel::heightForWidth(int width) const
{
    if (width == this->width())
        return heightOf(m_lines);
    // Another width is measured in a temporary, leaving the rows on display untouched.
    WrappedLines lines;
    lines.wrap(m_text, font(), width, m_maxLines, const_cast<WrapLabel*>(this));
    return heightOf(lines);
}

void WrapLabel::rewrap()
{
    const auto [first, end] = m_lines.wrap(m_text, font(), width(), m_maxLines, this);
    if (first < end) {
        const qreal step = lineStep();
        // Rounded outwards to cover partly touched pixels: row 1 at a step of 16.5 spans 16 to 33.
        const int top = int(std::floor(first * step));
        const int bottom = int(std::ceil(end * step));
        update(QRect(0, top, width(), bottom - top));
    }
}

void WrapLabel::fitHeight()
{
    const int wanted = heightOf(m_lines);
    if (wanted != height())
        resize(width(), wanted);
}

void WrapLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const qreal step = lineStep();
    const std::vector<WrappedLines::Line>& lines = m_lines.lines();
    const QRect area = event->rect();
    const int first = std::max(0, int(std::floor(area.top() / step)));
    // Each row has its own layout, hence lineAt(0).
    for (int i = first; i < int(lines.size()) && i * step <= area.bottom(); ++i)
        lines[i].layout->lineAt(0).draw(&painter, QPointF(0, i * step));
}

void WrapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // The height-only resize from fitHeight() stops here instead of wrapping again.
    if (event->size().width() != event->oldSize().width()) {
        rewrap();
        fitHeight();
    }
}

void WrapLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        rewrap();
        fitHeight();
        update();
    }
}
