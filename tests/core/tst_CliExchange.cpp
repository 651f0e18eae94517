// quorvel-cli as scripts and translators' pipelines use it: the exchange forms, standard input and output,
// --json, diff and check.

#include "CliTestCase.h"
#include "TestBytes.h"

#include "exchange/ExchangeFormat.h"
#include "layouts/TableFile.h"
#include "text/CodePage.h"
#include "table/Limits.h"
#include "support/SanitizedBuild.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

// Tests the command-line program from the outside: each test prepares bytes, starts the built
// executable, and judges it by exit code, standard output, standard error and the files it wrote.
// Tables are usually made with tableOf, turned into file bytes by writeTable and stored by fixture
// in one shared folder, m_dir; runCli then starts the program, and readBack fetches what it wrote.
// The library's own writers and readers supply many of the expected values, so a test often holds
// the program to the bytes the library gives for the same table. Exit codes follow one scheme
// throughout: 0 for success, 1 for refused content or, in diff and check, differences found, and 2
// for wrong usage or, in diff and check, any trouble. Since the folder outlives a single test,
// tests that look for a new or absent output first remove it or plant known contents there.
Q_DECLARE_METATYPE(quorvel::ExchangeFormat)

namespace {

// Gives the every-byte table in the 32-bit form, for tests that must show no byte value is lost or
// misspelt on the way through an exchange file. The call to value() relies on that layout
// accepting the table.
QByteArray everyByteTableFile()
{
    return writeTable(SaveFormat::AdvIngameStrings, everyByteTable()).value();
}

} // namespace

// QtTest runs the private slots in the order they are declared, initTestCase first, and calls a
// slot once for each row its _data partner adds. All of them use one object and so one m_dir: a
// file written by an earlier row is still there when the next row starts.
class tst_CliExchange : public CliTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTripThroughEachForm_data();
    void roundTripThroughEachForm();
    void msgfmtAcceptsTheWrittenPo();
    void translationRoundTripThroughPo();
    void standardInputAndOutput();
    void outputToStandardOutputNeedsAFormat();
    void jsonOnEveryCommandThatPrints();
    void lossyTextNeedsAllowSplit_data();
    void lossyTextNeedsAllowSplit();
    void badExchangeFileWritesNothing();
    void fuzzyLeftOutByEveryCommandThatReads_data();
    void fuzzyLeftOutByEveryCommandThatReads();
    void convertRefusesAnEntryTooLongToOpen_data();
    void convertRefusesAnEntryTooLongToOpen();
    void diffByIndex_data();
    void diffByIndex();
    void checkAgainstTheOriginal();
    void troubleIsExitTwoForDiffAndCheck_data();
    void troubleIsExitTwoForDiffAndCheck();
    void helpListsTheExitCodes();
    void inputFormSaid_data();
    void inputFormSaid();
    void identifyNamesTheExchangeForms_data();
    void identifyNamesTheExchangeForms();
    void outputFormatByTheExtensionAfterADot_data();
    void outputFormatByTheExtensionAfterADot();
    void poHeaderFromTheCommandLine();
    void killedPoReadLeavesNoTemporaryFile();
    void exchangeFileLargerThanATableComesBack_data();
    void exchangeFileLargerThanATableComesBack();
    void tinyEntriesPastTheListAreRefused_data();
    void tinyEntriesPastTheListAreRefused();

private:
    QByteArray readBack(const QString& name);
};

// A failure here makes QtTest skip the other tests, so an executable that was not built gives one
// clear message with its path instead of a failure in each test.
void tst_CliExchange::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

// Returns the words "(missing)" when the file cannot be opened, so a comparison fails with a
// readable value in its output. Because of this, two unopened files would compare equal; callers
// check the exit code of the conversion that writes the file as well.
QByteArray tst_CliExchange::readBack(const QString& name)
{
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void tst_CliExchange::roundTripThroughEachForm_data()
{
    // The table's name matters as much as its bytes: its extension becomes the extension of the
    // converted files, and convert chooses the output layout by it.
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("form");

    // Entries picked for what an exchange form may spoil: a carriage return and a control byte
    // inside an entry, an empty entry, and a percent sign, which PO tools can take for a format
    // directive.
    const QByteArray ingame =
        writeTable(SaveFormat::IngameStrings, tableOf({"Tank", "Ready\r\x10 go", "", "100%"})).value();
    // The first entry is five characters, A, a backslash, x, 4 and 1, so a reader that took them
    // for an escape would return AA. The others begin with a line feed or hold quotes, which PO,
    // JSON and CSV each have to quote in their own way.
    const QByteArray advanced = writeTable(SaveFormat::AdvIngameStrings, tableOf({"A\\x41", "\nB", "\"C\""})).value();
    // A text file does not keep the quotes the writer puts around its last line; the round trip is checked
    // against the direct conversion instead.
    const QByteArray text("Harvester\r\nSay \"hi\"\r\nLast");
    // Three forms with four tables each give twelve rows. The row's name carries the form, so a
    // failure tells which of the three lost something.
    for (const char* form : {"po", "json", "csv"}) {
        QTest::addRow("16-bit through %s", form) << "t.eng" << ingame << form;
        QTest::addRow("32-bit through %s", form) << "t.ais" << advanced << form;
        QTest::addRow("text through %s", form) << "t.txt" << text << form;
        QTest::addRow("every byte through %s", form) << "bytes.ais" << everyByteTableFile() << form;
    }
}

// Converts the table to the exchange form and back, and once more straight from the input to the
// same layout. With t.eng and po the files are exchanged.po, back.t.eng and direct.t.eng.
void tst_CliExchange::roundTripThroughEachForm()
{
    QFETCH(QString, tableName);
    QFETCH(QByteArray, table);
    QFETCH(QString, form);
    const QString in = fixture(tableName, table);
    const QString exchanged = m_dir.filePath(QStringLiteral("exchanged.") + form);
    const QString back = m_dir.filePath(QStringLiteral("back.") + tableName);
    const QString direct = m_dir.filePath(QStringLiteral("direct.") + tableName);
    // Rows share these names: all three rows for t.eng write back.t.eng. Without the removal, a
    // conversion that wrote nothing could be compared with an earlier row's file and pass.
    for (const QString& stale : {exchanged, back, direct})
        QFile::remove(stale);

    CliRun run = runCli({QStringLiteral("convert"), in, exchanged});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    run = runCli({QStringLiteral("convert"), exchanged, back});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    run = runCli({QStringLiteral("convert"), in, direct});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Both files came out of convert, one by way of the exchange form and one directly, so
    // whatever the output layout itself changes is the same on both sides and only a loss in the
    // exchange form shows.
    QCOMPARE(readBack(QStringLiteral("back.") + tableName), readBack(QStringLiteral("direct.") + tableName));
    // The offset layouts must return the very bytes that went in, which is a stricter demand than
    // agreeing with the direct conversion.
    if (!tableName.endsWith(QLatin1StringView(".txt")))
        QCOMPARE(readBack(QStringLiteral("back.") + tableName), table);
}

void tst_CliExchange::msgfmtAcceptsTheWrittenPo()
{
    // An absent msgfmt fails the test rather than skipping it, so a machine without gettext cannot
    // report success for a check that did not run.
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    QVERIFY2(!msgfmt.isEmpty(), "msgfmt (Debian's gettext) is needed");
    const QString in = fixture(QStringLiteral("bytes.ais"), everyByteTableFile());
    // These originals become msgids when the table is converted with --reference: one is a bare
    // control byte, the other ends in a line feed. msgfmt rejects a message whose msgid ends in a
    // line feed while its msgstr does not, so the second probes that rule.
    const QString reference = fixture(QStringLiteral("original.eng"),
                                      writeTable(SaveFormat::IngameStrings, tableOf({"\x01", "B\n"})).value());
    // The first pass converts the table alone; the second adds the two-entry reference, which
    // changes what stands in msgid and msgstr. Both files have to satisfy msgfmt.
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--reference"), reference}}) {
        const QString po = m_dir.filePath(QStringLiteral("msgfmt.po"));
        const CliRun run = runCli(QStringList{QStringLiteral("convert")} + extra + QStringList{in, po});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QProcess process;
        // The compiled catalogue is thrown away, as only msgfmt's verdict counts. --check adds its
        // tests of the header and of format strings to the plain syntax check.
        process.start(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), po});
        QVERIFY(process.waitForFinished());
        // The exit status is asked before the exit code because the code means nothing when a
        // process crashed.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
    }
}

