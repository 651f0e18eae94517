#include "TableDocument.h"

#include "core/TestBytes.h"
#include "text/CodePage.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using HistoryStep = TableDocument::HistoryStep;

namespace {

// A document of three entries with entry 1 open for typing, as the window leaves it once the entry is
// selected and the edit box shows it; the edit box follows a change of its entry, as the window has it.
void openTable(TableDocument& document)
{
    document.reset(tableOf({"Alpha", "Bravo", "Charlie"}), QString(), quorvel::FileKind::IngameStrings);
    document.setTypingEntry(1);
    document.typing().setText(document.text(1), 0);
    QObject::connect(&document, &TableDocument::typingEntryChanged, &document,
                     [&document](int index) { document.typing().setText(document.text(index), 0); });
}

} // namespace

class tst_DocumentTyping : public QObject {
    Q_OBJECT

private slots:
    void holdsTypingWhileTheTextIsNotTheEntrys_data();
    void holdsTypingWhileTheTextIsNotTheEntrys();
    void holdsTypingFollowsChangesUnderTheTyping_data();
    void holdsTypingFollowsChangesUnderTheTyping();
    void keepTypingStoresUpToTheFirstNulAsOneStep();
    void keepTypingRefusesACharacterThePageCannotHold_data();
    void keepTypingRefusesACharacterThePageCannotHold();
    void undoTakesBackTypingBeforeTheTable();
    void redoGivesBackTypingBeforeTheTable();
    void withNoEntrySelectedOnlyTheTableIsUndone();
    void aCodePageChangeCarriesTypingOver_data();
    void aCodePageChangeCarriesTypingOver();
    void leftTypingComesBackWithUndo();
    void leftTypingWaitsForTheEditsMadeSince();
    void redoNeverReplacesTyping();
    void aChangeBehindTheEditBoxIsShown();
};

void tst_DocumentTyping::holdsTypingWhileTheTextIsNotTheEntrys_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<bool>("unsavedWork");

    QTest::newRow("the entry's text") << 1 << QStringLiteral("Bravo") << false << false;
    QTest::newRow("typed") << 1 << QStringLiteral("Bravissimo") << true << true;
    QTest::newRow("emptied") << 1 << QString() << true << true;
    QTest::newRow("no entry selected") << -1 << QStringLiteral("Bravissimo") << false << false;
    // Left behind by a removal the window has not followed yet.
    QTest::newRow("entry past the end") << 3 << QStringLiteral("Bravissimo") << false << false;
}

void tst_DocumentTyping::holdsTypingWhileTheTextIsNotTheEntrys()
{
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QFETCH(bool, unsavedWork);

    TableDocument document;
    openTable(document);
    document.setTypingEntry(entry);
    document.typing().setText(text, 0);
    QCOMPARE(document.holdsTyping(), holds);
    QCOMPARE(document.holdsUnsavedWork(), unsavedWork);
    QVERIFY(!document.isModified());
}

// What the table or the page does under the typing, which stays as typed: the edit box is not told here.
enum class ChangeUnderTyping { EntryEdited, EntryEditUndone, EntryRemovedBefore, TableRead, CodePageChanged };
Q_DECLARE_METATYPE(ChangeUnderTyping)

void tst_DocumentTyping::holdsTypingFollowsChangesUnderTheTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<ChangeUnderTyping>("change");
    QTest::addColumn<bool>("holdsBefore");
    QTest::addColumn<bool>("holdsAfter");

    QTest::newRow("entry edited away from the typing")
        << QStringLiteral("Bravo") << ChangeUnderTyping::EntryEdited << false << true;
    QTest::newRow("entry edited to the typing")
        << QStringLiteral("Bravissimo") << ChangeUnderTyping::EntryEdited << true << false;
    QTest::newRow("an edit of the entry undone")
        << QStringLiteral("Bravo") << ChangeUnderTyping::EntryEditUndone << true << false;
    QTest::newRow("an entry before it removed")
        << QStringLiteral("Charlie") << ChangeUnderTyping::EntryRemovedBefore << true << false;
    QTest::newRow("another table read") << QStringLiteral("Delta") << ChangeUnderTyping::TableRead << true << false;
    QTest::newRow("another code page") << QStringLiteral("Caf\u00E9") << ChangeUnderTyping::CodePageChanged << false
                                       << true;
}

