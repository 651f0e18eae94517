/*
 * Drives a real main window with simulated keys, clicks and scripted answers, and checks what undo
 * and redo do to the table, the selection, the edit box and the menu captions. Two layers are in
 * play: text still being typed in the edit box, and the steps of the table's history, with pending
 * typing undone before any table step. A test opens a table of five entries, activates the window,
 * types over an entry and commits it with Return or leaves it pending. Changed or Unchanged tells
 * whether the table still equals the file, and so whether saving is offered and closing asks.
 */
#include "MainWindowFixture.h"

#include "TableDocument.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

using quorvel::ChangeState;

namespace {

// Entries are counted from 0, so "Undo Edit of 2" in a caption means Charlie. The file starts with
// these five, which makes tableOf(kFive) the state a complete undo must come back to.
const QList<QByteArray> kFive = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

// Looks the action up by its object name. findChild gives null for an unknown name and the callers
// dereference the result at once, so name has to match exactly.
QAction* action(const MainWindowFixture& f, const char* name)
{
    return f.mainWindow->findChild<QAction*>(QLatin1StringView(name));
}

// Types text into the edit box from the list, as a user does: the first key goes there with the entry
// selected, so the text replaces it.
void typeOver(MainWindowFixture& f, const QString& text)
{
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    // The text is only typed here, not committed: the table changes when the test sends Return to
    // the edit box afterwards, and tests of pending typing leave that key out.
    QTest::keyClicks(f.editBox(), text);
}

} // namespace

// Qt Test runs the private slots as test functions; one whose name ends in _data fills the rows
// for its namesake, which then runs once per row. The fixture is a local of the test function, so
// no history or scripted answer carries over between runs.
class tst_MainWindowUndo : public QObject {
    Q_OBJECT

private slots:
    void ctrlZAfterEnterBringsTheOldTextBack();
    void ctrlZUndoesUncommittedTypingFirst();
    void typingWithoutTheEditBoxHistoryIsUndoneFirst();
    void undoneRemoveAndAddRestoreTheTable_data();
    void undoneRemoveAndAddRestoreTheTable();
    void saveMarksTheCleanStepAndLoadClearsTheHistory();
    void typingLeftWithoutEnterComesBack_data();
    void typingLeftWithoutEnterComesBack();
    void redoKeepsTyping();
    void escapePutsTheEntryBack();
    void saveKeepsTypingFirst();
    void closingAsksWhenOnlyTypingIsPending_data();
    void closingAsksWhenOnlyTypingIsPending();
};

void tst_MainWindowUndo::typingWithoutTheEditBoxHistoryIsUndoneFirst()
{
    // A paste holding a control character is rewritten into glyphs, which clears the edit box's own history:
    // the typing must still be what Ctrl+Z takes back, not the committed edit of another entry.
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Zulu"));
    // This commit gives the table's history its one step, the edit of entry 0, which must stay
    // untouched while the typing in entry 1 is undone.
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    typeOver(f, QStringLiteral("Hello"));
    QGuiApplication::clipboard()->setText(QStringLiteral("a\rb"));
    QTest::keyClick(f.editBox(), Qt::Key_V, Qt::ControlModifier);
    // Only the start is compared, since this test is about the undo order and not about how the
    // pasted control character is shown.
    QVERIFY(f.editBox()->text().startsWith(QStringLiteral("Hello")));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Typing"));

    // One key takes back the typed word and the paste together: the edit box goes straight to
    // Bravo, the text entry 1 has in the table, while entry 0 keeps its committed Zulu.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Zulu", "Bravo", "Charlie", "Delta", "Echo"}));
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Bravo"));
    // Only then the table's edit.
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 0"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kFive));
}

void tst_MainWindowUndo::ctrlZAfterEnterBringsTheOldTextBack()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    // With nothing to undo the caption is the bare word; the name of a step is added only when
    // there is one.
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo"));
    QVERIFY(!action(f, "menuUndo")->isEnabled());
    QVERIFY(!action(f, "menuRedo")->isEnabled());

    QTest::keyClick(f.entryList(), Qt::Key_Down);
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    // Return leaves the selection on entry 1, so this Down goes to entry 2 and Yankee replaces
    // Charlie.
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    typeOver(f, QStringLiteral("Yankee"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Alpha", "Zulu", "Yankee", "Delta", "Echo"}));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 2"));
    // Moves the selection off the edited entry. Without this the check after the undo would find
    // index 2 even if undo selected nothing.
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(f.mainWindow->currentIndex(), 3);

    // Each undo selects the entry it gave back its text.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Charlie"));
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Charlie"));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 1"));
    QCOMPARE(action(f, "menuRedo")->text(), QStringLiteral("Redo Edit of 2"));
    // One of the two edits is still in place, Zulu in entry 1, so the table still differs from the
    // file.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kFive));
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    // Back at the file's state: nothing to save, and closing asks nothing.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(!action(f, "menuSave")->isEnabled());
    QVERIFY(!action(f, "menuUndo")->isEnabled());

    // Both redo keys, from the edit box too.
    QTest::keyClick(f.entryList(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Zulu"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    // The first redo was sent to the list; with the focus here the second one shows that the edit
    // box passes the key on to the table when it has no typing of its own to redo.
    f.editBox()->setFocus();
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Yankee"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Yankee"));
    QVERIFY(!action(f, "menuRedo")->isEnabled());

    // Two steps were redone, so two undos are needed to reach the file's state: first Yankee goes,
    // then Zulu.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    // The window closes without a single message because the table equals the file again, although
    // redo steps are still waiting.
    QVERIFY(f.mainWindow->close());
    QVERIFY(f.services.messages().isEmpty());
}

