/*
 * Drives the main window with synthesized mouse, key and input method events and compares what the
 * list, the edit box, the status line, the menus and the table then hold. A test builds its own
 * MainWindowFixture, opens a small table in it, acts, and reads the result back through the window
 * and through the fixture's scripted services, which record messages and beeps. Answers to
 * questions are queued before the action, because the question is asked while the key event or
 * call is still running. A function ending in _data supplies rows to the test of the same name,
 * and init clears the stored settings beforehand, so no test depends on the order of the others.
 */
#include "MainWindowFixture.h"

#include "windows/DocumentCaption.h"
#include "platform/ProgramName.h"
#include "TableDocument.h"
#include "windows/SearchWindow.h"
#include "table/Limits.h"
#include "text/CodePage.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>

using quorvel::ChangeState;

namespace {

// Five distinct texts, so that a compare of the edit box alone tells which entry is current.
// Indexes run from 0: "Charlie" is index 2 and shows as 3 / 5 in the status line.
const QList<QByteArray> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

// 15 twips a pixel on the scripted screen.
constexpr int px(int twips)
{
    // Integer division drops a remainder, so pass multiples of 15: 6990 gives exactly 466 and 285
    // exactly 19. Positions that fall on half a pixel are worked out in twips instead.
    return twips / 15;
}

// What the status line says once after typing was left without Enter.
QString droppedTyping(int entry)
{
    // The entry number is the index from 0, unlike the position in the status line. The three
    // spaces at the end belong to the text: the normal status line follows directly, so tests join
    // the two with a plain +.
    return QStringLiteral("The typing in entry %1 was not kept: Undo (Ctrl+Z) brings it back.   ").arg(entry);
}

// The position counts from 1, so index 2 of five entries is passed as 3 and 5. An emptied table is
// expected to show 0 / 0, and a table without a file leaves nothing before the first colon.
QString statusLine(const QString& path, int position, int count)
{
    return QStringLiteral("%1 : %2 / %3 : code page 1252").arg(path).arg(position).arg(count);
}

} // namespace

// QTest finds the tests as private slots, so a function that is not declared here as a slot does
// not run. A _data slot must keep the exact name of its test, or the test runs without its rows
// and QFETCH fails.
class tst_MainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void captionIsLowerCasedPath();
    void startsCentredWithTheDesignSize();
    void menusCarryCaptionsAndShortcuts_data();
    void menusCarryCaptionsAndShortcuts();
    void layoutFillsTheWindow();
    void selectionEffectsFollowEveryWayOfSelecting_data();
    void selectionEffectsFollowEveryWayOfSelecting();
    void dragOverTheListFollowsThePointer();
    void dragBackOverTheCurrentEntryPicksItAgain_data();
    void dragBackOverTheCurrentEntryPicksItAgain();
    void keysInTheListGoToTheEditBox_data();
    void keysInTheListGoToTheEditBox();
    void modifierHeldForAShortcutLeavesTheFocusInTheList_data();
    void modifierHeldForAShortcutLeavesTheFocusInTheList();
    void firstKeyInTheListIsTypingUndoTakesBack();
    void inputMethodTextInTheListIsTyped_data();
    void inputMethodTextInTheListIsTyped();
    void keysInTheEditBox();
    void longEntryShowsFromItsStart_data();
    void longEntryShowsFromItsStart();
    void enterCommitsOnlyAChange_data();
    void enterCommitsOnlyAChange();
    void enterRefusesCharactersOutsideTheCodePage_data();
    void enterRefusesCharactersOutsideTheCodePage();
    void menuShortcutsWinOverTheEditBox_data();
    void menuShortcutsWinOverTheEditBox();
    void addAppendsAnEmptyEntry();
    void addOnAFullTableBeeps();
    void removeAsksAndSelectsTheNextEntry();
    void entryCommandsFollowTheTable_data();
    void entryCommandsFollowTheTable();
    void screenReadersHearTheIndexAndTheEditBoxName();
    void fontMenuSetsTheFont_data();
    void fontMenuSetsTheFont();
    void currentEntryStaysInViewAfterARelayout_data();
    void currentEntryStaysInViewAfterARelayout();
    void fileMenuFollowsTheDocument();
    void closingAsksAboutChanges_data();
    void closingAsksAboutChanges();
};

void tst_MainWindow::startsCentredWithTheDesignSize()
{
    MainWindowFixture f;
    QCOMPARE(f.mainWindow->windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(!f.mainWindow->windowIcon().isNull());
    // 6990 by 4725 twips are 466 by 315 pixels.
    QCOMPARE(f.mainWindow->size(), QSize(px(6990), px(4725)));
    // Centred in twips, not rounded before the conversion: (15360 - 4725) / 2 twips is 354.5 pixels.
    QCOMPARE(f.mainWindow->pos(), QPoint(qRound((1280 * 15 - 6990) / 2.0 / 15), qRound((1024 * 15 - 4725) / 2.0 / 15)));
    // The same position as plain numbers, so a slip in the formula above shows. Across, (19200 -
    // 6990) / 2 = 6105 twips are 407 pixels; down, 354.5 goes up to 355, where whole-pixel
    // division of 1024 - 315 would give 354.
    QCOMPARE(f.mainWindow->pos(), QPoint(407, 355));
    QVERIFY(f.mainWindow->measuringLabel()->isHidden());
    QVERIFY(f.showActive());
    // QApplication names a focus widget only while one of its windows is active, so this check has
    // to come after showActive().
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

void tst_MainWindow::menusCarryCaptionsAndShortcuts_data()
{
    // The name is the action's object name, by which the test finds it. Renaming an action in the
    // window breaks the lookup even when the menu looks the same.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("open") << "menuOpen"
                          << "&Open..." << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "menuSave"
                          << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("save as") << "menuSaveAs"
                             << "Save &As..." << QKeySequence(Qt::Key_F12);
    // An empty key sequence is itself the expectation: Quit has no shortcut.
    QTest::newRow("quit") << "menuQuit"
                          << "&Quit" << QKeySequence();
    // Ctrl+A, and Ctrl+C further down, are keys a line edit normally takes for itself. That the
    // menu gets them even with the focus in the edit box is covered by
    // menuShortcutsWinOverTheEditBox.
    QTest::newRow("add") << "menuAdd"
                         << "&Add" << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::newRow("remove") << "menuRemove"
                            << "&Remove" << QKeySequence(Qt::CTRL | Qt::Key_D);
    // The digit at the end of the object name is the font's index from 0; fontMenuSetsTheFont
    // builds the name from it.
    QTest::newRow("courier") << "menuFontItem0"
                             << "Courier New" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("sans serif") << "menuFontItem1"
                                << "MS Sans Serif" << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("terminal") << "menuFontItem2"
                              << "Terminal" << QKeySequence(Qt::CTRL | Qt::Key_T);
    QTest::newRow("replace") << "menuReplace"
                             << "R&eplace..." << QKeySequence(Qt::CTRL | Qt::Key_H);
    QTest::newRow("find") << "menuFind"
                          << "&Find..." << QKeySequence(Qt::Key_F3);
    QTest::newRow("find next") << "menuFindNext"
                               << "Find &next" << QKeySequence(Qt::SHIFT | Qt::Key_F3);
    QTest::newRow("go to") << "menuGoTo"
                           << "Go to index..." << QKeySequence(Qt::CTRL | Qt::Key_G);
    QTest::newRow("about") << "menuAbout"
                           << "&About..." << QKeySequence(Qt::Key_F1);
}

void tst_MainWindow::menusCarryCaptionsAndShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    MainWindowFixture f;
    auto* action = f.mainWindow->findChild<QAction*>(name);
    // findChild returns null for an unknown name, so this stops the row before the pointer is
    // used.
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    // An empty, unchanged table has nothing to save, remove or find.
    const QStringList offWhenEmpty = {QStringLiteral("menuSave"),    QStringLiteral("menuSaveAs"),
                                      QStringLiteral("menuRemove"),  QStringLiteral("menuFind"),
                                      QStringLiteral("menuReplace"), QStringLiteral("menuFindNext")};
    // The list above names the exceptions and the rest must be on: "menuSave" is in it, so the
    // action must be off, while "menuOpen" is not, so it must be on. A new command that needs an
    // entry has to be added to the list along with its row.
    QCOMPARE(action->isEnabled(), !offWhenEmpty.contains(name));
    // No command carries a tick, the three fonts included: choosing a font leaves no mark in the
    // menu.
    QVERIFY(!action->isCheckable());

    QStringList menus;
    for (const QAction* menu : f.mainWindow->menuBar()->actions())
        menus << menu->text();
    // The whole list is compared, so order and mnemonics count as well, and a further top-level
    // menu has to be entered here.
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "F&ont", "&Code Page", "&Search", "&Help"}));
}

