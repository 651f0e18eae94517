#include "TestBytes.h"

#include "text/CodePage.h"
#include "exchange/CsvTable.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/JsonTable.h"
#include "exchange/PoTable.h"
#include "table/Limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

using namespace quorvel;

Q_DECLARE_METATYPE(quorvel::ExchangeFormat)
Q_DECLARE_METATYPE(quorvel::StringTable)

namespace {

// Texts that look like the escapes and line breaks of the forms, where a careless writer or reader slips.
StringTable trickyTable()
{
    return tableOf({"", "\\x41 is not A", "\\\\", "back\\", "\\", "\nstarts with LF", "ends with LF\n", "\r\n",
                    "\"quoted\"", "a,b", " spaced ", "\t", "100% %d %s", "msgid \"x\"", "#. comment", ""});
}

const QList<ExchangeFormat> kFormats{ExchangeFormat::Json, ExchangeFormat::Csv, ExchangeFormat::Po};

const char* formatName(ExchangeFormat format)
{
    switch (format) {
    case ExchangeFormat::Json:
        return "JSON";
    case ExchangeFormat::Csv:
        return "CSV";
    case ExchangeFormat::Po:
        break;
    }
    return "PO";
}

} // namespace

class tst_ExchangeFormats : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void poMessagesFollowTheReference();
    void msgfmtAcceptsThePoFile_data();
    void msgfmtAcceptsThePoFile();
    void readsATranslatorsPoFile();
    void csvFollowsRfc4180_data();
    void csvFollowsRfc4180();
    void badInputIsRefusedWithWhere_data();
    void badInputIsRefusedWithWhere();
    void charactersThePageCannotHoldAreRefused();
    void entryLimit_data();
    void entryLimit();
    void poFileCutShortIsRefused_data();
    void poFileCutShortIsRefused();
    void poFileWrittenInPartsIsOneFile();
    void jsonIsQtsIndentedArray_data();
    void jsonIsQtsIndentedArray();
    void formatByExtension();
};

void tst_ExchangeFormats::roundTripIsByteExact_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<StringTable>("table");
    QTest::addColumn<bool>("withReference");

    StringTable reference = trickyTable();
    for (const ExchangeFormat format : kFormats) {
        QTest::addRow("%s, every byte", formatName(format)) << format << everyByteTable() << false;
        QTest::addRow("%s, every byte against a reference", formatName(format)) << format << everyByteTable() << true;
        QTest::addRow("%s, look-alikes", formatName(format)) << format << trickyTable() << false;
        QTest::addRow("%s, look-alikes against a reference", formatName(format)) << format << trickyTable() << true;
        QTest::addRow("%s, no entries", formatName(format)) << format << StringTable() << false;
    }
}

void tst_ExchangeFormats::roundTripIsByteExact()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(StringTable, table);
    QFETCH(bool, withReference);
    // The reference differs from the table in most entries, is empty where the table is not and the other
    // way round, and is shorter, so that every kind of message is written.
    StringTable reference;
    for (int i = 0; i < table.count() - 3; ++i)
        reference.append(i % 3 == 0 ? table.entry(i) : i % 3 == 1 ? QByteArray() : "Original " + QByteArray::number(i));
    const CodePage codePage;
    const Result<QByteArray> written = writeExchange(format, table, codePage, withReference ? &reference : nullptr);
    QVERIFY2(written, written ? "" : qPrintable(written.error().description));
    const Result<StringTable> back = readExchange(format, written.value(), codePage);
    QVERIFY2(back, back ? "" : qPrintable(back.error().description));
    QCOMPARE(back.value().entries(), table.entries());
}

