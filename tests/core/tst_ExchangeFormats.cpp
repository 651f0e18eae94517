/*
 * Writes string tables as JSON, CSV and PO, reads them back and compares the entries byte for
 * byte, and feeds hand-made files to the readers to check what they accept and how they word a
 * refusal. Data functions supply the rows for many of the tests, each row carrying its input and
 * the expected entries, counts or error text. Some tests pass the written PO file through msgfmt
 * or lconvert and fail when the tool is not installed. The test of a cut-short write changes the
 * file size limit and a signal handler of the whole process, so it must put both back before it
 * checks anything else.
 */
#include "TestBytes.h"

#include "text/CodePage.h"
#include "exchange/CsvTable.h"
#include "exchange/EntryEncoding.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/JsonTable.h"
#include "exchange/ReportedProblems.h"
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

// QTest keeps the values of data columns by their metatype, so a type used in addColumn and QFETCH
// has to be known to it. The declarations stand outside every namespace, where the macro's
// template specialization must be.
Q_DECLARE_METATYPE(quorvel::ExchangeFormat)
Q_DECLARE_METATYPE(quorvel::StringTable)

namespace {

// Texts that look like the escapes and line breaks of the forms, where a careless writer or reader slips.
StringTable trickyTable()
{
    // Backslashes are doubled once for C++: the second entry is the four characters \x41 followed
    // by words, the third is two backslashes, the fourth ends in one. A reader that undoes an
    // escape the writer did not make turns the second entry into "A is not A". The table begins
    // and ends with an empty entry, so that losing one at either edge changes the count.
    return tableOf({"", "\\x41 is not A", "\\\\", "back\\", "\\", "\nstarts with LF", "ends with LF\n", "\r\n",
                    "\"quoted\"", "a,b", " spaced ", "\t", "100% %d %s", "msgid \"x\"", "#. comment", ""});
}

// The round trip and entry limit tests loop over this list, so a format added here gets their rows
// at once. It then also needs a name in formatName and, for the entry past the limit, a case in
// entryLimit.
const QList<ExchangeFormat> kFormats{ExchangeFormat::Json, ExchangeFormat::Csv, ExchangeFormat::Po};

const char* formatName(ExchangeFormat format)
{
    // The switch has no default, which lets a compiler warn when a new enumerator is not handled.
    // The PO case breaks out to the return below, so that every path returns a string.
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

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it runs before the slot of the same name without the ending, which is then called
// once for each row it added. Renaming one of a pair without the other leaves the test without its
// rows.
class tst_ExchangeFormats : public QObject {
    Q_OBJECT
private slots:
    void roundTripIsByteExact_data();
    void roundTripIsByteExact();
    void poMessagesFollowTheReference();
    void poKeysRepeatedAndEmptyOriginals_data();
    void poKeysRepeatedAndEmptyOriginals();
    void poMessagesInAnyOrder_data();
    void poMessagesInAnyOrder();
    void poPlacedByKeyAgainstTheOriginal_data();
    void poPlacedByKeyAgainstTheOriginal();
    void msgfmtAcceptsThePoFile_data();
    void msgfmtAcceptsThePoFile();
    void readsATranslatorsPoFile();
    void poLineBreaksAreThePoFilesOwn_data();
    void poLineBreaksAreThePoFilesOwn();
    void earlierPoFilesAreStillRead();
    void poMarksPrintfFormats_data();
    void poMarksPrintfFormats();
    void msgfmtCatchesADroppedPlaceholder();
    void poHeaderNamesTheTable_data();
    void poHeaderNamesTheTable();
    void poTemplateHasNoTranslations();
    void emptyEntriesSurviveLconvert();
    void csvFollowsRfc4180_data();
    void csvFollowsRfc4180();
    void csvSurvivesASpreadsheet();
    void badInputIsRefusedWithWhere_data();
    void badInputIsRefusedWithWhere();
    void everyProblemOfAJsonFileIsNamed();
    void everyProblemOfACsvOrPoFileIsNamed_data();
    void everyProblemOfACsvOrPoFileIsNamed();
    void jsonNamesItsCodePage();
    void charactersThePageCannotHoldAreRefused();
    void surrogatesAreNamedAsThemselves_data();
    void surrogatesAreNamedAsThemselves();
    void entryLimit_data();
    void entryLimit();
    void poFileCutShortIsRefused_data();
    void poFileCutShortIsRefused();
    void poFileWrittenInPartsIsOneFile();
    void poFileTakenAfterItsTablesAreGone();
    void jsonIsQtsIndentedArray_data();
    void jsonIsQtsIndentedArray();
    void formatByExtension();
};

// Five rows for each format. The empty table has no row with a reference, since a reference is
// built from the table's own entries and would be empty as well.
void tst_ExchangeFormats::roundTripIsByteExact_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<StringTable>("table");
    QTest::addColumn<bool>("withReference");

    StringTable reference = trickyTable();
    // addRow takes a printf format, which newRow does not, so the format's name becomes part of
    // the row name and the rows of the three formats stay distinct.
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
    // The remainder of i by 3 picks the kind: entry 0 equals the original, entry 1 has an empty
    // original, entry 2 has the original "Original 2", and so on. The last three entries of the
    // table have no original at all. For a table of fewer than four entries the bound is zero or
    // negative and the reference stays empty.
    for (int i = 0; i < table.count() - 3; ++i)
        reference.append(i % 3 == 0 ? table.entry(i) : i % 3 == 1 ? QByteArray() : "Original " + QByteArray::number(i));
    const CodePage codePage;
    // The reference goes only to the writer. The reader below gets just the bytes and the page, so
    // whatever it needs to tell an untranslated entry from one translated to nothing has to be in
    // the file.
    const Result<QByteArray> written = writeExchange(format, table, codePage, withReference ? &reference : nullptr);
    // The message asks for the error only when there is one, since the macro may evaluate its
    // second argument also when the check passes. The other checks of a Result in this class are
    // written the same way.
    QVERIFY2(written, written ? "" : qPrintable(written.error().description));
    const Result<StringTable> back = readExchange(format, written.value(), codePage);
    QVERIFY2(back, back ? "" : qPrintable(back.error().description));
    QCOMPARE(back.value().entries(), table.entries());
}

void tst_ExchangeFormats::poMessagesFollowTheReference()
{
    const CodePage codePage;
    // One pair for each kind of message: 0 is translated, 1 is the same on both sides and so
    // counts as untranslated, 2 is translated to an empty text, and 3 holds a line break and a
    // control byte on both sides.
    const StringTable reference = tableOf({"Tank", "Harvester", "Back\\", "Ready\r\x10"});
    const StringTable table = tableOf({"Panzer", "Harvester", "", "Bereit\r\x10"});
    const Result<QByteArray> written = writePoTable(table, codePage, &reference, QStringLiteral("english.eng"));
    QVERIFY(written);
    const QByteArray& po = written.value();
    // Translated: msgid the original, msgstr the entry; untranslated: msgstr empty; the index in the
    // reference to the original's file.
    QVERIFY2(po.contains("#: english.eng:0\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n"), po.constData());
    QVERIFY(po.contains("#: english.eng:1\nmsgid \"Harvester\"\nmsgstr \"\"\n"));
    // An empty translation says so in a translator comment, which msgmerge keeps, since an empty msgstr
    // means untranslated; a backslash is doubled as text, which the PO file doubles once more.
    QVERIFY(po.contains(QByteArray("# ") + kPoEmptyTranslationNote +
                        "\n#: english.eng:2\nmsgid \"Back\\\\\\\\\"\n"
                        "msgstr \"\"\n"));
    // The games' line break is PO's own \n, which gettext's tools wrap after; an arrow byte the text \x10.
    QVERIFY2(po.contains(
                 "#: english.eng:3\nmsgid \"\"\n\"Ready\\n\"\n\"\\\\x10\"\nmsgstr \"\"\n\"Bereit\\n\"\n\"\\\\x10\"\n"),
             po.constData());
    // The four originals differ, so the msgid alone tells the messages apart and no context is
    // written. The line break in the pattern limits the search to a keyword at the start of a
    // line.
    QVERIFY(!po.contains("\nmsgctxt"));
    QVERIFY(po.contains("\"Content-Type: text/plain; charset=UTF-8\\n\""));
    // The default CodePage is windows-1252. The file names its page so that a reader working with
    // another one can refuse it, as the code page rows of badInputIsRefusedWithWhere expect.
    QVERIFY(po.contains("\"X-Quorvel-Code-Page: windows-1252\\n\""));
    QVERIFY(po.contains("control character in that page, is written as \\xHH"));
}

// The expected text is the same in every row apart from the file name in the references. Where a
// name cannot be used there, the word "table" takes its place.
void tst_ExchangeFormats::poKeysRepeatedAndEmptyOriginals_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QByteArray>("expected");

