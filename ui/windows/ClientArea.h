#pragma once

#include <QWidget>

// The main window's inner area, which lays out the list, the edit box and the status line. It tells when it
// was resized and when the pointer moved over it or over a control that leaves pointer moves to it (the
// status line).
class ClientArea : public QWidget {
    Q_OBJECT

public:
    explicit ClientArea(QWidget* parent = nullptr);

signals:
    void resized();
    void pointerMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
