#pragma once

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class WindowServices;

// The About box: a borderless, fixed-size modal box that names the program and its version. It opens in
// the middle of the screen with a beep, is dragged by any part but its button with the left mouse button,
// and is pulled back inside the screen when the button is released. OK is its default and cancel button.
// One box per opening: create it, exec() it, let it go.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Design sizes and places, in twips.
    static constexpr int kWidthTwips = 4095;
    static constexpr int kHeightTwips = 2655;

    // Loads the box: centred on the screen, the icon of the owner's window (the program icon without one),
    // and the beep. The owner is the main window, which takes no input while the box is open.
    explicit AboutBox(WindowServices& services, QWidget* owner = nullptr);

    QPushButton* background() const { return m_background; }
    QGroupBox* frame() const { return m_frame; }
    QLabel* iconLabel() const { return m_icon; }
    // Index 0 to 4: the version, the notice of authorship, the web address, the e-mail address, the readme.
    QLabel* infoLabel(int index) const { return m_infoLabels.at(std::size_t(index)); }
    QPushButton* okButton() const { return m_okButton; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drag, on points in twips relative to the box (or, forwarded from a control, to its container).
    void dragMouseDown(Qt::MouseButton button, QPointF twips);
    void dragMouseMove(Qt::MouseButtons buttons, QPointF twips);
    void dragMouseUp(Qt::MouseButton button, QPointF twips);
    void moveBy(QPointF twips);
    void fitAddressRow();
    void placeVersionInsideFrame();
    QRect twipsRect(int left, int top, int width, int height) const;
    QPointF twipsOf(QPointF pixels) const;

    WindowServices& m_services;
    QPushButton* m_background;
    QGroupBox* m_frame;
    QLabel* m_icon;
    std::array<QLabel*, 5> m_infoLabels{};
    QPushButton* m_okButton;
    // The press point of the current drag, in twips: y rounded to a whole twip.
    QPointF m_pressPoint;
};