// Carries a translation through PO with the original's texts as msgids, then rebuilds the table
// from the PO file alone: the second conversion gets no reference.
void tst_CliExchange::translationRoundTripThroughPo()
{
    const QString original =
        fixture(QStringLiteral("en.eng"),
                writeTable(SaveFormat::IngameStrings, tableOf({"Tank", "Harvester", "Empty"})).value());
    // One entry for each case: entry 0 is translated, entry 1 is the same word in both languages,
    // and entry 2 is empty although its original is not.
    const QByteArray germanBytes = writeTable(SaveFormat::IngameStrings, tableOf({"Panzer", "Harvester", ""})).value();
    const QString german = fixture(QStringLiteral("de.eng"), germanBytes);
    const QString po = m_dir.filePath(QStringLiteral("de.po"));
    CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("--reference"), original, german, po});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray text = readBack(QStringLiteral("de.po"));
    // The reference comment names the original's file and the entry's index, here en.eng and 0.
    QVERIFY(text.contains("#: en.eng:0\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n"));
    // A translation equal to its original is written with an empty msgstr, as gettext writes an
    // untranslated message. Reading it back gives the msgid, so the text Harvester survives all
    // the same.
    QVERIFY(text.contains("#: en.eng:1\nmsgid \"Harvester\"\nmsgstr \"\"\n"));
    run = runCli({QStringLiteral("convert"), po, m_dir.filePath(QStringLiteral("de-back.eng"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Entry 2 is the hard one: an empty msgstr normally lets the original stand, yet this entry
    // must come back empty and not as the word Empty. The byte comparison covers all three
    // entries.
    QCOMPARE(readBack(QStringLiteral("de-back.eng")), germanBytes);
}

// A lone "-" stands for standard input where a table is read and for standard output where one is
// written. The same table is piped into every run here, so the results can be compared with one
// another.
void tst_CliExchange::standardInputAndOutput()
{
    const QByteArray table = writeTable(SaveFormat::IngameStrings, tableOf({"Tank", "Line\rbreak"})).value();
    CliRun run = runCli({QStringLiteral("dump"), QStringLiteral("-")}, table);
    QCOMPARE(run.exitCode, 0);
    // The carriage return inside entry 1 is printed as a backslash and r, so each entry keeps to a
    // single line and a script can count lines as entries.
    QCOMPARE(run.out, QByteArray("Tank\nLine\\rbreak\n"));

    run = runCli({QStringLiteral("convert"), QStringLiteral("--as"), QStringLiteral("ais"), QStringLiteral("-"),
                  m_dir.filePath(QStringLiteral("piped.ais"))},
                 table);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readBack(QStringLiteral("piped.ais")),
             writeTable(SaveFormat::AdvIngameStrings, tableOf({"Tank", "Line\rbreak"})).value());

    run = runCli({QStringLiteral("convert"), QStringLiteral("--as"), QStringLiteral("eng"), QStringLiteral("-"),
                  QStringLiteral("-")},
                 table);
    QCOMPARE(run.exitCode, 0);
    // Reading a table and writing it in its own layout must give the same bytes on standard
    // output, with no added line end or message among them.
    QCOMPARE(run.out, table);

    run = runCli({QStringLiteral("identify"), QStringLiteral("-")}, table);
    QCOMPARE(run.out, QByteArray("Ingame Strings\n"));
    run = runCli({QStringLiteral("find"), QStringLiteral("-"), QStringLiteral("L*")}, table);
    // find prints indexes, not texts: "Line" matches L* and is entry 1, while "Tank" at 0 does not
    // match.
    QCOMPARE(run.out, QByteArray("1\n"));
}

// Standard output has no extension to name a format, so convert without --as has to refuse instead
// of guessing.
void tst_CliExchange::outputToStandardOutputNeedsAFormat()
{
    const QString in =
        fixture(QStringLiteral("small.eng"), writeTable(SaveFormat::IngameStrings, tableOf({"A"})).value());
    // Run in the fixtures' folder, where a file named "-" would appear.
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(cliPath(), {QStringLiteral("convert"), in, QStringLiteral("-")});
    // Ends the program's standard input at once, so a run that tried to read from it would get end
    // of file instead of waiting for the test.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains("--as"));
    // Scripts read this stream as the table, so a refusal must leave it empty and put its words on
    // standard error.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("-"))));
}

// Reads the output with Qt's parser instead of comparing text, apart from the round trip at the
// end, so spacing and key order are not part of what is tested here.
void tst_CliExchange::jsonOnEveryCommandThatPrints()
{
    const QString in = fixture(QStringLiteral("json.eng"),
                               writeTable(SaveFormat::IngameStrings, tableOf({"Tank", "Tanker", "Ore"})).value());
    CliRun run = runCli({QStringLiteral("identify"), QStringLiteral("--json"), in});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out).object(),
             (QJsonObject{{QStringLiteral("kind"), QStringLiteral("Ingame Strings")}, {QStringLiteral("entries"), 3}}));
    run = runCli({QStringLiteral("count"), QStringLiteral("--json"), in, QStringLiteral("Tank*")});
    QCOMPARE(run.exitCode, 0);
    // count prints a bare number, and Qt's parser takes only an array or an object at the top
    // level, so the output is put inside brackets. Tank and Tanker match Tank*, Ore does not,
    // hence 2.
    QCOMPARE(QJsonDocument::fromJson("[" + run.out + "]").array(), (QJsonArray{2}));
    run = runCli({QStringLiteral("find"), QStringLiteral("--json"), in, QStringLiteral("Tank*")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out).array(), (QJsonArray{0, 1}));
    run = runCli({QStringLiteral("find"), QStringLiteral("--json"), in, QStringLiteral("Nothing")});
    QCOMPARE(QJsonDocument::fromJson(run.out).array(), QJsonArray());

    // What dump --json prints, convert reads back.
    run = runCli({QStringLiteral("dump"), QStringLiteral("--json"), in});
    // The printed JSON is saved as a file whose .json extension tells convert how to read it; the
    // table built from it must equal the one that was dumped.
    const QString dumped = fixture(QStringLiteral("dumped.json"), run.out);
    run = runCli({QStringLiteral("convert"), dumped, m_dir.filePath(QStringLiteral("from-dump.eng"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readBack(QStringLiteral("from-dump.eng")), readBack(QStringLiteral("json.eng")));

    run = runCli({QStringLiteral("convert"), QStringLiteral("--json"), in, m_dir.filePath(QStringLiteral("x.ais"))});
    // convert writes a file and prints no result, so --json has no meaning for it. It is a usage
    // error that names the option, not an option quietly ignored.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("--json"));
}

// An empty reason marks a table that a text file can hold; any other reason is the part of the
// message that tells why the plain conversion is refused.
void tst_CliExchange::lossyTextNeedsAllowSplit_data()
{
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<QByteArray>("reason");
    // A text file separates entries by line ends, so an entry holding a CR or an LF would come
    // back as more than one. The message names the entry by its index from 0: here "B\rC" is entry
    // 1.
    QTest::newRow("CR in an entry") << QList<QByteArray>{"A", "B\rC"} << QByteArray("entry 1 holds a line break");
    QTest::newRow("LF in an entry") << QList<QByteArray>{"A\nB", "C"} << QByteArray("entry 0 holds a line break");
    // Bytes whose text form the 16-bit test claims: first cells 0x0102, 0x0103, 0x0104 in a long enough file.
    QTest::newRow("text read as an offset table")
        << QList<QByteArray>{QByteArray("\x02\x01\x03\x01\x04\x01") + QByteArray(400, '\x01'), "B"}
        << QByteArray("it would be read as Ingame Strings, not as text");
    // Tables a text file keeps: no reason, written at once.
    QTest::newRow("quoted last entry") << QList<QByteArray>{"A", "\"B\""} << QByteArray();
    // A quote only at the start of the last line must not be mistaken for one half of a pair
    // around it, which would drop it when the file is read.
    QTest::newRow("quote at the start of the last entry") << QList<QByteArray>{"A", "\"B"} << QByteArray();
}

// Tables that fit are written at once. The others are refused without a file and are written only
// when --allow-split accepts the loss.
void tst_CliExchange::lossyTextNeedsAllowSplit()
{
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QByteArray, reason);
    const QString in =
        fixture(QStringLiteral("lossy.ais"), writeTable(SaveFormat::AdvIngameStrings, tableOf(entries)).value());
    const QString out = m_dir.filePath(QStringLiteral("lossy.txt"));
    // Every row writes lossy.txt. A file left by an earlier row would make the later check that a
    // refusal writes nothing fail for the wrong reason.
    QFile::remove(out);
    CliRun run = runCli({QStringLiteral("convert"), in, out});
    if (reason.isEmpty()) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Reading the file back with the library shows that the rows without a reason really lose
        // nothing, quotes included.
        QCOMPARE(loadFile(out).value().table, tableOf(entries));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // The message has to give both the cause and the option that overrides the refusal.
    QVERIFY2(run.err.contains(reason) && run.err.contains("--allow-split"), run.err.constData());
    QVERIFY(!QFile::exists(out));
    run = runCli({QStringLiteral("convert"), QStringLiteral("--allow-split"), in, out});
    QCOMPARE(run.exitCode, 0);
    // With the option given, the file holds just what the library's text writer makes of the
    // table, so --allow-split lifts the refusal and changes nothing in the output.
    QCOMPARE(readBack(QStringLiteral("lossy.txt")), writeTable(SaveFormat::Text, tableOf(entries)).value());
}

void tst_CliExchange::badExchangeFileWritesNothing()
{
    const QString po = fixture(QStringLiteral("bad.po"), QByteArray("msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\n"
                                                                    "msgctxt \"5\"\nmsgid \"b\"\nmsgstr \"\"\n"));
    // The target exists beforehand with known contents, so a run that emptied or replaced it
    // before finding the problem in the input would be noticed.
    const QString out = fixture(QStringLiteral("kept.eng"), QByteArray("earlier"));
    const CliRun run = runCli({QStringLiteral("convert"), po, out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("line 5: the message is entry 5, but no message holds entry 1"), run.err.constData());
    QCOMPARE(readBack(QStringLiteral("kept.eng")), QByteArray("earlier"));

    // Every problem of the file is told in one run, each line naming the file, and still nothing is written.
    const QString json = fixture(QStringLiteral("bad.json"), QByteArray("[\"a\", 1, \"b\", [\"c\"]]"));
    const CliRun jsonRun = runCli({QStringLiteral("convert"), json, out});
    QCOMPARE(jsonRun.exitCode, 1);
    const QString prefix = QStringLiteral("quorvel-cli: ") + json + QStringLiteral(": ");
    // The list must match as a whole: the number at element 1 and the nested array at element 3
    // each get a line, in that order, and no further line follows.
    QCOMPARE(QString::fromUtf8(jsonRun.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{prefix + QStringLiteral("element 1 of the JSON array is not a string"),
                          prefix + QStringLiteral("element 3 of the JSON array is not a string")}));
    QCOMPARE(readBack(QStringLiteral("kept.eng")), QByteArray("earlier"));
}

void tst_CliExchange::fuzzyLeftOutByEveryCommandThatReads_data()
{
    QTest::addColumn<QStringList>("arguments"); // FUZZY stands for the PO file, ORIGINAL for the English
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("hint"); // what the warning ends with

    // Entry 0 takes its translation; entry 1 is fuzzy, so its msgid is printed in place of its
    // msgstr.
    QTest::newRow("dump") << QStringList{"dump", "FUZZY"} << QByteArray("Panzer\nAbort now?\n") << QByteArray();
    QTest::newRow("find") << QStringList{"find", "FUZZY", "Abort*"} << QByteArray("1\n") << QByteArray();
    // With the fuzzy translation left out, entry 1 reads "Abort now?" on both sides, and only
    // entry 0 is a difference.
    QTest::newRow("diff") << QStringList{"diff", "--by-index", "FUZZY", "ORIGINAL"}
                          << QByteArray("0\tchanged\tPanzer\tTank\n") << QByteArray();
    // An empty output proves the point here: had the fuzzy text been used, its %d, which the
    // original does not have, would be reported as a placeholder problem.
    QTest::newRow("check") << QStringList{"check", "FUZZY", "--reference", "ORIGINAL"} << QByteArray() << QByteArray();
    // Only convert offers a way to take the fuzzy messages, so only its warning ends with the hint
    // about --use-fuzzy.
    QTest::newRow("convert") << QStringList{"convert", "--as", "json", "FUZZY", "-"}
                             << QByteArray("{\n    \"codepage\": \"windows-1252\",\n    \"entries\": [\n        \"Panzer\",\n"
                                           "        \"Abort now?\"\n    ]\n}\n")
                             << QByteArray("; --use-fuzzy takes them");
}

// A fuzzy message's translation (here another message's, with a placeholder the original lacks) is left
// out by every command that reads the file, and each says so, not only convert.
void tst_CliExchange::fuzzyLeftOutByEveryCommandThatReads()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, hint);
    const QString po = fixture(QStringLiteral("fuzzy.po"),
                               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                               "#: en.eng:0\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n\n"
                               "#: en.eng:1\n#, fuzzy\nmsgid \"Abort now?\"\nmsgstr \"%d Dateien l\xC3\xB6schen?\"\n");
    const QString original = fixture(QStringLiteral("en.eng"),
                                     writeTable(SaveFormat::IngameStrings, tableOf({"Tank", "Abort now?"})).value());
    arguments.replaceInStrings(QStringLiteral("FUZZY"), po);
    arguments.replaceInStrings(QStringLiteral("ORIGINAL"), original);
    const CliRun run = runCli(arguments);
    // diff exits with 1 because entry 0 differs, which is its normal result; every other command
    // must succeed with 0 in spite of the warning.
    QVERIFY2(run.exitCode == 0 || (arguments.first() == QLatin1StringView("diff") && run.exitCode == 1),
             run.err.constData());
    QCOMPARE(run.out, out);
    // Compared as a whole, so the warning appears once and nothing else is written to standard
    // error. It stays out of standard output, where it would spoil the result for a script.
    QCOMPARE(run.err, "quorvel-cli: warning: " + QFile::encodeName(po) +
                          ": 1 fuzzy message was left out, so its original stands" + hint + "\n");
}

// The long entry is always the third, so the message must speak of entry 2. The reason names the
// limit that was passed: the entry's length for the exchange forms, the whole file's size for the
// table layouts.
void tst_CliExchange::convertRefusesAnEntryTooLongToOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("reason");
    // Whether the commands that only read take the file all the same.
    QTest::addColumn<bool>("read");

    // One byte above the limit and exactly at it: 16777217 and 16777216. The pair shows that the
    // limit itself is still allowed.
    const QByteArray tooLong(kMaxEntryBytes + 1, 'w');
    const QByteArray longest(kMaxEntryBytes, 'w');
    const QByteArray reason("entry 2 has 16777217 characters; the editor opens entries of at most 16777216 characters");
    // An exchange file may be larger than a table file, so this one is read in full and refused
    // only when convert looks at the length of its entries.
    QTest::newRow("JSON") << "long.json" << QByteArray("[\"a\", \"b\", \"" + tooLong + "\"]") << reason << true;
    QTest::newRow("CSV") << "long.csv" << QByteArray("index,text\r\n0,a\r\n1,b\r\n2," + tooLong + "\r\n") << reason
                         << true;
    QTest::newRow("PO, the msgid standing for the entry")
        << "long.po"
        << QByteArray("msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgctxt \"1\"\nmsgid \"b\"\nmsgstr \"\"\n\n"
                      "msgctxt \"2\"\nmsgid \"" +
                      tooLong + "\"\nmsgstr \"\"\n")
        << reason << true;
    // An entry is as long as the largest table file: a table's file with a longer one is refused for its size
    // before its entries are counted, by every command.
    QTest::newRow("text") << "long.txt" << QByteArray("a\r\nb\r\n" + tooLong + "\r\n")
                          << QByteArray("the file has 16777225 bytes (16.00 MiB); the editor opens files of at "
                                        "most 16.00 MiB (16777216 bytes)")
                          << false;
    // The file has the long entry's 16777217 bytes and 17 more for the two short entries and the
    // layout itself, 16777234 in all, which is the size the message gives.
    QTest::newRow("32-bit layout") << "long.ais"
                                   << writeTable(SaveFormat::AdvIngameStrings, tableOf({"a", "b", tooLong})).value()
                                   << QByteArray("the file has 16777234 bytes (16.00 MiB); the editor opens files of "
                                                 "at most 16.00 MiB (16777216 bytes)")
                                   << false;
    // An entry of exactly the greatest length has no reason to be refused, so its row expects a
    // successful conversion.
    QTest::newRow("JSON at the limit") << "longest.json" << QByteArray("[\"a\", \"b\", \"" + longest + "\"]")
                                       << QByteArray() << true;
}