    // Only the second "OK" and the empty entries need a msgctxt; the references name the original's
    // file where gettext reads the name back.
    // An empty original's msgid is "(empty)", since gettext's tools take an empty msgid for the header.
    const QByteArray messages = "#: %1:0\nmsgid \"OK\"\nmsgstr \"\"\n\n"
                                "#. The original entry is empty; leave the translation empty to keep it so.\n"
                                "#: %1:1\nmsgctxt \"empty entry 1\"\nmsgid \"(empty)\"\nmsgstr \"\"\n\n"
                                "#: %1:2\nmsgctxt \"occurrence 2\"\nmsgid \"OK\"\nmsgstr \"Gut\"\n\n"
                                "#. The original entry is empty; leave the translation empty to keep it so.\n"
                                "#: %1:3\nmsgctxt \"empty entry 2\"\nmsgid \"(empty)\"\nmsgstr \"\"\n";
    // The replacement works on a copy and changes each %1 in it, so the shared text still has its
    // place-holders for the rows below.
    QTest::newRow("a plain file name") << QStringLiteral("english.eng")
                                       << QByteArray(messages).replace("%1", "english.eng");
    QTest::newRow("no name") << QString() << QByteArray(messages).replace("%1", "table");
    // A space separates references in a #: line, so "my game.eng:0" would be read as two of them.
    QTest::newRow("a name with a space") << QStringLiteral("my game.eng")
                                         << QByteArray(messages).replace("%1", "table");
    // The colon separates the file from the number in a reference, so a name that holds one would
    // be ambiguous.
    QTest::newRow("a name with a colon") << QStringLiteral("a:b.eng") << QByteArray(messages).replace("%1", "table");
}

void tst_ExchangeFormats::poKeysRepeatedAndEmptyOriginals()
{
    QFETCH(QString, sourceName);
    QFETCH(QByteArray, expected);
    // Original "OK" stands at 0 and 2, but only the second is translated. If the two messages
    // shared a key, "Gut" would go to both or to neither. The empty originals at 1 and 3 check the
    // same for entries that have no text to be told apart by.
    const StringTable reference = tableOf({"OK", "", "OK", ""});
    const StringTable table = tableOf({"OK", "", "Gut", ""});
    const Result<QByteArray> written = writePoTable(table, CodePage(), &reference, sourceName);
    QVERIFY(written);
    // The comparison with the end of the file fixes the order of the messages and shows that
    // nothing follows the last one. The header before them is left to other tests.
    QVERIFY2(written.value().endsWith(expected), written.value().constData());
    const Result<StringTable> back = readPoTable(written.value(), CodePage());
    QVERIFY(back);
    QCOMPARE(back.value(), table);
}

void tst_ExchangeFormats::msgfmtAcceptsThePoFile_data()
{
    QTest::addColumn<bool>("withReference");
    QTest::newRow("a template, without a reference") << false;
    QTest::newRow("a translation against a reference") << true;
}

// Runs the real msgfmt over the file, since its --check refuses files that the project's own
// reader might still take. The compiled output is thrown away; only the exit code counts.
void tst_ExchangeFormats::msgfmtAcceptsThePoFile()
{
    QFETCH(bool, withReference);
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    QVERIFY2(!msgfmt.isEmpty(), "msgfmt (Debian's gettext) is needed");
    // A line feed at the start of one side only is what msgfmt refuses most readily.
    const StringTable table = tableOf({"\nPanzer", "Ende\n", "", "%d Tanks\r\x1E", "Gleich", "\x01\x7F\x81"});
    // The pairs differ where the check is strict: a line feed at the start or end of one side
    // only, an empty translation, and a "%d" that both sides keep. The last pair puts the control
    // bytes 01 and 7F and the byte 81, which windows-1252 leaves unassigned, into a msgstr.
    const StringTable reference = tableOf({"Tank", "End", "Empty", "%d tanks\r\x1E", "Gleich", "x"});
    const Result<QByteArray> written = writePoTable(table, CodePage(), withReference ? &reference : nullptr);
    QVERIFY(written);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("table.po")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(written.value());
    // Closing writes out what QFile still buffers. Without it msgfmt could open a file that is
    // empty or cut short.
    file.close();
    QProcess process;
    process.start(msgfmt,
                  {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file.fileName()});
    QVERIFY(process.waitForFinished());
    // The exit code means something only after a normal exit, so both are checked. When the check
    // fails, msgfmt's own complaint becomes the test's message.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

// In the C++ strings below, \x65 stands for the letter e: a hex escape takes every hex digit that
// follows, so a plain e after \x9F would be read as part of the number. The doubled backslashes
// before C3 and A4 are different, for they leave an escape in the PO file itself, which the reader
// has to turn into one character.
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
    // The fuzzy message is left out, as msgfmt leaves it out, unless fuzzy ones are taken.
    PoReadNotes notes;
    // With no options given, entry 1 is fuzzy and keeps its original, "Two" and "lines" with the
    // line break between. Entry 2 has an empty msgstr and keeps its original as well. The obsolete
    // message with context 3 adds no entry, so the table ends at three.
    Result<StringTable> table = readPoTable(po, CodePage(), {}, &notes);
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    // The line feed the translator typed is the games' line break.
    QCOMPARE(table.value().entries(), (QList<QByteArray>{"Panzer", "Two\rlines", "Stra\xDF\x65"}));
    QCOMPARE(notes.fuzzyLeftOut, 1);
    // The first option is the original table, absent here, and the second asks for fuzzy
    // translations to be taken. The same notes object is passed again and must come back with 0,
    // so the reader sets the count anew and does not add to it.
    table = readPoTable(po, CodePage(), {nullptr, true}, &notes);
    QVERIFY(table);
    QCOMPARE(table.value().entries(), (QList<QByteArray>{"Panzer", "Zwei\rZeilen \xE4", "Stra\xDF\x65"}));
    QCOMPARE(notes.fuzzyLeftOut, 0);
}

// The entry column holds the bytes of the table, the message column the msgid lines expected for
// them. No reference is given, so the entry itself becomes the msgid and the msgstr stays empty.
void tst_ExchangeFormats::poLineBreaksAreThePoFilesOwn_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("message"); // as the PO file writes it

    // Inside a text the games' line break is the PO file's, after which gettext's tools wrap; at either
    // end it is an escape, since msgfmt --check refuses a msgid and msgstr of which only one begins or
    // ends with a line break.
    QTest::newRow("inside") << QByteArray("Ready\rGo") << QByteArray("msgid \"\"\n\"Ready\\n\"\n\"Go\"\n");
    QTest::newRow("at the start") << QByteArray("\rGo") << QByteArray("msgid \"\\\\x0DGo\"\n");
    QTest::newRow("at the end") << QByteArray("Go\r") << QByteArray("msgid \"Go\\\\x0D\"\n");
    QTest::newRow("a line feed byte") << QByteArray("a\nb") << QByteArray("msgid \"a\\\\x0Ab\"\n");
    // Only the CR is the games' line break and becomes \n. The LF after it is an ordinary byte
    // with no such meaning and is written as the text \x0A, so the pair comes back as two bytes
    // and is not merged into one line break.
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("msgid \"\"\n\"a\\n\"\n\"\\\\x0Ab\"\n");
}

// Checks both directions for each row: the exact lines the writer gives, then the table read back
// from them.
void tst_ExchangeFormats::poLineBreaksAreThePoFilesOwn()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, message);
    const StringTable table = tableOf({entry});
    const Result<QByteArray> written = writePoTable(table, CodePage());
    QVERIFY(written);
    QVERIFY2(written.value().contains("#: table:0\n" + message), written.value().constData());
    const Result<StringTable> back = readPoTable(written.value(), CodePage());
    QVERIFY(back);
    QCOMPARE(back.value(), table);
    // A translator who presses Enter in a PO editor writes a line feed: the games' line break.
    QByteArray typed = written.value();
    // The pattern is the message of the row "inside", now with a translation typed in. In the
    // other rows nothing matches and the bytes stay as they were.
    typed.replace("msgid \"\"\n\"Ready\\n\"\n\"Go\"\nmsgstr \"\"",
                  "msgid \"\"\n\"Ready\\n\"\n\"Go\"\nmsgstr \"Los\\nGeht's\"");
    // Only the row whose text was replaced goes on. "Los", a PO line feed and "Geht's" must come
    // back with a CR between them, the same byte the writer started from in "Ready" CR "Go".
    if (typed != written.value())
        QCOMPARE(readPoTable(typed, CodePage()).value().entries(), QList<QByteArray>{"Los\rGeht's"});
}