void tst_MainWindow::layoutFillsTheWindow()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    f.mainWindow->resize(600, 450);
    // The resize may reach the layout only on a later turn of the event loop, so the test waits
    // for the new width before it reads the sizes the checks below are based on.
    QTRY_COMPARE(f.mainWindow->centralWidget()->width(), 600);
    const QWidget* client = f.mainWindow->centralWidget();
    const int w = client->width();
    const int h = client->height();
    QCOMPARE(f.entryList()->geometry(), QRect(0, 0, w, h - px(570)));
    QCOMPARE(f.editBox()->geometry(), QRect(0, h - px(540), w, px(285)));
    QCOMPARE(f.mainWindow->statusLine()->geometry(), QRect(0, h - px(255), w, px(255)));

    // Too low or too narrow for the rows: the window stops at its minimum size, where the list still shows
    // a row and nothing overlaps.
    f.mainWindow->resize(1, 1);
    QTRY_COMPARE(f.mainWindow->size(), f.mainWindow->minimumSize());
    // Keeps the compare above from passing with a minimum size of nothing.
    QVERIFY(!f.mainWindow->minimumSize().isEmpty());
    // 1500 twips are 100 pixels. The client area is measured, not the window, since the menu bar
    // and the frame do not count towards it.
    QVERIFY(client->width() >= px(1500));
    const int row = f.entryList()->fontMetrics().lineSpacing();
    QCOMPARE(f.entryList()->geometry(), QRect(0, 0, client->width(), client->height() - px(570)));
    // One line of text plus the list's frame above and below it. Without the frame the row itself
    // would be cut.
    QVERIFY(f.entryList()->height() >= row + 2 * f.entryList()->frameWidth());
    QCOMPARE(f.editBox()->geometry(), QRect(0, client->height() - px(540), client->width(), px(285)));
    QCOMPARE(f.mainWindow->statusLine()->geometry(), QRect(0, client->height() - px(255), client->width(), px(255)));
}

void tst_MainWindow::selectionEffectsFollowEveryWayOfSelecting_data()
{
    // The test matches these strings one by one and treats what it does not recognise as the
    // "program" case, so a new way needs a branch there too.
    QTest::addColumn<QString>("way");
    QTest::newRow("click") << "click";
    QTest::newRow("down key") << "key";
    QTest::newRow("left and right keys") << "left and right keys";
    QTest::newRow("program") << "program";
}

void tst_MainWindow::selectionEffectsFollowEveryWayOfSelecting()
{
    QFETCH(QString, way);
    MainWindowFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    // Opening a table selects its first entry, and that already runs the selection effects: text
    // in the edit box and position 1 in the status line. The ways below all start from index 0.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Alpha"));
    QCOMPARE(f.mainWindow->statusLine()->text(), statusLine(file, 1, 5));

    if (way == QLatin1String("click")) {
        const QRect rect = f.entryList()->visualRect(f.entryList()->model()->index(2, 0));
        // List views get their mouse events through the viewport, and visualRect gives its
        // coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(f.entryList()->viewport(), Qt::LeftButton, {}, rect.center());
    } else if (way == QLatin1String("key")) {
        f.entryList()->setFocus();
        QTest::keyClick(f.entryList(), Qt::Key_Down);
        QTest::keyClick(f.entryList(), Qt::Key_Down);
    } else if (way == QLatin1String("left and right keys")) {
        // Left and Right move through the one-column list as Up and Down do.
        f.entryList()->setFocus();
        // Three steps to the right and one back: 0 + 3 - 1 = 2, the same end as in the other ways,
        // so the checks after the branches hold for all of them.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
            QTest::keyClick(f.entryList(), key);
        QCOMPARE(QApplication::focusWidget(), f.entryList());
    } else {
        f.mainWindow->selectEntry(2);
    }
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    // Compares the whole selection, so a second entry left marked would show, which currentIndex()
    // alone would not reveal.
    QCOMPARE(f.entryList()->selectionModel()->selectedIndexes(), QModelIndexList{f.entryList()->model()->index(2, 0)});
    QCOMPARE(f.editBox()->text(), QStringLiteral("Charlie"));
    QCOMPARE(f.mainWindow->statusLine()->text(), statusLine(file, 3, 5));

    // A Ctrl+click on the selected entry leaves it selected.
    QTest::mouseClick(f.entryList()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      f.entryList()->visualRect(f.entryList()->model()->index(2, 0)).center());
    QCOMPARE(f.entryList()->selectionModel()->selectedIndexes(), QModelIndexList{f.entryList()->model()->index(2, 0)});
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    // Selecting none leaves no entry marked.
    f.mainWindow->selectEntry(-1);
    QCOMPARE(f.mainWindow->currentIndex(), -1);
    // The current index and the selection are separate things in a Qt item view, so clearing one
    // does not prove that the other is cleared.
    QVERIFY(!f.entryList()->selectionModel()->hasSelection());
    f.mainWindow->selectEntry(2);

    // Typed and not committed: the next selection replaces it without a question.
    f.editBox()->setText(QStringLiteral("typed"));
    // Index 2 is already the current entry. Selecting it again must still run the effects,
    // otherwise "typed" would stay in the edit box.
    f.mainWindow->selectEntry(2);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Charlie"));
    QCOMPARE(f.services.messages().size(), 0);
}

