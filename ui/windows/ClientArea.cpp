/*
 * Turns resize and mouse-move events into signals.
 */
#include "windows/ClientArea.h"

#include <QMouseEvent>

ClientArea::ClientArea(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves would arrive only with a button held.
    setMouseTracking(true);
}

void ClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void ClientArea::mouseMoveEvent(QMouseEvent* event)
{
    emit pointerMoved();
    event->accept();
}