// Guards files already in translators' hands: a change to the writer must not take away the
// reader's knowledge of the earlier spelling. The second message has an empty msgid and is still
// not a header, because it carries a msgctxt.
void tst_ExchangeFormats::earlierPoFilesAreStillRead()
{
    // As files were written before the line break was the PO file's own: CR as \r, and empty originals
    // keyed by "occurrence N" with the msgid "".
    const QByteArray po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                          "#: e.eng:0\nmsgid \"Ready\\rGo\"\nmsgstr \"Bereit\\rLos\"\n\n"
                          "#: e.eng:1\nmsgctxt \"occurrence 1\"\nmsgid \"\"\nmsgstr \"Leer\"\n\n"
                          "#: e.eng:2\nmsgid \"\\rStart\"\nmsgstr \"\\rAnfang\"\n";
    // The CR at the start of the third text comes from a plain \r in the PO file, where the writer
    // of today puts the escape \x0D as text. Both spellings must give the same byte.
    const StringTable expected = tableOf({"Bereit\rLos", "Leer", "\rAnfang"});
    Result<StringTable> table = readPoTable(po, CodePage());
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value(), expected);
    // Against the original, each message still finds its entry by its text.
    const StringTable original = tableOf({"Ready\rGo", "", "\rStart"});
    PoReadNotes notes;
    // With the original given, the messages are placed by their key and text and not by the index
    // in their reference. A count of 0 shows that all three found their entry, the empty one by
    // its "occurrence 1".
    table = readPoTable(po, CodePage(), {&original}, &notes);
    QVERIFY(table);
    QCOMPARE(table.value(), expected);
    QCOMPARE(notes.notInOriginal, 0);
}

// The c-format flag makes msgfmt --check compare the conversions of msgid and msgstr. Marked is
// true where the flag is expected, and it must be missing where the original is no proper format,
// or the check would reject a correct translation.
void tst_ExchangeFormats::poMarksPrintfFormats_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("marked");
    QTest::newRow("a number") << QByteArray("%d units") << true;
    QTest::newRow("flags, widths, a long") << QByteArray("%-10s %03d %ld %.2f") << true;
    QTest::newRow("numbered arguments") << QByteArray("%2$s before %1$s") << true;
    QTest::newRow("a percent sign beside one") << QByteArray("%d%% done") << true;
    // No conversion, or a percent sign that begins none: the check would refuse the original itself.
    QTest::newRow("only a doubled percent sign") << QByteArray("100%%") << false;
    QTest::newRow("a lone percent sign") << QByteArray("50% off") << false;
    // One valid conversion is not enough. "%d is 50%" ends in a percent sign that begins nothing,
    // so the whole text goes unmarked, though the %d alone would have earned the flag.
    QTest::newRow("a lone percent sign beside a conversion") << QByteArray("%d is 50%") << false;
    QTest::newRow("a percent sign at the end") << QByteArray("%s %") << false;
    QTest::newRow("plain text") << QByteArray("Tank") << false;
}

void tst_ExchangeFormats::poMarksPrintfFormats()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, marked);
    const Result<QByteArray> written = writePoTable(tableOf({original}), CodePage());
    QVERIFY(written);
    // The pattern includes the lines around the flag, so it checks the place as well: after the
    // reference and directly before the msgid. An entry at index 0 without a source name has the
    // reference table:0.
    QCOMPARE(written.value().contains("#: table:0\n#, c-format\nmsgid"), marked);
}

// Shows that the flags written by the PO writer have their effect: the same table passes with its
// placeholders and fails when a translation has lost one. Without the flag msgfmt would take both.
void tst_ExchangeFormats::msgfmtCatchesADroppedPlaceholder()
{
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    QVERIFY2(!msgfmt.isEmpty(), "msgfmt (Debian's gettext) is needed");
    const StringTable reference = tableOf({"%d tanks lost", "%s wins"});
    QTemporaryDir dir;
    // Returns msgfmt's exit code, or -1 when the file cannot be opened or the process does not
    // finish, which matches neither of the expected values. The failure is handed back as a number
    // because the QVERIFY macros return without a value and cannot be used in a lambda that
    // returns int.
    const auto check = [&](const StringTable& translation) {
        QFile file(dir.filePath(QStringLiteral("table.po")));
        // Opening for writing empties the file first, so the second call replaces the table of the
        // first and leaves no rest of it.
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        file.write(writePoTable(translation, CodePage(), &reference).value());
        file.close();
        QProcess process;
        process.start(msgfmt,
                      {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file.fileName()});
        return process.waitForFinished() ? process.exitCode() : -1;
    };
    QCOMPARE(check(tableOf({"%d Panzer verloren", "%s gewinnt"})), 0);
    // "Panzer verloren" has lost the %d of "%d tanks lost". The other entry is unchanged from the
    // call above, so the exit code of 1 comes from this one text.
    QCOMPARE(check(tableOf({"Panzer verloren", "%s gewinnt"})), 1);
}

// Each row gives a piece of the header that must appear in it as one run, so a row with several
// lines also fixes their order.
void tst_ExchangeFormats::poHeaderNamesTheTable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("fields");
    QTest::newRow("German") << QStringLiteral("de")
                            << QByteArray("\"Language: de\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; "
                                          "charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n"
                                          "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n");
    // French differs from German in the rule only: n > 1 makes the plural, so zero counts as
    // singular.
    QTest::newRow("French") << QStringLiteral("fr") << QByteArray("\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n");
    // For a language whose plural rule the writer does not have, it leaves the field out and does
    // not guess. The Language field is still written.
    QTest::newRow("Brazilian Portuguese, rule not known")
        << QStringLiteral("pt_BR") << QByteArray("\"Language: pt_BR\\n\"\n\"MIME-Version: 1.0\\n\"\n");
    QTest::newRow("no language") << QString() << QByteArray("\"Language: \\n\"\n");
}

void tst_ExchangeFormats::poHeaderNamesTheTable()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, fields);
    const StringTable table = tableOf({"Tank"});
    // The third argument is null, for no reference table, yet a source name is given. The last one
    // holds the language and the name of the generator; both come back in the header fields
    // checked below.
    const QByteArray po = writePoTable(table, CodePage(), nullptr, QStringLiteral("german.ger"),
                                       {language, QStringLiteral("Quorvel 9.9")})
                              .value();
    QVERIFY2(po.contains(fields), po.constData());
    // Expects the field for German and French and its absence for the two other rows. A new row
    // for a language without a known rule has to be added to this condition.
    QCOMPARE(po.contains("Plural-Forms"), language != QLatin1StringView("pt_BR") && !language.isEmpty());
    QVERIFY(po.contains("\"Project-Id-Version: german.ger\\n\"\n"));
    QVERIFY(po.contains("\"X-Generator: Quorvel 9.9\\n\"\n"));
    // No date: the same table gives the same file.
    QVERIFY(po.contains("\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"));
    QCOMPARE(readPoTable(po, CodePage()).value(), table);
}

// A template has the originals and no translations, whatever the table holds. The table has a
// translation for each kind of entry, an ordinary one, one for an empty original and an empty one,
// and none of them may get through.
void tst_ExchangeFormats::poTemplateHasNoTranslations()
{
    const StringTable reference = tableOf({"Tank", "", "Back"});
    const StringTable table = tableOf({"Panzer", "Leer", ""});
    // The true at the end of the options asks for a template. The language "de" is passed along on
    // purpose: a template belongs to no language, so the header's field must stay empty all the
    // same.
    const Result<QByteArray> written =
        writePoTable(table, CodePage(), &reference, QStringLiteral("english.eng"), {QStringLiteral("de"), {}, true});
    QVERIFY(written);
    const QByteArray& pot = written.value();
    // The header's msgstr and one per entry, every one empty, and nothing marks a translation empty.
    QCOMPARE(pot.count("msgstr \"\"\n"), 4);
    // Together with the count above this leaves no room for a filled msgstr: there are four of the
    // keyword in all, one for the header and three for the entries, and four of them are followed
    // by an empty string.
    QCOMPARE(pot.count("msgstr"), 4);
    // The table's last entry is empty where the original is "Back". In a translation that earns a
    // note, which would make a reader take the empty msgstr as meant, so here it must not appear.
    QVERIFY(!pot.contains(QByteArray("# ") + kPoEmptyTranslationNote + '\n'));
    QVERIFY(pot.contains("\"Language: \\n\"\n"));
    // Read back, a template is the original.
    QCOMPARE(readPoTable(pot, CodePage()).value(), reference);
}

