#include "platform/QtWindowServices.h"
#include "ScriptedWindowServices.h"
#include "tooltip/WrapLabel.h"
#include "tooltip/LongLineTooltip.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <memory>

namespace {

// One tick of a running timer, delivered the way the event loop delivers it.
void tick(QTimer* timer)
{
    QVERIFY(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// A label of the given size in pixels with some text, so showTip has something to show.
void giveLabel(LongLineTooltip& tip, int width, const QString& text = QStringLiteral("a long entry"))
{
    tip.label()->setWidth(width);
    tip.setText(text);
}

// Shows the window and activates it, its outer rectangle (frame included) at outer.
bool showActiveAt(QWidget& window, const QRect& outer)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    window.setGeometry(outer.marginsRemoved(QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                                     frame.right() - inner.right(), frame.bottom() - inner.bottom())));
    return window.frameGeometry() == outer;
}

// How many pixels of a rectangle of the image have exactly the colour.
int pixelsOf(const QImage& image, const QRect& rect, const QColor& color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += QColor(image.pixel(x, y)) == color;
    return count;
}

// A tooltip with text over an active window whose outer rectangle is 100,100 to 500,400 (400 x 300
// pixels), the pointer inside it.
struct AttachedTooltip {
    ScriptedWindowServices services;
    QWidget window;
    LongLineTooltip tip{services};

    // Shows the window and then the tooltip; answers whether both are up.
    bool show()
    {
        if (!showActiveAt(window, QRect(100, 100, 400, 300)))
            return false;
        tip.attachTo(window);
        giveLabel(tip, 100);
        services.setCursorPos(QPoint(300, 250));
        tip.showTip();
        return tip.isVisible();
    }
};

} // namespace

class tst_LongLineTooltip : public QObject {
    Q_OBJECT
private slots:
    void loadedSettingsShapeTheShownTooltip();
    void placement_data();
    void placement();
    void staysOffTheAreaKeptClear_data();
    void staysOffTheAreaKeptClear();
    void showsNothingWithoutText();
    void visibleTooltipIsNotMoved();
    void showingAgainEndsAsHidingAndShowing();
    void hidesOnEveryShowTick();
    void hidesOnMouseMoveOverIt_data();
    void hidesOnMouseMoveOverIt();
    void parentWatch_data();
    void parentWatch();
    void closeIsRefusedUntilDestroyTip();
    void raisedEdge();
    void fontFollowsIntoHeight();
    void neverTallerThanTheScreen_data();
    void neverTallerThanTheScreen();
    void showingLeavesFocusAndActivation();
    void neverCoversAWindowInFront_data();
    void neverCoversAWindowInFront();
};

