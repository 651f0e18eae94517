#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "TestBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

// The failure a row expects; nothing for a row that succeeds.
using ExpectedError = std::optional<ErrorCode>;

class tst_OffsetTables : public QObject {
    Q_OBJECT
private slots:
    void recognition_data();
    void recognition();
    void readers_data();
    void readers();
    void corruptTablesFailCleanly_data();
    void corruptTablesFailCleanly();
    void readerLimits_data();
    void readerLimits();
    void writers_data();
    void writers();
    void writerLimits_data();
    void writerLimits();
    void writtenTablesReadBack_data();
    void writtenTablesReadBack();
    void gamesReadLargeTables_data();
    void gamesReadLargeTables();
};

namespace {

// An offset table file in the given cell width, exactly as the writers lay it out.
QByteArray offsetFile(int width, int entries, const QByteArray& text = QByteArray())
{
    QByteArray file;
    // The strings start right behind the cells, so the first offset is also the size of the cell
    // table. For width 2, three entries and the text xy, the cells hold 6, 9 and 12 and the file
    // has 15 bytes.
    qint64 offset = qint64(width) * entries;
    for (int i = 0; i < entries; ++i) {
        // Cells are little-endian: offset 9 in width 2 becomes 09 00. An offset too large for the
        // width would lose its high bytes silently, so callers must keep 16-bit files small
        // enough.
        for (int b = 0; b < width; ++b)
            file.append(static_cast<char>((offset >> (8 * b)) & 0xFF));
        // The 1 counts the NUL. It makes the offsets rise strictly even when the text is empty, as
        // recognition demands of the first three cells.
        offset += text.size() + 1;
    }
    for (int i = 0; i < entries; ++i)
        file.append(text).append('\0');
    return file;
}

// A file both recognition tests accept. 02 00 is a 16-bit table of one entry; the same first four bytes
// are the 32-bit offset 65538, a table of 16384 cells, which needs a byte of text for every entry but one
// after it. Its second and third cells rise above it; every other byte is zero.
QByteArray bothLayouts()
{
    constexpr qint64 kFirstOffset32 = 65538;
    // The division rounds down to 16384 cells, so this is 65538 + 16384 - 1 = 81921 bytes, the
    // least the 32-bit test accepts for that first offset.
    constexpr qint64 kBytes = kFirstOffset32 + kFirstOffset32 / 4 - 1;
    // As 32-bit cells these are 65538, 65539 and 65540. The fourth cell is already zero, so the
    // file passes only because the 32-bit test doesn't ask for a rise beyond the third. The 16-bit
    // test sees a single cell, 2, and has no second one to compare.
    QByteArray file = bytes({0x02, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 0x04, 0x00, 0x01, 0x00});
    file.append(QByteArray(kBytes - file.size(), '\0'));
    return file;
}

// Recognition's view of a file on disk, one byte at a time.
class BytesOnDisk : public FileBytes {
public:
    explicit BytesOnDisk(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    char operator[](qint64 pos) const override { return m_bytes[pos]; }

private:
    const QByteArray& m_bytes;
};

// Entry index of a string file as the games read it: the unsigned 16-bit little-endian offset in cell
// index, and the text from there to the next NUL. Null where the offset lies outside the file.
QByteArray textTheGamesRead(const QByteArray& file, int index)
{
    const auto byteAt = [&](qsizetype pos) { return static_cast<unsigned>(static_cast<unsigned char>(file[pos])); };
    const unsigned short offset = static_cast<unsigned short>(byteAt(2 * index) | (byteAt(2 * index + 1) << 8));
    if (offset >= file.size())
        return QByteArray();
    const qsizetype nul = file.indexOf('\0', offset);
    return file.mid(offset, (nul < 0 ? file.size() : nul) - offset);
}

// A translation of 1000 entries whose 16-bit file has fileBytes bytes, the last entry lastTextBytes of
// them before its NUL; the other texts share the rest, in German with umlauts (windows-1252 E4).
StringTable translationOfSize(qint64 fileBytes, int lastTextBytes)
{
    constexpr int kEntries = 1000;
    // Each entry takes its cell and its NUL besides its text.
    const qint64 otherText = fileBytes - 3 * kEntries - lastTextBytes;
    StringTable table;
    for (int i = 0; i + 1 < kEntries; ++i) {
        QByteArray text = "Einheit " + QByteArray::number(i) + " w";
        const qint64 length = otherText / (kEntries - 1) + (i < otherText % (kEntries - 1) ? 1 : 0);
        text.append(QByteArray(length - text.size(), '\xE4'));
        table.append(text);
    }
    table.append(QByteArray(lastTextBytes, 'z'));
    return table;
}

// The 16-bit file of the table, laid out here rather than by the writer under test: the offsets, each the
// sum of the cells and the texts before it, then the texts with their NULs.
QByteArray ingameFile(const StringTable& table)
{
    QByteArray cells;
    QByteArray texts;
    for (const QByteArray& text : table.entries()) {
        const qint64 offset = 2 * table.count() + texts.size();
        cells.append(char(offset & 0xFF)).append(char((offset >> 8) & 0xFF));
        texts.append(text).append('\0');
    }
    return cells + texts;
}

QByteArray translationFileOfSize(qint64 fileBytes)
{
    return ingameFile(translationOfSize(fileBytes, 20));
}

// A table of 33 KB whose entry 1, behind a long entry 0, starts past byte 32767.
QByteArray longFirstEntryFile()
{
    return ingameFile(tableOf({QByteArray(33000, 'x'), "B", "C"}));
}

} // namespace

void tst_OffsetTables::recognition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ingame");
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<FileKind>("kind");

