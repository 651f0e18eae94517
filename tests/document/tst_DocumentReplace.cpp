// Text replaced inside the entries of a document: the texts as the windows show them, glyphs for control
// bytes; Replace all as one undo step that names its count; a replacement the page cannot hold, or one too
// long for an entry, refused before any entry changes; marks and checks following the new texts.

#include "TableDocument.h"

#include "table/Limits.h"
#include "core/TestBytes.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using quorvel::EntryMark;
using quorvel::FileKind;
using quorvel::StringTable;

namespace {

QList<QByteArray> entriesOf(const TableDocument& document)
{
    QList<QByteArray> entries;
    for (int i = 0; i < document.count(); ++i)
        entries.append(document.table().entry(i));
    return entries;
}

} // namespace

class tst_DocumentReplace : public QObject {
    Q_OBJECT
private slots:
    void replaceAllIsOneUndoStep();
    void oneEntryIsNamedByItsIndex();
    void replacesOnlyTheRange();
    void glyphsFindAndWriteTheirBytes();
    void refusesBeforeAnyEntryChanges_data();
    void refusesBeforeAnyEntryChanges();
    void marksAndChecksFollow();
    void nextEntryHolding_data();
    void nextEntryHolding();
};

void tst_DocumentReplace::replaceAllIsOneUndoStep()
{
    TableDocument document;
    const QList<QByteArray> before = {"Tank", "Rifle", "Light tank", "TANK trap", "Tankard"};
    document.reset(tableOf(before), QStringLiteral("/tables/units.eng"), FileKind::IngameStrings);
    const TableDocument::ReplaceOutcome outcome = document.replaceText(
        document.textInEntries(QStringLiteral("tank"), false), QStringLiteral("Panzer"), 0, document.count() - 1);
    QVERIFY(!outcome.refused());
    QCOMPARE(outcome.entries, 4);
    const QList<QByteArray> after = {"Panzer", "Rifle", "Light Panzer", "Panzer trap", "Panzerard"};
    QCOMPARE(entriesOf(document), after);
    QCOMPARE(document.undoStack().count(), 1);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Replace in 4 entries"));
    QVERIFY(document.isModified());

    document.undoStack().undo();
    QCOMPARE(entriesOf(document), before);
    QVERIFY(!document.isModified());
    QCOMPARE(document.redoCaption(), QStringLiteral("Redo Replace in 4 entries"));
    document.undoStack().redo();
    QCOMPARE(entriesOf(document), after);

    // Nothing to replace is no step at all.
    const TableDocument::ReplaceOutcome none = document.replaceText(
        document.textInEntries(QStringLiteral("tank"), true), QStringLiteral("x"), 0, document.count() - 1);
    QCOMPARE(none.entries, 0);
    QVERIFY(!none.refused());
    QCOMPARE(document.undoStack().count(), 1);
}

void tst_DocumentReplace::oneEntryIsNamedByItsIndex()
{
    TableDocument document;
    document.reset(tableOf({"a", "b", "c"}), QString(), FileKind::IngameStrings);
    QCOMPARE(document.replaceText(document.textInEntries(QStringLiteral("c"), true), QStringLiteral("d"), 0, 2).entries,
             1);
    QCOMPARE(document.undoCaption(), QStringLiteral("Undo Replace in entry 2"));
}

void tst_DocumentReplace::replacesOnlyTheRange()
{
    TableDocument document;
    document.reset(tableOf({"x1", "x2", "x3", "x4"}), QString(), FileKind::IngameStrings);
    QSignalSpy changed(&document, &TableDocument::entryChanged);
    QCOMPARE(document.replaceText(document.textInEntries(QStringLiteral("x"), true), QStringLiteral("y"), 1, 2).entries,
             2);
    QCOMPARE(entriesOf(document), (QList<QByteArray>{"x1", "y2", "y3", "x4"}));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(changed.at(1).at(0).toInt(), 2);

    // Undo and redo tell of the step once, with the first entry it changed, for the window to select; not
    // once for every entry, which would select each in turn.
    QSignalSpy stepped(&document, &TableDocument::historyStepped);
    document.undoStack().undo();
    document.undoStack().redo();
    QCOMPARE(stepped.size(), 2);
    QCOMPARE(stepped.at(0).at(0).toInt(), 1);
    QCOMPARE(stepped.at(1).at(0).toInt(), 1);
}

