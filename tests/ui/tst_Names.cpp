/*
 * Drives the main window with simulated mouse, key and menu input and checks what a user would
 * see, such as the selected row, the edit box, the status line, the focus and the message boxes,
 * as well as the table behind them. Each test builds its own NamesFixture, so no table, selection
 * or recorded message passes from one test or data row to the next. A typical run opens a table,
 * shows the window, acts on it and then compares. Answers to questions are handed to f.services
 * before the step that asks, and the messages it recorded are read back afterwards.
 */
#include "NamesFixture.h"

#include "Document.h"
#include "Limits.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

using quorvel::ChangeState;

namespace {

// Tests address these by zero-based index, and the five initials differ, so a list that searched
// by typed letter would visibly jump to another row.
const QList<QByteArray> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

// 15 twips a pixel on the scripted screen.
constexpr int px(int twips)
{
    // Integer division drops any remainder, so the result is exact only for multiples of 15, as
    // the values passed in these tests are: px(6990) is 466 and px(285) is 19.
    return twips / 15;
}

// The position counts from 1, so index 2 of five entries reads "3 / 5" after the path, and no
// selection at all reads as position 0.
QString statusLine(const QString& path, int position, int count)
{
    return QStringLiteral("%1 : %2 / %3").arg(path).arg(position).arg(count);
}

} // namespace

// Qt Test finds the tests through the meta-object, so each must stay a private slot. A slot whose
// name ends in _data is not run as a test itself: it is called first to build the rows, and the
// slot without the suffix then runs once for each row.
class tst_Names : public QObject {
    Q_OBJECT

private slots:
    void startsCentredWithTheDesignSize();
    void menusCarryCaptionsAndShortcuts_data();
    void menusCarryCaptionsAndShortcuts();
    void layoutFillsTheWindow();
    void selectionEffectsFollowEveryWayOfSelecting_data();
    void selectionEffectsFollowEveryWayOfSelecting();
    void dragOverTheListFollowsThePointer();
    void keysInTheListGoToTheEditBox_data();
    void keysInTheListGoToTheEditBox();
    void keysInTheEditBox();
    void enterCommitsOnlyAChange_data();
    void enterCommitsOnlyAChange();
    void enterRefusesCharactersOutsideTheCodePage_data();
    void enterRefusesCharactersOutsideTheCodePage();
    void menuShortcutsWinOverTheEditBox_data();
    void menuShortcutsWinOverTheEditBox();
    void addAppendsAnEmptyEntry();
    void addOnAFullTableBeeps();
    void removeAsksAndSelectsTheNextEntry();
    void fontMenuSetsTheFont_data();
    void fontMenuSetsTheFont();
    void fileMenuEnablingWhenItDropsDown();
    void closingAsksAboutChanges_data();
    void closingAsksAboutChanges();
};

void tst_Names::startsCentredWithTheDesignSize()
{
    NamesFixture f;
    QCOMPARE(f.names->windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(!f.names->windowIcon().isNull());
    QCOMPARE(f.names->size(), QSize(px(6990), px(4725)));
    // Centred in twips, not rounded before the conversion: (15360 - 4725) / 2 twips is 354.5 pixels.
    QCOMPARE(f.names->pos(), QPoint(qRound((1280 * 15 - 6990) / 2.0 / 15), qRound((1024 * 15 - 4725) / 2.0 / 15)));
    // The same position as plain numbers, to guard the formula above. Across, (19200 - 6990) / 2
    // is 6105 twips, or 407 pixels. Down, 354.5 rounds up to 355, while halving whole pixels,
    // (1024 - 315) / 2, would cut it to 354.
    QCOMPARE(f.names->pos(), QPoint(407, 355));
    QVERIFY(f.names->Tex()->isHidden());
    // The window must be active first, because QApplication::focusWidget() is null while no widget
    // of the application has the focus.
    QVERIFY(f.showActive());
    QCOMPARE(QApplication::focusWidget(), f.li());
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
}

void tst_Names::menusCarryCaptionsAndShortcuts_data()
{
    // This is the object name of the action, by which the test looks it up, not the text shown to
    // the user.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("open") << "menuOpen"
                          << "&Open..." << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "menuSave"
                          << "&Save" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("save as") << "menuSaveAs"
                             << "Save &As..." << QKeySequence(Qt::Key_F12);
    // An empty key sequence asserts that the action has no shortcut.
    QTest::newRow("quit") << "menuQuit"
                          << "&Quit" << QKeySequence();
    QTest::newRow("add") << "menuAdd"
                         << "&Add" << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::newRow("remove") << "menuRemove"
                            << "&Remove" << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::newRow("courier") << "mfont0"
                             << "Courier New" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("sans serif") << "mfont1"
                                << "MS Sans Serif" << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("terminal") << "mfont2"
                              << "Terminal" << QKeySequence(Qt::CTRL | Qt::Key_T);
    QTest::newRow("find") << "menuFind"
                          << "&Find..." << QKeySequence(Qt::Key_F3);
    QTest::newRow("about") << "menuAbout"
                           << "&About..." << QKeySequence(Qt::Key_F1);
}

void tst_Names::menusCarryCaptionsAndShortcuts()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    NamesFixture f;
    // findChild returns null when no action bears the name, and QVERIFY then leaves the test
    // before the pointer is used.
    auto* action = f.names->findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    // Holds for Save and Save As too, although the table is empty: they are disabled only once the
    // File menu has dropped down, which does not happen here.
    QVERIFY(action->isEnabled());
    QVERIFY(!action->isCheckable());

    QStringList menus;
    for (const QAction* menu : f.names->menuBar()->actions())
        menus << menu->text();
    // The extra parentheses keep the preprocessor from taking the commas in the brace list as
    // separators between macro arguments.
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "F&ont", "&Search", "&Help"}));
}

