// Seeded random tables through each writer and back through recognition and the matching reader.
// QUORVEL_ROUNDTRIP_SEED sets the base seed (each case uses base + its number), QUORVEL_ROUNDTRIP_CASES the
// number of random cases per layout. A failing case prints its seed.

#include "text/CodePage.h"
#include "exchange/ExchangeFormat.h"
#include "table/Limits.h"
#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "layouts/TextSaveLoss.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <random>

using namespace quorvel;

Q_DECLARE_METATYPE(quorvel::SaveFormat)
Q_DECLARE_METATYPE(quorvel::FileKind)
Q_DECLARE_METATYPE(quorvel::ExchangeFormat)

namespace {

// The base seed when none is given: any fixed number keeps the run repeatable.
constexpr quint64 kDefaultSeed = 20261222;
constexpr int kDefaultCases = 300;
// Entry lengths of the random tables.
constexpr int kMaxEntryLength = 300;
// Every this many cases also go through a file on disk.
constexpr int kCasesPerDiskCase = 25;

quint64 environmentNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

struct Layout {
    SaveFormat format;
    FileKind kind;
    int maxEntries;
    qint64 maxBytes; // the layout's limit on the whole file, -1 for none
    int cellBytes;   // 0 for text
};

qint64 fileBytes(const StringTable& table, int cellBytes)
{
    qint64 total = qint64(cellBytes) * table.count();
    for (const QByteArray& entry : table.entries())
        total += entry.size() + 1;
    return total;
}

// A random table within the layout's limits: entry bytes 1-255 (never CR or LF in text), lengths 0-300
// (shorter where the 16-bit layout's byte limit needs it), counts from none to the layout's limit.
StringTable randomTable(std::mt19937_64& random, const Layout& layout)
{
    // Most tables are small; one in four may reach the layout's limit.
    static constexpr int kCountClasses[] = {3, 50, 500};
    const int countClass = std::uniform_int_distribution<int>(0, 3)(random);
    const int maxCount = countClass < 3 ? std::min(kCountClasses[countClass], layout.maxEntries) : layout.maxEntries;
    const int count = std::uniform_int_distribution<int>(0, maxCount)(random);

    int maxLength = kMaxEntryLength;
    if (layout.maxBytes > 0 && count > 0)
        maxLength = int(std::min<qint64>(maxLength, (layout.maxBytes - qint64(layout.cellBytes + 1) * count) / count));
    std::uniform_int_distribution<int> length(0, std::uniform_int_distribution<int>(0, maxLength)(random));
    std::uniform_int_distribution<int> byte(1, 255);

    StringTable table;
    table.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray text(length(random), Qt::Uninitialized);
        for (char& ch : text) {
            do
                ch = char(byte(random));
            while (layout.cellBytes == 0 && (ch == '\r' || ch == '\n'));
        }
        table.append(text);
    }
    return table;
}

QString firstDifference(const StringTable& actual, const StringTable& expected)
{
    if (actual.count() != expected.count())
        return QStringLiteral("%1 entries instead of %2").arg(actual.count()).arg(expected.count());
    for (int i = 0; i < actual.count(); ++i) {
        if (actual.entry(i) != expected.entry(i))
            return QStringLiteral("entry %1 is %2 instead of %3")
                .arg(i)
                .arg(QString::fromLatin1(actual.entry(i).toHex()), QString::fromLatin1(expected.entry(i).toHex()));
    }
    return QString();
}

} // namespace

class tst_RoundTrip : public QObject {
    Q_OBJECT
private slots:
    void randomTables_data();
    void randomTables();
    void tablesAtTheLimits_data();
    void tablesAtTheLimits();
    void beyondTheLimitsIsRefused_data();
    void beyondTheLimitsIsRefused();
    void randomTablesThroughExchangeFormats_data();
    void randomTablesThroughExchangeFormats();

private:
    // Writes, loads and compares; empty when the round trip held, otherwise what went wrong.
    QString roundTrip(const StringTable& table, const Layout& layout, bool throughDisk);
    int m_claimedText = 0;
};

namespace {

void addLayoutColumns()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("cellBytes");
}

// A 16-bit file of at most this many bytes starts its last entry, which takes at least its NUL, within the
// offsets' reach.
constexpr qint64 kMaxIngameStringsBytes = kMaxIngameStringsOffset + 1;

void addLayoutRows()
{
    QTest::newRow("Ingame Strings") << SaveFormat::IngameStrings << FileKind::IngameStrings << kMaxIngameStringsEntries
                                    << kMaxIngameStringsBytes << 2;
    QTest::newRow("Advanced Ingame Strings")
        << SaveFormat::AdvIngameStrings << FileKind::AdvIngameStrings << kMaxAdvIngameStringsEntries << qint64(-1) << 4;
    QTest::newRow("text") << SaveFormat::Text << FileKind::Unknown << kMaxListEntries << qint64(-1) << 0;
}

