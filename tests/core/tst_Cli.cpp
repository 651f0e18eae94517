/*
 * Runs the built quorvel-cli with chosen arguments and checks its exit code, its two output
 * streams and the files it writes. A test hands its input to fixture(), which returns a path to
 * pass on, and compares what runCli() returns with expected bytes, most of them spelled out by
 * hand. The exit codes form a contract: 0 for work done, 1 for a file that could not be handled, 2
 * for a command line that makes no sense. Fixture names recur from row to row, so a test has to
 * create the files it reads and not count on an earlier one's.
 */
#include "CliTestCase.h"
#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "TestBytes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Qt Test calls the private slots in this order, each one with a _data partner once per row of
// that partner's table. A row reaches its test through QFETCH, by column name and exact type, so a
// column changed in one place must change in the other.
class tst_Cli : public CliTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void identify_data();
    void identify();
    void identifyRefusesAFileOverTheLimit_data();
    void identifyRefusesAFileOverTheLimit();
    void dumpEscapes();
    void dumpJson();
    void convertBetweenLayouts_data();
    void convertBetweenLayouts();
    void convertFailureLeavesOutputAlone();
    void usageErrors_data();
    void usageErrors();
    void helpNamesTheProgram();
    void everyOptionTheHelpListsIsTaken();
};

void tst_Cli::initTestCase()
{
    // A failed check in initTestCase keeps Qt Test from running the other tests, so a missing
    // program gives this one message and not a failure in each of them.
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

void tst_Cli::identify_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("kind");

    // The offset cells come first and count from the start of the file: two 2-byte cells take
    // bytes 0-3, so "A" starts at 4 and, after its zero byte, "BC" at 6. With 4-byte cells the
    // same entries start at 8 and 10.
    QTest::newRow("16-bit") << bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00})
                            << QByteArray("Ingame Strings");
    QTest::newRow("32-bit") << bytes({0x08, 0, 0, 0, 0x0A, 0, 0, 0, 'A', 0x00, 'B', 'C', 0x00})
                            << QByteArray("Advanced Ingame Strings");
    QTest::newRow("binary") << (QByteArray("HEAD") + QByteArray(120, '\0')) << QByteArray("Binary");
    QTest::newRow("text") << QByteArray("Hello\r\n") << QByteArray("Unknown");

    // Files of several blocks of 4096 bytes, which identify reads only where recognition looks: the table's
    // last cell lies blocks away from its first.
    QTest::newRow("16-bit of 5000 entries")
        << writeIngameStrings(repeatedTable(5000, "A")).value() << QByteArray("Ingame Strings");
    // 3000 cells of 4 bytes end at byte 12000, and each "Tank" with its zero byte takes 5 more,
    // 27000 bytes in all. The last cell, at 11996, lies in the third block of 4096.
    const QByteArray advanced = writeAdvIngameStrings(repeatedTable(3000, "Tank")).value();
    QTest::newRow("32-bit of 3000 entries") << advanced << QByteArray("Advanced Ingame Strings");
    // The same with the last cell pointing past the end: a zero byte among the first hundred, so Binary.
    QByteArray lastCellPastTheEnd = advanced;
    // Byte 11999 is the high byte of the last little-endian cell. The cell held 26995 (0x6973) and
    // now reads 0x7F006973, far past the 27000 bytes, while the cells before it stay valid.
    // Recognition that skipped the last cell would still call this a table.
    lastCellPastTheEnd[4 * 3000 - 1] = 0x7F;
    QTest::newRow("32-bit whose last cell points past the end") << lastCellPastTheEnd << QByteArray("Binary");
    QTest::newRow("binary of several blocks") << (QByteArray("HEAD") + QByteArray(20000, '\0')) << QByteArray("Binary");
    QTest::newRow("text of several blocks") << QByteArray("Hello there\r\n").repeated(2000) << QByteArray("Unknown");
}

