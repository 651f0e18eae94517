/*
 * Drives a single-line text box with key, mouse, drag, input method, context menu and
 * accessibility events, and checks the text, caret, selection, signals and picture that result.
 * Each test builds its own box, so no text, history or selection passes from one to the next; the
 * clipboard is shared, and the tests that paste or read it fill it first. Tests on a ShownBox must
 * pass ready() before they send events, because focus needs an active window. Table-driven tests
 * come in pairs: the _data slot declares columns and rows, and the slot of the same name runs once
 * for each row. Expected pixel places come from the font's own widths through xOfPosition() and
 * pointAt(), so a wrong mapping in the box can't confirm itself.
 */
#include "editbox/EntryEditBox.h"

#include "editbox/CaretSteps.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QValidator>

namespace {

// A box of the main window's size, shown and focused.
struct ShownBox {
    // Asks for activation and focus but does not wait for either: the window system grants them
    // later, which is why a test calls ready() before it sends its first event.
    ShownBox()
    {
        // The narrow, one-line size matters to the scrolling tests: texts of thousands of
        // characters are far wider than this, while the short sentences are meant to fit.
        box.resize(466, 19);
        box.show();
        box.activateWindow();
        box.setFocus();
    }
    // Runs the event loop until the window is active or the wait times out. It returns false on a
    // timeout, so callers wrap it in QVERIFY and stop there rather than fail later on keys that
    // went nowhere.
    bool ready() { return QTest::qWaitForWindowActive(&box); }