Layout fetchLayout()
{
    QFETCH(SaveFormat, format);
    QFETCH(FileKind, kind);
    QFETCH(int, maxEntries);
    QFETCH(qint64, maxBytes);
    QFETCH(int, cellBytes);
    return Layout{format, kind, maxEntries, maxBytes, cellBytes};
}

} // namespace

QString tst_RoundTrip::roundTrip(const StringTable& table, const Layout& layout, bool throughDisk)
{
    const Result<QByteArray> written = writeTable(layout.format, table);
    if (!written)
        return QStringLiteral("the writer refused: ") + written.error().description;
    const QByteArray& bytes = written.value();

    // The contents decide the kind: a text that starts like a 16-bit offset table opens as one. That is
    // the rule, not a fault of the writer; such cases are counted and left out, and the question before a
    // text save must name them, and only them.
    if (layout.cellBytes == 0) {
        const bool claimed = isIngameStrings(bytes);
        if (findTextSaveLoss(table).has_value() != claimed)
            return claimed ? QStringLiteral("a text that opens as an offset table passed the loss check")
                           : QStringLiteral("the loss check refused a text that reads back");
        if (claimed) {
            ++m_claimedText;
            return QString();
        }
    }

    Result<LoadedTable> back = loadTable(bytes);
    if (throughDisk) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("table"));
        if (const Failure failure = saveTable(path, layout.format, table))
            return QStringLiteral("the save failed: ") + failure->description;
        back = loadFile(path);
    }
    if (!back)
        return QStringLiteral("the load failed: ") + back.error().description;
    const FileKind expectedKind = table.isEmpty() ? FileKind::Unknown : layout.kind;
    if (back.value().kind != expectedKind)
        return QStringLiteral("it came back as %1").arg(fileKindText(back.value().kind));
    return firstDifference(back.value().table, table);
}

void tst_RoundTrip::randomTables_data()
{
    addLayoutColumns();
    addLayoutRows();
}

void tst_RoundTrip::randomTables()
{
    const Layout layout = fetchLayout();
    const quint64 baseSeed = environmentNumber("QUORVEL_ROUNDTRIP_SEED", kDefaultSeed);
    const int cases = int(environmentNumber("QUORVEL_ROUNDTRIP_CASES", kDefaultCases));
    m_claimedText = 0;
    for (int i = 0; i < cases; ++i) {
        const quint64 seed = baseSeed + quint64(i);
        std::mt19937_64 random(seed);
        const StringTable table = randomTable(random, layout);
        QVERIFY(layout.maxBytes < 0 || fileBytes(table, layout.cellBytes) <= layout.maxBytes);
        const QString failure = roundTrip(table, layout, i % kCasesPerDiskCase == 0);
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("seed %1 (QUORVEL_ROUNDTRIP_SEED=%2, case %3), %4 "
                                                              "entries: %5")
                                                   .arg(seed)
                                                   .arg(baseSeed)
                                                   .arg(i)
                                                   .arg(table.count())
                                                   .arg(failure)));
    }
    qInfo("%d cases from seed %llu", cases, baseSeed);
    if (m_claimedText > 0)
        qInfo("%d texts started like a 16-bit offset table and open as one", m_claimedText);
}

void tst_RoundTrip::tablesAtTheLimits_data()
{
    addLayoutColumns();
    QTest::addColumn<StringTable>("table");

    StringTable mostEntries16;
    for (int i = 0; i < kMaxIngameStringsEntries; ++i)
        mostEntries16.append(QByteArray(i % 4, char(1 + i % 255)));
    QVERIFY(fileBytes(mostEntries16, 2) <= kMaxIngameStringsBytes);
    StringTable mostBytes16;
    for (int i = 0; i < 216; ++i)
        mostBytes16.append(QByteArray(300, '\xFF'));
    // Fill so that the last entry starts at the last byte the 16-bit offsets address, and runs on past it.
    constexpr int kLastEntryBytes = 100;
    // The filler's cell and NUL and the last entry's cell come before the last entry's text.
    mostBytes16.append(QByteArray(int(kMaxIngameStringsOffset - fileBytes(mostBytes16, 2) - 5), '\x80'));
    mostBytes16.append(QByteArray(kLastEntryBytes, 'z'));
    QCOMPARE(fileBytes(mostBytes16, 2), qint64(kMaxIngameStringsOffset) + kLastEntryBytes + 1);

    StringTable mostEntries32;
    for (int i = 0; i < kMaxAdvIngameStringsEntries; ++i)
        mostEntries32.append(QByteArray(i % 301, char(1 + i % 255)));
    StringTable mostEntriesText;
    for (int i = 0; i < kMaxListEntries; ++i)
        mostEntriesText.append(QByteArray(i % 7, 'a' + char(i % 26)));

    QTest::newRow("16-bit, 5000 entries") << SaveFormat::IngameStrings << FileKind::IngameStrings
                                          << kMaxIngameStringsEntries << kMaxIngameStringsBytes << 2 << mostEntries16;
    QTest::newRow("16-bit, last entry at byte 65535") << SaveFormat::IngameStrings << FileKind::IngameStrings
                                                      << kMaxIngameStringsEntries << qint64(-1) << 2 << mostBytes16;
    QTest::newRow("32-bit, 10000 entries") << SaveFormat::AdvIngameStrings << FileKind::AdvIngameStrings
                                           << kMaxAdvIngameStringsEntries << qint64(-1) << 4 << mostEntries32;
    QTest::newRow("text, 32767 entries") << SaveFormat::Text << FileKind::Unknown << kMaxListEntries << qint64(-1) << 0
                                         << mostEntriesText;
}

