#include "tooltip/LongLineTooltip.h"

#include "platform/WindowServices.h"
#include "tooltip/WrapLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

LongLineTooltip::LongLineTooltip(WindowServices& services)
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_services(services)
    , m_label(new WrapLabel(this))
{
    setObjectName(QStringLiteral("LongLineTooltip"));
    // Showing the tooltip must leave the main window active and its edit box focused.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // Moves over the tooltip hide it, also with no button held; moves over the label reach the window.
    setMouseTracking(true);

    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setAutoFillBackground(false);
    m_label->move(0, 0);
    m_label->setWidth(services.twipsToPixelsX(kInitialLabelWidthTwips));
    setBackgroundColor(palette().color(QPalette::Active, QPalette::ToolTipBase));
    setTextColor(palette().color(QPalette::Active, QPalette::ToolTipText));

    m_parentWatch.setObjectName(QStringLiteral("parentWatch"));
    m_parentWatch.setInterval(kParentPollInterval);
    connect(&m_parentWatch, &QTimer::timeout, this, &LongLineTooltip::watchParent);

    m_showTimer.setObjectName(QStringLiteral("showTimer"));
    connect(&m_showTimer, &QTimer::timeout, this, &LongLineTooltip::hideTip);

    setMargin(kDefaultMargin);
    setShowTime(kDefaultShowTime);
}

LongLineTooltip::~LongLineTooltip() = default;

void LongLineTooltip::setText(const QString& text)
{
    m_text = text;
    fitLabel();
}

QString LongLineTooltip::text() const
{
    return m_text;
}

void LongLineTooltip::fitLabel()
{
    fitLabelTo(std::max(0, m_services.availableScreenSize().height() - 2 * m_margin));
}

void LongLineTooltip::fitLabelTo(int maxHeight)
{
    const QFontMetrics metrics(m_label->font());
    int maxLines = std::max(1, (maxHeight + metrics.leading()) / std::max(1, metrics.lineSpacing()));
    m_label->setText(m_text, maxLines);
    // Should the lines still come out taller than the screen, the label drops lines until they fit.
    while (maxLines > 1 && m_label->height() > maxHeight)
        m_label->setText(m_text, --maxLines);
}

void LongLineTooltip::setMargin(int value)
{
    m_margin = value;
    m_label->move(value, value);
}

void LongLineTooltip::setTextColor(const QColor& color)
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
}

QColor LongLineTooltip::textColor() const
{
    return m_label->palette().color(QPalette::WindowText);
}

void LongLineTooltip::setBackgroundColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

QColor LongLineTooltip::backgroundColor() const
{
    return palette().color(QPalette::Window);
}

void LongLineTooltip::setShowTime(int milliseconds)
{
    m_showTimer.setInterval(milliseconds);
}

int LongLineTooltip::showTime() const
{
    return m_showTimer.interval();
}

void LongLineTooltip::showTip()
{
    // Called on every mouse move over the main window: these tests come first. After destroyTip the tooltip
    // stays hidden until it goes.
    if (isVisible() || m_text.isEmpty() || m_destroying || !attachedWindowInFront())
        return;
    placeAtPointer();
    // Mapping a window puts it at the top of the stacking order, without activating it.
    show();
    // Restarted on each showing, so every tooltip gets its whole time.
    m_showTimer.start();
    m_parentWatch.start();
}

void LongLineTooltip::showAgainWithText(const QString& text)
{
    if (!isVisible() || text.isEmpty() || m_destroying || !attachedWindowInFront()) {
        hideTip();
        setText(text);
        showTip();
        return;
    }
    // What hiding and showing again would leave: the new text, at the pointer, on top, with its whole
    // time; only the lines that changed are painted again.
    setText(text);
    placeAtPointer();
    raise();
    m_showTimer.start();
    m_parentWatch.start();
}

void LongLineTooltip::placeAtPointer()
{
    updatePosition();
    // Only the right and bottom edges are corrected; near the left or top edge the tooltip may start a
    // little off the screen.
    const QSize screen = m_services.screenSize();
    QPoint place = pos();
    if (place.x() + width() > screen.width())
        place.setX(screen.width() - width());
    if (place.y() + height() > screen.height())
        place.setY(screen.height() - height());
    move(place);
    moveOffKeptClear();
}

void LongLineTooltip::keepClearOf(QWidget* widget)
{
    m_keptClear = widget;
}

