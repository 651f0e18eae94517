// PO, JSON and CSV files in the editor: opened with Open and Open Reference, written with Save and Save As,
// the readers' problems shown, and originals that no longer equal the reference named.

#include "MainWindowFixture.h"
#include "core/OriginalsInFile.h"

#include "TableDocument.h"
#include "exchange/CsvTable.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/PoTable.h"
#include "windows/ReferenceBox.h"
#include "windows/StatusWindow.h"

#include <QLabel>
#include <QTest>

using quorvel::CodePage;
using quorvel::ExchangeFormat;
using quorvel::StringTable;

// QFETCH and QTest::addColumn carry their values in a QVariant, which knows a type only once it is
// declared as a metatype. The macro has to stand outside any namespace and before the first column
// of this type.
Q_DECLARE_METATYPE(quorvel::ExchangeFormat)

namespace {

// "Übung" in 437, whose Ü is another byte in 1252.
const QByteArray kUebung437("\x9A"
                            "bung");
// The two lists pair up by index. Entry 2 is "Build" in both, so the round trips also cover a
// translation that equals its original.
const QList<QByteArray> kOriginal{"Exercise", "Ready", "Build"};
const QList<QByteArray> kTranslation{kUebung437, "Bereit", "Build"};

// The status window's messages while the test watches.
struct StatusLog {
    QStringList messages;

    // The status window is shown and closed once before the connection is made, so that the empty
    // text of this call is not among the recorded messages. The lambda holds this object's
    // address: the log must stay where it is, neither copied nor moved away, while messages can
    // still come.
    void watch(MainWindow& mainWindow)
    {
        mainWindow.showStatus(QString());
        mainWindow.closeStatus();
        QObject::connect(mainWindow.statusWindow(), &StatusWindow::messageShown, mainWindow.statusWindow(),
                         [this](const QString& text) { messages << text; });
    }
};

// Opens the file through the Open command's dialog, as the user does.
bool openByDialog(MainWindowFixture& f, const QString& file)
{
    // Keys reach the list as a user's would only while the window is active. The result goes back
    // as a bool because QVERIFY returns without a value and so cannot stand in a function that
    // returns one; the caller verifies it instead.
    if (!f.showActive())
        return false;
    // The answer is set before the key, since the command runs and asks for its file while
    // keyClick is still on its way.
    f.services.choose(file);
    QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
    // The status window of the read took the activation.
    return f.showActive();
}

// Works as openByDialog does, with Ctrl+R in place of Ctrl+O. True says only that the window is
// active again, not that the file was accepted, so callers check the messages and the document for
// that.
bool openReferenceByDialog(MainWindowFixture& f, const QString& file)
{
    if (!f.showActive())
        return false;
    f.services.choose(file);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    return f.showActive();
}

// Adds to the end of the selected entry's text by keys and keeps it with Enter.
void typeAtEnd(MainWindowFixture& f, int entry, const QString& text)
{
    // The entry is selected first, so that the edit box holds its text when End moves the caret.
    // With entry 1 as "Bereit" and the text " jetzt", the entry becomes "Bereit jetzt".
    f.mainWindow->selectEntry(entry);
    f.editBox()->setFocus();
    QTest::keyClick(f.editBox(), Qt::Key_End);
    QTest::keyClicks(f.editBox(), text);
    // Until Enter the typing is in the edit box alone; a check of the table or a save needs it
    // kept first.
    QTest::keyClick(f.editBox(), Qt::Key_Return);
}

} // namespace

// Qt Test calls a slot ending in _data before the test of the same name and runs the test once for
// each row. The tests here build their own fixture, so no window, file or record passes from one
// row to the next.
class tst_MainWindowExchange : public QObject {
    Q_OBJECT

private slots:
    void openAndSaveAnExchangeFile_data();
    void openAndSaveAnExchangeFile();
    void saveAsWritesTheExchangeForms_data();
    void saveAsWritesTheExchangeForms();
    void aReadersProblemsShowInTheMessageBox();
    void anExchangeFileOpensAsTheReference();
    void aMangledReferenceColumnIsNamed_data();
    void aMangledReferenceColumnIsNamed();
    void fuzzyTranslationsLeftOutAreTold();
};

