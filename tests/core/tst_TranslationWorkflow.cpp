// A translation team's round through quorvel-cli and gettext's own tools: export against the English,
// translate, the English changes (an entry inserted in the middle, one reworded, one removed), msgmerge,
// import; and the same change carried over between tables with update.

#include "CliTestCase.h"
#include "TestBytes.h"

#include "exchange/ExchangeFormat.h"
#include "layouts/TableFile.h"
#include "text/CodePage.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace quorvel;

namespace {

// The English before and after the change, and the German made from the first. Entry 3 is reworded,
// entry 6 ("Mission failed") removed and "Build a silo" inserted before "OK"; the repeated "OK", the
// empty original and the translation left empty on purpose are where keys go wrong.
const QList<QByteArray> kEnglishBefore{
    "Tank", "Harvester", "OK",          "Do you want to abort the mission?", "Delete %d files?", "", "Mission failed",
    "OK",   "Back",      "%s destroyed"};
// Each translation stands at the index of its English entry. The two "OK" entries are translated
// differently, as "OK" and "Gut", so a tool that mixes them up is caught. The byte F6 is ö in
// windows-1252.
const QList<QByteArray> kGerman{
    "Panzer", "Sammler",       "OK", "Mission abbrechen?", "%d Dateien l\xF6schen?", "", "Mission gescheitert", "Gut",
    "",       "%s zerst\xF6rt"};
// The insertion at 2 moves the following entries up by one, and the removal of old entry 6 cancels
// that: "Delete %d files?" goes from 4 to 5, while the second "OK" is at 7 before and after.
// Matching by index alone would thus go wrong only for entries 2 to 6.
const QList<QByteArray> kEnglishAfter{
    "Tank", "Harvester", "Build a silo", "OK",          "Do you want to quit the mission?", "Delete %d files?",
    "",     "OK",        "Back",         "%s destroyed"};
// Every unchanged entry's translation at its new index; the new and the reworded entry in English.
const QList<QByteArray> kGermanAfter{
    "Panzer", "Sammler", "Build a silo",  "OK", "Do you want to quit the mission?", "%d Dateien l\xF6schen?", "",
    "Gut",    "",        "%s zerst\xF6rt"};

QByteArray tableFile(const QList<QByteArray>& entries)
{
    return writeTable(SaveFormat::IngameStrings, tableOf(entries)).value();
}

} // namespace

// Each test writes the tables it needs into m_dir and runs the command line program on them. The
// folder is shared by all tests and rows, so a result file is removed before the run that has to
// create it.
class tst_TranslationWorkflow : public CliTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void msgmergeThenImport_data();
    void msgmergeThenImport();
    void updateBetweenTables_data();
    void updateBetweenTables();
    void updateToStandardOutput();
    void useFuzzyNeedsAPoInput();

private:
    // Runs a gettext tool with the arguments in the fixtures' folder; false after a failure message.
    bool runGettext(const QString& tool, const QStringList& arguments);
    // The entries of a table in the fixtures' folder, or a single marker entry if it cannot be
    // loaded.
    QList<QByteArray> entriesOf(const QString& name);
};

