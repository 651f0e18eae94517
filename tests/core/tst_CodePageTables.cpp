// The program's own tables of the code pages, byte by byte against the system's iconv, which the tables
// were written from: a table edited by hand or a page added without its table shows here.

#include "text/CodePageTables.h"
#include "text/OfferedCodePages.h"

#include <QTest>

#include <iconv.h>

#include <cerrno>

namespace {

// The character iconv makes of the byte alone; nothing where iconv leaves the byte undefined.
std::optional<char16_t> iconvCharacter(iconv_t converter, unsigned char byte)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char* inPointer = &in;
    size_t inLeft = 1;
    char out[8] = {};
    char* outPointer = out;
    size_t outLeft = sizeof out;
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    if (sizeof out - outLeft != 2)
        return std::nullopt;
    return static_cast<char16_t>((static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
}

} // namespace

class tst_CodePageTables : public QObject {
    Q_OBJECT

private slots:
    void everyKnownPageHasATable();
    void tablesEqualIconv_data();
    void tablesEqualIconv();
};

void tst_CodePageTables::everyKnownPageHasATable()
{
    QCOMPARE(quorvel::knownCodePages().size(), std::size_t(quorvel::kCodePageTableCount));
    for (const quorvel::OfferedCodePage& page : quorvel::knownCodePages()) {
        const quorvel::CodePageTable* table = quorvel::codePageTable(QString::fromLatin1(page.converterName));
        QVERIFY2(table, page.converterName);
        QCOMPARE(table->converterName, page.converterName);
    }
    QVERIFY(!quorvel::codePageTable(u"IBM999"));
}

void tst_CodePageTables::tablesEqualIconv_data()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < quorvel::kCodePageTableCount; ++index)
        QTest::newRow(quorvel::kCodePageTables[index].converterName) << index;
}

void tst_CodePageTables::tablesEqualIconv()
{
    QFETCH(int, index);
    const quorvel::CodePageTable& table = quorvel::kCodePageTables[index];
    const iconv_t converter = iconv_open("UTF-16BE", table.iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1))
        QSKIP(qPrintable(QStringLiteral("iconv's %1 is not installed").arg(QLatin1StringView(table.iconvName))));
    int undefined = 0;
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const std::optional<char16_t> expected = iconvCharacter(converter, byte);
        // A byte iconv leaves undefined stands for its own value.
        const char16_t character = expected.value_or(static_cast<char16_t>(value));
        if (!expected)
            ++undefined;
        QVERIFY2((*table.characters)[byte] == character,
                 qPrintable(QStringLiteral("byte %1: table U+%2, iconv U+%3")
                                .arg(value, 2, 16, QLatin1Char('0'))
                                .arg(int((*table.characters)[byte]), 4, 16, QLatin1Char('0'))
                                .arg(int(character), 4, 16, QLatin1Char('0'))));
    }
    iconv_close(converter);
    // Only the Windows pages leave bytes undefined, and only a few (1252's five, 1250's five, 1251's one).
    QVERIFY(undefined <= 5);
}

QTEST_APPLESS_MAIN(tst_CodePageTables)
#include "tst_CodePageTables.moc"
