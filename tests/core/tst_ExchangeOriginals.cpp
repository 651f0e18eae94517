// What an exchange file says beside its entries, as the editor needs it to open the file and write it back:
// the originals the entries translate, and the code page their texts are for.

#include "TestBytes.h"

#include "exchange/CsvTable.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/JsonTable.h"
#include "exchange/PoTable.h"
#include "text/CodePage.h"

#include <QTest>

using namespace quorvel;

// Lets the enum be a test column: addColumn and QFETCH pass values through Qt's metatype system.
// The macro specialises a global template, so it stands outside any namespace and names the type
// in full.
Q_DECLARE_METATYPE(quorvel::ExchangeFormat)

class tst_ExchangeOriginals : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
    // each row, so the two names must change together.
    void originalsComeBackAsWritten_data();
    void originalsComeBackAsWritten();
    void csvWithoutReferenceColumnHasNoOriginals();
    void poNamesItsSourceFile();
    void poOriginalsKeptOnlyWhenAsked_data();
    void poOriginalsKeptOnlyWhenAsked();
    void codePageNamedInTheFile_data();
    void codePageNamedInTheFile();
};

void tst_ExchangeOriginals::originalsComeBackAsWritten_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QList<QByteArray>>("expected");
    // The reference is one entry short: CSV leaves that field empty, PO keys the message by the entry.
    QTest::newRow("CSV") << ExchangeFormat::Csv << QList<QByteArray>{"Hello", "\r\x10 arrow", "Hello", ""};
    // The fourth entry has no original, so its own text "Extra" comes back as one, where CSV gives
    // an empty text.
    QTest::newRow("PO") << ExchangeFormat::Po << QList<QByteArray>{"Hello", "\r\x10 arrow", "Hello", "Extra"};
}

// Writes a table together with its reference, reads the bytes back by the reader for the format,
// and compares both the entries and the originals.
void tst_ExchangeOriginals::originalsComeBackAsWritten()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QList<QByteArray>, expected);
    const CodePage page("IBM437");
    // A repeated original and control bytes, where a careless key or escape would go wrong.
    const StringTable reference = tableOf({"Hello", "\r\x10 arrow", "Hello"});
    // One entry longer than the reference. The space after \x10 matters in these literals: without
    // it the "a" of "arrow" would count as another hex digit.
    const StringTable table = tableOf({"Hallo", "\r\x10 Pfeil", "Hallo", "Extra"});
    const Result<QByteArray> written = writeExchange(format, table, page, &reference, QStringLiteral("game.eng"));
    QVERIFY(written);

    std::optional<StringTable> originals;
    // Only a starting value; both branches below replace it.
    Result<StringTable> read = StringTable();
    if (format == ExchangeFormat::Csv) {
        read = readCsvTable(written.value(), page, &originals);
    } else {
        PoReadNotes notes;
        read = readPoTable(written.value(), page, {}, &notes);
        originals = notes.originals;
    }
    QVERIFY2(read, read ? "" : qPrintable(read.error().description));
    QCOMPARE(read.value(), table);
    QVERIFY(originals);
    QCOMPARE(*originals, tableOf(expected));
}

void tst_ExchangeOriginals::csvWithoutReferenceColumnHasNoOriginals()
{
    const CodePage page;
    // Filled beforehand, so that the check below shows the reader clearing it: a reader that left
    // the argument alone would fail here.
    std::optional<StringTable> originals = tableOf({"left from before"});
    const Result<StringTable> read = readCsvTable(writeCsvTable(tableOf({"a", "b"}), page), page, &originals);
    QVERIFY(read);
    QVERIFY(!originals);
    // In any case and order, as a spreadsheet may leave the header.
    const Result<StringTable> reordered = readCsvTable("Reference;TEXT;Index\r\nA;a;0\r\n", page, &originals);
    QVERIFY(reordered);
    // The columns are found by their names: from the row A;a;0 the "a" under TEXT becomes entry 0
    // and the "A" under Reference its original.
    QCOMPARE(reordered.value(), tableOf({"a"}));
    QCOMPARE(originals, std::optional<StringTable>(tableOf({"A"})));
}

void tst_ExchangeOriginals::poNamesItsSourceFile()
{
    const CodePage page;
    const StringTable reference = tableOf({"One", "Two"});
    const Result<QByteArray> written = writePoTable(tableOf({"Eins", "Zwei"}), page, &reference, "conquer.eng");
    QVERIFY(written);
    PoReadNotes notes;
    QVERIFY(readPoTable(written.value(), page, {}, &notes));
    QCOMPARE(notes.sourceName, QStringLiteral("conquer.eng"));
}

