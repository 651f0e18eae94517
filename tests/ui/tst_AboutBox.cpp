/*
 * Checks the About box: its texts and layout, the ways it closes, and how it is dragged and where
 * it comes to rest. Each test makes its own ScriptedWindowServices, which supplies the screen size
 * and counts the beeps, so expected places are worked out from that size by centred(). A drag is a
 * press at pressPoint(), moves by dragBy() and a release, all sent to the box's QWindow in window
 * coordinates. Those coordinates travel with the box, so the same point on the screen has other
 * numbers once the box has moved. A test that needs windowHandle() shows the box first and waits
 * until it is exposed.
 */
#include "windows/AboutBox.h"
#include "ScriptedWindowServices.h"
#include "../core/CliRunner.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Where each part of the box is pressed, in box pixels at 15 twips per pixel: the frame starts at 8, 8.
QPoint pressPoint(const QString& part)
{
    if (part == QLatin1String("background"))
        return {3, 3};
    // 4 pixels in from the frame's left edge, left of the icon and the labels, so that nothing but
    // the frame is hit.
    if (part == QLatin1String("frame"))
        return {12, 68};
    if (part == QLatin1String("icon"))
        return {28, 48};
    if (part == QLatin1String("label0"))
        return {230, 36};
    if (part == QLatin1String("label1"))
        return {66, 93};
    if (part == QLatin1String("label2"))
        return {28, 118};
    if (part == QLatin1String("label3"))
        return {208, 118};
    if (part == QLatin1String("label4"))
        return {108, 48};
    return {220, 155}; // the OK button
}

// The control under each press point.
QWidget* partWidget(AboutBox& box, const QString& part)
{
    // childAt() finds no child here although the background covers the whole box, so a press at
    // this point lands on the box itself.
    if (part == QLatin1String("background"))
        return nullptr;
    if (part == QLatin1String("frame"))
        return box.frame();
    if (part == QLatin1String("icon"))
        return box.iconLabel();
    // The last character is the label's number: "label4" gives infoLabel(4).
    if (part.startsWith(QLatin1String("label")))
        return box.infoLabel(part.back().digitValue());
    // Any other name, such as "ok", means the button, as in pressPoint(); the two functions must
    // be changed together.
    return box.okButton();
}

// Moves the pointer by the offset with the button held, in steps as a hand would, through the box's
// window: each step is taken from the press point, since the box has followed the pointer so far.
void dragBy(QWindow* window, QPoint at, QPoint by, bool boxFollows = true)
{
    // The longest move on either axis in one step. An offset of (600, 500) takes 15 steps: x moves
    // 40 in each, y moves 40 in twelve, 20 in the thirteenth and 0 in the last two.
    constexpr int kStep = 40;
    QPoint done;
    // An offset of (0, 0) sends no move at all, which leaves a plain press and release.
    while (done != by) {
        const QPoint step(std::clamp(by.x() - done.x(), -kStep, kStep), std::clamp(by.y() - done.y(), -kStep, kStep));
        done += step;
        // A box that follows is back under the pointer at the press point after each step, so only
        // the new step is added. A box that stays put sees the pointer drift away, so the whole
        // way so far is added.
        QTest::mouseMove(window, boxFollows ? at + step : at + done);
    }
}

QPoint centred(const ScriptedWindowServices& services)
{
    // Worked out in twips and in double, so that half pixels last until the one rounding at the
    // end; rounding earlier could put the expected place a pixel off.
    const double left = (services.screenSize().width() * 15.0 - AboutBox::kWidthTwips) / 2;
    const double top = (services.screenSize().height() * 15.0 - AboutBox::kHeightTwips) / 2;
    return {qRound(left / 15), qRound(top / 15)};
}

} // namespace

// Each private slot is a test. QtTest pairs a slot with the one of the same name plus _data and
// runs it once for each row, so the names of a pair must change together.
class tst_AboutBox : public QObject {
    Q_OBJECT
private slots:
    void loadsCentredWithBeep();
    void closesWithOkEnterAndEsc_data();
    void closesWithOkEnterAndEsc();
    void dragsByAnyPartButOk_data();
    void dragsByAnyPartButOk();
    void otherButtonsDoNotDrag_data();
    void otherButtonsDoNotDrag();
    void pulledBackOnRelease_data();
    void pulledBackOnRelease();
    void nextOpeningCentresAgain();
};

