#include "AboutNames.h"

#include "ProgramIcon.h"
#include "WindowServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The mouse's button values: left, right, middle.
constexpr int kLeftButton = 1;

struct LabelDesign {
    const char* text;
    int left, top, width, height; // twips, within the frame
    bool rightAligned;
};

// The five labels of the frame, by index.
constexpr std::array<LabelDesign, 5> kLabels{{
    {"Version 1.2", 120, 120, 3615, 255, true},
    {"\u00a9 2026 The Quorvel developers", 120, 1200, 3615, 255, false},
    {"quorvel.example.org", 120, 1560, 2415, 255, false},
    {"quorvel@example.org", 2520, 1560, 1215, 255, true},
    {"Read readme.txt", 840, 360, 2895, 735, false},
}};

// The size of the program icon, in twips (32 pixels at 15 twips per pixel).
constexpr int kIconSizeTwips = 480;

// The smallest font the two addresses shrink to, in points, and the least gap between them, in pixels.
constexpr qreal kMinAddressPointSize = 6;
constexpr int kAddressGap = 6;

int buttonValue(Qt::MouseButtons buttons)
{
    // Qt's left, right and middle flags have the window system's values 1, 2 and 4.
    return int(buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

} // namespace

AboutNames::AboutNames(WindowServices& services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_services(services)
    , m_aboutBack(new QPushButton(this))
    , m_frame(new QGroupBox(QStringLiteral("About: Quorvel"), this))
    , m_icon(new QLabel(m_frame))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("AboutNames"));
    setWindowTitle(QStringLiteral("About: Quorvel"));
    setModal(true);
    setFixedSize(services.twipsToPixelsX(kWidthTwips), services.twipsToPixelsY(kHeightTwips));

    // The disabled button under everything makes the box one raised face; the mouse passes through it to
    // the box.
    m_aboutBack->setObjectName(QStringLiteral("AboutBack"));
    m_aboutBack->setGeometry(twipsRect(0, 0, kWidthTwips, kHeightTwips));
    m_aboutBack->setEnabled(false);
    m_aboutBack->setFocusPolicy(Qt::NoFocus);
    m_aboutBack->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_aboutBack->lower();

    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setGeometry(twipsRect(120, 120, 3855, 1935));
    m_frame->installEventFilter(this);

    m_icon->setObjectName(QStringLiteral("AIcon"));
    m_icon->setGeometry(twipsRect(120, 360, kIconSizeTwips, kIconSizeTwips));
    m_icon->installEventFilter(this);

    for (std::size_t index = 0; index < kLabels.size(); ++index) {
        const LabelDesign& design = kLabels[index];
        auto* label = new QLabel(QString::fromUtf8(design.text), m_frame);
        label->setObjectName(QStringLiteral("About%1").arg(index));
        label->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
        label->setAlignment((design.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        label->setAutoFillBackground(false);
        label->installEventFilter(this);
        m_about[index] = label;
    }
    // "Read readme.txt" has room for three lines.
    m_about[4]->setWordWrap(true);
    fitAddressRow();

    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setGeometry(twipsRect(2760, 2160, 1215, 375));
    // Both the default button (Enter) and the cancel button (Esc, which a dialog answers with reject()).
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_ok->setFocus();

    // Load: the middle of the screen, the main window's icon, the beep.
    services.centreOnScreen(*this);
    const QIcon ownerIcon = owner ? owner->window()->windowIcon() : QIcon();
    const QSize iconSize = m_icon->size();
    m_icon->setPixmap(ownerIcon.isNull() ? programIconPixmap() : ownerIcon.pixmap(iconSize));
    services.beep();
}

void AboutNames::mousePressEvent(QMouseEvent* event)
{
    dragMouseDown(buttonValue(event->button()), m_services.pixelsToTwipsX(event->position().x()),
                  m_services.pixelsToTwipsY(event->position().y()));
}

void AboutNames::mouseMoveEvent(QMouseEvent* event)
{
    dragMouseMove(buttonValue(event->buttons()), m_services.pixelsToTwipsX(event->position().x()),
                  m_services.pixelsToTwipsY(event->position().y()));
}

void AboutNames::mouseReleaseEvent(QMouseEvent* event)
{
    dragMouseUp(buttonValue(event->button()), m_services.pixelsToTwipsX(event->position().x()),
                m_services.pixelsToTwipsY(event->position().y()));
}

bool AboutNames::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control)
        return QDialog::eventFilter(watched, event);
    // Forwarded with the control's place within its own container added: for the icon and the labels that
    // is the frame, so the point is relative to the frame, which cancels out over one drag.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const double x = m_services.pixelsToTwipsX(mouse->position().x() + control->x());
    const double y = m_services.pixelsToTwipsY(mouse->position().y() + control->y());
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        dragMouseDown(buttonValue(mouse->button()), x, y);
        break;
    case QEvent::MouseMove:
        dragMouseMove(buttonValue(mouse->buttons()), x, y);
        break;
    default:
        dragMouseUp(buttonValue(mouse->button()), x, y);
        break;
    }
    return true;
}