void tst_ExchangeOriginals::poOriginalsKeptOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("keepOriginals");
    QTest::newRow("kept") << true;
    QTest::newRow("left out") << false;
}

// Dropping the originals may change nothing but the originals: the entries, the source name and
// the refusal of a broken msgid are the same in both rows.
void tst_ExchangeOriginals::poOriginalsKeptOnlyWhenAsked()
{
    QFETCH(bool, keepOriginals);
    const CodePage page;
    // Translated, untranslated, a repeat and an empty original.
    const StringTable reference = tableOf({"One", "Two", "One", ""});
    // Entry 1 equals its original, so its text must come back even when originals are not kept.
    // Entry 3 translates an empty original, though in PO an empty msgid marks the header.
    const StringTable table = tableOf({"Eins", "Two", "Eins", "Leer"});
    const Result<QByteArray> written = writePoTable(table, page, &reference, "conquer.eng");
    QVERIFY(written);
    PoReadOptions options;
    options.keepOriginals = keepOriginals;
    PoReadNotes notes;
    const Result<StringTable> read = readPoTable(written.value(), page, options, &notes);
    QVERIFY2(read, read ? "" : qPrintable(read.error().description));
    QCOMPARE(read.value(), table);
    // When not asked for, the originals stay an empty table rather than one of empty entries.
    QCOMPARE(notes.originals, keepOriginals ? reference : StringTable());
    QCOMPARE(notes.sourceName, QStringLiteral("conquer.eng"));

    // A msgid whose escape is broken fails the read whether its text is kept or not.
    const QByteArray brokenMsgid = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                   "#: conquer.eng:0\nmsgid \"One \\\\q\"\nmsgstr \"Eins\"\n";
    const Result<StringTable> broken = readPoTable(brokenMsgid, page, options);
    QVERIFY(!broken);
    QVERIFY2(broken.error().description.contains(QLatin1StringView("line 5")), qPrintable(broken.error().description));
}

void tst_ExchangeOriginals::codePageNamedInTheFile_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("named");
    const CodePage dos("IBM437");
    // The second entry looks like a header field naming another code page. A search through the
    // whole file could answer windows-1250; the name must come from where the format keeps it.
    const StringTable table = tableOf({"a", "X-Quorvel-Code-Page: windows-1250"});
    QTest::newRow("PO") << ExchangeFormat::Po << writePoTable(table, dos).value() << QByteArray("IBM437");
    QTest::newRow("JSON") << ExchangeFormat::Json << writeJsonExchange(table, dos) << QByteArray("IBM437");
    QTest::newRow("CSV") << ExchangeFormat::Csv << writeCsvTable(table, dos) << QByteArray("IBM437");
    // As a spreadsheet saves it again: a byte-order mark, the cell quoted, the empty cells after it.
    QTest::newRow("CSV from a spreadsheet")
        << ExchangeFormat::Csv << QByteArray("\xEF\xBB\xBF\"#quorvel codepage=IBM437\";;\r\nindex;text;;\r\n")
        << QByteArray("IBM437");
    // A bare array has no place for a key, so no code page is named.
    QTest::newRow("JSON array") << ExchangeFormat::Json << QByteArray("[\"a\"]") << QByteArray();
    QTest::newRow("CSV of the earlier form")
        << ExchangeFormat::Csv << QByteArray("index,text\r\n0,a\r\n") << QByteArray();
    QTest::newRow("PO without the field")
        << ExchangeFormat::Po << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n")
        << QByteArray();
    // Cut off after the key: a file that does not parse gives no name, and no failure either.
    QTest::newRow("not JSON") << ExchangeFormat::Json << QByteArray("{\"codepage\": ") << QByteArray();
}

void tst_ExchangeOriginals::codePageNamedInTheFile()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, named);
    const std::optional<QByteArray> found = exchangeCodePageName(format, bytes);
    QCOMPARE(found.value_or(QByteArray()), named);
    // The comparison above cannot tell a missing name from an empty one, as value_or makes both
    // empty. This one demands that a file naming nothing gives nullopt.
    QCOMPARE(found.has_value(), !named.isEmpty());
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_ExchangeOriginals)
#include "tst_ExchangeOriginals.moc"
