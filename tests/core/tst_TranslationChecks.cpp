/*
 * Runs pairs of an original and its translation through checkTranslation and compares the problems
 * found, first by kind and then by the exact wording shown to the user. printfPlaceholders is
 * tested on its own, since the placeholder check depends on which parts of a text it picks out.
 * checkPlaceholders covers the narrower case where only the placeholders of an earlier text
 * matter. Lists are compared as a whole, so the order of the problems is part of what the tests
 * fix.
 */
#include "text/TranslationChecks.h"

#include <QTest>

using namespace quorvel;
using Kinds = QList<TranslationProblemKind>;

// The macro specializes a Qt template, so it stands outside all namespaces and names the enum in
// full.
Q_DECLARE_METATYPE(quorvel::TranslationProblemKind)

class tst_TranslationChecks : public QObject {
    Q_OBJECT
private slots:
    void problems_data();
    void problems();
    void placeholdersAsWritten_data();
    void placeholdersAsWritten();
    void descriptionsNameWhatDiffers();
    void descriptionsOfBytesAndSpaces_data();
    void descriptionsOfBytesAndSpaces();
    void placeholdersAloneAgainstAnEarlierText_data();
    void placeholdersAloneAgainstAnEarlierText();
};

void tst_TranslationChecks::problems_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("translation");
    // Problems are expected in a fixed order: placeholders, line breaks, arrows, length, then line
    // feeds, control bytes and spaces. A row that lists the right kinds in another order fails.
    QTest::addColumn<Kinds>("expected");

    const auto placeholders = TranslationProblemKind::Placeholders;
    const auto breaks = TranslationProblemKind::LineBreaks;
    const auto arrows = TranslationProblemKind::Arrows;
    const auto tooLong = TranslationProblemKind::TooLong;
    const auto feeds = TranslationProblemKind::LineFeeds;
    const auto controls = TranslationProblemKind::ControlBytes;
    const auto spaces = TranslationProblemKind::Spaces;

    QTest::newRow("equal") << QByteArray("%d tanks\r\x10") << QByteArray("%d tanks\r\x10") << Kinds{};
    QTest::newRow("translated, all kept")
        << QByteArray("%d units lost.\rRetry?") << QByteArray("%d Einheiten verloren.\rNochmal?") << Kinds{};
    QTest::newRow("placeholder dropped") << QByteArray("%d credits") << QByteArray("Credits") << Kinds{placeholders};
    QTest::newRow("placeholder added") << QByteArray("Credits") << QByteArray("%s Credits") << Kinds{placeholders};
    // Both placeholders are still there, but printf would now read the string argument as a number
    // and the number as a string, so their order counts.
    QTest::newRow("placeholders swapped") << QByteArray("%s has %d") << QByteArray("%d hat %s") << Kinds{placeholders};
    // Placeholders are compared as written: %02d and %2d take the same argument but print 5 as
    // "05" and " 5".
    QTest::newRow("width changed") << QByteArray("%3d.%02d") << QByteArray("%3d,%2d") << Kinds{placeholders};
    QTest::newRow("percent sign dropped") << QByteArray("100%%") << QByteArray("100") << Kinds{placeholders};
    QTest::newRow("a lone percent is no placeholder") << QByteArray("50%") << QByteArray("50 %") << Kinds{};
    QTest::newRow("line break dropped") << QByteArray("Line one\rLine two") << QByteArray("Zeile eins Zeile zwei")
                                        << Kinds{breaks};
    QTest::newRow("line break added") << QByteArray("One line") << QByteArray("Eine\rZeile") << Kinds{breaks};
    // Each arrow byte is counted by itself. One 10 is missing and one 11 is extra, which makes two
    // problems of the same kind.
    QTest::newRow("an arrow swapped for another")
        << QByteArray("\x10 Next") << QByteArray("\x11 Weiter") << Kinds{arrows, arrows};
    QTest::newRow("down arrow dropped") << QByteArray("\x1E Up \x1F Down") << QByteArray("\x1E Hoch Runter")
                                        << Kinds{arrows};
    // 37 characters against 20, where one and a half times the original allows 30.
    QTest::newRow("too long") << QByteArray("Mission accomplished")
                              << QByteArray("Der Einsatz wurde erfolgreich beendet") << Kinds{tooLong};
    // 15 is exactly 1.5 times 10. Only a translation longer than that is reported.
    QTest::newRow("exactly the factor is fine") << QByteArray(10, 'a') << QByteArray(15, 'b') << Kinds{};
    // 11 characters against 2 is far beyond the factor, but very short originals are exempt, as
    // their translations can hardly keep to it.
    QTest::newRow("short labels may grow") << QByteArray("No") << QByteArray("Nein, danke") << Kinds{};
    QTest::newRow("everything at once") << QByteArray("%d\r\x10 Start now!")
                                        << QByteArray("Jetzt sofort ganz schnell starten")
                                        << Kinds{placeholders, breaks, arrows, tooLong};
    // An empty translation is checked like any other text, so it is missing whatever the original
    // has. Nothing marks it as merely untranslated.
    QTest::newRow("empty translation") << QByteArray("%d\r") << QByteArray() << Kinds{placeholders, breaks};
    QTest::newRow("positional placeholders kept")
        << QByteArray("%1$s has %2$d") << QByteArray("%1$s hat %2$d") << Kinds{};
    // The games' printf takes its arguments in order: a position of its own is a placeholder that differs.
    QTest::newRow("positions in place of plain placeholders")
        << QByteArray("%s has %d") << QByteArray("%2$d hat %1$s") << Kinds{placeholders};
    // Two findings for one swapped byte: the 0D is missing and the 0A is extra.
    QTest::newRow("line feed for a line break")
        << QByteArray("Line one\rLine two") << QByteArray("Zeile eins\nZeile zwei") << Kinds{breaks, feeds};
    QTest::newRow("line feeds the original has too") << QByteArray("a\nb") << QByteArray("c\nd") << Kinds{};
    // The literal is split because a hex escape takes in all hex digits that follow: in one piece,
    // \x07 would run on into the B and the e of Bereit.
    QTest::newRow("terminal escape added")
        << QByteArray("Ready") << QByteArray("\x1B]0;x\x07" "Bereit") << Kinds{controls};
    // Two different control bytes still give a single problem. 7F counts as one although it lies
    // above the printable characters.
    QTest::newRow("tab and DEL added") << QByteArray("Ready") << QByteArray("Be\treit\x7F") << Kinds{controls};
    QTest::newRow("control bytes the original has") << QByteArray("\x01Ready") << QByteArray("\x01" "Bereit")
                                                    << Kinds{};
    // Only added control bytes are reported; losing one that the original has is no problem. Line
    // breaks and arrows, by contrast, are reported in both directions.
    QTest::newRow("a control byte dropped") << QByteArray("\x01Ready") << QByteArray("Bereit") << Kinds{};
    QTest::newRow("leading space dropped") << QByteArray(" Ready") << QByteArray("Bereit") << Kinds{spaces};
    QTest::newRow("trailing spaces added") << QByteArray("Ready") << QByteArray("Bereit  ") << Kinds{spaces};
    // The two ends are checked separately, so this gives one problem for each.
    QTest::newRow("spaces lost at both ends") << QByteArray(" Ready ") << QByteArray("Bereit") << Kinds{spaces, spaces};
    QTest::newRow("spaces inside change at will") << QByteArray("a b") << QByteArray("c  d") << Kinds{};
    // The tab is a control byte the original lacks, and it does not make up for the missing
    // leading space, hence both problems.
    QTest::newRow("a tab is no space") << QByteArray(" Ready") << QByteArray("\tBereit") << Kinds{controls, spaces};
}

