#include "TestBytes.h"

#include "text/CodePage.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/GettextPoSeam.h"
#include "layouts/OffsetTables.h"

#include <QTest>

using namespace quorvel;

Q_DECLARE_METATYPE(quorvel::ExchangeFormat)

namespace {

// A library no machine has, standing in for a libgettextpo that is not installed.
const QByteArray kMissingLibrary = "libquorvel-test-no-such-library.so.0";

// A PO file the real library reads: the header and one entry.
const QByteArray kPoFile = "msgid \"\"\n"
                           "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                           "\n"
                           "msgctxt \"0\"\n"
                           "msgid \"Tank\"\n"
                           "msgstr \"Panzer\"\n";

void verifyNamesTheLibrary(const Error& error, const QByteArray& library)
{
    QCOMPARE(error.code, ErrorCode::MissingLibrary);
    QVERIFY2(error.description.contains(QString::fromLatin1(library)), qPrintable(error.description));
    QVERIFY2(error.description.contains(QLatin1String("PO files")), qPrintable(error.description));
}

} // namespace

// Each test process opens libgettextpo once; this one has it replaced by a missing library before its
// first PO read or write.
class tst_PoWithoutLibrary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void poReadAndWriteFailNamingTheLibrary();
    void everyOtherFormatStillWorks_data();
    void everyOtherFormatStillWorks();
    void tablesStillLoadAndSave();
    void aLibraryWithoutTheFunctionsIsRefused();
};

void tst_PoWithoutLibrary::initTestCase()
{
    setGettextPoLibraryFileName(kMissingLibrary);
}

void tst_PoWithoutLibrary::poReadAndWriteFailNamingTheLibrary()
{
    const CodePage codePage;
    const StringTable table = tableOf({"Panzer"});
    const StringTable reference = tableOf({"Tank"});
    // Twice each: the failed load is kept, not retried into a different outcome.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Result<StringTable> read = readExchange(ExchangeFormat::Po, kPoFile, codePage);
        QVERIFY(!read);
        verifyNamesTheLibrary(read.error(), kMissingLibrary);
        const Result<QByteArray> written = writeExchange(ExchangeFormat::Po, table, codePage, &reference);
        QVERIFY(!written);
        verifyNamesTheLibrary(written.error(), kMissingLibrary);
    }
}

void tst_PoWithoutLibrary::everyOtherFormatStillWorks_data()
{
    QTest::addColumn<ExchangeFormat>("format");
    QTest::newRow("JSON") << ExchangeFormat::Json;
    QTest::newRow("CSV") << ExchangeFormat::Csv;
}

void tst_PoWithoutLibrary::everyOtherFormatStillWorks()
{
    QFETCH(ExchangeFormat, format);
    const CodePage codePage;
    const StringTable table = everyByteTable();
    const Result<QByteArray> written = writeExchange(format, table, codePage);
    QVERIFY2(written, written ? "" : qPrintable(written.error().description));
    const Result<StringTable> back = readExchange(format, written.value(), codePage);
    QVERIFY2(back, back ? "" : qPrintable(back.error().description));
    QCOMPARE(back.value().entries(), table.entries());
}

void tst_PoWithoutLibrary::tablesStillLoadAndSave()
{
    const StringTable table = everyByteTable();
    const Result<QByteArray> ingame = writeIngameStrings(table);
    QVERIFY2(ingame, ingame ? "" : qPrintable(ingame.error().description));
    QVERIFY(isIngameStrings(QByteArrayView(ingame.value())));
    const Result<StringTable> loaded = readIngameStrings(ingame.value());
    QVERIFY2(loaded, loaded ? "" : qPrintable(loaded.error().description));
    QCOMPARE(loaded.value().entries(), table.entries());
}

void tst_PoWithoutLibrary::aLibraryWithoutTheFunctionsIsRefused()
{
    // The C library is loaded in every process and has none of libgettextpo's functions.
    const QByteArray library = "libc.so.6";
    const Failure failure = probeGettextPoLibrary(library);
    QVERIFY(failure);
    verifyNamesTheLibrary(*failure, library);
    QVERIFY2(failure->description.contains(QLatin1String("po_file_create")), qPrintable(failure->description));
}

QTEST_GUILESS_MAIN(tst_PoWithoutLibrary)
#include "tst_PoWithoutLibrary.moc"