// lconvert reads the PO file into its own form and writes it out anew, so contexts, references and
// comments return only as far as Qt's tool keeps them. What is left must still be enough to place
// the entries, both by index and by text.
void tst_ExchangeFormats::emptyEntriesSurviveLconvert()
{
    const QString lconvert = QStringLiteral("/usr/lib/qt6/bin/lconvert");
    // The path is fixed and not searched for. A missing tool fails the test and does not skip it,
    // so a setup without lconvert is noticed.
    if (!QFile::exists(lconvert))
        QFAIL("Qt's lconvert (Debian's qt6-l10n-tools) is needed");
    const StringTable reference = tableOf({"Tank", "", "OK", ""});
    // Of the two empty originals, the one at 1 stays empty and the one at 3 is translated to
    // "Voll". Mixing the two up would show in the result, as would losing either of them.
    const StringTable table = tableOf({"Panzer", "", "Gut", "Voll"});
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.po")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(writePoTable(table, CodePage(), &reference, QStringLiteral("english.eng")).value());
    in.close();
    const QString out = dir.filePath(QStringLiteral("out.po"));
    QProcess process;
    process.start(lconvert, {QStringLiteral("-i"), in.fileName(), QStringLiteral("-o"), out});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    QFile converted(out);
    QVERIFY(converted.open(QIODevice::ReadOnly));
    const QByteArray bytes = converted.readAll();
    // First reading: no original is given, so the entries go where the indexes in the references
    // say.
    const Result<StringTable> byIndex = readPoTable(bytes, CodePage());
    QVERIFY2(byIndex, byIndex ? "" : qPrintable(byIndex.error().description));
    QCOMPARE(byIndex.value(), table);
    // Second reading of the same bytes, now placed by key against the reference. Here the contexts
    // of the empty entries must have come through, since both have the same msgid.
    const Result<StringTable> byText = readPoTable(bytes, CodePage(), {&reference});
    QVERIFY(byText);
    QCOMPARE(byText.value(), table);
}

// The entries column is the whole table expected, in index order, however the messages are ordered
// in the file. Here too \x63 is the letter c, which after \xBC or \xFC would otherwise join the
// hex escape before it.
void tst_ExchangeFormats::poMessagesInAnyOrder_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<int>("fuzzyLeftOut");

    QTest::newRow("references last to first, as msgcat --sort-output leaves them")
        << QByteArray("#: en.eng:2\nmsgid \"Back\"\nmsgstr \"Zur\xC3\xBC\x63k\"\n\n"
                      "# " +
                      QByteArray(kPoEmptyTranslationNote) +
                      "\n#: en.eng:1\nmsgid \"Empty\"\nmsgstr \"\"\n\n"
                      "#: en.eng:0\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n")
        << QList<QByteArray>{"Panzer", "", "Zur\xFC\x63k"} << 0;
    // A single message lists two references, for entries 0 and 2, and its translation "Gut" goes
    // to both. Entry 1 has an empty msgstr and no note, so it keeps "Back".
    QTest::newRow("one message for two entries, as msgcat merges them")
        << QByteArray("#: a.eng:0 a.eng:2\nmsgid \"OK\"\nmsgstr \"Gut\"\n\n#: a.eng:1\nmsgid \"Back\"\nmsgstr \"\"\n")
        << QList<QByteArray>{"Gut", "Back", "Gut"} << 0;
    // Being fuzzy outweighs the note that marks an empty translation. Entry 1 stays "Hi" and does
    // not become empty, and it is counted, which makes two left out.
    QTest::newRow("a fuzzy message's original stands, also one marked empty")
        << QByteArray("#, fuzzy\n#: en.eng:0\nmsgid \"Abort now?\"\nmsgstr \"%d Dateien l\xC3\xB6schen?\"\n\n"
                      "# " +
                      QByteArray(kPoEmptyTranslationNote) + "\n#, fuzzy\n#: en.eng:1\nmsgid \"Hi\"\nmsgstr \"\"\n")
        << QList<QByteArray>{"Abort now?", "Hi"} << 2;
    // In this form the context is the bare index, and the messages come in the order 1, 2, 0. The
    // note stands in an extracted comment (#.) and not in a translator comment (#), and must still
    // make entry 2 empty.
    QTest::newRow("the earlier form, msgctxt the index, in any order, its empty note extracted")
        << QByteArray("msgctxt \"1\"\nmsgid \"Harvester\"\nmsgstr \"Sammler\"\n\n"
                      "#. " +
                      QByteArray(kPoEmptyTranslationNote) +
                      "\nmsgctxt \"2\"\nmsgid \"Back\"\nmsgstr \"\"\n\n"
                      "msgctxt \"0\"\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n")
        << QList<QByteArray>{"Panzer", "Sammler", ""} << 0;
}

void tst_ExchangeFormats::poMessagesInAnyOrder()
{
    QFETCH(QByteArray, messages);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(int, fuzzyLeftOut);
    // Every row needs the header, so it is added here once. It names no code page, and such a file
    // is read under the page the caller gives.
    const QByteArray header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    PoReadNotes notes;
    const Result<StringTable> table = readPoTable(header + messages, CodePage(), {}, &notes);
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value().entries(), entries);
    QCOMPARE(notes.fuzzyLeftOut, fuzzyLeftOut);
}

// An original may change after its translation was written. These rows place an earlier PO file
// onto a later original: a message counts where its text, and its occurrence if repeated, is still
// found. The entries nobody translated show the later original, and messages without a place are
// counted in notInOriginal.
void tst_ExchangeFormats::poPlacedByKeyAgainstTheOriginal_data()
{
    QTest::addColumn<QByteArray>("po"); // empty: the one written from the earlier original and the translation
    QTest::addColumn<QList<QByteArray>>("later");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<int>("notInOriginal");

    // The earlier original is {"Tank", "OK", "Abort?", "OK", "%d files"}, translated {"Panzer", "OK",
    // "Abbrechen?", "Gut", "%d Dateien"}.
    QTest::newRow("an entry inserted in the middle")
        << QByteArray() << QList<QByteArray>{"Tank", "OK", "New", "Abort?", "OK", "%d files"}
        << QList<QByteArray>{"Panzer", "OK", "New", "Abbrechen?", "Gut", "%d Dateien"} << 0;
    // The message for "Abort?" finds no such text and is counted. Its old translation must not
    // slip in at the same index, because "Abort now?" may ask for something else.
    QTest::newRow("one reworded, its translation not taken")
        << QByteArray() << QList<QByteArray>{"Tank", "OK", "Abort now?", "OK", "%d files"}
        << QList<QByteArray>{"Panzer", "OK", "Abort now?", "Gut", "%d Dateien"} << 1;
    // The entries after the gap move up by one, and their translations follow: "Gut" belongs to
    // the second "OK", which was at 3 and is now at 2.
    QTest::newRow("one removed") << QByteArray() << QList<QByteArray>{"Tank", "OK", "OK", "%d files"}
                                 << QList<QByteArray>{"Panzer", "OK", "Gut", "%d Dateien"} << 1;
    // The earlier form's key is the index, and a message counts only while its msgid is still the text.
    QTest::newRow("the earlier form") << QByteArray(
                                             "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                             "msgctxt \"0\"\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n\n"
                                             "msgctxt \"1\"\nmsgid \"Abort?\"\nmsgstr \"Abbrechen?\"\n")
                                      << QList<QByteArray>{"Tank", "New", "Abort?"}
                                      << QList<QByteArray>{"Panzer", "New", "Abort?"} << 1;
}

void tst_ExchangeFormats::poPlacedByKeyAgainstTheOriginal()
{
    QFETCH(QByteArray, po);
    QFETCH(QList<QByteArray>, later);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(int, notInOriginal);
    // An empty po column means that the file is made here. It is written without a source name,
    // and the earlier original is its reference, so the keys in it are those of the earlier list.
    if (po.isEmpty()) {
        const StringTable earlier = tableOf({"Tank", "OK", "Abort?", "OK", "%d files"});
        const StringTable translation = tableOf({"Panzer", "OK", "Abbrechen?", "Gut", "%d Dateien"});
        po = writePoTable(translation, CodePage(), &earlier).value();
    }
    const StringTable original = tableOf(later);
    PoReadNotes notes;
    // Giving the original switches the reader to placing by key. The length of the result follows
    // this table and not the number of messages, so an inserted entry appears with its own text.
    const Result<StringTable> table = readPoTable(po, CodePage(), {&original, false}, &notes);
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value().entries(), entries);
    QCOMPARE(notes.notInOriginal, notInOriginal);
}

