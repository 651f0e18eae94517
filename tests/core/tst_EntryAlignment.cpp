// How the entries of an original are found again in its next version, for carrying translations over.

#include "TestBytes.h"

#include "exchange/EntryAlignment.h"

#include <QTest>

using namespace quorvel;

namespace {

// The alignment as one letter a later entry (S same, M moved, C changed, N new) followed by the earlier index it
// continues, then the gone ones: "S0 N C1 | 2" reads at a glance in a failure.
QString describe(const EntryAlignment& alignment)
{
    QStringList parts;
    for (qsizetype i = 0; i < alignment.changes.size(); ++i) {
        switch (alignment.changes.at(i)) {
        case EntryAlignment::Change::Same:
            parts += QStringLiteral("S%1").arg(alignment.earlierIndexes.at(i));
            break;
        case EntryAlignment::Change::Moved:
            parts += QStringLiteral("M%1").arg(alignment.earlierIndexes.at(i));
            break;
        case EntryAlignment::Change::Changed:
            parts += QStringLiteral("C%1").arg(alignment.earlierIndexes.at(i));
            break;
        case EntryAlignment::Change::New:
            parts += QStringLiteral("N");
            break;
        }
    }
    QStringList gone;
    for (const int index : alignment.gone)
        gone += QString::number(index);
    return (parts.join(QLatin1Char(' ')) + QStringLiteral(" | ") + gone.join(QLatin1Char(' '))).trimmed();
}

} // namespace

class tst_EntryAlignment : public QObject {
    Q_OBJECT
private slots:
    void alignsByText_data();
    void alignsByText();
    void largeTablesStayQuick();
    void largeStretchWithoutUniqueTexts();
};

void tst_EntryAlignment::alignsByText_data()
{
    QTest::addColumn<QList<QByteArray>>("earlier");
    QTest::addColumn<QList<QByteArray>>("later");
    QTest::addColumn<QString>("expected");

    const QList<QByteArray> base{"Tank", "OK", "Abort?", "OK", "%d files"};
    QTest::newRow("the same") << base << base << "S0 S1 S2 S3 S4 |";
    QTest::newRow("one inserted in the middle")
        << base << QList<QByteArray>{"Tank", "OK", "New", "Abort?", "OK", "%d files"} << "S0 S1 N S2 S3 S4 |";
    QTest::newRow("one reworded") << base << QList<QByteArray>{"Tank", "OK", "Abort now?", "OK", "%d files"}
                                  << "S0 S1 C2 S3 S4 |";
    QTest::newRow("one removed") << base << QList<QByteArray>{"Tank", "OK", "OK", "%d files"} << "S0 S1 S3 S4 | 2";
    QTest::newRow("inserted, reworded and removed at once")
        << base << QList<QByteArray>{"New", "Tank", "OK", "Abort now?", "%d files"} << "N S0 S1 C2 S4 | 3";
    // Repeated texts are no anchors; they are aligned between the unique ones around them.
    QTest::newRow("a repeated text inserted before its twin")
        << QList<QByteArray>{"A", "OK", "B", "OK", "C"} << QList<QByteArray>{"A", "OK", "OK", "B", "OK", "C"}
        << "S0 S1 N S2 S3 S4 |";
    QTest::newRow("empty entries") << QList<QByteArray>{"", "A", ""} << QList<QByteArray>{"", "", "A", ""}
                                   << "S0 N S1 S2 |";
    QTest::newRow("two entries swapped: one kept, the other moved")
        << QList<QByteArray>{"A", "B", "C"} << QList<QByteArray>{"B", "A", "C"} << "M1 S0 S2 |";
    QTest::newRow("a moved text that two entries have is gone and new")
        << QList<QByteArray>{"A", "OK", "B", "OK", "C"} << QList<QByteArray>{"OK", "OK", "A", "B", "C"}
        << "N N S0 S2 S4 | 1 3";
    QTest::newRow("nothing shared, paired by position")
        << QList<QByteArray>{"A", "B", "C"} << QList<QByteArray>{"X", "Y"} << "C0 C1 | 2";
    QTest::newRow("from nothing") << QList<QByteArray>{} << QList<QByteArray>{"A"} << "N |";
    QTest::newRow("to nothing") << QList<QByteArray>{"A", "B"} << QList<QByteArray>{} << "| 0 1";
}

void tst_EntryAlignment::alignsByText()
{
    QFETCH(QList<QByteArray>, earlier);
    QFETCH(QList<QByteArray>, later);
    QFETCH(QString, expected);
    QCOMPARE(describe(alignEntries(tableOf(earlier), tableOf(later))), expected);
}

// Two lists near the limit of entries, an entry inserted near the start of the later and one reworded:
// far too large for the table of common lengths, they are aligned by their unique texts at once.
void tst_EntryAlignment::largeTablesStayQuick()
{
    QList<QByteArray> earlier;
    for (int i = 0; i < 32000; ++i)
        earlier.append("Mission " + QByteArray::number(i));
    QList<QByteArray> later = earlier;
    later.insert(10, "Inserted");
    later[20000] = "Reworded";
    const EntryAlignment alignment = alignEntries(tableOf(earlier), tableOf(later));
    QCOMPARE(alignment.changes.at(10), EntryAlignment::Change::New);
    QCOMPARE(alignment.changes.at(20000), EntryAlignment::Change::Changed);
    QCOMPARE(alignment.earlierIndexes.at(20000), 19999);
    QCOMPARE(alignment.earlierIndexes.at(31999), 31998);
    QVERIFY(alignment.gone.isEmpty());
}

// No text is unique and the stretch is too large for the table of common lengths, so the entries pair by
// position; a pair of the same text is still the same entry, not a change.
void tst_EntryAlignment::largeStretchWithoutUniqueTexts()
{
    QList<QByteArray> earlier;
    QList<QByteArray> later;
    for (int i = 0; i < 3000; ++i) {
        earlier.append("OK");
        later.append(i % 2 ? "OK" : "Cancel");
    }
    const EntryAlignment alignment = alignEntries(tableOf(earlier), tableOf(later));
    for (int i = 0; i < later.size(); ++i) {
        const EntryAlignment::Change expected =
            later.at(i) == "OK" ? EntryAlignment::Change::Same : EntryAlignment::Change::Changed;
        QCOMPARE(alignment.changes.at(i), expected);
    }
}

QTEST_GUILESS_MAIN(tst_EntryAlignment)
#include "tst_EntryAlignment.moc"
