// The edit box against Qt's own line edit on a real X display (Xvfb), where the X11 key bindings apply
// and the PRIMARY selection exists: neither is there on the offscreen platform.

#include "editbox/EntryEditBox.h"
#include "SideBySide.h"

#include "RealDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

namespace {

// Set in the run on the X display that the suite starts for itself.
constexpr char kOnDisplayVariable[] = "QUORVEL_EDIT_BOX_ON_X11";
// What CTest is told to count as a skip (SKIP_RETURN_CODE).
constexpr int kSkippedExitCode = 77;
// What PRIMARY holds before the keys, so that a selection a key fails to give it shows.
const QString kStale = QStringLiteral("stale");

void press(QWidget* widget, const QStringList& keys)
{
    for (const QString& key : keys) {
        const QKeySequence sequence = QKeySequence::fromString(key);
        QVERIFY2(sequence.count() == 1, qPrintable(key));
        QTest::keyClick(widget, sequence[0].key(), sequence[0].keyboardModifiers());
    }
}

} // namespace

class tst_EntryEditBoxOnX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keysLeaveThePrimarySelectionAsALineEdit_data();
    void keysLeaveThePrimarySelectionAsALineEdit();
    void keysEditAsALineEdit_data();
    void keysEditAsALineEdit();
    void pasteKeysTakeTheirSelectionAsALineEdit_data();
    void pasteKeysTakeTheirSelectionAsALineEdit();
    void selectionDragsOutAndWithin_data();
    void selectionDragsOutAndWithin();
};

void tst_EntryEditBoxOnX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    // The X11 bindings, which the rows below rely on.
    QVERIFY(
        QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)));
}

void tst_EntryEditBoxOnX11::keysLeaveThePrimarySelectionAsALineEdit_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("Shift+Left") << QStringList{"Shift+Left", "Shift+Left"};
    QTest::newRow("Ctrl+Shift+Left") << QStringList{"Ctrl+Shift+Left"};
    QTest::newRow("Shift+Home") << QStringList{"Shift+Home"};
    QTest::newRow("Ctrl+A") << QStringList{"Ctrl+A"};
    QTest::newRow("a selection shrunk") << QStringList{"Shift+Home", "Shift+Right"};
    QTest::newRow("a caret move without a selection") << QStringList{"Left"};
    QTest::newRow("typing") << QStringList{"X"};
}

void tst_EntryEditBoxOnX11::keysLeaveThePrimarySelectionAsALineEdit()
{
    // A middle-click elsewhere pastes what the keys left selected, whichever box they were pressed in.
    QFETCH(QStringList, keys);
    SideBySide both;
    QVERIFY(both.ready());
    QClipboard* clipboard = QGuiApplication::clipboard();
    both.setText(QStringLiteral("Hold the ridge"), 14);

    clipboard->setText(kStale, QClipboard::Selection);
    press(&both.lineEdit, keys);
    const QString fromLineEdit = clipboard->text(QClipboard::Selection);
    clipboard->setText(kStale, QClipboard::Selection);
    press(&both.box, keys);
    QCOMPARE(clipboard->text(QClipboard::Selection), fromLineEdit);
    QCOMPARE(both.box.selectedText(), both.lineEdit.selectedText());
}

void tst_EntryEditBoxOnX11::keysEditAsALineEdit_data()
{
    QTest::addColumn<QStringList>("keys");
    // The X11 bindings give Alt+Backspace no meaning of its own, unlike the Windows ones (Undo).
    QTest::newRow("Alt+Backspace") << QStringList{"Alt+Backspace"};
    QTest::newRow("Alt+Backspace after typing") << QStringList{"X", "Y", "Alt+Backspace"};
    QTest::newRow("Alt+Shift+Backspace") << QStringList{"X", "Alt+Shift+Backspace"};
    QTest::newRow("Meta+Backspace") << QStringList{"Meta+Backspace"};
    QTest::newRow("Alt+Backspace over a selection") << QStringList{"Shift+Left", "Shift+Left", "Alt+Backspace"};
    QTest::newRow("Alt+Backspace undone") << QStringList{"Alt+Backspace", "Alt+Backspace", "Ctrl+Z"};
}

void tst_EntryEditBoxOnX11::keysEditAsALineEdit()
{
    QFETCH(QStringList, keys);
    SideBySide both;
    QVERIFY(both.ready());
    both.setText(QStringLiteral("Hold the ridge"), 8);
    press(&both.lineEdit, keys);
    press(&both.box, keys);
    QCOMPARE(both.box.text(), both.lineEdit.text());
    QCOMPARE(both.box.cursorPosition(), both.lineEdit.cursorPosition());
}

void tst_EntryEditBoxOnX11::pasteKeysTakeTheirSelectionAsALineEdit_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Ctrl+V") << "Ctrl+V";
    QTest::newRow("Shift+Insert") << "Shift+Ins";
    QTest::newRow("Ctrl+Shift+Insert") << "Ctrl+Shift+Ins";
}