    // Held by value, so the box goes away with the ShownBox at the end of the test, along with any
    // menu that is still its child.
    EntryEditBox box;
};

// Plays a script of keys: "=text" types ASCII text, "#Name" presses the platform's standard key of that
// name (so that the test follows the key bindings in use), anything else is a key chord ("Ctrl+Left").
void play(EntryEditBox& box, const QStringList& script)
{
    // Built once, on the first call, and shared by later calls. A "#Name" step works only if its
    // name is listed here; a new name needs a new row, or the check below fails with the step as
    // its message.
    static const QHash<QString, QKeySequence::StandardKey> kStandard = {
        {QStringLiteral("Undo"), QKeySequence::Undo},
        {QStringLiteral("Redo"), QKeySequence::Redo},
        {QStringLiteral("Copy"), QKeySequence::Copy},
        {QStringLiteral("Cut"), QKeySequence::Cut},
        {QStringLiteral("Paste"), QKeySequence::Paste},
        {QStringLiteral("SelectAll"), QKeySequence::SelectAll},
        {QStringLiteral("NextWord"), QKeySequence::MoveToNextWord},
        {QStringLiteral("PreviousWord"), QKeySequence::MoveToPreviousWord},
        {QStringLiteral("SelectNextWord"), QKeySequence::SelectNextWord},
        {QStringLiteral("SelectPreviousWord"), QKeySequence::SelectPreviousWord},
        {QStringLiteral("DeleteStartOfWord"), QKeySequence::DeleteStartOfWord},
        {QStringLiteral("DeleteEndOfWord"), QKeySequence::DeleteEndOfWord},
    };
    for (const QString& step : script) {
        // Filled by one of the two branches below, for "#Name" or for a written chord; "=text"
        // steps have gone on to the next step by then.
        QKeyCombination chord;
        if (step.startsWith(u'=')) {
            // One click per character after the "=" sign, so "=XY" sends X and then Y as two key
            // events and the box sees them as a run of typing.
            QTest::keyClicks(&box, step.mid(1));
            continue;
        }
        if (step.startsWith(u'#')) {
            // A failed check in here returns from play() only. The test is marked as failed and
            // the rest of the script is skipped, but the caller goes on to its own comparisons.
            QVERIFY2(kStandard.contains(step.mid(1)), qPrintable(step));
            // A platform may have several bindings for a standard key, or none. The first is the
            // one pressed, and an empty list fails the step by name instead of reading past the
            // list's end.
            const QList<QKeySequence> bindings = QKeySequence::keyBindings(kStandard.value(step.mid(1)));
            QVERIFY2(!bindings.isEmpty(), qPrintable(step));
            chord = bindings.constFirst()[0];
        } else {
            const QKeySequence sequence = QKeySequence::fromString(step);
            // A key sequence can hold several chords, as "Ctrl+K, Ctrl+C" holds two. A step stands
            // for a single press, so only a sequence of one is taken.
            QVERIFY2(sequence.count() == 1, qPrintable(step));
            chord = sequence[0];
        }
        QTest::keyClick(&box, chord.key(), chord.keyboardModifiers());
    }
}

// Where the caret stands at a position, in the box's coordinates: from the caret's place at the start and
// the text's own width, so that the box's mapping is checked against the font rather than itself.
int xOfPosition(EntryEditBox& box, int position)
{
    // Measuring moves the caret, so its place is kept here and put back below. A selection is not
    // kept: setting the caret drops it, so a test should take its points before it selects.
    const int caret = box.cursorPosition();
    box.setCursorPosition(0);
    // The tests take the caret's line to stand 5 pixels right of the rectangle's left edge. With
    // the caret at 0 this is where the text starts, which holds for a text that is not scrolled.
    const int start = box.cursorRect().left() + 5;
    box.setCursorPosition(caret);
    // For position 0 the measured piece is empty and the result is the start itself; for 5 in
    // "Hold the ridge" it is the start plus the width of "Hold ". The width is rounded to whole
    // pixels, as mouse events here take integer points.
    return start + qRound(QFontMetricsF(box.font()).horizontalAdvance(box.text().left(position)));
}

// Gives a point on the caret place before the character at that position, at half the box's
// height, so a click there is level with the text.
QPoint pointAt(EntryEditBox& box, int position)
{
    return QPoint(xOfPosition(box, position), box.height() / 2);
}

// A validator with both answers the box must handle: it refuses any text with a zero in it and
// rewrites any other to capitals. It never answers Intermediate.
class UpperCase : public QValidator {
public:
    State validate(QString& input, int& /*position*/) const override
    {
        // Tested before the rewrite, so a refused text is handed back as it came.
        if (input.contains(u'0'))
            return Invalid;
        // The input is a reference, so this assignment is how the rewrite reaches the box. The
        // position is left alone, which fits the ASCII letters used here, as their capitals take
        // the same number of characters: "ABc" becomes "ABC" with the caret still at 3.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

class tst_EntryEditBox : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name and runs them in the order declared. A "_data" slot
    // is not a test of its own; it fills the table for the slot whose name it extends, so the two
    // names must be changed together.
    void keysEdit_data();
    void keysEdit();
    void surrogatesAndAccentsStayWhole_data();
    void surrogatesAndAccentsStayWhole();
    void mouseSelects_data();
    void mouseSelects();
    void longTextKeepsTheCaretInView_data();
    void longTextKeepsTheCaretInView();
    void endOfALongTextFillsTheBox();
    void signalsTellWhatChanged();
    void lineEditCallsKeepTheirMeaning();
    void validatorRewritesOrRefuses();
    void readOnlyBoxOnlyMovesAndCopies();
    void placeholderShowsWhileEmpty();
    void inputMethodComposesAndCommits();
    void clickBesideACompositionLandsWhereClicked_data();
    void clickBesideACompositionLandsWhereClicked();
    void compositionLeavesTheTextBeforeItInPlace_data();
    void compositionLeavesTheTextBeforeItInPlace();
    void rightToLeftTextNeverBreaksTheBox_data();
    void rightToLeftTextNeverBreaksTheBox();
    void dragOverShowsWhereTheDropLands();
    void contextMenuOffersWhatApplies();
    void contextMenuNamesKeysThatReachTheBox_data();
    void contextMenuNamesKeysThatReachTheBox();
    void screenReaderSeesTextCaretAndSelection();
    void markedSpansAreUnderlinedWhereShown();
    void contextMenuAdditionsComeFirstForTheirPosition();
    void replacedTextIsOneStepOfUndo();
};

// The values of a row are streamed in the order of the addColumn calls and must have exactly the
// declared types. The first four are the starting state and the script, the last three the result.
void tst_EntryEditBox::keysEdit_data()
{
    QTest::addColumn<QString>("text");
    // Anchor and caret are the two ends of the starting selection. Equal values mean no selection,
    // and a caret below the anchor means one made backwards.
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<QString>("expectedSelection");

    // Positions in this text: "Hold" is 0 to 4, "the" 5 to 8, "ridge" 9 to 14, and the length is
    // 14. The word rows below count on these numbers.
    const QString words = QStringLiteral("Hold the ridge");
    QTest::newRow("type at the start") << "abc" << 0 << 0 << QStringList{"=X"} << "Xabc" << 1 << "";
    QTest::newRow("type in the middle") << "abc" << 2 << 2 << QStringList{"=XY"} << "abXYc" << 4 << "";
    QTest::newRow("type at the end") << "abc" << 3 << 3 << QStringList{"=X"} << "abcX" << 4 << "";
    QTest::newRow("Backspace at the start") << "abc" << 0 << 0 << QStringList{"Backspace"} << "abc" << 0 << "";
    QTest::newRow("Backspace") << "abc" << 2 << 2 << QStringList{"Backspace"} << "ac" << 1 << "";
    QTest::newRow("Delete") << "abc" << 1 << 1 << QStringList{"Del"} << "ac" << 1 << "";
    QTest::newRow("Delete at the end") << "abc" << 3 << 3 << QStringList{"Del"} << "abc" << 3 << "";
    QTest::newRow("arrows") << "abc" << 1 << 1 << QStringList{"Right", "Right", "Left"} << "abc" << 2 << "";
    QTest::newRow("Right at the end") << "abc" << 3 << 3 << QStringList{"Right"} << "abc" << 3 << "";
    QTest::newRow("Left at the start") << "abc" << 0 << 0 << QStringList{"Left"} << "abc" << 0 << "";
    QTest::newRow("End") << "abc" << 1 << 1 << QStringList{"End"} << "abc" << 3 << "";
    QTest::newRow("Home") << "abc" << 2 << 2 << QStringList{"Home"} << "abc" << 0 << "";
    QTest::newRow("Shift+Right selects") << "abcd" << 1 << 1 << QStringList{"Shift+Right", "Shift+Right"} << "abcd" << 3
                                         << "bc";
    // From 3 the caret goes back to 2 while the anchor stays at 3, so "c" is selected and the
    // caret is at the selection's left end.
    QTest::newRow("Shift+Left selects backwards")
        << "abcd" << 3 << 3 << QStringList{"Shift+Left"} << "abcd" << 2 << "c";
    QTest::newRow("Shift+Home") << "abcd" << 2 << 2 << QStringList{"Shift+Home"} << "abcd" << 0 << "ab";
    QTest::newRow("Shift+End") << "abcd" << 1 << 1 << QStringList{"Shift+End"} << "abcd" << 4 << "bcd";
    // End stretches 1 to 4, and Shift+Left then brings the caret back to 3. The anchor at 1 must
    // survive both keys for "bc" to remain.
    QTest::newRow("a selection shrinks") << "abcd" << 1 << 1 << QStringList{"Shift+End", "Shift+Left"} << "abcd" << 3
                                         << "bc";
    // An arrow without Shift goes to the selection's edge and not one character from the caret:
    // from a caret at 3 the result is 1, not 2.
    QTest::newRow("Left ends a selection at its start") << "abcd" << 1 << 3 << QStringList{"Left"} << "abcd" << 1 << "";
    // Here the caret is at the left end, 1, and Right still goes to 3: the edge is chosen by the
    // arrow's direction, whichever end the caret is on.
    QTest::newRow("Right ends a selection at its end") << "abcd" << 3 << 1 << QStringList{"Right"} << "abcd" << 3 << "";
    QTest::newRow("typing replaces the selection") << "abcd" << 1 << 3 << QStringList{"=X"} << "aXd" << 2 << "";
    QTest::newRow("Backspace removes the selection") << "abcd" << 3 << 1 << QStringList{"Backspace"} << "ad" << 1 << "";
    QTest::newRow("Delete removes the selection") << "abcd" << 0 << 2 << QStringList{"Del"} << "cd" << 0 << "";
    QTest::newRow("select all and type") << words << 3 << 3 << QStringList{"#SelectAll", "=x"} << "x" << 1 << "";
    // A step to the next word passes the space as well and stops at the next word's first letter,
    // so from 0 it lands on 5 rather than 4.
    QTest::newRow("next word") << words << 0 << 0 << QStringList{"#NextWord"} << words << 5 << "";
    QTest::newRow("two words on") << words << 0 << 0 << QStringList{"#NextWord", "#NextWord"} << words << 9 << "";
    QTest::newRow("word before") << words << 14 << 14 << QStringList{"#PreviousWord"} << words << 9 << "";
    // From 11, inside "ridge", the step stops at that word's own start, 9, and does not go on to
    // "the".
    QTest::newRow("from inside a word to its start")
        << words << 11 << 11 << QStringList{"#PreviousWord"} << words << 9 << "";
    QTest::newRow("select the word before")
        << words << 14 << 14 << QStringList{"#SelectPreviousWord"} << words << 9 << "ridge";
    // Selecting forwards takes the space after the word too, 5 to 9, as the caret stops where the
    // next word starts.
    QTest::newRow("select the next word") << words << 5 << 5 << QStringList{"#SelectNextWord"} << words << 9 << "the ";
    // Deleting backwards from 8 removes 5 to 8 only. The spaces on both sides remain, hence two in
    // a row in the result.
    QTest::newRow("delete the word before")
        << words << 8 << 8 << QStringList{"#DeleteStartOfWord"} << "Hold  ridge" << 5 << "";
    // Deleting forwards from 5 removes "the " up to 9, space included, so a single space is left.
    QTest::newRow("delete the next word")
        << words << 5 << 5 << QStringList{"#DeleteEndOfWord"} << "Hold ridge" << 5 << "";
    // Cut takes "Hold " and leaves "the ridge", 9 long. Pasting its 5 characters at the end gives
    // a caret at 14.
    QTest::newRow("cut and paste") << words << 0 << 5 << QStringList{"#Cut", "End", "#Paste"} << "the ridgeHold " << 14
                                   << "";
    // End and two steps back select "ge", 12 to 14. The paste replaces it with the 4 characters
    // copied, so the caret ends at 12 + 4 = 16.
    QTest::newRow("copy and paste over a selection")
        << words << 0 << 4 << QStringList{"#Copy", "End", "Shift+Left", "Shift+Left", "#Paste"} << "Hold the ridHold"
        << 16 << "";
    QTest::newRow("typing undone as one step") << "abc" << 3 << 3 << QStringList{"=xyz", "#Undo"} << "abc" << 3 << "";
    // The first key replaces "bc" and the second joins the same step, so one Undo brings back the
    // text together with the selection 1 to 3 it had.
    QTest::newRow("typing over a selection undone")
        << "abcd" << 1 << 3 << QStringList{"=XY", "#Undo"} << "abcd" << 3 << "bc";
    // A removal does not join the typing before it: Undo gives back the "y" that Backspace took
    // and leaves "xy" typed.
    QTest::newRow("a Backspace after typing undone alone")
        << "abc" << 3 << 3 << QStringList{"=xy", "Backspace", "#Undo"} << "abcxy" << 5 << "";
    QTest::newRow("Backspaces undone together")
        << "abcdef" << 6 << 6 << QStringList{"Backspace", "Backspace", "Backspace", "#Undo"} << "abcdef" << 6 << "";
    // Left and Right bring the caret back to the same place, yet the move alone closes the step.
    // Undo therefore takes back "y" and keeps "x".
    QTest::newRow("a caret move ends the typing step")
        << "abc" << 3 << 3 << QStringList{"=x", "Left", "Right", "=y", "#Undo"} << "abcx" << 4 << "";
    QTest::newRow("undo and redo") << "abc" << 3 << 3 << QStringList{"=xy", "#Undo", "#Redo"} << "abcxy" << 5 << "";
    // The paste of the copied "x" makes "abcxx". Undo removes the pasted one and keeps the typed
    // one, so a paste doesn't join the typing before it.
    QTest::newRow("a paste undone alone")
        << "abc" << 3 << 3 << QStringList{"=x", "Shift+Left", "#Copy", "End", "#Paste", "#Undo"} << "abcx" << 4 << "";
    QTest::newRow("Escape changes nothing") << "abc" << 1 << 1 << QStringList{"Escape"} << "abc" << 1 << "";
}

void tst_EntryEditBox::keysEdit()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(QStringList, keys);
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(text);
    // The length is signed and counted from the anchor: anchor 3 with caret 1 gives -2, a backward
    // selection. With both equal it is 0 and the call only places the caret.
    box.setSelection(anchor, caret - anchor);
    // Checks the starting state before the script runs, so that a wrong setSelection() isn't taken
    // for a wrong key.
    QCOMPARE(box.cursorPosition(), caret);

