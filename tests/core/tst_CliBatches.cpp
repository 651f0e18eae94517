// quorvel-cli as batches and CI run it: diff pairing entries by their texts, check's severities and
// --strict, and identify, dump --json and check over several files at once.

#include "CliTestCase.h"
#include "TestBytes.h"
#include "layouts/TableFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quorvel;

// Table files are written under fixed names such as a.eng and en.eng, and later rows replace them,
// so a test writes its tables before it runs the program.
class tst_CliBatches : public CliTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void diffPairsEntriesByText_data();
    void diffPairsEntriesByText();
    void checkSeverities_data();
    void checkSeverities();
    void identifySeveralFiles();
    void dumpJsonOfSeveralFiles();
    void checkSeveralTranslations();

private:
    // Writes the entries in the 16-bit layout, whatever the extension of the name, and returns the
    // path. Entries end at a zero byte here, so they can hold the carriage returns, line feeds and
    // tabs the rows need, but no zero byte.
    QString table(const QString& name, const QList<QByteArray>& entries) const
    {
        return fixture(name, writeTable(SaveFormat::IngameStrings, tableOf(entries)).value());
    }
};

void tst_CliBatches::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

void tst_CliBatches::diffPairsEntriesByText_data()
{
    QTest::addColumn<QList<QByteArray>>("a");
    QTest::addColumn<QList<QByteArray>>("b");
    // A line has five fields parted by tabs: the change, the index in a, the index in b, the text
    // in a and the text in b. Indexes count from 0, and a side that lacks the entry leaves both
    // its index and its text empty.
    QTest::addColumn<QByteArray>("out");

    QList<QByteArray> long400;
    for (int i = 0; i < 400; ++i)
        long400.append("Entry " + QByteArray::number(i));
    // Equal tables print nothing, and the test derives the exit code from that: 0 for no output, 1
    // for any change.
    QTest::newRow("equal") << QList<QByteArray>{"A", "B"} << QList<QByteArray>{"A", "B"} << QByteArray();
    // All 400 old entries sit one index higher in b, yet the one new entry is the whole output: a
    // shift that an insertion causes is not a change.
    QTest::newRow("one entry put in before 400")
        << long400 << QList<QByteArray>{"New"} + long400 << QByteArray("added\t\t0\t\tNew\n");
    QTest::newRow("one entry taken out") << QList<QByteArray>{"A", "B", "C", "D"} << QList<QByteArray>{"A", "C", "D"}
                                         << QByteArray("removed\t1\t\tB\t\n");
    // A new text between two unchanged neighbours is one change, not a removal and an addition.
    QTest::newRow("one reworded") << QList<QByteArray>{"A", "B", "C"} << QList<QByteArray>{"A", "Bee", "C"}
                                  << QByteArray("changed\t1\t1\tB\tBee\n");
    // B goes from index 1 to 3. C and D each slide up by one and are not reported, as their order
    // to each other and to A is kept.
    QTest::newRow("one moved") << QList<QByteArray>{"A", "B", "C", "D"} << QList<QByteArray>{"A", "C", "D", "B"}
                               << QByteArray("moved\t1\t3\tB\tB\n");
    QTest::newRow("a removal before the entry after it, an addition at the end")
        << QList<QByteArray>{"A", "B", "C"} << QList<QByteArray>{"A", "C", "Y"}
        << QByteArray("removed\t1\t\tB\t\nadded\t\t2\t\tY\n");
    // A raw tab in a text would add a field to the line. Escaped, the line still splits into five,
    // which the comparison with the JSON below relies on.
    QTest::newRow("texts escaped as dump escapes them")
        << QList<QByteArray>{"A", "B\r\t\\"} << QList<QByteArray>{"A"} << QByteArray("removed\t1\t\tB\\r\\t\\\\\t\n");
}