void tst_LongLineTooltip::loadedSettingsShapeTheShownTooltip()
{
    AttachedTooltip f;
    LongLineTooltip& tip = f.tip;
    // Nothing is shown, so nothing is watched or timed: an idle editor does not poll the pointer.
    QVERIFY(!tip.isVisible());
    QVERIFY(!tip.parentWatch()->isActive());
    QVERIFY(!tip.showTimer()->isActive());
    // A window that stays above the others without a frame, which the offscreen platform cannot show.
    QCOMPARE(tip.windowType(), Qt::ToolTip);
    QVERIFY(tip.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(tip.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(tip.testAttribute(Qt::WA_ShowWithoutActivating));

    // A new tooltip has no text and shows nothing.
    QVERIFY(showActiveAt(f.window, QRect(100, 100, 400, 300)));
    tip.attachTo(f.window);
    f.services.setCursorPos(QPoint(300, 250));
    tip.showTip();
    QVERIFY(!tip.isVisible());

    // With a long text it shows wrapped at 5000 twips, 333 pixels on the test screen, inside a margin of 3
    // pixels in the tooltip's colours.
    tip.setText(QStringLiteral("Hold the ridge until the convoy arrives; then fall back to the river. ").repeated(4));
    tip.showTip();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.label()->geometry(), QRect(3, 3, 333, tip.label()->heightForWidth(333)));
    QVERIFY(tip.label()->height() > 2 * tip.label()->fontMetrics().height());
    QCOMPARE(tip.size(), QSize(339, tip.label()->height() + 6));
    QImage image = tip.grab().toImage();
    const QColor base = tip.palette().color(QPalette::ToolTipBase);
    QCOMPARE(QColor(image.pixel(1, tip.height() / 2)), base);
    QCOMPARE(QColor(image.pixel(2, tip.height() / 2)), base);
    QCOMPARE(QColor(image.pixel(tip.width() - 3, tip.height() / 2)), base);
    QVERIFY(pixelsOf(image, tip.label()->geometry(), tip.palette().color(QPalette::ToolTipText)) > 0);

    // It stays up five seconds (a coarse timer's, which may fire up to 5 % late), unless the pointer leaves
    // the attached window, which it notices within a few milliseconds.
    QVERIFY(tip.showTimer()->remainingTime() > 4000);
    QVERIFY(tip.showTimer()->remainingTime() <= 5250);
    QTest::qWait(50);
    QVERIFY(tip.isVisible());
    f.services.setCursorPos(QPoint(50, 50));
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 250);

    // New colours and a new margin show at the next showing.
    tip.setBackgroundColor(QColor(255, 128, 0));
    tip.setTextColor(Qt::darkBlue);
    tip.setMargin(5);
    f.services.setCursorPos(QPoint(300, 250));
    tip.showTip();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.label()->pos(), QPoint(5, 5));
    QCOMPARE(tip.size(), QSize(343, tip.label()->height() + 10));
    image = tip.grab().toImage();
    QCOMPARE(QColor(image.pixel(4, tip.height() / 2)), QColor(255, 128, 0));
    QVERIFY(pixelsOf(image, tip.label()->geometry(), QColor(Qt::darkBlue)) > 0);
    QCOMPARE(pixelsOf(image, tip.label()->geometry(), tip.palette().color(QPalette::ToolTipText)), 0);
}

void tst_LongLineTooltip::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("expected");

    // The label is 200 pixels wide, so the window is 206 wide.
    QTest::newRow("below right of the pointer") << QSize(1280, 1024) << QPoint(100, 100) << QPoint(98, 118);
    QTest::newRow("right edge exactly reached") << QSize(1280, 1024) << QPoint(1076, 100) << QPoint(1074, 118);
    QTest::newRow("shifted back from the right") << QSize(1280, 1024) << QPoint(1200, 100) << QPoint(1074, 118);
    QTest::newRow("shifted up from the bottom") << QSize(1280, 1024) << QPoint(100, 1015) << QPoint(98, -1);
    QTest::newRow("bottom right corner") << QSize(1280, 1024) << QPoint(1279, 1023) << QPoint(1074, -1);
    QTest::newRow("left edge not corrected") << QSize(1280, 1024) << QPoint(0, 0) << QPoint(-2, 18);
    QTest::newRow("small screen") << QSize(640, 480) << QPoint(600, 470) << QPoint(434, -1);
}

void tst_LongLineTooltip::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, expected);

    ScriptedWindowServices services;
    services.setScreenSize(screen);
    services.setCursorPos(pointer);
    LongLineTooltip tip(services);
    giveLabel(tip, 200);
    const int height = tip.label()->height() + 6;
    // The bottom rows expect the window to end on the screen's last row.
    QPoint want = expected;
    if (want.y() == -1)
        want.setY(screen.height() - height);

    tip.showTip();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.geometry(), QRect(want, QSize(206, height)));
    QVERIFY(tip.showTimer()->isActive());
    QVERIFY(tip.parentWatch()->isActive());
}