    play(box, keys);
    // QTEST compares with the current row's value in the named column, so a misspelt column name
    // is found only when the test runs.
    QTEST(box.text(), "expected");
    QTEST(box.cursorPosition(), "expectedCaret");
    QTEST(box.selectedText(), "expectedSelection");
    QCOMPARE(box.hasSelectedText(), !box.selectedText().isEmpty());
    // Without a selection selectionStart() is -1, so the comparison of the range with the selected
    // text makes sense only when there is one.
    if (box.hasSelectedText())
        QCOMPARE(box.text().mid(box.selectionStart(), box.selectionLength()), box.selectedText());
}

// Positions count UTF-16 units, not characters as seen. A caret must never stop inside a surrogate
// pair or, when moved with the arrows, between a letter and its combining accent.
void tst_EntryEditBox::surrogatesAndAccentsStayWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    // The emoji takes two units, so "a" is at 0, the pair at 1 and 2, and "b" at 3. A caret at 2
    // would split the pair.
    const QString pair = QStringLiteral("a\U0001F600b");
    // A letter and a combining accent: "e" at 0, the accent at 1, "x" at 2. They are drawn as one
    // character but are two separate code points.
    const QString accent = QStringLiteral("e\u0301x");
    QTest::newRow("Right over a pair") << pair << 1 << "Right" << pair << 3;
    QTest::newRow("Left over a pair") << pair << 3 << "Left" << pair << 1;
    QTest::newRow("Delete of a pair") << pair << 1 << "Del"
                                      << "ab" << 1;
    // From 3 both halves go at once and the caret drops by two, to 1. Removing a single unit would
    // leave half a pair in the text.
    QTest::newRow("Backspace of a pair") << pair << 3 << "Backspace"
                                         << "ab" << 1;
    QTest::newRow("Right over a letter and its accent") << accent << 0 << "Right" << accent << 2;
    QTest::newRow("Delete of a letter and its accent") << accent << 0 << "Del"
                                                       << "x" << 0;
    // As in a line edit, Backspace takes back the accent alone.
    QTest::newRow("Backspace of an accent") << accent << 2 << "Backspace"
                                            << "ex" << 1;
}

void tst_EntryEditBox::surrogatesAndAccentsStayWhole()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, key);
    ShownBox shown;
    QVERIFY(shown.ready());
    shown.box.setText(text);
    shown.box.setCursorPosition(caret);
    play(shown.box, {key});
    QTEST(shown.box.text(), "expected");
    QTEST(shown.box.cursorPosition(), "expectedCaret");
}

// Positions in the text that mouseSelects() sets: "Hold" 0 to 4, "the" 5 to 8, "ridge" 9 to 14,
// "until" 15 to 20, "dawn" 21 to 25. "from" and "to" are such positions and are turned into pixels
// there.
void tst_EntryEditBox::mouseSelects_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Pixels right (or left) of the positions' caret places where the mouse goes.
    QTest::addColumn<int>("nudge");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<QString>("expectedSelection");

    QTest::newRow("click") << "click" << 5 << 5 << 0 << 5 << "";
    QTest::newRow("click at the start") << "click" << 0 << 0 << 0 << 0 << "";
    // Goes 30 pixels beyond the text's end, which mouseSelects() adds for this row alone; the
    // caret must then be at the last position, 25.
    QTest::newRow("click after the end") << "click" << 25 << 25 << 0 << 25 << "";
    QTest::newRow("drag forwards") << "drag" << 5 << 8 << 0 << 8 << "the";
    QTest::newRow("drag backwards") << "drag" << 8 << 5 << 0 << 5 << "the";
    QTest::newRow("Shift+click stretches from the caret") << "shift-click" << 0 << 4 << 0 << 4 << "Hold";
    // The nudge of 2 pixels puts the pointer on the "h" itself. The whole word is selected and the
    // caret goes to its end, 8, not to where the pointer was.
    QTest::newRow("double-click selects the word") << "double-click" << 6 << 6 << 2 << 8 << "the";
    QTest::newRow("double-click on a word's first letter") << "double-click" << 5 << 5 << 1 << 8 << "the";
    // Where the caret would go after the word's last letter, as a line edit takes it: still that word.
    QTest::newRow("double-click on a word's last letter, its right half")
        << "double-click" << 8 << 8 << -1 << 8 << "the";
    QTest::newRow("double-click just before the space after a word") << "double-click" << 8 << 8 << 1 << 8 << "the";
    QTest::newRow("double-click on the text's last letter, its right half")
        << "double-click" << 25 << 25 << -1 << 25 << "dawn";
    // A drag with the button of a double-click held takes whole words, as in a text editor.
    QTest::newRow("double-click and drag right takes whole words")
        << "double-click-drag" << 11 << 17 << 0 << 20 << "ridge until";
    // Dragging left, the word first clicked stays whole: the selection runs from 14, its end, back
    // to 5, and the caret is at the left.
    QTest::newRow("double-click and drag left takes whole words")
        << "double-click-drag" << 11 << 6 << 0 << 5 << "the ridge";
    QTest::newRow("double-click and drag to the text's start")
        << "double-click-drag" << 11 << 1 << 0 << 0 << "Hold the ridge";
    // Both points lie inside "ridge", so the drag adds nothing and the selection stays 9 to 14.
    QTest::newRow("double-click and drag within the word") << "double-click-drag" << 11 << 13 << 0 << 14 << "ridge";
    QTest::newRow("a third click selects everything")
        << "triple-click" << 6 << 6 << 2 << 25 << "Hold the ridge until dawn";
}

void tst_EntryEditBox::mouseSelects()
{
    QFETCH(QString, gesture);
    QFETCH(int, from);
    QFETCH(int, to);
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold the ridge until dawn"));
    box.setCursorPosition(0);
    QFETCH(int, nudge);
    const QPoint start = pointAt(box, from) + QPoint(nudge, 0);
    // The nudge applies to both ends of a gesture. The extra 30 pixels are for the row that clicks
    // after the end of the text, the only click with position 25.
    const QPoint end = pointAt(box, to) + QPoint(nudge, 0) +
                       (gesture == QLatin1String("click") && to == 25 ? QPoint(30, 0) : QPoint());
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, end);
    } else if (gesture == QLatin1String("drag")) {
        QTest::mousePress(&box, Qt::LeftButton, {}, start);
        // Goes by way of the midpoint, so that the selection is built up by several moves and must
        // be right after being stretched in stages.
        QTest::mouseMove(&box, (start + end) / 2);
        QTest::mouseMove(&box, end);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, end);
    } else if (gesture == QLatin1String("shift-click")) {
        QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier, end);
    } else if (gesture == QLatin1String("double-click-drag")) {
        // The events of a double-click with the second press held, then moves.
        QTest::mousePress(&box, Qt::LeftButton, {}, start);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, start);
        QTest::mousePress(&box, Qt::LeftButton, {}, start);
        // Built by hand because QTest::mouseDClick() ends with a release, and the word-by-word
        // drag needs the button still held when the moves arrive.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, start, box.mapToGlobal(start), Qt::LeftButton,
                                Qt::LeftButton, {});
        QCoreApplication::sendEvent(&box, &doubleClick);
        QTest::mouseMove(&box, (start + end) / 2);
        QTest::mouseMove(&box, end);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, end);
    } else {
        // The clicks use the starting point only; "to" equals "from" in these rows. The extra
        // click of the triple-click row has to follow at once and at the same point.
        QTest::mouseDClick(&box, Qt::LeftButton, {}, start);
        if (gesture == QLatin1String("triple-click"))
            QTest::mouseClick(&box, Qt::LeftButton, {}, start);
    }
    QTEST(box.cursorPosition(), "expectedCaret");
    QTEST(box.selectedText(), "expectedSelection");
    // No gesture may change the text, in particular not a drag that begins on a word.
    QCOMPARE(box.text(), QStringLiteral("Hold the ridge until dawn"));
}

void tst_EntryEditBox::longTextKeepsTheCaretInView_data()
{
    QTest::addColumn<QString>("text");
    const QString words = QStringLiteral("Hold the ridge until the convoy arrives; then fall back. ").repeated(400);
    // The phrase is 57 characters long, so this text has 22,800, many times what the box can show
    // at once.
    QTest::newRow("words") << words;
    QTest::newRow("narrow letters") << QString(20000, u'i');
    QTest::newRow("wide letters") << QString(20000, u'W');
    // Each repeat is 6 units but 4 steps of the arrow keys: the letter, the pair, the accented
    // letter and the space. Positions and key presses therefore run apart.
    QTest::newRow("pairs and accents") << QStringLiteral("a\U0001F600e\u0301 ").repeated(3000);
}