void tst_TranslationWorkflow::initTestCase()
{
    // Qt Test runs this method first and skips all the tests if it fails, so a program that was
    // not built gives one clear message in place of a failure in each test.
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

bool tst_TranslationWorkflow::runGettext(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    // Lets the callers pass bare file names such as de.po, which gettext then finds and writes in
    // the fixtures' folder.
    process.setWorkingDirectory(m_dir.path());
    process.start(QStandardPaths::findExecutable(tool), arguments);
    // A tool that is not found does not start, and waitForFinished then returns false, as it does
    // when the tool takes too long. A crash and an exit code other than 0 are separate cases and
    // need their own tests.
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

QList<QByteArray> tst_TranslationWorkflow::entriesOf(const QString& name)
{
    const Result<LoadedTable> loaded = loadFile(m_dir.filePath(name));
    // The marker matches none of the expected lists, so an unreadable file fails the comparison
    // and shows up in its output.
    return loaded ? loaded.value().table.entries() : QList<QByteArray>{"(not readable)"};
}

void tst_TranslationWorkflow::msgmergeThenImport_data()
{
    QTest::addColumn<bool>("sortOutput"); // msgcat --sort-output between msgmerge and the import
    QTest::addColumn<bool>("withReference");
    QTest::addColumn<bool>("useFuzzy");

    // Without --reference, the messages have to be placed by the references in the PO file. With
    // it, they are matched to the new English by key.
    QTest::newRow("by the references msgmerge leaves") << false << false << false;
    QTest::newRow("by key against the new English") << false << true << false;
    // Sorting puts the messages in an order that has nothing to do with the table's, so an import
    // that relied on their order in the file would fail here.
    QTest::newRow("sorted by msgcat") << true << false << false;
    QTest::newRow("sorted by msgcat, by key") << true << true << false;
    QTest::newRow("fuzzy taken when asked") << false << false << true;
}

void tst_TranslationWorkflow::msgmergeThenImport()
{
    QFETCH(bool, sortOutput);
    QFETCH(bool, withReference);
    QFETCH(bool, useFuzzy);
    // The gettext tools are not part of the build, so the test is skipped without them and does
    // not fail. Both are required even for rows that do not sort.
    for (const char* tool : {"msgmerge", "msgcat"})
        if (QStandardPaths::findExecutable(QLatin1StringView(tool)).isEmpty())
            QSKIP("gettext's msgmerge or msgcat is not installed (Debian package gettext)");
    const QString before = fixture(QStringLiteral("english-1.eng"), tableFile(kEnglishBefore));
    const QString after = fixture(QStringLiteral("english-2.eng"), tableFile(kEnglishAfter));
    const QString german = fixture(QStringLiteral("german.eng"), tableFile(kGerman));

    // With the old English as the reference, de.po pairs each original with its German text. This
    // is the file a translator would have worked on.
    CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("--reference"), before, german,
                         m_dir.filePath(QStringLiteral("de.po"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The new English alone becomes the template, which holds the originals without translations.
    run = runCli({QStringLiteral("convert"), after, m_dir.filePath(QStringLiteral("english-2.pot"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // msgmerge takes the list of messages from its second file and the translations from the
    // first. A message it finds only by similarity gets that translation marked as fuzzy, here the
    // reworded question.
    QVERIFY(runGettext(QStringLiteral("msgmerge"),
                       {QStringLiteral("--quiet"), QStringLiteral("-o"), QStringLiteral("merged.po"),
                        QStringLiteral("de.po"), QStringLiteral("english-2.pot")}));
    QString merged = m_dir.filePath(QStringLiteral("merged.po"));
    if (sortOutput) {
        QVERIFY(runGettext(QStringLiteral("msgcat"), {QStringLiteral("--sort-output"), QStringLiteral("-o"),
                                                      QStringLiteral("sorted.po"), QStringLiteral("merged.po")}));
        // merged has to name the file that is really imported, because the expected warning below
        // contains its path.
        merged = m_dir.filePath(QStringLiteral("sorted.po"));
    }

    QStringList arguments{QStringLiteral("convert")};
    if (withReference)
        arguments << QStringLiteral("--reference") << after;
    if (useFuzzy)
        arguments << QStringLiteral("--use-fuzzy");
    const QString imported = m_dir.filePath(QStringLiteral("german-2.eng"));
    // Without this, the result of an earlier row could be read as the result of this one.
    QFile::remove(imported);
    run = runCli(arguments << merged << imported);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QList<QByteArray> expected = kGermanAfter;
    if (useFuzzy) {
        // The reworded entry gets the guess msgmerge made, which is that entry's old translation here.
        expected[4] = "Mission abbrechen?";
        QCOMPARE(run.err, QByteArray());
    } else {
        // The import succeeds with exit code 0 and still warns. Only one message is fuzzy: "Build
        // a silo" resembles no old original closely enough for msgmerge to guess, so it is plainly
        // untranslated.
        QCOMPARE(run.err, "quorvel-cli: warning: " + QFile::encodeName(merged) +
                              ": 1 fuzzy message was left out, so its original stands; --use-fuzzy takes them\n");
    }
    QCOMPARE(entriesOf(QStringLiteral("german-2.eng")), expected);
}

void tst_TranslationWorkflow::updateBetweenTables_data()
{
    QTest::addColumn<QString>("translationName"); // the German as a table or as the PO file made from it
    QTest::addColumn<bool>("carryChanged");

    QTest::newRow("a table") << QStringLiteral("german.eng") << false;
    // A PO file can stand in for the translated table: its messages are placed by means of the old
    // English given on the same command line.
    QTest::newRow("a PO file, placed against the old English") << QStringLiteral("de.po") << false;
    QTest::newRow("a changed entry keeps its translation when asked") << QStringLiteral("german.eng") << true;
}

void tst_TranslationWorkflow::updateBetweenTables()
{
    QFETCH(QString, translationName);
    QFETCH(bool, carryChanged);
    const QString before = fixture(QStringLiteral("english-1.eng"), tableFile(kEnglishBefore));
    const QString after = fixture(QStringLiteral("english-2.eng"), tableFile(kEnglishAfter));
    const QString german = fixture(QStringLiteral("german.eng"), tableFile(kGerman));
    // Made for each row, though only one of them names it as the translation.
    CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("--reference"), before, german,
                         m_dir.filePath(QStringLiteral("de.po"))});
    QVERIFY2(run.exitCode == 0, run.err.constData());

    QStringList arguments{QStringLiteral("update")};
    if (carryChanged)
        arguments << QStringLiteral("--carry-changed");
    const QString out = m_dir.filePath(QStringLiteral("german-2.eng"));
    QFile::remove(out);
    // The order is the old original, the new original, the old translation and the output.
    run = runCli(arguments << before << after << m_dir.filePath(translationName) << out);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.err, QByteArray());
    // Each line has five fields separated by tabs: the kind of change, the old and the new index,
    // counted from 0, and the old and the new text. Fields that do not apply stay empty. Entries
    // that only moved, such as "OK" from 2 to 3, are not listed.
    QCOMPARE(run.out, QByteArray("new\t\t2\t\tBuild a silo\n"
                                 "changed\t3\t4\tDo you want to abort the mission?\tDo you want to quit the mission?\n"
                                 "gone\t6\t\tMission failed\t\n"));
    QList<QByteArray> expected = kGermanAfter;
    if (carryChanged)
        expected[4] = "Mission abbrechen?";
    QCOMPARE(entriesOf(QStringLiteral("german-2.eng")), expected);
}

// The table goes to standard output, so the list of changes goes to standard error, not into the table.
void tst_TranslationWorkflow::updateToStandardOutput()
{
    const QString before = fixture(QStringLiteral("english-1.eng"), tableFile(kEnglishBefore));
    const QString after = fixture(QStringLiteral("english-2.eng"), tableFile(kEnglishAfter));
    const QString german = fixture(QStringLiteral("german.eng"), tableFile(kGerman));
    // The dash sends the table to standard output. There is no file name to show the format, so
    // --as gives it.
    const CliRun run = runCli({QStringLiteral("update"), QStringLiteral("--as"), QStringLiteral("json"), before, after,
                               german, QStringLiteral("-")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The whole output is compared, so a single line of the list of changes mixed into the JSON
    // would fail the test.
    QCOMPARE(run.out, writeExchange(ExchangeFormat::Json, tableOf(kGermanAfter), CodePage()).value());
    QCOMPARE(run.err, QByteArray("new\t\t2\t\tBuild a silo\n"
                                 "changed\t3\t4\tDo you want to abort the mission?\tDo you want to quit the mission?\n"
                                 "gone\t6\t\tMission failed\t\n"));
}

void tst_TranslationWorkflow::useFuzzyNeedsAPoInput()
{
    const QString table = fixture(QStringLiteral("plain.eng"), tableFile({"A"}));
    const QString out = m_dir.filePath(QStringLiteral("plain-out.eng"));
    CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("--use-fuzzy"), table, out});
    // Exit code 2 is the answer to options that do not go together.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, QByteArray("quorvel-cli: --use-fuzzy is for a PO input\n"));
    // One table serves as all three inputs, as the option has to be refused before their content
    // matters.
    run = runCli({QStringLiteral("update"), QStringLiteral("--use-fuzzy"), table, table, table, out});
    QCOMPARE(run.exitCode, 2);
    // Covers both runs: neither may leave an output file behind. No other test uses this file
    // name, so nothing left over can confuse the check.
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(tst_TranslationWorkflow)
#include "tst_TranslationWorkflow.moc"
