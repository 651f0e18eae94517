// A PO, JSON or CSV file opened in the document: read in the page it names, written back in its form with
// the originals it held, and its originals told apart from the reference's entries.

#include "TableDocument.h"

#include "core/OriginalsInFile.h"
#include "core/TestBytes.h"
#include "exchange/CsvTable.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/PoTable.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

using quorvel::CodePage;
using quorvel::ExchangeFormat;
using quorvel::SaveFormat;
using quorvel::StringTable;

Q_DECLARE_METATYPE(quorvel::ExchangeFormat)

namespace {

// "Übung" in 437, whose Ü is another byte in 1252: read in the wrong page it would be another text.
const QByteArray kUebung437("\x9A"
                            "bung");

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString extensionOf(ExchangeFormat format)
{
    switch (format) {
    case ExchangeFormat::Json:
        return QStringLiteral("json");
    case ExchangeFormat::Csv:
        return QStringLiteral("csv");
    case ExchangeFormat::Po:
        break;
    }
    return QStringLiteral("po");
}

} // namespace

class tst_DocumentExchange : public QObject {
    Q_OBJECT

private slots:
    void anExchangeFileIsSavedBackInItsForm_data();
    void anExchangeFileIsSavedBackInItsForm();
    void saveAsWritesTheReferenceAsTheOriginals();
    void aFailedExchangeLoadKeepsTheDocument();
    void anExchangeFileOpensAsTheReference_data();
    void anExchangeFileOpensAsTheReference();
    void originalsThatNoLongerEqualTheReference();
    void saveAsChoosesByTheWholeExtension_data();
    void saveAsChoosesByTheWholeExtension();
    void theLargestTableOpensAgainFromItsExchangeFile();
};

void tst_DocumentExchange::anExchangeFileIsSavedBackInItsForm_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<bool>("holdsOriginals");
    QTest::newRow("PO") << ExchangeFormat::Po << true;
    QTest::newRow("CSV") << ExchangeFormat::Csv << true;
    QTest::newRow("JSON") << ExchangeFormat::Json << false;
}

void tst_DocumentExchange::anExchangeFileIsSavedBackInItsForm()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(bool, holdsOriginals);
    QTemporaryDir dir;
    const CodePage dos("IBM437");
    const StringTable original = tableOf({"Exercise", "Ready", "Ready"});
    const StringTable translation = tableOf({kUebung437, "Bereit", "Ready"});
    const QString path = writeFile(dir, QStringLiteral("german.") + extensionOf(format),
                                   quorvel::writeExchange(format, translation, dos, &original, "game.eng").value());

    // Opened in another page, it takes the page its texts were written for.
    TableDocument document{CodePage("windows-1252")};
    const quorvel::Failure failure = document.load(path);
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(document.codePage().name(), dos.name());
    QCOMPARE(document.table(), translation);
    QCOMPARE(document.text(0), QStringLiteral("Übung"));
    QVERIFY(!document.layout());
    QVERIFY(document.saveTarget().writeFormat() == DocumentFormat(format));
    QCOMPARE(document.exchangeOriginals().has_value(), holdsOriginals);

    QVERIFY(document.setEntry(2, "Fertig"));
    QVERIFY(!document.save());
    QVERIFY(!document.isModified());
    const QByteArray saved = readFile(path);
    const quorvel::Result<StringTable> readBack = quorvel::readExchange(format, saved, dos);
    QVERIFY2(readBack, readBack ? "" : qPrintable(readBack.error().description));
    QCOMPARE(readBack.value(), tableOf({kUebung437, "Bereit", "Fertig"}));
    // The originals the file held are written again, not the entries in their place.
    if (holdsOriginals)
        QCOMPARE(originalsIn(format, saved, dos), std::optional<StringTable>(original));
    if (format == ExchangeFormat::Po)
        QVERIFY(saved.contains("#: game.eng:2"));
    // It stays the same kind of file: a later load reads it as before.
    QVERIFY(!document.load(path));
    QVERIFY(document.saveTarget().writeFormat() == DocumentFormat(format));
}

