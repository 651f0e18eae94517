#include "windows/AboutBox.h"
#include "editbox/EntryEditBox.h"
#include "windows/MainWindow.h"
#include "list/EntryListView.h"
#include "ScriptedWindowServices.h"
#include "windows/StatusWindow.h"
#include "tooltip/WrapLabel.h"
#include "tooltip/LongLineTooltip.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

namespace {

// One tick of a running timer, delivered the way the event loop delivers it.
void tick(QTimer* timer)
{
    QVERIFY(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// Words enough to be wider than the given number of pixels in the font.
QString textWiderThan(const QFontMetrics& metrics, int pixels)
{
    QString text;
    for (int word = 0; metrics.horizontalAdvance(text) <= pixels; ++word)
        text += QStringLiteral("word%1 ").arg(word);
    return text.trimmed();
}

} // namespace

// The main window drives its tooltip from the edit box, its size, the mouse, the Font menu and closing; F1
// opens the About box. Mouse and keys go through the window as the window system delivers them, and the
// pointer the tooltip places itself at is the scripted one, kept on the same spot.
class tst_MainWindowTooltip : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boundAtStartWithNoText();
    void typingALongEntryShowsItWithoutTakingTheFocus();
    void resizingRunsTheCheckAtTheBorder_data();
    void resizingRunsTheCheckAtTheBorder();
    void mouseMovesShowTheHiddenTip_data();
    void mouseMovesShowTheHiddenTip();
    void leavingTheWindowHidesIt();
    void fontMenuSetsTheLabelFont();
    void closingDestroysTheTip();
    void hiddenWhileTheWindowIsHiddenForAnOpen();
    void hiddenWhileTheAboutBoxIsUp();
    void f1OpensTheAboutBox();

private:
    // Moves the pointer to a point of a control, with the buttons QTest holds.
    void moveOver(QWidget* control, QPoint at);
    void showLongEntry();

    ScriptedWindowServices* m_services = nullptr;
    MainWindow* m_window = nullptr;
};

void tst_MainWindowTooltip::init()
{
    m_services = new ScriptedWindowServices;
    m_window = new MainWindow(*m_services);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void tst_MainWindowTooltip::cleanup()
{
    delete m_window;
    delete m_services;
    m_window = nullptr;
    m_services = nullptr;
}

void tst_MainWindowTooltip::moveOver(QWidget* control, QPoint at)
{
    const QPoint global = control->mapToGlobal(at);
    m_services->setCursorPos(global);
    QTest::mouseMove(m_window->windowHandle(), m_window->mapFromGlobal(global));
}

void tst_MainWindowTooltip::showLongEntry()
{
    m_window->addEntry();
    QCOMPARE(QApplication::focusWidget(), m_window->editBox());
    moveOver(m_window->editBox(), QPoint(10, 5));
    const QString text = textWiderThan(m_window->editBox()->fontMetrics(), m_window->centralWidget()->width());
    QTest::keyClicks(QApplication::focusWidget(), text);
    QCOMPARE(m_window->editBox()->text(), text);
    // Committed, so that selecting the entry again keeps the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_window->table().entry(0), text.toLatin1());
}

void tst_MainWindowTooltip::boundAtStartWithNoText()
{
    LongLineTooltip* tip = m_window->tooltip();
    QVERIFY(tip);
    QCOMPARE(tip->text(), QString());
    QVERIFY(!tip->isVisible());
    // Bound to the main window: a pointer outside it closes (hides) the tooltip, inside it does not.
    tip->setText(QStringLiteral("x"));
    m_services->setCursorPos(m_window->frameGeometry().center());
    tip->showTip();
    tick(tip->parentWatch());
    QVERIFY(tip->isVisible());
    m_services->setCursorPos(m_window->frameGeometry().topLeft() - QPoint(1, 0));
    tick(tip->parentWatch());
    QVERIFY(!tip->isVisible());
}

void tst_MainWindowTooltip::typingALongEntryShowsItWithoutTakingTheFocus()
{
    LongLineTooltip* tip = m_window->tooltip();
    m_window->addEntry();
    moveOver(m_window->editBox(), QPoint(10, 5));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("short"));
    QVERIFY(!tip->isVisible());
    QCOMPARE(tip->text(), QString());

    const QString text = textWiderThan(m_window->editBox()->fontMetrics(), m_window->centralWidget()->width());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" ") + text);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->text(), m_window->editBox()->text());
    QCOMPARE(tip->pos(), m_window->editBox()->mapToGlobal(QPoint(10, 5)) + QPoint(-2, 18));
    // Wider than the window's 466 pixels, so wrapped at 5000 twips.
    QCOMPARE(tip->label()->width(), 333);
    QVERIFY(tip->label()->height() > tip->label()->fontMetrics().height());
    QTest::qWait(20);
    QCOMPARE(QApplication::activeWindow(), m_window);
    QCOMPARE(QApplication::focusWidget(), m_window->editBox());
    // The keys still go into the edit box, and each one brings the tooltip back with the new text.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Exclam, Qt::ShiftModifier);
    QVERIFY(m_window->editBox()->text().endsWith(QLatin1Char('!')));
    QCOMPARE(tip->text(), m_window->editBox()->text());
    QVERIFY(tip->isVisible());

    // Back to a short text: hidden, and no text left for the mouse moves.
    m_window->editBox()->setText(QStringLiteral("short again"));
    QVERIFY(!tip->isVisible());
    QCOMPARE(tip->text(), QString());
}