void tst_CliExchange::convertRefusesAnEntryTooLongToOpen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, reason);
    QFETCH(bool, read);
    // Entries as long as the largest file, which memcheck would take many minutes over.
    if (qEnvironmentVariableIsSet("QUORVEL_MEMCHECK"))
        QSKIP("entries of 16 MiB are left out of the memcheck run");
    // libgettextpo's reader grows a string by a few bytes at a time: the sanitizer's realloc, which copies
    // every block, takes minutes over a message of 16 MiB that glibc's grows in place.
    if (kAddressSanitizer && name.endsWith(QStringLiteral(".po")))
        QSKIP("libgettextpo's growth of a long string is quadratic under the sanitizer's realloc");
    // The rows' names have different extensions on purpose: convert decides by them whether it is
    // given JSON, CSV, PO or a table.
    const QString in = fixture(name, file);
    const QString out = fixture(QStringLiteral("kept.ais"), QByteArray("earlier"));
    const CliRun run = runCli({QStringLiteral("convert"), in, out});
    if (reason.isEmpty()) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The table written holds the longest entry and two more: its file is past what the editor opens,
        // so it is read from its bytes.
        QCOMPARE(loadTable(readBack(QStringLiteral("kept.ais"))).value().table.entry(2).size(), kMaxEntryBytes);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // The message is tied to the input's path, so that the file at fault is known when several are
    // handled.
    QVERIFY2(run.err.contains(in.toUtf8() + ": " + reason), run.err.constData());
    QCOMPARE(readBack(QStringLiteral("kept.ais")), QByteArray("earlier"));
    // Only what convert writes is held to the editor's entry limit: the commands that read still read the file.
    QCOMPARE(runCli({QStringLiteral("count"), in, QStringLiteral("w")}).exitCode, read ? 0 : 1);
}

