/*
 * Runs the program's check command with --spelling against a small test dictionary and compares
 * its text or JSON output and its exit code. initTestCase must write the dictionary first, because
 * the child processes look it up in the user's data folder. The tests then build their tables
 * through table(), which stores entries as a file and hands back the path for the command line.
 * Misspelt words count as warnings, so the exit code stays 0 unless --strict or a real error
 * changes it, and a checker that cannot open gives 2.
 */
#include "CliTestCase.h"
#include "TestBytes.h"
#include "layouts/TableFile.h"

#include "support/TestDictionary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

class tst_CliSpelling : public CliTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void misspeltWordsWithoutAReference();
    void misspeltWordsAsJson();
    void spellingAfterTheTranslationProblems();
    void severalTables();
    void wordsReadInTheTablesCodePage();
    void checkerThatCannotOpenPrintsNothingElse_data();
    void checkerThatCannotOpenPrintsNothingElse();

private:
    // Writes the entries in the Ingame Strings layout and returns the path of the file. The bytes
    // go in as given, so a test can store text of a code page other than the default. The suffix
    // in the name does not choose the layout here.
    QString table(const QString& name, const QList<QByteArray>& entries) const
    {
        return fixture(name, writeTable(SaveFormat::IngameStrings, tableOf(entries)).value());
    }
};

void tst_CliSpelling::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
    // The child process finds it through the XDG_DATA_HOME it inherits.
    QVERIFY(writeDictionary(userDictionaryFolder(), kTestLanguage, "UTF-8", "TRY esianrtolcdugmphbyfvkwz\n",
                            {"house", "tank", "lost", "colour", "credits", "next", "Übung", "für"}));
}

// Covers what is left unreported as well as what is reported. The placeholder %d, the empty entry,
// the number 12 and MK2, a word with a digit in it, give no line. In entry 2 the control bytes
// after "house" end that word, so it is still found in the dictionary.
void tst_CliSpelling::misspeltWordsWithoutAReference()
{
    const QString path = table(QStringLiteral("spelt.eng"),
                               {"Hous tank", "%d credits lost", "house\r\x10 Colur", "", "Next 12 MK2", "Xqzj"});
    CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--spelling"), kTestLanguage, path});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.err, QByteArray());
    // The tab-separated fields are the entry index, the kind of problem, the message and the
    // severity. The dictionary holds "house" in lower case, and the suggestion takes the capital
    // of the word it replaces: Hous gives House.
    QCOMPARE(run.out, QByteArray("0\tspelling\t\"Hous\" is not in the dictionary; perhaps House\twarning\n"
                                 "2\tspelling\t\"Colur\" is not in the dictionary; perhaps Colour\twarning\n"
                                 "5\tspelling\t\"Xqzj\" is not in the dictionary, which has no suggestion\twarning\n"));

    // A misspelt word is a warning: --strict fails on it, and a table without one passes either way.
    run = runCli(
        {QStringLiteral("check"), QStringLiteral("--strict"), QStringLiteral("--spelling"), kTestLanguage, path});
    QCOMPARE(run.exitCode, 1);
    const QString clean = table(QStringLiteral("clean.eng"), {"House lost", "%s tank"});
    run = runCli(
        {QStringLiteral("check"), QStringLiteral("--strict"), QStringLiteral("--spelling"), kTestLanguage, clean});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
}

// Both misspelt words and the unlisted "and" are in entry 1, and each becomes an object of its
// own, in the order of the text. A word without suggestions still has the key, with an empty
// array.
void tst_CliSpelling::misspeltWordsAsJson()
{
    const QString path = table(QStringLiteral("json.eng"), {"tank", "Hous and Xqzj"});
    const CliRun run =
        runCli({QStringLiteral("check"), QStringLiteral("--json"), QStringLiteral("--spelling"), kTestLanguage, path});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonArray problems = QJsonDocument::fromJson(run.out).array();
    // "and" is correct English but not among the eight words of the test dictionary, which is why
    // there are three problems and not two.
    QCOMPARE(problems.size(), 3);
    const QJsonObject first = problems.at(0).toObject();
    QCOMPARE(first.value("index").toInt(), 1);
    QCOMPARE(first.value("problem").toString(), QStringLiteral("spelling"));
    QCOMPARE(first.value("severity").toString(), QStringLiteral("warning"));
    QCOMPARE(first.value("word").toString(), QStringLiteral("Hous"));
    QCOMPARE(first.value("suggestions").toArray(), QJsonArray({"House"}));
    QCOMPARE(problems.at(1).toObject().value("word").toString(), QStringLiteral("and"));
    QCOMPARE(problems.at(2).toObject().value("word").toString(), QStringLiteral("Xqzj"));
    QCOMPARE(problems.at(2).toObject().value("suggestions").toArray(), QJsonArray());
}