void tst_MainWindow::dragOverTheListFollowsThePointer()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    QWidget* viewport = f.entryList()->viewport();
    // Works the rectangle out anew at each call, so the point stays right if the list scrolls
    // between the moves.
    auto centre = [&](int row) { return f.entryList()->visualRect(f.entryList()->model()->index(row, 0)).center(); };
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(0));
    for (int row : {1, 2, 3}) {
        // Built by hand so that it looks like a drag: a move reports no button as its cause, while
        // the left button is listed as held. The list has to go by the held buttons.
        QMouseEvent move(QEvent::MouseMove, centre(row), viewport->mapToGlobal(centre(row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // Checked after each move and not just at the release: the selection and the edit box
        // follow while the button is down. sendEvent delivers at once, so no waiting is needed.
        QCOMPARE(f.mainWindow->currentIndex(), row);
        QCOMPARE(f.editBox()->text(), QString::fromLatin1(kFive.at(row)));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(3));

    // Moving with the right button leaves the selection alone.
    QMouseEvent move(QEvent::MouseMove, centre(1), viewport->mapToGlobal(centre(1)), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    // The left button was released on row 3, so the selection must still be there after this move
    // over row 1.
    QApplication::sendEvent(viewport, &move);
    QCOMPARE(f.mainWindow->currentIndex(), 3);

    // Clicks with the other buttons pick nothing, and the typing in the edit box stays.
    f.editBox()->setText(QStringLiteral("typed"));
    // The double click is sent as well because it arrives as an event of its own, which could pick
    // an entry even when the single click does not.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(viewport, button, {}, centre(0));
        QTest::mouseDClick(viewport, button, {}, centre(0));
    }
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    // The clicks were on row 0. Had the selection effects run, even for the current row, an
    // entry's text would stand here in place of the typing.
    QCOMPARE(f.editBox()->text(), QStringLiteral("typed"));
}

void tst_MainWindow::dragBackOverTheCurrentEntryPicksItAgain_data()
{
    QTest::addColumn<bool>("belowTheEntries");
    // The flag chooses where the drag goes: three pixels to the side within the same row, or into
    // the empty area under the last row. In both cases entry 2 must be picked again.
    QTest::newRow("over the current entry") << false;
    QTest::newRow("over no entry") << true;
}

void tst_MainWindow::dragBackOverTheCurrentEntryPicksItAgain()
{
    QFETCH(bool, belowTheEntries);
    MainWindowFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    QWidget* viewport = f.entryList()->viewport();
    const QRect current = f.entryList()->visualRect(f.entryList()->model()->index(2, 0));
    f.mainWindow->selectEntry(2);
    // Typed and not committed, and a status line that only a new run of the selection effects writes again.
    f.editBox()->setText(QStringLiteral("typed"));
    f.mainWindow->statusLine()->clear();

    // A press on the current entry picks nothing new; the drag that follows picks it again.
    QTest::mousePress(viewport, Qt::LeftButton, {}, current.center());
    // The press alone must not run the effects, since index 2 was current before it. This fixes
    // the point at which the typing is lost: the move, not the press.
    QCOMPARE(f.editBox()->text(), QStringLiteral("typed"));
    const QPoint to =
        belowTheEntries ? QPoint(current.center().x(), viewport->height() - 2) : current.center() + QPoint(3, 0);
    // Checks the premise of the second row: five entries must leave blank space at the bottom of
    // the viewport. If they filled it, the point would hit an entry and the row would test
    // something else.
    QVERIFY(!belowTheEntries || !f.entryList()->indexAt(to).isValid());
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Charlie"));
    // Two ways of counting in one line: the notice names index 2, the status line position 3. The
    // line was cleared before, so its text proves that the effects ran during the move.
    QCOMPARE(f.mainWindow->statusLine()->text(), droppedTyping(2) + statusLine(file, 3, 5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    // The release ends the drag and picks nothing further.
    QCOMPARE(f.mainWindow->currentIndex(), 2);
}

void tst_MainWindow::keysInTheListGoToTheEditBox_data()
{
    // The key and its text are separate columns because the two can disagree: Enter has the text
    // "\r" and Escape "\x1b", yet neither may end up in the edit box.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // What the edit box holds after the key: the key's text in place of the entry, or the entry selected.
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter") << int(Qt::Key_V) << int(Qt::NoModifier) << "v" << QStringLiteral("v");
    QTest::newRow("capital letter") << int(Qt::Key_V) << int(Qt::ShiftModifier) << "V" << QStringLiteral("V");
    QTest::newRow("digit") << int(Qt::Key_7) << int(Qt::NoModifier) << "7" << QStringLiteral("7");
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << QStringLiteral(" ");
    // There is no usable key code here, so the text alone has to bring the character into the edit
    // box, as with keys of other keyboard layouts.
    QTest::newRow("umlaut") << int(Qt::Key_unknown) << int(Qt::NoModifier) << QString::fromUtf8("\u00FC")
                            << QString::fromUtf8("\u00FC");
    // An empty last column means that the key types nothing. The test then expects the focus in
    // the edit box with the whole entry selected.
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << QString();
    QTest::newRow("shift enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "\r" << QString();
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << QString();
    QTest::newRow("ctrl alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "" << QString();
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "\x1b" << QString();
    // Ctrl+B is no shortcut of the menu; its text is a control character.
    QTest::newRow("ctrl chord") << int(Qt::Key_B) << int(Qt::ControlModifier) << "\x02" << QString();
}

void tst_MainWindow::keysInTheListGoToTheEditBox()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.entryList()->setFocus();
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // Press and release are sent one by one because Shift or Ctrl alone can be told from the start
    // of a shortcut only when it comes up again with no other key between. Both go to the list,
    // even if the press has already moved the focus.
    QTest::sendKeyEvent(QTest::Press, f.entryList(), Qt::Key(key), text, mods);
    QTest::sendKeyEvent(QTest::Release, f.entryList(), Qt::Key(key), text, mods);
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    if (typed.isEmpty()) {
        // A key that types nothing only moves the focus, the whole entry selected for the next key.
        QCOMPARE(f.editBox()->text(), QStringLiteral("Bravo"));
        // With "Bravo" selected as a whole the next key replaces it, so "Z" alone is left, not
        // "BravoZ".
        QCOMPARE(f.editBox()->selectedText(), QStringLiteral("Bravo"));
        QTest::keyClicks(f.editBox(), "Z");
        QCOMPARE(f.editBox()->text(), QStringLiteral("Z"));
    } else {
        // The key is typed over the whole entry, and the keys after it follow it.
        QCOMPARE(f.editBox()->text(), typed);
        // Were the first key left selected, the next one would overwrite it. As it is, "v" and
        // "erkaufen" join to "verkaufen".
        QVERIFY(!f.editBox()->hasSelectedText());
        QTest::keyClicks(f.editBox(), "erkaufen");
        QCOMPARE(f.editBox()->text(), typed + QStringLiteral("erkaufen"));
    }
    // Nothing is kept before Enter.
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Bravo"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

void tst_MainWindow::modifierHeldForAShortcutLeavesTheFocusInTheList_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    // The second column is the entry that must be current after the shortcut: Ctrl+T changes just
    // the font and stays on 1, while Ctrl+G goes to the scripted 3.
    QTest::newRow("ctrl+t terminal") << int(Qt::Key_T) << 1;
    QTest::newRow("ctrl+g go to index") << int(Qt::Key_G) << 3;
}

void tst_MainWindow::modifierHeldForAShortcutLeavesTheFocusInTheList()
{
    QFETCH(int, key);
    QFETCH(int, selected);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.entryList()->setFocus();
    // Queued for both rows, but only Ctrl+G has a use for it. With Ctrl+T the selection must stay
    // where it was.
    f.services.type(QStringLiteral("3"));
    // Ctrl goes down first, as a person presses it, then the shortcut, then Ctrl comes up.
    QTest::sendKeyEvent(QTest::Press, f.entryList(), Qt::Key_Control, QString(), Qt::ControlModifier);
    QTest::keyClick(f.entryList(), Qt::Key(key), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, f.entryList(), Qt::Key_Control, QString(), Qt::NoModifier);
    QCOMPARE(f.mainWindow->currentIndex(), selected);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    // So the next Down moves in the list.
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    // From 1 to 2, or from 3 to 4, the last index of the five, so there is room for the step in
    // both rows. Had the focus gone to the edit box, Down would not have moved the selection.
    QCOMPARE(f.mainWindow->currentIndex(), selected + 1);

    // A Ctrl+click is no lone Ctrl either.
    QTest::sendKeyEvent(QTest::Press, f.entryList(), Qt::Key_Control, QString(), Qt::ControlModifier);
    QTest::mouseClick(f.entryList()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      f.entryList()->visualRect(f.entryList()->model()->index(0, 0)).center());
    QTest::sendKeyEvent(QTest::Release, f.entryList(), Qt::Key_Control, QString(), Qt::NoModifier);
    // The click selects entry 0 although Ctrl is held, and the release that follows must not count
    // as Ctrl pressed alone.
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
}

void tst_MainWindow::firstKeyInTheListIsTypingUndoTakesBack()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.entryList()->setFocus();
    // Sent to the list on purpose: this "v" has to arrive in the edit box as typing.
    // QLineEdit::setText clears the undo history, so putting the character in that way would leave
    // Undo nothing to go back to.
    QTest::keyClick(f.entryList(), Qt::Key_V);
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QTest::keyClicks(f.editBox(), "erkaufen");
    QCOMPARE(f.editBox()->text(), QStringLiteral("verkaufen"));
    // The first key is part of the typing, which Undo takes back as a whole, the entry's text back in place.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    // A single Ctrl+Z takes back all nine letters and the replacing of the entry together. An undo
    // step of its own for the first key would leave "v" here.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Bravo"));
    QTest::keyClick(f.editBox(), Qt::Key_Y, Qt::ControlModifier);
    // Redo is one step as well, and Enter then commits the redone text like any other typing.
    QCOMPARE(f.editBox()->text(), QStringLiteral("verkaufen"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("verkaufen"));
    QCOMPARE(QApplication::focusWidget(), f.entryList());
}

void tst_MainWindow::inputMethodTextInTheListIsTyped_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");
    // Composing can end without any text. The focus still moves, and the entry stays in the box,
    // selected.
    QTest::newRow("nothing committed") << QString() << QStringLiteral("Bravo");
    QTest::newRow("a composed character") << QString::fromUtf8("\u00E9") << QString::fromUtf8("\u00E9");
    // The edit box's validator shows a control character as the code page's glyph for it, as for a paste.
    QTest::newRow("a control character") << QStringLiteral("a\x10")
                                         << QStringLiteral("a") + QString(quorvel::CodePage().shownChar(0x10));
}

void tst_MainWindow::inputMethodTextInTheListIsTyped()
{
    QFETCH(QString, commit);
    QFETCH(QString, shown);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.entryList()->setFocus();
    // Text an input method hands to the list is no search: it goes into the edit box.
    QInputMethodEvent composed;
    composed.setCommitString(commit);
    // An input method event is no key event, so it takes a path of its own through the list. A
    // plain item view could treat such text as a search and move the selection, which the next
    // check rules out.
    QApplication::sendEvent(f.entryList(), &composed);
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QCOMPARE(f.editBox()->text(), shown);
    // Selected exactly when nothing was committed: "Bravo" then waits to be overwritten. After a
    // committed text the caret stands behind it, ready for more.
    QCOMPARE(f.editBox()->hasSelectedText(), commit.isEmpty());
}

void tst_MainWindow::keysInTheEditBox()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.editBox()->setFocus();
    // Starts without a selection, so that the checks below are about the caret alone.
    f.editBox()->deselect();

    // Home, End, Left and Right move the caret in the edit box.
    QTest::keyClick(f.editBox(), Qt::Key_Home);
    QCOMPARE(f.editBox()->cursorPosition(), 0);
    QTest::keyClick(f.editBox(), Qt::Key_Right);
    QCOMPARE(f.editBox()->cursorPosition(), 1);
    QTest::keyClick(f.editBox(), Qt::Key_End);
    // 5 is the length of "Bravo". The caret stays at this end for the loop below, which relies on
    // it.
    QCOMPARE(f.editBox()->cursorPosition(), 5);
    QCOMPARE(QApplication::focusWidget(), f.editBox());

    // Up, Down, Page Up and Page Down go back to the list, commit nothing and move nothing.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        f.editBox()->setFocus();
        // Typed before each key, so that leaving the box with an open change is what gets tested:
        // the change must be neither committed nor dropped.
        QTest::keyClicks(f.editBox(), "!");
        QTest::keyClick(f.editBox(), key);
        QCOMPARE(QApplication::focusWidget(), f.entryList());
        QCOMPARE(f.mainWindow->currentIndex(), 1);
    }
    // One "!" from each of the four rounds. Giving the box the focus again through setFocus() must
    // therefore not select its text, or each "!" would have replaced all before it.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Bravo!!!!"));
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Bravo"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // The next such key, now in the list, moves the selection.
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    // The same key does two things depending on the focus: in the edit box it only went back to
    // the list, here it moves from 1 to 2.
    QCOMPARE(f.mainWindow->currentIndex(), 2);
}

void tst_MainWindow::longEntryShowsFromItsStart_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("click in the list") << "click";
    QTest::newRow("enter in the list") << "enter";
    QTest::newRow("tab from the list") << "tab";
}

void tst_MainWindow::longEntryShowsFromItsStart()
{
    QFETCH(QString, way);
    MainWindowFixture f;
    // 310 characters, far more than the box can show, with a start and an end that differ.
    const QByteArray entry = "Start " + QByteArray(300, 'x') + " end";
    f.open({"Alpha", entry});
    QVERIFY(f.showActive());
    // The character drawn at the box's left edge, once the box has been painted and so scrolled.
    auto firstShown = [&f] {
        f.editBox()->grab();
        // The point lies 4 pixels inside the left edge and halfway down, which keeps it off the
        // frame. A result of 0 means that the text is not scrolled.
        return f.editBox()->cursorPositionAt(QPoint(f.editBox()->contentsRect().left() + 4, f.editBox()->height() / 2));
    };

    QWidget* viewport = f.entryList()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      f.entryList()->visualRect(f.entryList()->model()->index(1, 0)).center());
    QCOMPARE(f.editBox()->text(), QString::fromLatin1(entry));
    // QLineEdit::setText leaves the caret at the end and scrolls there with it, which would show "
    // end". The caret has to be put back to 0 after the text is set.
    QCOMPARE(f.editBox()->cursorPosition(), 0);
    QCOMPARE(firstShown(), 0);
    if (way == QLatin1String("click"))
        return;

    // Going into the box selects the whole entry and keeps its start in view.
    f.entryList()->setFocus();
    if (way == QLatin1String("enter"))
        QTest::keyClick(f.entryList(), Qt::Key_Return);
    else
        QTest::keyClick(f.entryList(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    // QLineEdit::selectAll also puts the caret at the end, so the selection has to be made in a
    // way that keeps the start in view. This check and the next belong together: either one alone
    // is easily met.
    QCOMPARE(f.editBox()->selectedText(), QString::fromLatin1(entry));
    QCOMPARE(firstShown(), 0);
}

void tst_MainWindow::enterCommitsOnlyAChange_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("changed");
    // A null QString means that nothing is typed before Enter. The test looks at isNull(), so an
    // empty but non-null text would stand for clearing the box.
    QTest::newRow("untouched") << QByteArray("Bravo") << QString() << QByteArray("Bravo") << false;
    // The compare is exact: a change of letter case alone counts as a change and is stored.
    QTest::newRow("letter case") << QByteArray("Bravo") << "BRAVO" << QByteArray("BRAVO") << true;
    QTest::newRow("new text") << QByteArray("Bravo") << "Tank" << QByteArray("Tank") << true;
    // These bytes are shown as other characters in the edit box. Enter without typing must bring
    // back the very same bytes, so the way to the screen and back must lose nothing, line breaks
    // included.
    QTest::newRow("control bytes untouched") << QByteArray("Line\rtwo\r\n\x01\x1f\x7f\x81\x8d\xff") << QString()
                                             << QByteArray("Line\rtwo\r\n\x01\x1f\x7f\x81\x8d\xff") << false;
    // QLineEdit holds 32767 characters unless told otherwise. An entry of 40000 would be cut when
    // shown, and Enter would then store the cut text as a change.
    QTest::newRow("longer than an edit box holds by default")
        << QByteArray(40000, 'w') << QString() << QByteArray(40000, 'w') << false;
    // The expected bytes are those of code page 1252: the e with acute is 0xE9 and the euro sign
    // 0x80. Latin-1 has no euro sign, so a plain toLatin1() would not do.
    QTest::newRow("code page bytes") << QByteArray("x") << QString::fromUtf8("Caf\u00e9 \u20ac")
                                     << QByteArray("Caf\xe9 \x80") << true;
    // The entry ends at the first NUL, as the table stores it; what follows is neither stored nor checked.
    QTest::newRow("text after a NUL") << QByteArray("Bravo") << QStringLiteral("ab\0cd") << QByteArray("ab") << true;
    // The compare comes after the cut at the NUL: "Bravo" is left, equal to the entry, so there is
    // no change.
    QTest::newRow("the entry's own text before a NUL")
        << QByteArray("Bravo") << QStringLiteral("Bravo\0cd") << QByteArray("Bravo") << false;
    // The Greek letter would be refused before the NUL, as
    // enterRefusesCharactersOutsideTheCodePage shows. After it, the letter is cut off first and no
    // warning may appear.
    QTest::newRow("a character outside the code page after a NUL")
        << QByteArray("Bravo") << QStringLiteral("ab\0\u03a9") << QByteArray("ab") << true;
}

void tst_MainWindow::enterCommitsOnlyAChange()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(bool, changed);
    MainWindowFixture f;
    f.openTable(MainWindowFixture::tableOf({"Alpha", entry}), QStringLiteral("table.ais"),
                quorvel::SaveFormat::AdvIngameStrings);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.editBox()->setFocus();
    if (!typed.isNull()) {
        f.editBox()->selectAll();
        if (typed.contains(QChar(u'\0'))) {
            // No key types a NUL: such text comes from the clipboard.
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
        } else {
            // One event for each character, with the text and no key code, so characters that are
            // on no key can be sent too.
            for (QChar ch : typed)
                QTest::sendKeyEvent(QTest::Click, f.editBox(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        // The box still holds the whole text, with the NUL and what follows it. The cut happens at
        // Enter, not while typing.
        QCOMPARE(f.editBox()->text(), typed);
    }
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().entry(1), stored);
    QCOMPARE(f.mainWindow->document().changeState(), changed ? ChangeState::Changed : ChangeState::Unchanged);
    // Enter goes back to the list whether or not there was anything to store.
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    QCOMPARE(f.mainWindow->table().count(), 2);
}

void tst_MainWindow::enterRefusesCharactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("marked");
    QTest::newRow("greek letter") << QString::fromUtf8("Tank \u03a9 gun") << QString::fromUtf8("\u03a9");
    // Such a character takes two QChars in a QString. The mark has to cover both, because half of
    // the pair is no character.
    QTest::newRow("beyond the first 65536") << QString::fromUtf8("Go \U0001F680") << QString::fromUtf8("\U0001F680");
}

void tst_MainWindow::enterRefusesCharactersOutsideTheCodePage()
{
    QFETCH(QString, typed);
    QFETCH(QString, marked);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);
    f.editBox()->setFocus();
    f.editBox()->selectAll();
    // One key event carries the whole text, as an input method hands over what was composed.
    QTest::sendKeyEvent(QTest::Click, f.editBox(), Qt::Key_unknown, typed, Qt::NoModifier);
    // The box takes in characters that the code page lacks. They are refused only at Enter, so the
    // user can see what is meant.
    QCOMPARE(f.editBox()->text(), typed);
    QTest::keyClick(f.editBox(), Qt::Key_Return);

    // Nothing is stored in place of the character: the entry, the state and the typing stay, the character
    // is marked in the edit box and the user is told why.
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Bravo"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QCOMPARE(f.editBox()->text(), typed);
    // Just the offending character is selected, so one Backspace, or typing another character,
    // puts it right.
    QCOMPARE(f.editBox()->selectedText(), marked);
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::Ok);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Warning);
    QVERIFY(f.services.messages().at(0).text.contains(QStringLiteral("'%1'").arg(marked)));

    // With the character gone the commit goes through.
    QTest::keyClick(f.editBox(), Qt::Key_Backspace);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    // remove() changes typed itself and leaves "Tank  gun" with both spaces, or "Go " with its
    // space at the end. What remains is ASCII, so toLatin1() gives the stored bytes.
    QCOMPARE(f.mainWindow->table().entry(1), typed.remove(marked).toLatin1());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
}