void tst_CliExchange::diffByIndex_data()
{
    QTest::addColumn<QList<QByteArray>>("a");
    QTest::addColumn<QList<QByteArray>>("b");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("equal") << QList<QByteArray>{"A", "B"} << QList<QByteArray>{"A", "B"} << 0 << QByteArray();
    // Each row of output is index, kind of change, text in A and text in B, separated by tabs. A
    // tab inside an entry is therefore printed as a backslash and t, and a backslash is doubled so
    // that it cannot be read as the start of an escape.
    QTest::newRow("changed, escaped as dump escapes")
        << QList<QByteArray>{"A", "B\r\t"} << QList<QByteArray>{"A", "C\\"} << 1
        << QByteArray("1\tchanged\tB\\r\\t\tC\\\\\n");
    // An entry present on one side leaves the other side's column empty but keeps its tab, so
    // every row has the same number of columns.
    QTest::newRow("only in A") << QList<QByteArray>{"A", "B", "C"} << QList<QByteArray>{"A"} << 1
                               << QByteArray("1\tonly in A\tB\t\n2\tonly in A\tC\t\n");
    // The byte E9 is é in the default code page and is printed in UTF-8, as C3 A9.
    QTest::newRow("only in B") << QList<QByteArray>{"X"} << QList<QByteArray>{"A", "\xE9"} << 1
                               << QByteArray("0\tchanged\tX\tA\n1\tonly in B\t\t\xC3\xA9\n");
}

