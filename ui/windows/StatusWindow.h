#pragma once

#include <QFrame>

class QLabel;
class WindowServices;

// The status window: one message, centred on the screen, shown while a long operation blocks the event loop.
// It has no title bar and no task bar button and never takes the focus; on X11 the window manager does not
// handle it. showMessage paints it before it returns, so the message is on the screen although the caller
// lets no events through.
class StatusWindow : public QFrame {
    Q_OBJECT

public:
    explicit StatusWindow(WindowServices& services, QWidget* parent = nullptr);

    // Sets the message (lines separated by CR LF) and sizes and centres the window to it. A line wider than
    // the screen is broken into lines that fit it, at blanks where it has them.
    void setText(const QString& text);
    QString text() const { return m_text; }
    QLabel* messageLabel() const { return m_messageLabel; }

    // setText, then shows the window without activating it and paints it at once.
    void showMessage(const QString& text);

signals:
    // After the message is on the screen.
    void messageShown(const QString& text);

private:
    void applySizingRule();
    void paintNow();

    WindowServices& m_services;
    QLabel* m_messageLabel = nullptr;
    QString m_text;
};
