// What quorvel-cli prints of a file's name or contents when they hold control characters: a message shows
// them, it never passes them to the terminal, and JSON output holds no raw DEL or C1 control.

#include "CliTestCase.h"
#include "CommandOutput.h"
#include "TestBytes.h"
#include "layouts/TableFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quorvel;

namespace {

// The first byte of text a terminal would act on, other than the line feeds that end lines: a C0 control,
// DEL, or a C1 control in UTF-8 (C2 80 to C2 9F). -1 when there is none.
qsizetype firstRawControl(const QByteArray& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
            return i;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return i;
    }
    return -1;
}

} // namespace

class tst_CliControlCharacters : public CliTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void messagesShowControlsVisibly_data();
    void messagesShowControlsVisibly();
    void jsonHoldsNoRawControls_data();
    void jsonHoldsNoRawControls();
    void messageBytesEscapedInAnyPieces_data();
    void messageBytesEscapedInAnyPieces();
};

void tst_CliControlCharacters::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

void tst_CliControlCharacters::messagesShowControlsVisibly_data()
{
    QTest::addColumn<QStringList>("arguments"); // DIR/ stands for the suite's folder
    QTest::addColumn<QByteArray>("shown");      // what the message must hold instead of the controls

    QTest::newRow("a missing file's name, retitling the terminal")
        << QStringList{"dump", "DIR/\x1B]0;owned\x07.eng"} << QByteArray("\\x1B]0;owned\\x07.eng");
    QTest::newRow("a name with the one-character CSI and DEL")
        << QStringList{"identify", QStringLiteral("DIR/a\u009B2J\u007F.eng")} << QByteArray("a\\u{9B}2J\\x7F.eng");
    QTest::newRow("a name with a line break and a tab")
        << QStringList{"count", "DIR/one\r\ntwo\t.eng", "x"} << QByteArray("one\\x0D\\x0Atwo\\x09.eng");
    QTest::newRow("an unknown command, clearing the screen")
        << QStringList{"\x1B[2J"} << QByteArray("unknown command \"\\x1B[2J\"");
    QTest::newRow("an unknown code page")
        << QStringList{"dump", "--codepage", "\x1B[31m", "DIR/x.eng"} << QByteArray("unknown code page \"\\x1B[31m\"");
    // The file's own text, echoed by the reader's description of what is wrong with it.
    QTest::newRow("a code page named in a JSON file")
        << QStringList{"dump", "DIR/page.json"} << QByteArray("code page \\x1B]0;owned\\x07");
    // A warning, written by other code than the failure messages.
    QTest::newRow("a warning naming a PO file")
        << QStringList{"dump", "DIR/\x1B[2Jfuzzy.po"} << QByteArray("\\x1B[2Jfuzzy.po: 1 fuzzy message");
}

void tst_CliControlCharacters::messagesShowControlsVisibly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, shown);
    fixture(QStringLiteral("page.json"), "{\"codepage\": \"\\u001b]0;owned\\u0007\", \"entries\": []}");
    fixture(QStringLiteral("\x1B[2Jfuzzy.po"), "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                               "#: en.eng:0\n#, fuzzy\nmsgid \"Tank\"\nmsgstr \"Panzer\"\n");
    arguments.replaceInStrings(QStringLiteral("DIR/"), m_dir.path() + u'/');
    const CliRun run = runCli(arguments);
    QVERIFY2(run.exitCode != -1, run.err.constData());
    QVERIFY2(run.err.contains(shown), run.err.constData());
    const qsizetype raw = firstRawControl(run.err);
    QVERIFY2(raw < 0, qPrintable(QStringLiteral("a raw control at byte %1 of: %2")
                                     .arg(raw)
                                     .arg(QString::fromLatin1(run.err.toPercentEncoding(" :/\"\n")))));
}

void tst_CliControlCharacters::jsonHoldsNoRawControls_data()
{
    QTest::addColumn<QStringList>("arguments"); // A and B stand for two tables
    QTest::newRow("dump") << QStringList{"dump", "--json", "A"};
    QTest::newRow("diff") << QStringList{"diff", "--json", "A", "B"};
}

// DEL, and bytes the default page leaves undefined, which read as C1 controls, in the entries.
void tst_CliControlCharacters::jsonHoldsNoRawControls()
{
    QFETCH(QStringList, arguments);
    const QList<QByteArray> entries{"\x7F", "a\x81", "\x9D\x8D\x8F\x90 ok", "plain"};
    const QString a =
        fixture(QStringLiteral("controls.eng"), writeTable(SaveFormat::IngameStrings, tableOf(entries)).value());
    const QString b =
        fixture(QStringLiteral("other.eng"), writeTable(SaveFormat::IngameStrings, tableOf({"x", "y"})).value());
    // Whole arguments only: a temporary folder's name may hold an A or a B itself.
    for (QString& argument : arguments)
        argument = argument == QLatin1StringView("A") ? a : argument == QLatin1StringView("B") ? b : argument;
    const CliRun run = runCli(arguments);
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, run.err.constData());
    QCOMPARE(firstRawControl(run.out), -1);
    QVERIFY2(run.out.contains("\\u007f") && run.out.contains("a\\u0081"), run.out.constData());
    // Still the same texts to a JSON reader.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QString asRead = QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
    QVERIFY2(asRead.contains(QStringLiteral("\u009D\u008D\u008F\u0090 ok")), qPrintable(asRead));
}

void tst_CliControlCharacters::messageBytesEscapedInAnyPieces_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("line ends and tabs lay the message out") << QStringLiteral("a\tb\n") << QByteArray("a\tb\n");
    QTest::newRow("C0, DEL and C1") << QStringLiteral("\x1B]0;x\x07\r\u007F\u0085\u009B2J\n")
                                    << QByteArray("\\x1B]0;x\\x07\\x0D\\x7F\\u{85}\\u{9B}2J\n");
    // The same lead byte C2 starts the printable U+00A0 to U+00BF, which stay as they are.
    QTest::newRow("Latin-1 letters beside C1")
        << QStringLiteral("\u00A0\u00BF\u0080\u00E9") << QByteArray("\xC2\xA0\xC2\xBF\\u{80}\xC3\xA9");
}

// Standard error's device gets messages in whatever pieces the text stream writes: a C1 control cut between
// its two UTF-8 bytes is escaped all the same.
void tst_CliControlCharacters::messageBytesEscapedInAnyPieces()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, shown);
    const QByteArray bytes = message.toUtf8();
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        QByteArray pending;
        QByteArray escaped = cli::escapeMessageBytes(QByteArrayView(bytes).first(cut), pending);
        escaped += cli::escapeMessageBytes(QByteArrayView(bytes).sliced(cut), pending);
        QCOMPARE(pending, QByteArray());
        QCOMPARE(escaped, shown);
    }
    // escapeControls, for names printed on standard output, shows the line ends and tabs too.
    QCOMPARE(cli::escapeControls(u"a\tb\n\u009B"), QStringLiteral("a\\x09b\\x0A\\u{9B}"));
}

QTEST_GUILESS_MAIN(tst_CliControlCharacters)
#include "tst_CliControlCharacters.moc"
