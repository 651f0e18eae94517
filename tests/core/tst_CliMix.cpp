/*
 * Runs the quorvel-cli program as a process on small MIX archives built in memory, and checks its
 * exit code, its two outputs and the files it leaves. Two builders nest one archive in another, so
 * a path such as REDALERT.MIX:LOCAL.MIX:CONQUER.ENG reaches a table two levels down. The mix
 * subcommands are tested first, then the table commands given an archive entry in place of a file,
 * then the failures. Written archives are read back through the test's own Lookup, not through the
 * program, so a mistake shared by its reader and writer would still show.
 */
#include "CliTestCase.h"
#include "layouts/TableFile.h"
#include "MixTestArchives.h"
#include "TestBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using mixtest::Entry;
using mixtest::Lookup;

namespace {

// Gives the exact bytes a table of these texts has when written as Ingame Strings. They serve both
// as an entry put into a fixture and as the result expected of the program.
QByteArray ingameTable(const Entries& entries)
{
    return quorvel::writeTable(quorvel::SaveFormat::IngameStrings, tableOf(entries)).value();
}

// Initialised before main runs, so what ingameTable calls must not depend on anything main sets
// up. The three texts matter to the expected values below: the listings report 3 entries, and the
// pattern *a* matches all three.
const QByteArray kConquer = ingameTable({"Harvester", "Barracks", "Power Plant"});
// The listings must show no table kind for these bytes, and a rewrite of the archive must carry
// them over unchanged.
const QByteArray kOther("not a table at all, and kept as it is");

// LOCAL.MIX as Red Alert's discs hold it (its text and one other file, with a checksum), inside
// REDALERT.MIX beside a second entry.
QByteArray localArchive()
{
    // The second entry is given by a bare id with no name behind it, so listings have to show it
    // as unnamed. The checksum is what lets the failure test notice a single changed bit.
    return mixtest::archive({{mixtest::idOf("CONQUER.ENG"), kConquer}, {0x90000010u, kOther}}, mixtest::flagged(true));
}

// Builds the inner archive anew through localArchive, which tests also call for the size or bytes
// they expect. Both must therefore return the same bytes on each call.
QByteArray outerArchive()
{
    return mixtest::archive({{0x00000044u, "movie"}, {mixtest::idOf("LOCAL.MIX"), localArchive()}});
}

// A file that cannot be opened gives an empty array, so a missing output fails the comparison with
// its non-empty expected bytes instead of needing a check of its own.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest calls the private slots in the order declared, and a slot ending in _data supplies the
// rows of the one it is named after. Tests that replace or convert alter an archive in the shared
// folder, so each test writes its own fixtures again before running the program and relies on none
// left by another.
class tst_CliMix : public CliTestCase {
    Q_OBJECT

private slots:
    // When a check fails here QTest runs none of the other tests, so a program that was not built
    // is reported once, with its path, and not as a failure of each test.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
        QVERIFY(m_dir.isValid());
    }

    void listShowsIdsSizesNamesAndKinds()
    {
        const QString outer = fixture(QStringLiteral("REDALERT.MIX"), outerArchive());
        // The name is passed in lower case and must come back as LOCAL.MIX beside the id it hashes
        // to.
        const CliRun top = runCli({QStringLiteral("mix"), QStringLiteral("list"), outer, QStringLiteral("local.mix")});
        QCOMPARE(top.exitCode, 0);
        // Entries come in ascending order of their ids read as signed 32-bit numbers: 97A79A21 has
        // its top bit set, is negative and so precedes 00000044, although outerArchive gives them
        // the other way round.
        QCOMPARE(QString::fromUtf8(top.out),
                 QStringLiteral("97A79A21\t%1\tLOCAL.MIX\tarchive\n00000044\t5\t-\t-\n").arg(localArchive().size()));
        // No name is passed this time, yet CONQUER.ENG is expected by name: the program has to
        // know that one itself. 90000010 and A22515FC are both negative as signed numbers, so
        // their order is the plain ascending one.
        const CliRun nested =
            runCli({QStringLiteral("mix"), QStringLiteral("list"), outer + QStringLiteral(":LOCAL.MIX")});
        QCOMPARE(nested.exitCode, 0);
        QCOMPARE(QString::fromUtf8(nested.out), QStringLiteral("90000010\t%1\t-\t-\nA22515FC\t%2\tCONQUER.ENG\ttable: "
                                                               "Ingame Strings, 3 entries\n")
                                                    .arg(kOther.size())
                                                    .arg(kConquer.size()));
    }