void tst_RoundTrip::tablesAtTheLimits()
{
    const Layout layout = fetchLayout();
    QFETCH(StringTable, table);
    const QString failure = roundTrip(table, layout, true);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_RoundTrip::beyondTheLimitsIsRefused_data()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<StringTable>("table");
    QTest::addColumn<ErrorCode>("code");

    StringTable tooManyFor16;
    for (int i = 0; i <= kMaxIngameStringsEntries; ++i)
        tooManyFor16.append(QByteArray());
    StringTable tooLongFor16;
    tooLongFor16.append(QByteArray(kMaxIngameStringsOffset - 4, 'x')); // 4 + 65531 + NUL = 65536
    tooLongFor16.append(QByteArray("y"));
    StringTable tooManyFor32;
    for (int i = 0; i <= kMaxAdvIngameStringsEntries; ++i)
        tooManyFor32.append(QByteArray(1, 'y'));

    QTest::newRow("16-bit, 5001 entries") << SaveFormat::IngameStrings << tooManyFor16 << ErrorCode::IndexOutOfRange;
    QTest::newRow("16-bit, an entry at byte 65536") << SaveFormat::IngameStrings << tooLongFor16 << ErrorCode::Overflow;
    QTest::newRow("32-bit, 10001 entries")
        << SaveFormat::AdvIngameStrings << tooManyFor32 << ErrorCode::IndexOutOfRange;
}

void tst_RoundTrip::beyondTheLimitsIsRefused()
{
    QFETCH(SaveFormat, format);
    QFETCH(StringTable, table);
    QFETCH(ErrorCode, code);
    const Result<QByteArray> written = writeTable(format, table);
    QVERIFY(!written);
    QCOMPARE(written.error().code, code);

    // Nothing reaches the disk: the earlier file stays.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.eng"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QVERIFY(saveTable(path, format, table));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
}

void tst_RoundTrip::randomTablesThroughExchangeFormats_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::newRow("JSON") << ExchangeFormat::Json;
    QTest::newRow("CSV") << ExchangeFormat::Csv;
    QTest::newRow("PO") << ExchangeFormat::Po;
}

void tst_RoundTrip::randomTablesThroughExchangeFormats()
{
    QFETCH(ExchangeFormat, format);
    // The exchange forms keep line breaks, so the tables of the 32-bit layout, which may hold them, are the
    // ones to send through; every other case goes against a reference drawn the same way.
    const Layout layout{SaveFormat::AdvIngameStrings, FileKind::AdvIngameStrings, kMaxAdvIngameStringsEntries, -1, 4};
    const quint64 baseSeed = environmentNumber("QUORVEL_ROUNDTRIP_SEED", kDefaultSeed);
    const int cases = int(environmentNumber("QUORVEL_ROUNDTRIP_CASES", kDefaultCases));
    const CodePage codePage;
    for (int i = 0; i < cases; ++i) {
        const quint64 seed = baseSeed + quint64(i);
        std::mt19937_64 random(seed);
        const StringTable table = randomTable(random, layout);
        const StringTable reference = randomTable(random, layout);
        const Result<QByteArray> written = writeExchange(format, table, codePage, i % 2 ? &reference : nullptr);
        QVERIFY2(
            written,
            qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(written ? QString() : written.error().description)));
        const Result<StringTable> back = readExchange(format, written.value(), codePage);
        QVERIFY2(back,
                 qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(back ? QString() : back.error().description)));
        const QString failure = firstDifference(back.value(), table);
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("seed %1 (QUORVEL_ROUNDTRIP_SEED=%2, case %3): %4")
                                                   .arg(seed)
                                                   .arg(baseSeed)
                                                   .arg(i)
                                                   .arg(failure)));
    }
}

QTEST_GUILESS_MAIN(tst_RoundTrip)
#include "tst_RoundTrip.moc"