void tst_DocumentExchange::saveAsWritesTheReferenceAsTheOriginals()
{
    QTemporaryDir dir;
    const StringTable original = tableOf({"Ready", "Ready", "Build"});
    const QString originalPath =
        writeFile(dir, QStringLiteral("conquer.eng"), quorvel::writeTable(SaveFormat::IngameStrings, original).value());
    const QString tablePath =
        writeFile(dir, QStringLiteral("german.ger"),
                  quorvel::writeTable(SaveFormat::IngameStrings, tableOf({"Bereit", "Fertig", "Build"})).value());
    TableDocument document;
    QVERIFY(!document.load(tablePath));
    QVERIFY(!document.openReference(originalPath, document.codePage()));

    const QString poPath = dir.filePath(QStringLiteral("german.po"));
    QVERIFY(!document.saveAs(poPath, ExchangeFormat::Po));
    QCOMPARE(document.path(), poPath);
    QVERIFY(document.saveTarget().writeFormat() == DocumentFormat(ExchangeFormat::Po));
    const QByteArray written = readFile(poPath);
    QVERIFY(written.contains("#: conquer.eng:1"));
    // Keyed by the original's texts, a translation tool gives each entry its own translation back.
    quorvel::PoReadOptions keyed;
    keyed.original = &original;
    QCOMPARE(quorvel::readPoTable(written, document.codePage(), keyed).value(), tableOf({"Bereit", "Fertig", "Build"}));

    // The originals written stay the table's when the reference goes: Save writes the same keys.
    document.closeReference();
    QVERIFY(document.setEntry(2, "Bauen"));
    QVERIFY(!document.save());
    QCOMPARE(quorvel::readPoTable(readFile(poPath), document.codePage(), keyed).value(),
             tableOf({"Bereit", "Fertig", "Bauen"}));

    // Back to a layout: Save writes that layout again.
    const QString gerPath = dir.filePath(QStringLiteral("again.ger"));
    QVERIFY(!document.saveAs(gerPath, SaveFormat::IngameStrings));
    QVERIFY(document.saveTarget().writeFormat() == DocumentFormat(SaveFormat::IngameStrings));
    QCOMPARE(quorvel::loadTable(readFile(gerPath)).value().table, tableOf({"Bereit", "Fertig", "Bauen"}));
}

void tst_DocumentExchange::aFailedExchangeLoadKeepsTheDocument()
{
    QTemporaryDir dir;
    const QString tablePath = writeFile(dir, QStringLiteral("table.eng"),
                                        quorvel::writeTable(SaveFormat::IngameStrings, tableOf({"Kept"})).value());
    // Two elements that are no strings: the reader names both, a line each.
    const QString jsonPath = writeFile(dir, QStringLiteral("broken.json"), "[\"a\", 1, \"b\", null]");
    // A page the program has no table of: refused, naming it, rather than read in another page.
    const QString csvPath =
        writeFile(dir, QStringLiteral("other.csv"), "#quorvel codepage=x-unknown\r\nindex,text\r\n0,a\r\n");
    TableDocument document;
    QVERIFY(!document.load(tablePath));

    const quorvel::Failure json = document.load(jsonPath);
    QVERIFY(json);
    QCOMPARE(json->description.split(QLatin1Char('\n')).size(), 2);
    QVERIFY(json->description.contains(QStringLiteral("element 1")));
    QVERIFY(json->description.contains(QStringLiteral("element 3")));
    const quorvel::Failure csv = document.load(csvPath);
    QVERIFY(csv);
    QVERIFY(csv->description.contains(QStringLiteral("x-unknown")));

    QCOMPARE(document.path(), tablePath);
    QCOMPARE(document.table(), tableOf({"Kept"}));
    QVERIFY(document.saveTarget().writeFormat() == DocumentFormat(SaveFormat::IngameStrings));
}

void tst_DocumentExchange::anExchangeFileOpensAsTheReference_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::newRow("PO") << ExchangeFormat::Po;
    QTest::newRow("CSV") << ExchangeFormat::Csv;
    QTest::newRow("JSON") << ExchangeFormat::Json;
}

void tst_DocumentExchange::anExchangeFileOpensAsTheReference()
{
    QFETCH(ExchangeFormat, format);
    QTemporaryDir dir;
    const CodePage dos("IBM437");
    const StringTable original = tableOf({kUebung437, "Ready"});
    const QString referencePath = writeFile(dir, QStringLiteral("original.") + extensionOf(format),
                                            quorvel::writeExchange(format, original, dos).value());
    TableDocument document;
    document.reset(tableOf({kUebung437, "Bereit"}), QString(), quorvel::FileKind::IngameStrings);

    const quorvel::Failure failure = document.openReference(referencePath, document.codePage());
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(document.reference()->table, original);
    QCOMPARE(document.reference()->codePage.name(), dos.name());
    QVERIFY(document.reference()->exchange == format);
    QCOMPARE(*document.referenceText(0), QStringLiteral("Übung"));
}

