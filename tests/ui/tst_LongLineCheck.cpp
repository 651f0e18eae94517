/*
 * Checks when a text too long for its window gets a tooltip and how wide that tooltip becomes, by
 * running longLineCheck on a real LongLineTooltip with a scripted screen and pointer. One call
 * form takes the text and window widths in twips; the other measures the text in a QLabel and
 * takes the window width in pixels. Each data row builds its own services and tooltip, so nothing
 * carries over between rows. The last test uses the twips form, fed with the whole text's width,
 * as the reference for the measuring form.
 */
#include "tooltip/LongLineCheck.h"
#include "ScriptedWindowServices.h"
#include "tooltip/WrapLabel.h"
#include "tooltip/LongLineTooltip.h"

#include <QLabel>
#include <QTest>

namespace {

// Has to measure at least 498 pixels: the rerun test expects a tooltip for it in a window of 500,
// less the 2 pixels of the threshold.
const QString kLongText = QStringLiteral("An entry of the string table far too long for the edit box, so that the "
                                         "tooltip has to wrap it over several lines of its label");

} // namespace

class tst_LongLineCheck : public QObject {
    Q_OBJECT
private slots:
    void threshold_data();
    void threshold();
    void measuredThreshold_data();
    void measuredThreshold();
    void labelWidthIsCapped_data();
    void labelWidthIsCapped();
    void wideTextWrapsAtTheCap();
    void rerunHidesAndShowsAtThePointer();
    void longTextDecidesAsIfMeasuredWhole_data();
    void longTextDecidesAsIfMeasuredWhole();
};

void tst_LongLineCheck::threshold_data()
{
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<double>("innerWidth");
    QTest::addColumn<bool>("shown");

    QTest::newRow("exactly the inner width less 30 twips") << 2970.0 << 3000.0 << true;
    QTest::newRow("one twip narrower") << 2969.0 << 3000.0 << false;
    QTest::newRow("as wide as the window") << 3000.0 << 3000.0 << true;
    QTest::newRow("wider than the window") << 4500.0 << 3000.0 << true;
    QTest::newRow("far narrower") << 600.0 << 3000.0 << false;
}

void tst_LongLineCheck::threshold()
{
    QFETCH(double, textWidth);
    QFETCH(double, innerWidth);
    QFETCH(bool, shown);

    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    // Gives the rows without a tooltip something to clear; a new tooltip would be empty anyway.
    tip.setText(QStringLiteral("left over from before"));
    longLineCheck(tip, services, QStringLiteral("the entry"), textWidth, innerWidth);
    QCOMPARE(tip.isVisible(), shown);
    QCOMPARE(tip.text(), shown ? QStringLiteral("the entry") : QString());
    if (shown)
        QCOMPARE(tip.label()->width(), qRound(textWidth / 15));

    // Without a long text, later mouse moves show nothing.
    tip.hideTip();
    // Hidden just before, the tooltip can come back only if the check left it a text, so the same
    // expected value serves again.
    tip.showTip();
    QCOMPARE(tip.isVisible(), shown);
}

void tst_LongLineCheck::measuredThreshold_data()
{
    // Pixels the window is wider than the measured text. Rows are relative because the text's
    // width depends on the font.
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("shown");

    // At 15 twips per pixel the 30 twips are 2 pixels.
    QTest::newRow("text 2 pixels narrower than the window") << 2 << true;
    // 3 pixels are 45 twips, 15 more than the threshold allows.
    QTest::newRow("text 3 pixels narrower") << 3 << false;
    QTest::newRow("text 1 pixel narrower") << 1 << true;
}

void tst_LongLineCheck::measuredThreshold()
{
    QFETCH(int, spare);
    QFETCH(bool, shown);

    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    QLabel measuringLabel;
    measuringLabel.setText(QStringLiteral("Medium entry"));
    measuringLabel.adjustSize();
    const int textWidth = measuringLabel.width();

    longLineCheck(tip, services, measuringLabel, QStringLiteral("Medium entry"), textWidth + spare);
    QCOMPARE(measuringLabel.text(), QStringLiteral("Medium entry"));
    QCOMPARE(tip.isVisible(), shown);
    if (shown)
        QCOMPARE(tip.label()->width(), textWidth);
}

void tst_LongLineCheck::labelWidthIsCapped_data()
{
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<int>("labelWidth");

    QTest::newRow("below the cap") << 4500.0 << 300;
    // 5000 / 15 is 333.3, rounded to 333; uncapped, the 9000 of the next row would give 600.
    QTest::newRow("exactly 5000 twips") << 5000.0 << qRound(5000 / 15.0);
    QTest::newRow("wider") << 9000.0 << qRound(5000 / 15.0);
}

