#include "table/StringTable.h"

#include <QTest>

#include <utility>

using namespace quorvel;

class tst_StringTable : public QObject {
    Q_OBJECT
private slots:
    void appendAndSetCutAtNul();
    void appendRefusesBeyondTheListLimit();
    void sharesAnArrayThatOwnsItsBytes_data();
    void sharesAnArrayThatOwnsItsBytes();
};

void tst_StringTable::appendAndSetCutAtNul()
{
    StringTable table;
    // The length is given because a plain literal would already end at its NUL, before the table
    // had anything to cut.
    QVERIFY(table.append(QByteArray("AB\0CD", 5)));
    QCOMPARE(table.entry(0), QByteArray("AB"));
    table.setEntry(0, QByteArray("\0X", 2));
    QCOMPARE(table.entry(0), QByteArray());
    QVERIFY(table.append("\r\x10\x1f"));
    QCOMPARE(table.entry(1), QByteArray("\r\x10\x1f"));
    table.remove(0);
    QCOMPARE(table.count(), 1);
}

void tst_StringTable::appendRefusesBeyondTheListLimit()
{
    StringTable table;
    for (int i = 0; i < kMaxListEntries; ++i)
        QVERIFY(table.append("x"));
    QVERIFY(table.isFull());
    QVERIFY(!table.append("one too many"));
    QCOMPARE(table.count(), kMaxListEntries);
}

namespace {

enum class Edit { Set, Append, Insert };

// The table's entry after text went in by edit, into a table of one entry "old".
QByteArray entryAfter(Edit edit, const QByteArray& text)
{
    StringTable table;
    table.append(QByteArrayView("old"));
    switch (edit) {
    case Edit::Set:
        table.setEntry(0, text);
        return table.entry(0);
    case Edit::Append:
        table.append(text);
        return table.entry(1);
    case Edit::Insert:
        table.insert(0, text);
        return table.entry(0);
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Edit)

void tst_StringTable::sharesAnArrayThatOwnsItsBytes_data()
{
    QTest::addColumn<Edit>("edit");
    for (const auto& [name, edit] : {std::pair{"set", Edit::Set}, {"append", Edit::Append}, {"insert", Edit::Insert}})
        QTest::newRow(name) << edit;
}

void tst_StringTable::sharesAnArrayThatOwnsItsBytes()
{
    QFETCH(Edit, edit);
    // An undo step and the table hold an edit's bytes once between them.
    const QByteArray whole("Tank ready");
    const QByteArray shared = entryAfter(edit, whole);
    QCOMPARE(shared, whole);
    QVERIFY(shared.constData() == whole.constData());

    // A NUL still ends the entry, in a copy of the bytes before it.
    const QByteArray withNul("Tank\0ready", 10);
    const QByteArray cut = entryAfter(edit, withNul);
    QCOMPARE(cut, QByteArray("Tank"));

    // Bytes that are not the array's own are copied, so the entry outlives them.
    QByteArray buffer("Unit lost");
    const QByteArray borrowed = entryAfter(edit, QByteArray::fromRawData(buffer.constData(), buffer.size()));
    QVERIFY(borrowed.constData() != buffer.constData());
    buffer.fill('x');
    QCOMPARE(borrowed, QByteArray("Unit lost"));

    // An array with room reserved far beyond its bytes is copied to its size, not kept with the room.
    QByteArray roomy("Base");
    roomy.reserve(4096);
    const QByteArray squeezed = entryAfter(edit, roomy);
    QCOMPARE(squeezed, roomy);
    QVERIFY(squeezed.constData() != roomy.constData());
    QVERIFY(squeezed.capacity() < 4096);
}

QTEST_APPLESS_MAIN(tst_StringTable)
#include "tst_StringTable.moc"