// Compares the same pair twice, as tab-separated text and as JSON, and requires both outputs to
// tell the same changes with the same exit code.
void tst_CliExchange::diffByIndex()
{
    QFETCH(QList<QByteArray>, a);
    QFETCH(QList<QByteArray>, b);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    // Any two forms compare: a 16-bit table against a JSON file.
    const QString pathA = fixture(QStringLiteral("a.eng"), writeTable(SaveFormat::IngameStrings, tableOf(a)).value());
    // The second table reaches diff as JSON made by convert, so the comparison has to be of
    // entries: the two files' bytes have nothing in common.
    CliRun run = runCli({QStringLiteral("convert"),
                         fixture(QStringLiteral("b.ais"), writeTable(SaveFormat::AdvIngameStrings, tableOf(b)).value()),
                         m_dir.filePath(QStringLiteral("b.json"))});
    QCOMPARE(run.exitCode, 0);
    run =
        runCli({QStringLiteral("diff"), QStringLiteral("--by-index"), pathA, m_dir.filePath(QStringLiteral("b.json"))});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);

    run = runCli({QStringLiteral("diff"), QStringLiteral("--json"), QStringLiteral("--by-index"), pathA,
                  m_dir.filePath(QStringLiteral("b.json"))});
    QCOMPARE(run.exitCode, exitCode);
    const QJsonArray changes = QJsonDocument::fromJson(run.out).array();
    // Line breaks inside entries are escaped in the text output, so each line feed there ends one
    // change and their number equals the length of the array.
    QCOMPARE(changes.size(), out.count('\n'));
    if (!changes.isEmpty()) {
        const QJsonObject first = changes.first().toObject();
        // The index is what stands before the first tab of the text output. The enclosing test for
        // an empty array leaves out the row of equal tables, which has no first change.
        QCOMPARE(first.value(QStringLiteral("index")).toInt(), out.left(out.indexOf('\t')).toInt());
        QVERIFY(first.contains(QStringLiteral("change")) && first.contains(QStringLiteral("a")) &&
                first.contains(QStringLiteral("b")));
    }
    // Written a change at a time, the output is still the bytes Qt's writer gives for the whole array. The
    // rows' bytes read the same in the default code page as in Latin-1.
    QJsonArray expected;
    // Runs to the end of the longer table, so that its surplus entries are counted. With A, B, C
    // against A, index 0 is equal and skipped, and 1 and 2 become "only in A".
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        const bool inA = i < a.size();
        const bool inB = i < b.size();
        if (inA && inB && a.at(i) == b.at(i))
            continue;
        // The side that lacks the entry is null and not an empty string, which keeps an absent
        // entry apart from one that is present but empty.
        expected.append(
            QJsonObject{{QStringLiteral("index"), i},
                        {QStringLiteral("change"), inA && inB ? QStringLiteral("changed")
                                                   : inA      ? QStringLiteral("only in A")
                                                              : QStringLiteral("only in B")},
                        {QStringLiteral("a"), inA ? QJsonValue(QString::fromLatin1(a.at(i))) : QJsonValue()},
                        {QStringLiteral("b"), inB ? QJsonValue(QString::fromLatin1(b.at(i))) : QJsonValue()}});
    }
    // A comparison of bytes, unlike the parsed checks above, so indentation and the order of keys
    // count too.
    QCOMPARE(run.out, QJsonDocument(expected).toJson(QJsonDocument::Indented));
}