void tst_ExchangeFormats::poMessagesFollowTheReference()
{
    const CodePage codePage;
    const StringTable reference = tableOf({"Tank", "Harvester", "Back\\", "Ready\r\x10"});
    const StringTable table = tableOf({"Panzer", "Harvester", "", "Bereit\r\x10"});
    const Result<QByteArray> written = writePoTable(table, codePage, &reference);
    QVERIFY(written);
    const QByteArray& po = written.value();
    // Translated: msgid the original, msgstr the entry; untranslated: msgstr empty.
    QVERIFY2(po.contains("msgctxt \"0\"\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n"), po.constData());
    QVERIFY(po.contains("msgctxt \"1\"\nmsgid \"Harvester\"\nmsgstr \"\"\n"));
    // An empty translation says so, since an empty msgstr means untranslated; a backslash is doubled as text,
    // which the PO file doubles once more.
    QVERIFY(po.contains(QByteArray("#. ") + kPoEmptyTranslationNote +
                        "\nmsgctxt \"2\"\nmsgid \"Back\\\\\\\\\"\n"
                        "msgstr \"\"\n"));
    // CR is PO's own \r, an arrow byte the text \x10.
    QVERIFY(po.contains("msgctxt \"3\"\nmsgid \"Ready\\r\\\\x10\"\nmsgstr \"Bereit\\r\\\\x10\"\n"));
    QVERIFY(po.contains("\"Content-Type: text/plain; charset=UTF-8\\n\""));
    QVERIFY(po.contains("\"X-Quorvel-Code-Page: windows-1252\\n\""));
    QVERIFY(po.contains("# A byte that is a control character in that page is written as \\xHH"));
}

void tst_ExchangeFormats::msgfmtAcceptsThePoFile_data()
{
    QTest::addColumn<bool>("withReference");
    QTest::newRow("a template, without a reference") << false;
    QTest::newRow("a translation against a reference") << true;
}

void tst_ExchangeFormats::msgfmtAcceptsThePoFile()
{
    QFETCH(bool, withReference);
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    QVERIFY2(!msgfmt.isEmpty(), "msgfmt (Debian's gettext) is needed");
    // A line feed at the start of one side only is what msgfmt refuses most readily.
    const StringTable table = tableOf({"\nPanzer", "Ende\n", "", "%d Tanks\r\x1E", "Gleich", "\x01\x7F\x81"});
    const StringTable reference = tableOf({"Tank", "End", "Empty", "%d tanks\r\x1E", "Gleich", "x"});
    const Result<QByteArray> written = writePoTable(table, CodePage(), withReference ? &reference : nullptr);
    QVERIFY(written);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("table.po")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(written.value());
    file.close();
    QProcess process;
    process.start(msgfmt,
                  {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file.fileName()});
    QVERIFY(process.waitForFinished());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

void tst_ExchangeFormats::readsATranslatorsPoFile()
{
    // As a PO editor leaves it: comments, a fuzzy flag, lines wrapped, a real line feed typed in, an
    // obsolete message, an untranslated message.
    const QByteArray po = "# Translator's notes\n"
                          "msgid \"\"\n"
                          "msgstr \"\"\n"
                          "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                          "\"X-Quorvel-Code-Page: windows-1252\\n\"\n"
                          "\n"
                          "# checked\n"
                          "msgctxt \"0\"\n"
                          "msgid \"Tank\"\n"
                          "msgstr \"\"\n"
                          "\"Pan\"\n"
                          "\"zer\"\n"
                          "\n"
                          "#, fuzzy\n"
                          "msgctxt \"1\"\n"
                          "msgid \"Two\\nlines\"\n"
                          "msgstr \"Zwei\\nZeilen \\xC3\\xA4\"\n"
                          "\n"
                          "msgctxt \"2\"\n"
                          "msgid \"Stra\xC3\x9F\x65\"\n"
                          "msgstr \"\"\n"
                          "\n"
                          "#~ msgctxt \"3\"\n"
                          "#~ msgid \"Gone\"\n"
                          "#~ msgstr \"Weg\"\n";
    const Result<StringTable> table = readPoTable(po, CodePage());
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value().entries(), (QList<QByteArray>{"Panzer", "Zwei\nZeilen \xE4", "Stra\xDF\x65"}));
}