void tst_EntryEditBox::longTextKeepsTheCaretInView()
{
    // Wherever the caret goes, it is drawn inside the box, and a click where it is drawn puts it there: the
    // shown part of the text and the positions agree.
    QFETCH(QString, text);
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setTextFromStart(text);
    const QRect inside = box.rect();
    // The round trip at the heart of this test: the place where the caret is drawn is turned back
    // into a position, which must be the caret's own. A failure in here leaves the lambda only,
    // and the test runs on, marked as failed.
    auto checkCaret = [&] {
        const QRect caret = box.cursorRect();
        const QPoint at(caret.left() + 5, box.height() / 2);
        QVERIFY2(inside.contains(at),
                 qPrintable(QStringLiteral("caret %1 at x %2").arg(box.cursorPosition()).arg(at.x())));
        QCOMPARE(box.cursorPositionAt(at), box.cursorPosition());
    };
    checkCaret();
    // With the start in view, a point 4 pixels from the left edge belongs to position 0. After a
    // scroll it would belong to some later character.
    QCOMPARE(box.cursorPositionAt(QPoint(4, box.height() / 2)), 0);
    // Past the right edge and back past the left one.
    for (int i = 0; i < 300; ++i) {
        QTest::keyClick(&box, Qt::Key_Right);
        checkCaret();
    }
    // Kept so that the last check can tell that the caret really travelled, as coming back to 0
    // would also be true of a caret that never moved.
    const int far = box.cursorPosition();
    for (int i = 0; i < 300; ++i) {
        QTest::keyClick(&box, Qt::Key_Left);
        checkCaret();
    }
    QCOMPARE(box.cursorPosition(), 0);
    // Each press moves on by at least one unit, so 300 presses give 300 for the plain texts and
    // 450 for the pairs, which move 6 units in 4 presses.
    QVERIFY(far > 250);

    QTest::keyClick(&box, Qt::Key_End);
    checkCaret();
    QTest::keyClicks(&box, "xyz");
    checkCaret();
    // Compares the whole text: typing at the end with only a part of it shown must not disturb the
    // part out of view.
    QCOMPARE(box.text(), text + QStringLiteral("xyz"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), text + QStringLiteral("xy"));
    QTest::keyClick(&box, Qt::Key_Home);
    checkCaret();
    QCOMPARE(box.cursorPositionAt(QPoint(4, box.height() / 2)), 0);

    // A caret set far into the text is shown there too.
    box.setCursorPosition(int(text.size() / 2));
    // The middle is a place a caret may take in each row: for the pairs it is 9000, a multiple of
    // 6, so it falls between two repeats and not inside a character.
    checkCaret();

    // A drag past the right edge goes on, each move, by as much text as the pointer is past the edge, from
    // the last character shown: give or take two characters, as a scroll to the caret may bring a narrow
    // one in and the text starts a few pixels inside the box's edge.
    const QFontMetricsF metrics(box.font());
    // Takes the two positions in either order, so the result is a distance without a sign. The
    // checks below rely on this, as the caret may be on either side of the reference.
    auto widthOf = [&](int from, int to) {
        return metrics.horizontalAdvance(text.mid(std::min(from, to), std::abs(to - from)));
    };
    const int y = box.height() / 2;
    for (int distance : {10, 60}) {
        box.setCursorPosition(0);
        // The position at the box's right edge before the drag, taken 3 pixels inside it. The
        // first move's progress is measured from here.
        int shownEnd = box.cursorPositionAt(QPoint(inside.right() - 3, y));
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(inside.width() / 2, y));
        const QPoint beyond(inside.right() + distance, y);
        for (int i = 0; i < 3; ++i) {
            // A move carries no button of its own but names the left one as held. It is sent
            // straight to the box, so the caret can be read on the next line.
            QMouseEvent move(QEvent::MouseMove, beyond, box.mapToGlobal(beyond), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&box, &move);
            checkCaret();
            const int caret = box.cursorPosition();
            // Steps by whole characters, so the allowance of two is right for pairs and accents as
            // well, where two characters may be four units.
            const int twoOn = nextCharacterPosition(text, nextCharacterPosition(text, shownEnd));
            const int twoBack = previousCharacterPosition(text, previousCharacterPosition(text, shownEnd));
            // For a distance of 10, the text from two characters back to the caret must be at
            // least 10 pixels wide, and from two characters on at most 18. The first bound catches
            // a scroll that is too slow, the second one that is too fast.
            QVERIFY2(caret > shownEnd - 2 && widthOf(twoBack, caret) >= distance &&
                         widthOf(twoOn, caret) <= distance + 8,
                     qPrintable(QStringLiteral("%1 px past, move %2: caret %3 after %4")
                                    .arg(distance)
                                    .arg(i)
                                    .arg(caret)
                                    .arg(shownEnd)));
            // The next move is measured from where this one ended, so all three moves must make
            // the same progress.
            shownEnd = caret;
        }
        // Ends the drag before the next distance starts; a button still held would let the box go
        // on scrolling while the caret is set to 0.
        QTest::mouseRelease(&box, Qt::LeftButton, {}, beyond);
    }

    // Held still past the edge, it goes on scrolling; released, it stops.
    box.setCursorPosition(0);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(inside.width() / 2, y));
    const QPoint held(inside.right() + 10, y);
    QMouseEvent move(QEvent::MouseMove, held, box.mapToGlobal(held), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&box, &move);
    // Read right after the move, before the event loop has run, so that what follows can be put
    // down to scrolling without further moves.
    const int afterMove = box.cursorPosition();
    // Runs the event loop until the caret is more than two characters further on, or fails after
    // the time limit. A fixed wait would depend on the speed of the machine.
    QTRY_VERIFY(box.cursorPosition() > nextCharacterPosition(text, nextCharacterPosition(text, afterMove)));
    checkCaret();
    QTest::mouseRelease(&box, Qt::LeftButton, {}, held);
    const int released = box.cursorPosition();
    // Gives a scroll that was still running time to show itself; the caret must be where the
    // release left it.
    QTest::qWait(200);
    QCOMPARE(box.cursorPosition(), released);
}

void tst_EntryEditBox::endOfALongTextFillsTheBox()
{
    // With the end of the text in view, deleting from it brings back text from the left rather than leave
    // the right of the box empty.
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QString(2000, u'm'));
    // setText() leaves the caret at the end, so this is where the end of a long text is drawn, at
    // the right of the box.
    const int rightEdge = box.cursorRect().left() + 5;
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QString(1960, u'm'));
    QCOMPARE(box.cursorPosition(), 1960);
    // After 40 deletions the end must be drawn within one letter of the same place. If the view
    // stayed where it was, the caret would have moved 40 letters to the left.
    QVERIFY(qAbs(box.cursorRect().left() + 5 - rightEdge) <= QFontMetrics(box.font()).horizontalAdvance(u'm'));
}

void tst_EntryEditBox::signalsTellWhatChanged()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    // The spies are connected before the first call, so their counts start from an empty box and
    // each check below adds to the one before.
    QSignalSpy changed(&box, &EntryEditBox::textChanged);
    QSignalSpy edited(&box, &EntryEditBox::textEdited);
    QSignalSpy moved(&box, &EntryEditBox::cursorPositionChanged);
    QSignalSpy selection(&box, &EntryEditBox::selectionChanged);

    box.setText(QStringLiteral("abc"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("abc"));
    // A text set by the program is a change but not an edit; textEdited is kept for changes
    // counted as the user's.
    QCOMPARE(edited.size(), 0);
    QCOMPARE(moved.size(), 1);
    // The second argument is the new position, the first the old one: from the empty box's 0 to 3,
    // the end of "abc".
    QCOMPARE(moved.at(0).at(1).toInt(), 3);

    // The same text again changes nothing.
    box.setText(QStringLiteral("abc"));
    QCOMPARE(changed.size(), 1);

    // Without a modifier the key types a small "x". One key gives one textChanged, one textEdited
    // and one caret move, from 3 to 4.
    QTest::keyClick(&box, Qt::Key_X);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("abcx"));
    QCOMPARE(moved.last().at(0).toInt(), 3);
    QCOMPARE(moved.last().at(1).toInt(), 4);
    // Neither setting the text nor typing touched a selection, so the signal has not come yet.
    QCOMPARE(selection.size(), 0);

    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    // Selecting changes the selection and leaves the text alone, so the count of textChanged stays
    // at 2 below.
    QCOMPARE(selection.size(), 1);
    QCOMPARE(changed.size(), 2);
    box.deselect();
    QCOMPARE(selection.size(), 2);
    box.deselect();
    // The second deselect() finds nothing selected and stays silent, so listeners are told of real
    // changes only.
    QCOMPARE(selection.size(), 2);

    // As in a line edit, insert and undo count as edits, clear does not.
    box.insert(QStringLiteral("y"));
    QCOMPARE(edited.size(), 2);
    box.undo();
    QCOMPARE(edited.size(), 3);
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("abcx"));
    box.clear();
    QCOMPARE(edited.size(), 3);
    QCOMPARE(changed.last().at(0).toString(), QString());
}