void tst_CliExchange::checkAgainstTheOriginal()
{
    // The entries carry the things a translator must keep: a placeholder, a line break and a
    // control byte. The third, plain OK, has none of them.
    const QString original =
        fixture(QStringLiteral("orig.eng"),
                writeTable(SaveFormat::IngameStrings, tableOf({"%d credits", "Line one\rLine two", "OK", "\x10 Next"}))
                    .value());
    // All the words differ from the original, yet the placeholder, the line break and the byte 10
    // stand where they should, so check has nothing to print.
    const QString good = fixture(
        QStringLiteral("good.eng"),
        writeTable(SaveFormat::IngameStrings, tableOf({"%d Credits", "Zeile eins\rZeile zwei", "Gut", "\x10 Weiter"}))
            .value());
    // Three separate mistakes: entry 0 loses %d, entry 1 has a space where the original has its
    // line break, and the last entry is absent.
    const QString bad =
        fixture(QStringLiteral("bad.eng"),
                writeTable(SaveFormat::IngameStrings, tableOf({"Credits", "Zeile eins Zeile zwei", "Gut"})).value());

    CliRun run = runCli({QStringLiteral("check"), good, QStringLiteral("--reference"), original});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());

    run = runCli({QStringLiteral("check"), bad, QStringLiteral("--reference"), original});
    QCOMPARE(run.exitCode, 1);
    // The line about the number of entries has index 3, the first one the shorter table does not
    // have. The rows come in the order of their indexes, and every one is an error, which gives
    // the exit code 1.
    QCOMPARE(run.out,
             QByteArray("0\tplaceholders\tthe placeholders differ: the original has %d, the translation none\terror\n"
                        "1\tline breaks\tthe original has 1 line breaks (byte 0D), the translation 0\terror\n"
                        "3\tentries\tthe table has 3 entries, the reference 4\terror\n"));

    run = runCli({QStringLiteral("check"), QStringLiteral("--json"), bad, QStringLiteral("--reference"), original});
    QCOMPARE(run.exitCode, 1);
    const QJsonArray problems = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(problems.size(), 3);
    // The problems keep the order of the text output, so element 1 is the one about line breaks.
    QCOMPARE(problems.at(1).toObject().value(QStringLiteral("problem")).toString(), QStringLiteral("line breaks"));
    QCOMPARE(problems.at(1).toObject().value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
}

// For these two commands 1 already means that differences or problems were found, so a script can
// tell a failed run from such a result only if trouble gives 2.
void tst_CliExchange::troubleIsExitTwoForDiffAndCheck_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("usage"); // the command's usage, where the arguments do not fit it
    QTest::newRow("diff, a missing file") << QStringList{"diff", "missing.eng", "other.eng"} << QByteArray();
    // Standard input can be read only once, so it cannot serve as both tables.
    QTest::newRow("diff, standard input twice") << QStringList{"diff", "-", "-"} << QByteArray();
    QTest::newRow("diff, one table") << QStringList{"diff", "a.eng"}
                                     << QByteArray("quorvel-cli diff [--json] [--by-index] [--codepage NAME] [--from FORMAT] A B");
    QTest::newRow("check without a reference")
        << QStringList{"check", "a.eng"}
        << QByteArray("quorvel-cli check [--json] [--strict] [--codepage NAME] [--from FORMAT] [--spelling LANGUAGE] "
                      "TABLE... [--reference ORIGINAL]");
    QTest::newRow("check, a missing reference")
        << QStringList{"check", "a.eng", "--reference", "missing.eng"} << QByteArray();
}

// The program runs inside the fixtures' folder so that the rows can use bare file names. Only
// a.eng is created here; missing.eng has to stay absent for its rows to mean anything.
void tst_CliExchange::troubleIsExitTwoForDiffAndCheck()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, usage);
    fixture(QStringLiteral("a.eng"), writeTable(SaveFormat::IngameStrings, tableOf({"A"})).value());
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(cliPath(), arguments);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
    const QByteArray err = process.readAllStandardError();
    // Even when the usage is not expected, something must be said on standard error, under the
    // program's name.
    QVERIFY(err.startsWith("quorvel-cli: "));
    // Told how to call the command, rather than of a file that the arguments never named.
    if (!usage.isEmpty())
        QCOMPARE(err, "quorvel-cli: usage: " + usage + "\nTry 'quorvel-cli --help'.\n");
}

void tst_CliExchange::helpListsTheExitCodes()
{
    const CliRun run = runCli({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("Exit status:\n  0  success"));
    QVERIFY(run.out.contains("  2  a usage error"));
}

// Standard input has no extension, so --from names the form of what is piped in. The same two
// entries come in each form, which lets the rows expect nearly the same output.
void tst_CliExchange::inputFormSaid_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    const QByteArray json = "{\"codepage\": \"windows-1252\", \"entries\": [\"Tank\", \"Ore\"]}";
    const QByteArray csv = "index,text\r\n0,Tank\r\n1,Ore\r\n";
    // The first message has a translation and the second has none, so the table read from it is
    // Panzer and Ore.
    const QByteArray po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          "#: t:0\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n\n#: t:1\nmsgid \"Ore\"\nmsgstr \"\"\n";
    // Piped in, each form was read as a text table of its lines.
    QTest::newRow("JSON on standard input")
        << QStringList{"dump", "--from", "json", "-"} << json << 0 << QByteArray("Tank\nOre\n");
    QTest::newRow("CSV on standard input")
        << QStringList{"dump", "--from", "csv", "-"} << csv << 0 << QByteArray("Tank\nOre\n");
    QTest::newRow("PO on standard input")
        << QStringList{"count", "--from", "po", "-", "*"} << po << 0 << QByteArray("2\n");
    // pot is read just as po is: a translation found in the file is used, although a template
    // normally has none.
    QTest::newRow("a template on standard input")
        << QStringList{"dump", "--from", "pot", "-"} << po << 0 << QByteArray("Panzer\nOre\n");
    // The form was said correctly but the data does not fit it. That is a fault of the input,
    // hence 1, while an unknown form in the next row is a wrong call, hence 2.
    QTest::newRow("JSON said, CSV given") << QStringList{"dump", "--from", "json", "-"} << csv << 1 << QByteArray();
    QTest::newRow("an unknown form") << QStringList{"dump", "--from", "xml", "-"} << json << 2 << QByteArray();
}

