/*
 * Feeds the same keys, double click and menu choices to a QLineEdit and an EntryEditBox and
 * compares the outcome, with the line edit as the reference. Every test function builds its own
 * SideBySide, which holds both widgets, so no text or undo history passes from one row to the
 * next. The clipboard belongs to the whole application, so tests that depend on it fill it first.
 * Some tests compare after each key, to stop at the first one that parts the two; others play a
 * whole list through playKeys and compare the end state.
 */
#include "editbox/EntryEditBox.h"
#include "SideBySide.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QTest>

#include <iterator>
#include <memory>

namespace {

// key and modifiers are what is sent to the widgets; name serves the failure message alone, so a
// wrong name misleads the reader but does not change the run.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// The editing keys a user presses in the edit box, with the platform's usual bindings.
constexpr Key kKeys[] = {
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Del"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Left"},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Backspace, Qt::AltModifier, "Alt+Backspace"},
    {Qt::Key_Backspace, Qt::ShiftModifier, "Shift+Backspace"},
    {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Del"},
    {Qt::Key_X, Qt::NoModifier, "x"},
    {Qt::Key_Y, Qt::NoModifier, "y"},
    {Qt::Key_Space, Qt::NoModifier, "Space"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Ins"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Ins"},
    {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Del"},
};

// Triggers the item of the context menu whose caption, without its key and access mark, is item.
bool triggerMenuItem(QMenu* menu, const QString& item)
{
    // findChild gives null when the box opened no menu, and a caller passes that straight in;
    // false here makes its QVERIFY fail before the pointer is used.
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        // A caption such as "Cu&t\tCtrl+X" is cut at the tab to "Cu&t" and then stripped to "Cut".
        // A matching item that is disabled is passed over, so the call ends in false instead of
        // triggering nothing unnoticed.
        if (action->text().section(u'\t', 0, 0).remove(u'&') == item && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Plays the whole list into one widget with no comparison in between. A failed check returns from
// this function alone: the test is marked as failed, but the caller runs on.
void playKeys(QWidget* widget, const QStringList& keys)
{
    for (const QString& key : keys) {
        const QKeySequence sequence = QKeySequence::fromString(key);
        // "Ctrl+Z" parses to one combination, an empty string to none and a comma-separated pair
        // to two, so this also guards the sequence[0] below.
        QVERIFY2(sequence.count() == 1, qPrintable(key));
        QTest::keyClick(widget, sequence[0].key(), sequence[0].keyboardModifiers());
    }
}

} // namespace

// The edit box against Qt's own line edit: the same keys, in random orders, must leave the same text,
// caret and selection, and Undo must take back the same steps.
class tst_EntryEditBoxAsLineEdit : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and takes a test's rows from the slot of the same
    // name with _data added, so the two must be renamed together.
    void sameKeysSameResult_data();
    void sameKeysSameResult();
    void undoAndRedoLeaveTheCaretAsALineEdit_data();
    void undoAndRedoLeaveTheCaretAsALineEdit();
    void wordStepsCrossLongWords_data();
    void wordStepsCrossLongWords();
    void doubleClickSelectsALongWordWhole();
    void contextMenuOffersTheItemsOfALineEdit_data();
    void contextMenuOffersTheItemsOfALineEdit();
    void contextMenuItemsAsALineEdit_data();
    void contextMenuItemsAsALineEdit();
};

void tst_EntryEditBoxAsLineEdit::sameKeysSameResult_data()
{
    QTest::addColumn<quint32>("seed");
    // The seed is in the row's name, so a failing run can be repeated alone by that name.
    for (quint32 seed = 1; seed <= 150; ++seed)
        QTest::addRow("keys %u", seed) << seed;
}

// Compares after every key, so the message ends with the key at which the two first differ.
void tst_EntryEditBoxAsLineEdit::sameKeysSameResult()
{
    QFETCH(quint32, seed);
    SideBySide both;
    QVERIFY(both.ready());
    QLineEdit* lineEdit = &both.lineEdit;
    EntryEditBox* box = &both.box;
    // The double space and the punctuation test where word steps stop. The e and its combining
    // accent are two UTF-16 units that show as one character, so a caret step and a position count
    // differ there.
    const QString start = QStringLiteral("Hold the ridge, until the  convoy arrives; e\u0301 then fall back.");
    lineEdit->setText(start);
    box->setText(start);
    // Set anew for each seed, so that a Ctrl+V drawn before any copy or cut does not paste what an
    // earlier row left.
    QGuiApplication::clipboard()->setText(QStringLiteral("river "));

    QRandomGenerator random(seed);
    QStringList played;
    for (int i = 0; i < 60; ++i) {
        // bounded(30) gives 0 to 29 for the 30 entries. Adding, removing or reordering entries in
        // kKeys therefore changes what the seeds play.
        const Key& key = kKeys[random.bounded(int(std::size(kKeys)))];
        // Left and Right with a selection follow the platform's keyboard scheme in a line edit; the edit
        // box always ends the selection at its edge, as on Linux desktops (the test platform takes the
        // Windows scheme, which moves from the caret).
        if ((key.key == Qt::Key_Left || key.key == Qt::Key_Right) && key.modifiers == Qt::NoModifier &&
            lineEdit->hasSelectedText())
            continue;
        // Noted after the skip above, so the message lists the keys really sent; a skipped draw
        // still uses up one of the 60.
        played << QString::fromLatin1(key.name);
        QTest::keyClick(lineEdit, key.key, key.modifiers);
        QTest::keyClick(box, key.key, key.modifiers);
        const QString keys = played.join(u' ');
        // Stands before the redo branch, so the text is compared after Ctrl+Y as well.
        QVERIFY2(lineEdit->text() == box->text(),
                 qPrintable(keys + QStringLiteral(": \"%1\" against \"%2\"").arg(lineEdit->text(), box->text())));
        if (key.key == Qt::Key_Y && key.modifiers == Qt::ControlModifier) {
            // After a redo a line edit may hold a stray selection of the text's first characters, and
            // its caret where the last command it redid left it; only the text is compared, and both are
            // then given the same caret, each through the same moves.
            for (auto* edit : {static_cast<QWidget*>(lineEdit), static_cast<QWidget*>(box)}) {
                // Home without Shift drops any selection, and End then puts the caret after the
                // last character.
                QTest::keyClick(edit, Qt::Key_Home);
                QTest::keyClick(edit, Qt::Key_End);
            }
            // These two keys go into the message as well, or replaying it by hand would not reach
            // the same state.
            played << QStringLiteral("Home End");
            continue;
        }
        // The caret is compared besides the selected text, because the same letters can be
        // selected at two places in the text.
        QVERIFY2(
            lineEdit->cursorPosition() == box->cursorPosition(),
            qPrintable(
                keys +
                QStringLiteral(": caret %1 against %2").arg(lineEdit->cursorPosition()).arg(box->cursorPosition())));
        QVERIFY2(lineEdit->selectedText() == box->selectedText(),
                 qPrintable(keys + QStringLiteral(": selection \"%1\" against \"%2\"")
                                       .arg(lineEdit->selectedText(), box->selectedText())));
    }
}

void tst_EntryEditBoxAsLineEdit::undoAndRedoLeaveTheCaretAsALineEdit_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("keys");

    // The random runs above compare only the text after a redo; these compare the caret too, after each key.
    QTest::newRow("Deletes undone together") << 2 << QStringList{"Del", "Del", "Del", "Ctrl+Z"};
    // From caret 2 three Dels take "ld " and leave "Hothe ridge". The rows state no expected text:
    // whatever the line edit does on undo and redo is the measure.
    QTest::newRow("Deletes undone and redone") << 2 << QStringList{"Del", "Del", "Del", "Ctrl+Z", "Ctrl+Y"};
    // The x gives "Hoxld the ridge" and the Dels leave "Hox the ridge"; the first undo is for the
    // Dels, the second for the typing.
    QTest::newRow("Deletes after typing, undone one step at a time")
        << 2 << QStringList{"X", "Del", "Del", "Ctrl+Z", "Ctrl+Z"};
    // A line edit steps its caret back before it notes the Backspace, and the first redo of the typing
    // before it stops at that caret.
    QTest::newRow("Backspace after a caret move, the first redo")
        << 6 << QStringList{"X", "Left", "Backspace", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    // From caret 6 the x gives "Hold txhe ridge", Left puts the caret between t and x, and
    // Backspace takes the t. The second Ctrl+Y redoes that Backspace, giving "Hold xhe ridge".
    QTest::newRow("Backspace after a caret move, redone to the end")
        << 6 << QStringList{"X", "Left", "Backspace", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y", "Ctrl+Y"};
    // The two Backspaces take the t and the space before it, so the caret ends two places left of
    // where the letters were typed.
    QTest::newRow("Backspaces after a caret move, the first redo")
        << 6 << QStringList{"X", "Y", "Left", "Left", "Backspace", "Backspace", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
    // Here Del takes the typed x itself and, unlike Backspace, leaves the caret where it was.
    QTest::newRow("Delete after a caret move, the first redo")
        << 6 << QStringList{"X", "Left", "Del", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"};
}

void tst_EntryEditBoxAsLineEdit::undoAndRedoLeaveTheCaretAsALineEdit()
{
    QFETCH(int, caret);
    QFETCH(QStringList, keys);
    SideBySide both;
    QVERIFY(both.ready());
    QLineEdit* lineEdit = &both.lineEdit;
    EntryEditBox* box = &both.box;
    both.setText(QStringLiteral("Hold the ridge"), caret);

    QStringList played;
    // The keys are not handed to playKeys, since text and caret are compared between them. The
    // selection is not compared here.
    for (const QString& step : keys) {
        const QKeySequence sequence = QKeySequence::fromString(step);
        QCOMPARE(sequence.count(), 1);
        played << step;
        QTest::keyClick(lineEdit, sequence[0].key(), sequence[0].keyboardModifiers());
        QTest::keyClick(box, sequence[0].key(), sequence[0].keyboardModifiers());
        const QString keysSoFar = played.join(u' ');
        QVERIFY2(lineEdit->text() == box->text(),
                 qPrintable(keysSoFar + QStringLiteral(": \"%1\" against \"%2\"").arg(lineEdit->text(), box->text())));
        QVERIFY2(
            lineEdit->cursorPosition() == box->cursorPosition(),
            qPrintable(
                keysSoFar +
                QStringLiteral(": caret %1 against %2").arg(lineEdit->cursorPosition()).arg(box->cursorPosition())));
    }
}

void tst_EntryEditBoxAsLineEdit::wordStepsCrossLongWords_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");

    // "Hold " then a word of 700 letters (5 to 705), then " ridge".
    QTest::newRow("Ctrl+Right from its start") << 5 << "Ctrl+Right";
    // From 350 the step has 355 letters to cross to the word's end and 345 to its start.
    QTest::newRow("Ctrl+Right from its middle") << 350 << "Ctrl+Right";
    QTest::newRow("Ctrl+Left from its end") << 705 << "Ctrl+Left";
    QTest::newRow("Ctrl+Left from its middle") << 350 << "Ctrl+Left";
    // 705 is the space and 706 the r of "ridge", so 707 is one letter into that word and the step
    // back ends at 706, short of the long one.
    QTest::newRow("Ctrl+Left from the next word") << 707 << "Ctrl+Left";
    QTest::newRow("Ctrl+Shift+Right from its start") << 5 << "Ctrl+Shift+Right";
    // This row and the next change the text: here all 700 letters go and "Hold  ridge" is left,
    // with two spaces.
    QTest::newRow("Ctrl+Backspace from its end") << 705 << "Ctrl+Backspace";
    QTest::newRow("Ctrl+Del from its start") << 5 << "Ctrl+Del";
}

void tst_EntryEditBoxAsLineEdit::wordStepsCrossLongWords()
{
    QFETCH(int, caret);
    QFETCH(QString, key);
    SideBySide both;
    QVERIFY(both.ready());
    const QString start = QStringLiteral("Hold ") + QString(700, u'x') + QStringLiteral(" ridge");
    both.lineEdit.setText(start);
    both.box.setText(start);
    // Set after the text, because setText moves a line edit's caret to the end.
    both.lineEdit.setCursorPosition(caret);
    both.box.setCursorPosition(caret);
    playKeys(&both.lineEdit, {key});
    playKeys(&both.box, {key});
    QCOMPARE(both.box.text(), both.lineEdit.text());
    QCOMPARE(both.box.cursorPosition(), both.lineEdit.cursorPosition());
    QCOMPARE(both.box.selectedText(), both.lineEdit.selectedText());
}

void tst_EntryEditBoxAsLineEdit::doubleClickSelectsALongWordWhole()
{
    SideBySide both;
    QVERIFY(both.ready());
    const QString start = QStringLiteral("Hold ") + QString(700, u'x') + QStringLiteral(" ridge");
    both.lineEdit.setText(start);
    both.box.setText(start);
    // A caret at the end would scroll the long text; at 0 the view starts with "Hold ", which the
    // click point below counts on.
    both.lineEdit.setCursorPosition(0);
    both.box.setCursorPosition(0);
    // Must lie to the right of "Hold " and inside both widgets, so a change of font or width may
    // call for another point.
    const QPoint inTheWord(150, 10);
    // Each read at once: the click's focus goes to the other next, and a line edit losing it deselects.
    QTest::mouseDClick(&both.lineEdit, Qt::LeftButton, {}, inTheWord);
    const QString fromLineEdit = both.lineEdit.selectedText();
    // Checks the reference itself: had the click missed the word, the two could agree on a wrong
    // or empty selection.
    QCOMPARE(fromLineEdit, QString(700, u'x'));
    QTest::mouseDClick(&both.box, Qt::LeftButton, {}, inTheWord);
    QCOMPARE(both.box.selectedText(), fromLineEdit);
}

void tst_EntryEditBoxAsLineEdit::contextMenuOffersTheItemsOfALineEdit_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("selection");
    QTest::newRow("editable, with a selection") << false << true;
    QTest::newRow("editable, without one") << false << false;
    QTest::newRow("read-only, with a selection") << true << true;
    QTest::newRow("read-only, without one") << true << false;
}

void tst_EntryEditBoxAsLineEdit::contextMenuOffersTheItemsOfALineEdit()
{
    // The same items, in the same order, each enabled alike; a separator is "-".
    QFETCH(bool, readOnly);
    QFETCH(bool, selection);
    SideBySide both;
    QVERIFY(both.ready());
    // Typed, not set with setText, which would clear a line edit's undo history and leave Undo
    // disabled in the editable rows too.
    for (auto* edit : {static_cast<QWidget*>(&both.lineEdit), static_cast<QWidget*>(&both.box)})
        QTest::keyClicks(edit, "Hold");
    // Comes after the typing, as a read-only edit would not take the keys.
    both.lineEdit.setReadOnly(readOnly);
    both.box.setReadOnly(readOnly);
    if (selection) {
        both.lineEdit.setSelection(0, 2);
        both.box.setSelection(0, 2);
    }
    // A line edit enables Paste by the clipboard's text when the menu is made, so this must come
    // before both menus.
    QGuiApplication::clipboard()->setText(QStringLiteral("river"));
    // Turns a menu into one list, so a single comparison covers captions, order and state: a
    // disabled "Cu&t\tCtrl+X" becomes "Cut (off)". Differences in key hints or access marks do not
    // count.
    auto items = [](QMenu* menu) {
        QStringList items;
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-")
                                            : action->text().section(u'\t', 0, 0).remove(u'&') +
                                                  (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return items;
    };
    // The caller has to delete this menu. Declared after both, it is destroyed before the line
    // edit.
    std::unique_ptr<QMenu> lineEditMenu(both.lineEdit.createStandardContextMenu());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 5), both.box.mapToGlobal(QPoint(10, 5)));
    // sendEvent returns once the box has handled the event, so the box must open its menu without
    // waiting for it to close, or the test would hang here.
    QCoreApplication::sendEvent(&both.box, &event);
    // Finds the menu only if it is a child of the box, at any depth; with a second QMenu below the
    // box this could pick the wrong one.
    QMenu* boxMenu = both.box.findChild<QMenu*>();
    QVERIFY(boxMenu);
    QCOMPARE(items(boxMenu), items(lineEditMenu.get()));
    boxMenu->close();
}

void tst_EntryEditBoxAsLineEdit::contextMenuItemsAsALineEdit_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("keys");

    // The keys after the item show where the undo steps divide: if the box joined the typing to
    // the Delete, its Ctrl+Z would restore more than the line edit's.
    QTest::newRow("Delete, then typing undone") << "Delete" << QStringList{"X", "Y", "Ctrl+Z"};
    QTest::newRow("Delete, then typing undone twice") << "Delete" << QStringList{"X", "Y", "Ctrl+Z", "Ctrl+Z"};
    QTest::newRow("Delete undone and redone") << "Delete" << QStringList{"Ctrl+Z", "Ctrl+Y"};
    QTest::newRow("Cut, then typing undone") << "Cut" << QStringList{"X", "Ctrl+Z"};
    // The line edit pastes first and leaves the clipboard as it was, so the box gets "river" too.
    QTest::newRow("Paste, then typing undone") << "Paste" << QStringList{"X", "Ctrl+Z"};
}