void tst_Cli::identify()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, kind);
    const CliRun result = runCli({QStringLiteral("identify"), fixture(QStringLiteral("identify.bin"), file)});
    QCOMPARE(result.exitCode, 0);
    // For a single file the kind stands alone on its line; the path is put before it when several
    // files are named.
    QCOMPARE(result.out, kind + '\n');
}

void tst_Cli::identifyRefusesAFileOverTheLimit_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1 the file
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("standardInput");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // %1 the file

    const qint64 limit = quorvel::kMaxOpenFileBytes;
    // The %1 is filled in with the path by the test, since the temporary folder is not known while
    // the rows are built. Both sizes round to 16.00 MiB, so the byte counts are what tells them
    // apart.
    const QString tooLarge = QStringLiteral("quorvel-cli: %1: the file has 16777217 bytes (16.00 MiB); the editor "
                                            "opens files of at most 16.00 MiB (16777216 bytes)\n");
    // identify reads only the blocks recognition looks at, so the size is checked on its own.
    QTest::newRow("the largest file the editor opens")
        << QStringList{"identify", "%1"} << limit << false << 0 << QByteArray("Binary\n") << QString();
    QTest::newRow("one byte more") << QStringList{"identify", "%1"} << limit + 1 << false << 1 << QByteArray()
                                   << tooLarge;
    QTest::newRow("one byte more, with --json")
        << QStringList{"identify", "--json", "%1"} << limit + 1 << false << 1 << QByteArray() << tooLarge;
    // The size of a stream is not known beforehand, so this message says that the input goes on
    // beyond the limit and gives no total.
    QTest::newRow("one byte more on standard input")
        << QStringList{"identify", "-"} << limit + 1 << true << 1 << QByteArray()
        << QStringLiteral("quorvel-cli: -: standard input goes on beyond the 16777216 bytes the editor opens\n");
}

void tst_Cli::identifyRefusesAFileOverTheLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, size);
    QFETCH(bool, standardInput);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    // Recognized as Binary where it is read: a header, then zeros (a sparse file on disk).
    QByteArray input;
    // Stays empty for standard input, where "-" takes the place of the path and there is no %1 to
    // replace.
    QString path;
    if (standardInput) {
        input = QByteArray("HEAD").leftJustified(size, '\0');
    } else {
        path = fixture(QStringLiteral("large.bin"), QByteArray("HEAD"));
        QVERIFY(QFile::resize(path, size));
    }
    const CliRun result = runCli(arguments.replaceInStrings(QStringLiteral("%1"), path), input);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    // arg() warns when a string has no place marker, so it is called just for the messages that
    // name the file; the empty one and the one for standard input are compared as they are.
    QCOMPARE(QString::fromUtf8(result.err), err.contains(QLatin1StringView("%1")) ? err.arg(path) : err);
}

void tst_Cli::dumpEscapes()
{
    // Entries: a backslash, CR LF TAB, other control bytes and a windows-1252 letter and euro sign.
    const QString path =
        fixture(QStringLiteral("dump.eng"), bytes({0x06, 0x00, 0x0A, 0x00, 0x0E, 0x00, 'a', '\\', 'b', 0x00, '\r', '\n',
                                                   '\t', 0x00, 0x10, 0x1F, 0xE9, 0x80, 0x00}));
    // Three cells take 6 bytes, so the entries start at 6, 10 and 14. Dump prints one entry a
    // line, which holds only because CR and LF inside an entry come out as \r and \n, and the
    // backslash is doubled so that an escape cannot be mistaken for text. E9 and 80 are letters of
    // the code page and come out as UTF-8, not as \x escapes.
    const CliRun result = runCli({QStringLiteral("dump"), path});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("a\\\\b\n\\r\\n\\t\n\\x10\\x1F\xC3\xA9\xE2\x82\xAC\n"));
}

