#include "ByteEscapesSeam.h"
#include "ChunkedOutput.h"
#include "CommandOutput.h"
#include "DumpEscape.h"
#include "text/CodePage.h"
#include "DumpWriter.h"
#include "exchange/JsonTable.h"
#include "text/OfferedCodePages.h"
#include "TestBytes.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <QTextStream>

using namespace quorvel;

// dump writes bytes straight from tables of byte forms; these hold what it prints against the plain
// statements of the two forms, escapeForDump and writeJsonTable (with DEL and the C1 controls escaped),
// under every page the program offers.
class tst_DumpOutput : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { cli::allowAvx2Escapes(true); }
    void textIsEscapeForDump_data() { tables(); }
    void textIsEscapeForDump();
    void jsonIsWriteJsonTable_data() { tables(); }
    void jsonIsWriteJsonTable();
    void textStreamWithoutDeviceGetsTheSameText();

private:
    static void tables();
};

namespace {

constexpr char kPrintable[] = "Tank of the Allies, ready. ";
// Two of the longest runs the scan takes at once (32 bytes), one of the shorter ones (16) and a rest taken
// byte by byte: a byte at every position of each.
constexpr int kRunAroundByte = 2 * 32 + 16 + 7;

QByteArray dumpOf(const Entries& entries, bool json, const CodePage& codePage)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QTextStream out(&device);
    QString errors;
    QTextStream err(&errors);
    cli::writeDump(tableOf(entries), json, codePage, {out, err});
    out.flush();
    return device.data();
}

// Where two outputs part, rather than megabytes of both.
QString firstDifference(const QByteArray& got, const QByteArray& expected)
{
    qsizetype same = 0;
    while (same < qMin(got.size(), expected.size()) && got[same] == expected[same])
        ++same;
    return QStringLiteral("from byte %1: %2 instead of %3")
        .arg(same)
        .arg(QString::fromLatin1(got.mid(same, 12).toHex(' ')), QString::fromLatin1(expected.mid(same, 12).toHex(' ')));
}

// Every byte but NUL (which ends an entry) at every position of a printable run, and once all in a row.
Entries everyByteEverywhere()
{
    Entries entries;
    QByteArray all;
    for (int value = 1; value < 256; ++value) {
        all += char(value);
        for (int at = 0; at < kRunAroundByte; ++at) {
            QByteArray entry = QByteArray(kPrintable).repeated(4).left(kRunAroundByte);
            entry[at] = char(value);
            entries += entry;
        }
    }
    entries += all;
    return entries;
}

// Entries of every length across a few of each block size, printable but for one byte that does not stand for
// itself, at each position in turn: the blocks and the rest after them, ending the entry or not.
Entries everyLengthAroundTheBlocks()
{
    Entries entries;
    for (int length = 1; length <= kRunAroundByte; ++length) {
        entries += QByteArray(kPrintable).repeated(4).left(length);
        for (int at = 0; at < length; ++at)
            for (const char value : {'\x01', '\\', '"', '\x7F', '\x80', '\xFF'}) {
                QByteArray entry = QByteArray(kPrintable).repeated(4).left(length);
                entry[at] = value;
                entries += entry;
            }
    }
    return entries;
}

// Mostly printable text with every kind of byte mixed in, at random.
QByteArray randomText(QRandomGenerator& random, qsizetype length)
{
    QByteArray text(length, Qt::Uninitialized);
    for (char& byte : text) {
        const int kind = random.bounded(10);
        if (kind < 7)
            byte = kPrintable[random.bounded(int(sizeof kPrintable - 1))];
        else if (kind == 7)
            byte = "\\\"\t\r\n\x7F"[random.bounded(6)];
        else
            byte = char(random.bounded(1, 256));
    }
    return text;
}

} // namespace

void tst_DumpOutput::tables()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<Entries>("entries");
    // Whether the escapes may take AVX2's 32-byte blocks; without, they take SSE2's 16-byte ones, as on a
    // processor without AVX2.
    QTest::addColumn<bool>("avx2");
    QRandomGenerator random(20261222);
    Entries randomEntries;
    for (int i = 0; i < 300; ++i)
        randomEntries += randomText(random, random.bounded(120));
    // Escaped in several pieces, into several chunks.
    const Entries longEntry{randomText(random, 3 * cli::ChunkedOutput::kChunkBytes + 7), "after"};
    const Entries everywhere = everyByteEverywhere();
    const Entries everyLength = everyLengthAroundTheBlocks();
    QList<bool> paths{false};
    if (__builtin_cpu_supports("avx2"))
        paths += true;
    for (const bool avx2 : paths) {
        const char* path = avx2 ? "AVX2" : "SSE2";
        for (const OfferedCodePage& page : offeredCodePages()) {
            const QByteArray name = page.converterName;
            QTest::addRow("%s, %s, every byte everywhere", path, page.shortName) << name << everywhere << avx2;
            QTest::addRow("%s, %s, every length", path, page.shortName) << name << everyLength << avx2;
            QTest::addRow("%s, %s, random", path, page.shortName) << name << randomEntries << avx2;
            QTest::addRow("%s, %s, an entry longer than a chunk", path, page.shortName) << name << longEntry << avx2;
        }
        const QByteArray name = CodePage::kDefaultName;
        QTest::addRow("%s, no entries", path) << name << Entries{} << avx2;
        QTest::addRow("%s, one empty entry", path) << name << Entries{""} << avx2;
        QTest::addRow("%s, empty entries around one", path) << name << Entries{"", "a", ""} << avx2;
    }
}

void tst_DumpOutput::textIsEscapeForDump()
{
    QFETCH(QByteArray, codePage);
    QFETCH(Entries, entries);
    QFETCH(bool, avx2);
    cli::allowAvx2Escapes(avx2);
    const CodePage page(codePage);
    QByteArray expected;
    for (const QByteArray& entry : entries)
        expected += cli::escapeForDump(entry, page).toUtf8() + '\n';
    const QByteArray dumped = dumpOf(entries, false, page);
    QVERIFY2(dumped == expected, qPrintable(firstDifference(dumped, expected)));
}

void tst_DumpOutput::jsonIsWriteJsonTable()
{
    QFETCH(QByteArray, codePage);
    QFETCH(Entries, entries);
    QFETCH(bool, avx2);
    cli::allowAvx2Escapes(avx2);
    const CodePage page(codePage);
    // Qt's writer leaves DEL and the C1 controls as they are, which dump does not print raw.
    const QByteArray expected = cli::jsonWithoutRawControls(writeJsonTable(tableOf(entries), page));
    const QByteArray dumped = dumpOf(entries, true, page);
    QVERIFY2(dumped == expected, qPrintable(firstDifference(dumped, expected)));
}

void tst_DumpOutput::textStreamWithoutDeviceGetsTheSameText()
{
    const CodePage page(CodePage::kDefaultName);
    const Entries entries{"caf\xE9 \\ \x01", "\x80\x9D"};
    QString text;
    QTextStream out(&text);
    QString errors;
    QTextStream err(&errors);
    cli::writeDump(tableOf(entries), false, page, {out, err});
    out.flush();
    QCOMPARE(text.toUtf8(), dumpOf(entries, false, page));
}

QTEST_GUILESS_MAIN(tst_DumpOutput)
#include "tst_DumpOutput.moc"