// Works on a box that is never shown, as these calls need no window or focus.
void tst_EntryEditBox::lineEditCallsKeepTheirMeaning()
{
    EntryEditBox box;
    box.setText(QStringLiteral("Hold the ridge"));
    QCOMPARE(box.cursorPosition(), 14);
    // setText() leaves nothing to undo, so a user can't go back to the text of something that was
    // shown before.
    QVERIFY(!box.isUndoAvailable());
    box.setTextFromStart(QStringLiteral("Hold the ridge"));
    QCOMPARE(box.cursorPosition(), 0);

    box.setSelection(5, 3);
    QCOMPARE(box.selectedText(), QStringLiteral("the"));
    QCOMPARE(box.selectionStart(), 5);
    QCOMPARE(box.selectionEnd(), 8);
    QCOMPARE(box.cursorPosition(), 8);
    box.setSelection(8, -3);
    QCOMPARE(box.selectedText(), QStringLiteral("the"));
    // A negative length selects to the left of the start: 8 and -3 give 5 to 8 with the caret at
    // 5, the far end.
    QCOMPARE(box.cursorPosition(), 5);
    // A length that runs past the end is cut: 10 + 100 becomes 14, which selects "idge".
    box.setSelection(10, 100);
    QCOMPARE(box.selectedText(), QStringLiteral("idge"));
    // A start outside the text is ignored as a whole and not cut to the end, so the selection made
    // before is still there.
    box.setSelection(99, 1);
    QCOMPARE(box.selectedText(), QStringLiteral("idge"));

    box.selectAll();
    QCOMPARE(box.cursorPosition(), 14);
    box.selectAllFromStart();
    // The whole text is selected as by selectAll(), but with the caret at 0 instead of 14, so the
    // start of a long text is the part in view.
    QCOMPARE(box.cursorPosition(), 0);
    QCOMPARE(box.selectionLength(), 14);
    box.deselect();
    // With no selection the start is -1, as 0 is a real position; callers must test for it before
    // they use it as an index.
    QCOMPARE(box.selectionStart(), -1);
    QCOMPARE(box.selectionLength(), 0);

    box.setCursorPosition(4);
    box.insert(QStringLiteral("!"));
    QCOMPARE(box.text(), QStringLiteral("Hold! the ridge"));
    QVERIFY(box.isUndoAvailable());
    // Out of range for a text of 15 characters. The call is ignored, so the caret stays at 5,
    // after the "!" just inserted, and does not go to 15.
    box.setCursorPosition(99);
    QCOMPARE(box.cursorPosition(), 5);

    // Committed typing is no longer the box's to undo; the text and caret stay.
    box.forgetTyping();
    QVERIFY(!box.isUndoAvailable());
    QCOMPARE(box.text(), QStringLiteral("Hold! the ridge"));
    QCOMPARE(box.cursorPosition(), 5);

    // Clear is a step Undo gives back.
    box.clear();
    QCOMPARE(box.text(), QString());
    box.undo();
    QCOMPARE(box.text(), QStringLiteral("Hold! the ridge"));
    QVERIFY(box.isRedoAvailable());
    box.redo();
    QCOMPARE(box.text(), QString());
}

void tst_EntryEditBox::validatorRewritesOrRefuses()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    UpperCase validator;
    box.setValidator(&validator);
    box.setText(QStringLiteral("AB"));
    // Each key is put to the validator by itself: "ABc" is rewritten to "ABC" before "d" arrives.
    // The caret must follow to 4 in spite of the rewriting.
    QTest::keyClicks(&box, "cd");
    QCOMPARE(box.text(), QStringLiteral("ABCD"));
    QCOMPARE(box.cursorPosition(), 4);
    // A rewritten text starts its own history, as in a line edit.
    QVERIFY(!box.isUndoAvailable());

    QTest::keyClicks(&box, "0");
    // The refused key leaves text and caret as they were, so the box never holds a text the
    // validator calls invalid.
    QCOMPARE(box.text(), QStringLiteral("ABCD"));
    QCOMPARE(box.cursorPosition(), 4);
    // A capital is accepted without being changed, so this is plain typing and starts a step that
    // Undo can take back.
    QTest::keyClicks(&box, "E");
    QCOMPARE(box.text(), QStringLiteral("ABCDE"));
    QVERIFY(box.isUndoAvailable());
    // A refused key leaves the typing before it to undo, as it was.
    QTest::keyClicks(&box, "F0");
    QCOMPARE(box.text(), QStringLiteral("ABCDEF"));
    // "E" and "F" were one run of typing, so one Undo takes back both and returns to "ABCD", where
    // the last rewrite began the history. The refused "0" added no step.
    box.undo();
    QCOMPARE(box.text(), QStringLiteral("ABCD"));
    QVERIFY(!box.isUndoAvailable());

    // A text set by the program is put to the validator as well.
    box.setText(QStringLiteral("set"));
    QCOMPARE(box.text(), QStringLiteral("SET"));
}

void tst_EntryEditBox::placeholderShowsWhileEmpty()
{
    // Two boxes alike but for the placeholder: they look alike exactly when the text hides it.
    EntryEditBox withPlaceholder;
    EntryEditBox without;
    // Size and read-only state are the same for both, so the placeholder is the one difference
    // left when the pictures are compared.
    for (EntryEditBox* box : {&withPlaceholder, &without}) {
        box->resize(200, 24);
        box->setReadOnly(true);
    }
    withPlaceholder.setPlaceholderText(QStringLiteral("(nothing here)"));
    QCOMPARE(withPlaceholder.placeholderText(), QStringLiteral("(nothing here)"));
    QVERIFY(withPlaceholder.grab().toImage() != without.grab().toImage());

    withPlaceholder.setText(QStringLiteral("a"));
    without.setText(QStringLiteral("a"));
    QCOMPARE(withPlaceholder.grab().toImage(), without.grab().toImage());
    withPlaceholder.clear();
    without.clear();
    // Clearing must bring the placeholder back; this would fail if it were shown only until the
    // first text was set.
    QVERIFY(withPlaceholder.grab().toImage() != without.grab().toImage());
}

void tst_EntryEditBox::readOnlyBoxOnlyMovesAndCopies()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("abc"));
    box.setReadOnly(true);
    QVERIFY(box.isReadOnly());
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The caret starts at 3. The typing, Backspace, Del and paste do nothing, Home goes to 0, and
    // Shift+Right selects "a" for the cut at the end.
    play(box, {"=x", "Backspace", "Home", "Del", "#Paste", "Shift+Right", "#Cut"});
    QCOMPARE(box.text(), QStringLiteral("abc"));
    QCOMPARE(box.selectedText(), QStringLiteral("a"));
    // Cut in a read-only box copies.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a"));
    // Tells the platform's input method that the box takes no input, so no composition is started
    // in it.
    QVERIFY(!box.inputMethodQuery(Qt::ImEnabled).toBool());

    box.setReadOnly(false);
    QTest::keyClicks(&box, "x");
    // The "a" is still selected, so the key replaces it: leaving read-only mode brings back
    // editing at once and keeps the selection.
    QCOMPARE(box.text(), QStringLiteral("xbc"));
}

void tst_EntryEditBox::inputMethodComposesAndCommits()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold ridge"));
    box.setCursorPosition(5);
    QVERIFY(box.inputMethodQuery(Qt::ImEnabled).toBool());
    QCOMPARE(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("Hold ridge"));
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);

    // A composition in progress is shown but is not yet text.
    QInputMethodEvent composing(QStringLiteral("th"), {});
    QCoreApplication::sendEvent(&box, &composing);
    QCOMPARE(box.text(), QStringLiteral("Hold ridge"));
    QCOMPARE(box.cursorPosition(), 5);
    // Paints the box with the composition in it; nothing is compared, so this step only requires
    // that the drawing completes.
    box.grab();

    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("the "));
    QCoreApplication::sendEvent(&box, &committed);
    QCOMPARE(box.text(), QStringLiteral("Hold the ridge"));
    // The commit goes in at the caret, which moves past it: 5 plus the 4 characters of "the " is
    // 9.
    QCOMPARE(box.cursorPosition(), 9);

    // A commit that replaces the characters before the caret, as a correcting input method sends it.
    box.setCursorPosition(9);
    QInputMethodEvent replacing;
    // The replaced range is counted from the caret: from 9, -4 is 5, and 4 characters are "the ".
    // The 3 new ones put the caret at 5 + 3 = 8.
    replacing.setCommitString(QStringLiteral("ok "), -4, 4);
    QCoreApplication::sendEvent(&box, &replacing);
    QCOMPARE(box.text(), QStringLiteral("Hold ok ridge"));
    QCOMPARE(box.cursorPosition(), 8);

    // Characters taken away near the caret with nothing committed leave the caret by those it stood by.
    box.setText(QStringLiteral("abcdef"));
    box.setCursorPosition(5);
    QInputMethodEvent removingBefore;
    // From 5, -3 is position 2, so "c" goes. The caret was between "e" and "f" and still is, now
    // at 4.
    removingBefore.setCommitString(QString(), -3, 1);
    QCoreApplication::sendEvent(&box, &removingBefore);
    QCOMPARE(box.text(), QStringLiteral("abdef"));
    QCOMPARE(box.cursorPosition(), 4);
    box.setCursorPosition(1);
    QInputMethodEvent removingAfter;
    // From 1, an offset of 1 is position 2, and the two characters there are "d" and "e". They lie
    // after the caret, so it keeps its position.
    removingAfter.setCommitString(QString(), 1, 2);
    QCoreApplication::sendEvent(&box, &removingAfter);
    QCOMPARE(box.text(), QStringLiteral("abf"));
    QCOMPARE(box.cursorPosition(), 1);

    // A click while composing ends the composition, as in a line edit, so that nothing is drawn, or later
    // committed, where the caret no longer is.
    box.setText(QStringLiteral("Hold ridge"));
    box.setCursorPosition(0);
    const QRect caretAtStart = box.cursorRect();
    box.setCursorPosition(5);
    QInputMethodEvent composingAgain(QStringLiteral("th"), {});
    QCoreApplication::sendEvent(&box, &composingAgain);
    // Clicks where the caret was drawn at position 0, left of the composition at 5, so its width
    // plays no part in where the click goes.
    QTest::mouseClick(&box, Qt::LeftButton, {}, caretAtStart.center());
    QCOMPARE(box.cursorPosition(), 0);
    // The same rectangle as before the composition: nothing composed is left over to push the
    // caret away.
    QCOMPARE(box.cursorRect(), caretAtStart);

    // In a long text, an input method is told of the text near the caret only, with the caret placed in it.
    box.setText(QString(5000, u'a') + QStringLiteral("XY") + QString(5000, u'b'));
    // Between the "X" and the "Y", two letters found nowhere else in this text, so they show which
    // part the input method is given.
    box.setCursorPosition(5001);
    const QString around = box.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int caret = box.inputMethodQuery(Qt::ImCursorPosition).toInt();
    QVERIFY(around.size() < 2000);
    // The reported caret is an index into the piece that was sent, not into the whole text. The
    // characters on its two sides must be the "X" and the "Y".
    QCOMPARE(around.mid(caret - 1, 2), QStringLiteral("XY"));
    // A selection the input method sets is placed in the text it was told of.
    QInputMethodEvent selecting(QString(), {{QInputMethodEvent::Selection, caret - 1, 2, QVariant()}});
    QCoreApplication::sendEvent(&box, &selecting);
    QCOMPARE(box.selectedText(), QStringLiteral("XY"));
    QCOMPARE(box.cursorPosition(), 5002);
}