void AboutNames::dragMouseDown(int button, double x, double y)
{
    if (button != kLeftButton)
        return;
    m_pressX = float(x);
    // The y of the press is kept as a whole number of twips, a half going to the even neighbour.
    m_pressY = qint16(std::nearbyint(y));
}

void AboutNames::dragMouseMove(int buttons, double x, double y)
{
    if (buttons == kLeftButton)
        moveBy(x, y);
}

void AboutNames::dragMouseUp(int button, double x, double y)
{
    if (button != kLeftButton)
        return;
    moveBy(x, y);
    // Pulled back inside the screen in this order, so a box larger than the screen keeps its right and
    // bottom edges on the screen's.
    const double screenWidth = m_services.screenWidthTwips();
    const double screenHeight = m_services.screenHeightTwips();
    const double boxWidth = m_services.pixelsToTwipsX(width());
    const double boxHeight = m_services.pixelsToTwipsY(height());
    double left = m_services.pixelsToTwipsX(this->x());
    double top = m_services.pixelsToTwipsY(this->y());
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (left > screenWidth - boxWidth)
        left = screenWidth - boxWidth;
    if (top > screenHeight - boxHeight)
        top = screenHeight - boxHeight;
    move(m_services.twipsToPixelsX(left), m_services.twipsToPixelsY(top));
}

void AboutNames::moveBy(double x, double y)
{
    const double left = m_services.pixelsToTwipsX(this->x()) + x - double(m_pressX);
    const double top = m_services.pixelsToTwipsY(this->y()) + y - double(m_pressY);
    move(m_services.twipsToPixelsX(left), m_services.twipsToPixelsY(top));
}

void AboutNames::fitAddressRow()
{
    // The web and e-mail addresses share one row, the e-mail address right-aligned in the last 1215 twips.
    // That is too narrow for it in today's fonts, so when a text does not fit its label the row is split
    // where the web address ends, and both shrink together until they fit side by side.
    QLabel* web = m_about[2];
    QLabel* mail = m_about[3];
    QFont font = web->font();
    QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(web->text()) <= web->width() &&
        metrics.horizontalAdvance(mail->text()) <= mail->width())
        return;
    const int rowLeft = web->x();
    const int rowRight = mail->x() + mail->width();
    int webWidth = 0;
    int mailWidth = 0;
    for (qreal size = font.pointSizeF();; size -= 0.5) {
        font.setPointSizeF(size);
        metrics = QFontMetrics(font);
        webWidth = metrics.horizontalAdvance(web->text());
        mailWidth = metrics.horizontalAdvance(mail->text());
        if (webWidth + kAddressGap + mailWidth <= rowRight - rowLeft || size - 0.5 < kMinAddressPointSize)
            break;
    }
    web->setFont(font);
    mail->setFont(font);
    web->setGeometry(rowLeft, web->y(), webWidth, web->height());
    const int mailLeft = std::max(rowLeft + webWidth + kAddressGap, rowRight - mailWidth);
    mail->setGeometry(mailLeft, mail->y(), rowRight - mailLeft, mail->height());
}

QRect AboutNames::twipsRect(int left, int top, int width, int height) const
{
    return QRect(m_services.twipsToPixelsX(left), m_services.twipsToPixelsY(top), m_services.twipsToPixelsX(width),
                 m_services.twipsToPixelsY(height));
}