void tst_Names::layoutFillsTheWindow()
{
    NamesFixture f;
    QVERIFY(f.showActive());
    f.names->resize(600, 450);
    // The new size may reach the central widget only after further events, so this keeps the event
    // loop running until the width fits or the time runs out.
    QTRY_COMPARE(f.names->centralWidget()->width(), 600);
    const QWidget* client = f.names->centralWidget();
    // Expected positions are worked out from the client area rather than from 600 x 450, since the
    // menu bar can take part of the window's height.
    const int w = client->width();
    const int h = client->height();
    // Measured up from the bottom edge, the list ends at 38 pixels, the edit box spans 36 to 17
    // and the status line fills the last 17. That leaves a gap of 2 pixels under the list and none
    // between the other two.
    QCOMPARE(f.li()->geometry(), QRect(0, 0, w, h - px(570)));
    QCOMPARE(f.te()->geometry(), QRect(0, h - px(540), w, px(285)));
    QCOMPARE(f.names->St()->geometry(), QRect(0, h - px(255), w, px(255)));

    // Too low for the list: it keeps its place, the others still follow the bottom edge.
    const QRect listBefore = f.li()->geometry();
    // The window's height minus h is what surrounds the client area, so adding px(300) leaves a
    // client area 20 pixels high. The list would then need 20 - 38 = -18 pixels, which is why it
    // has to keep its old geometry.
    f.names->resize(600, f.names->height() - h + px(300));
    QTRY_COMPARE(client->height(), px(300));
    QCOMPARE(f.li()->geometry(), listBefore);
    // The top edge is now at 20 - 17 = 3 pixels, so the status line overlaps the list that stayed
    // behind.
    QCOMPARE(f.names->St()->geometry(), QRect(0, px(300) - px(255), w, px(255)));
}

void tst_Names::selectionEffectsFollowEveryWayOfSelecting_data()
{
    QTest::addColumn<QString>("way");
    // Each name picks a branch in the test, and all branches must end on index 2 so that the same
    // checks serve them all.
    QTest::newRow("click") << "click";
    QTest::newRow("down key") << "key";
    QTest::newRow("left and right keys") << "left and right keys";
    QTest::newRow("program") << "program";
}