void tst_TranslationChecks::problems()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, translation);
    QFETCH(Kinds, expected);
    Kinds kinds;
    for (const TranslationProblem& problem : checkTranslation(original, translation))
        kinds.append(problem.kind);
    QCOMPARE(kinds, expected);
}

void tst_TranslationChecks::placeholdersAsWritten_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("placeholders");
    QTest::newRow("none") << QByteArray("plain text") << QByteArrayList{};
    QTest::newRow("each conversion") << QByteArray("%d %i %u %x %X %o %c %s %f %e %g %p")
                                     << QByteArrayList{"%d", "%i", "%u", "%x", "%X", "%o",
                                                       "%c", "%s", "%f", "%e", "%g", "%p"};
    QTest::newRow("flags, width, precision, length")
        << QByteArray("%-5s|%+03d|%.2f|%*d|%ld|%lld|%hhx|%#x")
        << QByteArrayList{"%-5s", "%+03d", "%.2f", "%*d", "%ld", "%lld", "%hhx", "%#x"};
    QTest::newRow("time of a mission") << QByteArray("%3d.%02d") << QByteArrayList{"%3d", "%02d"};
    // %% takes no argument but is listed all the same. That is how a translation that drops one,
    // or writes a single percent sign in its place, is noticed.
    QTest::newRow("percent signs") << QByteArray("%% and %d%%") << QByteArrayList{"%%", "%d", "%%"};
    // A space is a valid printf flag and o is the octal conversion, so "% o" in "50% off" really
    // is a placeholder to printf. %y is no conversion, and the last percent sign has nothing after
    // it.
    QTest::newRow("not conversions") << QByteArray("50% off, %y, %") << QByteArrayList{"% o"};
}

void tst_TranslationChecks::placeholdersAsWritten()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, placeholders);
    QCOMPARE(printfPlaceholders(text), placeholders);
}

