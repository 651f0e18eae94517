/*
 * Checks how bytes of a table become characters and go back, through pages built by converter
 * name. The offered list is compared with the known one, then each offered page is run over all
 * 256 byte values, and picked bytes, glyphs and texts pin down single mappings. The later tests
 * leave the single page: they look pages up by what a user may type and re-encode whole tables
 * from one page to another. Slots named with _data fill rows that the slot of the same name
 * fetches, and no state passes from one test to the next.
 */
#include "text/CodePage.h"
#include "text/CodePageConversion.h"
#include "text/CodePageTables.h"
#include "text/OfferedCodePages.h"
#include "TestBytes.h"

#include <QSet>
#include <QTest>

using quorvel::CodePage;
using quorvel::OfferedCodePage;

namespace {

// Each value stands at its own index, so the position of a mismatch in a round trip is also the
// byte that failed.
QByteArray everyByte()
{
    // The loop writes all 256 positions, so nothing uninitialized is left to be read.
    QByteArray all(256, Qt::Uninitialized);
    for (int value = 0; value < 256; ++value)
        all[value] = static_cast<char>(value);
    return all;
}

} // namespace

// Qt Test finds the private slots through the meta-object and calls a _data slot before its
// partner, once for the whole set of rows. QFETCH looks a column up by the variable's name, so
// renaming a column means renaming the variable too.
class tst_CodePages : public QObject {
    Q_OBJECT

private slots:
    void everyKnownPageIsOffered();
    void everyOfferedPage_data();
    void everyOfferedPage();
    void pagesReadTheirOwnTables_data();
    void pagesReadTheirOwnTables();
    void glyphsOfTheGamesControlBytes_data();
    void glyphsOfTheGamesControlBytes();
    void typedTextIsStoredInThePage_data();
    void typedTextIsStoredInThePage();
    void charactersThePageLacksAreRefused_data();
    void charactersThePageLacksAreRefused();
    void pagesAreFoundByTheirNames_data();
    void pagesAreFoundByTheirNames();
    void conversionReencodesCharactersAndKeepsControlBytes();
    void conversionFailsWholeOnACharacterTheTargetLacks();
};

// The two lists are compared position by position, so a page that is only moved in one of them
// fails as a missing one does.
void tst_CodePages::everyKnownPageIsOffered()
{
    // Each page comes with a table of its own, so none depends on the system's converters: 852 too, which
    // ICU 72 cannot round-trip.
    QList<QByteArray> offered;
    for (const OfferedCodePage& page : quorvel::offeredCodePages())
        offered.append(page.converterName);
    QList<QByteArray> known;
    for (const OfferedCodePage& page : quorvel::knownCodePages()) {
        known.append(page.converterName);
        QVERIFY2(quorvel::codePageTable(QString::fromLatin1(page.converterName)), page.converterName);
    }
    QCOMPARE(offered, known);
    // The default page must come first in the list. On an empty list value(0) gives an empty
    // array, which fails the comparison instead of asserting.
    QCOMPARE(offered.value(0), QByteArray(CodePage::kDefaultName));
    QVERIFY(offered.contains("IBM852"));
    QCOMPARE(quorvel::findOfferedCodePage(u"437")->displayName, "DOS 437 (the games' own)");
    // A page made from an unknown name is invalid yet bears the default's name, so only isValid()
    // tells the two apart; comparing names would take a misspelt page for the default.
    QVERIFY(!CodePage("no-such-page").isValid());
    QCOMPARE(CodePage("no-such-page").name(), QByteArray(CodePage::kDefaultName));
}

// The rows come from the offered list itself, so a page added there is tested without a change
// here.
void tst_CodePages::everyOfferedPage_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const OfferedCodePage& page : quorvel::offeredCodePages())
        QTest::newRow(page.shortName) << QByteArray(page.converterName);
}