void tst_Names::selectionEffectsFollowEveryWayOfSelecting()
{
    QFETCH(QString, way);
    NamesFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    // Opening a table selects its first entry, which gives the key rows below a known start at
    // index 0.
    QCOMPARE(f.te()->text(), QStringLiteral("Alpha"));
    QCOMPARE(f.names->St()->text(), statusLine(file, 1, 5));

    if (way == QLatin1String("click")) {
        const QRect rect = f.li()->visualRect(f.li()->model()->index(2, 0));
        // Mouse events go to the viewport, not to the list itself, and visualRect gives its
        // rectangle in viewport coordinates.
        QTest::mouseClick(f.li()->viewport(), Qt::LeftButton, {}, rect.center());
    } else if (way == QLatin1String("key")) {
        f.li()->setFocus();
        QTest::keyClick(f.li(), Qt::Key_Down);
        QTest::keyClick(f.li(), Qt::Key_Down);
    } else if (way == QLatin1String("left and right keys")) {
        // Left and Right move through the one-column list as Up and Down do.
        f.li()->setFocus();
        // From index 0, three steps right reach 3 and one step left comes back to 2, so both
        // directions are exercised before the common checks.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
            QTest::keyClick(f.li(), key);
        QCOMPARE(QApplication::focusWidget(), f.li());
    } else {
        f.names->selectEntry(2);
    }
    QCOMPARE(f.names->currentIndex(), 2);
    QCOMPARE(f.li()->selectionModel()->selectedIndexes(), QModelIndexList{f.li()->model()->index(2, 0)});
    QCOMPARE(f.te()->text(), QStringLiteral("Charlie"));
    QCOMPARE(f.names->St()->text(), statusLine(file, 3, 5));

    // A Ctrl+click on the selected entry leaves it selected.
    QTest::mouseClick(f.li()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      f.li()->visualRect(f.li()->model()->index(2, 0)).center());
    // Qt's plain single selection mode lets a Ctrl+click deselect the selected row, so this fails
    // if that default behaviour comes through.
    QCOMPARE(f.li()->selectionModel()->selectedIndexes(), QModelIndexList{f.li()->model()->index(2, 0)});
    QCOMPARE(f.names->currentIndex(), 2);
    // Selecting none leaves no entry marked.
    f.names->selectEntry(-1);
    QCOMPARE(f.names->currentIndex(), -1);
    // Checked apart from currentIndex(), because an item view can have a selected row without a
    // current one, and the other way round.
    QVERIFY(!f.li()->selectionModel()->hasSelection());
    f.names->selectEntry(2);

    // Typed and not committed: the next selection replaces it without a question.
    f.te()->setText(QStringLiteral("typed"));
    // Index 2 is already selected, so this also shows that selecting the same entry again reloads
    // the edit box from the table.
    f.names->selectEntry(2);
    QCOMPARE(f.te()->text(), QStringLiteral("Charlie"));
    QCOMPARE(f.services.messages().size(), 0);
}

void tst_Names::dragOverTheListFollowsThePointer()
{
    NamesFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    QWidget* viewport = f.li()->viewport();
    // The rectangle is asked for anew on each call, so the point still hits the row if the list
    // has scrolled in the meantime.
    auto centre = [&](int row) { return f.li()->visualRect(f.li()->model()->index(row, 0)).center(); };
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(0));
    for (int row : {1, 2, 3}) {
        // For a move, the single button argument is NoButton and the held buttons come in the next
        // one, which is what marks this as a drag with the left button. sendEvent delivers it at
        // once, so the comparisons can follow directly.
        QMouseEvent move(QEvent::MouseMove, centre(row), viewport->mapToGlobal(centre(row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // Compared inside the loop, because every row passed on the way has to be selected and
        // loaded into the edit box, not just the one where the button is released.
        QCOMPARE(f.names->currentIndex(), row);
        QCOMPARE(f.te()->text(), QString::fromLatin1(kFive.at(row)));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(3));

    // Moving with the right button leaves the selection alone.
    QMouseEvent move(QEvent::MouseMove, centre(1), viewport->mapToGlobal(centre(1)), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QCOMPARE(f.names->currentIndex(), 3);

    // Clicks with the other buttons pick nothing, and the typing in the edit box stays.
    f.te()->setText(QStringLiteral("typed"));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(viewport, button, {}, centre(0));
        QTest::mouseDClick(viewport, button, {}, centre(0));
    }
    QCOMPARE(f.names->currentIndex(), 3);
    // Selecting reloads the edit box even for the row already selected, so the surviving text
    // shows that these clicks set off no selection at all.
    QCOMPARE(f.te()->text(), QStringLiteral("typed"));
}

void tst_Names::keysInTheListGoToTheEditBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << int(Qt::Key_X) << "x";
    QTest::newRow("enter") << int(Qt::Key_Return) << "\r";
    // A key that brings no text moves the focus as well, so the list must not decide by whether
    // the event carries a character.
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << "";
    QTest::newRow("digit") << int(Qt::Key_7) << "7";
}

void tst_Names::keysInTheListGoToTheEditBox()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    NamesFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.names->selectEntry(1);
    f.li()->setFocus();
    // Key and text are passed separately so that Shift can come without text and Enter with "\r".
    // Both halves are sent to the list, although the focus has moved by the time of the release.
    QTest::sendKeyEvent(QTest::Press, f.li(), Qt::Key(key), text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, f.li(), Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), f.te());
    // The key itself is used up by the change of focus: "x" is not typed and Enter commits
    // nothing. The whole text is selected instead, ready to be typed over.
    QCOMPARE(f.te()->text(), QStringLiteral("Bravo"));
    QCOMPARE(f.te()->selectedText(), QStringLiteral("Bravo"));
    QCOMPARE(f.names->currentIndex(), 1);

    // The next keystroke replaces the selected text.
    QTest::keyClicks(f.te(), "Z");
    QCOMPARE(f.te()->text(), QStringLiteral("Z"));

    // Text an input method hands to the list is no search either.
    f.li()->setFocus();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("D"));
    QApplication::sendEvent(f.li(), &composed);
    // A list that searched for "D" would have gone to "Delta" at index 3.
    QCOMPARE(f.names->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.te());
    // The "Z" was never committed, yet it is still there: going to the list and back neither
    // reloads nor clears the edit box.
    QCOMPARE(f.te()->selectedText(), QStringLiteral("Z"));
}