void tst_LongLineTooltip::staysOffTheAreaKeptClear_data()
{
    // The list kept clear, a window of its own on the 1280 x 1024 screen; the pointer; the text; where the
    // tooltip goes: "pointer" as without a list, "below" or "above" the list.
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("side");
    const QRect middle(100, 100, 400, 300);
    QTest::newRow("pointer away from the list") << middle << QPoint(300, 600) << 1 << "pointer";
    QTest::newRow("pointer over the list") << middle << QPoint(300, 250) << 1 << "below";
    QTest::newRow("pointer just above the list") << middle << QPoint(300, 90) << 1 << "below";
    QTest::newRow("a list down to the screen's bottom")
        << QRect(100, 100, 400, 924) << QPoint(300, 500) << 1 << "above";
    // Neither side holds the text whole: the larger one takes as many lines as fit.
    QTest::newRow("no room for all of it") << QRect(100, 60, 400, 900) << QPoint(300, 500) << 200 << "below";
    QTest::newRow("no room for all of it, more above")
        << QRect(100, 70, 400, 920) << QPoint(300, 500) << 200 << "above";
}

void tst_LongLineTooltip::staysOffTheAreaKeptClear()
{
    QFETCH(QRect, list);
    QFETCH(QPoint, pointer);
    QFETCH(int, words);
    QFETCH(QString, side);
    ScriptedWindowServices services;
    QWidget listWindow;
    listWindow.setGeometry(list);
    listWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&listWindow));
    QCOMPARE(QRect(listWindow.mapToGlobal(QPoint(0, 0)), listWindow.size()), list);
    LongLineTooltip tip(services);
    tip.keepClearOf(&listWindow);
    const QString text = QStringLiteral("Hold the ridge until the convoy arrives. ").repeated(words);
    giveLabel(tip, 200, text);
    const int wholeHeight = tip.label()->height() + 6;
    services.setCursorPos(pointer);
    tip.showTip();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.x(), pointer.x() - 2);
    QVERIFY(tip.geometry().bottom() < 1024);
    if (side == QLatin1String("pointer")) {
        QCOMPARE(tip.y(), pointer.y() + 18);
        return;
    }
    QVERIFY(!tip.geometry().intersects(list));
    QCOMPARE(tip.y(), side == QLatin1String("below") ? list.bottom() + 1 : list.top() - tip.height());
    const int room = side == QLatin1String("below") ? 1024 - (list.bottom() + 1) : list.top();
    if (wholeHeight <= room) {
        QCOMPARE(tip.height(), wholeHeight);
    } else {
        // Cut to the lines the room holds, its start shown: one line more would not fit.
        QVERIFY(text.startsWith(tip.label()->text()));
        QVERIFY(tip.label()->text().size() < text.size());
        QVERIFY(tip.height() + tip.label()->fontMetrics().lineSpacing() > room);
    }

    // Hidden, the list lets the tooltip be at the pointer again, with all its lines.
    tip.hideTip();
    listWindow.hide();
    tip.showTip();
    QCOMPARE(tip.height(), wholeHeight);
    QCOMPARE(tip.pos(), QPoint(pointer.x() - 2, std::min(pointer.y() + 18, 1024 - wholeHeight)));
}

void tst_LongLineTooltip::showsNothingWithoutText()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    tip.showTip();
    QVERIFY(!tip.isVisible());
    QVERIFY(!tip.showTimer()->isActive());
}

void tst_LongLineTooltip::visibleTooltipIsNotMoved()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    giveLabel(tip, 100);
    tip.showTip();
    const QRect first = tip.geometry();
    services.setCursorPos(QPoint(400, 300));
    tip.showTip();
    QCOMPARE(tip.geometry(), first);

    // Once hidden, the next showTip places it at the new pointer.
    tip.hideTip();
    tip.showTip();
    QCOMPARE(tip.pos(), QPoint(398, 318));
}