void LongLineTooltip::moveOffKeptClear()
{
    if (!m_keptClear || !m_keptClear->isVisible())
        return;
    const QRect clear(m_keptClear->mapToGlobal(QPoint(0, 0)), m_keptClear->size());
    if (!geometry().intersects(clear))
        return;
    // Below first, where the pointer offset puts a tooltip anyway; above when only there it fits whole.
    const int below = m_services.screenSize().height() - (clear.bottom() + 1);
    const int above = clear.top();
    const bool goBelow = height() <= below || (height() > above && below >= above);
    const int room = goBelow ? below : above;
    if (height() > room) {
        fitLabelTo(std::max(0, room - 2 * m_margin));
        resize(m_label->width() + 2 * m_margin, m_label->height() + 2 * m_margin);
    }
    move(x(), goBelow ? clear.bottom() + 1 : clear.top() - height());
}

void LongLineTooltip::attachTo(QWidget& window)
{
    if (m_attachedWindow)
        m_attachedWindow->removeEventFilter(this);
    m_attachedWindow = window.window();
    m_attachedWindow->installEventFilter(this);
}

bool LongLineTooltip::attachedWindowInFront() const
{
    if (!m_attachedWindow)
        return true;
    return m_attachedWindow->isVisible() && !m_attachedWindow->isMinimized() && m_attachedWindow->isActiveWindow() &&
           !QApplication::activeModalWidget();
}

bool LongLineTooltip::eventFilter(QObject* watched, QEvent* event)
{
    // The attached window's own events say when something else comes in front of it, whatever the window
    // system does with the activation: WindowBlocked as a modal dialog or message box opens over it, sent
    // while the dialog is being shown; Hide when it goes (during a load, behind the status window);
    // WindowDeactivate when another window takes the activation.
    if (watched == m_attachedWindow) {
        switch (event->type()) {
        case QEvent::WindowBlocked:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            hideTip();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LongLineTooltip::hideTip()
{
    hide();
}

void LongLineTooltip::updatePosition()
{
    // The offsets and the margin are whole pixels, so the window's twips convert back without loss.
    fitLabel();
    const QPoint pointer = m_services.cursorPos();
    setGeometry(pointer.x() + kPointerOffsetX, pointer.y() + kPointerOffsetY, m_label->width() + 2 * m_margin,
                m_label->height() + 2 * m_margin);
}

void LongLineTooltip::destroyTip()
{
    m_destroying = true;
    hide();
}

void LongLineTooltip::hideEvent(QHideEvent* event)
{
    // A hidden tooltip has nothing to hide: polling the pointer every few milliseconds would keep an idle
    // editor awake (a round trip to the X server each time) for nothing.
    m_parentWatch.stop();
    m_showTimer.stop();
    QWidget::hideEvent(event);
}

void LongLineTooltip::paintEvent(QPaintEvent*)
{
    // The raised edge, one pixel wide: light along the top and left, dark along the right and bottom, the
    // dark lines drawn last so that they own the top-right and bottom-left corners.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor light = palette().color(QPalette::Active, QPalette::Midlight);
    const QColor dark = palette().color(QPalette::Active, QPalette::Shadow);
    painter.fillRect(QRect(0, 0, w, 1), light);
    painter.fillRect(QRect(0, 0, 1, h), light);
    painter.fillRect(QRect(w - 1, 0, 1, h), dark);
    painter.fillRect(QRect(0, h - 1, w, 1), dark);
}

void LongLineTooltip::mouseMoveEvent(QMouseEvent* event)
{
    hideTip();
    event->accept();
}

void LongLineTooltip::closeEvent(QCloseEvent* event)
{
    hide();
    if (!m_destroying) {
        event->ignore();
        return;
    }
    event->accept();
    deleteLater();
}

void LongLineTooltip::watchParent()
{
    if (!m_attachedWindow)
        return;
    const QPoint pointer = m_services.cursorPos();
    const QRect outer = m_services.windowRect(m_attachedWindow);
    // The window system's rectangles end one past the last pixel, and a pointer on that right or bottom
    // coordinate still counts as inside.
    const int right = outer.x() + outer.width();
    const int bottom = outer.y() + outer.height();
    if (pointer.x() < outer.x() || pointer.x() > right || pointer.y() < outer.y() || pointer.y() > bottom)
        close();
}
