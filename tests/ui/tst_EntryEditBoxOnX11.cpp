// The edit box against Qt's own line edit on a real X display (Xvfb), where the X11 key bindings apply
// and the PRIMARY selection exists: neither is there on the offscreen platform.

#include "editbox/EntryEditBox.h"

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

// A line edit and an edit box in one active window, for the same keys to be sent to each.
struct SideBySide {
    SideBySide()
    {
        // The focus stays on a third widget: a line edit losing the focus drops its selection.
        focus.setFocusPolicy(Qt::StrongFocus);
        lineEdit.setGeometry(0, 0, 300, 20);
        box.setGeometry(0, 30, 300, 20);
        window.show();
        window.activateWindow();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        focus.setFocus();
        return true;
    }
    void setText(const QString& text, int caret)
    {
        lineEdit.setText(text);
        box.setText(text);
        lineEdit.setCursorPosition(caret);
        box.setCursorPosition(caret);
    }

    QWidget window;
    QWidget focus{&window};
    QLineEdit lineEdit{&window};
    EntryEditBox box{&window};
};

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
    void pasteKeysTakeTheirSelectionAsALineEdit_data();
    void pasteKeysTakeTheirSelectionAsALineEdit();
};

void tst_EntryEditBoxOnX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    // The X11 bindings, which the rows below rely on.
    QVERIFY(QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)));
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