void tst_AboutBox::loadsCentredWithBeep()
{
    ScriptedWindowServices services;
    QWidget owner;
    AboutBox box(services, &owner);
    // The box has not been shown yet: the beep, the size and the place checked here all come from
    // constructing it.
    QCOMPARE(services.beeps(), 1);
    QCOMPARE(box.size(), QSize(273, 177));
    QCOMPARE(box.pos(), centred(services));
    // Without a window frame pos() is also the corner of the box's contents, which the drag tests
    // rely on when they mix pos() with window coordinates.
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(box.windowTitle(), QStringLiteral("About: Quorvel"));
    QCOMPARE(box.frame()->title(), QStringLiteral("About: Quorvel"));
    QCOMPARE(box.frame()->geometry(), QRect(8, 8, 257, 129));
    QCOMPARE(box.background()->geometry(), QRect(0, 0, 273, 177));
    QVERIFY(!box.background()->isEnabled());
    QCOMPARE(box.okButton()->geometry(), QRect(184, 144, 81, 25));
    QVERIFY(box.okButton()->isDefault());
    QCOMPARE(box.iconLabel()->pixmap().size(), QSize(32, 32));
    // The whole version, as --version gives it ("quorvel-cli 1.2.0").
    const CliRun version = runCli({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // value(1) gives an empty array when the output holds no space, so an unexpected answer fails
    // the comparison instead of reading past the end.
    QCOMPARE(box.infoLabel(0)->text(),
             QStringLiteral("Version ") + QString::fromUtf8(version.out.trimmed().split(' ').value(1)));
    QCOMPARE(box.infoLabel(0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(box.infoLabel(1)->text(), QStringLiteral("\u00a9 2026 The Quorvel developers"));
    QCOMPARE(box.infoLabel(2)->text(), QStringLiteral("quorvel.example.org"));
    QCOMPARE(box.infoLabel(3)->text(), QStringLiteral("quorvel@example.org"));
    // The readme names where it is installed, which may wrap before each slash.
    const QString readme = box.infoLabel(4)->text().remove(QChar(0x200b));
    QVERIFY2(readme.startsWith(QStringLiteral("Read /")) && readme.endsWith(QStringLiteral("/readme.txt")),
             qPrintable(readme));
    // "Read " is five characters long, so the path starts at index 5, with its slash.
    QVERIFY(QDir::isAbsolutePath(readme.mid(5)));
    // The readme keeps its place and its three lines; beside the version it ends short of it.
    QCOMPARE(box.infoLabel(4)->pos(), QPoint(56, 24));
    QCOMPARE(box.infoLabel(4)->height(), 49);
    // Every text can be read whole, inside the frame, below its title and line: no label overlaps another,
    // and the addresses share their row.
    const QRect inside = box.frame()->contentsRect();
    for (int index = 0; index < 5; ++index) {
        QLabel* label = box.infoLabel(index);
        // A wrapping label may need more height at its width, while any other must fit its text on
        // one line; each is measured the way it can run out of room.
        if (label->wordWrap())
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
        else
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        // contentsRect() is in the frame's coordinates and geometry() in those of the label's
        // parent, so this comparison needs labels that are direct children of the frame.
        QVERIFY2(inside.contains(label->geometry()), qPrintable(label->text()));
        // Starting at index + 1 compares each pair once and no label with itself.
        for (int other = index + 1; other < 5; ++other)
            QVERIFY2(!label->geometry().intersects(box.infoLabel(other)->geometry()),
                     qPrintable(label->text() + QStringLiteral(" over ") + box.infoLabel(other)->text()));
    }
    QVERIFY(box.infoLabel(2)->geometry().right() < box.infoLabel(3)->geometry().left());
    QCOMPARE(box.infoLabel(3)->geometry().right(), box.infoLabel(0)->geometry().right());

    // A smaller screen moves the middle.
    services.setScreenSize(QSize(800, 600));
    AboutBox second(services);
    // The count runs on over both boxes, one beep for each.
    QCOMPARE(services.beeps(), 2);
    QCOMPARE(second.pos(), centred(services));
}

void tst_AboutBox::closesWithOkEnterAndEsc_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    // Key 0 stands for no key: the test then clicks the button.
    QTest::newRow("click on OK") << 0 << int(QDialog::Accepted);
}

void tst_AboutBox::closesWithOkEnterAndEsc()
{
    QFETCH(int, key);
    QFETCH(int, result);
    ScriptedWindowServices services;
    QWidget owner;
    owner.show();
    AboutBox box(services, &owner);
    // Queued before exec(), which blocks; the lambda runs in the dialog's own event loop. A
    // QVERIFY that fails inside it leaves only the lambda, so the box stays open.
    QTimer::singleShot(0, &box, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(QApplication::focusWidget(), box.okButton());
        if (key)
            QTest::keyClick(box.windowHandle(), Qt::Key(key));
        else
            QTest::mouseClick(box.okButton(), Qt::LeftButton);
    });
    // Ends a box that nothing closed, so the test fails instead of hanging: -1 is neither Accepted
    // nor Rejected.
    QTimer::singleShot(5000, &box, [&] { box.done(-1); });
    QCOMPARE(box.exec(), result);
    QVERIFY(!box.isVisible());
}

void tst_AboutBox::dragsByAnyPartButOk_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("moves");
    for (const char* part : {"background", "frame", "icon", "label0", "label1", "label2", "label3", "label4"})
        QTest::newRow(part) << QString::fromLatin1(part) << QPoint(-37, 25) << true;
    QTest::newRow("a click without moving") << QStringLiteral("frame") << QPoint(0, 0) << true;
    // The pointer ends at (190, 165), still inside the button, which spans 184 to 264 across and
    // 144 to 168 down.
    QTest::newRow("OK") << QStringLiteral("ok") << QPoint(-30, 10) << false;
}

void tst_AboutBox::dragsByAnyPartButOk()
{
    QFETCH(QString, part);
    QFETCH(QPoint, by);
    QFETCH(bool, moves);
    ScriptedWindowServices services;
    AboutBox box(services);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    QWindow* window = box.windowHandle();
    const QPoint at = pressPoint(part);

    // Makes sure the point really hits the part the row names; after a change of layout the row
    // could otherwise pass while dragging something else.
    QCOMPARE(box.childAt(at), partWidget(box, part));

    QTest::mousePress(window, Qt::LeftButton, {}, at);
    dragBy(window, at, by, moves);
    QCOMPARE(box.pos(), moves ? start + by : start);
    // The pointer stays where it was on the screen; over the moved box that is the press point again.
    QTest::mouseRelease(window, Qt::LeftButton, {}, moves ? at : at + by);
    QCOMPARE(box.pos(), moves ? start + by : start);
}

void tst_AboutBox::otherButtonsDoNotDrag_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("part");
    QTest::newRow("right on the background") << int(Qt::RightButton) << QStringLiteral("background");
    QTest::newRow("right on a label") << int(Qt::RightButton) << QStringLiteral("label4");
    QTest::newRow("middle on the frame") << int(Qt::MiddleButton) << QStringLiteral("frame");
}