void tst_CliBatches::diffPairsEntriesByText()
{
    QFETCH(QList<QByteArray>, a);
    QFETCH(QList<QByteArray>, b);
    QFETCH(QByteArray, out);
    const QString pathA = table(QStringLiteral("a.eng"), a);
    const QString pathB = table(QStringLiteral("b.eng"), b);
    const CliRun text = runCli({QStringLiteral("diff"), pathA, pathB});
    QCOMPARE(text.exitCode, out.isEmpty() ? 0 : 1);
    QCOMPARE(text.out, out);

    // The JSON holds the same changes, with null for an index or text the entry does not have.
    const CliRun json = runCli({QStringLiteral("diff"), QStringLiteral("--json"), pathA, pathB});
    QCOMPARE(json.exitCode, text.exitCode);
    const QJsonArray changes = QJsonDocument::fromJson(json.out).array();
    // chopped(1) takes off the last line feed, which would otherwise give an empty line at the
    // end. No output is handled apart because splitting an empty array still gives one empty
    // element.
    const QList<QByteArray> lines = out.isEmpty() ? QList<QByteArray>{} : out.chopped(1).split('\n');
    QCOMPARE(changes.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        const QJsonObject change = changes.at(i).toObject();
        QCOMPARE(change.value(QStringLiteral("change")).toString().toUtf8(), fields.at(0));
        for (const auto& [key, field] : {std::pair{"indexA", 1}, std::pair{"indexB", 2}}) {
            const QJsonValue index = change.value(QLatin1StringView(key));
            // An empty field in the text output must be a null in the JSON, not a 0, which would
            // name the first entry.
            QCOMPARE(index.isNull(), fields.at(field).isEmpty());
            if (!index.isNull())
                QCOMPARE(index.toInt(), fields.at(field).toInt());
        }
        // Judged by the index fields, not the text fields: an entry whose text is empty would
        // leave its text field empty as well, though the entry exists.
        QCOMPARE(change.value(QStringLiteral("a")).isNull(), fields.at(1).isEmpty());
        QCOMPARE(change.value(QStringLiteral("b")).isNull(), fields.at(2).isEmpty());
    }
}

void tst_CliBatches::checkSeverities_data()
{
    QTest::addColumn<QList<QByteArray>>("translation"); // against {"Ready", "%d tanks\rleft"}
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    // The exit code follows the worst finding: an error gives 1, a warning gives 0, or 1 with
    // --strict. The severity is the last field of each line.
    QTest::newRow("clean, strict") << QList<QByteArray>{"Bereit", "%d Panzer\rnoch"} << true << 0 << QByteArray();
    QTest::newRow("a warning alone") << QList<QByteArray>{"Bereit ", "%d Panzer\rnoch"} << false << 0
                                     << QByteArray("0\tspaces\tthe original has 0 trailing spaces, the translation "
                                                   "1\twarning\n");
    QTest::newRow("a warning alone, strict")
        << QList<QByteArray>{"Bereit ", "%d Panzer\rnoch"} << true << 1
        << QByteArray("0\tspaces\tthe original has 0 trailing spaces, the translation 1\twarning\n");
    // The carriage return counts as a character: 9 + 1 + 17 make 27 here, and 8 + 1 + 4 make 13 in
    // the original, whose 1.5 times is 19.5. The other rows' 14 characters stay below that.
    QTest::newRow("too long, strict") << QList<QByteArray>{"Bereit", "%d Panzer\rsind noch ganz da"} << true << 1
                                      << QByteArray("1\tlength\tthe translation has 27 characters, more than 1.5 "
                                                    "times the original's 13\twarning\n");
    // One wrong byte is reported twice, as the break that is gone and as the line feed that came
    // in, in this order.
    QTest::newRow("a line feed for the line break")
        << QList<QByteArray>{"Bereit", "%d Panzer\nnoch"} << false << 1
        << QByteArray("1\tline breaks\tthe original has 1 line breaks (byte 0D), the translation 0\terror\n"
                      "1\tline feeds\tthe translation has 1 line feeds (byte 0A), the original 0; the game breaks "
                      "lines at 0D only\terror\n");
    // The translation has 10 bytes against the 5 of "Ready" and the row still expects no length
    // line, so the factor of 1.5 cannot be the whole rule for length.
    QTest::newRow("an escape byte") << QList<QByteArray>{"\x1B[2JBereit", "%d Panzer\rnoch"} << false << 1
                                    << QByteArray("0\tcontrol bytes\tthe translation has control bytes the original "
                                                  "lacks: 1B\terror\n");
    // The finding carries index 1, the first entry the translation lacks. The missing entry is not
    // checked further, so no complaint about its placeholder or line break follows.
    QTest::newRow("an entry short") << QList<QByteArray>{"Bereit"} << false << 1
                                    << QByteArray("1\tentries\tthe table has 1 entries, the reference 2\terror\n");
}