void tst_LongLineTooltip::showingAgainEndsAsHidingAndShowing()
{
    // A tooltip that stays up takes the new text where it is: moved to the pointer, on top, its whole time
    // again, as hiding and showing would leave it, but never hidden on the way.
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    tip.label()->setWidth(150);
    const QString longText = QStringLiteral("Hold the ridge until the convoy arrives; then fall back. ").repeated(8);
    tip.setText(longText);
    tip.showTip();
    QVERIFY(tip.isVisible());
    int hides = 0;
    struct HideCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &hides;
    tip.installEventFilter(&counter);
    tip.showTimer()->stop();

    services.setCursorPos(QPoint(400, 300));
    const QString changed = QStringLiteral("New start. ") + longText;
    tip.showAgainWithText(changed);
    QVERIFY(tip.isVisible());
    QCOMPARE(hides, 0);
    QCOMPARE(tip.pos(), QPoint(398, 318));
    QCOMPARE(tip.text(), changed);
    QVERIFY(tip.label()->text().startsWith(QStringLiteral("New start. Hold")));
    QCOMPARE(tip.size(), QSize(156, tip.label()->height() + 6));
    QCOMPARE(tip.label()->height(), tip.label()->heightForWidth(150));
    QVERIFY(tip.showTimer()->isActive());
    QVERIFY(tip.parentWatch()->isActive());

    // A short text now fits on fewer lines: the window shrinks to it.
    tip.showAgainWithText(QStringLiteral("Short"));
    QCOMPARE(tip.label()->text(), QStringLiteral("Short"));
    QCOMPARE(tip.label()->height(), tip.label()->fontMetrics().height());
    QCOMPARE(tip.height(), tip.label()->height() + 6);

    // Nothing to show hides it; a hidden one is shown.
    tip.showAgainWithText(QString());
    QVERIFY(!tip.isVisible());
    QCOMPARE(hides, 1);
    tip.showAgainWithText(longText);
    QVERIFY(tip.isVisible());
}

void tst_LongLineTooltip::hidesOnEveryShowTick()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    giveLabel(tip, 100);
    tip.showTip();
    QVERIFY(tip.isVisible());
    tick(tip.showTimer());
    QVERIFY(!tip.isVisible());
    // Hidden, it has nothing to time until the next showing; the text stays for that showing.
    QVERIFY(!tip.showTimer()->isActive());
    QVERIFY(!tip.parentWatch()->isActive());
    QCOMPARE(tip.text(), QStringLiteral("a long entry"));
    tip.showTip();
    QVERIFY(tip.isVisible());
    tick(tip.showTimer());
    QVERIFY(!tip.isVisible());

    // And the real timer does the same with a short time.
    tip.setShowTime(20);
    tip.showTip();
    QVERIFY(tip.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isVisible(), 2000);
}

void tst_LongLineTooltip::hidesOnMouseMoveOverIt_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::newRow("over the edge of the window") << QPoint(1, 1);
    QTest::newRow("over the label") << QPoint(20, 8);
}

void tst_LongLineTooltip::hidesOnMouseMoveOverIt()
{
    QFETCH(QPoint, where);
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    giveLabel(tip, 100);
    tip.showTip();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    QVERIFY(tip.label()->geometry().contains(QPoint(20, 8)));
    // With the show timer stopped only the move can hide it, and it does so at once.
    tip.showTimer()->stop();
    QTest::mouseMove(tip.windowHandle(), where);
    QVERIFY(!tip.isVisible());
}

void tst_LongLineTooltip::parentWatch_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("staysVisible");

    // The parent's outer rectangle is 100,100 to 500,400 (400 x 300 pixels).
    QTest::newRow("inside") << QPoint(300, 250) << true;
    QTest::newRow("on the top left corner") << QPoint(100, 100) << true;
    QTest::newRow("on the right and bottom coordinates") << QPoint(500, 400) << true;
    QTest::newRow("left of it") << QPoint(99, 250) << false;
    QTest::newRow("above it") << QPoint(300, 99) << false;
    QTest::newRow("right of it") << QPoint(501, 250) << false;
    QTest::newRow("below it") << QPoint(300, 401) << false;
}

void tst_LongLineTooltip::parentWatch()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, staysVisible);

    AttachedTooltip f;
    QVERIFY(f.show());
    f.services.setCursorPos(pointer);
    tick(f.tip.parentWatch());
    QCOMPARE(f.tip.isVisible(), staysVisible);
    // A refused close keeps the window with its text; its timers run exactly while it is shown.
    QCOMPARE(f.tip.text(), QStringLiteral("a long entry"));
    QCOMPARE(f.tip.parentWatch()->isActive(), staysVisible);
    QCOMPARE(f.tip.showTimer()->isActive(), staysVisible);
}

