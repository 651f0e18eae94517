/*
 * Runs the built program's find and count against one small text table and compares exit codes and
 * output. initTestCase writes the table once into m_dir and keeps its path in m_table, which both
 * tests then read without changing it. The _data slots supply rows of options, words and expected
 * results. countAndFind feeds each row to both commands, while refusedWords takes whole command
 * lines whose TABLE and MISSING are swapped for real paths.
 */
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// quorvel-cli count and find, run as the built program.
class tst_CliSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void countAndFind_data();
    void countAndFind();
    void refusedWords_data();
    void refusedWords();

private:

    QTemporaryDir m_dir;
    QString m_table;
};

// Runs once before the tests. The local QFile is flushed and closed as the function returns, so
// the child processes later find the whole table on disk.
void tst_CliSearch::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
    // A text table; the last entry holds a windows-1252 capital E acute.
    m_table = m_dir.filePath(QStringLiteral("table.txt"));
    QFile file(m_table);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Eight entries, numbered 0 to 7. The two line ends in a row make entry 5 the empty one, and
    // the last entry has no line end. The expected indexes below depend on this order.
    file.write("Tank\r\ntank\r\nthe TANK rolls\r\nx#\r\nax7\r\n\r\nbed\r\n\xC9T\xC9");
}

void tst_CliSearch::countAndFind_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("indexes");

    QTest::newRow("any case") << QStringList{} << "TANK" << QByteArray("0\n1\n2\n");
    QTest::newRow("match case") << QStringList{"--match-case"} << "tank" << QByteArray("1\n");
    // As a pattern # stands for a digit, so ax7 (entry 4) matches through its x7. Entry 3 has no
    // digit and is found because it equals the word.
    QTest::newRow("x# through equality and a digit") << QStringList{} << "x#" << QByteArray("3\n4\n");
    QTest::newRow("star matches the empty entry too") << QStringList{} << "*" << QByteArray("0\n1\n2\n3\n4\n5\n6\n7\n");
    QTest::newRow("wildcards") << QStringList{} << "b?d" << QByteArray("6\n");
    QTest::newRow("accented letters fold")
        << QStringList{} << QString::fromUtf8("\xC3\xA9t\xC3\xA9") << QByteArray("7\n");
    QTest::newRow("none") << QStringList{} << "zebra" << QByteArray();
    QTest::newRow("a character outside the code page")
        << QStringList{} << QString::fromUtf8("\xC5\x82") << QByteArray();
    // Inside a list such a character names nothing, and the rest of the list still finds entries.
    QTest::newRow("a list with a character outside the code page")
        << QStringList{} << QStringLiteral("[\u0142b]ed") << QByteArray("6\n");
    QTest::newRow("a negation of only such a character")
        << QStringList{} << QString::fromUtf8("x[!\xC5\x82]") << QByteArray("3\n4\n");
}

// find prints one index a line, so the count expected from the same word is the number of line
// feeds: "0\n1\n2\n" gives "3\n", and no match gives "0\n" with exit code 0 from both commands.
void tst_CliSearch::countAndFind()
{
    QFETCH(QStringList, options);
    QFETCH(QString, word);
    QFETCH(QByteArray, indexes);

    const CliRun found = runCli(QStringList{QStringLiteral("find")} + options + QStringList{m_table, word});
    QVERIFY2(found.exitCode == 0, found.err.constData());
    QCOMPARE(found.out, indexes);
    const CliRun counted = runCli(QStringList{QStringLiteral("count")} + options + QStringList{m_table, word});
    QVERIFY2(counted.exitCode == 0, counted.err.constData());
    QCOMPARE(counted.out, QByteArray::number(indexes.count('\n')) + '\n');
}

void tst_CliSearch::refusedWords_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("unclosed [") << QStringList{"count", "TABLE", "a[b"} << 1 << QByteArray("not a valid pattern");
    QTest::newRow("range high to low") << QStringList{"find", "TABLE", "[z-a]"} << 1
                                       << QByteArray("not a valid pattern");
    // As typed the range ascends, Z being 0x5A and a 0x61. Without --match-case Z is folded to z,
    // 0x7A, and the range then runs downwards.
    QTest::newRow("folded range high to low")
        << QStringList{"count", "TABLE", "[Z-a]"} << 1 << QByteArray("not a valid pattern");
    // The reason shows the word as typed, and says when it was folded.
    QTest::newRow("folded range, the reason")
        << QStringList{"find", "TABLE", "[Z-a]"} << 1
        << QByteArray("not a valid pattern: the range Z-a runs from a higher to a lower code (case folded)");
    QTest::newRow("range end outside the code page")
        << QStringList{"count", "TABLE", QString::fromUtf8("[a-\xC5\x82]")} << 1
        << QByteArray("the range a-\xC5\x82 has an end the code page cannot hold");
    QTest::newRow("empty word") << QStringList{"count", "TABLE", ""} << 2 << QByteArray("empty");
    QTest::newRow("missing word") << QStringList{"find", "TABLE"} << 2 << QByteArray("usage");
    QTest::newRow("missing file") << QStringList{"count", "MISSING", "x"} << 1 << QByteArray("does not exist");
}

void tst_CliSearch::refusedWords()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    // Replaces the text wherever it occurs inside an argument, so no pattern in the rows may
    // contain TABLE or MISSING itself.
    arguments.replaceInStrings(QStringLiteral("TABLE"), m_table);
    arguments.replaceInStrings(QStringLiteral("MISSING"), m_dir.filePath(QStringLiteral("missing.eng")));
    const CliRun result = runCli(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(message), result.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliSearch)
#include "tst_CliSearch.moc"