    void listJson()
    {
        const QString local = fixture(QStringLiteral("LOCAL.MIX"), localArchive());
        const CliRun run = runCli({QStringLiteral("mix"), QStringLiteral("list"), QStringLiteral("--json"), local});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject whole = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(whole.value(QStringLiteral("form")).toString(), QStringLiteral("flagged"));
        QCOMPARE(whole.value(QStringLiteral("checksum")).toBool(), true);
        QCOMPARE(whole.value(QStringLiteral("encrypted")).toBool(), false);
        const QJsonArray entries = whole.value(QStringLiteral("entries")).toArray();
        QCOMPARE(entries.size(), 2);
        // CONQUER.ENG is second because A22515FC sorts after 90000010, though localArchive names
        // it first.
        const QJsonObject conquer = entries.at(1).toObject();
        QCOMPARE(conquer.value(QStringLiteral("id")).toString(), QStringLiteral("A22515FC"));
        QCOMPARE(conquer.value(QStringLiteral("name")).toString(), QStringLiteral("CONQUER.ENG"));
        QCOMPARE(conquer.value(QStringLiteral("size")).toInt(), kConquer.size());
        QCOMPARE(conquer.value(QStringLiteral("table")).toObject().value(QStringLiteral("kind")).toString(),
                 QStringLiteral("Ingame Strings"));
        QCOMPARE(conquer.value(QStringLiteral("table")).toObject().value(QStringLiteral("entries")).toInt(), 3);
        // isNull is true for a JSON null and false for a missing key, so an unnamed entry that is
        // no table must still carry both keys.
        QVERIFY(entries.at(0).toObject().value(QStringLiteral("name")).isNull());
        QVERIFY(entries.at(0).toObject().value(QStringLiteral("table")).isNull());
    }

