// Text found and replaced inside entries, as Edit > Replace does it: the text stands for itself, letters
// are compared through the code page's folding unless case is to match, and a replacement never runs on
// over what it wrote.

#include "text/CaseFold.h"
#include "text/CodePage.h"
#include "text/TextInEntries.h"

#include <QTest>

using namespace quorvel;

// Each row sends one finder through indexIn, occursIn and replacedIn, so the three have to agree
// on what counts as an occurrence. The second test covers the start offset of indexIn.
class tst_TextInEntries : public QObject {
    Q_OBJECT
private slots:
    void findsAndReplaces_data();
    void findsAndReplaces();
    void searchesFromAPlace();
};

void tst_TextInEntries::findsAndReplaces_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QByteArray>("replacement");
    // Byte offset of the first occurrence, or -1 when there is none, in which case the entry must
    // come back unchanged with a count of 0.
    QTest::addColumn<int>("firstAt");
    QTest::addColumn<QByteArray>("replaced");
    QTest::addColumn<int>("count");

    QTest::newRow("every occurrence") << QByteArray("windows-1252") << QByteArray("Tank, tank and TANK")
                                      << QByteArray("tank") << false << QByteArray("Panzer") << 0
                                      << QByteArray("Panzer, Panzer and Panzer") << 3;
    // "Tank, " takes up 6 bytes, so the first exact match starts at offset 6.
    QTest::newRow("match case keeps the others")
        << QByteArray("windows-1252") << QByteArray("Tank, tank and TANK") << QByteArray("tank") << true
        << QByteArray("Panzer") << 6 << QByteArray("Tank, Panzer and TANK") << 1;
    // Folding goes by the table's page: 0xC4 is Ä in windows-1252, 0xE4 its small letter.
    QTest::newRow("letters of the page fold")
        << QByteArray("windows-1252") << QByteArray("\xc4rger") << QByteArray("\xe4rger") << false << QByteArray("Zorn")
        << 0 << QByteArray("Zorn") << 1;
    // In windows-1251 the same bytes are Д (0xC4) and д (0xE4).
    QTest::newRow("another page folds its own letters")
        << QByteArray("windows-1251") << QByteArray("\xc4\xe0") << QByteArray("\xe4\xe0") << false << QByteArray("x")
        << 0 << QByteArray("x") << 1;
    QTest::newRow("wildcards stand for themselves")
        << QByteArray("windows-1252") << QByteArray("a*b [x] a?b") << QByteArray("[x]") << false << QByteArray("(y)")
        << 4 << QByteArray("a*b (y) a?b") << 1;
    // Read as a wildcard, a* would match at 0. Taken literally, the two bytes do not occur in abc.
    QTest::newRow("a pattern is no wildcard") << QByteArray("windows-1252") << QByteArray("abc") << QByteArray("a*")
                                              << false << QByteArray("z") << -1 << QByteArray("abc") << 0;
    // The search goes on after the end of a match: aa is found at 0 and at 2, and the single a
    // left at 4 is kept, which gives bba.
    QTest::newRow("occurrences do not overlap") << QByteArray("windows-1252") << QByteArray("aaaaa") << QByteArray("aa")
                                                << true << QByteArray("b") << 0 << QByteArray("bba") << 2;
    // The replacement contains the text searched for. Searching the result again would find a new
    // match in each replacement and never finish.
    QTest::newRow("the replacement is not searched again")
        << QByteArray("windows-1252") << QByteArray("a-a") << QByteArray("a") << true << QByteArray("aa") << 0
        << QByteArray("aa-aa") << 2;
    // A line break inside an entry is a byte like the others and can be searched for and replaced.
    QTest::newRow("a line break byte") << QByteArray("windows-1252") << QByteArray("one\rtwo") << QByteArray("\r")
                                       << true << QByteArray(" ") << 3 << QByteArray("one two") << 1;
    QTest::newRow("replaced by nothing") << QByteArray("windows-1252") << QByteArray("Fire!") << QByteArray("!") << true
                                         << QByteArray() << 4 << QByteArray("Fire") << 1;
    // An empty text could be said to match before each byte. It counts as no match instead, so the
    // replacement is not inserted anywhere.
    QTest::newRow("an empty text occurs nowhere") << QByteArray("windows-1252") << QByteArray("abc") << QByteArray()
                                                  << false << QByteArray("z") << -1 << QByteArray("abc") << 0;
    QTest::newRow("longer than the entry") << QByteArray("windows-1252") << QByteArray("ab") << QByteArray("abc")
                                           << false << QByteArray("z") << -1 << QByteArray("ab") << 0;
}

void tst_TextInEntries::findsAndReplaces()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, text);
    QFETCH(bool, matchCase);
    QFETCH(QByteArray, replacement);
    QFETCH(int, firstAt);
    QFETCH(QByteArray, replaced);
    QFETCH(int, count);
    const CodePage page(codePage);
    // A page name that is not accepted fails here, before any folding is compared.
    QVERIFY(page.isValid());
    const TextInEntries finder(text, matchCase, CaseFold(page));
    QCOMPARE(finder.indexIn(entry), firstAt);
    QCOMPARE(finder.occursIn(entry), firstAt >= 0);
    // Starts at a value no row expects. With 0, the rows without a match would pass even if
    // replacedIn never wrote the count.
    int replacedCount = -1;
    QCOMPARE(finder.replacedIn(entry, replacement, &replacedCount), replaced);
    QCOMPARE(replacedCount, count);
}

void tst_TextInEntries::searchesFromAPlace()
{
    // Built without a fold, the finder must still match the basic Latin letters in both cases, so
    // "AB", "ab" and "Ab" at offsets 0, 3 and 6 are all occurrences.
    const TextInEntries finder(QByteArray("ab"), false);
    const QByteArray entry("AB ab Ab");
    QCOMPARE(finder.indexIn(entry, 0), 0);
    // A match has to begin at or after the given offset. From 1, the "AB" at 0 is out of reach and
    // the next one is at 3; from 7, a single b is left, too short to match.
    QCOMPARE(finder.indexIn(entry, 1), 3);
    QCOMPARE(finder.indexIn(entry, 4), 6);
    QCOMPARE(finder.indexIn(entry, 7), -1);
    // An offset equal to the size, and even one past it, is a valid argument that finds nothing.
    QCOMPARE(finder.indexIn(entry, entry.size()), -1);
    QCOMPARE(finder.indexIn(entry, entry.size() + 1), -1);
}

QTEST_APPLESS_MAIN(tst_TextInEntries)
#include "tst_TextInEntries.moc"
