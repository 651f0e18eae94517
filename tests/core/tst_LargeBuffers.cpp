// The command line's allocator setting: a large buffer freed under later, smaller allocations leaves no
// hole in the heap, as the read buffer of the second table of an export did.

#include "LargeBuffers.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <malloc.h>
#include <optional>

using namespace quorvel::cli;

namespace {

constexpr qsizetype kMiB = 1024 * 1024;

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

// The entries of a table, as a text table's load allocates them after its read buffer.
QList<QByteArray> entriesOfSize(qsizetype count, qsizetype size)
{
    QList<QByteArray> entries;
    for (qsizetype i = 0; i < count; ++i)
        entries.append(QByteArray(size, 'e'));
    return entries;
}

} // namespace

class tst_LargeBuffers : public QObject {
    Q_OBJECT

private slots:
    void freedBufferLeavesNoHoleInTheHeap_data();
    void freedBufferLeavesNoHoleInTheHeap();
};

void tst_LargeBuffers::freedBufferLeavesNoHoleInTheHeap_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("the setting's own size") << qsizetype(kOwnMappingBytes);
    // 16 MiB of text and the reader's room beyond it.
    QTest::newRow("the read buffer of the largest table") << 18 * kMiB;
}

void tst_LargeBuffers::freedBufferLeavesNoHoleInTheHeap()
{
    QFETCH(qsizetype, size);
    if (kSanitizedAllocator)
        QSKIP("the sanitizer's allocator stands in for the C library's");
    // valgrind's allocator takes the setting without a word and keeps its own figures.
    if (qEnvironmentVariableIsSet("QUORVEL_MEMCHECK"))
        QSKIP("valgrind's allocator stands in for the C library's");
    if (!giveLargeBuffersMappingsOfTheirOwn())
        QSKIP("the allocator takes no threshold for mappings of their own");

    // A first buffer of that size, read and freed: glibc's default takes its size as the threshold from then
    // on, as after the first of two tables is loaded.
    {
        QByteArray first(size, Qt::Uninitialized);
        first.fill('a');
    }
    const struct mallinfo2 before = mallinfo2();
    // The second buffer, the entries allocated after it, and the buffer freed while they stay.
    std::optional<QByteArray> second(QByteArray(size, 'b'));
    const QList<QByteArray> entries = entriesOfSize(256, 510);
    second.reset();
    const struct mallinfo2 after = mallinfo2();

    // The heap holds the entries, not the buffer: neither grown by it nor holding its room free.
    QVERIFY2(after.arena < before.arena + size_t(size),
             qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(after.arena - before.arena)));
    QVERIFY2(after.fordblks < before.fordblks + size_t(size) / 2,
             qPrintable(QStringLiteral("%1 bytes more lie free in the heap").arg(after.fordblks - before.fordblks)));
}

QTEST_GUILESS_MAIN(tst_LargeBuffers)
#include "tst_LargeBuffers.moc"