void tst_MainWindowTooltip::resizingRunsTheCheckAtTheBorder_data()
{
    QTest::addColumn<int>("spare");
    QTest::addColumn<bool>("shown");
    // 30 twips are 2 pixels here: a text 2 pixels narrower than the window still gets the tooltip.
    QTest::newRow("2 pixels to spare") << 2 << true;
    QTest::newRow("3 pixels to spare") << 3 << false;
}

void tst_MainWindowTooltip::resizingRunsTheCheckAtTheBorder()
{
    QFETCH(int, spare);
    QFETCH(bool, shown);
    LongLineTooltip* tip = m_window->tooltip();
    m_window->addEntry();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("An entry of middling length"));
    QLabel* measuringLabel = m_window->measuringLabel();
    QCOMPARE(measuringLabel->text(), m_window->editBox()->text());
    const int textWidth = measuringLabel->width();
    QVERIFY(!tip->isVisible());

    const int frame = m_window->width() - m_window->centralWidget()->width();
    // Near the top-left corner the pointer stays inside the window, however narrow it becomes.
    const QPoint pointer = m_window->frameGeometry().topLeft() + QPoint(20, 40);
    m_services->setCursorPos(pointer);
    m_window->resize(textWidth + spare + frame, m_window->height());
    QTRY_COMPARE(m_window->centralWidget()->width(), textWidth + spare);
    QCOMPARE(tip->isVisible(), shown);
    // The pointer is over the list, so the tooltip goes below it.
    const QWidget* list = m_window->entryList();
    if (shown)
        QCOMPARE(tip->pos(), QPoint(pointer.x() - 2, list->mapToGlobal(QPoint(0, list->height())).y()));

    // Wide again: the tooltip goes.
    m_window->resize(textWidth + 100 + frame, m_window->height());
    QTRY_COMPARE(m_window->centralWidget()->width(), textWidth + 100);
    QVERIFY(!tip->isVisible());
}

void tst_MainWindowTooltip::mouseMovesShowTheHiddenTip_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("shown");

    QTest::newRow("the list") << "entryList" << int(Qt::NoButton) << true;
    QTest::newRow("the list, right button held") << "entryList" << int(Qt::RightButton) << true;
    QTest::newRow("the list, left button held") << "entryList" << int(Qt::LeftButton) << true;
    QTest::newRow("the status line") << "statusLine" << int(Qt::NoButton) << true;
    QTest::newRow("the gap above the edit box") << "gap" << int(Qt::NoButton) << true;
    QTest::newRow("the edit box") << "editBox" << int(Qt::NoButton) << true;
    QTest::newRow("the edit box, left button held") << "editBox" << int(Qt::LeftButton) << false;
}