void tst_DocumentExchange::originalsThatNoLongerEqualTheReference()
{
    QTemporaryDir dir;
    const StringTable original = tableOf({"One\rline", "Two", "Three", "Four"});
    const QString originalPath = writeFile(dir, QStringLiteral("original.eng"),
                                           quorvel::writeTable(SaveFormat::IngameStrings, original).value());
    // The reference column as a spreadsheet left it: the CR of entry 0 turned into LF, entry 2 edited. The
    // table has an entry the original lacks, with an empty reference field.
    const QString csvPath = writeFile(dir, QStringLiteral("sheet.csv"),
                                      "#quorvel codepage=windows-1252\r\nindex,text,reference\r\n"
                                      "0,\"Eins\nZeile\",\"One\nline\"\r\n1,Zwei,Two\r\n2,Drei,Tree\r\n3,Vier,Four\r\n"
                                      "4,Fuenf,\r\n");
    const QList<int> expected{0, 2};

    // The reference opened first, the CSV after it ...
    TableDocument document;
    QVERIFY(!document.openReference(originalPath, document.codePage()));
    QVERIFY(!document.load(csvPath));
    QCOMPARE(document.originalsDifferingFromReference(), expected);
    // ... or the other way round.
    TableDocument later;
    QVERIFY(!later.load(csvPath));
    QVERIFY(later.originalsDifferingFromReference().isEmpty());
    QVERIFY(!later.openReference(originalPath, later.codePage()));
    QCOMPARE(later.originalsDifferingFromReference(), expected);
    // In another page the same texts are other bytes, and still the same texts.
    later.setReferenceCodePage(CodePage("IBM437"));
    QCOMPARE(later.originalsDifferingFromReference(), expected);

    // A table read from a layout holds no originals to tell apart.
    QVERIFY(!later.load(originalPath));
    QVERIFY(later.originalsDifferingFromReference().isEmpty());
}

void tst_DocumentExchange::saveAsChoosesByTheWholeExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("po") << QStringLiteral("/t/german.po") << QStringLiteral("PO");
    QTest::newRow("gettext template") << QStringLiteral("german.POT") << QStringLiteral("PO");
    QTest::newRow("json") << QStringLiteral("a.Json") << QStringLiteral("JSON");
    QTest::newRow("csv") << QStringLiteral("a.csv") << QStringLiteral("CSV");
    QTest::newRow("eng") << QStringLiteral("a.eng") << QStringLiteral("layout");
    QTest::newRow("csv as a folder's name") << QStringLiteral("x.csv/table") << QString();
    QTest::newRow("ending in po") << QStringLiteral("tempo") << QString();
}

void tst_DocumentExchange::saveAsChoosesByTheWholeExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const std::optional<DocumentFormat> format = documentFormatForPath(path);
    QString found;
    if (format && std::holds_alternative<SaveFormat>(*format))
        found = QStringLiteral("layout");
    else if (format)
        switch (std::get<ExchangeFormat>(*format)) {
        case ExchangeFormat::Po:
            found = QStringLiteral("PO");
            break;
        case ExchangeFormat::Json:
            found = QStringLiteral("JSON");
            break;
        case ExchangeFormat::Csv:
            found = QStringLiteral("CSV");
            break;
        }
    QCOMPARE(found, expected);
}

void tst_DocumentExchange::theLargestTableOpensAgainFromItsExchangeFile()
{
    if (qEnvironmentVariableIsSet("QUORVEL_MEMCHECK"))
        QSKIP("builds files of tens of megabytes");
    // A table as large as a file the editor opens: its JSON spells it out in more bytes than that.
    StringTable table;
    const QByteArray line(4094, 'w');
    while (quorvel::writtenTableSize(SaveFormat::Text, table) + line.size() + 2 <= quorvel::kMaxOpenFileBytes)
        table.append(line);
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("large.txt"));
    QVERIFY(!quorvel::saveTable(text, SaveFormat::Text, table));
    TableDocument document{CodePage("windows-1252")};
    QVERIFY(!document.load(text));
    const QString json = dir.filePath(QStringLiteral("large.json"));
    QVERIFY(!document.saveAs(json, ExchangeFormat::Json));
    QVERIFY(QFileInfo(json).size() > quorvel::kMaxOpenFileBytes);

    TableDocument reopened{CodePage("windows-1252")};
    const quorvel::Failure failure = reopened.load(json);
    QVERIFY2(!failure, failure ? qPrintable(failure->description) : "");
    QCOMPARE(reopened.table(), table);
}

QTEST_GUILESS_MAIN(tst_DocumentExchange)
#include "tst_DocumentExchange.moc"
