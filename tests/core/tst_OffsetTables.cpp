#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "TestBytes.h"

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
};

namespace {

// An offset table file in the given cell width, exactly as the writers lay it out.
QByteArray offsetFile(int width, int entries, const QByteArray& text = QByteArray())
{
    QByteArray file;
    qint64 offset = qint64(width) * entries;
    for (int i = 0; i < entries; ++i) {
        for (int b = 0; b < width; ++b)
            file.append(static_cast<char>((offset >> (8 * b)) & 0xFF));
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
    constexpr qint64 kBytes = kFirstOffset32 + kFirstOffset32 / 4 - 1;
    QByteArray file = bytes({0x02, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 0x04, 0x00, 0x01, 0x00});
    file.append(QByteArray(kBytes - file.size(), '\0'));
    return file;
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
    QTest::newRow("last entry without NUL")
        << 2 << bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C'}) << Entries{"A", "BC"};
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
    // Entry 1 would end before it starts, at the negative offset.
    QTest::newRow("negative middle offset")
        << 2 << bytes({0x06, 0x00, 0x07, 0x00, 0x00, 0x80, 'A', 0, 'B', 0}) << ErrorCode::BadLength;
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

    // 2 entries whose last one runs to the end of the file: 32767 bytes in all, then one more.
    QByteArray largest = bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00});
    largest.append(QByteArray(32767 - largest.size(), 'x'));
    QTest::newRow("32767 bytes, 16-bit") << 2 << largest << true << 2 << ExpectedError();
    QTest::newRow("32768 bytes, 16-bit") << 2 << (largest + 'x') << true << 0 << ExpectedError(ErrorCode::Overflow);
}

void tst_OffsetTables::readerLimits()
{
    QFETCH(int, width);
    QFETCH(QByteArray, file);
    QFETCH(bool, recognized);
    QFETCH(int, entries);
    QFETCH(ExpectedError, code);
    QCOMPARE(width == 2 ? isIngameStrings(file) : isAdvIngameStrings(file), recognized);
    const Result<StringTable> table = width == 2 ? readIngameStrings(file) : readAdvIngameStrings(file);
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

    QTest::newRow("no entries") << Entries{} << QByteArray() << QByteArray();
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
    // 2 cells + 1 text of 32764 bytes + NUL = 32767 bytes.
    QTest::newRow("32767 bytes, 16-bit") << 2 << 1 << QByteArray(32764, 'x') << ExpectedError();
    QTest::newRow("32768 bytes, 16-bit") << 2 << 1 << QByteArray(32765, 'x') << ExpectedError(ErrorCode::Overflow);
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
    QCOMPARE(written.ok(), !code);
    if (code)
        QCOMPARE(written.error().code, *code);
}

void tst_OffsetTables::writtenTablesReadBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<Entries>("entries");

    const Entries mixed{"Tank", "", "Mission accomplished.", bytes({0x0D, 0x0A, 0x10, 0x11, 0x1E, 0x1F, 0xE9})};
    QTest::newRow("mixed, 16-bit") << 2 << mixed;
    QTest::newRow("mixed, 32-bit") << 4 << mixed;
    QTest::newRow("two entries, 16-bit") << 2 << Entries{"A", "B"};
    QTest::newRow("one entry, 32-bit") << 4 << Entries{"A"};
    QTest::newRow("one empty entry, 32-bit") << 4 << Entries{""};
}

void tst_OffsetTables::writtenTablesReadBack()
{
    QFETCH(int, width);
    QFETCH(Entries, entries);
    const StringTable table = tableOf(entries);
    const Result<QByteArray> written = width == 2 ? writeIngameStrings(table) : writeAdvIngameStrings(table);
    QVERIFY(written.ok());
    const Result<LoadedTable> loaded = loadTable(written.value());
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.value().kind, width == 2 ? FileKind::IngameStrings : FileKind::AdvIngameStrings);
    QCOMPARE(loaded.value().table.entries(), entries);
}

QTEST_APPLESS_MAIN(tst_OffsetTables)
#include "tst_OffsetTables.moc"
