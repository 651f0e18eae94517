// Tables as a load gives them: entries that stay themselves when the file's bytes and the table are gone,
// and the read of the file itself.

#include "table/StringTable.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quorvel;

using Entries = QList<QByteArray>;

namespace {

// Every entry a load gives is a QByteArray its users may treat as NUL-terminated.
bool everyEntryEndsInNul(const StringTable& table)
{
    for (const QByteArray& entry : table.entries())
        if (entry.constData()[entry.size()] != '\0')
            return false;
    return true;
}

StringTable builtOf(const Entries& entries)
{
    StringTable table;
    for (const QByteArray& entry : entries)
        table.append(entry);
    return table;
}

} // namespace

class tst_LoadedTables : public QObject {
    Q_OBJECT
private slots:
    void loadedEntries_data();
    void loadedEntries();
    void editsChangeOnlyTheirEntry_data();
    void editsChangeOnlyTheirEntry();
    void entriesOutliveTheTable_data();
    void entriesOutliveTheTable();
    void copiesOfTheTableKeepTheirEntries();
    void fileWithoutSizeIsReadToItsEnd();
    void regularFileIsReadWhole_data();
    void regularFileIsReadWhole();
};

void tst_LoadedTables::loadedEntries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Entries>("entries");

    QTest::newRow("16-bit") << QByteArray("\x06\x00\x0B\x00\x0F\x00Tank\0Ore\0\0", 16) << Entries{"Tank", "Ore", ""};
    // The middle entry has no NUL of its own: the next one starts right after it.
    QTest::newRow("16-bit, unterminated entry")
        << QByteArray("\x06\x00\x09\x00\x0D\x00TanOre\0\0", 14) << Entries{"Tan", "Ore", ""};
    QTest::newRow("16-bit, NUL inside an entry") << QByteArray("\x04\x00\x0A\x00"
                                                               "AB\0CD\0"
                                                               "EF",
                                                               12)
                                                 << Entries{"AB", "EF"};
    QTest::newRow("32-bit") << QByteArray("\x08\x00\x00\x00\x0D\x00\x00\x00"
                                          "Tank\0Ore\0",
                                          17)
                            << Entries{"Tank", "Ore"};
    QTest::newRow("text, CR LF and a lone CR")
        << QByteArray("Tank\r\nOre\rHarvester\"\r\n") << Entries{"Tank", "Ore", "Harvester\""};
    QTest::newRow("text, lone LF and no last line end")
        << QByteArray("a\nb\r\n\r\nlast") << Entries{"a", "b", "", "last"};
    QTest::newRow("text, NUL inside a line") << QByteArray("Ta\0nk\r\nOre\r\n", 12) << Entries{"Ta", "Ore"};
    // The NUL test looks at the first kNulTestBytes bytes.
    const QByteArray x(kNulTestBytes / 2, 'x');
    const QByteArray y(kNulTestBytes / 2, 'y');
    QTest::newRow("NUL-separated") << "HEAD" + x + '\0' + y + '\0' << Entries{x, y, ""};
}

// The entries of each layout as a load gives them, with the file given to the load left as it was.
void tst_LoadedTables::loadedEntries()
{
    QFETCH(QByteArray, file);
    QFETCH(Entries, entries);

    const QByteArray before(file.constData(), file.size());
    const Result<LoadedTable> loaded = loadTable(file);
    QVERIFY(loaded);
    QCOMPARE(loaded.value().table.entries(), entries);
    QVERIFY(everyEntryEndsInNul(loaded.value().table));
    QVERIFY(loaded.value().table == builtOf(entries));
    QCOMPARE(file, before);

    // A load from a view copies the bytes: overwriting the buffer afterwards changes nothing.
    QByteArray buffer = before;
    const Result<LoadedTable> fromView = loadTable(QByteArrayView(buffer));
    buffer.fill('#');
    QVERIFY(fromView);
    QCOMPARE(fromView.value().table.entries(), entries);
}

void tst_LoadedTables::editsChangeOnlyTheirEntry_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("16-bit") << QByteArray("\x08\x00\x0C\x00\x0F\x00\x12\x00One\0Tw\0Th\0Four\0", 23);
    QTest::newRow("text") << QByteArray("One\r\nTw\r\nTh\r\nFour\r\n");
}

