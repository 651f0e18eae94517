/*
 * Checks two pieces of the speller: how a text is cut into words, and which language a table's
 * file name stands for. Each _data slot fills a table of rows, and QTest runs the slot of the same
 * name once for every row, which fetches its columns and compares. The words are expected as text,
 * so the spans from spellingWords are first cut out of the input; one further test compares the
 * raw start and length values. Nothing is shared between rows.
 */
#include "spelling/SpellingLanguages.h"
#include "spelling/SpellingWords.h"

#include <QTest>

using namespace quorvel;

class tst_SpellingWords : public QObject {
    Q_OBJECT
private slots:
    void wordsOfText_data();
    void wordsOfText();
    void spansCountCodeUnits();
    void languageForTableName_data();
    void languageForTableName();
};

void tst_SpellingWords::wordsOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("plain words") << u"Build the tank."_qs << QStringList{"Build", "the", "tank"};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("punctuation only") << u"... !? -- ''"_qs << QStringList{};
    QTest::newRow("integer placeholder") << u"%d units lost"_qs << QStringList{"units", "lost"};
    QTest::newRow("width and precision") << u"Time %3d.%02d left"_qs << QStringList{"Time", "left"};
    QTest::newRow("left-aligned and positional") << u"%-5s and %1$s, %2$-3d"_qs << QStringList{"and"};
    QTest::newRow("long and star width") << u"%ld %*d %.*s %hhx cash"_qs << QStringList{"cash"};
    // Both percent signs go together. Were the second read on its own, "% d" would pass for a
    // placeholder and leave "one".
    QTest::newRow("escaped percent") << u"100%% done"_qs << QStringList{"done"};
    // In printf terms "% o" is a placeholder with the space flag, which would leave "ff"; the word
    // has to stay whole.
    QTest::newRow("lone percent") << u"50% off"_qs << QStringList{"off"};
    QTest::newRow("space flag") << u"% d units, % 5s"_qs << QStringList{"units"};
    QTest::newRow("placeholder before a word") << u"%sCredits"_qs << QStringList{"Credits"};
    QTest::newRow("placeholder after a word") << u"Credits%s"_qs << QStringList{"Credits"};
    QTest::newRow("numbers") << u"Mission 12 of 3.5, 1,000"_qs << QStringList{"Mission", "of"};
    // A digit takes the whole run out: MK2 gives no "MK" and 2nd no "nd".
    QTest::newRow("words holding digits") << u"MK2 tanks at B52 2nd"_qs << QStringList{"tanks", "at"};
    QTest::newRow("apostrophe inside, quotes around")
        << u"don't 'quote' Sarah's"_qs << QStringList{"don't", "quote", "Sarah's"};
    QTest::newRow("typographic apostrophe") << u"l\u2019unité"_qs << QStringList{u"l\u2019unité"_qs};
    // A hyphen joins when it stands alone between two letters, so two in a row part "a" from "b".
    QTest::newRow("hyphen inside, dashes around")
        << u"well-known -edge- word- a--b"_qs << QStringList{"well-known", "edge", "word", "a", "b"};
    QTest::newRow("line break glyph between words") << u"Hello\u21B5World"_qs << QStringList{"Hello", "World"};
    QTest::newRow("arrow glyphs") << u"\u25BANext\u25C4 \u25B2Up\u25BC"_qs << QStringList{"Next", "Up"};
    QTest::newRow("control pictures") << u"Press\u2401\u2402now\u2421"_qs << QStringList{"Press", "now"};
    QTest::newRow("letters of the code pages") << u"Größe café Ærø"_qs << QStringList{"Größe", "café", "Ærø"};
    QTest::newRow("combining accent") << u"cafe\u0301 bar"_qs << QStringList{u"cafe\u0301"_qs, "bar"};
    QTest::newRow("Cyrillic") << u"Танк готов"_qs << QStringList{u"Танк"_qs, u"готов"_qs};
    QTest::newRow("a word holding a placeholder") << u"Ex%dtra"_qs << QStringList{"Ex", "tra"};
    QTest::newRow("lone surrogate") << u"ab"_qs + QChar(0xD800) + u"cd"_qs << QStringList{"ab", "cd"};
}

void tst_SpellingWords::wordsOfText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);

    QStringList found;
    for (const WordSpan& span : spellingWords(text))
        found.append(text.sliced(span.start, span.length));
    QCOMPARE(found, words);
}

void tst_SpellingWords::spansCountCodeUnits()
{
    // A letter beyond the first plane takes two code units, which the span covers whole; the word after it
    // starts where the editor's cursor positions put it.
    const QString text = QString::fromUcs4(U"\U0001D400bc de");
    // The letter is units 0 and 1, b and c are 2 and 3, the space is 4. Counted in characters the
    // spans would be {0, 3} and {4, 2}. The outer parentheses keep the macro from splitting the
    // list at its commas.
    QCOMPARE(spellingWords(text), (QList<WordSpan>{{0, 4}, {5, 2}}));
}

void tst_SpellingWords::languageForTableName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("language");

    QTest::newRow("German") << "/games/cc/CONQUER.GER"
                            << "de_DE";
    QTest::newRow("French, small letters") << "conquer.fre"
                                           << "fr_FR";
    QTest::newRow("English") << "CONQUER.ENG"
                             << "en_US";
    QTest::newRow("American") << "data/conquer.Us"
                              << "en_US";
    QTest::newRow("other extension") << "CONQUER.ITA"
                                     << "";
    QTest::newRow("extension as a folder name") << "tables.ger/conquer"
                                                << "";
    QTest::newRow("no extension") << "conquer"
                                  << "";
    // The name after the colon decides, not the archive's own .MIX.
    QTest::newRow("member of an archive") << "/games/LOCAL.MIX:CONQUER.FRE"
                                          << "fr_FR";
}

void tst_SpellingWords::languageForTableName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, language);
    // Qualified because the slot has the same name and would be found first inside the class.
    QCOMPARE(quorvel::languageForTableName(fileName), language);
}

QTEST_GUILESS_MAIN(tst_SpellingWords)
#include "tst_SpellingWords.moc"