void tst_MainWindowUndo::ctrlZUndoesUncommittedTypingFirst()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);

    // Typing after the commit: Ctrl+Z takes it back key by key, as the edit box always did, and leaves the
    // committed text alone.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    // Return in the list selects the whole entry, so a key typed now would replace it. End drops
    // the selection, and the x is appended: Zulu becomes Zulux.
    QTest::keyClick(f.editBox(), Qt::Key_End);
    QTest::keyClicks(f.editBox(), "x");
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Typing"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu"));
    // The commit is a table step and the x was not, so undoing the x must leave the table's Zulu
    // in place.
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    QCOMPARE(action(f, "menuRedo")->text(), QStringLiteral("Redo Typing"));
    QTest::keyClick(f.editBox(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulux"));
    // Takes the redone x off again, so that the line break below is added to plain Zulu.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    // A line break typed with Shift+Enter is typing too.
    QTest::keyClick(f.editBox(), Qt::Key_Return, Qt::ShiftModifier);
    // The edit box is a single line and shows the break as the glyph U+21B5.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu\u21B5"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu"));
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));

    // With the typing undone, the commit is next.
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 0"));
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Alpha"));
    QCOMPARE(f.editBox()->text(), QStringLiteral("Alpha"));

    // Typing moved away from with Up stays in the edit box and is still the first to undo.
    QTest::keyClick(f.entryList(), Qt::Key_Y, Qt::ControlModifier);
    // The redo just before put Zulu back into the table, so Kilo is typed over a committed text
    // and the two layers can be told apart again.
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    QTest::keyClicks(f.editBox(), "Kilo");
    QTest::keyClick(f.editBox(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.entryList());
    // The key goes to the list, yet it takes back the edit box's Kilo first. If the table's step
    // went first, entry 0 would be Alpha here.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Zulu"));
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Edit of 0"));
}

void tst_MainWindowUndo::undoneRemoveAndAddRestoreTheTable_data()
{
    // The edit column picks the branch in the test, and index is the entry selected before the
    // edit. An undone remove selects the entry that came back, so selectedAfterUndo equals index
    // in the remove rows.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("selectedAfterUndo");
    QTest::newRow("remove the first") << "remove" << 0 << "Undo Remove" << 0;
    QTest::newRow("remove a middle one") << "remove" << 2 << "Undo Remove" << 2;
    QTest::newRow("remove the last") << "remove" << 4 << "Undo Remove" << 4;
    // The added entry goes again; the new last one is selected, as after Remove.
    QTest::newRow("add") << "add" << 1 << "Undo Add" << 4;
}

void tst_MainWindowUndo::undoneRemoveAndAddRestoreTheTable()
{
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(int, selectedAfterUndo);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(index);
    if (edit == QLatin1String("remove")) {
        // The answer is queued before the key is sent, because the question comes up while the key
        // is still being handled.
        f.services.answer(WindowServices::Answer::Yes);
        QTest::keyClick(f.entryList(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(f.mainWindow->table().count(), 4);
    } else {
        QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.mainWindow->table().count(), 6);
    }
    QCOMPARE(action(f, "menuUndo")->text(), caption);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);

    // A remove and an add may leave the focus in different widgets, so the key goes to whichever
    // has it, as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kFive));
    QCOMPARE(f.mainWindow->currentIndex(), selectedAfterUndo);
    QCOMPARE(f.editBox()->text(), QString::fromLatin1(kFive.at(selectedAfterUndo)));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // Redone, the edit is back as it was made.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    // No second answer is scripted, so the redo of a remove has to reach four entries without one.
    QCOMPARE(f.mainWindow->table().count(), edit == QLatin1String("remove") ? 4 : 6);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    // A redone remove selects the entry that moved into the gap, or the new last one: index 0
    // stays 0, 2 stays 2, and 4 becomes 3 because only entries 0 to 3 are left. A redone add
    // selects index 5, the last of six.
    if (edit == QLatin1String("remove"))
        QCOMPARE(f.mainWindow->currentIndex(), qMin(index, 3));
    else
        QCOMPARE(f.mainWindow->currentIndex(), 5);
}