// Rows that must be read, from the plain form of RFC 4180 to what spreadsheets make of it. A tab
// or semicolon between the names in the header line sets the separator for the rest of the file,
// so a comma in a semicolon file is ordinary text.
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
    // Without the line that names the code page, line breaks inside quotes are taken as they are:
    // CR LF, a lone CR and a lone LF all come back unchanged in one entry.
    QTest::newRow("line breaks inside quotes")
        << QByteArray("index,text\r\n0,\"a\r\nb\rc\nd\"\r\n") << QList<QByteArray>{"a\r\nb\rc\nd"};
    QTest::newRow("empty field, quoted and not")
        << QByteArray("index,text\r\n0,\r\n1,\"\"\r\n") << QList<QByteArray>{"", ""};
    QTest::newRow("spaces are kept") << QByteArray("index,text\r\n0, a \r\n1,\" b \"\r\n")
                                     << QList<QByteArray>{" a ", " b "};
    // The reference column is there for the translator. Row 1 has an empty text and an empty
    // reference, and the entry is empty: the reader does not fill it from the other column.
    QTest::newRow("reference column read past")
        << QByteArray("index,text,reference\r\n0,Panzer,Tank\r\n1,,\r\n") << QList<QByteArray>{"Panzer", ""};
    QTest::newRow("byte-order mark of a spreadsheet")
        << QByteArray("\xEF\xBB\xBFindex,text\r\n0,\xC3\xA9\r\n") << QList<QByteArray>{"\xE9"};
    QTest::newRow("header only") << QByteArray("index,text\r\n") << QList<QByteArray>{};
    // As a spreadsheet may save the sheet again.
    QTest::newRow("header in other case and order, a column of notes")
        << QByteArray("Notes,TEXT,Index\r\nsee 1,Panzer,0\r\n,Turm,1\r\n") << QList<QByteArray>{"Panzer", "Turm"};
    QTest::newRow("semicolons") << QByteArray("index;text\r\n0;a,b\r\n1;\"c;d\"\r\n") << QList<QByteArray>{"a,b", "c;d"};
    QTest::newRow("tabs") << QByteArray("index\ttext\n0\ta b\n") << QList<QByteArray>{"a b"};
    // The index column decides the place of a row, so sorting the sheet does no harm. "Zitrone" is
    // the last row but has index 0 and comes first.
    QTest::newRow("rows sorted by text") << QByteArray("index,text\r\n1,Apfel\r\n2,Birne\r\n0,Zitrone\r\n")
                                         << QList<QByteArray>{"Zitrone", "Apfel", "Birne"};
    // After the line with the code page, backslash sequences in the texts are escapes: \r gives a
    // CR, \x10 the byte 10 and a doubled backslash one backslash.
    QTest::newRow("page line, escapes")
        << QByteArray("#quorvel codepage=windows-1252\r\nindex,text\r\n0,a\\rb\\x10\\\\c\r\n")
        << QList<QByteArray>{"a\rb\x10\\c"};
    // The spreadsheet has quoted the page line, filled it up with two empty cells for a sheet of
    // three columns, and changed separator and case. It must still be known as the page line, or
    // the \r of the only entry would stay two characters.
    QTest::newRow("page line saved by a spreadsheet")
        << QByteArray("\"#quorvel codepage=windows-1252\";;\nINDEX;Text;Reference\n0;\\r;x\n")
        << QList<QByteArray>{"\r"};
}

void tst_ExchangeFormats::csvFollowsRfc4180()
{
    QFETCH(QByteArray, csv);
    QFETCH(QList<QByteArray>, entries);
    const Result<StringTable> table = readCsvTable(csv, CodePage());
    QVERIFY2(table, table ? "" : qPrintable(table.error().description));
    QCOMPARE(table.value().entries(), entries);
}

// What a spreadsheet does to a CSV it opens and saves again, as LibreOffice Calc did: the separator its
// locale uses, LF line ends, every CR inside a cell turned into LF, control characters dropped, the empty
// cells of the page line written out, the header in its own case.
QByteArray savedBySpreadsheet(const QByteArray& csv)
{
    QByteArray out;
    // Tells whether the loop is inside a quoted cell. Each quote flips it; a doubled quote within
    // a cell flips it twice and leaves it as it was, so no look ahead is needed.
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char ch = csv.at(i);
        if (ch == '"')
            quoted = !quoted;
        // The order of the branches matters. A CR before LF outside quotes is dropped to leave LF
        // line ends, every other CR becomes LF, and only then are the remaining control characters
        // removed, tab and LF excepted. The cast to unsigned char keeps bytes from 80 up: where
        // char is signed they are negative, would count as below 20 and would vanish from every
        // UTF-8 letter.
        if (!quoted && ch == ',')
            out += ';';
        else if (ch == '\r' && !quoted && i + 1 < csv.size() && csv.at(i + 1) == '\n')
            continue;
        else if (ch == '\r')
            out += '\n';
        else if (static_cast<unsigned char>(ch) < 0x20 && ch != '\n' && ch != '\t')
            continue;
        else
            out += ch;
    }
    // The page line has one cell in a sheet of three columns, so two separators are added. The
    // pattern names IBM437 and an LF line end, so it fits only tables written under that page and
    // must run after the loop.
    out.replace("#quorvel codepage=IBM437\n", "#quorvel codepage=IBM437;;\n");
    out.replace("index;text;reference", "Index;Text;Reference");
    return out;
}

// The raw bytes for line breaks and arrows cannot get through such a program. They survive only
// because the writer spells them as escapes made of ordinary characters, which the reader undoes.
void tst_ExchangeFormats::csvSurvivesASpreadsheet()
{
    // The games' line breaks (0D), their arrows (10, 11, 1E, 1F), a backslash and a DOS letter.
    const StringTable table = tableOf({"Zeile 1\rZeile 2", "\x10 weiter \x11", "\x1E\x1F", "C:\\SPIELE", "Gr\x94\xE1" "e", ""});
    const StringTable original = tableOf({"Line 1\rLine 2", "\x10 next \x11", "\x1E\x1F", "C:\\GAMES", "Size", ""});
    const CodePage dos(QByteArrayLiteral("IBM437"));
    const QByteArray saved = savedBySpreadsheet(writeCsvTable(table, dos, &original));
    // Checks the starting point of the test: no raw CR and no raw arrow byte is left in the saved
    // sheet. What the reader gives back for them below must therefore come from the escapes.
    QVERIFY2(!saved.contains('\r') && !saved.contains('\x10'), saved.constData());

    const Result<StringTable> back = readCsvTable(saved, dos);
    QVERIFY2(back, back ? "" : qPrintable(back.error().description));
    QCOMPARE(back.value().entries(), table.entries());
}