    QTest::newRow("empty file") << QByteArray() << false << false << FileKind::Unknown;
    QTest::newRow("one empty entry") << bytes({0x02, 0x00}) << true << false << FileKind::IngameStrings;
    QTest::newRow("one entry AB") << bytes({0x02, 0x00, 'A', 'B', 0x00}) << true << false << FileKind::IngameStrings;
    QTest::newRow("A, BC 16-bit") << bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00}) << true << false
                                  << FileKind::IngameStrings;
    QTest::newRow("A, BC 32-bit") << bytes({0x08, 0, 0, 0, 0x0A, 0, 0, 0, 'A', 0x00, 'B', 'C', 0x00}) << false << true
                                  << FileKind::AdvIngameStrings;
    QTest::newRow("one entry A 32-bit") << bytes({0x04, 0, 0, 0, 'A', 0x00}) << false << true
                                        << FileKind::AdvIngameStrings;
    QTest::newRow("three entries 16-bit") << offsetFile(2, 3, "xy") << true << false << FileKind::IngameStrings;
    QTest::newRow("three entries 32-bit") << offsetFile(4, 3, "xy") << false << true << FileKind::AdvIngameStrings;
    QTest::newRow("starts 00 00") << bytes({0x00, 0x00, 'A'}) << false << false << FileKind::Unknown;
    QTest::newRow("first cell 1") << bytes({0x01, 0x00, 'A'}) << false << false << FileKind::Unknown;
    // 44 E9 is a negative 16-bit cell: text, not a failure.
    QTest::newRow("text starting De-acute")
        << bytes({0x44, 0xE9, 'j', 0xE0, '\r', '\n'}) << false << false << FileKind::Unknown;
    QTest::newRow("plain text") << QByteArray("Hello\r\nWorld\r\n") << false << false << FileKind::Unknown;
    QTest::newRow("first cell beyond the end")
        << bytes({0x10, 0x00, 0x12, 0x00}) << false << false << FileKind::Unknown;
    QTest::newRow("falling second cell") << bytes({0x04, 0x00, 0x03, 0x00, 'A', 0x00, 'B'}) << false << false
                                         << FileKind::Unknown;
    QTest::newRow("equal second cell") << bytes({0x04, 0x00, 0x04, 0x00, 'A', 0x00, 'B'}) << false << false
                                       << FileKind::Unknown;
    QTest::newRow("falling third cell") << bytes({0x06, 0x00, 0x08, 0x00, 0x07, 0x00, 'A', 0, 'B', 0}) << false << false
                                        << FileKind::Unknown;
    // The first three cells must rise strictly: every entry the writers lay out takes at least its NUL.
    QTest::newRow("equal third cell") << bytes({0x06, 0x00, 0x08, 0x00, 0x08, 0x00, 'A', 0, 'B', 0}) << false << false
                                      << FileKind::Unknown;
    QTest::newRow("equal third cell 32-bit")
        << bytes({0x0C, 0, 0, 0, 0x0E, 0, 0, 0, 0x0E, 0, 0, 0, 'A', 0, 'B', 0}) << false << false << FileKind::Unknown;
    QTest::newRow("last cell beyond the end") << bytes({0x08, 0x00, 0x09, 0x00, 0x0A, 0x00, 0x40, 0x00, 'A', 0, 'B', 0})
                                              << false << false << FileKind::Unknown;
    QTest::newRow("too little string area")
        << bytes({0x08, 0x00, 0x09, 0x00, 0x0A, 0x00, 0x0B, 0x00, 'A'}) << false << false << FileKind::Unknown;
    QTest::newRow("both layouts: the 16-bit test decides") << bothLayouts() << true << true << FileKind::IngameStrings;
    // The extension plays no part: a valid table is a table whatever the file is called.
    QTest::newRow("table with text-like texts")
        << offsetFile(2, 2, "hello world") << true << false << FileKind::IngameStrings;
    // The games read offsets up to 65535.
    QTest::newRow("33 KB translation") << translationFileOfSize(33 * 1024) << true << false << FileKind::IngameStrings;
    QTest::newRow("33 KB table, entry 1 past byte 32767")
        << longFirstEntryFile() << true << false << FileKind::IngameStrings;
    // Its last cell, 00 90, is the offset 36864: beyond the end, not a negative number to let by.
    QTest::newRow("last cell beyond the end of a 33 KB file")
        << translationFileOfSize(33 * 1024).replace(1998, 2, bytes({0x00, 0x90})) << false << false
        << FileKind::Unknown;
}