void tst_EntryEditBoxAsLineEdit::contextMenuItemsAsALineEdit()
{
    // The item chosen from each one's own context menu over the same selection, then the same keys.
    QFETCH(QString, item);
    QFETCH(QStringList, keys);
    SideBySide both;
    QVERIFY(both.ready());
    QLineEdit* lineEdit = &both.lineEdit;
    EntryEditBox* box = &both.box;
    const QString start = QStringLiteral("Hold the ridge");
    lineEdit->setText(start);
    box->setText(start);
    // Typing makes "Hold the ridgeab", and four Shift+Left select "geab" with the caret at 12. The
    // selection thus spans typed letters and letters from setText, and there is typing to undo
    // before the item.
    for (auto* edit : {static_cast<QWidget*>(lineEdit), static_cast<QWidget*>(box)}) {
        QTest::keyClicks(edit, "ab");
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("river"));

    std::unique_ptr<QMenu> lineEditMenu(lineEdit->createStandardContextMenu());
    QVERIFY(triggerMenuItem(lineEditMenu.get(), item));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 5), box->mapToGlobal(QPoint(10, 5)));
    QCoreApplication::sendEvent(box, &event);
    QMenu* boxMenu = box->findChild<QMenu*>();
    QVERIFY(triggerMenuItem(boxMenu, item));
    // trigger() runs the item without closing the menu, so the test closes it.
    boxMenu->close();
    // Compared before the keys, so a failure here points to the item and not to the undo after it.
    QCOMPARE(box->text(), lineEdit->text());

    playKeys(lineEdit, keys);
    playKeys(box, keys);
    QCOMPARE(box->text(), lineEdit->text());
    QCOMPARE(box->cursorPosition(), lineEdit->cursorPosition());
}

// Supplies main() with a QApplication, which the widgets need. The class has Q_OBJECT in a .cpp,
// so the moc output is included after it.
QTEST_MAIN(tst_EntryEditBoxAsLineEdit)
#include "tst_EntryEditBoxAsLineEdit.moc"