void tst_CliBatches::checkSeverities()
{
    QFETCH(QList<QByteArray>, translation);
    QFETCH(bool, strict);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    const QString original = table(QStringLiteral("en.eng"), {"Ready", "%d tanks\rleft"});
    const QString translated = table(QStringLiteral("de.eng"), translation);
    QStringList arguments{QStringLiteral("check"), translated, QStringLiteral("--reference"), original};
    // Inserted right after the command, ahead of the file names. With --json put in at the same
    // place below, the second run reads: check --json --strict, the table, --reference, the
    // original.
    if (strict)
        arguments.insert(1, QStringLiteral("--strict"));
    const CliRun text = runCli(arguments);
    QCOMPARE(text.exitCode, exitCode);
    QCOMPARE(text.out, out);

    arguments.insert(1, QStringLiteral("--json"));
    const CliRun json = runCli(arguments);
    QCOMPARE(json.exitCode, exitCode);
    QStringList severities;
    for (const QJsonValue& problem : QJsonDocument::fromJson(json.out).array())
        severities.append(problem.toObject().value(QStringLiteral("severity")).toString());
    // The expected severities come from the text output, taken after the last tab of each line, so
    // a row states them once and the JSON must agree in number and order. The split leaves an
    // empty piece after the final line feed, which is skipped.
    QStringList expected;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            expected.append(QString::fromUtf8(line.mid(line.lastIndexOf('\t') + 1)));
    QCOMPARE(severities, expected);
}

void tst_CliBatches::identifySeveralFiles()
{
    const QString first = table(QStringLiteral("first.eng"), {"A", "B"});
    // A name that would clear the screen, printed on standard output here.
    const QString second =
        fixture(QStringLiteral("second\x1B[2J.ais"), writeTable(SaveFormat::AdvIngameStrings, tableOf({"C"})).value());
    const QString missing = m_dir.filePath(QStringLiteral("missing.eng"));
    // The path as the text output has to show it: the escape byte spelled as the four characters
    // \x1B, so a terminal prints it and does not obey it.
    const QByteArray shownSecond = m_dir.filePath(QStringLiteral("second\\x1B[2J.ais")).toUtf8();

    // The missing file comes last and costs the run its exit code of 0, but the lines for the two
    // readable files are printed all the same.
    CliRun run = runCli({QStringLiteral("identify"), first, second, missing});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, first.toUtf8() + "\tIngame Strings\n" + shownSecond + "\tAdvanced Ingame Strings\n");
    QVERIFY2(run.err.contains(missing.toUtf8() + ": "), run.err.constData());

    // Asking for the code page adds a second line for each file, again with the path in front, so
    // the lines can still be told apart by file.
    run = runCli({QStringLiteral("identify"), QStringLiteral("--codepage"), QStringLiteral("auto"), first, second});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, first.toUtf8() + "\tIngame Strings\n" + first.toUtf8() + "\tcode page 1252\n" + shownSecond +
                          "\tAdvanced Ingame Strings\n" + shownSecond + "\tcode page 1252\n");

    // One object a file, in the order given, the unreadable one saying why.
    run = runCli({QStringLiteral("identify"), QStringLiteral("--json"), first, missing, second});
    QCOMPARE(run.exitCode, 1);
    const QJsonArray identities = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(identities.size(), 3);
    // Comparing whole objects also rules out keys beyond these three.
    QCOMPARE(identities.at(0).toObject(), (QJsonObject{{QStringLiteral("file"), first},
                                                       {QStringLiteral("kind"), QStringLiteral("Ingame Strings")},
                                                       {QStringLiteral("entries"), 2}}));
    QCOMPARE(identities.at(1).toObject().value(QStringLiteral("file")).toString(), missing);
    QVERIFY(identities.at(1).toObject().value(QStringLiteral("error")).toString().contains(QStringLiteral("exist")));
    // Once parsed, the JSON gives the real name with its escape byte, so a script can open the
    // file by it; the visible spelling is for the text output.
    QCOMPARE(identities.at(2).toObject().value(QStringLiteral("file")).toString(), second);
    QCOMPARE(identities.at(2).toObject().value(QStringLiteral("entries")).toInt(), 1);
}