void tst_TranslationChecks::descriptionsNameWhatDiffers()
{
    // The original has 22 characters, counting %d as two and CR and 1F as one each. One and a half
    // times that is 33, and the translation has 41.
    const QList<TranslationProblem> problems = checkTranslation(
        QByteArray("%d of %d\r\x1F ready to go"), QByteArray("%d bereit, und das ist jetzt viel zu lang"));
    QCOMPARE(problems.size(), 4);
    QCOMPARE(problems.at(0).description,
             QStringLiteral("the placeholders differ: the original has %d %d, the translation %d"));
    QCOMPARE(problems.at(1).description, QStringLiteral("the original has 1 line breaks (byte 0D), the translation 0"));
    QCOMPARE(problems.at(2).description, QStringLiteral("the original has 1 arrow bytes 1F, the translation 0"));
    QCOMPARE(problems.at(3).description,
             QStringLiteral("the translation has 41 characters, more than 1.5 times the original's 22"));
}

void tst_TranslationChecks::descriptionsOfBytesAndSpaces_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("translation");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("positional placeholders")
        << QByteArray("%s has %d") << QByteArray("%2$d hat %1$s")
        << QStringList{QStringLiteral("the placeholders differ: the original has %s %d, the translation %2$d %1$s")};
    // A position may also belong to the star that takes the width from an argument. The 2$ has to
    // be read as part of the placeholder, or the two texts would look different without the
    // message showing why.
    QTest::newRow("a position on a star width")
        << QByteArray("%*d") << QByteArray("%*2$d")
        << QStringList{QStringLiteral("the placeholders differ: the original has %*d, the translation %*2$d")};
    QTest::newRow("line feed for a line break")
        << QByteArray("One\rTwo") << QByteArray("Eins\nZwei")
        << QStringList{QStringLiteral("the original has 1 line breaks (byte 0D), the translation 0"),
                       QStringLiteral("the translation has 1 line feeds (byte 0A), the original 0; the game breaks "
                                      "lines at 0D only")};
    // 07 is named although the original has one, because the translation has two: it is the number
    // of each byte that counts. The list is sorted by byte value, so 07 comes before the 1B that
    // stands first in the text.
    QTest::newRow("control bytes, each named once, in order")
        << QByteArray("\x07Ready") << QByteArray("\x1B[2J\x07\x07\x1B\x7F")
        << QStringList{QStringLiteral("the translation has control bytes the original lacks: 07 1B 7F")};
    // A long text is walked in blocks of bytes: control bytes first and last in a block and in the bytes
    // after the last whole block are each counted once.
    const QByteArray words(62, 'w');
    // 62 letters between two control bytes fill 64 bytes. The line breaks stand at offsets 0, 63,
    // 64 and 192, the arrow at 127 and the 7F at 193, so a byte skipped or counted twice at a
    // block's edge changes one of the numbers.
    const QByteArray longTranslation = '\r' + words + "\r\r" + words + '\x10' + QByteArray(64, 'w') + "\r\x7F";
    // The original is 301 bytes long so that the translation's 194 raise no problem of length,
    // which would add a line to the expected list.
    QTest::newRow("counts across a long text")
        << (QByteArray(300, 'o') + '\r') << longTranslation
        << QStringList{QStringLiteral("the original has 1 line breaks (byte 0D), the translation 4"),
                       QStringLiteral("the original has 0 arrow bytes 10, the translation 1"),
                       QStringLiteral("the translation has control bytes the original lacks: 7F")};
    QTest::newRow("spaces") << QByteArray("  Ready") << QByteArray("Bereit ")
                            << QStringList{QStringLiteral("the original has 2 leading spaces, the translation 0"),
                                           QStringLiteral("the original has 0 trailing spaces, the translation 1")};
}

void tst_TranslationChecks::descriptionsOfBytesAndSpaces()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, translation);
    QFETCH(QStringList, descriptions);
    QStringList found;
    for (const TranslationProblem& problem : checkTranslation(original, translation))
        found.append(problem.description);
    // Compares the complete wording, including the order of the lines, so a changed message text
    // has to be changed here too.
    QCOMPARE(found, descriptions);
}

void tst_TranslationChecks::placeholdersAloneAgainstAnEarlierText_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("problem");
    // The line break and the arrow are gone and the text is much longer. checkTranslation would
    // report these, but checkPlaceholders looks only at the %d, which is still there.
    QTest::newRow("placeholder kept, all else changed")
        << QByteArray("%d\r\x10 left") << QByteArray("Noch %d Einheiten, viel mehr Text als vorher") << false;
    QTest::newRow("placeholder dropped") << QByteArray("Time %3d.%02d") << QByteArray("Zeit %3d") << true;
    // Also a difference when something is added: the earlier text has no %%, and the new one has.
    QTest::newRow("percent sign added") << QByteArray("100") << QByteArray("100%%") << true;
}

void tst_TranslationChecks::placeholdersAloneAgainstAnEarlierText()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, text);
    QFETCH(bool, problem);
    const std::optional<TranslationProblem> found = checkPlaceholders(earlier, text);
    QCOMPARE(found.has_value(), problem);
    // An empty optional is the right result in the first row, so the kind is looked at only when
    // there is one.
    if (found)
        QCOMPARE(found->kind, TranslationProblemKind::Placeholders);
}

QTEST_GUILESS_MAIN(tst_TranslationChecks)
#include "tst_TranslationChecks.moc"