void tst_ExchangeFormats::csvFollowsRfc4180_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QList<QByteArray>>("entries");

    QTest::newRow("plain") << QByteArray("index,text\r\n0,Tank\r\n1,Harvester\r\n")
                           << QList<QByteArray>{"Tank", "Harvester"};
    QTest::newRow("LF line ends, no final line end")
        << QByteArray("index,text\n0,Tank\n1,Harvester") << QList<QByteArray>{"Tank", "Harvester"};
    QTest::newRow("comma and doubled quotes inside quotes")
        << QByteArray("index,text\r\n0,\"a,b\"\r\n1,\"say \"\"hi\"\"\"\r\n") << QList<QByteArray>{"a,b", "say \"hi\""};
    QTest::newRow("line breaks inside quotes")
        << QByteArray("index,text\r\n0,\"a\r\nb\rc\nd\"\r\n") << QList<QByteArray>{"a\r\nb\rc\nd"};
    QTest::newRow("empty field, quoted and not")
        << QByteArray("index,text\r\n0,\r\n1,\"\"\r\n") << QList<QByteArray>{"", ""};
    QTest::newRow("spaces are kept") << QByteArray("index,text\r\n0, a \r\n1,\" b \"\r\n")
                                     << QList<QByteArray>{" a ", " b "};
    QTest::newRow("reference column read past")
        << QByteArray("index,text,reference\r\n0,Panzer,Tank\r\n1,,\r\n") << QList<QByteArray>{"Panzer", ""};
    QTest::newRow("byte-order mark of a spreadsheet")
        << QByteArray("\xEF\xBB\xBFindex,text\r\n0,\xC3\xA9\r\n") << QList<QByteArray>{"\xE9"};
    QTest::newRow("header only") << QByteArray("index,text\r\n") << QList<QByteArray>{};
}

void tst_ExchangeFormats::csvFollowsRfc4180()
{
    QFETCH(QByteArray, csv);
    QFETCH(QList<QByteArray>, entries);
    const Result<StringTable> table = readCsvTable(csv, CodePage());
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value().entries(), entries);
}

void tst_ExchangeFormats::badInputIsRefusedWithWhere_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const auto json = ExchangeFormat::Json;
    const auto csv = ExchangeFormat::Csv;
    const auto po = ExchangeFormat::Po;
    QTest::newRow("JSON, broken") << json << QByteArray("[\"a\",") << "not valid JSON at byte";
    QTest::newRow("JSON, an object") << json << QByteArray("{\"a\": 1}") << "not an array of strings";
    QTest::newRow("JSON, a number among the strings")
        << json << QByteArray("[\"a\", 2]") << "element 1 of the JSON array is not a string";
    QTest::newRow("JSON, a NUL") << json << QByteArray("[\"a\\u0000b\"]") << "entry 0 holds a NUL character";
    QTest::newRow("CSV, no header") << csv << QByteArray("0,Tank\r\n") << "header \"index,text\"";
    QTest::newRow("CSV, empty") << csv << QByteArray() << "no header row";
    QTest::newRow("CSV, index out of order")
        << csv << QByteArray("index,text\r\n0,a\r\n2,b\r\n") << "row 3 of the CSV has the index \"2\" where 1 belongs";
    QTest::newRow("CSV, a field too many")
        << csv << QByteArray("index,text\r\n0,a,b\r\n") << "row 2 of the CSV has 3 fields; the header has 2";
    QTest::newRow("CSV, open quote") << csv << QByteArray("index,text\r\n0,\"a\r\n") << "not valid CSV in line";
    QTest::newRow("CSV, stray quote") << csv << QByteArray("index,text\r\n0,a\r\n1,b\"c\r\n")
                                      << "not valid CSV in line 3";
    QTest::newRow("CSV, not UTF-8") << csv << QByteArray("index,text\r\n0,\xE9\r\n")
                                    << "row 2 of the CSV is not valid UTF-8";
    const QByteArray header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    QTest::newRow("PO, index out of order")
        << po << header + "msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgctxt \"2\"\nmsgid \"b\"\nmsgstr \"\"\n"
        << "line 8: the msgctxt is \"2\" where 1 belongs";
    QTest::newRow("PO, index out of order after an obsolete message")
        << po << header + "#~ msgctxt \"7\"\n#~ msgid \"old\"\n#~ msgstr \"\"\n\nmsgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\n"
                          "msgctxt \"2\"\nmsgid \"b\"\nmsgstr \"\"\n"
        << "line 12: the msgctxt is \"2\" where 1 belongs";
    QTest::newRow("PO, no context") << po
                                    << header + "msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgid \"b\"\nmsgstr \"\"\n"
                                    << "line 8: the msgctxt is missing where 1 belongs";
    QTest::newRow("PO, syntax") << po << header + "msgctxt \"0\"\nmsgid \"a\nmsgstr \"\"\n"
                                << "end-of-line within string";
    QTest::newRow("PO, stray backslash") << po << header + "msgctxt \"0\"\nmsgid \"C:\\\\games\"\nmsgstr \"\"\n"
                                         << "line 4: entry 0 holds a backslash that is neither";
    QTest::newRow("PO, half an escape") << po << header + "msgctxt \"0\"\nmsgid \"a\\\\x 1\"\nmsgstr \"\"\n"
                                        << "line 4: entry 0 holds a backslash";
    QTest::newRow("PO, escaped NUL") << po << header + "msgctxt \"0\"\nmsgid \"a\\\\x00\"\nmsgstr \"\"\n"
                                     << "line 4: entry 0 holds a backslash";
    QTest::newRow("PO, another code page")
        << po
        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nX-Quorvel-Code-Page: "
                      "IBM437\\n\"\n")
        << "the PO file holds texts for code page IBM437, not windows-1252";
    QTest::newRow("PO, Latin-1") << po
                                 << QByteArray(
                                        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n")
                                 << "only UTF-8 files are read";
    QTest::newRow("PO, plural") << po << header + "msgctxt \"0\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n"
                                << "line 4: the message has plural forms";
}