void tst_CliExchange::inputFormSaid()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    const CliRun run = runCli(arguments, input);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QCOMPARE(run.out, out);
    // Only the row with xml expects 2, so the message about it can be checked by the exit code.
    if (exitCode == 2)
        QVERIFY2(run.err.contains("unknown input format \"xml\" (use json, csv, po or table)"), run.err.constData());
}

// Every file holds Tank and Ore. In the PO rows the header, the message with an empty msgid, must
// not be counted, or the answer would be 3.
void tst_CliExchange::identifyNamesTheExchangeForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("PO") << QStringLiteral("t.po")
                        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                      "#: t:0\nmsgid \"Tank\"\nmsgstr \"\"\n\n#: t:1\nmsgid \"Ore\"\nmsgstr \"\"\n")
                        << QByteArray("PO");
    QTest::newRow("a template") << QStringLiteral("t.pot")
                                << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                              "#: t:0\nmsgid \"Tank\"\nmsgstr \"\"\n\n#: t:1\nmsgid \"Ore\"\nmsgstr "
                                              "\"\"\n")
                                << QByteArray("PO");
    QTest::newRow("JSON") << QStringLiteral("t.json") << QByteArray("[\"Tank\", \"Ore\"]") << QByteArray("JSON");
    QTest::newRow("CSV") << QStringLiteral("t.csv") << QByteArray("index,text\r\n0,Tank\r\n1,Ore\r\n")
                         << QByteArray("CSV");
}

void tst_CliExchange::identifyNamesTheExchangeForms()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, kind);
    const QString path = fixture(name, bytes);
    CliRun run = runCli({QStringLiteral("identify"), path});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // An exchange form is reported with its number of entries even without --json, while a table's
    // plain answer is its kind alone.
    QCOMPARE(run.out, kind + ", 2 entries\n");
    run = runCli({QStringLiteral("identify"), QStringLiteral("--json"), path});
    QCOMPARE(QJsonDocument::fromJson(run.out).object(),
             (QJsonObject{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("entries"), 2}}));
    // Said rather than named, on standard input.
    run = runCli(
        {QStringLiteral("identify"), QStringLiteral("--from"), name.section(QLatin1Char('.'), -1), QStringLiteral("-")},
        bytes);
    QCOMPARE(run.out, kind + ", 2 entries\n");
}

void tst_CliExchange::outputFormatByTheExtensionAfterADot_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("written");
    QTest::newRow("the 32-bit layout") << QStringLiteral("out.ais") << true;
    // The extension is compared without regard to case.
    QTest::newRow("a capital extension") << QStringLiteral("OUT.ENG") << true;
    QTest::newRow("a template") << QStringLiteral("out.pot") << true;
    // Names that end in an extension's letters without its dot name no format.
    QTest::newRow("no dot, ends in ais") << QStringLiteral("mais") << false;
    // The last extension is leng, which ends in eng but is not eng; looking only at the last
    // letters would write a 16-bit table under this name.
    QTest::newRow("ends in eng after another extension") << QStringLiteral("out.leng") << false;
    QTest::newRow("no dot, ends in txt") << QStringLiteral("protxt") << false;
    QTest::newRow("no dot, ends in po") << QStringLiteral("repo") << false;
}

void tst_CliExchange::outputFormatByTheExtensionAfterADot()
{
    QFETCH(QString, output);
    QFETCH(bool, written);
    const QString in =
        fixture(QStringLiteral("dot.eng"), writeTable(SaveFormat::IngameStrings, tableOf({"A"})).value());
    const CliRun run = runCli({QStringLiteral("convert"), in, m_dir.filePath(output)});
    QCOMPARE(run.exitCode, written ? 0 : 2);
    // Checked in both directions: a recognised name must produce the file, and a refused one must
    // leave nothing behind.
    QCOMPARE(QFile::exists(m_dir.filePath(output)), written);
    if (!written)
        QVERIFY2(run.err.contains("the extension names no format"), run.err.constData());
}