void tst_DocumentTyping::holdsTypingFollowsChangesUnderTheTyping()
{
    QFETCH(QString, typed);
    QFETCH(ChangeUnderTyping, change);
    QFETCH(bool, holdsBefore);
    QFETCH(bool, holdsAfter);

    TableDocument document;
    document.reset(tableOf({"Alpha", "Bravo", "Caf\xE9", "Charlie"}), QString(), quorvel::FileKind::IngameStrings);
    const bool typesInEntry2 =
        change == ChangeUnderTyping::CodePageChanged || change == ChangeUnderTyping::EntryRemovedBefore;
    const int entry = typesInEntry2 ? 2 : 1;
    if (change == ChangeUnderTyping::EntryEditUndone)
        QVERIFY(document.setEntry(1, "Bravissimo"));
    document.setTypingEntry(entry);
    document.typing().setText(typed, 0);
    // Asked before the change, as the menus ask at every key, and again after it.
    QCOMPARE(document.holdsTyping(), holdsBefore);
    switch (change) {
    case ChangeUnderTyping::EntryEdited:
        QVERIFY(document.setEntry(1, "Bravissimo"));
        break;
    case ChangeUnderTyping::EntryEditUndone:
        document.undoStack().undo();
        break;
    case ChangeUnderTyping::EntryRemovedBefore:
        document.removeEntry(0);
        QCOMPARE(document.typingEntry(), 1);
        document.setTypingEntry(2);
        break;
    case ChangeUnderTyping::TableRead:
        document.reset(tableOf({"Alpha", "Delta"}), QString(), quorvel::FileKind::IngameStrings);
        document.setTypingEntry(1);
        break;
    case ChangeUnderTyping::CodePageChanged:
        document.setCodePage(quorvel::CodePage("IBM437"));
        break;
    }
    QCOMPARE(document.holdsTyping(), holdsAfter);
}

void tst_DocumentTyping::keepTypingStoresUpToTheFirstNulAsOneStep()
{
    TableDocument document;
    openTable(document);
    document.typing().moveCaret(5, false);
    document.typing().insert(QStringLiteral("!"));
    QVERIFY(document.typing().canUndo());

    QCOMPARE(document.keepTyping(), std::nullopt);
    QCOMPARE(document.table().entry(1), QByteArray("Bravo!"));
    QCOMPARE(document.undoStack().count(), 1);
    QVERIFY(document.isModified());
    // Kept, the typing is the table's to undo: the edit box's history is gone.
    QVERIFY(!document.typing().canUndo());
    QCOMPARE(document.nextUndo(), HistoryStep::TableEdit);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Edit of 1"));

    // Keeping the same bytes again is no step of its own.
    document.typing().setText(document.text(1), 0);
    QCOMPARE(document.keepTyping(), std::nullopt);
    QCOMPARE(document.undoStack().count(), 1);

    // The table stores up to the first NUL, and only that is checked: what follows need not fit the page.
    document.typing().setText(QStringLiteral("Bravo?") + QChar(u'\0') + QStringLiteral("\u0416"), 0);
    QCOMPARE(document.keepTyping(), std::nullopt);
    QCOMPARE(document.table().entry(1), QByteArray("Bravo?"));
    QCOMPARE(document.undoStack().count(), 2);
}

void tst_DocumentTyping::keepTypingRefusesACharacterThePageCannotHold_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qsizetype>("at");
    QTest::addColumn<QString>("character");

    QTest::newRow("Greek in 1252") << QStringLiteral("Br\u03A9vo") << qsizetype(2) << QStringLiteral("\u03A9");
    QTest::newRow("beyond the first 65536, two halves")
        << (QStringLiteral("Bra") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("vo")) << qsizetype(3)
        << QString::fromUcs4(U"\U0001F600");
    // The first character the page cannot hold is named, after any number it can.
    QTest::newRow("after accented ones") << QStringLiteral("\u00E9t\u00E9 \u0416") << qsizetype(4)
                                         << QStringLiteral("\u0416");
}