void tst_ExchangeFormats::badInputIsRefusedWithWhere_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    // A piece of the expected message, not all of it. The string literals in the rows become
    // QString values to fit this column.
    QTest::addColumn<QString>("reason");

    const auto json = ExchangeFormat::Json;
    const auto csv = ExchangeFormat::Csv;
    const auto po = ExchangeFormat::Po;
    QTest::newRow("JSON, broken") << json << QByteArray("[\"a\",\n  \"b\"\n  \"c\"]")
                                  << "not valid JSON at line 3, column 5";
    QTest::newRow("JSON, an object") << json << QByteArray("{\"a\": 1}") << "not an array of strings";
    // Escapes JSON does not have are refused rather than read without their backslash.
    QTest::newRow("JSON, \\x escape") << json << QByteArray("[\"a\\x1Fb\"]") << "not valid JSON at line 1";
    QTest::newRow("JSON, \\U escape") << json << QByteArray("[\"\\U0041\"]") << "not valid JSON at line 1";
    QTest::newRow("JSON, \\0 escape") << json << QByteArray("[\"a\\0\"]") << "not valid JSON at line 1";
    QTest::newRow("JSON, lone surrogate") << json << QByteArray("[\"a\\uD800b\"]") << "not valid JSON at line 1";
    QTest::newRow("JSON, a key twice")
        << json << QByteArray("{\"entries\": [], \"entries\": [\"a\"]}") << "not valid JSON at line 1";
    QTest::newRow("JSON, an object without entries")
        << json << QByteArray("{\"codepage\": \"windows-1252\"}") << "nor an object with an array \"entries\"";
    QTest::newRow("JSON, another code page")
        << json << QByteArray("{\"codepage\": \"IBM437\", \"entries\": [\"a\"]}")
        << "the JSON file holds texts for code page IBM437, not windows-1252";
    QTest::newRow("JSON, a number among the strings")
        << json << QByteArray("[\"a\", 2]") << "element 1 of the JSON array is not a string";
    QTest::newRow("JSON, a NUL") << json << QByteArray("[\"a\\u0000b\"]") << "entry 0 holds a NUL character";
    // Rows of the CSV are counted from 1 and include the header. Without a page line the first
    // entry is in row 2, with one in row 3. The syntax errors further down speak of lines, since a
    // quoted field may run over several.
    QTest::newRow("CSV, no header") << csv << QByteArray("0,Tank\r\n") << "header \"index,text\"";
    QTest::newRow("CSV, empty") << csv << QByteArray() << "no header row";
    // Two rows allow the indexes 0 and 1. The 2 in the third row is therefore outside the range,
    // and the message gives the range so that the gap can be found.
    QTest::newRow("CSV, an index missing")
        << csv << QByteArray("index,text\r\n0,a\r\n2,b\r\n")
        << "row 3 of the CSV has the index \"2\"; with 2 rows the indexes must be 0 to 1, each once";
    QTest::newRow("CSV, an index twice") << csv << QByteArray("index,text\r\n1,a\r\n1,b\r\n")
                                         << "row 3 of the CSV has the index 1 a row above already has";
    QTest::newRow("CSV, no text column") << csv << QByteArray("index,texts\r\n0,a\r\n") << "header \"index,text\"";
    QTest::newRow("CSV, another code page")
        << csv << QByteArray("#quorvel codepage=IBM437\r\nindex,text\r\n0,a\r\n")
        << "the CSV file holds texts for code page IBM437, not windows-1252";
    QTest::newRow("CSV, a stray backslash")
        << csv << QByteArray("#quorvel codepage=windows-1252\r\nindex,text\r\n0,C:\\games\r\n")
        << "row 3 of the CSV holds a backslash that is neither";
    // A quote left open is told where it opens, not at the end of the file it swallowed.
    QTest::newRow("CSV, a quote left open")
        << csv << QByteArray("index,text\r\n0,\"a\r\n1,b\r\n2,c\r\n3,d\r\n") << "not valid CSV in line 2: a quoted field";
    QTest::newRow("CSV, a field too many")
        << csv << QByteArray("index,text\r\n0,a,b\r\n") << "row 2 of the CSV has 3 fields; the header has 2";
    QTest::newRow("CSV, open quote") << csv << QByteArray("index,text\r\n0,\"a\r\n") << "not valid CSV in line 2";
    QTest::newRow("CSV, stray quote") << csv << QByteArray("index,text\r\n0,a\r\n1,b\"c\r\n")
                                      << "not valid CSV in line 3";
    // The separator the header line gave is named, so that a file of another one reads as what it is.
    QTest::newRow("CSV, semicolons, a stray quote")
        << csv << QByteArray("index;text\r\n0;a\r\n1;He said \"hi\"\r\n")
        << "not valid CSV in line 3: a quote in a field that does not begin with one, or text after a quoted "
           "field's closing quote (a field that holds a quote must be quoted whole, its quotes doubled); the "
           "fields are separated by semicolons, as in the header line";
    QTest::newRow("CSV, tabs, text after the closing quote")
        << csv << QByteArray("index\ttext\r\n0\t\"a\"b\r\n") << "line 2: a quote in a field that does not begin";
    QTest::newRow("CSV, semicolons, a quote left open")
        << csv << QByteArray("index;text\r\n0;\"a\r\n1;b\r\n")
        << "not valid CSV in line 2: a quoted field is not closed; the fields are separated by semicolons";
    QTest::newRow("CSV, not UTF-8") << csv << QByteArray("index,text\r\n0,\xE9\r\n")
                                    << "row 2 of the CSV is not valid UTF-8";
    const QByteArray header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    QTest::newRow("PO, an index missing")
        << po << header + "msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgctxt \"2\"\nmsgid \"b\"\nmsgstr \"\"\n"
        << "line 8: the message is entry 2, but no message holds entry 1";
    QTest::newRow("PO, index missing after an obsolete message")
        << po
        << header + "#~ msgctxt \"7\"\n#~ msgid \"old\"\n#~ msgstr \"\"\n\nmsgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\n"
                    "msgctxt \"2\"\nmsgid \"b\"\nmsgstr \"\"\n"
        << "line 12: the message is entry 2, but no message holds entry 1";
    QTest::newRow("PO, neither an index context nor a reference")
        << po << header + "msgctxt \"0\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgid \"b\"\nmsgstr \"\"\n"
        << "line 4: the message has no #: reference with its entry's index";
    QTest::newRow("PO, an index twice") << po
                                        << header + "#: t:0\nmsgid \"a\"\nmsgstr \"\"\n\n#: t:1\nmsgid \"b\"\nmsgstr "
                                                    "\"\"\n\n#: t:0\nmsgid \"c\"\nmsgstr \"\"\n"
                                        << "line 13: a second message for entry 0; the first is in line 5";
    // The index makes a list of 4000000001 entries, more than a signed 32-bit number can hold. The
    // message must show the true number, so it may not wrap on the way, and the file is refused
    // for its size and not for the missing indexes between.
    QTest::newRow("PO, an index past the list")
        << po << header + "#: t:0\nmsgid \"a\"\nmsgstr \"\"\n\n#: t:4000000000\nmsgid \"b\"\nmsgstr \"\"\n"
        << "the file holds 4000000001 entries; the list holds at most 32767";
    QTest::newRow("PO, syntax") << po << header + "msgctxt \"0\"\nmsgid \"a\nmsgstr \"\"\n"
                                << "end-of-line within string";
    QTest::newRow("PO, stray backslash") << po << header + "msgctxt \"0\"\nmsgid \"C:\\\\games\"\nmsgstr \"\"\n"
                                         << "line 4: entry 0 holds a backslash that is neither";
    QTest::newRow("PO, half an escape") << po << header + "msgctxt \"0\"\nmsgid \"a\\\\x 1\"\nmsgstr \"\"\n"
                                        << "line 4: entry 0 holds a backslash";
    QTest::newRow("PO, escaped NUL") << po << header + "msgctxt \"0\"\nmsgid \"a\\\\x00\"\nmsgstr \"\"\n"
                                     << "line 4: entry 0 holds a backslash";
    // The page is named in the header's msgstr, so the file is refused although it has no messages
    // that could hold a wrong character.
    QTest::newRow("PO, another code page")
        << po
        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nX-Quorvel-Code-Page: "
                      "IBM437\\n\"\n")
        << "the PO file holds texts for code page IBM437, not windows-1252";
    QTest::newRow("PO, Latin-1") << po
                                 << QByteArray(
                                        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n")
                                 << "only UTF-8 files are read";
    // A NUL would cut the text libgettextpo hands back; a file without even a header is no PO file.
    QTest::newRow("PO, a NUL byte") << po << header + "#: t:0\nmsgid \"a\"\nmsgstr \"b" + QByteArray(1, '\0') + "c\"\n"
                                    << "line 6: the PO file holds a NUL byte";
    QTest::newRow("PO, an octal escape of NUL") << po << header + "#: t:0\nmsgid \"a\"\nmsgstr \"b\\0c\"\n"
                                                << "line 6: an escape of the PO file makes a NUL byte";
    QTest::newRow("PO, a hex escape of NUL") << po << header + "#: t:0\nmsgid \"a\\x00\"\nmsgstr \"\"\n"
                                             << "line 5: an escape of the PO file makes a NUL byte";
    // Where the msgid is indented or followed by a tab, or the lines end in CR LF, the line is still found.
    QTest::newRow("PO, an indented msgid") << po << header + "#: t:0\n  msgid \"a\"\nmsgstr \"C:\\\\x\"\n"
                                           << "line 5: entry 0 holds a backslash that is neither";
    QTest::newRow("PO, a tab after msgid") << po << header + "#: t:0\nmsgid\t\"a\"\nmsgstr \"C:\\\\x\"\n"
                                           << "line 5: entry 0 holds a backslash that is neither";
    QTest::newRow("PO, CR LF line ends") << po
                                         << QByteArray(header).replace("\n\n", "\r\n\r\n") +
                                                "#: t:0\r\nmsgid \"a\"\r\nmsgstr \"C:\\\\x\"\r\n"
                                         << "line 5: entry 0 holds a backslash that is neither";
    QTest::newRow("PO, empty") << po << QByteArray() << "the PO file holds no messages, not even the header";
    QTest::newRow("PO, comments only") << po << QByteArray("# a comment\n\n") << "the PO file holds no messages";
    QTest::newRow("PO, plural") << po << header + "msgctxt \"0\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n"
                                << "line 4: the message has plural forms";
}