void tst_AboutBox::otherButtonsDoNotDrag()
{
    QFETCH(int, button);
    QFETCH(QString, part);
    ScriptedWindowServices services;
    AboutBox box(services);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    QWindow* window = box.windowHandle();
    const QPoint at = pressPoint(part);

    QTest::mousePress(window, Qt::MouseButton(button), {}, at);
    QTest::mouseMove(window, at + QPoint(40, 30));
    QTest::mouseRelease(window, Qt::MouseButton(button), {}, at + QPoint(40, 30));
    QCOMPARE(box.pos(), start);

    // The left button together with another moves nothing either; the left one alone then does.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    // The left button is already down at this point, so the second button has to suspend a drag
    // that could have begun.
    QTest::mousePress(window, Qt::MouseButton(button), {}, at);
    QTest::mouseMove(window, at + QPoint(40, 30));
    QCOMPARE(box.pos(), start);
    QTest::mouseRelease(window, Qt::MouseButton(button), {}, at + QPoint(40, 30));
    QTest::mouseMove(window, at + QPoint(10, 5));
    // The offset counts from the left button's press point, not from where the pointer was when
    // the other button came up: the box moves by (10, 5), and the earlier (40, 30) leaves no
    // trace.
    QCOMPARE(box.pos(), start + QPoint(10, 5));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

void tst_AboutBox::pulledBackOnRelease_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("expected");

    // The box is 273 x 177 pixels; -1 in the expected place stands for the centred start plus the offset.
    QTest::newRow("inside") << QSize(1280, 1024) << QPoint(50, -40) << QPoint(-1, -1);
    // Each axis is pulled back by itself: x stops at 0 while y keeps its dragged place.
    QTest::newRow("beyond the left edge") << QSize(1280, 1024) << QPoint(-600, 0) << QPoint(0, -1);
    QTest::newRow("beyond the top edge") << QSize(1280, 1024) << QPoint(0, -500) << QPoint(-1, 0);
    // The right edge may touch the screen's: 1280 - 273 = 1007 is the largest x, and 1024 - 177 =
    // 847 the largest y.
    QTest::newRow("beyond the right edge") << QSize(1280, 1024) << QPoint(600, 0) << QPoint(1280 - 273, -1);
    QTest::newRow("beyond the bottom edge") << QSize(1280, 1024) << QPoint(0, 500) << QPoint(-1, 1024 - 177);
    QTest::newRow("beyond the top left corner") << QSize(1280, 1024) << QPoint(-600, -500) << QPoint(0, 0);
    QTest::newRow("beyond the bottom right corner")
        << QSize(1280, 1024) << QPoint(600, 500) << QPoint(1280 - 273, 1024 - 177);
    // On a screen smaller than the box the right and bottom edges win, as they are tested last.
    QTest::newRow("screen smaller than the box") << QSize(200, 150) << QPoint(-300, -300) << QPoint(-73, -27);
}

