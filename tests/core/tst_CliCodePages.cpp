/*
 * Runs the command line tool on small string tables and compares exit codes, output and written
 * files to check that --codepage and --to-codepage decide how bytes and characters are matched up.
 * Most tests start from dosTable(), which stores the DOS entries above as a table file and returns
 * its path, then pass that path to runCli. Where a test has rows, its _data slot gives the
 * arguments with %1 or %2 in place of paths, and the test fills those in before the run. Expected
 * bytes are spelled out in hexadecimal or built with writeTable, so the tool's result is held
 * against a value made without it.
 */
#include "CliTestCase.h"
#include "layouts/TableFile.h"
#include "TestBytes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A German and French translation as the games store it, in code page 437, with the arrows of the options
// screens and a line break.
const QList<QByteArray> kDosEntries = {QByteArray("\x9A"
                                                  "bung f\x81r Stra\xE1"
                                                  "e"),
                                       QByteArray("Fran\x87"
                                                  "ais: d\x82j\x85 vu"),
                                       QByteArray("\x10 \x11 \x1E \x1F"), QByteArray("Connection error!\rCheck")};

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase first, and
// pairs each _data slot with the test of the same name. The tests share m_dir, and several reuse a
// file name such as typed.ger, so a test has to set up its own input and not count on what an
// earlier one left.
class tst_CliCodePages : public CliTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void dumpReadsThePage();
    void dumpEscapesEveryControlCharacterOfThePage_data();
    void dumpEscapesEveryControlCharacterOfThePage();
    void searchFollowsThePage_data();
    void searchFollowsThePage();
    void automaticPageIsTheOneTheEditorFinds_data();
    void automaticPageIsTheOneTheEditorFinds();
    void codePagesListsTheNames();
    void codePagesAsJson();
    void unknownPageIsAUsageError_data();
    void unknownPageIsAUsageError();
    void convertReencodesIntoTheGamesPage();
    void convertFailsWholeOnACharacterTheTargetLacks();
    void convertReencodesTheReferenceToo_data();
    void convertReencodesTheReferenceToo();
    void exchangeFormsFollowThePage_data();
    void exchangeFormsFollowThePage();
    void diffEscapesInThePage();

private:
    // Declared outside the slots section so that Qt Test does not run it as a test.
    QString dosTable();
};

void tst_CliCodePages::initTestCase()
{
    // Without the executable every later run would fail for a reason that has nothing to do with
    // code pages, so a failure here ends the whole test case and prints the path that was looked
    // for.
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

// Stores the bytes of kDosEntries as they are: no code page takes part in writing the table, so
// what the letters are depends on the page a later command is given. 0x9A, for example, is Ü in
// 437 and š in 1252.
QString tst_CliCodePages::dosTable()
{
    return fixture(QStringLiteral("german.ger"),
                   quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf(kDosEntries)).value());
}

void tst_CliCodePages::dumpReadsThePage()
{
    // Dump prints one entry per line in UTF-8. The carriage return inside the last entry must
    // therefore come out as the two characters \r, or that entry would take more than one line.
    // The arrow bytes come out as escapes too, although 437 has glyphs for them.
    const CliRun result =
        runCli({QStringLiteral("dump"), QStringLiteral("--codepage"), QStringLiteral("437"), dosTable()});
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("\u00DCbung f\u00FCr Stra\u00DFe\n"
                                                           "Fran\u00E7ais: d\u00E9j\u00E0 vu\n"
                                                           "\\x10 \\x11 \\x1E \\x1F\n"
                                                           "Connection error!\\rCheck\n"));
    // Read in the default page, the same bytes are other letters.
    const CliRun windows = runCli({QStringLiteral("dump"), dosTable()});
    // Only the start is compared, which is enough to tell the pages apart: 0x9A becomes š, 0xE1
    // becomes á instead of ß, and 0x81, which has no character in 1252, is escaped.
    QVERIFY(QString::fromUtf8(windows.out).startsWith(QStringLiteral("\u0161bung f\\x81r Stra\u00E1e\n")));
}