void tst_MainWindow::menuShortcutsWinOverTheEditBox_data()
{
    // The columns are the number of entries afterwards, the edit box's font family, empty where it
    // is not checked, and the number of questions asked.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("questions");
    // Add makes 5 entries into 6 and asks nothing.
    QTest::newRow("ctrl+a adds") << int(Qt::Key_A) << 6 << QString() << 0;
    QTest::newRow("ctrl+c courier new") << int(Qt::Key_C) << 5 << "Courier New" << 0;
    QTest::newRow("ctrl+m ms sans serif") << int(Qt::Key_M) << 5 << "MS Sans Serif" << 0;
    QTest::newRow("ctrl+t terminal") << int(Qt::Key_T) << 5 << "Terminal" << 0;
    // Remove asks once and the table stays at 5, because the test queues no Yes for it.
    QTest::newRow("ctrl+d removes") << int(Qt::Key_D) << 5 << QString() << 1;
}

void tst_MainWindow::menuShortcutsWinOverTheEditBox()
{
    QFETCH(int, key);
    QFETCH(int, count);
    QFETCH(QString, family);
    QFETCH(int, questions);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.editBox()->setFocus();
    // Two characters from position 1 of "Alpha" are "lp". A partial selection would show if the
    // box took Ctrl+A or another editing key for itself.
    f.editBox()->setSelection(1, 2);
    QTest::keyClick(f.editBox(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().count(), count);
    if (!family.isEmpty())
        QCOMPARE(f.editBox()->font().family(), family);
    QCOMPARE(f.services.messages().size(), questions);
    // The edit box did not act on the key: its text is whole and its selection untouched unless Add moved on.
    if (key != Qt::Key_A) {
        // After Ctrl+A the box shows the new, empty entry, so the checks of the old text apply to
        // the other keys alone.
        QCOMPARE(f.editBox()->text(), QStringLiteral("Alpha"));
        QCOMPARE(f.editBox()->selectedText(), QStringLiteral("lp"));
    }
}

void tst_MainWindow::addAppendsAnEmptyEntry()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    // Before any entry exists there is nothing to type into: the typing would be lost at Enter.
    QTest::keyClick(f.entryList(), Qt::Key_X);
    // With no entry the key still moves the focus, but the box accepts no text.
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QTest::keyClicks(f.editBox(), "lost");
    QCOMPARE(f.editBox()->text(), QString());
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    // Enter without an entry must not create one.
    QVERIFY(f.mainWindow->table().isEmpty());

    QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().count(), 1);
    // The new entry is empty and is selected at once, so index 0 is current and typing goes
    // straight into it.
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray());
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(f.editBox()->text(), QString());
    // No file belongs to this table, so the part before the first colon is empty.
    QCOMPARE(f.mainWindow->statusLine()->text(), QStringLiteral(" : 1 / 1 : code page 1252"));
    // Add started from the list leaves the focus in the edit box, ready to type the new entry.
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    // Adding changes the table.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);

    const QString file = f.open(kFive);
    // Opening a table starts again from Unchanged although the entry added before had changed the
    // document, so the Changed at the end of this test comes from the second Add.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    f.editBox()->setText(QStringLiteral("not committed"));
    f.mainWindow->addEntry();
    QCOMPARE(f.mainWindow->table().count(), 6);
    QCOMPARE(f.mainWindow->currentIndex(), 5);
    QCOMPARE(f.editBox()->text(), QString());
    // Add drops open typing as any other move of the selection does. The notice names the entry
    // left, index 0, and the status line after it names the new one, 6 of 6.
    QCOMPARE(f.mainWindow->statusLine()->text(), droppedTyping(0) + statusLine(file, 6, 6));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
}

