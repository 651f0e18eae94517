/*
 * Drives a main window by keystrokes while scripted answers stand in for the user's dialogs, then
 * checks the document, caption, status line, messages and bytes on disk. The fixtures nest one
 * small archive inside another, and the list lines the tests expect are computed from those same
 * bytes. Tests that open a table from GAME.MIX go through one helper, which queues the answers
 * before it sends Ctrl+O; the answers have to be in place by then. Tests that expect a refusal or
 * a cancel first open a plain table, so they can show that it is still the current document.
 */
#include "MainWindowFixture.h"
#include "TableDocument.h"
#include "core/FileContents.h"
#include "core/MixTestArchives.h"
#include "layouts/TableFile.h"
#include "platform/ProgramName.h"

#include <QLabel>
#include <QTest>

using mixtest::Lookup;
using quorvel::SaveFormat;

namespace {

// Serializes the entries in the given format. value() insists that the write succeeded, so entries
// the format cannot hold would stop the program while the constants below are built, before any
// test runs.
QByteArray tableBytes(SaveFormat format, const QList<QByteArray>& entries)
{
    return quorvel::writeTable(format, MainWindowFixture::tableOf(entries)).value();
}

const QByteArray kConquer = tableBytes(SaveFormat::IngameStrings, {"Harvester", "Barracks"});
// A table of no known name inside the inner archive, offered by its id.
const QByteArray kUnnamed = tableBytes(SaveFormat::AdvIngameStrings, {"Tanya", "Spy", "Thief"});
// Held under id 0x10 in the archives below. It must stay unrecognizable as a table, since the
// tests count on its absence from the offered list and on its reading as a single entry when asked
// for by id.
const QByteArray kRules("not a table: never offered");

QByteArray innerArchive()
{
    // The id is given as a bare number with no name behind it, so the expected path and caption
    // show it as eight hex digits, 00000077.
    return mixtest::archive({{0x00000077u, kUnnamed}});
}

// The index in signed order: LOCAL.MIX (97A79A21), CONQUER.ENG (A22515FC), then the rules (00000010).
QByteArray localArchive()
{
    // The entries are passed in another order than the index has. Read as signed 32-bit numbers
    // the ids are 16 for the rules, -1574627844 for CONQUER.ENG and -1750623711 for LOCAL.MIX, so
    // LOCAL.MIX comes first. A new entry with a table in it can shift the pick numbers used in the
    // tests.
    return mixtest::archive(
        {{0x10u, kRules}, {mixtest::idOf("CONQUER.ENG"), kConquer}, {mixtest::idOf("LOCAL.MIX"), innerArchive()}},
        mixtest::flagged(true));
}

// The position here is the number a test picks: 0 goes into LOCAL.MIX, 1 opens CONQUER.ENG, 2
// leads to the prompt for a name or id. It must stay below kConquer and kUnnamed, because
// constants of one file are built in order of declaration and the sizes are taken from those two.
const QStringList kOfferedLines{
    QStringLiteral("LOCAL.MIX  (%1 bytes, archive)").arg(innerArchive().size()),
    QStringLiteral("CONQUER.ENG  (%1 bytes, 2 entries, Ingame Strings)").arg(kConquer.size()),
    QStringLiteral("Another entry, by its name or id..."),
};

// Writes GAME.MIX and opens it by Ctrl+O with the user's answers scripted: the lines picked in the lists
// offered, then the names typed; answers the archive's path.
QString openGameArchive(MainWindowFixture& f, const QList<int>& picks, const QStringList& typed = {})
{
    // Each test has its own fixture and writes the archive anew, so a save in one test does not
    // reach another.
    const QString archive = f.writeFile(QStringLiteral("GAME.MIX"), localArchive());
    f.services.choose(archive);
    for (int pick : picks)
        f.services.pick(pick);
    for (const QString& text : typed)
        f.services.type(text);
    // keyClick delivers the key before it returns, so the dialogs ask for their answers during
    // this call. Anything queued after it would come too late.
    QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
    return archive;
}

} // namespace