    void extractByNameOrId_data()
    {
        // The archive column is what follows the outer archive's path; empty means that the member
        // is looked up directly in a file on disk. Ids are tried both bare and with a 0x prefix.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("name") << QString() << QStringLiteral("conquer.eng") << kConquer;
        QTest::newRow("id") << QString() << QStringLiteral("90000010") << kOther;
        QTest::newRow("inside the inner archive")
            << QStringLiteral(":LOCAL.MIX") << QStringLiteral("0xA22515FC") << kConquer;
        QTest::newRow("the inner archive itself") << QString() << QStringLiteral("LOCAL.MIX") << localArchive();
    }
    void extractByNameOrId()
    {
        QFETCH(QString, archive);
        QFETCH(QString, member);
        QFETCH(QByteArray, expected);
        const QString outer = fixture(QStringLiteral("REDALERT.MIX"), outerArchive());
        const QString inner = fixture(QStringLiteral("LOCAL.MIX"), localArchive());
        // With an empty archive column LOCAL.MIX is sought in the outer file, which holds it, and
        // other members in the inner file. Otherwise the column is appended, giving
        // REDALERT.MIX:LOCAL.MIX for the row inside the inner archive.
        const QString from =
            archive.isEmpty() ? (member == QLatin1StringView("LOCAL.MIX") ? outer : inner) : outer + archive;
        const QString out = m_dir.filePath(QStringLiteral("extracted"));
        const CliRun run = runCli({QStringLiteral("mix"), QStringLiteral("extract"), from, member, out});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readFile(out), expected);
        // An output of "-" must deliver the same bytes on standard output, with nothing added such
        // as a line ending.
        const CliRun toStandardOutput =
            runCli({QStringLiteral("mix"), QStringLiteral("extract"), from, member, QStringLiteral("-")});
        QCOMPARE(toStandardOutput.out, expected);
    }

    void replaceRewritesTheArchiveKeepingTheRest()
    {
        const QString outer = fixture(QStringLiteral("REDALERT.MIX"), outerArchive());
        // Four texts and more characters than the table it replaces, so the inner archive grows
        // and its entry in the outer one has to grow with it.
        const QByteArray replacement = ingameTable({"Erntemaschine", "Kaserne", "Kraftwerk", "one more"});
        const QString table = fixture(QStringLiteral("CONQUER.GER"), replacement);
        // Taken after the fixtures are written and before the run, so that the comparison at the
        // end sees just what the run adds or removes.
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
        const CliRun run = runCli({QStringLiteral("mix"), QStringLiteral("replace"),
                                   outer + QStringLiteral(":LOCAL.MIX"), QStringLiteral("CONQUER.ENG"), table});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const Lookup top(readFile(outer));
        QCOMPARE(top.find(0x44u), std::optional(QByteArray("movie")));
        // The entry has to be found here, since the optional is dereferenced. What follows shows
        // that the inner archive kept its flags and its other entry, and that its checksum was
        // computed again for the new body.
        const Lookup local(*top.find(mixtest::idOf("LOCAL.MIX")));
        QCOMPARE(local.flags, quint16(1));
        QVERIFY(local.checksumMatches());
        QCOMPARE(local.find(mixtest::idOf("CONQUER.ENG")), std::optional(replacement));
        QCOMPARE(local.find(0x90000010u), std::optional(kOther));
        // Written beside and renamed over: no file of the save is left.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), filesBefore);
    }

    void createMakesAnArchiveTheGamesFind()
    {
        const QString conquer = fixture(QStringLiteral("conquer.eng"), kConquer);
        const QString other = fixture(QStringLiteral("RULES.INI"), kOther);
        const QString out = m_dir.filePath(QStringLiteral("NEW.MIX"));
        // The entry's id comes from the file's name without its folder, and in upper case:
        // conquer.eng on disk must be found under the id of CONQUER.ENG.
        const CliRun run = runCli({QStringLiteral("mix"), QStringLiteral("create"), out, conquer, other});
        QCOMPARE(run.exitCode, 0);
        const Lookup created(readFile(out));
        QCOMPARE(created.count, qint16(2));
        QCOMPARE(created.find(mixtest::idOf("CONQUER.ENG")), std::optional(kConquer));
        QCOMPARE(created.find(mixtest::idOf("RULES.INI")), std::optional(kOther));
    }

    void tableCommandsTakeAnEntryOfAnArchive_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("identify") << QStringList{QStringLiteral("identify"), QStringLiteral("@:LOCAL.MIX:CONQUER.ENG")}
                                  << QByteArray("Ingame Strings\n");
        QTest::newRow("identify by id") << QStringList{QStringLiteral("identify"),
                                                       QStringLiteral("@:LOCAL.MIX:A22515FC")}
                                        << QByteArray("Ingame Strings\n");
        QTest::newRow("dump") << QStringList{QStringLiteral("dump"), QStringLiteral("@:LOCAL.MIX:CONQUER.ENG")}
                              << QByteArray("Harvester\nBarracks\nPower Plant\n");
        QTest::newRow("count") << QStringList{QStringLiteral("count"), QStringLiteral("@:LOCAL.MIX:CONQUER.ENG"),
                                              QStringLiteral("*a*")}
                               << QByteArray("3\n");
        QTest::newRow("find") << QStringList{QStringLiteral("find"), QStringLiteral("@:LOCAL.MIX:CONQUER.ENG"),
                                             QStringLiteral("Barr*")}
                              << QByteArray("1\n");
        // The second path spells both names in lower case. Empty output with exit code 0 shows
        // that it led to the same entry.
        QTest::newRow("diff with itself")
            << QStringList{QStringLiteral("diff"), QStringLiteral("@:LOCAL.MIX:CONQUER.ENG"),
                           QStringLiteral("@:local.mix:conquer.eng")}
            << QByteArray();
        // The text form ends lines with CR LF and quotes Power Plant, which contains a space; dump
        // above prints the same text unquoted with a bare LF.
        QTest::newRow("convert to standard output")
            << QStringList{QStringLiteral("convert"), QStringLiteral("--as"), QStringLiteral("txt"),
                           QStringLiteral("@:LOCAL.MIX:CONQUER.ENG"), QStringLiteral("-")}
            << QByteArray("Harvester\r\nBarracks\r\n\"Power Plant\"\r\n");
    }
    void tableCommandsTakeAnEntryOfAnArchive()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        const QString outer = fixture(QStringLiteral("REDALERT.MIX"), outerArchive());
        // The rows are built before the fixture's path is at hand, so @ stands for it until here.
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), outer);
        const CliRun run = runCli(arguments);
        // Compared before the exit code because QCOMPARE leaves the test at the first mismatch: a
        // failed run then reports the program's own message and not just a number.
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
    }

    void convertWritesIntoAnArchive()
    {
        const QString local = fixture(QStringLiteral("LOCAL.MIX"), localArchive());
        const QString text = fixture(QStringLiteral("new.txt"), "Mammut\r\nTesla\r\n");
        // No --as is given, yet the text file must arrive in the archive as an Ingame Strings
        // table, byte for byte what ingameTable writes.
        const CliRun run = runCli({QStringLiteral("convert"), text, local + QStringLiteral(":CONQUER.ENG")});
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        const Lookup written(readFile(local));
        QVERIFY(written.checksumMatches());
        QCOMPARE(written.find(mixtest::idOf("CONQUER.ENG")), std::optional(ingameTable({"Mammut", "Tesla"})));
        QCOMPARE(written.find(0x90000010u), std::optional(kOther));
    }

    void failuresNameWhatIsWrong_data()
    {
        // In the arguments and messages @ stands for an intact archive and # for a damaged one.
        // Exit code 1 goes with a command that was understood but could not be carried out, 2 with
        // a command line that is refused.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::newRow("no such entry") << QStringList{QStringLiteral("dump"), QStringLiteral("@:CONQUER.FRE")} << 1
                                       << QStringLiteral("quorvel-cli: @:CONQUER.FRE: the archive holds no entry "
                                                         "\"CONQUER.FRE\"\n");
        QTest::newRow("damaged archive") << QStringList{QStringLiteral("mix"), QStringLiteral("list"),
                                                        QStringLiteral("#")}
                                         << 1
                                         << QStringLiteral("quorvel-cli: #: the archive is damaged: the checksum does "
                                                           "not match the body\n");
        // The archive doubles as the replacement file, so that file exists and the entry's name is
        // the one thing left to fail.
        QTest::newRow("replace of a missing entry")
            << QStringList{QStringLiteral("mix"), QStringLiteral("replace"), QStringLiteral("@"),
                           QStringLiteral("CONQUER.GER"), QStringLiteral("@")}
            << 1 << QStringLiteral("quorvel-cli: @: the archive holds no entry \"CONQUER.GER\"\n");
        const QString usage = QStringLiteral("quorvel-cli: usage: quorvel-cli mix list [--json] ARCHIVE [NAME...] | "
                                             "extract ARCHIVE NAME|ID OUT | replace ARCHIVE NAME|ID FILE | create OUT "
                                             "FILE...\nTry 'quorvel-cli --help'.\n");
        QTest::newRow("unknown subcommand")
            << QStringList{QStringLiteral("mix"), QStringLiteral("unpack"), QStringLiteral("@")} << 2 << usage;
        QTest::newRow("extract without OUT")
            << QStringList{QStringLiteral("mix"), QStringLiteral("extract"), QStringLiteral("@"), QStringLiteral("X")}
            << 2 << usage;
        // All three operands of extract are present, so the option alone is at fault. X is no
        // entry of the archive either, and the usage message shows that the command line is judged
        // before the entry is looked up.
        QTest::newRow("--json on extract")
            << QStringList{QStringLiteral("mix"), QStringLiteral("--json"), QStringLiteral("extract"),
                           QStringLiteral("@"),   QStringLiteral("X"),      QStringLiteral("-")}
            << 2 << usage;
        QTest::newRow("an option mix does not take")
            << QStringList{QStringLiteral("mix"), QStringLiteral("--match-case"), QStringLiteral("list"),
                           QStringLiteral("@")}
            << 2 << QStringLiteral("quorvel-cli: mix does not take --match-case\nTry 'quorvel-cli --help'.\n");
    }
    void failuresNameWhatIsWrong()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const QByteArray before = localArchive();
        const QString local = fixture(QStringLiteral("LOCAL.MIX"), before);
        QByteArray damaged = before;
        // Flipping the lowest bit of the last byte leaves the size as it was, so the damage shows
        // in the checksum comparison and not as a file cut short.
        damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
        const QString broken = fixture(QStringLiteral("BROKEN.MIX"), damaged);
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), local).replace(QLatin1Char('#'), broken);
        const CliRun run = runCli(arguments);
        // The expected message goes through the same substitution as the arguments, since the
        // program quotes the path as it was given.
        QCOMPARE(QString::fromUtf8(run.err), err.replace(QLatin1Char('@'), local).replace(QLatin1Char('#'), broken));
        QCOMPARE(run.exitCode, exitCode);
        // A command that fails must leave the archive as it was, which matters most for the
        // replace row, where the archive is also the target of the write.
        QCOMPARE(readFile(local), before);
    }
};

// Uses a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(tst_CliMix)
#include "tst_CliMix.moc"