void tst_DocumentTyping::keepTypingRefusesACharacterThePageCannotHold()
{
    QFETCH(QString, typed);
    QFETCH(qsizetype, at);
    QFETCH(QString, character);

    TableDocument document;
    openTable(document);
    document.typing().setText(typed, 0);
    const std::optional<TableDocument::UnencodableCharacter> refused = document.keepTyping();
    QVERIFY(refused);
    QCOMPARE(refused->at, at);
    QCOMPARE(refused->length, character.size());
    QCOMPARE(refused->character, character);
    // The entry keeps its text and the typing stays as typed.
    QCOMPARE(document.table().entry(1), QByteArray("Bravo"));
    QCOMPARE(document.undoStack().count(), 0);
    QCOMPARE(document.typing().text(), typed);
    QVERIFY(document.holdsTyping());
}

void tst_DocumentTyping::undoTakesBackTypingBeforeTheTable()
{
    TableDocument document;
    openTable(document);
    QCOMPARE(document.nextUndo(), HistoryStep::Nothing);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo"));

    QVERIFY(document.setEntry(0, "Able"));
    QCOMPARE(document.nextUndo(), HistoryStep::TableEdit);

    document.typing().insert(QStringLiteral("x"));
    QCOMPARE(document.nextUndo(), HistoryStep::Typing);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Typing"));

    // A text set with no history (a paste the validator rewrote, a text carried to another page) is undone
    // as a whole, back to the entry's text, before the table edit behind it.
    document.typing().setText(QStringLiteral("Rewritten"), 0);
    QCOMPARE(document.nextUndo(), HistoryStep::TypingAsWhole);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Typing"));

    document.typing().setText(document.text(1), 0);
    QCOMPARE(document.nextUndo(), HistoryStep::TableEdit);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Edit of 0"));
}

void tst_DocumentTyping::redoGivesBackTypingBeforeTheTable()
{
    TableDocument document;
    openTable(document);
    QCOMPARE(document.nextRedo(), HistoryStep::Nothing);
    QCOMPARE(document.redoCaption(), QStringLiteral("Redo"));

    QVERIFY(document.setEntry(0, "Able"));
    document.undoStack().undo();
    QCOMPARE(document.nextRedo(), HistoryStep::TableEdit);
    QCOMPARE(document.redoCaption(), QStringLiteral("Redo Edit of 0"));

    document.typing().insert(QStringLiteral("x"));
    document.typing().undo();
    QCOMPARE(document.nextRedo(), HistoryStep::Typing);
    QCOMPARE(document.redoCaption(), QStringLiteral("Redo Typing"));
}

void tst_DocumentTyping::withNoEntrySelectedOnlyTheTableIsUndone()
{
    TableDocument document;
    openTable(document);
    QVERIFY(document.setEntry(2, "Charly"));
    document.typing().insert(QStringLiteral("x"));
    document.typing().undo();
    // The edit box is read-only then: its history is not offered.
    document.setTypingEntry(-1);
    QCOMPARE(document.nextUndo(), HistoryStep::TableEdit);
    QCOMPARE(document.nextRedo(), HistoryStep::Nothing);
    QCOMPARE(document.keepTyping(), std::nullopt);
    QCOMPARE(document.undoStack().count(), 1);
}

void tst_DocumentTyping::aCodePageChangeCarriesTypingOver_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("carried");

    // The same bytes: E9 is é in 1252 and Θ in 437.
    QTest::newRow("as the same bytes") << QStringLiteral("Bravé") << std::optional<QString>(QStringLiteral("BravΘ"));
    // 1252 cannot hold Ж: kept as typed, for Enter to refuse in the new page if that cannot hold it either.
    QTest::newRow("as typed") << QStringLiteral("BraЖ") << std::optional<QString>(QStringLiteral("BraЖ"));
    QTest::newRow("no typing") << QStringLiteral("Bravo") << std::optional<QString>();
}

void tst_DocumentTyping::aCodePageChangeCarriesTypingOver()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<QString>, carried);

    TableDocument document(quorvel::CodePage("windows-1252"));
    openTable(document);
    document.typing().setText(typed, 0);
    QCOMPARE(document.setCodePage(quorvel::CodePage("IBM437")), carried);
    QCOMPARE(document.codePage().name(), QByteArray("IBM437"));
    QCOMPARE(document.table().entry(1), QByteArray("Bravo"));
}

