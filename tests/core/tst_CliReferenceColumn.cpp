// quorvel-cli importing a CSV that a spreadsheet saved again: with --reference, the entries whose reference
// field no longer is the original's are named on standard error.

#include "CliTestCase.h"
#include "TestBytes.h"

#include "layouts/TableFile.h"

#include <QTest>

using namespace quorvel;

class tst_CliReferenceColumn : public CliTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void importNamesTheChangedReferenceFields_data();
    void importNamesTheChangedReferenceFields();
};

void tst_CliReferenceColumn::initTestCase()
{
    QVERIFY2(QFile::exists(cliPath()), qPrintable(QStringLiteral("not built: ") + cliPath()));
    QVERIFY(m_dir.isValid());
}

void tst_CliReferenceColumn::importNamesTheChangedReferenceFields_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QByteArray>("warning");
    const QByteArray header("#quorvel codepage=windows-1252\r\nindex,text,reference\r\n");
    // The sheet as written: no warning.
    QTest::newRow("as written") << header + "0,Eins,One\\rline\r\n1,Zwei,Two \\x10\r\n2,Drei,Three\r\n" << QByteArray();
    // As LibreOffice Calc saves it again: the CR an LF, the arrow byte gone.
    QTest::newRow("from a spreadsheet") << header + "0,Eins,\"One\nline\"\r\n1,Zwei,Two \r\n2,Drei,Three\r\n"
                                        << QByteArray("0, 1");
    // In another order and case, with a column of notes, as a translator's sheet may come back.
    QTest::newRow("rows and columns moved")
        << QByteArray("#quorvel codepage=windows-1252\r\nNotes;Reference;Index;Text\r\nok;Three;2;Drei\r\n"
                      "hm;Tow;1;Zwei\r\n;One\\rline;0;Eins\r\n")
        << QByteArray("1");
}

void tst_CliReferenceColumn::importNamesTheChangedReferenceFields()
{
    QFETCH(QByteArray, rows);
    QFETCH(QByteArray, warning);
    const QString original =
        fixture(QStringLiteral("original.eng"),
                writeTable(SaveFormat::IngameStrings, tableOf({"One\rline", "Two \x10", "Three"})).value());
    const QString sheet = fixture(QStringLiteral("sheet.csv"), rows);
    const QString out = m_dir.filePath(QStringLiteral("german.eng"));

    const CliRun run = runCli({QStringLiteral("convert"), QStringLiteral("--reference"), original, sheet, out});
    // A warning: the texts are imported as they are, for the translator to check.
    QCOMPARE(run.exitCode, 0);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(loadTable(written.readAll()).value().table, tableOf({"Eins", "Zwei", "Drei"}));
    if (warning.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
        return;
    }
    QCOMPARE(run.err, "quorvel-cli: warning: " + sheet.toUtf8() + ": the reference column is not " + original.toUtf8() +
                          " in entries " + warning + "; a spreadsheet may have changed them\n");
}

QTEST_GUILESS_MAIN(tst_CliReferenceColumn)
#include "tst_CliReferenceColumn.moc"