void tst_MainWindow::addOnAFullTableBeeps()
{
    MainWindowFixture f;
    // Filled exactly to the limit, so that the very next Add is the first one refused.
    f.openTable(MainWindowFixture::numberedTable(quorvel::kMaxListEntries), QStringLiteral("full.txt"),
                quorvel::SaveFormat::Text);
    QCOMPARE(f.mainWindow->table().count(), quorvel::kMaxListEntries);
    // An entry in the middle is selected, so a jump to the first or the last entry would show.
    f.mainWindow->selectEntry(100);
    f.mainWindow->addEntry();
    QCOMPARE(f.mainWindow->table().count(), quorvel::kMaxListEntries);
    // A refused Add is a beep and nothing more: no entry, no move of the selection and no change
    // to save.
    QCOMPARE(f.services.beeps(), 1);
    QCOMPARE(f.mainWindow->currentIndex(), 100);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

void tst_MainWindow::removeAsksAndSelectsTheNextEntry()
{
    MainWindowFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(1);

    // Queued first, since the question comes up during the key event in the next line.
    f.services.answer(WindowServices::Answer::No);
    QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, QStringLiteral("Are you sure you want to remove 'Bravo'?"));
    QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::YesNo);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Question);
    QCOMPARE(f.mainWindow->table().count(), 5);
    // After No the document has nothing to save, so it must not be marked as changed before the
    // answer is known.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // Yes: the entry that moves up into the place is selected.
    f.services.answer(WindowServices::Answer::Yes);
    f.mainWindow->removeEntry();
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Alpha", "Charlie", "Delta", "Echo"}));
    // Index 1 stays current while the entries move up: "Charlie" goes from index 2 to 1 and has to
    // be shown anew although the index is the same number.
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Charlie"));
    QCOMPARE(f.mainWindow->statusLine()->text(), statusLine(file, 2, 4));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);

    // The last entry: the new last one is selected.
    f.mainWindow->selectEntry(3);
    // "Echo" at index 3 is the last of four. Three remain after it, so the selection has to step
    // back to 2.
    f.services.answer(WindowServices::Answer::Yes);
    f.mainWindow->removeEntry();
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Delta"));

    // Down to nothing: no entry selected, an empty edit box.
    for (int i = 0; i < 3; ++i) {
        // Three entries are left at this point, so the third round empties the table.
        f.services.answer(WindowServices::Answer::Yes);
        f.mainWindow->removeEntry();
    }
    QVERIFY(f.mainWindow->table().isEmpty());
    // -1 means that no entry is selected. Editing and removing both depend on it, as the checks
    // below show.
    QCOMPARE(f.mainWindow->currentIndex(), -1);
    QCOMPARE(f.editBox()->text(), QString());
    QCOMPARE(f.mainWindow->statusLine()->text(), statusLine(file, 0, 0));
    f.editBox()->setFocus();
    QTest::keyClicks(f.editBox(), "lost");
    // An emptied table behaves like the one the program starts with: the box takes no text.
    QCOMPARE(f.editBox()->text(), QString());

    // With nothing selected there is nothing to ask about: Ctrl+D and Remove itself ask nothing.
    const qsizetype asked = f.services.messages().size();
    QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
    f.mainWindow->removeEntry();
    // Compared with the count taken before, so the questions from the removals above do not
    // matter.
    QCOMPARE(f.services.messages().size(), asked);
    QVERIFY(f.mainWindow->table().isEmpty());
}