void tst_LongLineCheck::labelWidthIsCapped()
{
    QFETCH(double, textWidth);
    QFETCH(int, labelWidth);

    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    // The width is passed in, so the one-letter text does not matter; 1000 twips is below every
    // row's width, so the tooltip shows each time.
    longLineCheck(tip, services, QStringLiteral("x"), textWidth, 1000);
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.label()->width(), labelWidth);
    QCOMPARE(tip.width(), labelWidth + 6);
}

void tst_LongLineCheck::wideTextWrapsAtTheCap()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    QLabel measuringLabel;
    const int oneLine = tip.label()->fontMetrics().height();

    longLineCheck(tip, services, measuringLabel, kLongText, 300);
    // Guards the premise: a text of 5000 twips or less would never reach the cap.
    QVERIFY(measuringLabel.width() * 15 > 5000);
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.text(), kLongText);
    QCOMPARE(tip.label()->width(), 333);
    // Wrapped at that width, which was set before the text.
    QVERIFY(tip.label()->height() >= 2 * oneLine);
    QCOMPARE(tip.label()->height(), tip.label()->heightForWidth(333));
    QCOMPARE(tip.height(), tip.label()->height() + 6);

    // A text that needs a tooltip but fits under the cap takes one line.
    longLineCheck(tip, services, measuringLabel, QStringLiteral("Short but wide enough"), 50);
    QVERIFY(tip.isVisible());
    // The same tooltip was 333 wide a moment ago, so this also shows that the width is set anew.
    QCOMPARE(tip.label()->width(), measuringLabel.width());
    QCOMPARE(tip.label()->height(), oneLine);
}

void tst_LongLineCheck::rerunHidesAndShowsAtThePointer()
{
    ScriptedWindowServices services;
    LongLineTooltip tip(services);
    QLabel measuringLabel;
    services.setCursorPos(QPoint(100, 100));
    longLineCheck(tip, services, measuringLabel, kLongText, 400);
    QCOMPARE(tip.pos(), QPoint(98, 118));

    // A resize runs the check again: the tooltip is hidden first, so it comes back at the pointer.
    services.setCursorPos(QPoint(300, 200));
    longLineCheck(tip, services, measuringLabel, kLongText, 500);
    QVERIFY(tip.isVisible());
    // showTip alone leaves a visible tooltip where it stands, so the new position, again 2 left of
    // and 18 below the pointer, proves it was placed afresh.
    QCOMPARE(tip.pos(), QPoint(298, 218));

    // A window wide enough for the text loses the tooltip.
    longLineCheck(tip, services, measuringLabel, kLongText, measuringLabel.width() + 100);
    QVERIFY(!tip.isVisible());
    QCOMPARE(tip.text(), QString());
}

void tst_LongLineCheck::longTextDecidesAsIfMeasuredWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("innerWidth");

    const QString words = QStringLiteral("Hold the ridge until the convoy arrives. ");
    QTest::newRow("words, usual window") << words.repeated(500) << 450;
    QTest::newRow("words, window wider than the first part measured") << words.repeated(500) << 4000;
    // Narrow letters at the front make the start a poor measure of the width per character further
    // on.
    QTest::newRow("narrow letters first") << QString(2000, u'i') + words.repeated(50) << 2500;
    // About 2390 pixels wide, with the threshold 2 pixels below the inner width.
    QTest::newRow("just too narrow for a very wide window") << words.repeated(10) << 2450;
    QTest::newRow("just wide enough for a very wide window") << words.repeated(10) << 2300;
}

void tst_LongLineCheck::longTextDecidesAsIfMeasuredWhole()
{
    QFETCH(QString, text);
    QFETCH(int, innerWidth);

    ScriptedWindowServices services;
    // Inside a window, as the main window's are: a label that is a window of its own is kept narrower
    // than the screen.
    QWidget window;
    QLabel measuringLabel(&window);
    LongLineTooltip tip(services);
    longLineCheck(tip, services, measuringLabel, text, innerWidth);

    // The reference measures the whole text in a second label and uses a second tooltip, so
    // neither run can influence the other.
    QLabel whole(&window);
    whole.setText(text);
    whole.adjustSize();
    LongLineTooltip expected(services);
    longLineCheck(expected, services, text, services.pixelsToTwipsX(whole.width()),
                  services.pixelsToTwipsX(innerWidth));
    // A reference label held far too narrow would make the comparisons below meaningless.
    QVERIFY(whole.width() > innerWidth / 2);
    QCOMPARE(tip.isVisible(), expected.isVisible());
    QCOMPARE(tip.text(), expected.text());
    QCOMPARE(tip.label()->width(), expected.label()->width());
}

QTEST_MAIN(tst_LongLineCheck)
#include "tst_LongLineCheck.moc"
