// What reading an exchange file takes beyond the file and the table it gives, measured as the rise of this
// process's peak resident memory (reset before each read through /proc/self/clear_refs).

#include "exchange/JsonTable.h"
#include "table/Limits.h"
#include "text/CodePage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace quorvel;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitizedAllocator = true;
#else
constexpr bool kSanitizedAllocator = false;
#endif
#else
constexpr bool kSanitizedAllocator = false;
#endif

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+) kB$").arg(QLatin1StringView(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Sets the peak resident memory back to what is resident now; false where the kernel does not take it.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush();
}

// Entry i of the tables here: size bytes, each entry different from the one before.
QByteArray entryText(int i, qsizetype size)
{
    QByteArray entry = QByteArray::number(i).leftJustified(size, 'x');
    entry[size - 1] = char('a' + i % 26);
    return entry;
}

// The JSON file convert writes for count such entries, made in one buffer of its size, so that the heap
// holds no room freed by a writer that the read could take without a rise of the resident memory.
QByteArray jsonOf(int count, qsizetype size, const CodePage& codePage)
{
    const QByteArray head = "{\n    \"codepage\": \"" + codePage.name() + "\",\n    \"entries\": [\n";
    const QByteArray tail = "    ]\n}\n";
    QByteArray json;
    json.reserve(head.size() + qsizetype(count) * (size + 12) + tail.size());
    json += head;
    for (int i = 0; i < count; ++i) {
        json += "        \"";
        json += entryText(i, size);
        json += i + 1 < count ? "\",\n" : "\"\n";
    }
    json += tail;
    return json;
}

} // namespace

class tst_ExchangeMemory : public QObject {
    Q_OBJECT

private slots:
    void jsonReadTakesLittleBeyondTheTable_data();
    void jsonReadTakesLittleBeyondTheTable();
};

void tst_ExchangeMemory::jsonReadTakesLittleBeyondTheTable_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qsizetype>("size");
    // The largest table's lines, and as many entries as a table holds, of a short sentence each.
    QTest::newRow("long entries") << 8192 << qsizetype(510);
    QTest::newRow("the most entries") << kMaxListEntries << qsizetype(64);
}

void tst_ExchangeMemory::jsonReadTakesLittleBeyondTheTable()
{
    QFETCH(int, count);
    QFETCH(qsizetype, size);
    if (kSanitizedAllocator || qEnvironmentVariableIsSet("QUORVEL_MEMCHECK"))
        QSKIP("another allocator than the C library's stands in, with memory of its own");
    const CodePage page("windows-1252");
    const QByteArray json = jsonOf(count, size, page);
    const qint64 text = qint64(count) * size;

    if (!resetPeak())
        QSKIP("the kernel takes no reset of the peak resident memory");
    const qint64 before = statusKiB("VmRSS");
    const Result<StringTable> read = readJsonTable(json, page);
    const qint64 rise = (statusKiB("VmHWM") - before) * 1024;
    QVERIFY2(read, read ? "" : qPrintable(read.error().description));
    QCOMPARE(read.value().count(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(read.value().entry(i), entryText(i, size));
    // The table's own memory, and little beside it: Jansson's copy of every text is freed as its entry
    // is made. Keeping every string to the end took about twice the table.
    // An entry takes its text and some 40 bytes beside it: Qt's header, the allocator's rounding, its place
    // in the list.
    const qint64 table = text + qint64(count) * 40;
    qInfo("%s: the read took %lld KiB for %lld KiB of text", QTest::currentDataTag(), rise / 1024, text / 1024);
    QVERIFY2(rise < table * 3 / 2,
             qPrintable(
                 QStringLiteral("the read took %1 KiB for a table of some %2 KiB").arg(rise / 1024).arg(table / 1024)));
}

QTEST_GUILESS_MAIN(tst_ExchangeMemory)
#include "tst_ExchangeMemory.moc"