void tst_ExchangeFormats::badInputIsRefusedWithWhere()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Result<StringTable> table = readExchange(format, bytes, CodePage());
    QVERIFY(!table);
    QVERIFY2(table.error().description.contains(reason), qPrintable(table.error().description));
}

void tst_ExchangeFormats::charactersThePageCannotHoldAreRefused()
{
    const Result<StringTable> table =
        readExchange(ExchangeFormat::Json, QByteArray("[\"ok\", \"\xE2\x86\x92\"]"), CodePage());
    QVERIFY(!table);
    QCOMPARE(table.error().code, ErrorCode::CharacterNotInCodePage);
    QCOMPARE(table.error().description,
             QStringLiteral("entry 1 holds \"\u2192\" (U+2192), which code page windows-1252 has no byte for"));
}

void tst_ExchangeFormats::entryLimit_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<int>("entries");

    // As many entries as the list holds, and one more, which no form may bring in.
    for (const ExchangeFormat format : kFormats) {
        QTest::addRow("%s, %d entries", formatName(format), kMaxListEntries) << format << kMaxListEntries;
        QTest::addRow("%s, %d entries", formatName(format), kMaxListEntries + 1) << format << kMaxListEntries + 1;
    }
}

void tst_ExchangeFormats::entryLimit()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(int, entries);
    const CodePage codePage;
    const StringTable full = repeatedTable(kMaxListEntries, "Tank");
    QVERIFY(full.isFull());
    const Result<QByteArray> written = writeExchange(format, full, codePage);
    QVERIFY2(written, written ? "" : qPrintable(written.error().description));
    QByteArray bytes = written.value();
    // A table cannot hold the entry past the limit, so it is added to the written form by hand.
    if (entries > kMaxListEntries) {
        switch (format) {
        case ExchangeFormat::Json:
            bytes.insert(bytes.lastIndexOf(']'), ",\"Jeep\"");
            break;
        case ExchangeFormat::Csv:
            bytes += QByteArray::number(kMaxListEntries) + ",Jeep\r\n";
            break;
        case ExchangeFormat::Po:
            bytes += "\nmsgctxt \"" + QByteArray::number(kMaxListEntries) + "\"\nmsgid \"Jeep\"\nmsgstr \"\"\n";
            break;
        }
    }
    const Result<StringTable> back = readExchange(format, bytes, codePage);
    if (entries <= kMaxListEntries) {
        QVERIFY2(back, back ? "" : qPrintable(back.error().description));
        QCOMPARE(back.value(), full);
        return;
    }
    QVERIFY(!back);
    QCOMPARE(back.error().code, ErrorCode::TooManyEntries);
    QCOMPARE(back.error().description, QStringLiteral("the file holds 32768 entries; the list holds at most 32767"));
}