void tst_OffsetTables::recognition()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ingame);
    QFETCH(bool, advanced);
    QFETCH(FileKind, kind);
    QCOMPARE(isIngameStrings(file), ingame);
    QCOMPARE(isAdvIngameStrings(file), advanced);
    QCOMPARE(recognize(file), kind);
    QCOMPARE(recognize(BytesOnDisk(file)), kind);
}

void tst_OffsetTables::readers_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Entries>("entries");

    QTest::newRow("one empty entry") << 2 << bytes({0x02, 0x00}) << Entries{""};
    QTest::newRow("A, BC 16-bit") << 2 << bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00})
                                  << Entries{"A", "BC"};
    QTest::newRow("A, BC 32-bit") << 4 << bytes({0x08, 0, 0, 0, 0x0A, 0, 0, 0, 'A', 0x00, 'B', 'C', 0x00})
                                  << Entries{"A", "BC"};
    // No offset follows the last entry, so the end of the file bounds it and its NUL may be
    // absent.
    QTest::newRow("last entry without NUL")
        << 2 << bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C'}) << Entries{"A", "BC"};
    // Entry 0 spans bytes 4 to 6, which are A, NUL and Z. It ends at the first NUL, and the Z
    // belongs to no entry.
    QTest::newRow("NUL inside a span") << 2 << bytes({0x04, 0x00, 0x07, 0x00, 'A', 0x00, 'Z', 'B', 'C', 0x00})
                                       << Entries{"A", "BC"};
    QTest::newRow("empty entries") << 2 << bytes({0x06, 0x00, 0x07, 0x00, 0x08, 0x00, 0, 0, 0}) << Entries{"", "", ""};
    QTest::newRow("control and high bytes kept")
        << 2 << bytes({0x02, 0x00, 0x0D, 0x10, 0x11, 0x1E, 0x1F, 0x81, 0xFF, 0x00})
        << Entries{bytes({0x0D, 0x10, 0x11, 0x1E, 0x1F, 0x81, 0xFF})};
    // An odd first cell: the whole cells that fit before it make the table.
    QTest::newRow("odd first cell") << 2 << bytes({0x05, 0x00, 0x06, 0x00, 0x00, 'A', 'B', 0x00}) << Entries{"A", "B"};
}

