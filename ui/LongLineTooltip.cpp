#include "LongLineTooltip.h"

#include "WindowServices.h"
#include "WrapLabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// How many times the characters of an average width that would fill the label the first layout takes.
constexpr qsizetype kFitGuessFactor = 2;

// Where each of the first lines of the text ends when wrapped at the width as a word-wrapped label wraps
// it, up to maxLines lines.
std::vector<qsizetype> wrappedLineEnds(QStringView text, const QFont& font, int width, int maxLines)
{
    // The label breaks lines at line feeds and takes carriage returns and tabs for spaces.
    QString laidOut = text.toString();
    for (QChar& ch : laidOut) {
        if (ch == u'\n')
            ch = QChar::LineSeparator;
        else if (ch == u'\r' || ch == u'\t')
            ch = u' ';
    }
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<qsizetype> ends;
    layout.beginLayout();
    while (qsizetype(ends.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ends.push_back(line.textStart() + line.textLength());
    }
    layout.endLayout();
    return ends;
}

} // namespace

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

bool LongLineTooltip::labelFitIsCurrent(int width, int maxHeight) const
{
    const LabelFit& fit = m_labelFit;
    if (fit.width != width || fit.maxHeight != maxHeight || fit.font != m_label->font())
        return false;
    // A text cut at the screen's height looks the same whatever follows the part that was laid out.
    return fit.whole ? m_text == fit.considered : m_text.startsWith(fit.considered);
}

void LongLineTooltip::fitLabel()
{
    const int width = m_label->width();
    const int maxHeight = std::max(0, m_services.availableScreenSize().height() - 2 * m_margin);
    if (labelFitIsCurrent(width, maxHeight))
        return;
    const QFontMetrics metrics(m_label->font());
    const int maxLines = std::max(1, (maxHeight + metrics.leading()) / std::max(1, metrics.lineSpacing()));
    // A generous first guess of how much text fills that many lines, doubled while the text goes on beyond
    // it without filling them.
    const qsizetype charsPerLine = width / std::max(1, metrics.averageCharWidth()) + 1;
    qsizetype considered = std::min(m_text.size(), kFitGuessFactor * maxLines * charsPerLine);
    if (considered == m_text.size()) {
        // Most likely the whole text fits: the label's own layout says so, without a second one here.
        m_label->setText(m_text);
        if (m_label->height() <= maxHeight) {
            m_labelFit = LabelFit{m_text, true, width, maxHeight, m_label->font()};
            return;
        }
    }
    std::vector<qsizetype> lineEnds;
    for (;;) {
        lineEnds = wrappedLineEnds(QStringView(m_text).first(considered), m_label->font(), width, maxLines + 1);
        if (qsizetype(lineEnds.size()) > maxLines || considered == m_text.size())
            break;
        considered = std::min(m_text.size(), considered * 2);
    }
    qsizetype lines = std::min<qsizetype>(maxLines, qsizetype(lineEnds.size()));
    bool whole = qsizetype(lineEnds.size()) <= maxLines;
    m_label->setText(whole ? m_text : m_text.first(lineEnds[lines - 1]));
    // The label wraps as the layout above does; should it still come out taller, it drops lines until it
    // fits.
    while (lines > 1 && m_label->height() > maxHeight) {
        --lines;
        whole = false;
        m_label->setText(m_text.first(lineEnds[lines - 1]));
    }
    m_labelFit = LabelFit{m_text.first(considered), whole, width, maxHeight, m_label->font()};
}

void LongLineTooltip::setMargin(int value)
{
    m_margin = value;
    m_label->move(value, value);
}

void LongLineTooltip::setFontFamily(const QString& name)
{
    QFont font = m_label->font();
    font.setFamily(name);
    m_label->setFont(font);
}

QString LongLineTooltip::fontFamily() const
{
    return m_label->font().family();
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
    // Mapping a window puts it at the top of the stacking order, without activating it.
    show();
    // Restarted on each showing, so every tooltip gets its whole time.
    m_showTimer.start();
    m_parentWatch.start();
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

void LongLineTooltip::setFontBold(bool bold)
{
    QFont font = m_label->font();
    font.setBold(bold);
    m_label->setFont(font);
}

bool LongLineTooltip::fontBold() const
{
    return m_label->font().bold();
}

void LongLineTooltip::setFontItalic(bool italic)
{
    QFont font = m_label->font();
    font.setItalic(italic);
    m_label->setFont(font);
}

bool LongLineTooltip::fontItalic() const
{
    return m_label->font().italic();
}

void LongLineTooltip::setFontPointSize(qreal points)
{
    QFont font = m_label->font();
    font.setPointSizeF(points);
    m_label->setFont(font);
}

qreal LongLineTooltip::fontPointSize() const
{
    return m_label->font().pointSizeF();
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