void tst_CliCodePages::dumpEscapesEveryControlCharacterOfThePage_data()
{
    // The entry column holds the stored bytes and the line column the UTF-8 bytes dump must print
    // for them, without the closing line break. Doubled backslashes in the expected text are
    // single ones in the output.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("line");

    // The five bytes windows-1252 leaves undefined read as C1 control characters.
    QTest::newRow("1252 C1") << "1252" << QByteArray("\x81\x8D\x8F\x90\x9D") << QByteArray("\\x81\\x8D\\x8F\\x90\\x9D");
    // These three are undefined in windows-1250, while 1252 has characters for them (0x83 is ƒ),
    // so which bytes get escaped has to follow the page and cannot be one fixed list.
    QTest::newRow("1250 C1") << "1250" << QByteArray("\x83\x88\x98") << QByteArray("\\x83\\x88\\x98");
    // The same bytes are letters in 437.
    QTest::newRow("437 letters") << "437" << QByteArray("\x81\x90") << QByteArray("\xC3\xBC\xC3\x89");
    // 0x7F is a control character in every page, escaped by the byte's value.
    QTest::newRow("437 delete") << "437" << QByteArray("a\x7F\x1A") << QByteArray("a\\x7F\\x1A");
    // A backslash in the text is doubled so that it cannot be mistaken for the start of an escape.
    // Tab and line feed have short names, which go before the \x form.
    QTest::newRow("escapes named") << "437" << QByteArray("\\\t\n") << QByteArray("\\\\\\t\\n");
}

void tst_CliCodePages::dumpEscapesEveryControlCharacterOfThePage()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, line);
    // The table has a single entry, so the whole output is one line and can be compared exactly.
    const QString path = fixture(QStringLiteral("escapes.eng"),
                                 quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({entry})).value());
    const CliRun result = runCli({QStringLiteral("dump"), QStringLiteral("--codepage"), page, path});
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QCOMPARE(result.out, line + '\n');
}

void tst_CliCodePages::searchFollowsThePage_data()
{
    // The data slot writes %1 where the table's path belongs. Results of find are entry indexes
    // counted from 0, so the "2" of the arrow row is the third entry; count prints a number
    // instead.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // Capitals and small letters of the page are the same: 0x9A and 0x81 are Ü and ü in 437 only.
    QTest::newRow("437 folds Ü") << QStringList{"find", "--codepage", "437", "%1", "\u00FCBUNG"} << 0
                                 << QByteArray("0\n");
    // Finding nothing is still a success: exit code 0 with empty output. In 1252 the stored 0x9A
    // is š, so the same pattern has nothing to match.
    QTest::newRow("1252 does not") << QStringList{"find", "%1", "\u00FCBUNG"} << 0 << QByteArray();
    // A range is of the page's byte codes: á (0xA0) to ß (0xE1) in 437, written from high to low in 1252.
    QTest::newRow("437 range") << QStringList{"count", "--codepage", "437", "%1", "Stra[\u00E1-\u00DF]e"} << 0
                               << QByteArray("1\n");
    // In 1252 á is 0xE1 and ß is 0xDF, so the range would run backwards from 0xE1 to 0xDF. The
    // pattern is refused with exit code 1, unlike an unknown page name, which gives 2.
    QTest::newRow("1252 range invalid") << QStringList{"count", "%1", "Stra[\u00E1-\u00DF]e"} << 1 << QByteArray();
    // The arrows' glyphs stand for their bytes.
    QTest::newRow("arrow glyph") << QStringList{"find", "--codepage", "437", "%1", "\u25BA \u25C4"} << 0
                                 << QByteArray("2\n");
    // The page the editor would open the table in: 437, with its folding and ranges.
    QTest::newRow("auto folds") << QStringList{"find", "--codepage", "auto", "%1", "\u00FCBUNG"} << 0
                                << QByteArray("0\n");
    // The capital in "Auto" is deliberate: the word has to be taken in this spelling as well as in
    // small letters.
    QTest::newRow("auto range") << QStringList{"count", "--codepage", "Auto", "%1", "Stra[\u00E1-\u00DF]e"} << 0
                                << QByteArray("1\n");
}