void tst_Cli::dumpJson()
{
    const QString path = fixture(QStringLiteral("dump.txt"), QByteArray("Tank\r\nSay \"hi\"\r\n\xE9"));
    // The last line of the input has no line end and must still count as an entry.
    const CliRun result = runCli({QStringLiteral("dump"), QStringLiteral("--json"), path});
    QCOMPARE(result.exitCode, 0);
    // simplified() folds line breaks and indentation into single spaces, so the test does not
    // depend on how the JSON is laid out.
    QCOMPARE(result.out.simplified(), QByteArray("[ \"Tank\", \"Say \\\"hi\\\"\", \"\xC3\xA9\" ]"));
}

void tst_Cli::convertBetweenLayouts_data()
{
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray ingame = bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00});
    const QByteArray advanced = bytes({0x08, 0, 0, 0, 0x0A, 0, 0, 0, 'A', 0x00, 'B', 'C', 0x00});
    const QByteArray text("A\r\n\"BC\"\r\n");
    // Without --as the extension of the output name picks the layout, in upper case too; with --as
    // the name no longer matters, as the rows for .dat, for .txt and for a name without extension
    // show.
    QTest::newRow("to ais") << "out.ais" << QStringList{} << advanced;
    QTest::newRow("to eng") << "out.eng" << QStringList{} << ingame;
    QTest::newRow("to .US") << "OUT.US" << QStringList{} << ingame;
    QTest::newRow("to txt") << "out.txt" << QStringList{} << text;
    QTest::newRow("--as advanced") << "out.dat" << QStringList{"--as", "advanced"} << advanced;
    QTest::newRow("--as ingame over .txt") << "out2.txt" << QStringList{"--as", "ingame"} << ingame;
    QTest::newRow("--as text") << "out" << QStringList{"--as", "text"} << text;
}

void tst_Cli::convertBetweenLayouts()
{
    QFETCH(QString, outName);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    // Every layout converts into each other: start from each and compare the bytes written. The text
    // sources hold the same two entries, with the writer's quotes and with LF line ends.
    const QList<QByteArray> sources{bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00}),
                                    bytes({0x08, 0, 0, 0, 0x0A, 0, 0, 0, 'A', 0x00, 'B', 'C', 0x00}),
                                    QByteArray("A\r\n\"BC\"\r\n"), QByteArray("A\nBC\n")};
    for (const QByteArray& source : sources) {
        // The extension .any names no layout, so the program has to tell the source's layout from
        // its bytes.
        const QString in = fixture(QStringLiteral("in.any"), source);
        const QString out = m_dir.filePath(outName);
        // Four sources are written to the same name in turn; without this a run that wrote nothing
        // could pass on the file of the run before.
        QFile::remove(out);
        const CliRun result = runCli(QStringList{QStringLiteral("convert")} + options + QStringList{in, out});
        QVERIFY2(result.exitCode == 0, result.err.constData());
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), expected);
    }
}

