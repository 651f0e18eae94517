/*
 * Checks the message window that a main window shows, replaces and hides through showStatus and
 * closeStatus. Each test builds its own services and main window, shows a message, then reads the
 * window and its label back through statusWindow(), which is null until the first message. The
 * expected positions come from a scripted 1280 x 1024 screen, except in one test that measures
 * against the real primary screen. The tests share no state and may run in any order.
 */
#include "windows/MainWindow.h"
#include "ScriptedWindowServices.h"
#include "windows/StatusWindow.h"
#include "platform/QtWindowServices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// 15 twips a pixel on the scripted 1280 x 1024 screen; the label sits 120 twips (8 pixels) in.
constexpr int kMargin = 8;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// The label's own size for the text, measured by a label like it.
QSize labelSize(const QString& lines, const QFont& font)
{
    // A child label: a top-level one would be held to the screen's size.
    QWidget parent;
    // The parent is declared first, so the label is destroyed before it; the other way round, the
    // parent would delete a label that lives on the stack.
    QLabel label(&parent);
    label.setFont(font);
    // Set explicitly because QLabel otherwise guesses the format, and a message that looks like
    // markup would be measured as rich text.
    label.setTextFormat(Qt::PlainText);
    label.setText(lines);
    label.adjustSize();
    return label.size();
}

// Counts the paint events sent to the object it is installed on, and leaves other events
// uncounted.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the watched window still paints itself.
        return false;
    }
};

} // namespace

class tst_StatusWindow : public QObject {
    Q_OBJECT

private slots:
    void sizesItselfToTheTextAndCentres_data();
    void sizesItselfToTheTextAndCentres();
    void wholeMessageOnTheRealScreen();
    void replacingTheMessageResizes();
    void isPaintedBeforeShowMsgReturns();
    void neverTakesTheFocus();
    void closeMsgOnlyHides();
};

// The second column holds the label's expected text, in which each "\r\n" of the message has
// become "\n". An empty one means the breaks depend on the font, so the test checks them by other
// means.
void tst_StatusWindow::sizesItselfToTheTextAndCentres_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::newRow("one line") << "Trying to recognize file..."
                              << "Trying to recognize file...";
    QTest::newRow("four lines, third empty")
        << "Filename: /home/user/games/conquer.eng\r\nFiletype: Ingame Strings\r\n\r\nOpening file..."
        << "Filename: /home/user/games/conquer.eng\nFiletype: Ingame Strings\n\nOpening file...";
    // No lines given: broken into lines the screen holds.
    QTest::newRow("wider than the screen") << QString(400, QLatin1Char('W')) << QString();
    // The repeated folder name gives 280 characters without a space, so a break has to fall inside
    // the path, while the words after it can be broken at spaces.
    QTest::newRow("a path wider than the screen, and words")
        << QStringLiteral("Filename: /home/user/") + QStringLiteral("mission-texts/").repeated(20) +
               QStringLiteral("conquer.eng\r\nFiletype: Ingame Strings\r\n\r\n") +
               QStringLiteral("Opening file... ").repeated(30)
        << QString();
}

void tst_StatusWindow::sizesItselfToTheTextAndCentres()
{
    QFETCH(QString, text);
    QFETCH(QString, lines);
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    mainWindow.showStatus(text);
    const StatusWindow* state = mainWindow.statusWindow();
    QVERIFY(state && state->isVisible());
    const QLabel* info = state->messageLabel();
    // Strictly more line ends than the message has: at least one break was added.
    if (lines.isEmpty()) {
        // Nothing is lost: joined again, the lines are the message.
        QVERIFY(info->text().count(u'\n') > text.count(u'\n'));
        QCOMPARE(QString(info->text()).remove(u'\n'), QString(text).remove(QStringLiteral("\r\n")));
        // The breaks are now taken as given, so for these rows the checks below are about the size
        // and place of the label.
        lines = info->text();
    }
    QCOMPARE(info->text(), lines);
    QCOMPARE(info->size(), labelSize(lines, info->font()));

    // 120 twips round the label on every side, inside whatever frame the window has.
    const QRect inner = state->contentsRect();
    QCOMPARE(info->pos(), inner.topLeft() + QPoint(kMargin, kMargin));
    // The frame's share is what the contents rectangle leaves over, so the sums below hold for any
    // frame width, zero included.
    const int frameWidth = state->width() - inner.width();
    const int frameHeight = state->height() - inner.height();
    QCOMPARE(state->width(), frameWidth + info->width() + 2 * kMargin);
    QCOMPARE(state->height(), frameHeight + info->height() + 2 * kMargin);

    // Centred, and whole on the screen.
    const QRect frame = state->frameGeometry();
    // QRect::right() is left + width - 1, hence the extra 1. A window 301 wide at left 489 has
    // right 789 and a gap of 490 on that side; an odd remainder cannot be split evenly, so one
    // pixel of difference is allowed.
    QVERIFY(qAbs(frame.left() - (kScreenWidth - frame.right() - 1)) <= 1);
    QVERIFY(qAbs(frame.top() - (kScreenHeight - frame.bottom() - 1)) <= 1);
    QVERIFY(frame.left() >= 0);
}