void tst_MainWindow::entryCommandsFollowTheTable_data()
{
    QTest::addColumn<QString>("how");
    // Three ways to a table without entries, which must all end in the same state of the commands.
    QTest::newRow("no table open") << "none";
    QTest::newRow("an empty file open") << "empty file";
    QTest::newRow("every entry removed") << "removed";
}

void tst_MainWindow::entryCommandsFollowTheTable()
{
    QFETCH(QString, how);
    MainWindowFixture f;
    const QStringList commands = {QStringLiteral("menuRemove"), QStringLiteral("menuFind"),
                                  QStringLiteral("menuNextChanged"), QStringLiteral("menuNextProblem")};
    auto* insertMenu = f.mainWindow->findChild<QMenu*>(QStringLiteral("menuInsert"));
    QVERIFY(insertMenu);
    // True only if the four actions and the Insert menu all have the state asked for. So
    // enabled(false) says that everything is off, which is more than enabled(true) failing.
    const auto enabled = [&](bool on) {
        for (const QString& name : commands)
            if (f.mainWindow->findChild<QAction*>(name)->isEnabled() != on)
                return false;
        return insertMenu->menuAction()->isEnabled() == on;
    };
    if (how == QLatin1String("empty file")) {
        // The file is chosen through the scripted dialog, and the table opens by way of the menu
        // command.
        f.services.choose(f.writeFile(QStringLiteral("empty.txt"), QByteArray()));
        f.mainWindow->openCommand();
    }
    if (how == QLatin1String("removed"))
        f.open({"Alpha", "Bravo"});
    QVERIFY(f.showActive());
    if (how == QLatin1String("removed")) {
        // Shows that the commands were on first, so the later check proves that the removals
        // turned them off.
        QVERIFY(enabled(true));
        for (int i = 0; i < 2; ++i) {
            f.services.answer(WindowServices::Answer::Yes);
            QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
        }
        QVERIFY(f.mainWindow->table().isEmpty());
    }
    QVERIFY(enabled(false));

    // Their keys do nothing: no question, no Search window, no beep.
    const qsizetype messages = f.services.messages().size();
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(f.entryList(), key);
    QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), messages);
    // Both are fine: the Search window was never made, or it exists but is not shown.
    QVERIFY(f.mainWindow->searchWindow() == nullptr || !f.mainWindow->searchWindow()->isVisible());
    QCOMPARE(f.services.beeps(), 0);

    // Add makes an entry to work on, and the commands come back.
    QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
    // One entry is enough for all of them, and Add itself works without any.
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QVERIFY(enabled(true));
}

