/*
 * Drives a document through edits, loads, saves and a change of code page, and checks that the
 * list model built on it gives the matching rows, texts and marks. Changes go in through the
 * document and are read back through the model's data and signals, so the link between the two is
 * what is tested. Each test builds its own document first and the model on it second, so the model
 * is destroyed before the document it was built on. Signal spies are attached after the setup,
 * which keeps their counts to the step under test.
 */
#include "list/StringTableModel.h"

#include "table/StringTable.h"
#include "core/TestBytes.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using quorvel::FileKind;
using quorvel::StringTable;

namespace {

// The texts the model hands the list, row by row.
QStringList shownTexts(const QAbstractItemModel& model)
{
    // Goes through rowCount() and data() as a view would, so a wrong row count shows up as well as
    // a wrong text.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row, 0)).toString();
    return texts;
}

} // namespace

// Qt Test runs the private slots by name; a slot ending in _data fills the table for the slot it
// is named after, which then runs once per row. The class has no fields, so no state passes from
// one test to the next.
class tst_StringTableModel : public QObject {
    Q_OBJECT

private slots:
    void followsEveryEditOfTheDocument();
    void showsAtMostTheFirstCharacters_data();
    void showsAtMostTheFirstCharacters();
    void changedEntryUpdatesOnlyItsRow_data();
    void changedEntryUpdatesOnlyItsRow();
    void anotherCodePageShowsEveryRowAnew();
    void marksChangedWithoutATextUpdateTheirRows();
};

void tst_StringTableModel::followsEveryEditOfTheDocument()
{
    TableDocument document;
    StringTableModel model(document);
    // The tester checks the model's contract on every signal, and fails the test on a breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The tester is attached while the model is still empty, so the step from no rows to one is
    // checked too.
    QCOMPARE(model.rowCount(), 0);

    QVERIFY(document.appendEntry("Alpha"));
    QVERIFY(document.appendEntry("Bravo"));
    QVERIFY(document.appendEntry("Charlie"));
    QCOMPARE(shownTexts(model), (QStringList{"Alpha", "Bravo", "Charlie"}));
    // A list: no row has rows of its own.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    // One byte, E9, must come back as the single character U+00E9.
    QVERIFY(document.setEntry(1, "Caf\xe9"));
    QCOMPARE(shownTexts(model), (QStringList{"Alpha", QString::fromUtf8("Caf\u00e9"), "Charlie"}));
    document.removeEntry(0);
    // Removing row 0 moved the others up: the accented entry is now at 0 and Charlie at 1, so this
    // takes Charlie.
    document.removeEntry(1);
    QCOMPARE(shownTexts(model), QStringList{QString::fromUtf8("Caf\u00e9")});

    // A load replaces the whole table in one reset.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.eng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({"One", "Two", "Three", "Four"})).value());
    // Closed before the load, so that no bytes are still waiting in the file's buffer.
    file.close();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(document.load(path), std::nullopt);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(shownTexts(model), (QStringList{"One", "Two", "Three", "Four"}));

    // Down to nothing and back.
    while (!document.isEmpty())
        document.removeEntry(document.count() - 1);
    QCOMPARE(model.rowCount(), 0);
    document.reset(tableOf({"Zulu"}), path, FileKind::IngameStrings);
    QCOMPARE(shownTexts(model), QStringList{"Zulu"});
    // An empty entry is still an entry: it takes a row and shows an empty text.
    QVERIFY(document.appendEntry(QByteArray()));
    QCOMPARE(shownTexts(model), (QStringList{"Zulu", ""}));
}

void tst_StringTableModel::showsAtMostTheFirstCharacters_data()
{
    QTest::addColumn<int>("length");
    // The lengths around the limit catch a cut that is off by one in either direction.
    QTest::newRow("one short of the limit") << int(StringTableModel::kMaxShownChars - 1);
    QTest::newRow("at the limit") << int(StringTableModel::kMaxShownChars);
    QTest::newRow("one beyond the limit") << int(StringTableModel::kMaxShownChars + 1);
    QTest::newRow("a million characters") << 1000000;
}

void tst_StringTableModel::showsAtMostTheFirstCharacters()
{
    QFETCH(int, length);
    // Bytes of every value but NUL, so that a shift or a wrong code page shows.
    QByteArray entry(length, Qt::Uninitialized);
    // i % 255 runs from 0 to 254, so the bytes run from 1 to 255 and start again at 1 when i is
    // 255.
    for (int i = 0; i < length; ++i)
        entry[i] = char(1 + i % 255);
    TableDocument document;
    document.reset(tableOf({"short", entry}), QString(), FileKind::Unknown);
    StringTableModel model(document);
    const QString shown = model.data(model.index(1, 0)).toString();
    // One byte shows as one character here, so the entry's length can be compared with the limit
    // directly: at one beyond the limit, exactly one character is dropped.
    QCOMPARE(shown.size(), qMin(qsizetype(length), StringTableModel::kMaxShownChars));
    // The expected text is the start of the document's own full text, so this checks where the cut
    // falls and not the decoding.
    QCOMPARE(shown, document.text(1).first(shown.size()));
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("short"));
}