void tst_Cli::convertFailureLeavesOutputAlone()
{
    // One entry more than the 5000 that identify_data writes in this layout. Offsets are not what
    // runs out: 5001 cells and 5001 entries of 2 bytes come to 20004 bytes, which 16 bits can
    // address.
    QByteArray big;
    for (int i = 0; i < 5001; ++i)
        big.append("x\r\n");
    const QString in = fixture(QStringLiteral("big.txt"), big);
    const QString out = fixture(QStringLiteral("keep.eng"), QByteArray("earlier"));
    const CliRun result = runCli({QStringLiteral("convert"), in, out});
    QCOMPARE(result.exitCode, 1);
    // The message must name the output, as the input itself reads well.
    QVERIFY2(result.err.startsWith("quorvel-cli: " + out.toUtf8() + ": "), result.err.constData());
    QFile kept(out);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
    // The same QFile is opened again below, which fails on a file that is still open.
    kept.close();

    // A name ending in a slash names a folder: neither the file of that name nor a new one is written.
    const QString small =
        fixture(QStringLiteral("small.eng"), bytes({0x04, 0x00, 0x06, 0x00, 'A', 0x00, 'B', 'C', 0x00}));
    for (const QString& name : {out, m_dir.filePath(QStringLiteral("new.eng"))}) {
        const QString folder = name + u'/';
        // The --as option settles the layout, so the trailing slash is what is left to refuse.
        const CliRun intoFolder =
            runCli({QStringLiteral("convert"), QStringLiteral("--as"), QStringLiteral("eng"), small, folder});
        QCOMPARE(intoFolder.exitCode, 1);
        QCOMPARE(intoFolder.err,
                 "quorvel-cli: " + folder.toUtf8() + ": the folder \"" + folder.toUtf8() + "\" does not exist\n");
    }
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("new.eng"))));

    const CliRun missing = runCli({QStringLiteral("dump"), m_dir.filePath(QStringLiteral("missing.eng"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.contains("does not exist"));
}

void tst_Cli::usageErrors_data()
{
    // The operands are not created here. A file that cannot be read gives 1 in dump and identify,
    // so a 2 shows that the command line itself was refused.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("missing operand") << QStringList{"identify"};
    QTest::newRow("unknown option") << QStringList{"--bogus", "identify", "x"};
    QTest::newRow("extension names no format") << QStringList{"convert", "in.eng", "out.dat"};
    QTest::newRow("unknown --as") << QStringList{"convert", "--as", "zip", "in.eng", "out.dat"};
    QTest::newRow("--json on convert, which prints nothing") << QStringList{"convert", "--json", "in.eng", "out.ais"};
    QTest::newRow("an option of another command") << QStringList{"dump", "--match-case", "in.eng"};
    // The option takes the argument after it as its value, so the first in.eng belongs to
    // --reference and the second is the table to dump.
    QTest::newRow("--reference on dump") << QStringList{"dump", "--reference", "in.eng", "in.eng"};
}

void tst_Cli::usageErrors()
{
    QFETCH(QStringList, arguments);
    const CliRun result = runCli(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.err.startsWith("quorvel-cli: "));
}

void tst_Cli::helpNamesTheProgram()
{
    // Started by its full path, as a user's PATH or a script starts it, the usage names the program only.
    QVERIFY(QDir::isAbsolutePath(cliPath()));
    const CliRun run = runCli({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.left(run.out.indexOf('\n')), QByteArray("Usage: quorvel-cli [options] command"));
}

void tst_Cli::everyOptionTheHelpListsIsTaken()
{
    // Each option of the help's option list is either one a command takes, as the command list above it
    // shows, or one that works alone: it prints and exits with 0.
    const CliRun help = runCli({QStringLiteral("--help")});
    // The help is cut in two here: the commands with their arguments above, the option list below.
    // Without the heading indexOf gives -1, and the check stops the test before the cut.
    const qsizetype optionsStart = help.out.indexOf("\nOptions:\n");
    QVERIFY(optionsStart > 0);
    const QString commands = QString::fromUtf8(help.out.left(optionsStart));
    // Matches lines such as "  -h, --help" or "  --json", with the short form optional, and
    // captures the long name. The multiline option lets ^ match at each line and not just at the
    // start of the text.
    static const QRegularExpression listed(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                           QRegularExpression::MultilineOption);
    QStringList options;
    for (const QRegularExpressionMatch& match : listed.globalMatch(QString::fromUtf8(help.out.mid(optionsStart))))
        options.append(match.captured(1));
    // Guards against an expression that matches nothing, with which the loop below would pass
    // without testing an option.
    QVERIFY(options.contains(QStringLiteral("--json")));
    for (const QString& option : options) {
        // Named in a command's arguments, "[--json]" or "--reference ORIGINAL".
        if (commands.contains(QRegularExpression(QRegularExpression::escape(option) + QStringLiteral("[\\] ]"))))
            continue;
        // An option that no command lists must do its work with no command given; one the help
        // merely mentions ends here with an error.
        const CliRun run = runCli({option});
        QVERIFY2(run.exitCode == 0 && !run.out.isEmpty(), qPrintable(option + u' ' + QString::fromUtf8(run.err)));
    }
}

QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_Cli.moc"
