#include "table/StringTable.h"

#include <QTest>

using namespace quorvel;

class tst_StringTable : public QObject {
    Q_OBJECT
private slots:
    void appendAndSetCutAtNul();
    void appendRefusesBeyondTheListLimit();
};

void tst_StringTable::appendAndSetCutAtNul()
{
    StringTable table;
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

QTEST_APPLESS_MAIN(tst_StringTable)
#include "tst_StringTable.moc"
