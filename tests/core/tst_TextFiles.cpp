/*
 * Feeds byte arrays to the NUL-separated reader, the text reader, the text writer and the loss
 * finder, and compares what comes back with entries or bytes written out by hand. Most tests come
 * as a pair: the _data method fills a table of rows, and Qt Test then runs the method of the same
 * name once per row, which fetches the columns by their names. Reader rows go from bytes to
 * entries and writer rows from entries to bytes, while the round-trip tests chain both directions.
 * Where loadTable is used, the file's kind has to be recognized correctly too. The last test has
 * no rows and builds its input around kMaxListEntries.
 */
#include "layouts/TableFile.h"
#include "TestBytes.h"
#include "layouts/TextFiles.h"
#include "layouts/TextSaveLoss.h"

#include <QTest>

using namespace quorvel;

class tst_TextFiles : public QObject {
    Q_OBJECT
private slots:
    void nulTestAndRecognition_data();
    void nulTestAndRecognition();
    void nulSeparatedReader_data();
    void nulSeparatedReader();
    void textReader_data();
    void textReader();
    void textWriter_data();
    void textWriter();
    void textRoundTrip_data();
    void textRoundTrip();
    void textWrittenBackReadsTheSame_data();
    void textWrittenBackReadsTheSame();
    void textSaveLossIsWhatALoadDoesNotGiveBack_data();
    void textSaveLossIsWhatALoadDoesNotGiveBack();
    void moreEntriesThanTheListHoldsFail();
};

namespace {

// Bytes that neither offset-table test claims: "AB" is a first cell far beyond any short file.
QByteArray notATable(int size, int nulAt = -1)
{
    // The filler holds no NUL, so the one at nulAt is the only one in the file. size must be at
    // least 2 and nulAt below size, because the writes index straight into the array.
    QByteArray file(size, 'x');
    file[0] = 'A';
    file[1] = 'B';
    if (nulAt >= 0)
        file[nulAt] = '\0';
    return file;
}

} // namespace

void tst_TextFiles::nulTestAndRecognition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<FileKind>("kind");

    // The four rows pin the edges of the NUL test. Index 98 is the last of 99 bytes, and that file
    // is still too short. Index 99 is the 100th byte and just counts, while index 100 lies one
    // past the range looked at.
    QTest::newRow("99 bytes with a NUL") << notATable(99, 98) << FileKind::Unknown;
    QTest::newRow("100 bytes, NUL as the 100th") << notATable(100, 99) << FileKind::Binary;
    QTest::newRow("first NUL after byte 100") << notATable(150, 100) << FileKind::Unknown;
    // Index 3 lies in the four bytes that readNulSeparated skips as a header, yet a NUL there
    // counts for recognition.
    QTest::newRow("NUL only in the header") << notATable(120, 3) << FileKind::Binary;
}

void tst_TextFiles::nulTestAndRecognition()
{
    QFETCH(QByteArray, file);
    QFETCH(FileKind, kind);
    QCOMPARE(recognize(file), kind);
    // The direct test and recognize() must agree on each row, which holds because notATable keeps
    // the offset-table tests from claiming the file first.
    QCOMPARE(isNulSeparated(file), kind == FileKind::Binary);
}

void tst_TextFiles::nulSeparatedReader_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Entries>("entries");

    // A NUL separates entries and does not end them, so n NULs give n + 1 entries: A 00 B 00 has
    // an empty third entry, and 00 00 gives three empty ones.
    QTest::newRow("A 00 B 00") << bytes({'A', 0, 'B', 0}) << Entries{"A", "B", ""};
    QTest::newRow("A 00 B") << bytes({'A', 0, 'B'}) << Entries{"A", "B"};
    QTest::newRow("00 00") << bytes({0, 0}) << Entries{"", "", ""};
    QTest::newRow("ABC") << QByteArray("ABC") << Entries{"ABC"};
    // Only NUL splits here. CR, LF and other control bytes stay inside the entry.
    QTest::newRow("CR LF kept") << bytes({'a', '\r', '\n', 'b', 0, 0x1F}) << Entries{"a\r\nb", "\x1f"};
}

