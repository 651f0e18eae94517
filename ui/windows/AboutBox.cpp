#include "windows/AboutBox.h"

#include "platform/ProgramName.h"
#include "platform/ProgramIcon.h"
#include "platform/WindowServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

struct LabelDesign {
    const char* text;     // a window text, translated, or an address, shown as it is
    const char* argument; // what fills in the text's %1, or null
    bool translated;
    int left, top, width, height; // twips, within the frame
    bool rightAligned;
};

// The five labels of the frame, by index.
constexpr std::array<LabelDesign, 5> kLabels{{
    // The project's version, from CMake's project(VERSION), as the programs' --version gives it.
    {QT_TRANSLATE_NOOP("AboutBox", "Version %1"), QUORVEL_VERSION, true, 120, 120, 3615, 255, true},
    {QT_TRANSLATE_NOOP("AboutBox", "\u00a9 2026 The Quorvel developers"), nullptr, true, 120, 1200, 3615, 255, false},
    {"quorvel.example.org", nullptr, false, 120, 1560, 2415, 255, false},
    {"quorvel@example.org", nullptr, false, 2520, 1560, 1215, 255, true},
    // Where the install put the user guide.
    {QT_TRANSLATE_NOOP("AboutBox", "Read %1"), QUORVEL_README_PATH, true, 840, 360, 2895, 735, false},
}};

// The size of the program icon, in twips (32 pixels at 15 twips per pixel).
constexpr int kIconSizeTwips = 480;

// The smallest font the two addresses shrink to, in points, and the least gap between them (and between the
// version and the readme), in pixels.
constexpr qreal kMinAddressPointSize = 6;
constexpr int kAddressGap = 6;

// The buttons that count for a drag: a held fourth button does not keep the left one from dragging.
Qt::MouseButtons dragButtons(Qt::MouseButtons buttons)
{
    return buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

} // namespace