void tst_LongLineTooltip::closeIsRefusedUntilDestroyTip()
{
    ScriptedWindowServices services;
    // The tooltip shows only over the active window.
    QWidget parent;
    QVERIFY(showActiveAt(parent, QRect(100, 100, 400, 300)));
    QPointer<LongLineTooltip> tip = new LongLineTooltip(services);
    std::unique_ptr<LongLineTooltip> guard(tip.data());
    tip->attachTo(parent);
    giveLabel(*tip, 100);
    tip->showTip();
    QVERIFY(tip->isVisible());

    QVERIFY(!tip->close());
    QVERIFY(!tip->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tip);

    // After destroyTip the tooltip stays hidden, unwatched, and the next close request destroys it.
    tip->showTip();
    tip->destroyTip();
    QVERIFY(!tip->isVisible());
    tip->showTip();
    QVERIFY(!tip->isVisible());
    QVERIFY(!tip->parentWatch()->isActive());
    (void)guard.release();
    QVERIFY(tip->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tip);
}

void tst_LongLineTooltip::raisedEdge()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    tip.setBackgroundColor(QColor(255, 255, 200));
    QPalette palette = tip.palette();
    palette.setColor(QPalette::Midlight, Qt::white);
    palette.setColor(QPalette::Shadow, Qt::black);
    tip.setPalette(palette);
    giveLabel(tip, 60, QString());
    tip.setText(QStringLiteral(" "));
    tip.showTip();

    const QImage image = tip.grab().toImage();
    const int w = image.width();
    const int h = image.height();
    QCOMPARE(QSize(w, h), tip.size());
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(w / 2, 0)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(0, h / 2)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(w - 1, h / 2)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(w / 2, h - 1)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(w - 1, 0)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(0, h - 1)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(255, 255, 200));
    QCOMPARE(QColor(image.pixel(w - 2, h - 2)), QColor(255, 255, 200));
}

void tst_LongLineTooltip::neverTallerThanTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<bool>("cut");

    const QString words = QStringLiteral("Hold the ridge until the convoy arrives. ");
    QTest::newRow("a few lines") << words.repeated(4) << 1024 << false;
    QTest::newRow("a million characters of words") << words.repeated(25000) << 1024 << true;
    QTest::newRow("lines of their own") << QStringLiteral("Line\n").repeated(5000) << 1024 << true;
    QTest::newRow("carriage returns and line feeds") << QStringLiteral("Row one\r\n").repeated(5000) << 600 << true;
    QTest::newRow("tabs and ampersands") << QStringLiteral("Col\tumn && \t&x ").repeated(3000) << 800 << true;
    QTest::newRow("one word longer than the label") << QString(100000, u'w') << 1024 << false;
    QTest::newRow("a small screen") << words.repeated(100) << 120 << true;
}

void tst_LongLineTooltip::neverTallerThanTheScreen()
{
    QFETCH(QString, text);
    QFETCH(int, screenHeight);
    QFETCH(bool, cut);

    ScriptedWindowServices services;
    services.setScreenSize(QSize(1280, screenHeight));
    LongLineTooltip tip(services);
    giveLabel(tip, 333, text);
    tip.showTip();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.text(), text);
    QVERIFY(tip.height() <= screenHeight);
    const QString shown = tip.label()->text();
    QVERIFY(text.startsWith(shown));
    QCOMPARE(shown.size() < text.size(), cut);
    if (cut) {
        // As many lines as the screen holds: one more would not fit.
        const int lineSpacing = tip.label()->fontMetrics().lineSpacing();
        QVERIFY(tip.height() + lineSpacing > screenHeight - 2 * tip.margin());
    }
    QCOMPARE(tip.label()->height(), tip.label()->heightForWidth(333));

    // A new start of the text shows at once; a change after the part shown changes nothing shown.
    tip.setText(QStringLiteral("New start. ") + text);
    QVERIFY(tip.label()->text().startsWith(QStringLiteral("New start. ")));
    QVERIFY(tip.height() <= screenHeight);
    if (cut) {
        const QString before = tip.label()->text();
        tip.setText(QStringLiteral("New start. ") + text + QStringLiteral("more"));
        QCOMPARE(tip.label()->text(), before);
    }
}