// File > Open and Open Reference on a MIX archive: the tables inside it are offered, the chosen one opens,
// and Save writes it back into the archive.
class tst_MainWindowArchive : public QObject {
    Q_OBJECT

private slots:
    void openOffersTheTablesInside_data()
    {
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::newRow("a table of the archive")
            << QList<int>{1} << QStringLiteral(":CONQUER.ENG") << QStringLiteral("GAME.MIX \u203A CONQUER.ENG")
            << QList<QByteArray>{"Harvester", "Barracks"};
        // The first 0 picks LOCAL.MIX from the outer list, the second picks the only table in the
        // inner list, so two choices are requested.
        QTest::newRow("a table inside the archive inside")
            << QList<int>{0, 0} << QStringLiteral(":LOCAL.MIX:00000077")
            << QStringLiteral("GAME.MIX \u203A LOCAL.MIX \u203A 00000077") << QList<QByteArray>{"Tanya", "Spy", "Thief"};
    }
    void openOffersTheTablesInside()
    {
        QFETCH(QList<int>, picks);
        QFETCH(QString, member);
        QFETCH(QString, caption);
        QFETCH(QList<QByteArray>, entries);
        MainWindowFixture f;
        f.open({"old"});
        QVERIFY(f.showActive());
        const QString archive = openGameArchive(f, picks);

        // A failed QCOMPARE returns from the test, so this check also keeps at(0) and at(1) below
        // within range.
        QCOMPARE(f.services.choiceRequests().size(), picks.size());
        QCOMPARE(f.services.choiceRequests().at(0).prompt, QStringLiteral("Choose the table to open from GAME.MIX:"));
        QCOMPARE(f.services.choiceRequests().at(0).items, kOfferedLines);
        if (picks.size() > 1)
            QCOMPARE(f.services.choiceRequests().at(1).prompt,
                     QStringLiteral("Choose the table to open from GAME.MIX \u203A LOCAL.MIX:"));
        QCOMPARE(f.mainWindow->document().path(), archive + member);
        QCOMPARE(f.mainWindow->document().table(), MainWindowFixture::tableOf(entries));
        QCOMPARE(f.mainWindow->windowTitle(), caption + QStringLiteral(" - ") + quorvel::programName());
        // After a load the first entry is current: for CONQUER.ENG the line ends in "1 / 2", for
        // the inner table in "1 / 3".
        QCOMPARE(f.mainWindow->statusLine()->text(),
                 caption + QStringLiteral(" : 1 / ") + QString::number(entries.size()) +
                     QStringLiteral(" : code page 1252"));
        QCOMPARE(f.services.messages().size(), 0);
    }

    void anEntryByTheNameTyped_data()
    {
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QList<QByteArray>>("entries");
        // The archive inside, named by the user, then its table from its own list.
        QTest::newRow("an archive by its name")
            << QList<int>{2, 0} << QStringList{QStringLiteral("local.mix")} << QStringLiteral(":local.mix:00000077")
            << QList<QByteArray>{"Tanya", "Spy", "Thief"};
        QTest::newRow("a table by its id") << QList<int>{2} << QStringList{QStringLiteral("a22515fc")}
                                           << QStringLiteral(":a22515fc") << QList<QByteArray>{"Harvester", "Barracks"};
        // Not a table by its contents: opened as the load makes it, a text of one line.
        QTest::newRow("any entry by its id") << QList<int>{2} << QStringList{QStringLiteral("0x10")}
                                             << QStringLiteral(":0x10") << QList<QByteArray>{kRules};
    }
    void anEntryByTheNameTyped()
    {
        QFETCH(QList<int>, picks);
        QFETCH(QStringList, typed);
        QFETCH(QString, member);
        QFETCH(QList<QByteArray>, entries);
        MainWindowFixture f;
        f.open({"old"});
        QVERIFY(f.showActive());
        const QString archive = openGameArchive(f, picks, typed);
        QCOMPARE(f.services.textRequests().size(), typed.size());
        QCOMPARE(f.services.textRequests().at(0).prompt, QStringLiteral("The name or id of the entry in GAME.MIX:"));
        QCOMPARE(f.mainWindow->document().path(), archive + member);
        QCOMPARE(f.mainWindow->document().table(), MainWindowFixture::tableOf(entries));
    }

    void anEntryTheArchiveDoesNotHoldIsRefused()
    {
        MainWindowFixture f;
        const QString previous = f.open({"old"});
        QVERIFY(f.showActive());
        openGameArchive(f, {2}, {QStringLiteral("CONQUER.FRE")});
        QCOMPARE(f.services.messages().size(), 1);
        // The message repeats the typed name, and the path check below shows that the failed load
        // left the earlier document in place.
        QCOMPARE(f.services.messages().at(0).text,
                 QStringLiteral("Could not open file.\r\n\r\nReason: the archive holds no entry \"CONQUER.FRE\"."));
        QCOMPARE(f.mainWindow->document().path(), previous);
    }