AboutBox::AboutBox(WindowServices& services, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_services(services)
    , m_background(new QPushButton(this))
    , m_frame(new QGroupBox(tr("About: %1").arg(quorvel::programName()), this))
    , m_icon(new QLabel(m_frame))
    , m_okButton(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About: %1").arg(quorvel::programName()));
    setModal(true);
    setFixedSize(services.twipsToPixelsX(kWidthTwips), services.twipsToPixelsY(kHeightTwips));

    // The disabled button under everything makes the box one raised face; the mouse passes through it to
    // the box.
    m_background->setObjectName(QStringLiteral("background"));
    m_background->setGeometry(twipsRect(0, 0, kWidthTwips, kHeightTwips));
    m_background->setEnabled(false);
    m_background->setFocusPolicy(Qt::NoFocus);
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_background->lower();

    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setGeometry(twipsRect(120, 120, 3855, 1935));
    m_frame->installEventFilter(this);

    m_icon->setObjectName(QStringLiteral("iconLabel"));
    m_icon->setGeometry(twipsRect(120, 360, kIconSizeTwips, kIconSizeTwips));
    m_icon->installEventFilter(this);

    for (std::size_t index = 0; index < kLabels.size(); ++index) {
        const LabelDesign& design = kLabels[index];
        QString text = design.translated ? tr(design.text) : QString::fromUtf8(design.text);
        if (design.argument)
            text = text.arg(QString::fromUtf8(design.argument));
        auto* label = new QLabel(text, m_frame);
        label->setObjectName(QStringLiteral("infoLabel%1").arg(index));
        label->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
        label->setAlignment((design.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        label->setAutoFillBackground(false);
        label->installEventFilter(this);
        m_infoLabels[index] = label;
    }
    // The readme's line has room for three lines. A path breaks only after a slash, which leaves lines too
    // long for it; a zero-width space before each slash lets it break there too.
    m_infoLabels[4]->setText(m_infoLabels[4]->text().replace(u'/', QStringLiteral("\u200b/")));
    m_infoLabels[4]->setWordWrap(true);
    fitAddressRow();
    placeVersionInsideFrame();

    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(twipsRect(2760, 2160, 1215, 375));
    // Both the default button (Enter) and the cancel button (Esc, which a dialog answers with reject()).
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_okButton->setFocus();

    // Load: the middle of the screen, the main window's icon, the beep.
    services.centreOnScreen(*this);
    const QIcon ownerIcon = owner ? owner->window()->windowIcon() : QIcon();
    const QSize iconSize = m_icon->size();
    m_icon->setPixmap(ownerIcon.isNull() ? programIconPixmap() : ownerIcon.pixmap(iconSize));
    services.beep();
}

void AboutBox::mousePressEvent(QMouseEvent* event)
{
    dragMouseDown(event->button(), twipsOf(event->position()));
}

void AboutBox::mouseMoveEvent(QMouseEvent* event)
{
    dragMouseMove(event->buttons(), twipsOf(event->position()));
}

void AboutBox::mouseReleaseEvent(QMouseEvent* event)
{
    dragMouseUp(event->button(), twipsOf(event->position()));
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event)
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
    const QPointF twips = twipsOf(mouse->position() + QPointF(control->pos()));
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        dragMouseDown(mouse->button(), twips);
        break;
    case QEvent::MouseMove:
        dragMouseMove(mouse->buttons(), twips);
        break;
    default:
        dragMouseUp(mouse->button(), twips);
        break;
    }
    return true;
}

void AboutBox::dragMouseDown(Qt::MouseButton button, QPointF twips)
{
    if (button != Qt::LeftButton)
        return;
    // The y of the press is kept as a whole number of twips, a half going to the even neighbour.
    m_pressPoint = QPointF(twips.x(), std::nearbyint(twips.y()));
}

void AboutBox::dragMouseMove(Qt::MouseButtons buttons, QPointF twips)
{
    if (dragButtons(buttons) == Qt::LeftButton)
        moveBy(twips);
}

void AboutBox::dragMouseUp(Qt::MouseButton button, QPointF twips)
{
    if (button != Qt::LeftButton)
        return;
    moveBy(twips);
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

void AboutBox::moveBy(QPointF twips)
{
    const double left = m_services.pixelsToTwipsX(this->x()) + twips.x() - m_pressPoint.x();
    const double top = m_services.pixelsToTwipsY(this->y()) + twips.y() - m_pressPoint.y();
    move(m_services.twipsToPixelsX(left), m_services.twipsToPixelsY(top));
}

QPointF AboutBox::twipsOf(QPointF pixels) const
{
    return QPointF(m_services.pixelsToTwipsX(pixels.x()), m_services.pixelsToTwipsY(pixels.y()));
}

void AboutBox::fitAddressRow()
{
    // The web and e-mail addresses share one row, the e-mail address right-aligned in the last 1215 twips.
    // That is too narrow for it in today's fonts, so when a text does not fit its label the row is split
    // where the web address ends, and both shrink together until they fit side by side.
    QLabel* web = m_infoLabels[2];
    QLabel* mail = m_infoLabels[3];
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

void AboutBox::placeVersionInsideFrame()
{
    // The version's place in the design, 120 twips into the frame, lies on the frame's top line, which the
    // title runs through, so the text showed outside the frame. It goes down to where the frame's contents
    // begin, keeps its right edge and takes only its text's width; the readme beside it ends short of it.
    QLabel* version = m_infoLabels[0];
    QLabel* readme = m_infoLabels[4];
    const int right = version->x() + version->width();
    const int width = std::min(version->width(), version->fontMetrics().horizontalAdvance(version->text()));
    const int top = std::max(version->y(), m_frame->contentsRect().top());
    version->setGeometry(right - width, top, width, version->height());
    const int readmeRight = std::min(readme->x() + readme->width(), version->x() - kAddressGap);
    readme->setGeometry(readme->x(), readme->y(), readmeRight - readme->x(), readme->height());
}

QRect AboutBox::twipsRect(int left, int top, int width, int height) const
{
    return m_services.twipsToPixels(QRectF(left, top, width, height));
}