void tst_CodePages::everyOfferedPage()
{
    QFETCH(QByteArray, name);
    const CodePage page(name);
    // Asked first because an unknown name yields a page that calls itself the default, and later
    // failures would then point at the wrong page.
    QVERIFY(page.isValid());
    const QByteArray all = everyByte();

    // Both the page's own text and the shown text convert back to the same bytes.
    QCOMPARE(page.fromText(page.toText(all)), all);
    // fromText must take both forms of a control byte: 0x0D comes back from the character U+000D
    // in the line above and from the glyph U+21B5 here.
    QCOMPARE(page.fromText(page.toShownText(all)), all);

    // One to one: 256 different characters, and no glyph is a character the page holds at another byte.
    const QString shown = page.toShownText(all);
    // The set drops repeats, so two bytes shown alike would leave fewer than 256 members and could
    // not be told apart when typed.
    QSet<QChar> distinct(shown.cbegin(), shown.cend());
    QCOMPARE(distinct.size(), 256);
    QSet<QChar> pageCharacters;
    // Gathered with toChar, not shownChar, since a glyph must be held against what the page itself
    // assigns. 850, for example, has the section sign at 0xF5, so 0x15 may not be shown as that
    // sign; it shows as U+2415.
    for (int value = 0; value < 256; ++value)
        pageCharacters.insert(page.toChar(static_cast<unsigned char>(value)));
    // Byte 0 is left out: NUL ends an entry, and its picture U+2400 is refused as typed text under
    // 437.
    for (int value = 1; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        // Which bytes are shown as glyphs depends on the byte alone, as the static call shows; no
        // page has a say in it.
        if (!CodePage::isShownAsGlyph(byte))
            continue;
        const QChar glyph = page.shownChar(byte);
        QVERIFY2(!pageCharacters.contains(glyph), qPrintable(QStringLiteral("byte %1").arg(value, 2, 16)));
        QVERIFY2(glyph.isPrint(), qPrintable(QStringLiteral("byte %1").arg(value, 2, 16)));
        // byteOfCharacter knows only the page's own characters, so a glyph gives nothing here,
        // although fromText turns the same glyph into its control byte.
        QVERIFY(!page.byteOfCharacter(glyph));
    }
    // Bytes that are not control bytes show as the page's characters.
    QCOMPARE(page.shownChar('A'), QChar(u'A'));
}

void tst_CodePages::pagesReadTheirOwnTables_data()
{
    QTest::addColumn<QByteArray>("name");
    // Carried as int because literals such as 0xAA are ints, and Qt Test requires the streamed
    // type to equal the column's. The test narrows it back to a byte.
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("character");
    // 852's 0xAA, which ICU 72 leaves undefined, is the not sign of the published table.
    QTest::newRow("852 not sign") << QByteArray("IBM852") << 0xAA << QStringLiteral("\u00AC");
    QTest::newRow("852 z acute") << QByteArray("IBM852") << 0xAB << QStringLiteral("\u017A");
    QTest::newRow("852 l stroke") << QByteArray("IBM852") << 0x88 << QStringLiteral("\u0142");
    QTest::newRow("852 shade") << QByteArray("IBM852") << 0xB0 << QStringLiteral("\u2591");
    QTest::newRow("852 no-break space") << QByteArray("IBM852") << 0xFF << QStringLiteral("\u00A0");
    QTest::newRow("437 sharp s") << QByteArray("IBM437") << 0xE1 << QStringLiteral("\u00DF");
    // The DOS pages' 0x1A and 0x7F are the ASCII control characters, as in the published tables.
    QTest::newRow("437 0x1A") << QByteArray("IBM437") << 0x1A << QStringLiteral("\u001A");
    QTest::newRow("437 0x7F") << QByteArray("IBM437") << 0x7F << QStringLiteral("\u007F");
    // Bytes a Windows page leaves undefined keep their value, as C1 control characters.
    QTest::newRow("1252 undefined") << QByteArray("windows-1252") << 0x81 << QStringLiteral("\u0081");
    QTest::newRow("1251 undefined") << QByteArray("windows-1251") << 0x98 << QStringLiteral("\u0098");
    QTest::newRow("1250 t caron") << QByteArray("windows-1250") << 0x9D << QStringLiteral("\u0165");
}