// The translation has one entry more than its reference and drops the %d of entry 0. Those are
// errors, so the exit code is 1 without --strict. Output goes by entry: in entry 0 the placeholder
// problem comes before the spelling one, and the differing number of entries is reported last, at
// index 3, the first entry the reference lacks. "OK" in the reference is not in the dictionary
// either, yet gives no line, as the spelling of the translation alone is checked.
void tst_CliSpelling::spellingAfterTheTranslationProblems()
{
    const QString original = table(QStringLiteral("original.eng"), {"%d credits", "Next", "OK"});
    const QString translation = table(QStringLiteral("translation.ger"), {"credit", "Nxet", "tank", "Colur"});
    const CliRun run = runCli({QStringLiteral("check"), translation, QStringLiteral("--reference"), original,
                               QStringLiteral("--spelling"), kTestLanguage});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out,
             QByteArray("0\tplaceholders\tthe placeholders differ: the original has %d, the translation none\terror\n"
                        "0\tspelling\t\"credit\" is not in the dictionary; perhaps credits\twarning\n"
                        "1\tspelling\t\"Nxet\" is not in the dictionary; perhaps Next\twarning\n"
                        "3\tspelling\t\"Colur\" is not in the dictionary; perhaps Colour\twarning\n"
                        "3\tentries\tthe table has 4 entries, the reference 3\terror\n"));
}

// With more than one table each line starts with the path of its table and a tab, which the output
// for a single table does not have.
void tst_CliSpelling::severalTables()
{
    const QString first = table(QStringLiteral("first.eng"), {"Hous"});
    const QString second = table(QStringLiteral("second.eng"), {"tank", "Colur"});
    CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--spelling"), kTestLanguage, first, second});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, (first + "\t0\tspelling\t\"Hous\" is not in the dictionary; perhaps House\twarning\n" + second +
                       "\t1\tspelling\t\"Colur\" is not in the dictionary; perhaps Colour\twarning\n")
                          .toUtf8());

    run = runCli({QStringLiteral("check"), QStringLiteral("--json"), QStringLiteral("--spelling"), kTestLanguage, first,
                  second});
    // The JSON changes shape too: a single table gives a plain array of problems, several give an
    // array of objects, each with its file and its own problems.
    const QJsonArray files = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(1).toObject().value("file").toString(), second);
    QCOMPARE(files.at(1).toObject().value("problems").toArray().at(0).toObject().value("word").toString(),
             QStringLiteral("Colur"));
}

// The same bytes are checked twice, and only the code page differs. The literal is split after
// \x9A because a hex escape takes every hex digit that follows, and the b of "bung" would be read
// as part of it. The r after \x81 is no hex digit, so that one needs no split.
void tst_CliSpelling::wordsReadInTheTablesCodePage()
{
    // "Übung für" in code page 437, as the games' German tables hold it.
    const QString path = table(QStringLiteral("dos.ger"), {"\x9A"
                                                           "bung f\x81r"});
    CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--codepage"), QStringLiteral("437"),
                         QStringLiteral("--spelling"), kTestLanguage, path});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.out, QByteArray());

    // Read in windows-1252, the same bytes are "šbung" and "f", the control byte 0x81 and "r".
    run = runCli({QStringLiteral("check"), QStringLiteral("--spelling"), kTestLanguage, path});
    // Compares just the start of the output, leaving open which suggestions follow and how the
    // rest of the entry is reported.
    QVERIFY2(QString::fromUtf8(run.out).startsWith(u"0\tspelling\t\"šbung\" is not in the dictionary"_qs),
             run.out.constData());
}

// In the arguments %1 stands for the path of a table that the test writes. That table holds a
// misspelt word, so a run that went on to check it would have something to print.
void tst_CliSpelling::checkerThatCannotOpenPrintsNothingElse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("no dictionary") << QStringList{"check", "--spelling", "qv_NONE", "%1"}
                                   << QByteArray("quorvel-cli: spelling: no dictionary of the language qv_NONE");
    QTest::newRow("no dictionary, with a reference")
        << QStringList{"check", "--spelling", "qv_NONE", "%1", "--reference", "%1"}
        << QByteArray("quorvel-cli: spelling: no dictionary of the language qv_NONE");
    // The checker is opened before any table is read, so a missing table does not hide what to install.
    QTest::newRow("no dictionary, a missing table")
        << QStringList{"check", "--spelling", "qv_NONE", "missing.eng"}
        << QByteArray("quorvel-cli: spelling: no dictionary of the language qv_NONE");
    QTest::newRow("no language") << QStringList{"check", "--spelling", "", "%1"}
                                 << QByteArray("quorvel-cli: --spelling needs a language");
    QTest::newRow("no reference table") << QStringList{"check", "--spelling", "qv_TEST", "%1", "--reference", ""}
                                        << QByteArray("quorvel-cli: --reference needs a table");
}

// Each row must end with exit code 2 and an empty standard output, so that a script cannot take
// the failure for a table without problems.
void tst_CliSpelling::checkerThatCannotOpenPrintsNothingElse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const QString path = table(QStringLiteral("any.eng"), {"Hous"});
    arguments.replaceInStrings(QStringLiteral("%1"), path);
    const CliRun run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(message), run.err.constData());
    // For a dictionary that is not found, the message must also help to install one: it names the
    // hunspell- packages and the user's own dictionary folder.
    if (message.contains("dictionary"))
        QVERIFY2(run.err.contains("hunspell-") && run.err.contains(userDictionaryFolder().toUtf8()),
                 run.err.constData());
    // A missing dictionary is told in one line. The rows whose message says "needs" are mistakes
    // in the command line and print a second line after it.
    QCOMPARE(run.err.count('\n'), 1 + (message.contains("needs") ? 1 : 0));
}

QTEST_GUILESS_MAIN(tst_CliSpelling)
#include "tst_CliSpelling.moc"