void tst_Names::keysInTheEditBox()
{
    NamesFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.names->selectEntry(1);
    f.te()->setFocus();
    f.te()->deselect();

    // Home, End, Left and Right move the caret in the edit box.
    QTest::keyClick(f.te(), Qt::Key_Home);
    QCOMPARE(f.te()->cursorPosition(), 0);
    QTest::keyClick(f.te(), Qt::Key_Right);
    QCOMPARE(f.te()->cursorPosition(), 1);
    QTest::keyClick(f.te(), Qt::Key_End);
    // The caret stands behind the last of the five letters of "Bravo".
    QCOMPARE(f.te()->cursorPosition(), 5);
    QCOMPARE(QApplication::focusWidget(), f.te());

    // Up, Down, Page Up and Page Down go back to the list, commit nothing and move nothing.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        f.te()->setFocus();
        // One mark is typed in each of the four rounds, so that there is uncommitted text which
        // the following key could wrongly commit or throw away.
        QTest::keyClicks(f.te(), "!");
        QTest::keyClick(f.te(), key);
        QCOMPARE(QApplication::focusWidget(), f.li());
        QCOMPARE(f.names->currentIndex(), 1);
    }
    // One mark for each round, added at the end: the text was neither reloaded from the table nor
    // replaced when the focus came back.
    QCOMPARE(f.te()->text(), QStringLiteral("Bravo!!!!"));
    QCOMPARE(f.names->table().entry(1), QByteArray("Bravo"));
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);

    // The next such key, now in the list, moves the selection.
    QTest::keyClick(f.li(), Qt::Key_Down);
    QCOMPARE(f.names->currentIndex(), 2);
}

void tst_Names::enterCommitsOnlyAChange_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("changed");
    // The null string means that nothing is typed and Enter alone is pressed.
    QTest::newRow("untouched") << QByteArray("Bravo") << QString() << QByteArray("Bravo") << false;
    QTest::newRow("letter case") << QByteArray("Bravo") << "BRAVO" << QByteArray("BRAVO") << true;
    QTest::newRow("new text") << QByteArray("Bravo") << "Tank" << QByteArray("Tank") << true;
    // The bytes must come back exactly as they were, including line breaks and values such as 0x81
    // that stand for no printable character. If showing them in the edit box altered one, Enter
    // would store the altered text and report a change.
    QTest::newRow("control bytes untouched") << QByteArray("Line\rtwo\r\n\x01\x1f\x7f\x81\x8d\xff") << QString()
                                             << QByteArray("Line\rtwo\r\n\x01\x1f\x7f\x81\x8d\xff") << false;
    // QLineEdit holds 32767 characters unless told otherwise. With that limit the 40000 bytes
    // would be cut off on loading, and Enter would store the shortened text.
    QTest::newRow("longer than an edit box holds by default")
        << QByteArray(40000, 'w') << QString() << QByteArray(40000, 'w') << false;
    // Text is stored as one byte per character of the code page, so the accented letter becomes
    // 0xe9 and the euro sign 0x80.
    QTest::newRow("code page bytes") << QByteArray("x") << QString::fromUtf8("Caf\u00e9 \u20ac")
                                     << QByteArray("Caf\xe9 \x80") << true;
}