void tst_MainWindowExchange::openAndSaveAnExchangeFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ExchangeFormat>("format");
    // The name of the file type as the status window gives it while the file is opened. It follows
    // the format, not the extension: .po and .pot are both "PO file".
    QTest::addColumn<QString>("kind");
    QTest::newRow("PO") << QStringLiteral("german.po") << ExchangeFormat::Po << QStringLiteral("PO file");
    QTest::newRow("gettext template") << QStringLiteral("german.pot") << ExchangeFormat::Po
                                      << QStringLiteral("PO file");
    // The capitals check that the extension is matched without regard to case.
    QTest::newRow("JSON") << QStringLiteral("german.JSON") << ExchangeFormat::Json << QStringLiteral("JSON file");
    QTest::newRow("CSV") << QStringLiteral("german.csv") << ExchangeFormat::Csv << QStringLiteral("CSV file");
}

void tst_MainWindowExchange::openAndSaveAnExchangeFile()
{
    QFETCH(QString, name);
    QFETCH(ExchangeFormat, format);
    QFETCH(QString, kind);
    MainWindowFixture f;
    f.open({"a table before"});
    const CodePage dos("IBM437");
    const StringTable original = MainWindowFixture::tableOf(kOriginal);
    // The texts are written in page 437 and with the originals beside them, so that the test can
    // later tell whether both survive an open and a save.
    const QString file = f.writeFile(
        name,
        quorvel::writeExchange(format, MainWindowFixture::tableOf(kTranslation), dos, &original, "game.eng").value());
    StatusLog log;
    log.watch(*f.mainWindow);

    QVERIFY(openByDialog(f, file));
    // The list has a single element, so a second message during the open would fail here as well.
    QCOMPARE(log.messages,
             QStringList{QStringLiteral("Filename: %1\r\nFiletype: %2\r\n\r\nOpening file...").arg(file, kind)});
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kTranslation));
    // Opened in the page the file names, not the one the window showed.
    QCOMPARE(f.editBox()->text(), QStringLiteral("Übung"));
    QCOMPARE(f.mainWindow->statusLine()->text(), QStringLiteral("%1 : 1 / 3 : code page 437").arg(file));

    typeAtEnd(f, 1, QStringLiteral(" jetzt"));
    // The Open dialog is in the records by now. Without clearing them, the check that Save shows
    // no dialog would fail on it.
    f.services.clearRecords();
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    // Save writes the file again in its form: no Save As dialog, no question.
    QVERIFY(f.services.dialogs().isEmpty());
    QVERIFY(f.services.messages().isEmpty());
    QVERIFY(!f.mainWindow->document().isModified());
    const QByteArray saved = MainWindowFixture::readFile(file);
    // The file is read back by the reader itself, not compared byte for byte, so the check rests
    // on the entries and not on the layout of the form.
    const quorvel::Result<StringTable> readBack = quorvel::readExchange(format, saved, dos);
    QVERIFY2(readBack, readBack ? "" : qPrintable(readBack.error().description));
    QCOMPARE(readBack.value(), MainWindowFixture::tableOf({kUebung437, "Bereit jetzt", "Build"}));
    // The originals came from the file alone, as this test opens no reference. An edit and a save
    // must still write them back unchanged; JSON is left out of the comparison.
    if (format != ExchangeFormat::Json)
        QCOMPARE(originalsIn(format, saved, dos), std::optional<StringTable>(original));
}

void tst_MainWindowExchange::saveAsWritesTheExchangeForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ExchangeFormat>("format");
    QTest::newRow("PO") << QStringLiteral("units.PO") << ExchangeFormat::Po;
    QTest::newRow("JSON") << QStringLiteral("units.json") << ExchangeFormat::Json;
    QTest::newRow("CSV") << QStringLiteral("units.csv") << ExchangeFormat::Csv;
}

void tst_MainWindowExchange::saveAsWritesTheExchangeForms()
{
    QFETCH(QString, name);
    QFETCH(ExchangeFormat, format);
    MainWindowFixture f;
    f.open(kTranslation, QStringLiteral("units.ger"));
    const QString originalPath = f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(kOriginal)).value());
    QVERIFY(openReferenceByDialog(f, originalPath));
    // Written and read in the same page, the first entry's byte 9A comes back as it was, whichever
    // letter the page gives it. That is why the byte lists can be compared below without page 437.
    const CodePage page = f.mainWindow->document().codePage();

    const QString target = f.path(name);
    // Opening the reference left its dialog in the records, and the count of one below is meant
    // for Save As alone.
    f.services.clearRecords();
    f.services.choose(target);
    QTest::keyClick(f.entryList(), Qt::Key_F12);
    QCOMPARE(f.services.dialogs().size(), 1);
    QVERIFY(f.services.dialogs().at(0).save);
    // Known by its extension: no question about an unsupported format.
    QVERIFY(f.services.messages().isEmpty());
    // The document has moved to the new file, so the later Ctrl+S writes there and not to
    // units.ger.
    QCOMPARE(f.mainWindow->document().path(), target);
    QByteArray saved = MainWindowFixture::readFile(target);
    QCOMPARE(quorvel::readExchange(format, saved, page).value(), MainWindowFixture::tableOf(kTranslation));
    // The reference is what the entries translate: PO keys its messages by it, CSV gives it a column.
    if (format != ExchangeFormat::Json)
        QCOMPARE(originalsIn(format, saved, page), std::optional<StringTable>(MainWindowFixture::tableOf(kOriginal)));
    // The location comment names the reference's file without its folder and the entry by its
    // index from 0: 2 is "Build", the last of the three.
    if (format == ExchangeFormat::Po)
        QVERIFY(saved.contains("#: units.eng:2"));

    // Save goes on writing that form.
    QVERIFY(f.showActive());
    // Entry 2 goes from "Build" to "Builden", so the second read shows whether Save wrote the file
    // anew.
    typeAtEnd(f, 2, QStringLiteral("en"));
    f.services.clearRecords();
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.services.dialogs().isEmpty());
    saved = MainWindowFixture::readFile(target);
    QCOMPARE(quorvel::readExchange(format, saved, page).value(),
             MainWindowFixture::tableOf({kUebung437, "Bereit", "Builden"}));
}