void tst_TextFiles::nulSeparatedReader()
{
    QFETCH(QByteArray, body);
    QFETCH(Entries, entries);
    // The reader passes over the first four bytes, so HEAD must not turn up in the entries, and
    // the body starts at offset 4.
    const Result<StringTable> table = readNulSeparated(QByteArray("HEAD") + body);
    QVERIFY(table.ok());
    QCOMPARE(table.value().entries(), entries);
}

void tst_TextFiles::textReader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Entries>("entries");

    // Unlike the NUL in the other format, a line end closes its line and opens no further entry: A
    // and B come out the same with and without the last CR LF.
    QTest::newRow("CR LF lines") << QByteArray("A\r\nB\r\n") << Entries{"A", "B"};
    QTest::newRow("last line without end") << QByteArray("A\r\nB") << Entries{"A", "B"};
    QTest::newRow("CR lines") << QByteArray("A\rB") << Entries{"A", "B"};
    QTest::newRow("empty last line") << QByteArray("A\r\n\r\n") << Entries{"A", ""};
    QTest::newRow("empty line in the middle") << QByteArray("A\r\n\r\nB") << Entries{"A", "", "B"};
    QTest::newRow("LF lines") << QByteArray("A\nB\n") << Entries{"A", "B"};
    QTest::newRow("LF lines, last without end") << QByteArray("A\nB") << Entries{"A", "B"};
    QTest::newRow("LF LF") << QByteArray("A\n\n") << Entries{"A", ""};
    QTest::newRow("CR CR") << QByteArray("A\r\r") << Entries{"A", ""};
    // CR LF counts as one line end, but only in that order. Here LF ends "A", CR ends an empty
    // line, and "B" is the third entry.
    QTest::newRow("LF CR is two line ends") << QByteArray("A\n\rB") << Entries{"A", "", "B"};
    QTest::newRow("CR, LF and CR LF mixed") << QByteArray("A\rB\nC\r\nD") << Entries{"A", "B", "C", "D"};
    QTest::newRow("just LF") << QByteArray("\n") << Entries{""};
    // A file of no bytes has no entries, while a single line end already makes one empty entry.
    // The writer keeps these two cases apart as well.
    QTest::newRow("empty file") << QByteArray() << Entries{};
    QTest::newRow("just CR LF") << QByteArray("\r\n") << Entries{""};
    // Everything from a NUL to the line's end is dropped, and the next line starts as usual: "B"
    // is lost and "C" is the second entry.
    QTest::newRow("NUL cuts the line") << bytes({'A', 0, 'B', '\r', '\n', 'C'}) << Entries{"A", "C"};
    // A NUL at the start of a line leaves an empty entry but does not remove it, so the indexes of
    // later entries stay as they were.
    QTest::newRow("NULs at a line's start and before its CR")
        << bytes({0, 'A', '\r', 'B', 0, '\r', '\n', 'C'}) << Entries{"", "B", "C"};
    QTest::newRow("two NULs in a line") << bytes({'A', 0, 'B', 0, 'C', '\r', '\n', 'D'}) << Entries{"A", "D"};
    QTest::newRow("NUL in the last line") << bytes({'A', '\r', '\n', 'B', 0, 'C'}) << Entries{"A", "B"};
    QTest::newRow("NUL and CR LF as the last bytes") << bytes({'A', 0, '\r', '\n'}) << Entries{"A"};
    QTest::newRow("NUL before a LF") << bytes({'A', 0, 'B', '\n', 'C'}) << Entries{"A", "C"};
    QTest::newRow("NUL right before a LF") << bytes({'A', 0, '\n', 'C'}) << Entries{"A", "C"};
    // Bytes the array does not own, followed by more text rather than a NUL: the reader stops at their end.
    static constexpr char kLongerText[] = "A\r\nBC\r\nD";
    // fromRawData copies nothing, so the text is static: the row still points to it when the test
    // method runs after this one has returned. The 4 bytes are A, CR, LF and B, and reading past
    // them would give "BC".
    QTest::newRow("raw data ending inside a text") << QByteArray::fromRawData(kLongerText, 4) << Entries{"A", "B"};
    // The quotes the writer puts around the last line, also in files an earlier version wrote, are not
    // part of the entry; quotes anywhere else are.
    QTest::newRow("quoted last line") << QByteArray("A\r\n\"B\"\r\n") << Entries{"A", "B"};
    QTest::newRow("quoted last line without end") << QByteArray("A\n\"B\"") << Entries{"A", "B"};
    QTest::newRow("quoted empty last line") << QByteArray("A\r\n\"\"\r\n") << Entries{"A", ""};
    // Only one pair of quotes comes off, so an entry that has quotes of its own gets them back.
    QTest::newRow("quotes inside the quoted last line") << QByteArray("\"\"B\"\"\r\n") << Entries{"\"B\""};
    QTest::newRow("three quotes as the last line") << QByteArray("\"\"\"") << Entries{"\""};
    // A single quote cannot be the opening and the closing one at once, so it stays as the entry's
    // text. Three quotes are the shortest line that leaves a quote after the pair is removed.
    QTest::newRow("one quote as the last line") << QByteArray("A\r\n\"") << Entries{"A", "\""};
    QTest::newRow("quote only at the start of the last line") << QByteArray("\"B\r\n") << Entries{"\"B"};
    QTest::newRow("quote only at the end of the last line") << QByteArray("B\"\r\n") << Entries{"B\""};
    QTest::newRow("quoted line before the last") << QByteArray("\"A\"\r\nB\r\n") << Entries{"\"A\"", "B"};
    // The last line is the empty one here, so the quotes around "A" belong to the entry.
    QTest::newRow("quoted line before an empty last line") << QByteArray("\"A\"\r\n\r\n") << Entries{"\"A\"", ""};
    // The cut at the NUL comes before the quotes are looked at. Testing the whole line, which ends
    // in B, would find no closing quote and keep both.
    QTest::newRow("quoted last line cut at a NUL") << bytes({'"', 'A', '"', 0, 'B'}) << Entries{"A"};
}