void tst_Names::enterCommitsOnlyAChange()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(bool, changed);
    NamesFixture f;
    f.openTable(NamesFixture::tableOf({"Alpha", entry}), QStringLiteral("table.ais"),
                quorvel::SaveFormat::AdvIngameStrings);
    QVERIFY(f.showActive());
    f.names->selectEntry(1);
    f.te()->setFocus();
    // Tests for null rather than empty, so a row could also ask for the text to be erased by
    // passing an empty string that is not null.
    if (!typed.isNull()) {
        f.te()->selectAll();
        // The edit box takes the text carried by the event, so characters without a key code of
        // their own, such as the euro sign, can be typed as well.
        for (QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, f.te(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::keyClick(f.te(), Qt::Key_Return);
    QCOMPARE(f.names->table().entry(1), stored);
    // The comparison minds letter case: "BRAVO" typed over "Bravo" counts as a change, whereas
    // Enter on untouched text leaves the state alone.
    QCOMPARE(f.names->changeState(), changed ? ChangeState::Changed : ChangeState::Unchanged);
    // Enter hands the focus back to the list whether or not anything was stored.
    QCOMPARE(QApplication::focusWidget(), f.li());
    QCOMPARE(f.names->table().count(), 2);
}

void tst_Names::enterRefusesCharactersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("marked");
    QTest::newRow("greek letter") << QString::fromUtf8("Tank \u03a9 gun") << QString::fromUtf8("\u03a9");
    // This character takes two QChars, a surrogate pair, so the edit box has to mark both halves.
    // Marking one would leave half a character behind after Backspace.
    QTest::newRow("beyond the first 65536") << QString::fromUtf8("Go \U0001F680") << QString::fromUtf8("\U0001F680");
}

void tst_Names::enterRefusesCharactersOutsideTheCodePage()
{
    QFETCH(QString, typed);
    QFETCH(QString, marked);
    NamesFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.names->selectEntry(1);
    f.te()->setFocus();
    f.te()->selectAll();
    // One key event carries the whole text, as an input method hands over what was composed.
    QTest::sendKeyEvent(QTest::Click, f.te(), Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(f.te()->text(), typed);
    QTest::keyClick(f.te(), Qt::Key_Return);

    // Nothing is stored in place of the character: the entry, the state and the typing stay, the character
    // is marked in the edit box and the user is told why.
    QCOMPARE(f.names->table().entry(1), QByteArray("Bravo"));
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    QCOMPARE(f.te()->text(), typed);
    // Only the refused character is selected, which lets the single Backspace below delete it and
    // nothing else.
    QCOMPARE(f.te()->selectedText(), marked);
    QCOMPARE(QApplication::focusWidget(), f.te());
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).buttons, int(WindowServices::OkExclamation));
    QVERIFY(f.services.messages().at(0).text.contains(QStringLiteral("'%1'").arg(marked)));

    // With the character gone the commit goes through.
    QTest::keyClick(f.te(), Qt::Key_Backspace);
    QTest::keyClick(f.te(), Qt::Key_Return);
    // remove() changes the local copy of the typed text, and what remains is plain ASCII, so
    // toLatin1() loses nothing. Spaces around the character are kept: the first row stores "Tank",
    // two spaces and "gun", the second "Go" with a trailing space.
    QCOMPARE(f.names->table().entry(1), typed.remove(marked).toLatin1());
    QCOMPARE(f.names->changeState(), ChangeState::Changed);
    QCOMPARE(QApplication::focusWidget(), f.li());
}

void tst_Names::menuShortcutsWinOverTheEditBox_data()
{
    // An empty family means that the row leaves the font unchecked, and questions is the number of
    // message boxes the key has to bring up.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("questions");
    QTest::newRow("ctrl+a adds") << int(Qt::Key_A) << 6 << QString() << 0;
    QTest::newRow("ctrl+c courier new") << int(Qt::Key_C) << 5 << "Courier New" << 0;
    QTest::newRow("ctrl+m ms sans serif") << int(Qt::Key_M) << 5 << "MS Sans Serif" << 0;
    QTest::newRow("ctrl+t terminal") << int(Qt::Key_T) << 5 << "Terminal" << 0;
    // The question is asked but no answer of Yes is given in this test, so the table keeps its
    // five entries.
    QTest::newRow("ctrl+d removes") << int(Qt::Key_D) << 5 << QString() << 1;
}