// Reads under the default page, windows-1252, which is the page the messages about another code
// page compare with. The reader must return an error and no table, not even the entries that were
// fine.
void tst_ExchangeFormats::badInputIsRefusedWithWhere()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Result<StringTable> table = readExchange(format, bytes, CodePage());
    QVERIFY(!table);
    // Looks for the reason anywhere in the description, since the rows often give only its telling
    // part. The tests named everyProblem compare the full text.
    QVERIFY2(table.error().description.contains(reason), qPrintable(table.error().description));
}

// The reader goes on after the first problem, so a translator can mend a file in one pass.
// Problems of different kinds, a wrong type and a character the page lacks, come in the order of
// the elements, one to a line.
void tst_ExchangeFormats::everyProblemOfAJsonFileIsNamed()
{
    const Result<StringTable> table = readExchange(
        ExchangeFormat::Json, QByteArray("[\"ok\", 2, \"\xE2\x86\x92\", null, \"fine\"]"), CodePage());
    QVERIFY(!table);
    QCOMPARE(table.error().description.split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("element 1 of the JSON array is not a string"),
                          QStringLiteral("entry 2 holds \"\u2192\" (U+2192), which code page windows-1252 has no byte for"),
                          QStringLiteral("element 3 of the JSON array is not a string")}));

    // Past the cap the rest are counted, so a file of another kind does not flood the terminal.
    QByteArray numbers = "[";
    // Builds an array of a thousand numbers, every one of which is a problem, to go past
    // kMaxReportedProblems.
    for (int i = 0; i < 1000; ++i)
        numbers += i == 0 ? "0" : ",0";
    const Result<StringTable> flood = readExchange(ExchangeFormat::Json, numbers + "]", CodePage());
    QVERIFY(!flood);
    const QStringList lines = flood.error().description.split(QLatin1Char('\n'));
    // One line for each problem up to the cap and one more that counts the rest. The last line
    // must hold 1000 less the cap, so that those shown and those counted add up to all of them.
    QCOMPARE(lines.size(), kMaxReportedProblems + 1);
    QCOMPARE(lines.last(), QStringLiteral("and %1 more problems").arg(1000 - kMaxReportedProblems));
}

void tst_ExchangeFormats::everyProblemOfACsvOrPoFileIsNamed_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("problems");

    // The ending shared by the PO messages. It does not offer \r as the CSV message does, because
    // a line break in a PO file is the file's own \n.
    const QString backslash = QStringLiteral("holds a backslash that is neither \\\\ nor \\xHH (01 to FF); write a "
                                             "backslash of the text as \\\\");
    // The page line is row 1 and the header row 2, so the entries start at row 3. Five rows allow
    // the indexes 0 to 4, and row 5 is the only good one. The missing index 3 gets no line of its
    // own: with the row that repeats index 2 already named, these four lines are all.
    QTest::newRow("CSV rows") << ExchangeFormat::Csv
                              << QByteArray("#quorvel codepage=windows-1252\r\nindex,text\r\n0,C:\\q\r\n1,a,b\r\n"
                                            "2,ok\r\n2,twice\r\n4,\xE9\r\n")
                              << QStringList{QStringLiteral("row 3 of the CSV holds a backslash that is neither "
                                                            "\\\\, \\r nor \\xHH (01 to FF); write a backslash "
                                                            "of the text as \\\\"),
                                             QStringLiteral("row 4 of the CSV has 3 fields; the header has 2"),
                                             QStringLiteral("row 6 of the CSV has the index 2 a row above already has"),
                                             QStringLiteral("row 7 of the CSV is not valid UTF-8")};
    const QByteArray header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    // The fault is in the msgstr in both messages, yet the lines told are 5 and 13, where their
    // msgid stands. Entry 1 between them is sound and is not mentioned.
    QTest::newRow("PO texts, by index")
        << ExchangeFormat::Po
        << header + "\n#: t:0\nmsgid \"x\"\nmsgstr \"\\\\q\"\n\n#: t:1\nmsgid \"ok\"\nmsgstr \"\"\n\n"
                    "#: t:2\nmsgid \"y\"\nmsgstr \"a\\\\x\"\n"
        << QStringList{QStringLiteral("line 5: entry 0 ") + backslash, QStringLiteral("line 13: entry 2 ") + backslash};
    QTest::newRow("PO syntax") << ExchangeFormat::Po
                               << header + "\n#: t:0\nmsgid \"a\nmsgstr \"\"\n\n#: t:1\nmsgid \"b\"\nmsgstr \"c\n"
                               << QStringList{QStringLiteral("line 6: end-of-line within string"),
                                              QStringLiteral("line 11: end-of-line within string")};
    QTest::newRow("PO plural forms")
        << ExchangeFormat::Po
        << header + "\n#: t:0\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n\n"
                    "#: t:1\nmsgid \"b\"\nmsgid_plural \"bs\"\nmsgstr[0] \"\"\n"
        << QStringList{QStringLiteral("line 5: the message has plural forms, which no entry has"),
                       QStringLiteral("line 10: the message has plural forms, which no entry has")};
}

void tst_ExchangeFormats::everyProblemOfACsvOrPoFileIsNamed()
{
    QFETCH(ExchangeFormat, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, problems);
    const Result<StringTable> table = readExchange(format, bytes, CodePage());
    QVERIFY(!table);
    // The whole description is compared line by line, so a problem too many, one too few or a
    // different order fails the test.
    QCOMPARE(table.error().description.split(QLatin1Char('\n')), problems);
}

void tst_ExchangeFormats::jsonNamesItsCodePage()
{
    // In IBM437 the bytes 94 and E1 are the letters ö and ß. The literal is split before the e,
    // which would otherwise be read as a further digit of the hex escape. The same bytes mean
    // other characters in windows-1252, which is why the file has to name its page.
    const StringTable table = tableOf({"Gr\x94\xE1" "e", "\x1A", ""});
    const CodePage dos(QByteArrayLiteral("IBM437"));
    const Result<QByteArray> written = writeExchange(ExchangeFormat::Json, table, dos);
    QVERIFY(written);
    QVERIFY2(written.value().contains("\"codepage\": \"IBM437\""), written.value().constData());

    const Result<StringTable> back = readExchange(ExchangeFormat::Json, written.value(), dos);
    QVERIFY2(back, back ? "" : qPrintable(back.error().description));
    QCOMPARE(back.value().entries(), table.entries());
    // Read under the default page, the file is refused rather than stored as other bytes.
    const Result<StringTable> elsewhere = readExchange(ExchangeFormat::Json, written.value(), CodePage());
    QVERIFY(!elsewhere);
    QCOMPARE(elsewhere.error().description,
             QStringLiteral("the JSON file holds texts for code page IBM437, not windows-1252"));
    // The plain array of earlier files (and of dump --json) is still read.
    const Result<StringTable> plain = readExchange(ExchangeFormat::Json, writeJsonTable(table, dos), dos);
    // writeJsonTable gives the bare array, which names no page. The reader can only trust the
    // caller's choice there, so the same page has to be passed for writing and reading.
    QVERIFY(plain);
    QCOMPARE(plain.value().entries(), table.entries());
}

void tst_ExchangeFormats::charactersThePageCannotHoldAreRefused()
{
    const Result<StringTable> table =
        readExchange(ExchangeFormat::Json, QByteArray("[\"ok\", \"\xE2\x86\x92\"]"), CodePage());
    QVERIFY(!table);
    // The error code is checked apart from the text, so that callers can tell this case from a
    // broken file without looking at the message. The arrow is given to the reader as the UTF-8
    // bytes E2 86 92.
    QCOMPARE(table.error().code, ErrorCode::CharacterNotInCodePage);
    QCOMPARE(table.error().description,
             QStringLiteral("entry 1 holds \"\u2192\" (U+2192), which code page windows-1252 has no byte for"));
}

void tst_ExchangeFormats::surrogatesAreNamedAsThemselves_data()
{
    // The halves are put in as single QChar values, since UTF-8 has no form for them. The JSON
    // reader refuses such an escape as invalid JSON before it comes to this, so the test calls
    // encodeEntry directly.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Half a pair before another character was taken with it for a character that is not there.
    QTest::newRow("a high half before a letter")
        << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
        << QStringLiteral("entry 0 holds half of a UTF-16 surrogate pair alone (U+D800), which is no character");
    QTest::newRow("a high half at the end")
        << (QStringLiteral("a") + QChar(0xDBFF))
        << QStringLiteral("entry 0 holds half of a UTF-16 surrogate pair alone (U+DBFF), which is no character");
    QTest::newRow("a low half alone")
        << QString(QChar(0xDC80))
        << QStringLiteral("entry 0 holds half of a UTF-16 surrogate pair alone (U+DC80), which is no character");
    // The contrast to the rows above: two halves in the right order make one character, U+1F600.
    // It must be named whole and refused only because windows-1252 has no byte for it.
    QTest::newRow("a whole pair") << QString::fromUcs4(U"\U0001F600")
                                  << QString::fromUcs4(U"entry 0 holds \"\U0001F600\" (U+1F600), which code page "
                                                       U"windows-1252 has no byte for");
}