void tst_StatusWindow::wholeMessageOnTheRealScreen()
{
    // Run again at QT_SCALE_FACTOR=2 by CTest, where the screen holds half the pixels and the path breaks.
    QtWindowServices services;
    MainWindow mainWindow(services);
    // The main window is built on the services, so they can be told of it only afterwards.
    services.setParentWindow(&mainWindow);
    const QString path = QStringLiteral("/home/translator/games/red-alert/german/conquer.eng");
    mainWindow.showStatus(QStringLiteral("Filename: ") + path +
                          QStringLiteral("\r\nFiletype: Ingame Strings\r\n\r\nOpening file..."));
    const StatusWindow* state = mainWindow.statusWindow();
    const QLabel* info = state->messageLabel();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(screen.contains(state->frameGeometry()), qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                                                     .arg(state->width())
                                                                     .arg(state->height())
                                                                     .arg(screen.width())
                                                                     .arg(screen.height())));
    QVERIFY(state->contentsRect().contains(info->geometry()));
    const QFontMetricsF metrics(info->font());
    // The label must be at least as wide as its longest line, or the end of that line would be cut
    // off.
    for (const QString& line : info->text().split(u'\n'))
        QVERIFY2(metrics.horizontalAdvance(line) <= info->width(), qPrintable(line));
    // Line ends are removed before comparing, so this holds whether or not the path was broken.
    QCOMPARE(QString(info->text()).remove(u'\n'),
             QStringLiteral("Filename: ") + path + QStringLiteral("Filetype: Ingame StringsOpening file..."));
}

void tst_StatusWindow::replacingTheMessageResizes()
{
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    mainWindow.showStatus(QStringLiteral("Trying to recognize file..."));
    const QRect one = mainWindow.statusWindow()->frameGeometry();
    mainWindow.showStatus(QStringLiteral("Filename: a very long path name, longer than the first message\r\nFiletype: Binary"
                                 "\r\n\r\nOpening file..."));
    const QRect four = mainWindow.statusWindow()->frameGeometry();
    // Taking off both margins leaves one line and the frame. With 16 pixel lines and no frame, the
    // heights are 32 and 80, and 80 exceeds 3 * 16 = 48.
    QVERIFY(four.height() > 3 * (one.height() - 2 * kMargin));
    QVERIFY(four.width() > one.width());
    QCOMPARE(four.center().y(), one.center().y());
    mainWindow.showStatus(QStringLiteral("Saving file..."));
    // The window must shrink again as well as grow, and stay centred while doing so.
    const QRect shorter = mainWindow.statusWindow()->frameGeometry();
    QCOMPARE(shorter.height(), one.height());
    QVERIFY(shorter.width() < one.width());
    QVERIFY(qAbs(shorter.center().x() - one.center().x()) <= 1);
}

void tst_StatusWindow::isPaintedBeforeShowMsgReturns()
{
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    // The window exists only after a first message, so one is shown and closed just to have
    // something to install the counter on.
    mainWindow.showStatus(QStringLiteral("first"));
    PaintCounter counter;
    mainWindow.statusWindow()->installEventFilter(&counter);
    mainWindow.closeStatus();
    // No event loop runs between the call and the check, as in a long open or save.
    mainWindow.showStatus(QStringLiteral("Saving file..."));
    QVERIFY(counter.paints > 0);
    // The next message replaces one that is still visible, so it must cause a further paint
    // without a new show.
    const int afterShow = counter.paints;
    mainWindow.showStatus(QStringLiteral("Saving file as Advanced Ingame Strings (slow)..."));
    QVERIFY(counter.paints > afterShow);
}

void tst_StatusWindow::neverTakesTheFocus()
{
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    mainWindow.showStatus(QStringLiteral("x"));
    const StatusWindow* state = mainWindow.statusWindow();
    // The attribute keeps showing the window from activating it; the flag asks the window system
    // not to give it the focus later either.
    QVERIFY(state->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(state->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // A tool window has no task bar button; without a title bar there is no caption either.
    QCOMPARE(state->windowType(), Qt::Tool);
    QVERIFY(state->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(state->focusPolicy(), Qt::NoFocus);
    QVERIFY(state->parentWidget() == nullptr);
}

void tst_StatusWindow::closeMsgOnlyHides()
{
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    // Closing before any message must do nothing, and must not create the window.
    mainWindow.closeStatus();
    QVERIFY(mainWindow.statusWindow() == nullptr);
    mainWindow.showStatus(QStringLiteral("Saving file..."));
    StatusWindow* state = mainWindow.statusWindow();
    const QRect shown = state->geometry();
    mainWindow.closeStatus();
    // A second close in a row must leave the hidden window as it is.
    mainWindow.closeStatus();
    QVERIFY(!state->isVisible());
    // The same object stays, with its place and text, so a pointer to it remains valid after
    // closing.
    QCOMPARE(mainWindow.statusWindow(), state);
    QCOMPARE(state->geometry(), shown);
    QCOMPARE(state->text(), QStringLiteral("Saving file..."));
}

QTEST_MAIN(tst_StatusWindow)
#include "tst_StatusWindow.moc"
