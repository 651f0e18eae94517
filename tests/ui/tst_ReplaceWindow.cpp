// Edit > Replace... driven through the keys and the mouse: the Replace window's Find next, Replace and
// Replace all on the main window's table, the one undo step of Replace all in the Edit menu, the typing
// not yet kept, the glyphs of control bytes, a refused replacement, and Find next (Shift+F3) without the
// window.

#include "MainWindowFixture.h"
#include "TableDocument.h"
#include "TableEditCommands.h"
#include "windows/ReplaceWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>

namespace {

QAction* action(const MainWindowFixture& f, const char* name)
{
    return f.mainWindow->findChild<QAction*>(QLatin1StringView(name));
}

QList<QByteArray> entriesOf(const MainWindowFixture& f)
{
    QList<QByteArray> entries;
    for (int i = 0; i < f.mainWindow->table().count(); ++i)
        entries.append(f.mainWindow->table().entry(i));
    return entries;
}

// Whether the window became the active one. QTest::qWaitForWindowActive would take a window owned by the
// active main window for active at once.
bool waitUntilActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Opens the Replace window with Ctrl+H and types both texts into it, the second after a Tab.
ReplaceWindow* openReplace(MainWindowFixture& f, const QString& find, const QString& replacement)
{
    QTest::keyClick(f.mainWindow->focusWidget(), Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* window = f.mainWindow->replaceWindow();
    if (!window || !waitUntilActive(window))
        return nullptr;
    QTest::keyClicks(window->focusWidget(), find);
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(window->focusWidget(), replacement);
    return window;
}

// Types text that keyClicks cannot send (characters beyond ASCII) into the widget with the focus.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class tst_ReplaceWindow : public QObject {
    Q_OBJECT
private slots:
    void ctrlHOpensTheWindowWithTheFocusInTheText();
    void replaceAllIsOneUndoStep();
    void findNextAndReplaceWalkTheMatches();
    void wholeTableOrFromTheSelectedEntry();
    void typingNotYetKeptIsKeptFirst();
    void glyphsFindAndWriteControlBytes();
    void refusedReplacementChangesNothing();
    void checksFollowTheNewTexts();
    void findNextWithoutTheWindow();
};

void tst_ReplaceWindow::ctrlHOpensTheWindowWithTheFocusInTheText()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    // An empty table has nothing to replace in.
    QVERIFY(!action(f, "menuReplace")->isEnabled());
    QVERIFY(!action(f, "menuFindNext")->isEnabled());
    QTest::keyClick(f.entryList(), Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(f.entryList(), Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(!f.mainWindow->replaceWindow());

    f.open({"alpha", "beta"});
    QVERIFY(f.showActive());
    QVERIFY(action(f, "menuReplace")->isEnabled());
    // From the edit box too, where Ctrl+H would otherwise be a line edit's key.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->focusWidget(), f.editBox());
    QTest::keyClick(f.editBox(), Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* window = f.mainWindow->replaceWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QVERIFY(waitUntilActive(window));
    QCOMPARE(window->focusWidget(), window->findBox());
    QCOMPARE(f.editBox()->text(), QStringLiteral("alpha"));

    // Esc hides it and keeps the text; Ctrl+H brings it back with the text selected.
    QTest::keyClicks(window->findBox(), QStringLiteral("ph"));
    QTest::keyClick(window->findBox(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    f.mainWindow->activateWindow();
    QVERIFY(waitUntilActive(f.mainWindow.get()));
    QTest::keyClick(f.mainWindow->focusWidget(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->replaceWindow(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->findBox()->selectedText(), QStringLiteral("ph"));
}

void tst_ReplaceWindow::replaceAllIsOneUndoStep()
{
    MainWindowFixture f;
    f.open({"Tank", "Rifle", "Light TANK", "tank trap"});
    QVERIFY(f.showActive());
    ReplaceWindow* window = openReplace(f, QStringLiteral("tank"), QStringLiteral("Panzer"));
    QVERIFY(window);
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("Replaced in 3 entries."));
    QCOMPARE(f.services.messages().constLast().owner, window);
    const QList<QByteArray> replaced = {"Panzer", "Rifle", "Light Panzer", "Panzer trap"};
    QCOMPARE(entriesOf(f), replaced);
    // The edit box shows the selected entry's new text; the change marks and the Save item follow.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Panzer"));
    QVERIFY(f.mainWindow->document().marks(2).testFlag(quorvel::EntryMark::Changed));
    QVERIFY(action(f, "menuSave")->isEnabled());
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Replace in 3 entries"));

    f.mainWindow->activateWindow();
    QVERIFY(waitUntilActive(f.mainWindow.get()));
    QTest::keyClick(f.mainWindow->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"Tank", "Rifle", "Light TANK", "tank trap"}));
    QVERIFY(!f.mainWindow->document().isModified());
    QCOMPARE(action(f, "menuRedo")->text(), QStringLiteral("Redo Replace in 3 entries"));

    // Match case finds only the small letters.
    window->showForReplace();
    QVERIFY(waitUntilActive(window));
    QTest::keyClick(window->matchCaseBox(), Qt::Key_Space);
    QVERIFY(window->matchCaseBox()->isChecked());
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("Replaced in one entry."));
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"Tank", "Rifle", "Light TANK", "Panzer trap"}));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Replace in entry 3"));
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("No entry holds 'tank'."));
}