void tst_ExchangeFormats::poFileCutShortIsRefused_data()
{
    // The bytes that reach the file: from its start, or when negative, all but that many at its end.
    QTest::addColumn<int>("kept");
    QTest::newRow("in the header") << 256;
    QTest::newRow("at a block's end") << 4096;
    QTest::newRow("in the last message's msgstr") << -3;
}

// libgettextpo reports no write the disk cuts short (a full temporary folder): the writer must see that the
// file is not whole and fail, instead of handing it on. A limit on the size of the files the process
// writes cuts the write as a full disk does, without touching the disk.
void tst_ExchangeFormats::poFileCutShortIsRefused()
{
    QFETCH(int, kept);
    QList<QByteArray> entries;
    for (int i = 0; i < 2000; ++i)
        entries.append("Mission " + QByteArray::number(i) + ": hold the ridge until the convoy arrives.");
    const StringTable table = tableOf(entries);
    const Result<QByteArray> whole = writePoTable(table, CodePage());
    QVERIFY(whole);
    QVERIFY(whole.value().size() > 4096);

    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit cut = before;
    cut.rlim_cur = rlim_t(kept >= 0 ? kept : whole.value().size() + kept);
    // Past the limit a write fails with EFBIG instead of ending the process.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &cut), 0);
    const Result<QByteArray> written = writePoTable(table, CodePage());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, signalBefore);

    QVERIFY(!written);
    QCOMPARE(written.error().code, ErrorCode::IoError);
    QCOMPARE(written.error().description,
             QStringLiteral("the PO file could not be written whole in the temporary folder (is it full?)"));
}

void tst_ExchangeFormats::poFileWrittenInPartsIsOneFile()
{
    // libgettextpo gets the messages a part at a time: the file has one header and a blank line before every
    // message, across the parts' seams too, as one write of every message gives.
    QList<QByteArray> entries;
    QByteArray messages;
    for (int i = 0; i < 2 * kPoMessagesPerWrite + 1; ++i) {
        entries.append("Unit " + QByteArray::number(i));
        messages +=
            "\nmsgctxt \"" + QByteArray::number(i) + "\"\nmsgid \"Unit " + QByteArray::number(i) + "\"\nmsgstr \"\"\n";
    }
    const Result<QByteArray> header = writePoTable(StringTable(), CodePage());
    QVERIFY(header);
    QVERIFY(header.value().endsWith("\"\n"));
    const StringTable table = tableOf(entries);
    const Result<QByteArray> written = writePoTable(table, CodePage());
    QVERIFY(written);
    QCOMPARE(written.value(), header.value() + messages);
    QCOMPARE(readPoTable(written.value(), CodePage()).value(), table);
}

void tst_ExchangeFormats::jsonIsQtsIndentedArray_data()
{
    QTest::addColumn<StringTable>("table");
    QTest::newRow("no entries") << StringTable();
    QTest::newRow("one entry") << tableOf({"Tank"});
    QTest::newRow("escapes and lookalikes") << trickyTable();
    QTest::newRow("every byte") << everyByteTable();
}

void tst_ExchangeFormats::jsonIsQtsIndentedArray()
{
    // Written a string at a time, the file is still the bytes Qt's writer gives for the array of every entry.
    QFETCH(StringTable, table);
    QJsonArray array;
    for (const QByteArray& entry : table.entries())
        array.append(CodePage().toText(entry));
    QCOMPARE(writeJsonTable(table, CodePage()), QJsonDocument(array).toJson(QJsonDocument::Indented));
}

void tst_ExchangeFormats::formatByExtension()
{
    QCOMPARE(exchangeFormatForPath(QStringLiteral("a.json")), ExchangeFormat::Json);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("A.CSV")), ExchangeFormat::Csv);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("de.Po")), ExchangeFormat::Po);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("a.eng")), std::nullopt);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("json")), std::nullopt);
}

QTEST_GUILESS_MAIN(tst_ExchangeFormats)
#include "tst_ExchangeFormats.moc"