void tst_EntryEditBox::clickBesideACompositionLandsWhereClicked_data()
{
    // "Hold ridge" with "th" composed at 5; the click is on the left half of a character as drawn.
    QTest::addColumn<bool>("commits");
    // A position in the text without the composition: in "Hold ridge", "i" is 6 and "g" is 8,
    // though both are drawn two characters further right while "th" is composed.
    QTest::addColumn<int>("clickedCharacter");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedCaret");

    // An input method that commits what it composes when asked, as IBus does.
    QTest::newRow("committed, a click after it") << true << 8 << "Hold thridge" << 10;
    QTest::newRow("committed, a click on the second character after it") << true << 6 << "Hold thridge" << 8;
    // Characters before the composition don't move whether it is committed or not, so 2 stays 2.
    QTest::newRow("committed, a click before it") << true << 2 << "Hold thridge" << 2;
    // One that drops it: the characters after it come back to their places.
    QTest::newRow("dropped, a click after it") << false << 8 << "Hold ridge" << 8;
    QTest::newRow("dropped, a click before it") << false << 2 << "Hold ridge" << 2;
}

void tst_EntryEditBox::clickBesideACompositionLandsWhereClicked()
{
    QFETCH(bool, commits);
    QFETCH(int, clickedCharacter);
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    const QString composed = QStringLiteral("th");
    // The callback takes the place of the platform's input method. In this case it sends the
    // commit event while the click is still being handled, so the text grows by two characters
    // before the caret is set.
    if (commits)
        box.setCommitComposition([&box, composed] {
            QInputMethodEvent committing;
            committing.setCommitString(composed);
            QCoreApplication::sendEvent(&box, &committing);
        });
    else
        box.setCommitComposition([] {});
    box.setText(QStringLiteral("Hold ridge"));
    box.setCursorPosition(5);
    QInputMethodEvent composing(composed, {});
    QCoreApplication::sendEvent(&box, &composing);
    // Asked for while the composition is shown, so for the characters after it this is the shifted
    // place, where a user would see them and click.
    const QRect drawn = box.characterRect(clickedCharacter);
    QVERIFY(!drawn.isEmpty());
    // One pixel inside the left edge: on the left half of a character the caret goes before it, so
    // the expected caret is the character's own position.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(drawn.left() + 1, box.height() / 2));
    QTEST(box.text(), "expectedText");
    QTEST(box.cursorPosition(), "expectedCaret");
}

void tst_EntryEditBox::compositionLeavesTheTextBeforeItInPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fromTheEnd"); // where the caret stands, counted from the end of the text
    QTest::addColumn<bool>("scrolled");  // the box shows the end of the text, its first shown character far in

    // The text is 25 long, so the caret stands at 14, just after "ridge".
    QTest::newRow("in the middle") << QStringLiteral("Hold the ridge until dawn") << 11 << false;
    // The caret is at 0 here, so there are no characters before it to compare, and only the caret
    // and those after it are checked.
    QTest::newRow("at the start") << QStringLiteral("Hold the ridge") << 14 << false;
    QTest::newRow("at the end") << QStringLiteral("Hold the ridge") << 0 << false;
    // The caret is at 2980 of 3000, near enough to the end that walking there keeps the end of the
    // text in view.
    QTest::newRow("in a long text, scrolled") << QString(3000, u'i') << 20 << true;
}

void tst_EntryEditBox::compositionLeavesTheTextBeforeItInPlace()
{
    // What an input method composes is drawn at the caret, before the characters after it: the characters
    // before it, and the caret at its start, stay where the text puts them; the caret inside it moves on by
    // the composed characters.
    QFETCH(QString, text);
    QFETCH(int, fromTheEnd);
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(text);
    // Drawn with the end in view, then the caret walked back.
    box.grab();
    // Walks back with the keys instead of setting the caret, so the view is the one a user would
    // have after going a little way back from the end.
    for (int i = 0; i < fromTheEnd; ++i)
        QTest::keyClick(&box, Qt::Key_Left);
    const int caret = int(text.size()) - fromTheEnd;
    QCOMPARE(box.cursorPosition(), caret);
    // The rectangles of the characters before the caret, taken before anything is composed. Those
    // scrolled out of view are empty and must stay empty.
    QList<QRect> before;
    for (int position = 0; position < caret; ++position)
        before << box.characterRect(position);
    QFETCH(bool, scrolled);
    // The first character has no rectangle exactly when the row says the text is scrolled, which
    // confirms that the row sets up the view it is named for.
    QCOMPARE(box.characterRect(0).isEmpty(), scrolled);
    const QRect caretBefore = box.cursorRect();
    const QRect secondAfterBefore = box.characterRect(caret + 1);
    QVERIFY(!before.isEmpty() || caret == 0);
    // The character next to the caret must be visible. Otherwise the comparison below could pass
    // on empty rectangles alone.
    QVERIFY(before.isEmpty() || !before.constLast().isEmpty());

    const QString composed = QStringLiteral("WW");
    const int composedWidth = qRound(QFontMetricsF(box.font()).horizontalAdvance(composed));
    // The caret's places in the two composed letters: before both, between them and after both.
    for (int composedCaret : {0, 1, 2}) {
        // The attribute's start is the caret's place within the composed text, and a length other
        // than 0 means that the caret is shown.
        QInputMethodEvent composing(composed, {{QInputMethodEvent::Cursor, composedCaret, 1, QVariant()}});
        QCoreApplication::sendEvent(&box, &composing);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.cursorPosition(), caret);
        for (int position = 0; position < caret; ++position)
            QVERIFY2(box.characterRect(position) == before.at(position), qPrintable(QString::number(position)));
        // The caret moves on by the composed letters to its left: by nothing at 0, by the width of
        // "W" at 1 and by that of "WW" at 2.
        const int expectedLeft =
            caretBefore.left() + qRound(QFontMetricsF(box.font()).horizontalAdvance(composed.left(composedCaret)));
        // One pixel is allowed because the expected place and the box may round the same
        // fractional width differently.
        QVERIFY2(qAbs(box.cursorRect().left() - expectedLeft) <= 1,
                 qPrintable(QStringLiteral("caret in the composition at %1: x %2, expected %3")
                                .arg(composedCaret)
                                .arg(box.cursorRect().left())
                                .arg(expectedLeft)));
        // Input methods put their candidate window by this rectangle, so it must follow the caret
        // inside the composition.
        QCOMPARE(box.inputMethodQuery(Qt::ImCursorRectangle).toRect(), box.cursorRect());
        // The characters after the caret follow the composition.
        if (fromTheEnd > 1)
            QVERIFY(qAbs(box.characterRect(caret + 1).left() - (secondAfterBefore.left() + composedWidth)) <= 1);
    }
}

void tst_EntryEditBox::rightToLeftTextNeverBreaksTheBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Hebrew") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ").repeated(300);
    QTest::newRow("Arabic, joined letters") << QStringLiteral("\u0645\u0631\u062D\u0628\u0627 ").repeated(400);
    QTest::newRow("mixed with Latin") << QStringLiteral("Tank \u05D8\u05E0\u05E7 12 ").repeated(300);
}