void tst_CliBatches::dumpJsonOfSeveralFiles()
{
    // The quotes and the carriage return must survive JSON escaping and come back unchanged after
    // parsing.
    const QString first = table(QStringLiteral("first.eng"), {"A", "\"quoted\"\r"});
    const QString empty = table(QStringLiteral("empty.eng"), {});
    const QString missing = m_dir.filePath(QStringLiteral("missing.eng"));
    const CliRun run = runCli({QStringLiteral("dump"), QStringLiteral("--json"), first, empty, missing});
    QCOMPARE(run.exitCode, 1);
    QJsonParseError error;
    const QJsonArray files = QJsonDocument::fromJson(run.out, &error).array();
    // A parse that fails gives an empty array, so without this check broken output would show up
    // just as a wrong number of files.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.at(0).toObject(), (QJsonObject{{QStringLiteral("file"), first},
                                                  {QStringLiteral("entries"),
                                                   QJsonArray{QStringLiteral("A"), QStringLiteral("\"quoted\"\r")}}}));
    // A table without entries is no error: it gives an empty array, whereas the missing file gets
    // an error in place of entries.
    QCOMPARE(files.at(1).toObject(),
             (QJsonObject{{QStringLiteral("file"), empty}, {QStringLiteral("entries"), QJsonArray{}}}));
    QVERIFY(files.at(2).toObject().contains(QStringLiteral("error")));
    QVERIFY2(run.err.contains(missing.toUtf8() + ": "), run.err.constData());

    // As text, the entries of several files would run together: only one file at a time.
    QCOMPARE(runCli({QStringLiteral("dump"), first, empty}).exitCode, 2);
}

void tst_CliBatches::checkSeveralTranslations()
{
    const QString original = table(QStringLiteral("en.eng"), {"%d credits", "Ready"});
    const QString german = table(QStringLiteral("de.eng"), {"%d Credits", "Bereit"});
    // The literal is split because a hex escape takes in all the hex digits that follow it:
    // unsplit, the d of "dits" would join \xE9. The t after \xEA is no hex digit and needs no
    // split.
    const QString french = table(QStringLiteral("fr.eng"), {"cr\xE9"
                                                            "dits",
                                                            "Pr\xEAt "});
    const QString missing = m_dir.filePath(QStringLiteral("missing.eng"));
    // With several tables each line begins with the path of its table. The French entry 0 has lost
    // its %d and entry 1 ends in a space; the German table has no problems and adds no line.
    const QByteArray frenchLines = french.toUtf8() +
                                   "\t0\tplaceholders\tthe placeholders differ: the original has %d, the "
                                   "translation none\terror\n" +
                                   french.toUtf8() +
                                   "\t1\tspaces\tthe original has 0 trailing spaces, the translation 1\twarning\n";

    CliRun run = runCli({QStringLiteral("check"), german, french, QStringLiteral("--reference"), original});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, frenchLines);

    // A table that cannot be read is trouble, and the others are still checked.
    run = runCli({QStringLiteral("check"), missing, french, QStringLiteral("--reference"), original});
    // For check, 2 outranks the 1 that the problems in the French table would give, so a batch can
    // tell a table that was not checked from one that is faulty. Identify and dump report a
    // missing file with 1.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, frenchLines);

    run = runCli({QStringLiteral("check"), QStringLiteral("--json"), german, french, missing,
                  QStringLiteral("--reference"), original});
    QCOMPARE(run.exitCode, 2);
    const QJsonArray files = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(files.size(), 3);
    // A table without problems still gets its object, with an empty array, so the results match
    // the arguments one to one.
    QCOMPARE(files.at(0).toObject(),
             (QJsonObject{{QStringLiteral("file"), german}, {QStringLiteral("problems"), QJsonArray{}}}));
    const QJsonArray frenchProblems = files.at(1).toObject().value(QStringLiteral("problems")).toArray();
    // The same two findings as in the text output: the placeholder error first, then the warning
    // about the space, in the order of the entries.
    QCOMPARE(frenchProblems.size(), 2);
    QCOMPARE(frenchProblems.at(1).toObject().value(QStringLiteral("severity")).toString(), QStringLiteral("warning"));
    QCOMPARE(files.at(2).toObject().value(QStringLiteral("file")).toString(), missing);
    QVERIFY(files.at(2).toObject().contains(QStringLiteral("error")));
}

QTEST_GUILESS_MAIN(tst_CliBatches)
#include "tst_CliBatches.moc"