void tst_OffsetTables::readers()
{
    QFETCH(int, width);
    QFETCH(QByteArray, file);
    QFETCH(Entries, entries);
    const Result<StringTable> table = width == 2 ? readIngameStrings(file) : readAdvIngameStrings(file);
    // The condition is repeated in the message so that error() is not called on a result that
    // succeeded.
    QVERIFY2(table.ok(), table.ok() ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value().entries(), entries);
}

void tst_OffsetTables::corruptTablesFailCleanly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ErrorCode>("code");

    QTest::newRow("falling offsets") << 2 << bytes({0x06, 0x00, 0x08, 0x00, 0x07, 0x00, 'A', 0, 'B', 0})
                                     << ErrorCode::BadLength;
    // 00 80 is the unsigned offset 32768: entry 1 would end there, past the end.
    QTest::newRow("middle offset 32768 beyond the end")
        << 2 << bytes({0x06, 0x00, 0x07, 0x00, 0x00, 0x80, 'A', 0, 'B', 0}) << ErrorCode::ReadPastEnd;
    QTest::newRow("middle offset beyond the end")
        << 2 << bytes({0x08, 0x00, 0x09, 0x00, 0x70, 0x00, 0x0A, 0x00, 'A', 0, 'B', 0}) << ErrorCode::ReadPastEnd;
    QTest::newRow("32-bit offset beyond the end")
        << 4 << bytes({0x08, 0, 0, 0, 0x00, 0x10, 0, 0, 'A', 0, 'B', 0}) << ErrorCode::ReadPastEnd;
    QTest::newRow("32-bit negative offset")
        << 4 << bytes({0x08, 0, 0, 0, 0x00, 0x00, 0x00, 0x80, 'A', 0, 'B', 0}) << ErrorCode::BadLength;
    QTest::newRow("first cell 0") << 2 << bytes({0x00, 0x00}) << ErrorCode::BadPosition;
    QTest::newRow("empty file") << 4 << QByteArray() << ErrorCode::BadPosition;
}

void tst_OffsetTables::corruptTablesFailCleanly()
{
    QFETCH(int, width);
    QFETCH(QByteArray, file);
    QFETCH(ErrorCode, code);
    // The reader is called without recognition before it, so it has to find the damage by its own
    // checks.
    const Result<StringTable> table = width == 2 ? readIngameStrings(file) : readAdvIngameStrings(file);
    QVERIFY(!table.ok());
    QCOMPARE(table.error().code, code);
    QVERIFY(!table.error().description.isEmpty());
}

void tst_OffsetTables::readerLimits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("recognized");
    QTest::addColumn<int>("entries");
    QTest::addColumn<ExpectedError>("code");

    QTest::newRow("5000 cells, 16-bit") << 2 << offsetFile(2, 5000) << true << 5000 << ExpectedError();
    QTest::newRow("5001 cells, 16-bit") << 2 << offsetFile(2, 5001) << true << 0 << ExpectedError(ErrorCode::IndexOutOfRange);
    QTest::newRow("10000 cells, 32-bit") << 4 << offsetFile(4, 10000) << true << 10000 << ExpectedError();
    QTest::newRow("10001 cells, 32-bit") << 4 << offsetFile(4, 10001) << true << 0 << ExpectedError(ErrorCode::IndexOutOfRange);

    // 2 entries whose last one runs to the end of the file: the file's length plays no part in the 16-bit
    // layout, only the offsets do.
    const QByteArray twoEntries = bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00});
    for (const qint64 size : {32767, 32768, 65535, 65536, 70000}) {
        QTest::addRow("%lld bytes, 16-bit", size)
            << 2 << twoEntries + QByteArray(size - twoEntries.size(), 'x') << true << 2 << ExpectedError();
    }
    // FF FF: entry 1 starts at the last byte the offsets reach.
    QByteArray highestOffset = bytes({0x04, 0x00, 0xFF, 0xFF, 'A', 0x00});
    highestOffset.append(QByteArray(0xFFFF - highestOffset.size(), 'x')).append("yz");
    QTest::newRow("entry at byte 65535, 16-bit") << 2 << highestOffset << true << 2 << ExpectedError();
}

