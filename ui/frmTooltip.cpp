#include "frmTooltip.h"

#include "ColorValue.h"
#include "WindowServices.h"
#include "WrapLabel.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

frmTooltip::frmTooltip(WindowServices& services)
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
    , m_services(services)
    , m_lblTip(new WrapLabel(this))
    , m_foreColor(ColorValue::system(ColorValue::kInfoText))
    , m_backColor(ColorValue::system(ColorValue::kInfoBackground))
{
    setObjectName(QStringLiteral("frmTooltip"));
    // Showing the tooltip must leave the main window active and its edit box focused.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    // Moves over the tooltip hide it, also with no button held; moves over the label reach the window.
    setMouseTracking(true);

    m_lblTip->setObjectName(QStringLiteral("lblTip"));
    m_lblTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblTip->setAutoFillBackground(false);
    m_lblTip->move(0, 0);
    m_lblTip->setWidth(services.twipsToPixelsX(kInitialLabelWidthTwips));
    setToolBackColor(m_backColor);
    setToolForeColor(m_foreColor);

    m_tmrParent.setObjectName(QStringLiteral("tmrParent"));
    m_tmrParent.setInterval(kParentPollInterval);
    connect(&m_tmrParent, &QTimer::timeout, this, &frmTooltip::watchParent);
    m_tmrParent.start();

    m_tmrShow.setObjectName(QStringLiteral("tmrShow"));
    connect(&m_tmrShow, &QTimer::timeout, this, &frmTooltip::HideTip);

    // Load.
    setMargin(kDefaultMargin);
    setShowTime(kDefaultShowTime);
}

frmTooltip::~frmTooltip() = default;

void frmTooltip::setText(const QString& text)
{
    m_lblTip->setText(text);
}

QString frmTooltip::text() const
{
    return m_lblTip->text();
}

void frmTooltip::setMargin(qint16 value)
{
    m_margin = value;
    // In twips the label sits at value x TwipsPerPixel, which is value pixels.
    m_lblTip->move(value, value);
}

qint16 frmTooltip::margin() const
{
    return m_margin;
}

void frmTooltip::setToolFont(const QString& name)
{
    QFont font = m_lblTip->font();
    font.setFamily(name);
    m_lblTip->setFont(font);
}

QString frmTooltip::toolFont() const
{
    return m_lblTip->font().family();
}

void frmTooltip::setToolForeColor(quint32 value)
{
    m_foreColor = value;
    QPalette palette = m_lblTip->palette();
    palette.setColor(QPalette::WindowText, ColorValue::resolve(value, palette));
    m_lblTip->setPalette(palette);
}

quint32 frmTooltip::toolForeColor() const
{
    return m_foreColor;
}

void frmTooltip::setToolBackColor(quint32 value)
{
    m_backColor = value;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorValue::resolve(value, palette));
    setPalette(palette);
}

quint32 frmTooltip::toolBackColor() const
{
    return m_backColor;
}

void frmTooltip::setShowTime(qint32 milliseconds)
{
    m_tmrShow.setInterval(milliseconds);
}

qint32 frmTooltip::showTime() const
{
    return m_tmrShow.interval();
}

void frmTooltip::ShowTip()
{
    // Called on every mouse move over the main window: these tests come first. After DestroyTip the tooltip
    // stays hidden until it goes.
    if (isVisible() || m_lblTip->text().isEmpty() || m_destroying)
        return;
    UpdatePos();
    // Only the right and bottom edges are corrected; near the left or top edge the tooltip may start a
    // little off the screen.
    const QSize screen = m_services.screenSize();
    QPoint place = pos();
    if (place.x() + width() > screen.width())
        place.setX(screen.width() - width());
    if (place.y() + height() > screen.height())
        place.setY(screen.height() - height());
    move(place);
    // Mapping a window puts it at the top of the stacking order, without activating it.
    show();
    // Restarted on each showing, so every tooltip gets its whole time.
    m_tmrShow.start();
    if (!m_tmrParent.isActive())
        m_tmrParent.start();
}

void frmTooltip::CreateTip(QWidget& parentWindow)
{
    m_parentWindow = parentWindow.window();
}

void frmTooltip::HideTip()
{
    hide();
}

void frmTooltip::UpdatePos()
{
    // The offsets and the margin are whole pixels, so the window's twips convert back without loss.
    const QPoint pointer = m_services.cursorPos();
    setGeometry(pointer.x() + kPointerOffsetX, pointer.y() + kPointerOffsetY, m_lblTip->width() + 2 * m_margin,
                m_lblTip->height() + 2 * m_margin);
}

void frmTooltip::DestroyTip()
{
    m_destroying = true;
    hide();
}

void frmTooltip::setToolFontBold(bool bold)
{
    QFont font = m_lblTip->font();
    font.setBold(bold);
    m_lblTip->setFont(font);
}

bool frmTooltip::toolFontBold() const
{
    return m_lblTip->font().bold();
}

void frmTooltip::setToolFontItalic(bool italic)
{
    QFont font = m_lblTip->font();
    font.setItalic(italic);
    m_lblTip->setFont(font);
}

bool frmTooltip::toolFontItalic() const
{
    return m_lblTip->font().italic();
}

void frmTooltip::setToolFontSize(float points)
{
    QFont font = m_lblTip->font();
    font.setPointSizeF(points);
    m_lblTip->setFont(font);
}

float frmTooltip::toolFontSize() const
{
    return float(m_lblTip->font().pointSizeF());
}

void frmTooltip::paintEvent(QPaintEvent*)
{
    // The raised edge, one pixel wide: light along the top and left, dark along the right and bottom, the
    // dark lines drawn last so that they own the top-right and bottom-left corners.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor light = ColorValue::resolve(ColorValue::system(ColorValue::k3DLight), palette());
    const QColor dark = ColorValue::resolve(ColorValue::system(ColorValue::k3DDarkShadow), palette());
    painter.fillRect(QRect(0, 0, w, 1), light);
    painter.fillRect(QRect(0, 0, 1, h), light);
    painter.fillRect(QRect(w - 1, 0, 1, h), dark);
    painter.fillRect(QRect(0, h - 1, w, 1), dark);
}

void frmTooltip::mouseMoveEvent(QMouseEvent* event)
{
    HideTip();
    event->accept();
}

void frmTooltip::closeEvent(QCloseEvent* event)
{
    hide();
    if (!m_destroying) {
        event->ignore();
        return;
    }
    event->accept();
    deleteLater();
}

void frmTooltip::watchParent()
{
    if (!m_parentWindow)
        return;
    const QPoint pointer = m_services.cursorPos();
    const QRect outer = m_services.windowRect(m_parentWindow);
    // The window system's rectangles end one past the last pixel, and a pointer on that right or bottom
    // coordinate still counts as inside.
    const int right = outer.x() + outer.width();
    const int bottom = outer.y() + outer.height();
    if (pointer.x() < outer.x() || pointer.x() > right || pointer.y() < outer.y() || pointer.y() > bottom)
        close();
}
