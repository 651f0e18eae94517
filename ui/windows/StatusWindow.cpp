#include "windows/StatusWindow.h"

#include "platform/DisplayText.h"
#include "platform/WindowServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace {

// The label sits this far from the left and top inner edges, and the rule leaves as much right and below.
constexpr double kMessageMarginTwips = 120.0;
// How long showMessage waits for the window system to map a newly shown window before painting it anyway.
constexpr int kExposeWaitMs = 1000;
// Pause between two looks at the window system while waiting for the map.
constexpr int kExposePollUs = 500;

// The lines of text, each broken where it would be wider than width pixels in the font: at a blank where
// there is one, anywhere in a long path.
QString brokenToWidth(const QString& text, const QFont& font, int width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) <= width) {
            lines << line;
            continue;
        }
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine()) {
            part.setLineWidth(width);
            lines << line.mid(part.textStart(), part.textLength());
        }
        layout.endLayout();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Past the window manager, as Qt puts its tooltips and menus: one maps a newly shown window in its own time
// (about 5 ms under openbox, far longer when it is busy), and showMessage would wait for it before every
// open; the window has no frame and takes no input, so nothing of the manager's is missed.
StatusWindow::StatusWindow(WindowServices& services, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("StatusWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFocusPolicy(Qt::NoFocus);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(false);
    m_messageLabel->setTextFormat(Qt::PlainText);
    applySizingRule();
}

void StatusWindow::setText(const QString& text)
{
    m_text = text;
    // A line wider than the screen would put both ends of it off the screen, which at a high scale factor
    // a long path does: it is broken to the widest label the screen holds inside the frame and margins.
    const WindowServices& s = m_services;
    const int frameAllowance = frameGeometry().width() - contentsRect().width();
    const int widest = s.screenSize().width() - frameAllowance - 2 * s.twipsToPixelsX(kMessageMarginTwips);
    // One pixel for the label's own rounding of the text's width.
    m_messageLabel->setText(brokenToWidth(withLineBreaks(text), m_messageLabel->font(), std::max(1, widest - 1)));
    applySizingRule();
}

void StatusWindow::applySizingRule()
{
    const WindowServices& s = m_services;
    m_messageLabel->adjustSize();
    const QPoint inner = contentsRect().topLeft();
    m_messageLabel->move(inner.x() + s.twipsToPixelsX(kMessageMarginTwips), inner.y() + s.twipsToPixelsY(kMessageMarginTwips));

    // The frame allowance is measured each time: outer size (window-system frame included) less the inner
    // one.
    const QSize outer = frameGeometry().size();
    const QSize innerSize = contentsRect().size();
    const double width =
        s.pixelsToTwipsX(outer.width() - innerSize.width()) + s.pixelsToTwipsX(m_messageLabel->width()) + 2 * kMessageMarginTwips;
    const double height = qRound(s.pixelsToTwipsY(outer.height() - innerSize.height()) +
                                 s.pixelsToTwipsY(m_messageLabel->height()) + 2 * kMessageMarginTwips);
    const double left = (s.screenWidthTwips() - width) / 2;
    const double top = (s.screenHeightTwips() - height) / 2;

    // The frame's own share goes back out of the size Qt sets, which is the inner one on a managed window.
    const QSize frameExtra = outer - size();
    const QRect target(s.twipsToPixelsX(left), s.twipsToPixelsY(top), s.twipsToPixelsX(width) - frameExtra.width(),
                       s.twipsToPixelsY(height) - frameExtra.height());
    setGeometry(target);
}

void StatusWindow::showMessage(const QString& text)
{
    setText(text);
    show();
    raise();
    paintNow();
    emit messageShown(text);
}

void StatusWindow::paintNow()
{
    // On a real display a newly shown window is mapped by the server first; until then a repaint draws
    // nothing. Only window-system events are let through meanwhile, never the user's input.
    QWindow* window = windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!window->isExposed())
            QThread::usleep(kExposePollUs);
    }
    repaint();
    // Hands the painted image to the window system now rather than when the caller's work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