void tst_Names::menuShortcutsWinOverTheEditBox()
{
    QFETCH(int, key);
    QFETCH(int, count);
    QFETCH(QString, family);
    QFETCH(int, questions);
    NamesFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.te()->setFocus();
    // Starts at position 1 and takes two characters, "lp". A partial selection shows up both a
    // select-all and a deletion by the edit box.
    f.te()->setSelection(1, 2);
    // A line edit has uses of its own for some of these keys, such as select all for Ctrl+A and
    // copy for Ctrl+C, and can claim them before the menu sees them. The test fails if it does.
    QTest::keyClick(f.te(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(f.names->table().count(), count);
    if (!family.isEmpty())
        QCOMPARE(f.te()->font().family(), family);
    QCOMPARE(f.services.messages().size(), questions);
    // The edit box did not act on the key: its text is whole and its selection untouched unless Add moved on.
    if (key != Qt::Key_A) {
        QCOMPARE(f.te()->text(), QStringLiteral("Alpha"));
        QCOMPARE(f.te()->selectedText(), QStringLiteral("lp"));
    }
}

void tst_Names::addAppendsAnEmptyEntry()
{
    NamesFixture f;
    QVERIFY(f.showActive());
    // Before any entry exists there is nothing to type into: the typing would be lost at Enter.
    QTest::keyClick(f.li(), Qt::Key_X);
    QCOMPARE(QApplication::focusWidget(), f.te());
    QTest::keyClicks(f.te(), "lost");
    // The edit box can have the focus and still take no typing, as long as no entry is selected.
    QCOMPARE(f.te()->text(), QString());
    QTest::keyClick(f.te(), Qt::Key_Return);
    QVERIFY(f.names->table().isEmpty());

    QTest::keyClick(f.li(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.names->table().count(), 1);
    QCOMPARE(f.names->table().entry(0), QByteArray());
    QCOMPARE(f.names->currentIndex(), 0);
    QCOMPARE(f.te()->text(), QString());
    // No file has been opened yet, so nothing stands before the colon.
    QCOMPARE(f.names->St()->text(), QStringLiteral(" : 1 / 1"));
    // The focus goes to the edit box so that the text of the new entry can be typed straight away.
    QCOMPARE(QApplication::focusWidget(), f.te());
    // Adding changes the table.
    QCOMPARE(f.names->changeState(), ChangeState::Changed);

    const QString file = f.open(kFive);
    // Opening a table starts again from Unchanged, so the Changed state at the end can come only
    // from the second Add.
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    f.te()->setText(QStringLiteral("not committed"));
    f.names->addEntry();
    QCOMPARE(f.names->table().count(), 6);
    QCOMPARE(f.names->currentIndex(), 5);
    // The uncommitted typing belonged to the entry left behind and must not turn up in the new
    // one.
    QCOMPARE(f.te()->text(), QString());
    QCOMPARE(f.names->St()->text(), statusLine(file, 6, 6));
    QCOMPARE(f.names->changeState(), ChangeState::Changed);
}

void tst_Names::addOnAFullTableBeeps()
{
    NamesFixture f;
    f.openTable(NamesFixture::numberedTable(quorvel::kMaxListEntries), QStringLiteral("full.txt"),
                quorvel::SaveFormat::Text);
    QCOMPARE(f.names->table().count(), quorvel::kMaxListEntries);
    // Any index away from both ends would do: a refused Add that still moved the selection to the
    // last entry would be noticed.
    f.names->selectEntry(100);
    f.names->addEntry();
    QCOMPARE(f.names->table().count(), quorvel::kMaxListEntries);
    QCOMPARE(f.services.beeps(), 1);
    QCOMPARE(f.names->currentIndex(), 100);
    // A refused Add is no edit, so it must not lead to a question about saving later on.
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
}

void tst_Names::removeAsksAndSelectsTheNextEntry()
{
    NamesFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    f.names->selectEntry(1);

    f.services.answer(WindowServices::No);
    QTest::keyClick(f.li(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, QStringLiteral("Are you sure you want to remove 'Bravo'?"));
    QCOMPARE(f.services.messages().at(0).buttons, int(WindowServices::YesNoQuestion));
    QCOMPARE(f.services.messages().at(0).title, QStringLiteral("Quorvel"));
    QCOMPARE(f.names->table().count(), 5);
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);

    // Yes: the entry that moves up into the place is selected.
    f.services.answer(WindowServices::Yes);
    // Calls the slot directly, as the shortcut has been covered by the first removal.
    f.names->removeEntry();
    QCOMPARE(f.names->table(), NamesFixture::tableOf({"Alpha", "Charlie", "Delta", "Echo"}));
    QCOMPARE(f.names->currentIndex(), 1);
    QCOMPARE(f.te()->text(), QStringLiteral("Charlie"));
    QCOMPARE(f.names->St()->text(), statusLine(file, 2, 4));
    QCOMPARE(f.names->changeState(), ChangeState::Changed);

    // The last entry: the new last one is selected.
    f.names->selectEntry(3);
    f.services.answer(WindowServices::Yes);
    f.names->removeEntry();
    // Index 3 no longer exists among the three entries left, so the selection falls back to 2.
    QCOMPARE(f.names->currentIndex(), 2);
    QCOMPARE(f.te()->text(), QStringLiteral("Delta"));

    // Down to nothing: no entry selected, an empty edit box.
    for (int i = 0; i < 3; ++i) {
        // Each removal asks again and so needs its own answer. Alpha, Charlie and Delta are the
        // entries left at this point.
        f.services.answer(WindowServices::Yes);
        f.names->removeEntry();
    }
    QVERIFY(f.names->table().isEmpty());
    QCOMPARE(f.names->currentIndex(), -1);
    QCOMPARE(f.te()->text(), QString());
    // With no selection the position is shown as 0, not as a leftover of the last entry.
    QCOMPARE(f.names->St()->text(), statusLine(file, 0, 0));
    f.te()->setFocus();
    QTest::keyClicks(f.te(), "lost");
    QCOMPARE(f.te()->text(), QString());

    // With nothing selected the question names no text, and Yes removes nothing.
    f.services.answer(WindowServices::Yes);
    f.names->removeEntry();
    // Messages pile up over the whole test, so the newest one is read from the end.
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("Are you sure you want to remove ''?"));
    QVERIFY(f.names->table().isEmpty());
}

void tst_Names::fontMenuSetsTheFont_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::newRow("courier new") << 0 << "Courier New" << 8;
    QTest::newRow("ms sans serif") << 1 << "MS Sans Serif" << 9;
    QTest::newRow("terminal") << 2 << "Terminal" << 10;
}

void tst_Names::fontMenuSetsTheFont()
{
    QFETCH(int, index);
    QFETCH(QString, family);
    QFETCH(int, points);
    NamesFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    const QRect editBefore = f.te()->geometry();
    const QRect statusBefore = f.names->St()->geometry();
    // Triggering the action runs what choosing it in the menu would run, without having to open
    // the menu.
    f.names->findChild<QAction*>(QStringLiteral("mfont%1").arg(index))->trigger();
    // The casts give the list a common element type. The third widget stays hidden at startup but
    // has to follow the font too.
    for (const QWidget* widget :
         {static_cast<QWidget*>(f.li()), static_cast<QWidget*>(f.te()), static_cast<QWidget*>(f.names->Tex())}) {
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pointSize(), points);
        QVERIFY(!widget->font().bold());
    }
    // A larger font must not push the layout around: the edit box and the status line keep the
    // places computed from the window.
    QCOMPARE(f.te()->geometry(), editBefore);
    QCOMPARE(f.names->St()->geometry(), statusBefore);
    // The list's rows take the new font's height.
    QTRY_COMPARE(f.li()->visualRect(f.li()->model()->index(1, 0)).height(), f.li()->sizeHintForRow(1));
}