void tst_OffsetTables::readerLimits()
{
    QFETCH(int, width);
    QFETCH(QByteArray, file);
    QFETCH(bool, recognized);
    QFETCH(int, entries);
    QFETCH(ExpectedError, code);
    // Files over a limit are still recognized, so the user of a reader must expect it to fail on a
    // recognized file.
    QCOMPARE(width == 2 ? isIngameStrings(file) : isAdvIngameStrings(file), recognized);
    const Result<StringTable> table = width == 2 ? readIngameStrings(file) : readAdvIngameStrings(file);
    // Rows that expect a failure carry 0 in the entries column, which is not compared.
    if (code) {
        QVERIFY(!table.ok());
        QCOMPARE(table.error().code, *code);
    } else {
        QVERIFY2(table.ok(), table.ok() ? "" : qPrintable(table.error().description));
        QCOMPARE(table.value().count(), entries);
    }
}

void tst_OffsetTables::writers_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArray>("ingame");
    QTest::addColumn<QByteArray>("advanced");

    // An empty table is written as an empty file and not refused, yet recognition calls such a
    // file Unknown.
    QTest::newRow("no entries") << Entries{} << QByteArray() << QByteArray();
    // The writers add the NUL even to an empty last entry, though the 16-bit reader does without
    // it.
    QTest::newRow("one empty entry") << Entries{""} << bytes({0x02, 0x00, 0x00}) << bytes({0x04, 0, 0, 0, 0x00});
    QTest::newRow("A, BC") << Entries{"A", "BC"} << bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00})
                           << bytes({0x08, 0, 0, 0, 0x0A, 0, 0, 0, 'A', 0x00, 'B', 'C', 0x00});
    QTest::newRow("control bytes") << Entries{bytes({0x0D, 0x1F})} << bytes({0x02, 0x00, 0x0D, 0x1F, 0x00})
                                   << bytes({0x04, 0, 0, 0, 0x0D, 0x1F, 0x00});
}

void tst_OffsetTables::writers()
{
    QFETCH(Entries, entries);
    QFETCH(QByteArray, ingame);
    QFETCH(QByteArray, advanced);
    const StringTable table = tableOf(entries);
    const Result<QByteArray> written16 = writeIngameStrings(table);
    const Result<QByteArray> written32 = writeAdvIngameStrings(table);
    QVERIFY(written16.ok());
    QVERIFY(written32.ok());
    QCOMPARE(written16.value(), ingame);
    QCOMPARE(written32.value(), advanced);
}

void tst_OffsetTables::writerLimits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ExpectedError>("code");

    QTest::newRow("5000 entries, 16-bit") << 2 << 5000 << QByteArray("ab") << ExpectedError();
    QTest::newRow("5001 entries, 16-bit") << 2 << 5001 << QByteArray() << ExpectedError(ErrorCode::IndexOutOfRange);
    // The second entry starts after 2 cells, the first text and its NUL: at 65535, then at 65536.
    QTest::newRow("entry at byte 65535, 16-bit") << 2 << 2 << QByteArray(65530, 'x') << ExpectedError();
    QTest::newRow("entry at byte 65536, 16-bit")
        << 2 << 2 << QByteArray(65531, 'x') << ExpectedError(ErrorCode::Overflow);
    QTest::newRow("one entry of 70000 bytes, 16-bit") << 2 << 1 << QByteArray(70000, 'x') << ExpectedError();
    QTest::newRow("10000 entries, 32-bit") << 4 << 10000 << QByteArray("abc") << ExpectedError();
    QTest::newRow("10001 entries, 32-bit") << 4 << 10001 << QByteArray() << ExpectedError(ErrorCode::IndexOutOfRange);
}