void tst_CliCodePages::automaticPageIsTheOneTheEditorFinds_data()
{
    // The english column swaps the DOS table for one of 7-bit bytes, and onStandardInput sends the
    // table's bytes to the tool's standard input, for the row that names "-" in place of a path.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("onStandardInput");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("identify") << QStringList{"identify", "--codepage", "auto", "%1"} << false << false << 0
                              << QByteArray("Ingame Strings\ncode page 437\n");
    // 7-bit bytes say nothing of the page: the default.
    QTest::newRow("identify English") << QStringList{"identify", "--codepage", "auto", "%1"} << true << false << 0
                                      << QByteArray("Ingame Strings\ncode page 1252\n");
    // The output is compared byte for byte, so key order and indentation are fixed by this row as
    // well. The 4 is the number of entries in kDosEntries and must change with that list.
    QTest::newRow("identify as JSON") << QStringList{"identify", "--json", "--codepage", "auto", "%1"} << false << false
                                      << 0
                                      << QByteArray("{\n    \"codepage\": \"437\",\n    \"entries\": 4,\n"
                                                    "    \"kind\": \"Ingame Strings\"\n}\n");
    // Standard input is read once, for the page and the dump alike.
    QTest::newRow("dump standard input") << QStringList{"dump", "--codepage", "auto", "-"} << false << true << 0
                                         << QByteArray("\xC3\x9C"
                                                       "bung f\xC3\xBCr Stra\xC3\x9F"
                                                       "e\n"
                                                       "Fran\xC3\xA7"
                                                       "ais: d\xC3\xA9j\xC3\xA0 vu\n"
                                                       "\\x10 \\x11 \\x1E \\x1F\n"
                                                       "Connection error!\\rCheck\n");
    // identify reports the page it finds, never one it is told.
    QTest::newRow("identify told a page")
        << QStringList{"identify", "--codepage", "437", "%1"} << false << false << 2 << QByteArray();
}

// Covers the page "auto" picks by itself. That the searches then use the page found is covered by
// the auto rows of searchFollowsThePage_data.
void tst_CliCodePages::automaticPageIsTheOneTheEditorFinds()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, english);
    QFETCH(bool, onStandardInput);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    // The English table has a 0x10 arrow byte on purpose. It is below 0x80, so it must not count
    // as a sign of 437, and the result stays 1252.
    const QString table =
        english ? fixture(QStringLiteral("english.eng"),
                          quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({"Unit ready.", "\x10 Next"}))
                              .value())
                : dosTable();
    // The standard input row has no %1, so nothing is replaced there and the tool never learns the
    // path; it can get the table from the piped bytes alone.
    arguments.replaceInStrings(QStringLiteral("%1"), table);
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The other rows get empty standard input, so they can pass only if the tool reads the file it
    // was named.
    const CliRun result = runCli(arguments, onStandardInput ? file.readAll() : QByteArray());
    QVERIFY2(result.exitCode == exitCode, result.err.constData());
    QCOMPARE(result.out, out);
}

void tst_CliCodePages::searchFollowsThePage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    // The rows search the same table, so two rows with the same pattern, such as the first two,
    // can differ only through the page.
    arguments.replaceInStrings(QStringLiteral("%1"), dosTable());
    const CliRun result = runCli(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
}

void tst_CliCodePages::codePagesListsTheNames()
{
    const CliRun result = runCli({QStringLiteral("codepages")});
    QCOMPARE(result.exitCode, 0);
    // Trimming drops the final line break; without it the split would give an empty last element,
    // which the loop below would pass on as a page name.
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    // value(0) gives an empty array when the list is empty, so missing output shows up as a failed
    // comparison and not as an out-of-range access.
    QCOMPARE(lines.value(0), QByteArray("1252\tWindows Western 1252"));
    QVERIFY(lines.contains("437\tDOS 437 (the games' own)"));
    // Every name listed is taken.
    for (const QByteArray& line : lines) {
        // A line is the name, a tab and a description, and the part before the tab is what
        // --codepage must accept.
        const QString name = QString::fromUtf8(line.left(line.indexOf('\t')));
        // Only success is checked here, because the text printed differs from page to page.
        const CliRun dump = runCli({QStringLiteral("dump"), QStringLiteral("--codepage"), name, dosTable()});
        QVERIFY2(dump.exitCode == 0, dump.err.constData());
    }
}