void tst_Names::fileMenuEnablingWhenItDropsDown()
{
    NamesFixture f;
    QVERIFY(f.showActive());
    auto* menuFile = f.names->findChild<QMenu*>(QStringLiteral("menuFile"));
    auto* save = f.names->findChild<QAction*>(QStringLiteral("menuSave"));
    auto* saveAs = f.names->findChild<QAction*>(QStringLiteral("menuSaveAs"));
    QMenuBar* bar = f.names->menuBar();
    // Opens the menu with a real click on the menu bar, so that whatever runs on dropping down
    // does run, then closes it and makes the window active again, since the shortcuts tested next
    // need an active window. It returns bool because QVERIFY contains a plain return and cannot be
    // used in a lambda that yields a value.
    auto dropDown = [&]() -> bool {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuFile->menuAction()).center());
        if (!QTest::qWaitFor([&] { return menuFile->isVisible(); }))
            return false;
        menuFile->close();
        if (!QTest::qWaitFor([&] { return !menuFile->isVisible(); }))
            return false;
        f.names->activateWindow();
        return QTest::qWaitForWindowActive(f.names.get());
    };

    // Until the menu first drops down, F12 works on the empty table.
    QTest::keyClick(f.li(), Qt::Key_F12);
    // The recorded dialog shows that the shortcut got through to Save As.
    QCOMPARE(f.services.dialogs().size(), 1);

    QVERIFY(dropDown());
    QVERIFY(!save->isEnabled());
    QVERIFY(!saveAs->isEnabled());
    QTest::keyClick(f.li(), Qt::Key_F12);
    // Still one dialog: the shortcut of a disabled action does nothing.
    QCOMPARE(f.services.dialogs().size(), 1);

    // An edit: both come back the next time the menu drops down, not before.
    f.names->addEntry();
    f.te()->setText(QStringLiteral("x"));
    QTest::keyClick(f.te(), Qt::Key_Return);
    QCOMPARE(f.names->changeState(), ChangeState::Changed);
    // The table has changed, but the actions keep the state they were given when the menu last
    // dropped down.
    QVERIFY(!save->isEnabled());
    QVERIFY(dropDown());
    QVERIFY(save->isEnabled());
    QVERIFY(saveAs->isEnabled());
}