void tst_LongLineTooltip::fontFollowsIntoHeight()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    giveLabel(tip, 150, QStringLiteral("several words that wrap over more than one line of the label"));
    // The owner gives the label its font, as the main window gives it the edit box's.
    QFont font = tip.label()->font();
    font.setPointSize(8);
    font.setBold(false);
    tip.label()->setFont(font);
    const int smallHeight = tip.label()->height();
    QVERIFY(smallHeight > tip.label()->fontMetrics().height());

    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setPointSize(16);
    font.setBold(true);
    font.setItalic(true);
    tip.label()->setFont(font);
    QVERIFY(tip.label()->height() > smallHeight);
    QCOMPARE(tip.label()->width(), 150);

    // The window takes the new height when it is next placed.
    tip.showTip();
    QCOMPARE(tip.height(), tip.label()->height() + 6);
}

void tst_LongLineTooltip::showingLeavesFocusAndActivation()
{
    ScriptedWindowServices services;
    QWidget main;
    auto* edit = new QLineEdit(&main);
    main.resize(300, 100);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    edit->setFocus();
    QVERIFY(edit->hasFocus());

    LongLineTooltip tip(services);
    tip.attachTo(main);
    giveLabel(tip, 100);
    services.setCursorPos(main.frameGeometry().center());
    tip.showTip();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    QTest::qWait(20);
    QVERIFY(tip.isVisible());
    QCOMPARE(QApplication::activeWindow(), &main);
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    QCOMPARE(edit->text(), QStringLiteral("abc"));
}

void tst_LongLineTooltip::neverCoversAWindowInFront_data()
{
    QTest::addColumn<QString>("front");
    QTest::newRow("a message box") << "message box";
    QTest::newRow("the save dialog") << "save dialog";
    QTest::newRow("another window of the program") << "window";
    QTest::newRow("the attached window hidden") << "hidden";
}

void tst_LongLineTooltip::neverCoversAWindowInFront()
{
    QFETCH(QString, front);
    // The pointer stays inside the attached window and the show timer is far off: neither hides the tooltip.
    AttachedTooltip f;
    QVERIFY(f.show());
    QWidget& main = f.window;
    LongLineTooltip& tip = f.tip;

    // Whether it was hidden with the other window in front, and stayed hidden when asked to show again, as
    // a mouse move over the attached window asks.
    bool hidden = false;
    bool stayedHidden = false;
    auto look = [&] {
        hidden = !tip.isVisible();
        tip.showTip();
        stayedHidden = !tip.isVisible();
    };
    if (front == QLatin1String("message box") || front == QLatin1String("save dialog")) {
        // Real boxes and dialogs, modal over the attached window, as the program opens them.
        QtWindowServices windowServices;
        windowServices.setParentWindow(&main);
        bool modal = false;
        QTimer::singleShot(0, &main, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            modal = dialog != nullptr;
            look();
            if (dialog)
                dialog->reject();
        });
        if (front == QLatin1String("message box"))
            windowServices.messageBox(QStringLiteral("Error occurred while saving."), WindowServices::Buttons::Ok,
                                      WindowServices::Icon::None);
        else
            windowServices.saveFileDialog({QStringLiteral("Save Ingame Strings..."), {}, QString()});
        QVERIFY(modal);
    } else if (front == QLatin1String("window")) {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        look();
    } else {
        main.hide();
        look();
    }
    QVERIFY(hidden);
    QVERIFY(stayedHidden);
    // Shown again, a window is active only once the window system activates it, which the offscreen
    // platform does not do for the window it last had active.
    if (front == QLatin1String("hidden"))
        return;

    // With the attached window in front again, the next mouse move shows it.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    tip.showTip();
    QVERIFY(tip.isVisible());
}

QTEST_MAIN(tst_LongLineTooltip)
#include "tst_LongLineTooltip.moc"