void tst_CliCodePages::codePagesAsJson()
{
    // The same pages in the same order as the plain list, one object each.
    const CliRun plain = runCli({QStringLiteral("codepages")});
    const CliRun json = runCli({QStringLiteral("codepages"), QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QVERIFY2(json.err.isEmpty(), json.err.constData());
    QJsonParseError error;
    // Parsing stops at the first error and reports it through the argument, so broken JSON fails
    // with the parser's own message.
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(document.isArray());
    // Each object is turned back into a line of the plain list, so one comparison covers names,
    // descriptions, number and order. A missing member would read as an empty string and show up
    // as a difference.
    QList<QByteArray> lines;
    for (const QJsonValue& page : document.array())
        lines.append(page[QLatin1StringView("name")].toString().toUtf8() + '\t' +
                     page[QLatin1StringView("description")].toString().toUtf8());
    QCOMPARE(lines, plain.out.trimmed().split('\n'));
}

void tst_CliCodePages::unknownPageIsAUsageError_data()
{
    // %1 is the table to read and %2 the file convert would write. Rows without %2 are left as
    // they are by the second replacement.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("dump") << QStringList{"dump", "--codepage", "klingon", "%1"};
    QTest::newRow("count") << QStringList{"count", "--codepage", "9999", "%1", "a"};
    QTest::newRow("find") << QStringList{"find", "--codepage", "", "%1", "a"};
    QTest::newRow("convert from") << QStringList{"convert", "--codepage", "x", "%1", "%2"};
    // A well-known encoding is still refused when it is not one of the pages the tool lists.
    QTest::newRow("convert to") << QStringList{"convert", "--to-codepage", "utf-8", "%1", "%2"};
    // A page to write in is always named: only --codepage finds one.
    QTest::newRow("convert to auto") << QStringList{"convert", "--to-codepage", "auto", "%1", "%2"};
}

void tst_CliCodePages::unknownPageIsAUsageError()
{
    QFETCH(QStringList, arguments);
    // No other test may create this name in m_dir, since the last check takes its absence as proof
    // that convert stopped before writing.
    const QString out = m_dir.filePath(QStringLiteral("never.eng"));
    arguments.replaceInStrings(QStringLiteral("%1"), dosTable());
    arguments.replaceInStrings(QStringLiteral("%2"), out);
    const CliRun result = runCli(arguments);
    // Exit code 2 marks a wrong command line, and the message has to offer the valid names,
    // starting the match at "1252, 437". Standard output stays empty, so a script reading it gets
    // no partial result.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains("unknown code page"), result.err.constData());
    QVERIFY2(result.err.contains("1252, 437"), result.err.constData());
    QVERIFY(result.out.isEmpty());
    QVERIFY(!QFile::exists(out));
}

void tst_CliCodePages::convertReencodesIntoTheGamesPage()
{
    // A translation typed in 1252: letters in 1252's bytes, control bytes as the games use them.
    const quorvel::StringTable typed =
        tableOf({QByteArray("\xDC"
                            "bung f\xFCr Stra\xDF"
                            "e"),
                 QByteArray("Fran\xE7"
                            "ais: d\xE9j\xE0 vu"),
                 QByteArray("\x10 \x11 \x1E \x1F"), QByteArray("Connection error!\rCheck")});
    // The input differs from the expected table only in its letters: Ü goes from 0xDC to 0x9A, ü
    // from 0xFC to 0x81 and ß from 0xDF to 0xE1.
    const QString in =
        fixture(QStringLiteral("typed.ger"), quorvel::writeTable(quorvel::SaveFormat::IngameStrings, typed).value());
    const QString out = m_dir.filePath(QStringLiteral("game.ger"));
    const CliRun result = runCli({QStringLiteral("convert"), QStringLiteral("--codepage"), QStringLiteral("1252"),
                                  QStringLiteral("--to-codepage"), QStringLiteral("437"), in, out});
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const quorvel::StringTable game =
        tableOf({QByteArray("\x9A"
                            "bung f\x81r Stra\xE1"
                            "e"),
                 QByteArray("Fran\x87"
                            "ais: d\x82j\x85 vu"),
                 QByteArray("\x10 \x11 \x1E \x1F"), QByteArray("Connection error!\rCheck")});
    // The complete files are compared, so the arrow bytes 0x10, 0x11, 0x1E and 0x1F and the
    // carriage return must come through the conversion unchanged.
    QCOMPARE(written.readAll(), quorvel::writeTable(quorvel::SaveFormat::IngameStrings, game).value());
}

void tst_CliCodePages::convertFailsWholeOnACharacterTheTargetLacks()
{
    // Each line of the text file is one entry, so the euro sign sits in entry 1. No --codepage is
    // given, so 0x80 is read in the default 1252, where it is €.
    const QString in = fixture(QStringLiteral("euro.txt"), QByteArray("fine\r\nPrice: 5 \x80\r\n"));
    // The output file exists beforehand, so the test can tell a conversion that writes nothing
    // from one that empties or half fills its target.
    const QString out = fixture(QStringLiteral("kept.eng"), QByteArray("earlier"));
    const CliRun result =
        runCli({QStringLiteral("convert"), QStringLiteral("--to-codepage"), QStringLiteral("437"), in, out});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QString::fromUtf8(result.err),
             QStringLiteral("quorvel-cli: %1: entry 1 holds the character '\u20AC' (U+20AC), which code page 437 "
                            "cannot hold\n")
                 .arg(in));
    // Entry 0 could have been converted, yet the old content must remain: one character that does
    // not fit stops the whole write.
    QFile kept(out);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
}

void tst_CliCodePages::convertReencodesTheReferenceToo_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("written"); // what the form holds for the entry and its original
    // The original is the msgid ...
    QTest::newRow("PO") << "po" << QStringLiteral("msgid \"Caf\u00E9\"\nmsgstr \"Stra\u00DFe\"");
    // ... and the third column.
    QTest::newRow("CSV") << "csv" << QStringLiteral("0,Stra\u00DFe,Caf\u00E9");
}