void tst_ReplaceWindow::findNextAndReplaceWalkTheMatches()
{
    MainWindowFixture f;
    f.open({"Medium tank", "Barracks", "Heavy tank", "Tank trap"});
    QVERIFY(f.showActive());
    ReplaceWindow* window = openReplace(f, QStringLiteral("TANK"), QStringLiteral("Panzer"));
    QVERIFY(window);

    // Enter is Find next: the entry after the selected one, the text marked in the edit box, the next key
    // still the Replace window's.
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("tank"));
    QCOMPARE(f.editBox()->selectionStart(), 6);
    QVERIFY(window->isVisible());
    QVERIFY(waitUntilActive(window));
    QCOMPARE(f.mainWindow->document().undoStack().count(), 0);

    // Replace writes into the selected entry and goes on to the next.
    QTest::mouseClick(window->replaceButton(), Qt::LeftButton);
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Heavy Panzer"));
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("Tank"));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Replace in entry 2"));
    QTest::mouseClick(window->replaceButton(), Qt::LeftButton);
    // Round the table to the first entry.
    QCOMPARE(f.mainWindow->table().entry(3), QByteArray("Panzer trap"));
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QTest::mouseClick(window->replaceButton(), Qt::LeftButton);
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"Medium Panzer", "Barracks", "Heavy Panzer", "Panzer trap"}));
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("No entry holds 'TANK'."));
    QCOMPARE(f.mainWindow->document().undoStack().count(), 3);
}

void tst_ReplaceWindow::wholeTableOrFromTheSelectedEntry()
{
    MainWindowFixture f;
    f.open({"x0", "x1", "x2", "x3"});
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    ReplaceWindow* window = openReplace(f, QStringLiteral("x"), QStringLiteral("y"));
    QVERIFY(window);
    QTest::keyClick(window->fromSelectedBox(), Qt::Key_Space);
    QVERIFY(window->fromSelectedBox()->isChecked());
    // From the selected entry on, Find next stops at the last entry instead of going round.
    QTest::mouseClick(window->findNextButton(), Qt::LeftButton);
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    QTest::mouseClick(window->findNextButton(), Qt::LeftButton);
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    QCOMPARE(f.services.messages().constLast().text, QStringLiteral("No entry holds 'x'."));
    QTest::keyClick(f.entryList(), Qt::Key_Up);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"x0", "x1", "y2", "y3"}));
    QTest::keyClick(window->fromSelectedBox(), Qt::Key_Space);
    QVERIFY(!window->fromSelectedBox()->isChecked());
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"y0", "y1", "y2", "y3"}));
}

void tst_ReplaceWindow::typingNotYetKeptIsKeptFirst()
{
    MainWindowFixture f;
    f.open({"one", "two"});
    QVERIFY(f.showActive());
    // Typed over entry 0 without Enter.
    QTest::keyClick(f.entryList(), Qt::Key_A);
    QTest::keyClicks(f.editBox(), QStringLiteral(" tank"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("a tank"));
    QVERIFY(f.mainWindow->document().holdsTyping());
    ReplaceWindow* window = openReplace(f, QStringLiteral("tank"), QStringLiteral("jeep"));
    QVERIFY(window);
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    // What the edit box showed is what was replaced in: the typing went into the entry first, as its own
    // step, and the replace is the next.
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("a jeep"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("a jeep"));
    QCOMPARE(f.mainWindow->document().undoStack().count(), 2);
    // The stack holds the caption of a step only beside its index, where Undo and Redo name it: the step's
    // own caption names the step before.
    const auto* typing = dynamic_cast<const TableEditCommand*>(f.mainWindow->document().undoStack().command(0));
    QVERIFY(typing);
    QCOMPARE(typing->caption(), QStringLiteral("Edit of 0"));
    QCOMPARE(f.mainWindow->document().undoStack().text(1), QStringLiteral("Replace in entry 0"));

    // Typing the page cannot hold stops the replace with the edit box's own message.
    f.mainWindow->activateWindow();
    QVERIFY(waitUntilActive(f.mainWindow.get()));
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    typeText(f.editBox(), QStringLiteral("\u03a9 jeep"));
    window->showForReplace();
    QVERIFY(waitUntilActive(window));
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QVERIFY(
        f.services.messages().constLast().text.startsWith(QStringLiteral("The character '\u03a9' cannot be stored")));
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"a jeep", "two"}));
    QCOMPARE(f.editBox()->text(), QStringLiteral("\u03a9 jeep"));
}

