// The page a table opens in: the one the user chose for its file, else the one its high bytes read right
// in, else the default; and the user's choice remembered for the file.

#include "TableDocument.h"

#include "core/TestBytes.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using quorvel::CodePage;

namespace {

// The pages chosen for files, kept for the test to read.
class MemoryOfTest : public CodePageMemory {
public:
    std::optional<QByteArray> chosenCodePage(const QString& path) const override
    {
        const auto found = pages.constFind(path);
        return found == pages.constEnd() ? std::nullopt : std::optional<QByteArray>(found.value());
    }
    void rememberCodePage(const QString& path, const QByteArray& name) override { pages.insert(path, name); }

    QHash<QString, QByteArray> pages;
};

// "Übung für Straße" as the games store it, in 437.
const QByteArray kGerman437("\x9A"
                            "bung f\x81r Stra\xE1"
                            "e");
const QByteArray kRussian1251("\xC7\xE4\xE0\xED\xE8\xE5 \xF0\xE0\xE7\xF0\xF3\xF8\xE5\xED\xEE.");

QString writeTable(const QTemporaryDir& dir, const QString& name, const QList<QByteArray>& entries,
                   quorvel::SaveFormat format = quorvel::SaveFormat::IngameStrings)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(quorvel::writeTable(format, tableOf(entries)).value());
    return path;
}

} // namespace

class tst_DocumentCodePage : public QObject {
    Q_OBJECT

private slots:
    void aLoadOpensInThePageOfTheRule_data();
    void aLoadOpensInThePageOfTheRule();
    void aHighByteAnywhereInTheFileCounts_data();
    void aHighByteAnywhereInTheFileCounts();
    void aChoiceIsRememberedForTheFile();
    void saveAsCarriesOnlyAChoice();
    void aFailedLoadKeepsThePage();
    void aReferenceOpensInThePageItsBytesReadIn_data();
    void aReferenceOpensInThePageItsBytesReadIn();
};

void tst_DocumentCodePage::aLoadOpensInThePageOfTheRule_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<QByteArray>("remembered");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("German of the games") << QByteArray("windows-1252") << QList<QByteArray>{kGerman437, "Radar"}
                                         << QByteArray() << QByteArray("IBM437");
    QTest::newRow("Russian") << QByteArray("windows-1252") << QList<QByteArray>{kRussian1251} << QByteArray()
                             << QByteArray("windows-1251");
    // 7-bit bytes say nothing of the page: the default, whatever the table before was in.
    QTest::newRow("ASCII after 437") << QByteArray("IBM437") << QList<QByteArray>{"Unit ready.", "\x10 Next"}
                                     << QByteArray() << QByteArray("windows-1252");
    QTest::newRow("ASCII remembered") << QByteArray("windows-1252") << QList<QByteArray>{"Unit ready."}
                                      << QByteArray("866") << QByteArray("IBM866");
    // The user's choice puts a guess right for good.
    QTest::newRow("choice over the bytes")
        << QByteArray("windows-1252") << QList<QByteArray>{kGerman437} << QByteArray("850") << QByteArray("IBM850");
    QTest::newRow("a page no longer known")
        << QByteArray("windows-1252") << QList<QByteArray>{kGerman437} << QByteArray("1253") << QByteArray("IBM437");
}

void tst_DocumentCodePage::aLoadOpensInThePageOfTheRule()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QByteArray, remembered);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = writeTable(dir, QStringLiteral("table.ger"), entries);
    MemoryOfTest memory;
    if (!remembered.isEmpty())
        memory.pages.insert(path, remembered);
    TableDocument document{CodePage(before)};
    document.setCodePageMemory(&memory);
    // The entries already read in the new page when the views hear of the reset.
    QString shownAtReset;
    connect(&document, &TableDocument::tableReset, this, [&] { shownAtReset = document.text(0); });
    QSignalSpy pageChanges(&document, &TableDocument::codePageChanged);

    QVERIFY(!document.load(path));
    QCOMPARE(document.codePage().name(), expected);
    QCOMPARE(pageChanges.count(), expected == before ? 0 : 1);
    QCOMPARE(shownAtReset, CodePage(expected).toShownText(entries.first()));
    // A load is no choice: nothing is remembered by it.
    QCOMPARE(memory.pages.value(path), remembered);
}

void tst_DocumentCodePage::aHighByteAnywhereInTheFileCounts_data()
{
    QTest::addColumn<int>("russianAt");
    QTest::addColumn<QByteArray>("expected");
    // A text file of some 20 KB, whose bytes are looked at for a high byte a block at a time as they are
    // hashed: a Russian line first, last (in the last, partial block), or nowhere.
    QTest::newRow("first line") << 0 << QByteArray("windows-1251");
    QTest::newRow("last line") << 400 << QByteArray("windows-1251");
    QTest::newRow("no such line") << -1 << QByteArray("windows-1252");
}