void tst_TextFiles::textReader()
{
    QFETCH(QByteArray, file);
    QFETCH(Entries, entries);
    const Result<StringTable> table = readTextFile(file);
    QVERIFY(table.ok());
    QCOMPARE(table.value().entries(), entries);
}

void tst_TextFiles::textWriter_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("A, B") << Entries{"A", "B"} << bytes({'A', 0x0D, 0x0A, 0x22, 'B', 0x22, 0x0D, 0x0A});
    // The quotes make an empty last entry visible: one empty entry is written as two quotes and CR
    // LF, while a table without entries is written as no bytes at all.
    QTest::newRow("one empty entry") << Entries{""} << bytes({0x22, 0x22, 0x0D, 0x0A});
    QTest::newRow("no entries") << Entries{} << QByteArray();
    // Quotes inside the entry are not doubled or escaped. The reader needs no escape, since it
    // removes just the outermost pair of the last line.
    QTest::newRow("quote in the last entry") << Entries{"say \"hi\""} << QByteArray("\"say \"hi\"\"\r\n");
    // Read again, this file gives three entries, a, b and c. The writer does not refuse such a
    // table; findTextSaveLoss is what reports the loss.
    QTest::newRow("CR in an entry written as is") << Entries{"a\rb", "c"} << QByteArray("a\rb\r\n\"c\"\r\n");
}

void tst_TextFiles::textWriter()
{
    QFETCH(Entries, entries);
    QFETCH(QByteArray, file);
    QCOMPARE(writeTextFile(tableOf(entries)), file);
}