void tst_CliCodePages::convertReencodesTheReferenceToo()
{
    // Table and original typed in 1252; the form is written for the game's 437, so both must be in 437's
    // bytes first: left in 1252's, é (E9) would read as 437's Θ.
    QFETCH(QString, extension);
    QFETCH(QString, written);
    // The e is written as \x65 because it is a hexadecimal digit: in "\xDFe" it would be read as
    // part of the escape.
    const QString in =
        fixture(QStringLiteral("typed.ger"),
                quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({"Stra\xDF\x65"})).value());
    const QString original =
        fixture(QStringLiteral("original.eng"),
                quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({"Caf\xE9"})).value());
    // No option names the output form, so the extension alone selects PO or CSV.
    const QString out = m_dir.filePath(QStringLiteral("game.") + extension);
    const CliRun result = runCli({QStringLiteral("convert"), QStringLiteral("--codepage"), QStringLiteral("1252"),
                                  QStringLiteral("--to-codepage"), QStringLiteral("437"), QStringLiteral("--reference"),
                                  original, in, out});
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QFile form(out);
    QVERIFY(form.open(QIODevice::ReadOnly));
    // Line ends are brought to \n first, because the expected PO text spans two lines and would
    // not be found across \r\n.
    const QString text = QString::fromUtf8(form.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QVERIFY2(text.contains(written), qPrintable(text));

    // An original the target page cannot hold fails the whole conversion, naming the original.
    const QString euro = fixture(QStringLiteral("euro.eng"),
                                 quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf({"5 \x80"})).value());
    const QString kept = fixture(QStringLiteral("kept.") + extension, QByteArray("earlier"));
    // The table itself fits 437, since its only letter outside ASCII is ß. The refusal can
    // therefore come only from the reference, and the message must name that file and not the
    // input.
    const CliRun refused = runCli({QStringLiteral("convert"), QStringLiteral("--to-codepage"), QStringLiteral("437"),
                                   QStringLiteral("--reference"), euro, in, kept});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(QString::fromUtf8(refused.err),
             QStringLiteral("quorvel-cli: %1: entry 0 holds the character '\u20AC' (U+20AC), which code page 437 "
                            "cannot hold\n")
                 .arg(euro));
    QFile earlier(kept);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
}