// Set, insert, append and remove on a loaded table, each against the same edits of a table built entry by
// entry, and against a copy taken before that must not see them.
void tst_LoadedTables::editsChangeOnlyTheirEntry()
{
    QFETCH(QByteArray, file);
    Result<LoadedTable> loaded = loadTable(file);
    QVERIFY(loaded);
    StringTable& table = loaded.value().table;
    const Entries original = table.entries();
    QCOMPARE(original.size(), 4);
    const StringTable copy = table;
    StringTable built = builtOf(original);

    const auto both = [&](const std::function<void(StringTable&)>& edit) {
        edit(table);
        edit(built);
        QCOMPARE(table.entries(), built.entries());
        QVERIFY(table == built);
        QVERIFY(everyEntryEndsInNul(table));
    };
    // Longer than the entry and its neighbour together: written in place it would run over them.
    both([](StringTable& t) { t.setEntry(1, "Two, much longer than before"); });
    QCOMPARE(table.entry(0), original[0]);
    QCOMPARE(table.entry(2), original[2]);
    both([](StringTable& t) { QVERIFY(t.insert(0, QByteArray("Zero\0cut", 8))); });
    both([](StringTable& t) { QVERIFY(t.append("Five")); });
    both([](StringTable& t) { t.remove(3); });
    both([](StringTable& t) { t.setEntry(0, "0"); });
    QCOMPARE(table.entries(), (Entries{"0", "One", "Two, much longer than before", "Four", "Five"}));

    QCOMPARE(copy.entries(), original);
    QVERIFY(copy != table);
    // Back to the entries it had, the table equals its copy again, whatever holds the bytes.
    table = builtOf(original);
    QVERIFY(table == copy);
}

void tst_LoadedTables::entriesOutliveTheTable_data()
{
    editsChangeOnlyTheirEntry_data();
}

// An entry taken out of a loaded table stays itself when the table and the file's bytes are gone, and
// changing it changes neither another entry taken out nor the table.
void tst_LoadedTables::entriesOutliveTheTable()
{
    QFETCH(QByteArray, file);
    QByteArray first;
    QByteArray second;
    {
        QByteArray bytes = file;
        Result<LoadedTable> loaded = loadTable(std::move(bytes));
        QVERIFY(loaded);
        first = loaded.value().table.entry(0);
        second = loaded.value().table.entry(1);
        first.append(" and more");
        QCOMPARE(loaded.value().table.entry(0), QByteArray("One"));
        QCOMPARE(loaded.value().table.entry(1), QByteArray("Tw"));
    }
    QCOMPARE(first, QByteArray("One and more"));
    QCOMPARE(second, QByteArray("Tw"));
    // The last holder of the bytes may write into them: nothing else sees them any more.
    second.append("o");
    second[0] = 't';
    QCOMPARE(second, QByteArray("two"));
}

// Copies share the list of entries; assigning over one, clearing one or dropping one leaves the others'
// entries whole.
void tst_LoadedTables::copiesOfTheTableKeepTheirEntries()
{
    const QByteArray file("Alpha\r\nBravo\r\nCharlie\r\n");
    const Entries entries{"Alpha", "Bravo", "Charlie"};
    Result<LoadedTable> loaded = loadTable(file);
    QVERIFY(loaded);
    StringTable table = std::move(loaded.value().table);

    StringTable assignedOver = table;
    assignedOver = builtOf({"Other"});
    StringTable cleared = table;
    cleared.clear();
    QVERIFY(cleared.isEmpty());
    {
        const StringTable dropped = table;
        StringTable movedFrom = table;
        StringTable movedTo = std::move(movedFrom);
        QCOMPARE(movedTo.entries(), entries);
    }
    QCOMPARE(table.entries(), entries);
    QCOMPARE(assignedOver.entries(), Entries{"Other"});

    // The last table holding the entries gives them up, while an entry taken out still holds the bytes.
    const QByteArray kept = table.entry(2);
    table = StringTable();
    QVERIFY(table.isEmpty());
    QCOMPARE(kept, QByteArray("Charlie"));
}

// A pseudo-file of /proc says it has no bytes and still has some: it is read to its end.
void tst_LoadedTables::fileWithoutSizeIsReadToItsEnd()
{
    const QString path = QStringLiteral("/proc/self/status");
    if (!QFile::exists(path))
        QSKIP("no /proc here");
    const Result<QByteArray> bytes = readFileBytes(path);
    QVERIFY(bytes);
    QVERIFY(bytes.value().startsWith("Name:"));
    QVERIFY(bytes.value().endsWith('\n'));
}

void tst_LoadedTables::regularFileIsReadWhole_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("70000 bytes") << QByteArray(70000, 'x') + "\r\n";
    // From 8 MiB on, the buffer is placed on huge pages inside a larger allocation: bytes read to the wrong
    // place in it, or a wrong size, show as a difference in a text that differs from line to line.
    constexpr qsizetype kMiB = 1024 * 1024;
    for (const qsizetype size : {8 * kMiB, 16 * kMiB - 1}) {
        QByteArray text(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            text[i] = char('a' + (i * 7 + i / 4099) % 26);
        QTest::addRow("%lld bytes", qint64(size)) << text;
    }
}

// A regular file is read whole, in one read of its size, into bytes that end in a NUL.
void tst_LoadedTables::regularFileIsReadWhole()
{
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("table.txt"));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    const Result<QByteArray> bytes = readFileBytes(saved);
    QVERIFY(bytes);
    QCOMPARE(bytes.value(), text);
    QCOMPARE(bytes.value().constData()[text.size()], '\0');
}

QTEST_APPLESS_MAIN(tst_LoadedTables)
#include "tst_LoadedTables.moc"