void tst_MainWindowUndo::saveMarksTheCleanStepAndLoadClearsTheHistory()
{
    MainWindowFixture f;
    // The path is kept so that the same file can be loaded again further down, after the save has
    // put Zulu into it.
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Zulu"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    // The save moves the point that counts as unchanged but keeps the steps before it, which is
    // why the undo below can still go back to Alpha.
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    // The status window of the save took the activation.
    QVERIFY(f.showActive());

    // Undone past the save, the table differs from the file again; redone, it equals it once more.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Alpha"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QVERIFY(action(f, "menuSave")->isEnabled());
    // Cancel makes close() return false and the window stays open, so the test can go on to redo
    // the edit.
    f.services.answer(WindowServices::Answer::Cancel);
    QVERIFY(!f.mainWindow->close());
    QCOMPARE(f.services.messages().size(), 1);
    QTest::keyClick(f.entryList(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);

    // A load starts a history of its own.
    f.mainWindow->openFile(file);
    QVERIFY(f.showActive());
    QVERIFY(!action(f, "menuUndo")->isEnabled());
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo"));
    QVERIFY(!action(f, "menuRedo")->isEnabled());
    // With an empty history the key does nothing. Had the old step survived the load, entry 0
    // would turn back into Alpha and the table would no longer match the file.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Zulu"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}


void tst_MainWindowUndo::typingLeftWithoutEnterComesBack_data()
{
    // The value names the way out of the entry and selects the branch in the test; "go to" is
    // handled by the final else.
    QTest::addColumn<QString>("leave");
    QTest::newRow("down in the list") << QStringLiteral("down");
    QTest::newRow("a click on another row") << QStringLiteral("click");
    QTest::newRow("F7 to the next changed entry") << QStringLiteral("F7");
    QTest::newRow("Ctrl+G") << QStringLiteral("go to");
}

void tst_MainWindowUndo::typingLeftWithoutEnterComesBack()
{
    QFETCH(QString, leave);
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    // A changed entry further on, for F7 to go to.
    f.mainWindow->selectEntry(3);
    // The commit also puts a table step below the typing that follows, so the test can see that
    // undoing the typing leaves Dolly alone.
    typeOver(f, QStringLiteral("Dolly"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    f.mainWindow->selectEntry(1);
    typeOver(f, QStringLiteral("Brave"));
    // Up leaves the edit box without a word and keeps the typing there.
    QTest::keyClick(f.editBox(), Qt::Key_Up);
    // Up only moves the focus to the list. The selection is still on entry 1, so nothing has been
    // dropped yet; that happens in the branches below.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Brave"));

    if (leave == QLatin1String("down")) {
        QTest::keyClick(f.entryList(), Qt::Key_Down);
    } else if (leave == QLatin1String("click")) {
        // The rows of an item view belong to its viewport, and visualRect answers in the
        // viewport's coordinates, so the click has to be sent there and not to the list itself.
        QListView* list = f.entryList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    } else if (leave == QLatin1String("F7")) {
        QTest::keyClick(f.entryList(), Qt::Key_F7);
    } else {
        // The text for the prompt is scripted first, since Ctrl+G asks for it before the key call
        // returns.
        f.services.type(QStringLiteral("3"));
        QTest::keyClick(f.entryList(), Qt::Key_G, Qt::ControlModifier);
    }
    // The ways out end on different entries, Down on 2 and the click on 3, so the check asks only
    // that entry 1 was left.
    QVERIFY(f.mainWindow->currentIndex() != 1);
    // Leaving is not a commit: the table keeps Bravo, and Brave lives on only as a step of the
    // history.
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Bravo"));
    QVERIFY2(f.mainWindow->statusLine()->text().startsWith(
                 QStringLiteral("The typing in entry 1 was not kept: Undo (Ctrl+Z) brings it back.")),
             qPrintable(f.mainWindow->statusLine()->text()));
    // The caption now names the entry, unlike the plain "Undo Typing" for text still in the edit
    // box, because the undo has to go back to entry 1 first.
    QCOMPARE(action(f, "menuUndo")->text(), QStringLiteral("Undo Typing in 1"));

    // Ctrl+Z brings it back into its entry's edit box, and Enter keeps it.
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Brave"));
    // The focus moves from the list into the edit box, so that the Return below commits the
    // recovered text at once.
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QCOMPARE(f.mainWindow->table().entry(1), QByteArray("Brave"));
    QCOMPARE(f.mainWindow->table().entry(3), QByteArray("Dolly"));
}

void tst_MainWindowUndo::redoKeepsTyping()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    // Commits Carl and undoes it, which leaves one redo step, on an entry other than the one typed
    // into next.
    f.mainWindow->selectEntry(2);
    typeOver(f, QStringLiteral("Carl"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QTest::keyClick(f.entryList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Charlie"));
    f.mainWindow->selectEntry(0);
    typeOver(f, QStringLiteral("Typed"));
    QVERIFY(!action(f, "menuRedo")->isEnabled());
    // Redoing Carl would select entry 2 and overwrite the edit box. With typing pending the key
    // must change nothing: selection, text and table stay as they are.
    QTest::keyClick(f.editBox(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Typed"));
    QCOMPARE(f.mainWindow->table().entry(2), QByteArray("Charlie"));
    // Once the typing is kept, the table's redo is there again.
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    QVERIFY(action(f, "menuUndo")->isEnabled());
}

void tst_MainWindowUndo::escapePutsTheEntryBack()
{
    MainWindowFixture f;
    f.open(kFive);
    QVERIFY(f.showActive());
    f.mainWindow->selectEntry(4);
    typeOver(f, QStringLiteral("Eko"));
    QTest::keyClick(f.editBox(), Qt::Key_Escape);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Echo"));
    QCOMPARE(QApplication::focusWidget(), f.editBox());
    // After Escape the edit box shows the table's text again, so the document no longer counts any
    // typing as pending.
    QVERIFY(!f.mainWindow->document().holdsTyping());
    // The typing is a step back.
    QTest::keyClick(f.editBox(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editBox()->text(), QStringLiteral("Eko"));
    // Escape and its undo both touch the edit box only; Eko would still need Return to reach the
    // table.
    QCOMPARE(f.mainWindow->table().entry(4), QByteArray("Echo"));
}

void tst_MainWindowUndo::saveKeepsTypingFirst()
{
    MainWindowFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Alfa"));
    // Pending typing is not a modification of the table, so isModified() alone does not tell that
    // there is something to save; holdsTyping() does.
    QVERIFY(!f.mainWindow->document().isModified());
    // Ctrl+S right from the edit box: what the user sees is what is saved.
    QTest::keyClick(f.editBox(), Qt::Key_S, Qt::ControlModifier);
    // Compares the whole file, byte for byte, with a freshly written table: Alfa got in without a
    // Return, and the other four entries are as before.
    QCOMPARE(MainWindowFixture::readFile(file),
             quorvel::writeTable(quorvel::SaveFormat::IngameStrings,
                                 MainWindowFixture::tableOf({"Alfa", "Bravo", "Charlie", "Delta", "Echo"}))
                 .value());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());

    // A character the page cannot hold stops the save, as Enter is stopped, and saves nothing.
    QVERIFY(f.showActive());
    f.editBox()->setFocus();
    // The letter has no ASCII key code for keyClicks to send, so the event carries it as text with
    // an unknown key.
    QTest::sendKeyEvent(QTest::Click, f.editBox(), Qt::Key_unknown, QStringLiteral("\u0416"), Qt::NoModifier);
    QTest::keyClick(f.editBox(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), 1);
    QVERIFY(f.services.messages().at(0).text.startsWith(QStringLiteral("The character '\u0416' cannot be stored")));
    // The refused text reaches neither the table nor the file; it stays in the edit box as typing,
    // where the user can correct it.
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Alfa"));
    QVERIFY(f.mainWindow->document().holdsTyping());
}

void tst_MainWindowUndo::closingAsksWhenOnlyTypingIsPending_data()
{
    // saved is what entry 0 of the file holds afterwards. Only Yes writes: it commits the typing
    // and saves Alfa, while No and Cancel leave Alpha on disk and differ in whether the window
    // closes.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("yes keeps and saves it") << int(WindowServices::Answer::Yes) << true << QByteArray("Alfa");
    QTest::newRow("no drops it") << int(WindowServices::Answer::No) << true << QByteArray("Alpha");
    QTest::newRow("cancel stays") << int(WindowServices::Answer::Cancel) << false << QByteArray("Alpha");
}

void tst_MainWindowUndo::closingAsksWhenOnlyTypingIsPending()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, saved);
    MainWindowFixture f;
    const QString file = f.open(kFive);
    QVERIFY(f.showActive());
    typeOver(f, QStringLiteral("Alfa"));
    f.services.answer(WindowServices::Answer(answer));
    QCOMPARE(f.mainWindow->close(), closed);
    // One question covers both dropping the typing and saving the file; it is the same text that
    // asks about committed edits.
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text,
             QStringLiteral("The file has been modified. Save changes before continuing?"));
    // Reads the file back from disk, so the check holds even when the window has closed.
    QCOMPARE(quorvel::readTable(quorvel::FileKind::IngameStrings, MainWindowFixture::readFile(file)).value().entry(0),
             saved);
}

// Supplies main() with an application object for the widgets. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_MainWindowUndo)
#include "tst_MainWindowUndo.moc"
