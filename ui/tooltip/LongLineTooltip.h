#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class WindowServices;
class WrapLabel;

// The long-line tooltip: a frameless top-level window in the tooltip colours with a raised one-pixel edge,
// showing the text of its label near the mouse pointer. It never takes the activation or the keyboard
// focus. It hides itself when the pointer leaves the window it is attached to (the parent watch), moves over
// the tooltip, or after showTime() milliseconds (the show timer). Being a tooltip window it stays above every
// other window, so it also hides, and does not show, while the attached window is hidden, not active, or
// blocked by a modal dialog or message box: it never covers them. A close request only hides it until
// destroyTip(); after that the next close request deletes it, so an owner keeps it in a QPointer.
//
// The label shows the text wrapped at its width, but never more of it than the screen's available height
// holds: a longer text is cut after the last whole line that fits. Only that part is ever laid out, so an
// entry of a million characters costs what a screenful of it does.
class LongLineTooltip : public QWidget {
    Q_OBJECT
public:
    // The gap between the window's edge and the label, in pixels, set at load.
    static constexpr int kDefaultMargin = 3;
    // How long a shown tooltip stays, in milliseconds, set at load.
    static constexpr int kDefaultShowTime = 5000;
    // The parent watch polls the pointer this often, in milliseconds.
    static constexpr int kParentPollInterval = 5;
    // The label's width at creation, in twips.
    static constexpr int kInitialLabelWidthTwips = 5000;
    // The window's top-left corner lies this many pixels left of and below the pointer's hot spot.
    static constexpr int kPointerOffsetX = -2;
    static constexpr int kPointerOffsetY = 18;

    explicit LongLineTooltip(WindowServices& services);
    ~LongLineTooltip() override;

    // The whole text; the label gets the part of it that fits the screen's available height, and gets it
    // again for a new width, font or screen when the tooltip is next placed.
    void setText(const QString& text);
    QString text() const;
    // Pixels; moves the label to (value, value). The window is resized when it is next placed.
    void setMargin(int value);
    int margin() const { return m_margin; }
    // The text and background colours; at first the palette's tooltip colours.
    void setTextColor(const QColor& color);
    QColor textColor() const;
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    // Milliseconds; the interval of the show timer.
    void setShowTime(int milliseconds);
    int showTime() const;

    // Shows the tooltip at the mouse pointer, unless it is visible already, its text is empty, destroyTip()
    // has run, or the attached window is hidden, not the active window or blocked by a modal widget; a
    // visible tooltip is not moved. Pushed back onto the screen at the right and bottom edges only, then off
    // the area kept clear (keepClearOf).
    void showTip();
    // The widget whose area the tooltip never covers: the list of entries, whose rows the text would seem
    // to belong to. A tooltip placed over it goes below it, or above it when only that side has room, with
    // fewer lines when neither side has room for all of them. Null, as at the start: anywhere.
    void keepClearOf(QWidget* widget);
    // Attaches the tooltip to the window whose outer rectangle it watches, and whose hiding, deactivation and
    // blocking by a modal widget hide it. Before this the tooltip shows whatever the other windows do.
    void attachTo(QWidget& window);
    // Hides the window; both timers stop until the next showing.
    void hideTip();
    // The same as hideTip(), setText(text) and showTip() in a row; a tooltip that stays shown is not
    // unmapped and mapped again but updated where it is, moved to the pointer and raised, with its timers
    // started again, so that a key in a long entry repaints only the lines that changed.
    void showAgainWithText(const QString& text);
    // Hides the window for good: the next close request deletes it.
    void destroyTip();

    // The owner sets the label's width and font directly.
    WrapLabel* label() const { return m_label; }
    // Polls the pointer while the tooltip is shown, to hide it once the pointer leaves the attached window.
    QTimer* parentWatch() { return &m_parentWatch; }
    QTimer* showTimer() { return &m_showTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void watchParent();
    // Sizes the window around the label, giving the label its part of the text first, and puts it at the
    // pointer.
    void updatePosition();
    // Gives the label the text, or the start of it that fills the screen's available height.
    void fitLabel();
    // Gives the label the text, or the start of it no taller than maxHeight pixels (one line at least).
    void fitLabelTo(int maxHeight);
    // Moves the placed window off the area kept clear, to the side with room for it.
    void moveOffKeptClear();
    // Places and sizes the window at the pointer, pushed back onto the screen at the right and bottom.
    void placeAtPointer();
    bool attachedWindowInFront() const;

    WindowServices& m_services;
    WrapLabel* m_label;
    QString m_text;
    QTimer m_parentWatch;
    QTimer m_showTimer;
    int m_margin = 0;
    QPointer<QWidget> m_attachedWindow;
    QPointer<QWidget> m_keptClear;
    bool m_destroying = false;
};
