/*
 * Each change that can alter the wrapping, of text, width or font, ends in fitHeight(), which
 * resizes the label to the height it needs.
 */
#include "WrapLabel.h"

#include <QEvent>
#include <QResizeEvent>

WrapLabel::WrapLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
}

void WrapLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fitHeight();
}

void WrapLabel::setWidth(int width)
{
    resize(width, height());
    fitHeight();
}

void WrapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // The resize made by fitHeight() changes the height alone, so the event it causes stops here
    // instead of starting another round.
    if (event->size().width() != event->oldSize().width())
        fitHeight();
}

void WrapLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

void WrapLabel::fitHeight()
{
    // An empty label keeps the height of one line, as an auto-sized label of the default font does.
    const int wanted = text().isEmpty() ? fontMetrics().height() : heightForWidth(width());
    if (wanted != height())
        resize(width(), wanted);
}