void tst_EntryEditBox::rightToLeftTextNeverBreaksTheBox()
{
    // Game text runs left to right; text that does not is shown as well as it goes, but keys and clicks
    // never lose a character or put the caret outside the text.
    QFETCH(QString, text);
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setTextFromStart(text);
    // The end of the text counts as inside, as a caret may stand after the last character.
    auto caretInText = [&] { return box.cursorPosition() >= 0 && box.cursorPosition() <= box.text().size(); };
    for (int i = 0; i < 200; ++i) {
        // Every third press has Shift held, so selections are begun and dropped again along the
        // way.
        QTest::keyClick(&box, Qt::Key_Right, i % 3 == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(caretInText());
    }
    // At the width of 466 this makes 13 clicks, from x = 0 to x = 444. The step doesn't follow the
    // letters, so the clicks fall on different parts of them.
    for (int x = 0; x < box.width(); x += 37) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(x, box.height() / 2));
        QVERIFY(caretInText());
        // The click and the query must give the same position for the same point, also after the
        // click has moved the caret.
        QCOMPARE(box.cursorPositionAt(QPoint(x, box.height() / 2)), box.cursorPosition());
    }
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    // Drags 40 pixels past the right edge, where the box has to scroll through text that runs the
    // other way.
    QTest::mouseMove(&box, QPoint(box.width() + 40, box.height() / 2));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(box.width() + 40, box.height() / 2));
    QVERIFY(caretInText());
    box.grab();
    QCOMPARE(box.text(), text);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "ok");
    QCOMPARE(box.text(), text + QStringLiteral("ok"));
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    // Delete at 0 takes a single unit: none of these texts begins with a surrogate pair or a
    // letter with a mark on it.
    QCOMPARE(box.text(), text.mid(1) + QStringLiteral("ok"));
}

void tst_EntryEditBox::dragOverShowsWhereTheDropLands()
{
    // Between two spaces, where no glyph is drawn: a caret there is the drop caret alone.
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold  ridge"));
    box.setCursorPosition(0);
    // The two spaces are at 4 and 5, so position 5 lies between them. The point is taken with the
    // caret at 0, well away from it.
    const QPoint over = pointAt(box, 5);
    // Looks at three columns around the point, which leaves room for rounding, and wants the text
    // colour exactly. With no glyph there, only a caret can supply it.
    auto darkAt = [&box, over] {
        const QImage image = box.grab().toImage();
        const QColor text = box.palette().text().color();
        for (int x = over.x() - 1; x <= over.x() + 1; ++x)
            if (QColor(image.pixel(x, over.y())) == text)
                return true;
        return false;
    };
    // The blank state has to be checked first, or the dark pixel found during the drag would prove
    // nothing.
    QVERIFY(!darkAt());

    QMimeData dragged;
    // A space, so that the place stays blank after the drop.
    dragged.setText(QStringLiteral(" "));
    QDragEnterEvent enter(over, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&box, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(over, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&box, &move);
    QVERIFY(darkAt());
    // The caret and the selection are the box's own still.
    QCOMPARE(box.cursorPosition(), 0);

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&box, &leave);
    // Leaving must take the drop caret away again, or it would stay on show with nothing being
    // dragged.
    QVERIFY(!darkAt());

    // The drag left the box above, so it has to enter again before the drop, as a real drag would.
    QCoreApplication::sendEvent(&box, &enter);
    QDropEvent drop(over, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&box, &drop);
    // The dropped space goes in at the marked place, which makes the two spaces three.
    QCOMPARE(box.text(), QStringLiteral("Hold   ridge"));
    QVERIFY(!darkAt());
}

void tst_EntryEditBox::contextMenuOffersWhatApplies()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold the ridge"));
    box.setSelection(5, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("river"));
    // Sends the event straight to the box and finds the menu as its child. The caller must see the
    // old menu gone before it opens another, or the search may return the old one.
    auto openMenu = [&box]() -> QMenu* {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 5), box.mapToGlobal(QPoint(10, 5)));
        QCoreApplication::sendEvent(&box, &event);
        return box.findChild<QMenu*>();
    };
    // Matches the beginning of the caption without the mnemonic sign, as a key name may follow the
    // item's name. It returns null when no item fits, which the read-only checks below make use
    // of.
    auto action = [](QMenu* menu, const QString& start) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->text().remove(u'&').startsWith(start))
                return action;
        return nullptr;
    };
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QVERIFY(action(menu, "Copy") && action(menu, "Copy")->isEnabled());
    QVERIFY(action(menu, "Cut")->isEnabled());
    QVERIFY(action(menu, "Paste")->isEnabled());
    // The text was set by the program, so there is nothing to undo: the item is listed but
    // disabled.
    QVERIFY(!action(menu, "Undo")->isEnabled());
    QVERIFY(action(menu, "Select All")->isEnabled());
    // The item acts on the selection as the key would: "the", at 5 to 8, gives way to "river".
    action(menu, "Paste")->trigger();
    QCOMPARE(box.text(), QStringLiteral("Hold river ridge"));
    menu->close();
    // Waits, as the closed menu need not be gone at once; the next openMenu() searches the box's
    // children again.
    QTRY_VERIFY(!box.findChild<QMenu*>());

    box.setReadOnly(true);
    box.setSelection(0, 4);
    menu = openMenu();
    QVERIFY(menu);
    QVERIFY(action(menu, "Copy")->isEnabled());
    // Only what reads is offered.
    QVERIFY(!action(menu, "Undo"));
    QVERIFY(!action(menu, "Redo"));
    QVERIFY(!action(menu, "Cut"));
    QVERIFY(!action(menu, "Paste"));
    QVERIFY(!action(menu, "Delete"));
    QVERIFY(action(menu, "Select All"));
    // The item must still work in a read-only box; what it puts on the clipboard replaces the
    // "river" that was there.
    action(menu, "Copy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hold"));
    menu->close();
}

void tst_EntryEditBox::contextMenuNamesKeysThatReachTheBox_data()
{
    QTest::addColumn<QString>("item");
    // The key the item names, empty for none.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");
    QTest::addColumn<QString>("expectedSelection");

    // The window's menu takes Ctrl+C and Ctrl+A, as the main window's Font and Add do.
    QTest::newRow("Copy names Ctrl+Insert") << "Copy"
                                            << "Ctrl+Ins"
                                            << "Hold the ridge"
                                            << "the"
                                            << "the";
    // No action of the window has Ctrl+X, so the item keeps its usual key. The cut leaves both
    // spaces around the removed word.
    QTest::newRow("Cut keeps Ctrl+X") << "Cut"
                                      << "Ctrl+X"
                                      << "Hold  ridge"
                                      << "the"
                                      << "";
    QTest::newRow("Paste keeps Ctrl+V") << "Paste"
                                        << "Ctrl+V"
                                        << "Hold river ridge"
                                        << "river"
                                        << "";
    // With Ctrl+A taken the item is left without a key. The test ends after the caption for this
    // row, so the three columns that follow are not compared.
    QTest::newRow("Select All names no key") << "Select All"
                                             << ""
                                             << "Hold the ridge"
                                             << "river"
                                             << "the";
}

void tst_EntryEditBox::contextMenuNamesKeysThatReachTheBox()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QWidget window;
    QAction font(&window);
    font.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction add(&window);
    add.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Adding the actions to the window is what makes their shortcuts live; without this the keys
    // could not be taken away from the box.
    window.addActions({&font, &add});
    QSignalSpy fontChosen(&font, &QAction::triggered);
    QSignalSpy added(&add, &QAction::triggered);
    EntryEditBox box(&window);
    // Tells the box which actions hold shortcuts, so that its menu doesn't name a key that would
    // set off one of them instead.
    box.setMenuShortcuts({&font, &add});
    box.resize(300, 20);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    box.setText(QStringLiteral("Hold the ridge"));
    box.setSelection(5, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("river"));

    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 5), box.mapToGlobal(QPoint(10, 5)));
    QCoreApplication::sendEvent(&box, &event);
    QMenu* menu = box.findChild<QMenu*>();
    QVERIFY(menu);
    // Copied out as a string before the menu closes, so nothing below depends on the menu or its
    // actions still being there.
    QString caption;
    for (QAction* action : menu->actions())
        if (action->text().remove(u'&').section(u'\t', 0, 0) == item)
            caption = action->text();
    menu->close();
    QVERIFY2(!caption.isEmpty(), qPrintable(item));
    // The caption has the item's name, a tab and the key's name. Without a tab this section is
    // empty, which fits a row that expects no key.
    QCOMPARE(caption.section(u'\t', 1), key);
    if (key.isEmpty())
        return;

    // The key named does what the item does, and the window's menu does not take it.
    const QKeySequence sequence = QKeySequence::fromString(key);
    QTest::keyClick(&box, sequence[0].key(), sequence[0].keyboardModifiers());
    QTEST(box.text(), "expectedText");
    QTEST(QGuiApplication::clipboard()->text(), "expectedClipboard");
    QTEST(box.selectedText(), "expectedSelection");
    // If the window had taken the key, one of its actions would have been triggered, even where
    // the box's text happened to look right.
    QCOMPARE(fontChosen.size(), 0);
    QCOMPARE(added.size(), 0);
}