void tst_MainWindowExchange::aReadersProblemsShowInTheMessageBox()
{
    MainWindowFixture f;
    const QString before = f.open({"kept"});
    // Elements 1 and 3, counted from 0, are a number and a null. The reader has to go on past the
    // first of them for both to be named in one message.
    const QString file = f.writeFile(QStringLiteral("broken.json"), "[\"a\", 1, \"b\", null]");
    // This holds although the file is refused: the helper reports only that the window is active
    // again.
    QVERIFY(openByDialog(f, file));

    QCOMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& message = f.services.messages().at(0);
    QCOMPARE(message.icon, WindowServices::Icon::Warning);
    QCOMPARE(message.text, QStringLiteral("Could not open file.\r\n\r\nReason: element 1 of the JSON array is not a "
                                          "string\nelement 3 of the JSON array is not a string."));
    // A failed open leaves the table and the path of the document as they were, so a following
    // save cannot write to the broken file.
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"kept"}));
    QCOMPARE(f.mainWindow->document().path(), before);
}

void tst_MainWindowExchange::anExchangeFileOpensAsTheReference()
{
    MainWindowFixture f;
    f.open(kTranslation, QStringLiteral("units.ger"));
    const QString referencePath = f.writeFile(
        QStringLiteral("units.po"),
        quorvel::writeExchange(ExchangeFormat::Po, MainWindowFixture::tableOf(kOriginal), CodePage("IBM437")).value());
    QVERIFY(openReferenceByDialog(f, referencePath));

    // The Open Reference dialog offers the exchange forms as Open does.
    QVERIFY(WindowServices::qtNameFilters(f.services.dialogs().at(0).request.filters)
                .contains(QStringLiteral("PO files (*.po *.pot)")));
    QVERIFY(f.services.messages().isEmpty());
    QVERIFY(f.mainWindow->referenceBox());
    // The reference keeps the code page named in its own file, apart from the page of the document
    // that it stands beside.
    QCOMPARE(f.mainWindow->document().reference()->codePage.name(), QByteArray("IBM437"));
    // The reference box follows the selection: entry 1 of kOriginal is "Ready".
    f.mainWindow->selectEntry(1);
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->text(), QStringLiteral("Ready"));
}

void tst_MainWindowExchange::aMangledReferenceColumnIsNamed_data()
{
    QTest::addColumn<bool>("referenceFirst");
    QTest::addColumn<QList<QByteArray>>("original");
    QTest::addColumn<QByteArray>("rows");
    // The indexes as the warning lists them. An empty string stands for a row where no warning may
    // appear.
    QTest::addColumn<QString>("named");
    const QList<QByteArray> three{"One\rline", "Two", "Three"};
    // As a spreadsheet leaves it: the CR of entry 0 an LF, entry 2's original edited by hand.
    const QByteArray mangled("0,Eins,\"One\nline\"\r\n1,Zwei,Two\r\n2,Drei,Tree\r\n");
    // Entry 0 differs by its line break and entry 2 by "Tree" for "Three", while entry 1 is equal,
    // so the list is "0, 2".
    QTest::newRow("CSV opened with the reference open") << true << three << mangled << QStringLiteral("0, 2");
    QTest::newRow("reference opened after the CSV") << false << three << mangled << QStringLiteral("0, 2");
    // Here the CR is written as a backslash and an r, which the reader turns back into the CR of
    // the original, so the columns are equal.
    QTest::newRow("a column as written") << true << three
                                         << QByteArray("0,Eins,One\\rline\r\n1,Zwei,Two\r\n2,Drei,Three\r\n")
                                         << QString();
    // Every arrow byte dropped from a long sheet: the first entries named, the rest counted.
    QList<QByteArray> arrows;
    QByteArray dropped;
    // The original of entry 5 is the byte 10, a space and "5"; its row holds only the space and
    // "5". All 23 entries differ: 20 are named, 0 to 19, and the remaining 3 are counted.
    for (int i = 0; i < 23; ++i) {
        arrows.append("\x10 " + QByteArray::number(i));
        dropped += QByteArray::number(i) + ",Eins, " + QByteArray::number(i) + "\r\n";
    }
    QTest::newRow("more than are named")
        << true << arrows << dropped
        << QStringLiteral("0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 and 3 more");
}