void tst_CodePages::pagesReadTheirOwnTables()
{
    QFETCH(QByteArray, name);
    QFETCH(int, byte);
    QFETCH(QString, character);
    const CodePage page(name);
    QVERIFY(page.isValid());
    QCOMPARE(QString(page.toChar(static_cast<unsigned char>(byte))), character);
    // The way back holds for undefined bytes as well: U+0081 given to 1252 is stored as 0x81, so a
    // table with such a byte survives being read and written.
    QCOMPARE(page.fromText(character), QByteArray(1, static_cast<char>(byte)));
}

void tst_CodePages::glyphsOfTheGamesControlBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("glyph");

    // Five control bytes have glyphs of their own: 0x0D, 0x10, 0x11, 0x1E and 0x1F. The other rows
    // below 0x20 show U+2400 plus the byte, so 0x14 gives U+2414. Delete falls outside that sum
    // and shows U+2421, not U+247F.
    QTest::newRow("437 line break") << QByteArray("IBM437") << 0x0D << QStringLiteral("\u21B5");
    QTest::newRow("437 right") << QByteArray("IBM437") << 0x10 << QStringLiteral("\u25BA");
    QTest::newRow("437 left") << QByteArray("IBM437") << 0x11 << QStringLiteral("\u25C4");
    QTest::newRow("437 up") << QByteArray("IBM437") << 0x1E << QStringLiteral("\u25B2");
    QTest::newRow("437 down") << QByteArray("IBM437") << 0x1F << QStringLiteral("\u25BC");
    // DOS's screen glyphs (the pilcrow, the house) are characters a user types: the byte shows its picture.
    QTest::newRow("437 0x14") << QByteArray("IBM437") << 0x14 << QStringLiteral("\u2414");
    QTest::newRow("437 delete") << QByteArray("IBM437") << 0x7F << QStringLiteral("\u2421");
    // The glyph follows the byte, whatever character the page gives it.
    QTest::newRow("437 0x1A") << QByteArray("IBM437") << 0x1A << QStringLiteral("\u241A");
    QTest::newRow("850 0x15") << QByteArray("IBM850") << 0x15 << QStringLiteral("\u2415");
    QTest::newRow("850 right") << QByteArray("IBM850") << 0x10 << QStringLiteral("\u25BA");
    QTest::newRow("866 up") << QByteArray("IBM866") << 0x1E << QStringLiteral("\u25B2");
    // The Windows pages show the games' arrows as the DOS pages do.
    QTest::newRow("1252 line break") << QByteArray("windows-1252") << 0x0D << QStringLiteral("\u21B5");
    QTest::newRow("1252 right") << QByteArray("windows-1252") << 0x10 << QStringLiteral("\u25BA");
    QTest::newRow("1252 0x01") << QByteArray("windows-1252") << 0x01 << QStringLiteral("\u2401");
    QTest::newRow("1252 delete") << QByteArray("windows-1252") << 0x7F << QStringLiteral("\u2421");
    QTest::newRow("1251 down") << QByteArray("windows-1251") << 0x1F << QStringLiteral("\u25BC");
}

void tst_CodePages::glyphsOfTheGamesControlBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(int, byte);
    QFETCH(QString, glyph);
    const CodePage page(name);
    QCOMPARE(QString(page.shownChar(static_cast<unsigned char>(byte))), glyph);
    // A glyph the user types or copies from the screen must become the control byte again,
    // otherwise editing an entry would lose its line breaks and arrows.
    QCOMPARE(page.fromText(glyph), QByteArray(1, static_cast<char>(byte)));
}