void tst_CliCodePages::exchangeFormsFollowThePage_data()
{
    // The extension column selects the exchange form, and each row makes the full trip from table
    // to form and back.
    QTest::addColumn<QString>("extension");
    QTest::newRow("JSON") << "json";
    QTest::newRow("CSV") << "csv";
    QTest::newRow("PO") << "po";
}

void tst_CliCodePages::exchangeFormsFollowThePage()
{
    // A form holds characters, so it says the same as the page reads the bytes, and goes back to the same
    // bytes only through the same page.
    QFETCH(QString, extension);
    const QString table = dosTable();
    const QString form = m_dir.filePath(QStringLiteral("german.") + extension);
    const CliRun out =
        runCli({QStringLiteral("convert"), QStringLiteral("--codepage"), QStringLiteral("437"), table, form});
    QVERIFY2(out.exitCode == 0, out.err.constData());
    QFile written(form);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The letters must stand in the form as plain UTF-8, so a form that wrote them as numeric
    // escapes would fail here.
    QVERIFY(QString::fromUtf8(written.readAll()).contains(QStringLiteral("\u00DCbung f\u00FCr Stra\u00DFe")));

    const QString back = m_dir.filePath(QStringLiteral("back.ger"));
    // Here the form is the input, and --codepage says which bytes its characters become in the new
    // table: Ü has to turn back into 0x9A.
    const CliRun in =
        runCli({QStringLiteral("convert"), QStringLiteral("--codepage"), QStringLiteral("437"), form, back});
    QVERIFY2(in.exitCode == 0, in.err.constData());
    QFile original(table);
    QFile again(back);
    QVERIFY(original.open(QIODevice::ReadOnly) && again.open(QIODevice::ReadOnly));
    // Equality of the whole files also covers what is easily lost in a text form: the control
    // bytes of the arrows and the carriage return inside an entry.
    QCOMPARE(again.readAll(), original.readAll());

    // Written from a re-encoded table, the form says what the target page reads.
    const QString typed = fixture(QStringLiteral("typed.txt"), QByteArray("\xDC"
                                                                          "bung\r\n"));
    const QString reencoded = m_dir.filePath(QStringLiteral("reencoded.") + extension);
    // The input is read in the default 1252, where 0xDC is Ü, re-encoded to 0x9A and then read in
    // 437 for the form, giving Ü again. Skipping the re-encoding would give ▄, and reading the new
    // byte in 1252 would give š.
    const CliRun both =
        runCli({QStringLiteral("convert"), QStringLiteral("--to-codepage"), QStringLiteral("437"), typed, reencoded});
    QVERIFY2(both.exitCode == 0, both.err.constData());
    QFile third(reencoded);
    QVERIFY(third.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(third.readAll()).contains(QStringLiteral("\u00DCbung")));
}

void tst_CliCodePages::diffEscapesInThePage()
{
    // The literals are split after the escape because b and e are hexadecimal digits and would
    // otherwise be taken into it.
    const QString a = fixture(QStringLiteral("a.txt"), QByteArray("\x81"
                                                                  "ber\r\nsame\r\n"));
    const QString b = fixture(QStringLiteral("b.txt"), QByteArray("\x9A"
                                                                  "ber\r\nsame\r\n"));
    // With --by-index entries are paired by position, so the two words are reported as one change
    // at index 0.
    const CliRun dos = runCli({QStringLiteral("diff"), QStringLiteral("--by-index"), QStringLiteral("--codepage"),
                               QStringLiteral("437"), a, b});
    // Exit code 1 here means that differences were found. The equal second entry is not printed,
    // and ü against Ü counts as a change, although find treats the two as the same letter.
    QCOMPARE(dos.exitCode, 1);
    QCOMPARE(QString::fromUtf8(dos.out), QStringLiteral("0\tchanged\t\u00FCber\t\u00DCber\n"));
    // 0x81 is no character in 1252: escaped by its value, as dump does.
    const CliRun windows = runCli({QStringLiteral("diff"), QStringLiteral("--by-index"), a, b});
    QCOMPARE(QString::fromUtf8(windows.out), QStringLiteral("0\tchanged\t\\x81ber\t\u0161ber\n"));
}

// The guiless main starts a QCoreApplication, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_CliCodePages)
#include "tst_CliCodePages.moc"