void tst_TextFiles::textRoundTrip_data()
{
    QTest::addColumn<Entries>("entries");

    QTest::newRow("plain lines") << Entries{"Tank", "", "Light tank"};
    QTest::newRow("no entries") << Entries{};
    QTest::newRow("one empty entry") << Entries{""};
    QTest::newRow("empty last entry") << Entries{"A", ""};
    QTest::newRow("two empty entries") << Entries{"", ""};
    QTest::newRow("last entry between quotes") << Entries{"A", "\"Hi\""};
    // Written as two quotes, Hi and one quote. The reader takes off the first and the last, which
    // leaves the entry's own opening quote in place.
    QTest::newRow("last entry begins with a quote") << Entries{"A", "\"Hi"};
    QTest::newRow("last entry ends with a quote") << Entries{"A", "Hi\""};
    QTest::newRow("last entry is one quote") << Entries{"\""};
    QTest::newRow("last entry is two quotes") << Entries{"\"\""};
    QTest::newRow("quotes in every entry") << Entries{"\"A\"", "\"", "say \"hi\""};
    QTest::newRow("tab and high bytes") << Entries{"\tA\xFF", "\x80\x01"};
}

void tst_TextFiles::textRoundTrip()
{
    QFETCH(Entries, entries);
    // loadTable recognizes the kind before it reads, so each row also shows that the written bytes
    // are not taken for an offset table or a NUL-separated file. Plain text loads as
    // FileKind::Unknown.
    const Result<LoadedTable> loaded = loadTable(writeTextFile(tableOf(entries)));
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.value().kind, FileKind::Unknown);
    QCOMPARE(loaded.value().table.entries(), entries);
}

void tst_TextFiles::textWrittenBackReadsTheSame_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("LF lines") << QByteArray("A\nB\n");
    QTest::newRow("CR lines, last without end") << QByteArray("A\rB");
    QTest::newRow("mixed line ends") << QByteArray("A\r\nB\n\rC\r");
    // The lone quote is part of the entry, so the writer puts its pair around it and the bytes
    // differ from the input. That is why the test compares entries with the input and bytes only
    // between the two writes.
    QTest::newRow("unquoted last line") << QByteArray("A\r\n\"B\r\n");
    QTest::newRow("quoted last line") << QByteArray("A\r\n\"B\"\r\n");
    QTest::newRow("empty last line") << QByteArray("A\n\n");
    // Three empty entries, written back as CR LF, CR LF, two quotes and CR LF.
    QTest::newRow("only line ends") << QByteArray("\n\n\r\n");
}

// A file read and written again holds the same entries, and writing those once more gives the same bytes.
void tst_TextFiles::textWrittenBackReadsTheSame()
{
    QFETCH(QByteArray, file);
    const StringTable read = readTextFile(file).value();
    const QByteArray written = writeTextFile(read);
    const StringTable readAgain = readTextFile(written).value();
    QCOMPARE(readAgain.entries(), read.entries());
    QCOMPARE(writeTextFile(readAgain), written);
}

void tst_TextFiles::textSaveLossIsWhatALoadDoesNotGiveBack_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<int>("index"); // -1: no loss
    QTest::addColumn<int>("kind");

    // The kind travels through the rows as an int. The 0 in rows without a loss is only a filler:
    // the test returns before it compares the kind.
    const int lineBreak = int(TextSaveLossKind::LineBreak);
    const int opens = int(TextSaveLossKind::OpensAsOtherKind);
    QTest::newRow("plain entries") << Entries{"Tank", "", "Light tank"} << -1 << 0;
    QTest::newRow("no entries") << Entries{} << -1 << 0;
    QTest::newRow("quoted last entry") << Entries{"A", "\"Hi\""} << -1 << 0;
    QTest::newRow("quote at the start of the last entry") << Entries{"A", "\"Hi"} << -1 << 0;
    QTest::newRow("CR") << Entries{"A", "B\rC"} << 1 << lineBreak;
    QTest::newRow("LF") << Entries{"A\nB", "C"} << 0 << lineBreak;
    QTest::newRow("CR LF at the end of the last entry") << Entries{"A", "B", "C\r\n"} << 2 << lineBreak;
    // Entries 1 and 2 both hold a line break, and the lower index is the one reported.
    QTest::newRow("first of several") << Entries{"A", "B\n", "C\r"} << 1 << lineBreak;
    // First cells 0x0102, 0x0103 and 0x0104, rising and inside the file, and a cell 01 01 before the
    // first text: the 16-bit test claims the file.
    QTest::newRow("text that reads as a 16-bit offset table")
        << Entries{QByteArray("\x02\x01\x03\x01\x04\x01") + QByteArray(400, '\x01'), "Tank"} << 0 << opens;
    // These entries are written as 6 + 100 + 2 + 8 = 116 bytes, so the first cell, 0x0102 = 258,
    // points past the end. In the row before, the file has 416 bytes and the cells up to 0x0104 =
    // 260 fit.
    QTest::newRow("the same first bytes in too short a file")
        << Entries{QByteArray("\x02\x01\x03\x01\x04\x01") + QByteArray(100, '\x01'), "Tank"} << -1 << 0;
}