    void cancelledChoiceKeepsTheTable()
    {
        MainWindowFixture f;
        const QString previous = f.open({"old", "table"});
        QVERIFY(f.showActive());
        f.services.choose(f.writeFile(QStringLiteral("GAME.MIX"), localArchive()));
        // An empty optional stands for the user dismissing the list. No message is scripted or
        // expected, only the one choice request.
        f.services.pick(std::nullopt);
        QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.services.choiceRequests().size(), 1);
        QCOMPARE(f.mainWindow->document().path(), previous);
        QCOMPARE(f.mainWindow->document().count(), 2);
    }

    void anArchiveWithoutTablesSaysSo()
    {
        MainWindowFixture f;
        const QString previous = f.open({"old"});
        QVERIFY(f.showActive());
        f.services.choose(f.writeFile(QStringLiteral("SOUNDS.MIX"), mixtest::archive({{0x10u, kRules}})));
        QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
        // With no table to offer the list is not shown at all, not even with its line for typing a
        // name, so no pick is queued here.
        QCOMPARE(f.services.choiceRequests().size(), 0);
        QCOMPARE(f.services.messages().size(), 1);
        QCOMPARE(f.services.messages().at(0).text, QStringLiteral("The archive holds no string table."));
        QCOMPARE(f.mainWindow->document().path(), previous);
    }

    void saveWritesTheTableBackIntoTheArchive()
    {
        MainWindowFixture f;
        f.open({"old"});
        QVERIFY(f.showActive());
        const QString archive = openGameArchive(f, {1});
        QCOMPARE(f.mainWindow->document().path(), archive + QStringLiteral(":CONQUER.ENG"));

        // The load hid the window and showed it again; its shortcuts want it active.
        QVERIFY(f.showActive());
        f.editBox()->setFocus();
        // Selecting everything makes the typed word replace "Harvester" instead of being added to
        // it.
        f.editBox()->selectAll();
        QTest::keyClicks(f.editBox(), QStringLiteral("Sammler"));
        QTest::keyClick(f.editBox(), Qt::Key_Return);
        QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);

        QCOMPARE(f.services.dialogs().size(), 1); // the Open dialog only: Save asks nothing
        QCOMPARE(f.services.messages().size(), 0);
        QVERIFY(!f.mainWindow->document().isModified());
        // Reads the archive again from disk, so the checks below see what Save wrote and not what
        // the window holds in memory.
        const Lookup written(readFile(archive));
        QVERIFY(written.checksumMatches());
        // The expected bytes are built afresh in the same format, so this also shows that Save
        // kept the format and the untouched second entry. The two checks below show that the other
        // entries came through byte for byte.
        QCOMPARE(written.find(mixtest::idOf("CONQUER.ENG")),
                 std::optional(tableBytes(SaveFormat::IngameStrings, {"Sammler", "Barracks"})));
        QCOMPARE(written.find(0x10u), std::optional(kRules));
        QCOMPARE(written.find(mixtest::idOf("LOCAL.MIX")), std::optional(innerArchive()));
    }

    void openReferenceTakesATableInside()
    {
        MainWindowFixture f;
        f.open({"Erntemaschine", "Kaserne"});
        QVERIFY(f.showActive());
        const QString archive = f.writeFile(QStringLiteral("GAME.MIX"), localArchive());
        f.services.choose(archive);
        f.services.pick(1);
        QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.services.choiceRequests().size(), 1);
        // Must come before the reference is used through ->, which needs a value to be there.
        QVERIFY(f.mainWindow->document().reference().has_value());
        QCOMPARE(f.mainWindow->document().reference()->path, archive + QStringLiteral(":CONQUER.ENG"));
        // Reference texts are matched by position: entry 0 is "Erntemaschine" in the document and
        // "Harvester" in the reference.
        QCOMPARE(f.mainWindow->document().referenceText(0), std::optional(QStringLiteral("Harvester")));
    }
};

QTEST_MAIN(tst_MainWindowArchive)
#include "tst_MainWindowArchive.moc"