void tst_MainWindowExchange::aMangledReferenceColumnIsNamed()
{
    QFETCH(bool, referenceFirst);
    QFETCH(QList<QByteArray>, original);
    QFETCH(QByteArray, rows);
    QFETCH(QString, named);
    MainWindowFixture f;
    f.open({"a table before"});
    const QString originalPath = f.writeFile(
        QStringLiteral("units.eng"),
        quorvel::writeTable(quorvel::SaveFormat::AdvIngameStrings, MainWindowFixture::tableOf(original)).value());
    // The first line names the code page and the second the columns; the rows of the test follow
    // from the third line on.
    const QString csvPath =
        f.writeFile(QStringLiteral("sheet.csv"), "#quorvel codepage=windows-1252\r\nindex,text,reference\r\n" + rows);

    // The comparison needs both files, so it has to run at whichever open comes second. In the
    // other order the CSV alone must bring no warning, which is checked before the reference is
    // opened.
    if (referenceFirst) {
        QVERIFY(openReferenceByDialog(f, originalPath));
        QVERIFY(openByDialog(f, csvPath));
    } else {
        QVERIFY(openByDialog(f, csvPath));
        QVERIFY(f.services.messages().isEmpty());
        QVERIFY(openReferenceByDialog(f, originalPath));
    }
    // The warning does not refuse the file: the CSV is the open document in both orders.
    QCOMPARE(f.mainWindow->document().path(), csvPath);
    if (named.isEmpty()) {
        QVERIFY(f.services.messages().isEmpty());
        return;
    }
    // One message covers the differing entries together, however many there are.
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text,
             QStringLiteral("In these entries the file's originals are no longer the reference's: %1.\r\n\r\nA "
                            "spreadsheet may have changed them, or the file was made from another original. Check "
                            "these entries before you save.")
                 .arg(named));
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Warning);
}

void tst_MainWindowExchange::fuzzyTranslationsLeftOutAreTold()
{
    MainWindowFixture f;
    f.open({"a table before"});
    const StringTable original = MainWindowFixture::tableOf(kOriginal);
    // The name "game.eng" becomes part of the location comments, "#: game.eng:0" for the first
    // entry. The loop below finds its places by these lines, so the name must be the same there.
    QByteArray po = quorvel::writePoTable(MainWindowFixture::tableOf({"Uebung", "Bereit", "Bauen"}), CodePage(),
                                          &original, "game.eng")
                        .value();
    // msgmerge's guesses for two messages.
    for (const QByteArray& reference : {QByteArray("#: game.eng:0\n"), QByteArray("#: game.eng:2\n")})
        po.replace(reference, reference + "#, fuzzy\n");
    const QString file = f.writeFile(QStringLiteral("german.po"), po);
    QVERIFY(openByDialog(f, file));

    // msgfmt leaves them out, and so does the editor: it says so before a save could write them untranslated.
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Exercise", "Bereit", "Build"}));
    // Entries 0 and 2 were marked and show "Exercise" and "Build" again, while entry 1 keeps
    // "Bereit": two left out, told in one message.
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text,
             QStringLiteral("The PO file holds 2 fuzzy translations, which were left out: their entries show the "
                            "original, and Save writes them as untranslated."));
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Warning);

    // The next file is told of on its own.
    f.services.clearRecords();
    // This file has no fuzzy marks. A count carried over from the file before would bring the
    // warning up again.
    QVERIFY(
        openByDialog(f, f.writeFile(QStringLiteral("other.po"), quorvel::writePoTable(original, CodePage()).value())));
    QVERIFY(f.services.messages().isEmpty());
}

// Provides main with the application object that widgets need. The class is declared in this
// source file, so its moc output has to be included here too.
QTEST_MAIN(tst_MainWindowExchange)
#include "tst_MainWindowExchange.moc"