void tst_CodePages::typedTextIsStoredInThePage_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    // The literals are cut after some escapes because a hex escape takes in all hex digits that
    // follow it: "\x9A" run together with "bung" would swallow the b. "\x81r" needs no cut, as r
    // is no hex digit.
    QTest::newRow("437 German") << QByteArray("IBM437") << QStringLiteral("\u00DCbung f\u00FCr Stra\u00DFe")
                                << QByteArray("\x9A"
                                              "bung f\x81r Stra\xE1"
                                              "e");
    QTest::newRow("437 French") << QByteArray("IBM437") << QStringLiteral("Fran\u00E7ais: d\u00E9j\u00E0 vu")
                                << QByteArray("Fran\x87"
                                              "ais: d\x82j\x85 vu");
    QTest::newRow("1252 German") << QByteArray("windows-1252") << QStringLiteral("f\u00FCr") << QByteArray("f\xFCr");
    QTest::newRow("437 arrows and a break typed as glyphs")
        << QByteArray("IBM437") << QStringLiteral("\u25BA\u25C4\u25B2\u25BC a\u21B5b")
        << QByteArray("\x10\x11\x1E\x1F a\rb");
    // A control byte may be typed in more than one way: U+2410 and U+25BA both store 0x10, and
    // U+240D and U+21B5 both store 0x0D.
    QTest::newRow("437 control pictures typed")
        << QByteArray("IBM437") << QStringLiteral("\u2401\u2410\u240D\u2421") << QByteArray("\x01\x10\r\x7F");
    // 850 holds the section sign and the pilcrow as letters of its own.
    QTest::newRow("850 section sign") << QByteArray("IBM850") << QStringLiteral("\u00A7 3\u00B6")
                                      << QByteArray("\xF5 3\xF4");
    QTest::newRow("1252 arrows typed as glyphs")
        << QByteArray("windows-1252") << QStringLiteral("\u25BA\u25BC") << QByteArray("\x10\x1F");
    // Raw control characters, with no glyph in their place, are taken as the bytes of the same
    // value.
    QTest::newRow("1252 pasted control characters")
        << QByteArray("windows-1252") << QStringLiteral("a\rb\x10") << QByteArray("a\rb\x10");
    QTest::newRow("866 Cyrillic") << QByteArray("IBM866") << QStringLiteral("\u0411\u043E\u0439")
                                  << QByteArray("\x81\xAE\xA9");
}

// The trip back compares bytes, not text, because several spellings share a byte: a typed U+2410
// is stored as 0x10 and shown again as U+25BA.
void tst_CodePages::typedTextIsStoredInThePage()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    const CodePage page(name);
    QVERIFY(page.canEncode(text));
    QCOMPARE(page.fromText(text), stored);
    // Back on screen: the same text, control bytes as glyphs.
    QCOMPARE(page.fromText(page.toShownText(stored)), stored);
}

void tst_CodePages::charactersThePageLacksAreRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("character");
    // What DOS draws for a control byte is a character of its own, never that byte: "\u00A7 3" under 437
    // is not 15 20 33.
    const QString dosScreenGlyphs = QStringLiteral("\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642"
                                                   "\u2640\u266A\u266B\u263C\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191"
                                                   "\u2193\u2192\u2190\u221F\u2194\u2302");
    // One row for each character of the string, named by its code point, so a failure tells which
    // glyph was let through.
    for (const QChar ch : dosScreenGlyphs)
        QTest::newRow(qPrintable(QStringLiteral("437 U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'))))
            << QByteArray("IBM437") << QString(ch);
    QTest::newRow("1252 smiley") << QByteArray("windows-1252") << QStringLiteral("\u263A");
    // U+2192 is not the glyph of 0x10. That is U+25BA, which 1252 accepts, so a lookalike arrow
    // must not slip in as a game code.
    QTest::newRow("1252 arrow") << QByteArray("windows-1252") << QStringLiteral("\u2192");
    QTest::newRow("866 section sign") << QByteArray("IBM866") << QStringLiteral("\u00A7");
    // NUL would end the entry there.
    QTest::newRow("437 NUL picture") << QByteArray("IBM437") << QStringLiteral("\u2400");
    QTest::newRow("437 euro") << QByteArray("IBM437") << QStringLiteral("\u20AC");
}

void tst_CodePages::charactersThePageLacksAreRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, character);
    const CodePage page(name);
    QVERIFY(!page.canEncode(character));
    // One character the page lacks is enough to refuse the whole text, even when what stands
    // before it can be encoded.
    QVERIFY(!page.canEncode(QStringLiteral("ok ") + character));
    // fromText does not report failure: it puts a question mark for the character. Code that
    // stores typed text has to ask canEncode first or the character is lost.
    QCOMPARE(page.fromText(character), QByteArray("?"));
}

