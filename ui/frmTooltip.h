#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class WindowServices;
class WrapLabel;

// The long-line tooltip: a frameless top-level window in the tooltip colour with a raised one-pixel edge,
// showing the text of lblTip near the mouse pointer. It never takes the activation or the keyboard focus.
// It hides itself when the pointer leaves its parent window (tmrParent), moves over the tooltip, or after
// ShowTime milliseconds (tmrShow). A close request only hides it until DestroyTip(); after that the next
// close request deletes it, so an owner keeps it in a QPointer.
class frmTooltip : public QWidget {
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

    explicit frmTooltip(WindowServices& services);
    ~frmTooltip() override;

    void setText(const QString& text);
    QString text() const;
    // Pixels; moves lblTip to (value, value) pixels. The window is resized at the next UpdatePos().
    void setMargin(qint16 value);
    qint16 margin() const;
    void setToolFont(const QString& name);
    QString toolFont() const;
    // Colour values (ColorValue.h): an RGB value, or a system colour with the top bit set.
    void setToolForeColor(quint32 value);
    quint32 toolForeColor() const;
    void setToolBackColor(quint32 value);
    quint32 toolBackColor() const;
    // Milliseconds; the interval of tmrShow.
    void setShowTime(qint32 milliseconds);
    qint32 showTime() const;

    // Shows the tooltip at the mouse pointer, unless it is visible already, its text is empty or DestroyTip()
    // has run; a visible tooltip is not moved. Pushed back onto the screen at the right and bottom edges only.
    void ShowTip();
    // Binds the tooltip to the window whose outer rectangle it watches.
    void CreateTip(QWidget& parentWindow);
    // Hides the window; the timers go on.
    void HideTip();
    // Places and sizes the window at the mouse pointer around lblTip.
    void UpdatePos();
    // Hides the window for good: the next close request deletes it.
    void DestroyTip();

    void setToolFontBold(bool bold);
    bool toolFontBold() const;
    void setToolFontItalic(bool italic);
    bool toolFontItalic() const;
    // Points.
    void setToolFontSize(float points);
    float toolFontSize() const;

    // The owner sets the label's width and font directly.
    WrapLabel* lblTip() const { return m_lblTip; }
    QTimer* tmrParent() { return &m_tmrParent; }
    QTimer* tmrShow() { return &m_tmrShow; }
    bool isDestroying() const { return m_destroying; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void watchParent();

    WindowServices& m_services;
    WrapLabel* m_lblTip;
    QTimer m_tmrParent;
    QTimer m_tmrShow;
    qint16 m_margin = 0;
    quint32 m_foreColor;
    quint32 m_backColor;
    QPointer<QWidget> m_parentWindow;
    bool m_destroying = false;
};