void tst_MainWindow::screenReadersHearTheIndexAndTheEditBoxName()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    // The same interface that a screen reader asks for, so the test reads the name as it would be
    // spoken.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.editBox());
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Text of the selected entry"));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.entryList());
    QVERIFY(list && list->tableInterface());
    const auto description = [&](int row) {
        // A missing cell gives a text that cannot match, so the compare fails with a readable
        // message and no null pointer is used.
        QAccessibleInterface* cell = list->tableInterface()->cellAt(row, 0);
        return cell ? cell->text(QAccessible::Description) : QStringLiteral("no cell");
    };
    for (int row = 0; row < kFive.size(); ++row)
        QCOMPARE(description(row), QStringLiteral("entry %1").arg(row));

    // The marks follow the index; a removal gives the rows after it their new index.
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    // Return in the list goes to the edit box with the whole entry selected, so "Zulu" replaces
    // "Bravo". The Return after the typing commits it and goes back to the list, where Up is then
    // sent.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    // The spoken index counts from 0, like the one in the notice about dropped typing and unlike
    // the status line's position.
    QCOMPARE(description(1), QStringLiteral("entry 1, changed"));
    QTest::keyClick(f.entryList(), Qt::Key_Up);
    // Read from the model: without a screen reader running, as here, the list does not tell its accessible
    // side of removed rows, which then keeps the cells it made.
    f.services.answer(WindowServices::Answer::Yes);
    QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
    // "Alpha" at index 0 was removed, so "Zulu" moved from 1 to 0. Its mark must move with it and
    // not stay behind on row 1.
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    const QAbstractItemModel* model = f.entryList()->model();
    QCOMPARE(model->data(model->index(0, 0), Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("entry 0, changed"));
    // "Echo" was index 4 and is now 3. It was never edited, so it carries no mark.
    QCOMPARE(model->data(model->index(3, 0), Qt::AccessibleDescriptionRole).toString(), QStringLiteral("entry 3"));
}

void tst_MainWindow::fontMenuSetsTheFont_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // The index completes the object name menuFontItem0 to menuFontItem2. The three sizes differ,
    // so a font that keeps the size of another one shows up.
    QTest::newRow("courier new") << 0 << "Courier New" << 8;
    QTest::newRow("ms sans serif") << 1 << "MS Sans Serif" << 9;
    QTest::newRow("terminal") << 2 << "Terminal" << 10;
}

void tst_MainWindow::fontMenuSetsTheFont()
{
    QFETCH(int, index);
    QFETCH(QString, family);
    QFETCH(int, points);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    // Taken before the change, since the heights of the edit box and the status line must not
    // follow the font.
    const QRect editBefore = f.editBox()->geometry();
    const QRect statusBefore = f.mainWindow->statusLine()->geometry();
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuFontItem%1").arg(index))->trigger();
    // The casts give the three different widget types one common type, which the list in braces
    // needs. The hidden measuring label is included because it has to have the same font as the
    // widgets it stands for.
    for (const QWidget* widget :
         {static_cast<QWidget*>(f.entryList()), static_cast<QWidget*>(f.editBox()), static_cast<QWidget*>(f.mainWindow->measuringLabel())}) {
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pointSize(), points);
        QVERIFY(!widget->font().bold());
    }
    QCOMPARE(f.editBox()->geometry(), editBefore);
    QCOMPARE(f.mainWindow->statusLine()->geometry(), statusBefore);
    // The list's rows take the new font's height.
    QTRY_COMPARE(f.entryList()->visualRect(f.entryList()->model()->index(1, 0)).height(), f.entryList()->sizeHintForRow(1));
}

void tst_MainWindow::currentEntryStaysInViewAfterARelayout_data()
{
    QTest::addColumn<QString>("relayout");
    QTest::newRow("a larger font") << "font";
    QTest::newRow("a lower window") << "resize";
}

void tst_MainWindow::currentEntryStaysInViewAfterARelayout()
{
    QFETCH(QString, relayout);
    MainWindowFixture f;
    // 300 entries do not fit into the window, so the list has to scroll and the current row can
    // get out of view.
    f.openTable(MainWindowFixture::numberedTable(300), QStringLiteral("long.txt"), quorvel::SaveFormat::Text);
    QVERIFY(f.showActive());
    QListView* list = f.entryList();
    // sizeHintForRow follows a new font at once, while visualRect gives the row as last laid out.
    // The two agree once the list has laid its rows out again.
    auto rowsLaidOut = [list] {
        return list->visualRect(list->model()->index(0, 0)).height() == list->sizeHintForRow(0);
    };
    // The smallest font first, so that the other one makes the rows taller.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(rowsLaidOut());
    // Measured in the smallest font and used below as the unit for "near the bottom" and for how
    // far the window shrinks.
    const int rowHeight = list->sizeHintForRow(0);

    // Far down the table: scrolled into view at the bottom of the list.
    f.mainWindow->selectEntry(200);
    const QModelIndex current = list->model()->index(200, 0);
    QVERIFY(list->viewport()->rect().contains(list->visualRect(current)));
    // The row must lie within the last two row heights. With rows of 14 in a viewport of 270 its
    // bottom has to be below 242. From there, taller rows or a lower window would push it out of
    // view unless the list scrolls.
    QVERIFY(list->visualRect(current).bottom() > list->viewport()->height() - 2 * rowHeight);

    if (relayout == QLatin1String("font")) {
        QTest::keyClick(list, Qt::Key_T, Qt::ControlModifier);
        // Without taller rows the relayout would move nothing, and the test would pass without
        // having tested anything.
        QVERIFY(list->sizeHintForRow(0) > rowHeight);
        // The list lays its rows out again on a later turn of the event loop.
        QTRY_VERIFY(rowsLaidOut());
    } else {
        const int clientHeight = f.mainWindow->centralWidget()->height();
        // Five rows lower while the current row is among the last two, so it falls out of view
        // unless the list follows.
        f.mainWindow->resize(f.mainWindow->width(), f.mainWindow->height() - 5 * rowHeight);
        QTRY_COMPARE(f.mainWindow->centralWidget()->height(), clientHeight - 5 * rowHeight);
    }
    QCOMPARE(f.mainWindow->currentIndex(), 200);
    // A part of the row in view is enough. The wait is needed because the list may scroll only
    // after the relayout, and the message gives the numbers if it never does.
    QTRY_VERIFY2(list->viewport()->rect().intersects(list->visualRect(current)),
                 qPrintable(QStringLiteral("row at %1, list %2 high")
                                .arg(list->visualRect(current).top())
                                .arg(list->viewport()->height())));
}