void tst_CodePages::pagesAreFoundByTheirNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("converterName");
    QTest::newRow("number") << "437" << QByteArray("IBM437");
    // The number alone, the number after cp, and the converter's name all lead to the same page,
    // in capitals or small letters.
    QTest::newRow("cp") << "cp437" << QByteArray("IBM437");
    QTest::newRow("CP capitals") << "CP1252" << QByteArray("windows-1252");
    QTest::newRow("converter name") << "ibm850" << QByteArray("IBM850");
    QTest::newRow("windows name") << "Windows-1251" << QByteArray("windows-1251");
    QTest::newRow("unknown") << "xyz" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    // One digit away from 1252, so a lookup that matched only the start of a number would fail
    // here.
    QTest::newRow("a number of no page") << "1253" << QByteArray();
}

void tst_CodePages::pagesAreFoundByTheirNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, converterName);
    const std::optional<OfferedCodePage> page = quorvel::findOfferedCodePage(name);
    // An empty array stands for no page found, which lets the unknown names share one comparison
    // with the known ones.
    QCOMPARE(page ? QByteArray(page->converterName) : QByteArray(), converterName);
}

void tst_CodePages::conversionReencodesCharactersAndKeepsControlBytes()
{
    const CodePage windows("windows-1252");
    const CodePage dos("IBM437");
    // Typed in 1252: the letters move to their DOS bytes; 0x0D, the arrows, 0x1A, 0x1C and 0x7F are game
    // codes and stay.
    const quorvel::StringTable typed = tableOf({QByteArray("\xDC"
                                                           "bung f\xFCr Stra\xDF"
                                                           "e"),
                                                QByteArray("Fran\xE7"
                                                           "ais: d\xE9j\xE0 vu"),
                                                QByteArray("\x10\x11\x1E\x1F\r\x1A\x1C\x7F"), QByteArray()});
    const quorvel::Result<quorvel::StringTable> converted = quorvel::convertCodePage(typed, windows, dos);
    QVERIFY(converted);
    // Letters move by the character they stand for: 0xFC is U+00FC in 1252, which 437 holds at
    // 0x81. The empty entry must stay in its place, since dropping it would shift the index of
    // entries after it.
    QCOMPARE(converted.value(), tableOf({QByteArray("\x9A"
                                                    "bung f\x81r Stra\xE1"
                                                    "e"),
                                         QByteArray("Fran\x87"
                                                    "ais: d\x82j\x85 vu"),
                                         QByteArray("\x10\x11\x1E\x1F\r\x1A\x1C\x7F"), QByteArray()}));
    // And back.
    const quorvel::Result<quorvel::StringTable> back = quorvel::convertCodePage(converted.value(), dos, windows);
    QVERIFY(back);
    // The original returns byte for byte only because both pages hold all the letters used here.
    QCOMPARE(back.value(), typed);
}

void tst_CodePages::conversionFailsWholeOnACharacterTheTargetLacks()
{
    const CodePage windows("windows-1252");
    const CodePage dos("IBM437");
    // The euro sign has no byte in 437; 0x81 is undefined in 1252, read as the control character U+0081.
    const quorvel::Result<quorvel::StringTable> euro =
        quorvel::convertCodePage(tableOf({"fine", "5 \x80", "\x81"}), windows, dos);
    // Entries 1 and 2 both hold something 437 lacks. The error names the first, counting from
    // zero, and no partly converted table is returned.
    QVERIFY(!euro);
    QCOMPARE(euro.error().code, quorvel::ErrorCode::CharacterNotInCodePage);
    QCOMPARE(euro.error().description,
             QStringLiteral("entry 1 holds the character '\u20AC' (U+20AC), which code page 437 cannot hold"));
    // Tried apart from the euro sign, which would be reported first. Copying 0x81 unchanged, as is
    // done for 0x1A or 0x7F, would turn it into 437's letter U+00FC, so it has to fail.
    const quorvel::Result<quorvel::StringTable> control =
        quorvel::convertCodePage(tableOf({"fine", "\x81"}), windows, dos);
    QVERIFY(!control);
    // A control character is named by its code point alone, while the euro sign above is also
    // quoted.
    QCOMPARE(control.error().description,
             QStringLiteral("entry 1 holds the character U+0081, which code page 437 cannot hold"));
}

// This main creates no application object, so tests added here cannot rely on one or on its event
// loop. The moc file is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_APPLESS_MAIN(tst_CodePages)
#include "tst_CodePages.moc"