void tst_AboutBox::pulledBackOnRelease()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, by);
    QFETCH(QPoint, expected);
    ScriptedWindowServices services;
    // Has to come before the box is made, since the box takes its centred start from this size.
    services.setScreenSize(screen);
    AboutBox box(services);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    QWindow* window = box.windowHandle();
    const QPoint at = pressPoint(QStringLiteral("frame"));

    QTest::mousePress(window, Qt::LeftButton, {}, at);
    dragBy(window, at, by);
    // While the button is held the box may lie partly off the screen.
    QCOMPARE(box.pos(), start + by);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    // Where the drag alone would leave the box; an axis whose expected value is -1 must still be
    // there after the release.
    const QPoint free = start + by;
    QCOMPARE(box.pos(),
             QPoint(expected.x() == -1 ? free.x() : expected.x(), expected.y() == -1 ? free.y() : expected.y()));
}

void tst_AboutBox::nextOpeningCentresAgain()
{
    ScriptedWindowServices services;
    {
        AboutBox box(services);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mousePress(box.windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseMove(box.windowHandle(), QPoint(103, 53));
        // The box has moved by (100, 50) with the pointer, so the pointer is over (3, 3) again.
        QTest::mouseRelease(box.windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(box.pos(), centred(services) + QPoint(100, 50));
        QTest::mouseClick(box.okButton(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }
    // Shares only the services with the first box, which is gone by now, so a remembered place
    // would show up here.
    AboutBox next(services);
    QCOMPARE(next.pos(), centred(services));
    // One beep for each box made; the drag and the click on OK add none.
    QCOMPARE(services.beeps(), 2);
}

// The tests use widgets, so they need the QApplication this macro creates; QTEST_GUILESS_MAIN
// would not do.
QTEST_MAIN(tst_AboutBox)
#include "tst_AboutBox.moc"