void tst_MainWindow::fileMenuFollowsTheDocument()
{
    MainWindowFixture f;
    const QString file = f.open({"Alpha", "Bravo"});
    QVERIFY(f.showActive());
    auto* menuFile = f.mainWindow->findChild<QMenu*>(QStringLiteral("menuFile"));
    auto* save = f.mainWindow->findChild<QAction*>(QStringLiteral("menuSave"));
    auto* saveAs = f.mainWindow->findChild<QAction*>(QStringLiteral("menuSaveAs"));
    QMenuBar* bar = f.mainWindow->menuBar();
    // Opens the File menu by a real click on the menu bar, so that whatever runs as it drops down
    // runs here too. It returns false if the menu does not appear or go, or if the window does not
    // become active again.
    auto dropDown = [&]() -> bool {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuFile->menuAction()).center());
        if (!QTest::qWaitFor([&] { return menuFile->isVisible(); }))
            return false;
        menuFile->close();
        if (!QTest::qWaitFor([&] { return !menuFile->isVisible(); }))
            return false;
        // The popup may have taken the activation. Shortcuts and focus checks need the window
        // active again, so the helper waits for that before it returns.
        f.mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(f.mainWindow.get());
    };

    // Unchanged: Save is off, Save As on; the menu dropping down changes neither.
    QVERIFY(!save->isEnabled());
    // Save and Save As follow different rules: Save needs a change, Save As needs an entry.
    QVERIFY(saveAs->isEnabled());
    QVERIFY(dropDown());
    QVERIFY(!save->isEnabled());

    // An edit turns Save on at once, so Ctrl+S saves although the menu never dropped down since.
    f.mainWindow->selectEntry(0);
    // Return selects the whole entry in the edit box, so "Zulu" replaces "Alpha" and the second
    // Return commits it.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QVERIFY(save->isEnabled());
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    // Compared byte for byte with a table written separately, in the format in which open() made
    // the file: saving keeps the format.
    QCOMPARE(MainWindowFixture::readFile(file),
             quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Zulu", "Bravo"}))
                 .value());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    // The saved state turns Save off again at once, without the menu being opened.
    QVERIFY(!save->isEnabled());

    // Removing every entry turns Save As off; F12 then opens no dialog.
    for (int i = 0; i < 2; ++i) {
        f.services.answer(WindowServices::Answer::Yes);
        f.mainWindow->removeEntry();
    }
    QVERIFY(f.mainWindow->table().isEmpty());
    // The emptied table is a change and may be saved over its file, so Save stays on, while Save
    // As goes off for want of an entry. The two must not be tied together.
    QVERIFY(save->isEnabled());
    QVERIFY(!saveAs->isEnabled());
    QTest::keyClick(f.entryList(), Qt::Key_F12);
    QVERIFY(f.services.dialogs().isEmpty());
    // Add brings it back.
    f.mainWindow->addEntry();
    QVERIFY(saveAs->isEnabled());
}

void tst_MainWindow::closingAsksAboutChanges_data()
{
    // The last two columns are the outcome: whether the window closes and whether the file's bytes
    // change. Only "yes" changes the file.
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failingPath");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // The answer 0 is a filler: without an edit no question is asked and the test queues nothing.
    QTest::newRow("unchanged") << false << 0 << false << true << false;
    QTest::newRow("cancel") << true << int(WindowServices::Answer::Cancel) << false << false << false;
    QTest::newRow("no") << true << int(WindowServices::Answer::No) << false << true << false;
    QTest::newRow("yes") << true << int(WindowServices::Answer::Yes) << false << true << true;
    QTest::newRow("yes, save fails") << true << int(WindowServices::Answer::Yes) << true << false << false;
}

void tst_MainWindow::closingAsksAboutChanges()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, failingPath);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    MainWindowFixture f;
    // A 32-bit table: Yes writes it again in its own layout.
    const QString file = f.openTable(MainWindowFixture::tableOf(kFive), QStringLiteral("table.ais"),
                                     quorvel::SaveFormat::AdvIngameStrings);
    // Read before the edit, to prove afterwards that closing without saving left the file byte for
    // byte as it was.
    const QByteArray before = MainWindowFixture::readFile(file);
    QVERIFY(f.showActive());
    // A table of its own with the same edit as typed below. It is the expected content and does
    // not touch the window's document.
    quorvel::StringTable edits = f.mainWindow->table();
    edits.setEntry(0, "Zulu");
    // A directory now bears the file's name, so writing to that path has to fail. This comes after
    // the table was opened and read, which needed the real file.
    if (failingPath)
        QVERIFY(QFile::remove(file) && QDir().mkdir(file));
    if (edited) {
        f.mainWindow->selectEntry(0);
        f.editBox()->setText(QStringLiteral("Zulu"));
        QTest::keyClick(f.editBox(), Qt::Key_Return);
        // Queued just before close(), which asks while it runs.
        f.services.answer(WindowServices::Answer(answer));
    }
    // close() returns false when the window refuses to close, as after Cancel or after a save that
    // failed.
    QCOMPARE(f.mainWindow->close(), closed);
    QCOMPARE(f.mainWindow->isVisible(), !closed);
    QCOMPARE(f.services.unanswered(), 0);
    if (edited) {
        QCOMPARE(f.services.messages().at(0).text,
                 QStringLiteral("The file has been modified. Save changes before continuing?"));
        QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::YesNoCancel);
        QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Question);
    } else {
        QVERIFY(f.services.messages().isEmpty());
    }
    // The question comes first, then the error. The window stays open and the document stays
    // Changed, so the edit is not lost and can be saved elsewhere.
    if (failingPath) {
        QCOMPARE(f.services.messages().size(), 2);
        QVERIFY(f.services.messages().at(1).text.startsWith(QStringLiteral("Error occurred while saving.")));
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
        // The path is a directory here, so there are no bytes to compare.
        return;
    }
    QCOMPARE(f.services.messages().size(), edited ? 1 : 0);
    const QByteArray after = MainWindowFixture::readFile(file);
    if (written)
        QCOMPARE(after, quorvel::writeTable(quorvel::SaveFormat::AdvIngameStrings, edits).value());
    else
        QCOMPARE(after, before);
}

// QTest calls a slot of this name before every test function, and again for each row of data. That
// has to be before the fixture exists, because the window takes up the stored values when it
// starts.
void tst_MainWindow::init()
{
    // Each test's window starts as at the first start: the font and the window's place an earlier test
    // chose would otherwise come back.
    QSettings(quorvel::programName(), quorvel::programName()).clear();
}

void tst_MainWindow::captionIsLowerCasedPath()
{
    // Needs no window: the caption is a plain function of the path. The whole path goes to lower
    // case, drive letter and extension included, and the program's name after the dash keeps its
    // capital.
    QCOMPARE(quorvel::documentCaption(QStringLiteral("D:\\GAME\\TEXT.ENG")),
             QStringLiteral("d:\\game\\text.eng - Quorvel"));
}

// Creates the QApplication that the widgets need and runs the slots. The class with Q_OBJECT
// stands in a source file and not in a header, so the moc output has to be included after it.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