void tst_Names::closingAsksAboutChanges_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failingPath");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // The 0 is only a filler, since the test passes an answer on for edited rows alone.
    QTest::newRow("unchanged") << false << 0 << false << true << false;
    QTest::newRow("cancel") << true << int(WindowServices::Cancel) << false << false << false;
    QTest::newRow("no") << true << int(WindowServices::No) << false << true << false;
    QTest::newRow("yes") << true << int(WindowServices::Yes) << false << true << true;
    QTest::newRow("yes, save fails") << true << int(WindowServices::Yes) << true << false << false;
}

void tst_Names::closingAsksAboutChanges()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, failingPath);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    NamesFixture f;
    // A text file: Yes writes the 16-bit layout into it all the same.
    const QString file =
        f.openTable(NamesFixture::tableOf(kFive), QStringLiteral("table.txt"), quorvel::SaveFormat::Text);
    // The bytes on disk before anything happens, for the rows in which closing must leave the file
    // as it is.
    const QByteArray before = NamesFixture::readFile(file);
    QVERIFY(f.showActive());
    // The expected table is built here on its own, in step with the edit made through the window
    // below.
    quorvel::StringTable edits = f.names->table();
    edits.setEntry(0, "Zulu");
    // A directory now stands under the file's name, so opening that path for writing fails when
    // the save is tried.
    if (failingPath)
        QVERIFY(QFile::remove(file) && QDir().mkdir(file));
    if (edited) {
        f.names->selectEntry(0);
        f.te()->setText(QStringLiteral("Zulu"));
        QTest::keyClick(f.te(), Qt::Key_Return);
        // Given before close(), which asks the question while it runs. It is given for edited rows
        // only, since with no question to use it up the check for unanswered ones would fail.
        f.services.answer(answer);
    }
    // close() returns false when the window refuses to close, as it must after Cancel and after a
    // save that failed.
    QCOMPARE(f.names->close(), closed);
    QCOMPARE(f.names->isVisible(), !closed);
    QCOMPARE(f.services.unanswered(), 0);
    if (edited) {
        QCOMPARE(f.services.messages().at(0).text,
                 QStringLiteral("The file has been modified. Save changes before continuing?"));
        QCOMPARE(f.services.messages().at(0).buttons, int(WindowServices::YesNoCancelQuestion));
    } else {
        QVERIFY(f.services.messages().isEmpty());
    }
    // A failed save brings a second message, and the window stays open with its changes still
    // marked as unsaved. The test ends here because the path is now a directory and has no content
    // to compare.
    if (failingPath) {
        QCOMPARE(f.services.messages().size(), 2);
        QVERIFY(f.services.messages().at(1).text.startsWith(QStringLiteral("Error occurred while saving.")));
        QCOMPARE(f.names->changeState(), ChangeState::Changed);
        return;
    }
    QCOMPARE(f.services.messages().size(), edited ? 1 : 0);
    const QByteArray after = NamesFixture::readFile(file);
    // Only Yes may touch the file, and it must then hold exactly what writeTable makes of the
    // expected table. After No, Cancel or no edit the bytes stay the same.
    if (written)
        QCOMPARE(after, quorvel::writeTable(quorvel::SaveFormat::IngameStrings, edits).value());
    else
        QCOMPARE(after, before);
}

// Supplies main() with an application object and runs the slots. The .moc include has to follow
// because a class with Q_OBJECT defined in a .cpp file gets its meta-object code from there.
QTEST_MAIN(tst_Names)
#include "tst_Names.moc"