void tst_DocumentReplace::glyphsFindAndWriteTheirBytes()
{
    TableDocument document;
    document.reset(tableOf({"one\rtwo", "three four"}), QString(), FileKind::IngameStrings);
    const QString lineBreak{QChar(quorvel::CodePage::kLineBreakGlyph)};
    // The bent arrow the edit box shows for 0x0D finds 0x0D, and written as a replacement it is 0x0D again.
    QCOMPARE(document.replaceText(document.textInEntries(lineBreak, true), QStringLiteral(" "), 0, 1).entries, 1);
    QCOMPARE(document.table().entry(0), QByteArray("one two"));
    QCOMPARE(document.replaceText(document.textInEntries(QStringLiteral(" "), true), lineBreak, 0, 1).entries, 2);
    QCOMPARE(entriesOf(document), (QList<QByteArray>{"one\rtwo", "three\rfour"}));
    // A text the page cannot hold is in no entry.
    QCOMPARE(document.nextEntryHolding(document.textInEntries(QStringLiteral("\u03a9"), false), -1, true), -1);
}

void tst_DocumentReplace::refusesBeforeAnyEntryChanges_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("unencodable");
    QTest::addColumn<int>("tooLongEntry");
    // Omega is no character of windows-1252.
    QTest::newRow("a character the page lacks")
        << QByteArray("ab") << QStringLiteral("x\u03a9y") << QStringLiteral("\u03a9") << -1;
    QTest::newRow("a character beyond the first 65536")
        << QByteArray("ab") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600") << -1;
    // Entry 1 holds the text twice: one byte more at each place passes the limit, though entry 0 would fit.
    QTest::newRow("an entry too long") << (QByteArray(quorvel::kMaxEntryBytes - 2, 'z') + "aa") << QStringLiteral("bb")
                                       << QString() << 1;
}

void tst_DocumentReplace::refusesBeforeAnyEntryChanges()
{
    QFETCH(QByteArray, second);
    QFETCH(QString, replacement);
    QFETCH(QString, unencodable);
    QFETCH(int, tooLongEntry);
    TableDocument document;
    document.reset(tableOf({"a", second}), QString(), FileKind::IngameStrings);
    QSignalSpy changed(&document, &TableDocument::entryChanged);
    const TableDocument::ReplaceOutcome outcome =
        document.replaceText(document.textInEntries(QStringLiteral("a"), true), replacement, 0, 1);
    QVERIFY(outcome.refused());
    QCOMPARE(outcome.entries, 0);
    QCOMPARE(outcome.unencodable ? outcome.unencodable->character : QString(), unencodable);
    QCOMPARE(outcome.tooLongEntry, tooLongEntry);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(entriesOf(document), (QList<QByteArray>{"a", second}));
    QCOMPARE(document.undoStack().count(), 0);
    QVERIFY(!document.isModified());
}

void tst_DocumentReplace::marksAndChecksFollow()
{
    TableDocument document;
    document.reset(tableOf({"%d units lost", "no units"}), QString(), FileKind::IngameStrings);
    QSignalSpy typingShown(&document, &TableDocument::typingEntryChanged);
    // The edit box shows entry 0 with nothing typed: it is to show the new text.
    document.setTypingEntry(0);
    document.typing().setText(document.text(0), 0);
    QCOMPARE(document.replaceText(document.textInEntries(QStringLiteral("%d "), true), QString(), 0, 1).entries, 1);
    QVERIFY(document.marks(0).testFlag(EntryMark::Changed));
    QVERIFY(!document.marks(1).testFlag(EntryMark::Changed));
    // The placeholder the replacement took away is found as a commit would find it.
    QVERIFY(document.marks(0).testFlag(EntryMark::Problem));
    QCOMPARE(document.commitCheck(0).problems.size(), 1);
    QCOMPARE(typingShown.size(), 1);
    QCOMPARE(typingShown.at(0).at(0).toInt(), 0);
    document.undoStack().undo();
    QVERIFY(!document.marks(0).testFlag(EntryMark::Changed));
    QVERIFY(!document.marks(0).testFlag(EntryMark::Problem));
}

void tst_DocumentReplace::nextEntryHolding_data()
{
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("found");
    // Entries 1 and 3 hold "tank".
    QTest::newRow("none selected") << -1 << false << 1;
    QTest::newRow("after the selected") << 1 << false << 3;
    QTest::newRow("to the last, no further") << 3 << false << -1;
    QTest::newRow("from the first again") << 3 << true << 1;
    QTest::newRow("the selected one last") << 2 << true << 3;
}

void tst_DocumentReplace::nextEntryHolding()
{
    QFETCH(int, after);
    QFETCH(bool, wrap);
    QFETCH(int, found);
    TableDocument document;
    document.reset(tableOf({"rifle", "TANK", "jeep", "a tank", "boat"}), QString(), FileKind::IngameStrings);
    QCOMPARE(document.nextEntryHolding(document.textInEntries(QStringLiteral("tank"), false), after, wrap), found);

    TableDocument single;
    single.reset(tableOf({"tank"}), QString(), FileKind::IngameStrings);
    // With the walk round the table, the selected entry is the last one looked at.
    QCOMPARE(single.nextEntryHolding(single.textInEntries(QStringLiteral("tank"), false), 0, true), 0);
}

QTEST_GUILESS_MAIN(tst_DocumentReplace)
#include "tst_DocumentReplace.moc"