void tst_OffsetTables::writerLimits()
{
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(QByteArray, text);
    QFETCH(ExpectedError, code);
    const StringTable table = repeatedTable(count, text);
    const Result<QByteArray> written = width == 2 ? writeIngameStrings(table) : writeAdvIngameStrings(table);
    // A failed comparison leaves the test here, so error() below is reached only when the write
    // did fail.
    QCOMPARE(written.ok(), !code);
    if (code)
        QCOMPARE(written.error().code, *code);
}

void tst_OffsetTables::writtenTablesReadBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Entries>("entries");

    // The last entry holds CR and LF, which would end a line in a text file. Here offsets and NULs
    // bound the entries, so both bytes must come back.
    const Entries mixed{"Tank", "", "Mission accomplished.", bytes({0x0D, 0x0A, 0x10, 0x11, 0x1E, 0x1F, 0xE9})};
    QTest::newRow("mixed, 16-bit") << 2 << mixed;
    QTest::newRow("mixed, 32-bit") << 4 << mixed;
    QTest::newRow("two entries, 16-bit") << 2 << Entries{"A", "B"};
    QTest::newRow("one entry, 32-bit") << 4 << Entries{"A"};
    // The file is 04 00 00 00 00. As 16-bit cells it starts 4, 0, which falls, so even this
    // smallest table is taken for 32-bit.
    QTest::newRow("one empty entry, 32-bit") << 4 << Entries{""};
}

void tst_OffsetTables::writtenTablesReadBack()
{
    QFETCH(int, width);
    QFETCH(Entries, entries);
    const StringTable table = tableOf(entries);
    const Result<QByteArray> written = width == 2 ? writeIngameStrings(table) : writeAdvIngameStrings(table);
    QVERIFY(written.ok());
    // The load is not told the width: it has to find the layout in the written bytes.
    const Result<LoadedTable> loaded = loadTable(written.value());
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.value().kind, width == 2 ? FileKind::IngameStrings : FileKind::AdvIngameStrings);
    QCOMPARE(loaded.value().table.entries(), entries);
}

void tst_OffsetTables::gamesReadLargeTables_data()
{
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<int>("lastTextBytes");
    QTest::addColumn<ExpectedError>("code");

    for (const qint64 size : {32767, 32768, 65535, 65536})
        QTest::addRow("%lld bytes", size) << size << 20 << ExpectedError();
    QTest::newRow("last entry at byte 65535") << qint64(65536) << 0 << ExpectedError();
    QTest::newRow("last entry at byte 65535, running on to 70000 bytes")
        << qint64(70000) << 70000 - 65536 << ExpectedError();
    QTest::newRow("last entry at byte 65536") << qint64(65537) << 0 << ExpectedError(ErrorCode::Overflow);
}

// A table written to disk as the editor saves it reads as the games read it, and opens again unchanged.
void tst_OffsetTables::gamesReadLargeTables()
{
    QFETCH(qint64, fileBytes);
    QFETCH(int, lastTextBytes);
    QFETCH(ExpectedError, code);
    const StringTable table = translationOfSize(fileBytes, lastTextBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conquer.ger"));
    const Failure failure = saveTable(path, SaveFormat::IngameStrings, table);
    if (code) {
        QVERIFY(failure);
        QCOMPARE(failure->code, *code);
        QVERIFY(!QFile::exists(path));
        return;
    }
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    QCOMPARE(file.size(), fileBytes);
    for (int i = 0; i < table.count(); ++i)
        QCOMPARE(textTheGamesRead(file, i), table.entry(i));

    const Result<LoadedTable> loaded = loadFile(path);
    QVERIFY2(loaded.ok(), loaded.ok() ? "" : qPrintable(loaded.error().description));
    QCOMPARE(loaded.value().kind, FileKind::IngameStrings);
    QCOMPARE(loaded.value().table.entries(), table.entries());
}

QTEST_APPLESS_MAIN(tst_OffsetTables)
#include "tst_OffsetTables.moc"