void tst_DocumentCodePage::aHighByteAnywhereInTheFileCounts()
{
    QFETCH(int, russianAt);
    QFETCH(QByteArray, expected);
    QList<QByteArray> lines(400, QByteArray("Reinforcements have arrived at the landing zone."));
    if (russianAt >= 0)
        lines.insert(russianAt, kRussian1251);
    QTemporaryDir dir;
    const QString path = writeTable(dir, QStringLiteral("table.txt"), lines, quorvel::SaveFormat::Text);
    QVERIFY(QFileInfo(path).size() > 16 * 1024);
    TableDocument document{CodePage("IBM866")};
    QVERIFY(!document.load(path));
    QCOMPARE(document.codePage().name(), expected);
    QCOMPARE(document.table().count(), lines.size());
}

void tst_DocumentCodePage::aChoiceIsRememberedForTheFile()
{
    QTemporaryDir dir;
    const QString path = writeTable(dir, QStringLiteral("table.ger"), {kGerman437});
    MemoryOfTest memory;
    TableDocument document;
    document.setCodePageMemory(&memory);

    // Before any file there is nothing to remember it for.
    document.chooseCodePage(CodePage("IBM866"));
    QVERIFY(memory.pages.isEmpty());
    QVERIFY(!document.load(path));
    QCOMPARE(document.codePage().name(), QByteArray("IBM437"));
    // Showing a page from outside the menu (as the reference does) is no choice either.
    document.setCodePage(CodePage("IBM850"));
    QVERIFY(memory.pages.isEmpty());
    document.chooseCodePage(CodePage("windows-1252"));
    QCOMPARE(memory.pages.value(path), QByteArray("1252"));

    // The file opens in the chosen page again, in this document and in another.
    QVERIFY(!document.load(path));
    QCOMPARE(document.codePage().name(), QByteArray("windows-1252"));
    TableDocument later;
    later.setCodePageMemory(&memory);
    QVERIFY(!later.load(path));
    QCOMPARE(later.codePage().name(), QByteArray("windows-1252"));
}

void tst_DocumentCodePage::saveAsCarriesOnlyAChoice()
{
    QTemporaryDir dir;
    const QString path = writeTable(dir, QStringLiteral("table.ger"), {kGerman437});
    MemoryOfTest memory;
    TableDocument document;
    document.setCodePageMemory(&memory);
    QVERIFY(!document.load(path));

    // The page found needs no remembering: the copy's bytes find it again.
    const QString found = dir.filePath(QStringLiteral("found.ger"));
    QVERIFY(!document.saveAs(found, quorvel::SaveFormat::IngameStrings));
    QVERIFY(memory.pages.isEmpty());

    // A chosen one (here for found.ger, the document's file by now) goes with the table to the file it is
    // saved as, and so does one remembered at the load.
    document.chooseCodePage(CodePage("IBM850"));
    const QString chosen = dir.filePath(QStringLiteral("chosen.ger"));
    QVERIFY(!document.saveAs(chosen, quorvel::SaveFormat::IngameStrings));
    QCOMPARE(memory.pages.value(chosen), QByteArray("850"));
    QVERIFY(!document.load(chosen));
    const QString again = dir.filePath(QStringLiteral("again.ger"));
    QVERIFY(!document.saveAs(again, quorvel::SaveFormat::IngameStrings));
    QCOMPARE(memory.pages.value(again), QByteArray("850"));
}

void tst_DocumentCodePage::aFailedLoadKeepsThePage()
{
    QTemporaryDir dir;
    TableDocument document{CodePage("IBM866")};
    QSignalSpy pageChanges(&document, &TableDocument::codePageChanged);
    QVERIFY(document.load(dir.filePath(QStringLiteral("missing.ger"))));
    QCOMPARE(document.codePage().name(), QByteArray("IBM866"));
    QCOMPARE(pageChanges.count(), 0);
}

void tst_DocumentCodePage::aReferenceOpensInThePageItsBytesReadIn_data()
{
    QTest::addColumn<QList<QByteArray>>("reference");
    QTest::addColumn<QByteArray>("page");
    // An English original says nothing of its page: it takes the table's, as before.
    QTest::newRow("7-bit bytes") << QList<QByteArray>{"Training for the road"} << QByteArray("windows-1251");
    QTest::newRow("a German original of the games") << QList<QByteArray>{kGerman437} << QByteArray("IBM437");
}

// A translation into Russian (1251) checked against the games' German (437) original: each is read in its
// own page, so the original's umlauts are not shown as Cyrillic letters.
void tst_DocumentCodePage::aReferenceOpensInThePageItsBytesReadIn()
{
    QFETCH(QList<QByteArray>, reference);
    QFETCH(QByteArray, page);
    QTemporaryDir dir;
    TableDocument document;
    QVERIFY(!document.load(writeTable(dir, QStringLiteral("table.eng"), {kRussian1251})));
    QCOMPARE(document.codePage().name(), QByteArray("windows-1251"));
    QVERIFY(!document.openReference(writeTable(dir, QStringLiteral("original.ger"), reference), document.codePage()));
    QCOMPARE(document.reference()->codePage.name(), page);
    QCOMPARE(document.codePage().name(), QByteArray("windows-1251"));
}

QTEST_GUILESS_MAIN(tst_DocumentCodePage)
#include "tst_DocumentCodePage.moc"