// Follows the PO header's fields from where they come from: the extension of the translation, the
// name of the reference file and the --language option.
void tst_CliExchange::poHeaderFromTheCommandLine()
{
    const QString german =
        fixture(QStringLiteral("german.ger"), writeTable(SaveFormat::IngameStrings, tableOf({"Panzer"})).value());
    const QString english =
        fixture(QStringLiteral("english.eng"), writeTable(SaveFormat::IngameStrings, tableOf({"Tank"})).value());
    const QString po = m_dir.filePath(QStringLiteral("header.po"));
    // The language from the translation's extension, the table named, the program and its version.
    CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("--reference"), english, german, po});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QByteArray bytes = readBack(QStringLiteral("header.po"));
    QVERIFY2(bytes.contains("\"Language: de\\n\""), bytes.constData());
    // The plural rule follows the language: German uses the singular for 1 alone, while the French
    // rule expected further down also counts 0 as singular.
    QVERIFY(bytes.contains("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""));
    QVERIFY(bytes.contains("\"Project-Id-Version: english.eng\\n\""));
    QVERIFY(bytes.contains("\"X-Generator: Quorvel "));
    // --language names another.
    run = runCli({QStringLiteral("convert"), QStringLiteral("--language"), QStringLiteral("fr"),
                  QStringLiteral("--reference"), english, german, po});
    QCOMPARE(run.exitCode, 0);
    bytes = readBack(QStringLiteral("header.po"));
    QVERIFY(bytes.contains("\"Language: fr\\n\""));
    QVERIFY(bytes.contains("\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\""));
    run = runCli({QStringLiteral("convert"), QStringLiteral("--language"), QStringLiteral("de\"x"), german, po});
    // The quote in this value would end the header's quoted string early, so the option is refused
    // as a usage error before it can reach the file.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("--language takes a language code"));
    // The same table gives the same file.
    run = runCli({QStringLiteral("convert"), QStringLiteral("--language"), QStringLiteral("fr"),
                  QStringLiteral("--reference"), english, german, po});
    // Any header field that varied from run to run, such as a time of writing, would break this
    // equality and make unchanged tables show up as changed in version control.
    QCOMPARE(readBack(QStringLiteral("header.po")), bytes);
}

void tst_CliExchange::killedPoReadLeavesNoTemporaryFile()
{
    // A PO file large enough that its read is still going when the process is killed.
    StringTable table;
    // The letters alone repeat after 26 entries; the number at the end makes every entry
    // different, so no two messages share a msgid.
    for (int i = 0; i < kMaxListEntries; ++i)
        table.append(QByteArray(400, char('a' + i % 26)) + QByteArray::number(i));
    const QString po = fixture(QStringLiteral("big.po"), writeExchange(ExchangeFormat::Po, table, CodePage()).value());
    QTemporaryDir temporaryFolder;
    // The kill is tried at three moments because the point at which the read is under way depends
    // on the machine's speed.
    for (int delay : {50, 150, 300}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A temporary folder of the test's own, so that whatever is found there afterwards was
        // left by this program and not by another.
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder.path());
        process.setProcessEnvironment(environment);
        process.start(cliPath(), {QStringLiteral("convert"), po, m_dir.filePath(QStringLiteral("big.json"))});
        QVERIFY(process.waitForStarted());
        QTest::qWait(delay);
        // On Unix this is SIGKILL, which a process cannot catch, so no clean-up code of the
        // program runs. A temporary file still bearing a name at that moment would remain.
        process.kill();
        QVERIFY(process.waitForFinished());
        // Hidden entries are listed too, as temporary files often have names that begin with a
        // dot.
        QCOMPARE(QDir(temporaryFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

void tst_CliExchange::exchangeFileLargerThanATableComesBack_data()
{
    // The format travels through the test's table as a QVariant, which is what the
    // Q_DECLARE_METATYPE at the top is for.
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("PO") << ExchangeFormat::Po << QStringLiteral("large.po");
    QTest::newRow("JSON") << ExchangeFormat::Json << QStringLiteral("large.json");
    QTest::newRow("CSV") << ExchangeFormat::Csv << QStringLiteral("large.csv");
}

void tst_CliExchange::exchangeFileLargerThanATableComesBack()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QString, name);
    // Files of tens of megabytes, which memcheck would take most of an hour over; every other run has them.
    if (qEnvironmentVariableIsSet("QUORVEL_MEMCHECK"))
        QSKIP("files of tens of megabytes are left out of the memcheck run");
    // Control bytes, which every form spells in four bytes or more: a table well within what opens makes a
    // file past the size a table's file may have.
    StringTable table;
    // 5000 entries of 1000 bytes are 5000000 bytes. At four bytes or more for each they give at
    // least 20000000, above the 16777216 a table's file may have. The expression runs from 1 to
    // 31, so no entry holds a zero byte.
    for (int i = 0; i < 5000; ++i)
        table.append(QByteArray(1000, char(1 + i % 31)));
    const QByteArray bytes = writeExchange(format, table, CodePage()).value();
    // Guards the test's own premise: if a form began to spell these bytes more briefly, the test
    // would fail here instead of quietly trying a file within the limit.
    QVERIFY(bytes.size() > kMaxOpenFileBytes);
    const QString in = fixture(name, bytes);
    const CliRun run = runCli({QStringLiteral("convert"), in, m_dir.filePath(QStringLiteral("large.ais"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // All 5000000 bytes are compared through the 32-bit layout, against the table from which the
    // exchange file was made.
    QCOMPARE(readBack(QStringLiteral("large.ais")), writeTable(SaveFormat::AdvIngameStrings, table).value());
}

void tst_CliExchange::tinyEntriesPastTheListAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("element"); // %1 its number

    // The first element is in the head, so every repeated piece can begin with its comma and the
    // list needs no special case. Each piece adds four bytes, which makes over four million
    // elements.
    QTest::newRow("JSON") << QStringLiteral("tiny.json") << QByteArray("[\"a\"") << QByteArray(",\"a\"");
    QTest::newRow("CSV") << QStringLiteral("tiny.csv") << QByteArray("index,text\r\n") << QByteArray("%1,a\r\n");
    // The number goes into the reference comment, which gives the entry's index, and into the
    // msgid, so that no message repeats another.
    QTest::newRow("PO") << QStringLiteral("tiny.po")
                        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n")
                        << QByteArray("\n#: t:%1\nmsgid \"a%1\"\nmsgstr \"\"\n");
}

void tst_CliExchange::tinyEntriesPastTheListAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, element);
    // Some 16 MiB of entries of a byte or two, refused for their count. How much memory a reader takes on
    // such a file is measured in bench/cli-memory.sh, against the file's size.
    QByteArray bytes = head;
    // The loop ends by size and not by count. The copy matters, because replace changes the array
    // it is called on: without it the %1 would be gone after the first round and every piece would
    // have number 0.
    for (int i = 0; bytes.size() < 16 * 1024 * 1024; ++i)
        bytes += QByteArray(element).replace("%1", QByteArray::number(i));
    // Closes the array, so the refusal is for the number of elements and not for broken JSON.
    if (name.endsWith(QLatin1StringView(".json")))
        bytes += ']';
    const QString in = fixture(name, bytes);
    const QString out = fixture(QStringLiteral("tiny.txt"), QByteArray("earlier"));
    const CliRun run = runCli({QStringLiteral("convert"), in, out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("; the list holds at most 32767"), run.err.constData());
    // The target still has its earlier contents: an input with too many entries is refused before
    // anything of it is written.
    QCOMPARE(readBack(QStringLiteral("tiny.txt")), QByteArray("earlier"));
}

QTEST_GUILESS_MAIN(tst_CliExchange)
#include "tst_CliExchange.moc"