void tst_DocumentTyping::leftTypingComesBackWithUndo()
{
    TableDocument document;
    openTable(document);
    document.typing().insert(QStringLiteral("x"));
    // Leaving the entry without Enter drops the typing from the edit box, not from the history.
    QVERIFY(document.setTypingEntry(2));
    document.typing().setText(document.text(2), 0);
    QCOMPARE(document.table().entry(1), QByteArray("Bravo"));
    QCOMPARE(document.nextUndo(), HistoryStep::DroppedTyping);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Typing in 1"));
    const TableDocument::DroppedTyping dropped = document.takeDroppedTyping();
    QCOMPARE(dropped.entry, 1);
    QCOMPARE(dropped.text, QStringLiteral("xBravo"));
    QCOMPARE(document.nextUndo(), HistoryStep::Nothing);

    // Leaving an entry as it was drops nothing.
    QVERIFY(!document.setTypingEntry(0));
    document.typing().setText(document.text(0), 0);
    QCOMPARE(document.droppedTyping(), nullptr);
    // Nor does a new page, which carries the typing over.
    document.setTypingEntry(1);
    document.typing().setText(QStringLiteral("Bravé"), 0);
    connect(&document, &TableDocument::codePageChanged, &document,
            [&document] { QVERIFY(!document.setTypingEntry(1)); });
    QVERIFY(document.setCodePage(quorvel::CodePage("IBM437")));
    QCOMPARE(document.droppedTyping(), nullptr);
    // A new table forgets what was left in the old one.
    document.setTypingEntry(2);
    QVERIFY(document.droppedTyping());
    document.reset(tableOf({"Other"}), QString(), quorvel::FileKind::IngameStrings);
    QCOMPARE(document.droppedTyping(), nullptr);
    QCOMPARE(document.typingEntry(), -1);
    QCOMPARE(document.nextUndo(), HistoryStep::Nothing);
}

void tst_DocumentTyping::leftTypingWaitsForTheEditsMadeSince()
{
    TableDocument document;
    openTable(document);
    QVERIFY(document.setEntry(0, "Able"));
    document.typing().insert(QStringLiteral("x"));
    QVERIFY(document.setTypingEntry(2));
    document.typing().setText(document.text(2), 0);
    QVERIFY(document.setEntry(2, "Charly"));
    // Undo goes back through the history in order: the edit made after the typing was left, the typing,
    // then the edit before it.
    QCOMPARE(document.nextUndo(), HistoryStep::TableEdit);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Edit of 2"));
    document.undoStack().undo();
    QCOMPARE(document.nextUndo(), HistoryStep::DroppedTyping);
    QCOMPARE(document.takeDroppedTyping().entry, 1);
    QCOMPARE(document.nextUndo(), HistoryStep::TableEdit);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Edit of 0"));

    // An entry added before the one typed in keeps the typing with its entry.
    TableDocument shifted;
    openTable(shifted);
    shifted.typing().insert(QStringLiteral("y"));
    shifted.removeEntry(0);
    QCOMPARE(shifted.typingEntry(), 0);
    QVERIFY(shifted.holdsTyping());
    QVERIFY(shifted.setTypingEntry(1));
    QCOMPARE(shifted.droppedTyping()->entry, 0);
}

void tst_DocumentTyping::redoNeverReplacesTyping()
{
    TableDocument document;
    openTable(document);
    QVERIFY(document.setEntry(0, "Able"));
    document.undoStack().undo();
    QCOMPARE(document.nextRedo(), HistoryStep::TableEdit);
    document.typing().setText(QStringLiteral("Typed"), 0);
    QCOMPARE(document.nextRedo(), HistoryStep::Nothing);
    QCOMPARE(document.redoCaption(), QStringLiteral("Redo"));
    document.typing().setText(document.text(1), 0);
    QCOMPARE(document.nextRedo(), HistoryStep::TableEdit);
}

void tst_DocumentTyping::aChangeBehindTheEditBoxIsShown()
{
    TableDocument document;
    openTable(document);
    QSignalSpy shown(&document, &TableDocument::typingEntryChanged);
    QVERIFY(document.setEntry(1, "Bravissimo"));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 1);
    QCOMPARE(document.typing().text(), QStringLiteral("Bravissimo"));
    QVERIFY(!document.holdsTyping());
    // Not another entry's change, nor one over typing, which the edit box keeps.
    QVERIFY(document.setEntry(0, "Able"));
    document.typing().setText(QStringLiteral("Typed"), 0);
    document.undoStack().undo();
    document.undoStack().undo();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(document.typing().text(), QStringLiteral("Typed"));
}

QTEST_GUILESS_MAIN(tst_DocumentTyping)
#include "tst_DocumentTyping.moc"