void tst_ReplaceWindow::glyphsFindAndWriteControlBytes()
{
    MainWindowFixture f;
    f.open({"Fire\rat will", "Hold fire"});
    QVERIFY(f.showActive());
    const QString lineBreak{QChar(quorvel::CodePage::kLineBreakGlyph)};
    QTest::keyClick(f.entryList(), Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* window = f.mainWindow->replaceWindow();
    QVERIFY(window && waitUntilActive(window));
    // The bent arrow, typed as the edit box shows a line break, finds the byte 0x0D.
    typeText(window->findBox(), lineBreak);
    QTest::keyClick(window->findBox(), Qt::Key_Tab);
    QTest::keyClicks(window->replaceBox(), QStringLiteral(" "));
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"Fire at will", "Hold fire"}));

    // And written as the replacement, it is the byte again.
    window->findBox()->clear();
    QTest::keyClicks(window->findBox(), QStringLiteral(" "));
    window->replaceBox()->clear();
    typeText(window->replaceBox(), lineBreak);
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    QCOMPARE(entriesOf(f), (QList<QByteArray>{"Fire\rat\rwill", "Hold\rfire"}));
    QCOMPARE(f.mainWindow->document().text(1), QStringLiteral("Hold") + lineBreak + QStringLiteral("fire"));
}

void tst_ReplaceWindow::refusedReplacementChangesNothing()
{
    MainWindowFixture f;
    f.open({"Tank", "tank"});
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_H, Qt::ControlModifier);
    ReplaceWindow* window = f.mainWindow->replaceWindow();
    QVERIFY(window && waitUntilActive(window));
    QTest::keyClicks(window->findBox(), QStringLiteral("tank"));
    QTest::keyClick(window->findBox(), Qt::Key_Tab);
    typeText(window->replaceBox(), QStringLiteral("\u03a9mega"));
    for (QPushButton* button : {window->replaceAllButton(), window->replaceButton()}) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.services.messages().constLast().text,
                 QStringLiteral("The character '\u03a9' cannot be stored: the file holds only the characters of code "
                                "page windows-1252."));
        QCOMPARE(f.services.messages().constLast().owner, window);
        QCOMPARE(entriesOf(f), (QList<QByteArray>{"Tank", "tank"}));
        QCOMPARE(f.mainWindow->document().undoStack().count(), 0);
        // The character is marked in the replacement, for the user to mend.
        QCOMPARE(window->focusWidget(), window->replaceBox());
        QCOMPARE(window->replaceBox()->selectedText(), QStringLiteral("\u03a9"));
    }
}

void tst_ReplaceWindow::checksFollowTheNewTexts()
{
    MainWindowFixture f;
    f.open({"%d units lost", "Base lost"});
    QVERIFY(f.showActive());
    QVERIFY(!f.mainWindow->checkLine());
    ReplaceWindow* window = openReplace(f, QStringLiteral("%d units"), QStringLiteral("Units"));
    QVERIFY(window);
    QTest::mouseClick(window->replaceAllButton(), Qt::LeftButton);
    // The placeholder the replacement took away is found as after Enter: the check line says so under the
    // selected entry, and Undo takes it away with the text.
    QVERIFY(f.mainWindow->checkLine());
    QVERIFY(f.mainWindow->checkLine()->isVisible());
    QVERIFY(f.mainWindow->checkLine()->text().contains(QStringLiteral("%d")));
    QVERIFY(f.mainWindow->document().marks(0).testFlag(quorvel::EntryMark::Problem));
    f.mainWindow->activateWindow();
    QVERIFY(waitUntilActive(f.mainWindow.get()));
    QTest::keyClick(f.mainWindow->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.mainWindow->checkLine());
}

void tst_ReplaceWindow::findNextWithoutTheWindow()
{
    MainWindowFixture f;
    f.open({"Medium tank", "Barracks", "Heavy tank"});
    QVERIFY(f.showActive());
    // Without a text to find, Shift+F3 opens the window for one.
    QTest::keyClick(f.entryList(), Qt::Key_F3, Qt::ShiftModifier);
    ReplaceWindow* window = f.mainWindow->replaceWindow();
    QVERIFY(window && waitUntilActive(window));
    QTest::keyClicks(window->findBox(), QStringLiteral("tank"));
    QTest::keyClick(window->findBox(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    f.mainWindow->activateWindow();
    QVERIFY(waitUntilActive(f.mainWindow.get()));

    // With one, it selects the next entry that holds it and marks it, and the window stays away.
    QTest::keyClick(f.entryList(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.mainWindow->focusWidget(), f.editBox());
    QCOMPARE(f.editBox()->selectedText(), QStringLiteral("tank"));
    QVERIFY(!window->isVisible());
    QTest::keyClick(f.editBox(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(f.editBox()->selectionStart(), 7);
    QVERIFY(!window->isVisible());
    QCOMPARE(f.services.beeps(), 0);

    // No entry holding it: a beep, no box.
    window->findBox()->setText(QStringLiteral("jeep"));
    const qsizetype messages = f.services.messages().size();
    QTest::keyClick(f.editBox(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(f.services.beeps(), 1);
    QCOMPARE(f.services.messages().size(), messages);
    QCOMPARE(f.mainWindow->currentIndex(), 0);
}

QTEST_MAIN(tst_ReplaceWindow)
#include "tst_ReplaceWindow.moc"