void tst_MainWindowTooltip::mouseMovesShowTheHiddenTip()
{
    QFETCH(QString, over);
    QFETCH(int, held);
    QFETCH(bool, shown);

    LongLineTooltip* tip = m_window->tooltip();
    showLongEntry();
    QVERIFY(tip->isVisible());
    // While it is shown, moves do not move it.
    const QPoint first = tip->pos();
    moveOver(m_window->statusLine(), QPoint(20, 5));
    QCOMPARE(tip->pos(), first);
    // After the time-out it is hidden until the next move.
    tick(tip->showTimer());
    QVERIFY(!tip->isVisible());

    QWidget* control = m_window->centralWidget();
    QPoint at;
    if (over == QLatin1String("entryList")) {
        control = m_window->entryList()->viewport();
        at = QPoint(30, 5);
    } else if (over == QLatin1String("statusLine")) {
        control = m_window->statusLine();
        at = QPoint(30, 5);
    } else if (over == QLatin1String("editBox")) {
        control = m_window->editBox();
        at = QPoint(30, 5);
    } else {
        at = QPoint(30, m_window->editBox()->y() - 1);
        QCOMPARE(m_window->centralWidget()->childAt(at), nullptr);
    }

    QWindow* window = m_window->windowHandle();
    const QPoint press = m_window->mapFromGlobal(control->mapToGlobal(at));
    if (held != Qt::NoButton) {
        QTest::mousePress(window, Qt::MouseButton(held), {}, press);
        // Pressing in the edit box is no move; hide what a press may have brought up.
        tip->hideTip();
    }
    moveOver(control, at + QPoint(4, 0));
    QCOMPARE(tip->isVisible(), shown);
    if (shown) {
        // Never over the list, where the selected entry's text would read as a row's: from there it goes
        // below the list.
        const QPoint pointer = control->mapToGlobal(at + QPoint(4, 0));
        const QRect list(m_window->entryList()->mapToGlobal(QPoint(0, 0)), m_window->entryList()->size());
        const int top = over == QLatin1String("entryList") ? list.bottom() + 1 : pointer.y() + 18;
        QCOMPARE(tip->pos(), QPoint(pointer.x() - 2, top));
        QVERIFY(!tip->geometry().intersects(list));
    }
    if (held != Qt::NoButton)
        QTest::mouseRelease(window, Qt::MouseButton(held), {}, press + QPoint(4, 0));
}

void tst_MainWindowTooltip::leavingTheWindowHidesIt()
{
    LongLineTooltip* tip = m_window->tooltip();
    showLongEntry();
    QVERIFY(tip->isVisible());
    const QRect outer = m_window->frameGeometry();
    // Over the menu bar the pointer is still inside the window.
    m_services->setCursorPos(m_window->mapToGlobal(QPoint(5, 2)));
    tick(tip->parentWatch());
    QVERIFY(tip->isVisible());
    m_services->setCursorPos(QPoint(outer.right() + 20, outer.center().y()));
    tick(tip->parentWatch());
    QVERIFY(!tip->isVisible());
    QCOMPARE(tip->text(), m_window->editBox()->text());
    // And the real timer does it too.
    tip->showTip();
    QVERIFY(tip->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 1000);
}