// What the loss finder names is exactly what loading the written text does not give back.
void tst_TextFiles::textSaveLossIsWhatALoadDoesNotGiveBack()
{
    QFETCH(Entries, entries);
    QFETCH(int, index);
    QFETCH(int, kind);
    const StringTable table = tableOf(entries);
    const std::optional<TextSaveLoss> loss = findTextSaveLoss(table);
    const QByteArray written = writeTextFile(table);
    const Result<LoadedTable> loaded = loadTable(written);
    // Loading without an error is not enough: a file taken for another kind can load too, and a
    // line break inside an entry loads as text with more entries. So kind and content are both
    // compared.
    const bool keptAsText = loaded.ok() && loaded.value().kind == FileKind::Unknown && loaded.value().table == table;
    QCOMPARE(keptAsText, index < 0);
    QCOMPARE(loss.has_value(), index >= 0);
    if (!loss)
        return;
    QCOMPARE(loss->index, index);
    QCOMPARE(int(loss->kind), kind);
    if (loss->kind == TextSaveLossKind::OpensAsOtherKind) {
        // The kind named in the loss must be the one recognition finds in the bytes really
        // written, not just some kind other than text.
        QCOMPARE(loss->opensAs, recognize(written));
        QCOMPARE(textSaveLossDescription(*loss),
                 QStringLiteral("the text file's first bytes read as an offset table, so it would be read as "
                                "Ingame Strings, not as text"));
    }
}

void tst_TextFiles::moreEntriesThanTheListHoldsFail()
{
    QByteArray lines;
    for (int i = 0; i < kMaxListEntries; ++i)
        lines.append("x\r\n");
    // Exactly kMaxListEntries lines still fit. The last of them ends in CR LF, so the "y" added
    // next starts a line of its own and is the one too many.
    QCOMPARE(readTextFile(lines).value().count(), kMaxListEntries);
    const Result<StringTable> tooMany = readTextFile(lines + "y");
    QVERIFY(!tooMany.ok());
    QCOMPARE(tooMany.error().code, ErrorCode::TooManyEntries);
    // Every kind of line end counts a line, also beyond what the list holds.
    const Result<StringTable> tooManyMixed = readTextFile(lines + "y\nz\r\"w\"");
    QVERIFY(!tooManyMixed.ok());
    // y ends at LF, z at CR, and the quoted w is the last line, which makes three beyond the
    // limit. The message gives the full number, so counting has to go on after the limit is
    // reached.
    QVERIFY2(tooManyMixed.error().description.startsWith(
                 QStringLiteral("the file holds %1 entries").arg(kMaxListEntries + 3)),
             qPrintable(tooManyMixed.error().description));

    // As NULs separate, kMaxListEntries of them make one entry too many, and taking one off gives
    // a list that is exactly full.
    const QByteArray nuls = QByteArray("HEAD") + QByteArray(kMaxListEntries, '\0');
    const Result<StringTable> tooManyNul = readNulSeparated(nuls);
    QVERIFY(!tooManyNul.ok());
    QCOMPARE(tooManyNul.error().code, ErrorCode::TooManyEntries);
    QCOMPARE(readNulSeparated(nuls.chopped(1)).value().count(), kMaxListEntries);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_TextFiles)
#include "tst_TextFiles.moc"
