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
class AboutNames : public QDialog {
    Q_OBJECT
public:
    // Design sizes and places, in twips.
    static constexpr int kWidthTwips = 4095;
    static constexpr int kHeightTwips = 2655;

    // Loads the box: centred on the screen, the icon of the owner's window (the program icon without one),
    // and the beep. The owner is the main window, which takes no input while the box is open.
    explicit AboutNames(WindowServices& services, QWidget* owner = nullptr);

    QPushButton* AboutBack() const { return m_aboutBack; }
    QGroupBox* Frame() const { return m_frame; }
    QLabel* AIcon() const { return m_icon; }
    // Index 0 to 4: the version, the notice of authorship, the web address, the e-mail address, the readme.
    QLabel* About(int index) const { return m_about.at(std::size_t(index)); }
    QPushButton* OK() const { return m_ok; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drag, on points in twips relative to the box (or, forwarded from a control, to its container);
    // buttons as the mouse reports them: 1 left, 2 right, 4 middle.
    void dragMouseDown(int button, double x, double y);
    void dragMouseMove(int buttons, double x, double y);
    void dragMouseUp(int button, double x, double y);
    void moveBy(double x, double y);
    void fitAddressRow();
    QRect twipsRect(int left, int top, int width, int height) const;

    WindowServices& m_services;
    QPushButton* m_aboutBack;
    QGroupBox* m_frame;
    QLabel* m_icon;
    std::array<QLabel*, 5> m_about{};
    QPushButton* m_ok;
    // The press point of the current drag: x as received, y rounded to a whole twip.
    float m_pressX = 0;
    qint16 m_pressY = 0;
};