void tst_ExchangeFormats::surrogatesAreNamedAsThemselves()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    // The second argument is the index that the message names, which is why every expected text
    // begins with entry 0.
    const Result<QByteArray> entry = encodeEntry(text, 0, CodePage());
    QVERIFY(!entry);
    QCOMPARE(entry.error().code, ErrorCode::CharacterNotInCodePage);
    QCOMPARE(entry.error().description, reason);
}

// Both sides of the limit are tried in each format, so a limit that is off by one fails one of the
// two rows.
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
    // All entries have the same text, which in the PO file is the hardest case for the keys: each
    // message after the first must be told apart by its occurrence.
    const StringTable full = repeatedTable(kMaxListEntries, "Tank");
    QVERIFY(full.isFull());
    const Result<QByteArray> written = writeExchange(format, full, codePage);
    QVERIFY2(written, written ? "" : qPrintable(written.error().description));
    QByteArray bytes = written.value();
    // A table cannot hold the entry past the limit, so it is added to the written form by hand.
    if (entries > kMaxListEntries) {
        // Each format takes the entry in its own way. In JSON it goes before the last closing
        // bracket, for the array may be inside an object that is closed after it. CSV and PO take
        // it at the end. The index is kMaxListEntries itself, since counting starts at 0.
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
    // The row at the limit ends here: the full table must come back whole. Only the row with one
    // more goes on to the refusal.
    if (entries <= kMaxListEntries) {
        QVERIFY2(back, back ? "" : qPrintable(back.error().description));
        QCOMPARE(back.value(), full);
        return;
    }
    QVERIFY(!back);
    // The limit has a code of its own, and the message gives both numbers: 32767 entries and the
    // added one make 32768.
    QCOMPARE(back.error().code, ErrorCode::TooManyEntries);
    QCOMPARE(back.error().description, QStringLiteral("the file holds 32768 entries; the list holds at most 32767"));
}

void tst_ExchangeFormats::poFileCutShortIsRefused_data()
{
    // The bytes that reach the file: from its start, or when negative, all but that many at its end.
    QTest::addColumn<int>("kept");
    QTest::newRow("in the header") << 256;
    QTest::newRow("at a block's end") << 4096;
    // Without a reference each msgstr is empty, so the last three bytes of the file are the two
    // quotes and the line feed. A file cut there lacks almost nothing, and the loss is the hardest
    // to notice.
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
    // Makes sure that the limits of 256 and 4096 bytes fall inside the file. With a shorter one
    // the write would succeed and the test would prove nothing.
    QVERIFY(whole.value().size() > 4096);

    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit cut = before;
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again afterwards. A negative kept is added to the size, so -3
    // leaves out the last three bytes.
    cut.rlim_cur = rlim_t(kept >= 0 ? kept : whole.value().size() + kept);
    // Past the limit a write fails with EFBIG instead of ending the process.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &cut), 0);
    // Nothing between the two setrlimit calls may check and return early. The limit holds for the
    // whole process, so it would otherwise stay in force for the tests that follow and for the
    // test's own log file.
    const Result<QByteArray> written = writePoTable(table, CodePage());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, signalBefore);

    // The checks come only now, with limit and signal handler back in place. A file that is not
    // whole must be an I/O error, not a success with fewer bytes.
    QVERIFY(!written);
    QCOMPARE(written.error().code, ErrorCode::IoError);
    QCOMPARE(written.error().description,
             QStringLiteral("the PO file could not be written whole in the temporary folder (is it full?)"));
}

void tst_ExchangeFormats::poFileWrittenInPartsIsOneFile()
{
    // libgettextpo gets the messages a part at a time: the file has one header and a blank line before every
    // message, across the parts' seams too, as one write of every message gives. The texts come again after
    // the first part, so that a repeated text's key counts the parts before its own.
    const int distinctTexts = kPoMessagesPerWrite + 44;
    QList<QByteArray> entries;
    QByteArray messages;
    // Twice the part size and one more gives three parts, the last with a single message, so there
    // are two seams to get right. The texts start again at kPoMessagesPerWrite + 44, inside a
    // later part, and none comes a third time, so "occurrence 2" is the only context needed.
    for (int i = 0; i < 2 * kPoMessagesPerWrite + 1; ++i) {
        const QByteArray text = "Unit " + QByteArray::number(i % distinctTexts);
        entries.append(text);
        messages += "\n#: table:" + QByteArray::number(i) + "\n" +
                    (i >= distinctTexts ? QByteArray("msgctxt \"occurrence 2\"\n") : QByteArray()) + "msgid \"" + text +
                    "\"\nmsgstr \"\"\n";
    }
    // An empty table gives the header alone. It ends right after its last string, with no blank
    // line, which is why each message built above begins with a line feed of its own.
    const Result<QByteArray> header = writePoTable(StringTable(), CodePage());
    QVERIFY(header);
    QVERIFY(header.value().endsWith("\"\n"));
    const StringTable table = tableOf(entries);
    const Result<QByteArray> written = writePoTable(table, CodePage());
    QVERIFY(written);
    QCOMPARE(written.value(), header.value() + messages);
    QCOMPARE(readPoTable(written.value(), CodePage()).value(), table);
}

// What writePoFile returns must not lean on the tables it was given. The expected bytes come from
// writePoTable with tables that are still alive, and the two must be equal.
void tst_ExchangeFormats::poFileTakenAfterItsTablesAreGone()
{
    // Translated, untranslated, repeated and empty entries, more than one part's worth.
    QList<QByteArray> originals;
    QList<QByteArray> translations;
    for (int i = 0; i < kPoMessagesPerWrite + 10; ++i) {
        // Each seventh original is empty and the others repeat with a period of 50. Each third
        // translation equals its original and so counts as untranslated; the others have a text of
        // their own.
        originals.append(i % 7 == 0 ? QByteArray() : "Unit " + QByteArray::number(i % 50));
        translations.append(i % 3 == 0 ? originals.last() : "Einheit " + QByteArray::number(i));
    }
    const StringTable reference = tableOf(originals);
    const Result<QByteArray> expected = writePoTable(tableOf(translations), CodePage(), &reference, "conquer.eng");
    QVERIFY(expected);

    // Tables of their own, gone before the bytes are taken.
    Result<WrittenPoFile> written = [&]() {
        // The reference is local to the lambda and the translation a temporary in the return
        // statement, so both are destroyed before the caller goes on. Anything the result still
        // borrowed from them would be dangling when bytes() is called.
        const StringTable ownReference = tableOf(originals);
        return writePoFile(tableOf(translations), CodePage(), &ownReference, "conquer.eng");
    }();
    QVERIFY(written);
    const Result<QByteArray> bytes = written.value().bytes();
    QVERIFY(bytes);
    QCOMPARE(bytes.value(), expected.value());
    // The file stays with the object: taken again, the same bytes.
    QCOMPARE(written.value().bytes().value(), expected.value());
}

// The array forms that could differ in layout or escaping: none, one and many elements, quotes,
// backslashes and control characters, and each byte value the tables can hold.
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
    // Builds the expected file by the direct way, with the whole array in memory. The comparison
    // covers indentation, separators and the form of each escape, so a change in any of them
    // shows.
    QJsonArray array;
    for (const QByteArray& entry : table.entries())
        array.append(CodePage().toText(entry));
    QCOMPARE(writeJsonTable(table, CodePage()), QJsonDocument(array).toJson(QJsonDocument::Indented));
}

// The extension decides, in upper, lower or mixed case. An unknown one gives nullopt and no
// default format, and so does "json" without a dot, which is a name and not an extension.
void tst_ExchangeFormats::formatByExtension()
{
    QCOMPARE(exchangeFormatForPath(QStringLiteral("a.json")), ExchangeFormat::Json);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("A.CSV")), ExchangeFormat::Csv);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("de.Po")), ExchangeFormat::Po);
    // A gettext template is a PO file, as msgmerge takes it.
    QCOMPARE(exchangeFormatForPath(QStringLiteral("english.pot")), ExchangeFormat::Po);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("a.eng")), std::nullopt);
    QCOMPARE(exchangeFormatForPath(QStringLiteral("json")), std::nullopt);
}

// Gives the test a main function with a core application and no GUI, so it runs without a display.
// The .moc file has to be included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(tst_ExchangeFormats)
#include "tst_ExchangeFormats.moc"