void tst_MainWindowTooltip::fontMenuSetsTheLabelFont()
{
    LongLineTooltip* tip = m_window->tooltip();
    QTest::keyClick(m_window->windowHandle(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(tip->label()->font().family(), QStringLiteral("Terminal"));
    QCOMPARE(tip->label()->font().pointSize(), 10);
    QVERIFY(!tip->label()->font().bold());
    QCOMPARE(tip->label()->font(), m_window->editBox()->font());
    QTest::keyClick(m_window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(tip->label()->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(tip->label()->font().pointSize(), 8);
}

void tst_MainWindowTooltip::closingDestroysTheTip()
{
    QPointer<LongLineTooltip> tip = m_window->tooltip();
    showLongEntry();
    QVERIFY(tip->isVisible());
    // The entry was committed: the answer No closes without saving.
    m_services->answer(WindowServices::Answer::No);
    QVERIFY(m_window->close());
    QVERIFY(tip);
    QVERIFY(!tip->isVisible());
    // Its next close request lets it go.
    tip->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!tip);
    QVERIFY(!m_window->tooltip());
}

void tst_MainWindowTooltip::hiddenWhileTheWindowIsHiddenForAnOpen()
{
    LongLineTooltip* tip = m_window->tooltip();
    // The status window, put up once to create it, tells each message; showing it took the activation.
    m_window->showStatus(QString());
    m_window->closeStatus();
    QList<bool> shownDuringMessages;
    connect(m_window->statusWindow(), &StatusWindow::messageShown, this,
            [&] { shownDuringMessages << tip->isVisible(); });
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    showLongEntry();
    QVERIFY(tip->isVisible());

    // A file whose first entry is long too: selecting it after the read, with the window still hidden,
    // runs the long-line check.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    const QByteArray first = m_window->table().entry(0) + " and more";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(first + "\r\nshort");
    file.close();
    m_services->answer(WindowServices::Answer::No);
    m_services->choose(path);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_window->table().entry(0), first);
    QCOMPARE(m_window->statusWindow()->text(),
             QStringLiteral("Filename: %1\r\nFiletype: Unknown\r\n\r\nOpening file...").arg(path));
    // Never over the status window, and not shown by the check while the main window was hidden.
    QCOMPARE(shownDuringMessages, (QList<bool>{false, false}));
    QVERIFY(!tip->isVisible());
    QCOMPARE(tip->text(), QString::fromLatin1(first));

    // Back in front, the next mouse move shows it.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    moveOver(m_window->editBox(), QPoint(12, 5));
    QVERIFY(tip->isVisible());
}

void tst_MainWindowTooltip::hiddenWhileTheAboutBoxIsUp()
{
    LongLineTooltip* tip = m_window->tooltip();
    showLongEntry();
    QVERIFY(tip->isVisible());
    bool boxUp = false;
    bool hidden = false;
    bool stayedHidden = false;
    QTimer::singleShot(0, m_window, [&] {
        auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        boxUp = box != nullptr;
        hidden = !tip->isVisible();
        // The pointer over the main window, which the box blocks, and a new check of the entry's length.
        tip->showTip();
        m_window->editBox()->setText(m_window->editBox()->text() + QStringLiteral("!"));
        stayedHidden = !tip->isVisible();
        if (box)
            box->reject();
    });
    QTest::keyClick(m_window->windowHandle(), Qt::Key_F1);
    QVERIFY(boxUp);
    QVERIFY(hidden);
    QVERIFY(stayedHidden);
}

void tst_MainWindowTooltip::f1OpensTheAboutBox()
{
    const QPoint middle(qRound((1280 * 15 - 4095) / 2.0 / 15), qRound((1024 * 15 - 2655) / 2.0 / 15));
    for (int opening = 1; opening <= 2; ++opening) {
        // The offscreen platform hands the activation back to nobody when a box closes.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        QPointer<AboutBox> seen;
        QPoint openedAt;
        bool hadFocus = false;
        QTimer::singleShot(0, m_window, [&] {
            seen = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
            if (!seen)
                return;
            seen->activateWindow();
            if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == seen; }))
                return;
            openedAt = seen->pos();
            hadFocus = QApplication::focusWidget() == seen->okButton();
            // Moved away, but the next opening is centred again.
            seen->move(10, 10);
            QTest::keyClick(seen->windowHandle(), Qt::Key_Escape);
        });
        // Whatever goes wrong, the box does not stay open.
        QTimer::singleShot(3000, m_window, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        QTest::keyClick(m_window->windowHandle(), Qt::Key_F1);
        QVERIFY(seen.isNull()); // closed and gone again
        QCOMPARE(openedAt, middle);
        QVERIFY(hadFocus);
        QCOMPARE(m_services->beeps(), opening);
        QVERIFY(!QApplication::activeModalWidget());
    }
}

QTEST_MAIN(tst_MainWindowTooltip)
#include "tst_MainWindowTooltip.moc"