void tst_EntryEditBoxOnX11::pasteKeysTakeTheirSelectionAsALineEdit()
{
    QFETCH(QString, key);
    SideBySide both;
    QVERIFY(both.ready());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("river"));
    clipboard->setText(QStringLiteral("convoy"), QClipboard::Selection);
    both.setText(QStringLiteral("Hold the "), 9);
    press(&both.lineEdit, {key});
    press(&both.box, {key});
    QCOMPARE(both.box.text(), both.lineEdit.text());
    QCOMPARE(both.box.cursorPosition(), both.lineEdit.cursorPosition());
}

void tst_EntryEditBoxOnX11::selectionDragsOutAndWithin_data()
{
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    // Where the pointer lets go: a position in the box, or -1 for the line edit's end.
    QTest::addColumn<int>("dropAt");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedSelection");
    QTest::addColumn<QString>("expectedLineEdit");

    QTest::newRow("moved forwards within") << 0 << 5 << 14 << false << "the ridgeHold "
                                           << "Hold "
                                           << "";
    QTest::newRow("moved backwards within") << 9 << 14 << 0 << false << "ridgeHold the "
                                            << "ridge"
                                            << "";
    QTest::newRow("dropped on itself") << 5 << 8 << 7 << false << "Hold the ridge"
                                       << "the"
                                       << "";
    QTest::newRow("copied within with Ctrl") << 9 << 14 << 0 << true << "ridgeHold the ridge"
                                             << ""
                                             << "";
    QTest::newRow("moved out") << 5 << 9 << -1 << false << "Hold ridge"
                               << ""
                               << "the ";
    QTest::newRow("copied out with Ctrl") << 5 << 9 << -1 << true << "Hold the ridge"
                                          << "the "
                                          << "the ";
}

void tst_EntryEditBoxOnX11::selectionDragsOutAndWithin()
{
    // Real pointer events through the X server: a drag runs the window system's own drag loop.
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        QSKIP("xdotool is not installed");
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(int, dropAt);
    QFETCH(bool, control);
    SideBySide both;
    QVERIFY(both.ready());
    EntryEditBox& box = both.box;
    // The box has the focus, as it has when its text is dragged: it keeps its selection through the
    // activations the pointer's presses may bring.
    box.setFocus();
    both.lineEdit.clear();
    box.setText(QStringLiteral("Hold the ridge"));
    box.setSelection(selectionStart, selectionEnd - selectionStart);
    const QString before = box.text();

    // The caret's place at each position, from the box's own caret rectangle.
    auto pointOf = [&box](int position) {
        const int caret = box.cursorPosition();
        const int anchor = box.selectionStart() == caret ? box.selectionEnd() : box.selectionStart();
        box.setCursorPosition(position);
        const QPoint point(box.cursorRect().left() + 5, box.height() / 2);
        box.setSelection(anchor, caret - anchor);
        return box.mapToGlobal(point);
    };
    const QPoint from = (pointOf(selectionStart) + pointOf(selectionEnd)) / 2;
    const QPoint to =
        dropAt >= 0 ? pointOf(dropAt) + QPoint(1, 0) : both.lineEdit.mapToGlobal(both.lineEdit.rect().center());
    QVERIFY(box.selectionStart() == selectionStart && box.selectionEnd() == selectionEnd);
    auto at = [](const QPoint& point) {
        return QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                           QStringLiteral("sleep"), QStringLiteral("0.1")};
    };
    QStringList steps = at(from);
    steps << QStringLiteral("mousedown") << QStringLiteral("1");
    steps << at(from + QPoint(4, 0)) << at(from + QPoint(20, 0)) << at((from + to) / 2);
    if (control)
        steps << QStringLiteral("keydown") << QStringLiteral("ctrl");
    steps << at(to) << at(to + QPoint(1, 0));
    steps << QStringLiteral("mouseup") << QStringLiteral("1");
    if (control)
        steps << QStringLiteral("keyup") << QStringLiteral("ctrl");
    QProcess driver;
    driver.start(xdotool, steps);
    QVERIFY(driver.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(driver.state() == QProcess::NotRunning, 10000);
    QCOMPARE(driver.exitCode(), 0);

    QFETCH(QString, expectedText);
    QTRY_COMPARE(box.text(), expectedText);
    QTEST(box.selectedText(), "expectedSelection");
    QTEST(both.lineEdit.text(), "expectedLineEdit");
    // A move within the box is one step that Undo takes back whole.
    if (expectedText != before && dropAt >= 0) {
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), before);
    }
}

// Runs the suite on an X display of its own: this process starts Xvfb and runs itself again there.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty(kOnDisplayVariable)) {
        QCoreApplication application(argc, argv);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            std::puts("SKIP: Xvfb is not installed");
            return kSkippedExitCode;
        }
        RealDisplay display;
        const QString failed = display.start(xvfb, QString());
        if (!failed.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failed));
            return 1;
        }
        QProcessEnvironment environment = display.environment();
        environment.insert(QString::fromLatin1(kOnDisplayVariable), QStringLiteral("1"));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
            return 1;
        return run.exitCode();
    }
    QApplication application(argc, argv);
    tst_EntryEditBoxOnX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EntryEditBoxOnX11.moc"