void tst_StringTableModel::changedEntryUpdatesOnlyItsRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("updated");
    QTest::newRow("first row") << 0 << QByteArray("Zulu") << true;
    QTest::newRow("middle row") << 2 << QByteArray("Zulu") << true;
    QTest::newRow("last row") << 4 << QByteArray("Zulu") << true;
    QTest::newRow("the same bytes") << 2 << QByteArray("Charlie") << false;
    // The size is given because a QByteArray built from the bare literal would end at the NUL: 7
    // letters, the NUL and 2 more bytes make 10. What follows the NUL does not count as a change.
    QTest::newRow("the same bytes before a NUL") << 2 << QByteArray("Charlie\0ss", 10) << false;
}

void tst_StringTableModel::changedEntryUpdatesOnlyItsRow()
{
    QFETCH(int, row);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, updated);
    TableDocument document;
    document.reset(tableOf({"Alpha", "Bravo", "Charlie", "Delta", "Echo"}), QString(), FileKind::Unknown);
    StringTableModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // setEntry answers whether the entry changed, and the model must signal exactly when it does.
    QCOMPARE(document.setEntry(row, bytes), updated);
    QCOMPARE(changes.count(), updated ? 1 : 0);
    if (updated) {
        // The first two arguments of dataChanged are the corners of the changed range; both on the
        // same index means a single row.
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>(), model.index(row, 0));
        QCOMPARE(changes.at(0).at(1).value<QModelIndex>(), model.index(row, 0));
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{Qt::DisplayRole});
        QCOMPARE(model.data(model.index(row, 0)).toString(), QString::fromLatin1(bytes));
    }
    QCOMPARE(layouts.count(), 0);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(model.rowCount(), 5);
}

void tst_StringTableModel::anotherCodePageShowsEveryRowAnew()
{
    TableDocument document;
    StringTableModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    document.reset(tableOf({"f\x81r", "\x10\r", "plain"}), QStringLiteral("x.ger"), FileKind::IngameStrings);
    // Byte 81 shows as U+0081 before the change of page and as U+00FC under IBM437. The control
    // bytes 10 and 0D show as the same symbols under both, so the second row's text stays the
    // same.
    QCOMPARE(shownTexts(model), (QStringList{QStringLiteral("f\u0081r"), QStringLiteral("\u25BA\u21B5"), "plain"}));
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy changeState(&document, &TableDocument::changeStateChanged);

    document.setCodePage(quorvel::CodePage("IBM437"));
    QCOMPARE(shownTexts(model), (QStringList{QStringLiteral("f\u00FCr"), QStringLiteral("\u25BA\u21B5"), "plain"}));
    // One signal for all the rows, none of them moved, no byte and no change state touched.
    QCOMPARE(dataChanged.size(), 1);
    QCOMPARE(dataChanged.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(dataChanged.at(0).at(1).toModelIndex().row(), 2);
    // The page decides how bytes are shown, not what is stored, so the entry must still hold byte
    // 81.
    QCOMPARE(document.table().entry(0), QByteArray("f\x81r"));
    QVERIFY(changeState.isEmpty());
    QVERIFY(!document.isModified());

    // The same page again is no change.
    document.setCodePage(quorvel::CodePage("IBM437"));
    QCOMPARE(dataChanged.size(), 1);
}

void tst_StringTableModel::marksChangedWithoutATextUpdateTheirRows()
{
    QTemporaryDir dir;
    TableDocument document;
    document.reset(tableOf({"Alpha", "Bravo", "Charlie", "Delta"}), QString(), FileKind::Unknown);
    StringTableModel model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Two neighbouring rows are changed between two untouched ones, so a range that is too wide or
    // too narrow shows in the corners checked below.
    QVERIFY(document.setEntry(1, "Zulu"));
    QVERIFY(document.setEntry(2, "Yankee"));
    const auto marks = [&model](int row) {
        return model.data(model.index(row, 0), StringTableModel::EntryMarksRole).value<quorvel::EntryMarks>();
    };
    QCOMPARE(marks(1), quorvel::EntryMarks(quorvel::EntryMark::Changed));
    QCOMPARE(marks(0), quorvel::EntryMarks());

    // A save takes the marks off the changed rows only, in one signal, and leaves the texts alone.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // An empty result means the save succeeded.
    QVERIFY(!document.saveAs(dir.filePath(QStringLiteral("table.eng")), quorvel::SaveFormat::IngameStrings));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
    QCOMPARE(changes.at(0).at(1).value<QModelIndex>(), model.index(2, 0));
    const QList<int> roles = changes.at(0).at(2).value<QList<int>>();
    QVERIFY(roles.contains(StringTableModel::EntryMarksRole));
    QVERIFY(roles.contains(Qt::BackgroundRole));
    QVERIFY(!roles.contains(Qt::DisplayRole));
    QCOMPARE(marks(1), quorvel::EntryMarks());
    // An invalid value leaves the view to draw its usual background.
    QVERIFY(!model.data(model.index(1, 0), Qt::BackgroundRole).isValid());

    // Saved again unchanged, no row changes its marks.
    changes.clear();
    QVERIFY(!document.saveAs(dir.filePath(QStringLiteral("table.eng")), quorvel::SaveFormat::IngameStrings));
    QCOMPARE(changes.count(), 0);
}

// The model is read without a view, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(tst_StringTableModel)
#include "tst_StringTableModel.moc"