void tst_EntryEditBox::screenReaderSeesTextCaretAndSelection()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold the ridge"));
    box.setSelection(5, 3);
    // The interface belongs to Qt's accessibility cache, so the test does not delete it and asks
    // the same one again after the box has changed.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->state().focused);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Hold the ridge"));
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 14);
    QCOMPARE(text->text(0, 4), QStringLiteral("Hold"));
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    // The first argument is the number of the selection, of which there is one. The ends are
    // returned through the pointers, and the -1 they start with would show that they were not
    // filled in.
    text->selection(0, &start, &end);
    QCOMPARE(start, 5);
    QCOMPARE(end, 8);
    QCOMPARE(text->cursorPosition(), 8);

    // What a screen reader sets, the box takes.
    text->setSelection(0, 0, 4);
    QCOMPARE(box.selectedText(), QStringLiteral("Hold"));
    text->setCursorPosition(2);
    QCOMPARE(box.cursorPosition(), 2);
    // Placing the caret through the interface also drops the selection, as it does through the
    // box.
    QCOMPARE(text->selectionCount(), 0);
    QVERIFY(!text->characterRect(1).isEmpty());
    // Accessibility works in screen coordinates, so the point is mapped from the box first.
    QCOMPARE(text->offsetAtPoint(box.mapToGlobal(pointAt(box, 4))), 4);
    accessible->editableTextInterface()->replaceText(0, 4, QStringLiteral("Keep"));
    QCOMPARE(box.text(), QStringLiteral("Keep the ridge"));

    box.setReadOnly(true);
    // The same interface must report the new state, so it has to ask the box each time and not
    // keep what it saw before.
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
}

namespace {

// The columns of the box in which some pixel is the red of a marked span's underline.
QList<int> redColumns(EntryEditBox& box)
{
    const QImage image = box.grab().toImage();
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            // Compares red with the stronger of the other two, so grey, black and white give 0. A
            // pixel of 230, 120, 110 gives 110 and counts; one of 200, 150, 150 gives 50 and does
            // not.
            const QColor colour(image.pixel(x, y));
            // The wave is drawn smoothed: a reddish pixel is one of it.
            if (colour.red() - std::max(colour.green(), colour.blue()) > 60) {
                columns.append(x);
                // One pixel is enough for a column; going on would list it again for each further
                // one.
                break;
            }
        }
    return columns;
}

} // namespace

void tst_EntryEditBox::markedSpansAreUnderlinedWhereShown()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold the rigde now"));
    box.setCursorPosition(0);
    // Nothing red may be in the picture without a span, or the columns found later could belong to
    // something else.
    QVERIFY(redColumns(box).isEmpty());

    // A span is a start and a length: 9 and 5 cover "rigde", positions 9 to 14.
    box.setMarkedSpans({{9, 5}});
    QCOMPARE(box.markedSpans(), (QList<EntryEditBox::MarkedSpan>{{9, 5}}));
    const QList<int> columns = redColumns(box);
    QVERIFY(!columns.isEmpty());
    // Under the word and nowhere else (a wave may reach a pixel past either end).
    QVERIFY2(columns.constFirst() >= xOfPosition(box, 9) - 2, qPrintable(QString::number(columns.constFirst())));
    QVERIFY2(columns.constLast() <= xOfPosition(box, 14) + 2, qPrintable(QString::number(columns.constLast())));
    // The line must reach over more than half the word, so a few stray red pixels within its
    // bounds are not enough.
    QVERIFY(columns.constLast() - columns.constFirst() > (xOfPosition(box, 14) - xOfPosition(box, 9)) / 2);

    // A span past the end of the text is not painted, and does no harm.
    box.setMarkedSpans({{40, 3}});
    QVERIFY(redColumns(box).isEmpty());
    box.setMarkedSpans({});
    QVERIFY(redColumns(box).isEmpty());

    // A span scrolled out of view is not painted; the part of one that is shown is.
    const QString longText = QStringLiteral("Wrnog ") + QString(2000, u'x') + QStringLiteral(" tail");
    // The text has 2011 characters, and setText() puts the caret at the end, so its first word is
    // out of view on the left.
    box.setText(longText);
    box.setMarkedSpans({{0, 5}});
    QVERIFY(redColumns(box).isEmpty());
    // The second span covers the last 8 characters, 2003 to 2011, which are in view. The first
    // one, still hidden, must not keep it from being painted.
    box.setMarkedSpans({{0, 5}, {int(longText.size()) - 8, 8}});
    QVERIFY(!redColumns(box).isEmpty());
    // Moving the caret to 0 scrolls the first word into view, so the same span that was not
    // painted above is painted now.
    box.setCursorPosition(0);
    box.setMarkedSpans({{0, 5}});
    QVERIFY(!redColumns(box).isEmpty());
}

void tst_EntryEditBox::contextMenuAdditionsComeFirstForTheirPosition()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    box.setText(QStringLiteral("Hold teh ridge"));
    box.setCursorPosition(12);
    QList<int> asked;
    // The callback writes down the position it is asked about and adds one item, so the test can
    // check both when it was called and where its item went.
    box.setContextMenuAdditions([&asked](QMenu& menu, int position) {
        asked.append(position);
        menu.addAction(QStringLiteral("Extra"));
    });

    // A click asks about the place clicked, not the caret. Through the window, which makes the context
    // menu's event of the click as the platform says.
    QTest::mouseClick(box.windowHandle(), Qt::RightButton, {}, pointAt(box, 6) + QPoint(2, 0));
    // The window turns the click into a context menu event in its own time, so the menu has to be
    // waited for here.
    QTRY_VERIFY(box.findChild<QMenu*>());
    QMenu* menu = box.findChild<QMenu*>();
    QCOMPARE(asked, QList<int>{6});
    // Guards the entries read by index below, the last of which is number 2.
    QVERIFY(menu->actions().size() > 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Extra"));
    QVERIFY(menu->actions().at(1)->isSeparator());
    // The box's own items follow.
    QCOMPARE(menu->actions().at(2)->text().remove(u'&').section(u'\t', 0, 0), QStringLiteral("Undo"));
    // The right click opens the menu without moving the caret.
    QCOMPARE(box.cursorPosition(), 12);
    menu->close();
    QTRY_VERIFY(!box.findChild<QMenu*>());

    // The Menu key asks about the caret: the event the window system makes of the key (under X11; the
    // offscreen platform makes none).
    auto menuKey = [&box] {
        // The reason given is the keyboard, so the box must use the caret's position, 12, and not
        // the point, which lies near the start of the text.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(3, 3), box.mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(&box, &event);
    };
    menuKey();
    QTRY_VERIFY(box.findChild<QMenu*>());
    QCOMPARE(asked, (QList<int>{6, 12}));
    box.findChild<QMenu*>()->close();
    QTRY_VERIFY(!box.findChild<QMenu*>());

    // Without an item to add, no separator stands first.
    box.setContextMenuAdditions([](QMenu&, int) {});
    menuKey();
    QTRY_VERIFY(box.findChild<QMenu*>());
    // The callback is set but adds nothing, so the separator has to depend on whether items were
    // added, not on whether there is a callback.
    QVERIFY(!box.findChild<QMenu*>()->actions().constFirst()->isSeparator());
    box.findChild<QMenu*>()->close();
}

void tst_EntryEditBox::replacedTextIsOneStepOfUndo()
{
    ShownBox shown;
    QVERIFY(shown.ready());
    EntryEditBox& box = shown.box;
    // Typed, not set, so that there is a step of typing in the history for the replacement to stay
    // apart from.
    QTest::keyClicks(&box, QStringLiteral("Hold teh ridge"));
    // Connected after the typing, so it counts the replacement alone. One signal shows that the
    // removal and the insertion are reported together.
    QSignalSpy edited(&box, &EntryEditBox::textEdited);
    box.replaceText(5, 3, QStringLiteral("their"));
    QCOMPARE(box.text(), QStringLiteral("Hold their ridge"));
    // The caret goes to the end of the new word: 5 plus its 5 letters.
    QCOMPARE(box.cursorPosition(), 10);
    QVERIFY(!box.hasSelectedText());
    QCOMPARE(edited.size(), 1);

    // Undo takes back the replacement alone, then the typing before it.
    box.undo();
    QCOMPARE(box.text(), QStringLiteral("Hold teh ridge"));
    box.undo();
    QCOMPARE(box.text(), QString());
    // One redo for the typing and one for the replacement: the two steps also stay separate on the
    // way forward.
    box.redo();
    box.redo();
    QCOMPARE(box.text(), QStringLiteral("Hold their ridge"));

    // Typing after it is a step of its own too.
    QTest::keyClicks(&box, QStringLiteral("s"));
    box.undo();
    QCOMPARE(box.text(), QStringLiteral("Hold their ridge"));

    // A span outside the text, or a read-only box, changes nothing.
    box.replaceText(14, 5, QStringLiteral("x"));
    // The text is 16 characters long. The span above, 14 and 5, would end at 19, and this one
    // starts before the text; neither is cut to fit.
    box.replaceText(-1, 2, QStringLiteral("x"));
    QCOMPARE(box.text(), QStringLiteral("Hold their ridge"));
    box.setReadOnly(true);
    box.replaceText(0, 4, QStringLiteral("Keep"));
    QCOMPARE(box.text(), QStringLiteral("Hold their ridge"));
}

// Makes a main() that creates the application object and runs the class. The moc output is
// included after it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(tst_EntryEditBox)
#include "tst_EntryEditBox.moc"
