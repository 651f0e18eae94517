/*
 * Checks the word search of entries, wildcards and lists included, against a slow second reading
 * of the same rules written out here. The free functions form that reading: one judges whether a
 * list names a byte, one whether a word is valid, and a recursive matcher builds on the list
 * reading, so it must be given valid words. Table rows pin both readings to the same expected
 * results, and after that the random tests use the slow one as their measure. Longer words and
 * texts, too costly for backtracking, are measured by plain loops over fixed-width elements
 * instead. Words enter either as bytes or as typed text with a code page, and are folded before
 * their validity is judged, because folding can turn a range around.
 */
#include "text/ByteFinder.h"
#include "text/CaseFold.h"
#include "text/CodePage.h"
#include "text/EntryMatcher.h"
#include "text/WordPattern.h"

#include <QRandomGenerator>
#include <QTest>

#include <bitset>
#include <optional>
#include <vector>

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// Unscoped, so that the values go into the int columns of the test tables and compare with them
// directly. Invalid means that compiling must fail; NoMatch means that the word compiles but does
// not find the entry.
enum Outcome { NoMatch = 0, Match = 1, Invalid = 2 };

// The rules read plainly, for comparison on small inputs: what a list names, which words are valid, and a
// backtracking matcher that tries every cut of the text.

// Whether the body of a list (the bytes between '[' and the first ']') names the byte; nothing when a range
// in it runs from a higher to a lower code.
std::optional<bool> referenceListNames(const char* body, const char* close, unsigned char byte)
{
    // The caller passes a body without its brackets, so an empty body has body equal to close and
    // nothing is read from it.
    const char* item = body;
    // The '!' negates as the first byte alone; in [a!] it is reached by the loop below and names
    // itself.
    const bool negated = item < close && *item == '!';
    if (negated)
        ++item;
    // A '-' first (after the '!') or last names itself; any other, between two bytes, makes a range.
    const char* first = item;
    // Starts out false, so the body "!" leaves it false and the negation turns the answer to true:
    // [!] takes any byte.
    bool named = false;
    while (item < close) {
        // A range needs three bytes before the close. In "--0" the first '-' is at the start and
        // names itself; at the second one item + 2 equals close, so it is single too, and so is
        // '0'. In "+--" the '+' is followed by '-' and one more byte, which makes the range 0x2B
        // to 0x2D.
        const bool rangeHere = item + 2 < close && item[1] == '-' && !(item == first && *item == '-');
        if (rangeHere) {
            const auto low = static_cast<unsigned char>(item[0]);
            const auto high = static_cast<unsigned char>(item[2]);
            // Returned whatever byte was asked about and even if an earlier item already named it,
            // so whether there is an answer at all depends on the list alone. referenceValid
            // relies on that.
            if (high < low)
                return std::nullopt;
            named = named || (byte >= low && byte <= high);
            // Both ends and the '-' are used up together, so in "0-3x" the next item is the single
            // 'x'.
            item += 3;
        } else {
            named = named || byte == static_cast<unsigned char>(*item);
            ++item;
        }
    }
    // With a '!' the answer is reversed: for "!a" the byte 'a' gives true != true, which is false,
    // and 'b' gives false != true, which is true.
    return named != negated;
}

// Whether the rules accept the word: every '[' has a ']' after it, and no list holds a range that runs
// from a higher to a lower code.
bool referenceValid(const QByteArray& pattern)
{
    // Walks the word once, jumping from each '[' to the ']' that closes it. A ']' met outside a
    // list is an ordinary byte and needs no partner.
    const char* end = pattern.constEnd();
    for (const char* at = pattern.constBegin(); at != end; ++at) {
        if (*at != '[')
            continue;
        // The search starts right after the '[', so in "[]]" the first ']' closes an empty list
        // and the second stands for itself.
        const char* close = std::find(at + 1, end, ']');
        // The 0 is an arbitrary byte. The '!' before the call asks whether the optional is empty,
        // not whether the byte is named, so a list that does not name 0 still counts as valid.
        if (close == end || !referenceListNames(at + 1, close, 0))
            return false;
        // The loop's own step then passes the ']'. Any '[' inside the list is skipped this way,
        // which makes "[[]" a valid list that names '['.
        at = close;
    }
    return true;
}

// Whether the whole text matches the whole of a valid pattern.
bool referenceMatch(const char* text, const char* textEnd, const char* pattern, const char* patternEnd)
{
    // A used-up pattern matches a used-up text and nothing else, which anchors the match at the
    // end; the start is anchored because the first call begins at the first byte.
    if (pattern == patternEnd)
        return text == textEnd;
    const char p = *pattern;
    if (p == '*') {
        // The star is given no byte, then one, then two, up to the whole rest, and the remaining
        // pattern is tried after each. The work multiplies with each further star, so this suits
        // short inputs alone.
        for (const char* rest = text;; ++rest) {
            if (referenceMatch(rest, textEnd, pattern + 1, patternEnd))
                return true;
            // Tested after the attempt, so the empty rest is tried as well; otherwise "a*" would
            // not match "a".
            if (rest == textEnd)
                return false;
        }
    }
    if (p == '[') {
        // The pattern must have passed referenceValid: then a ']' is there to be found, and the
        // value() below has a value to return instead of throwing.
        const char* close = std::find(pattern + 1, patternEnd, ']');
        // An empty list takes no byte and the match goes on behind it, so "a[]b" matches "ab".
        // This must come before the test for the end of the text, since "[]" also matches an empty
        // text.
        if (close == pattern + 1)
            return referenceMatch(text, textEnd, close + 1, patternEnd);
        // A list that is not empty takes exactly one byte, a negated one too: "[!a]" does not
        // match an empty text.
        return text != textEnd && referenceListNames(pattern + 1, close, static_cast<unsigned char>(*text)).value() &&
               referenceMatch(text + 1, textEnd, close + 1, patternEnd);
    }
    // What is left by now, '?', '#' or a literal, takes one byte, so an ended text fails here and
    // *text below is not read past the end.
    if (text == textEnd)
        return false;
    // A '#' takes a digit and not itself. The bytes ']', '!' and '-' have no branch of their own
    // outside a list and compare as literals.
    const bool one = p == '?' || (p == '#' ? (*text >= '0' && *text <= '9') : *text == p);
    return one && referenceMatch(text + 1, textEnd, pattern + 1, patternEnd);
}

bool referenceMatches(const QByteArray& text, const QByteArray& pattern)
{
    return referenceMatch(text.constData(), text.constData() + text.size(), pattern.constData(),
                          pattern.constData() + pattern.size());
}

// The text as a search prepares it: with match case off, every byte lower-cased on its own.
QByteArray prepared(const QByteArray& text, bool matchCase)
{
    // The fold goes over the whole word, list contents and range ends included. With match case
    // off "[Z-a]" becomes "[z-a]", a range from 0x7A down to 0x61, so validity has to be judged on
    // the prepared word.
    QByteArray out = text;
    if (!matchCase) {
        for (char& byte : out)
            byte = static_cast<char>(CaseFold::standard().lower(static_cast<unsigned char>(byte)));
    }
    return out;
}

// The entry rule on a valid word: the prepared entry equals the prepared word, or the word matches some
// stretch of it.
bool referenceEntryMatches(const QByteArray& entry, const QByteArray& word, bool matchCase)
{
    const QByteArray preparedEntry = prepared(entry, matchCase);
    const QByteArray preparedWord = prepared(word, matchCase);
    // The equality is needed because wildcards do not take themselves: the word "x#" wants a digit
    // after the x, yet finds the entry "x#". The stars on either side turn a match of the whole
    // text into one of some stretch.
    return preparedEntry == preparedWord || referenceMatches(preparedEntry, '*' + preparedWord + '*');
}

// Where the prepared word first occurs in the prepared entry as plain bytes: 1 for the first byte, 0 when
// it does not occur.
int referencePosition(const QByteArray& entry, const QByteArray& word, bool matchCase)
{
    // indexOf gives -1 when nothing is found, which the added 1 turns into 0. An empty word is
    // found at the first byte and gives 1.
    return int(prepared(entry, matchCase).indexOf(prepared(word, matchCase))) + 1;
}

} // namespace

// Qt Test runs each private slot as a test; where a slot of the same name ending in _data exists,
// it is called first to fill the rows, and the test then runs once per row. The class has no
// fields, so no test depends on what another one left behind.
class tst_EntryMatcher : public QObject {
    Q_OBJECT
private slots:
    void entryRule_data();
    void entryRule();
    void wholePattern_data();
    void wholePattern();
    void markOfAFoundEntry_data();
    void markOfAFoundEntry();
    void typedWordInACodePage_data();
    void typedWordInACodePage();
    void messagesShowTheWordAsTyped_data();
    void messagesShowTheWordAsTyped();
    void foldingFollowsTheCodePage();
    void agreesWithBacktrackingOnRandomWords();
    void byteFinderAgreesWithFind();
    void hostileWordStaysLinear();
    void rareLetterFoundAtEveryPlace_data();
    void rareLetterFoundAtEveryPlace();
    void longSegmentsFailingDeepStayExact_data();
    void longSegmentsFailingDeepStayExact();
    void longSegmentsAgreeWithElementByElement();
};

// The position column is the place of the word as plain bytes, counted from 1, and is independent
// of the outcome: a word can match through a wildcard with position 0, or stand in the entry
// literally without matching.
void tst_EntryMatcher::entryRule_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("position");

    QTest::newRow("star, empty entry") << QByteArray("*") << QByteArray("") << false << int(Match) << 0;
    QTest::newRow("star, any entry") << QByteArray("*") << QByteArray("abc") << true << int(Match) << 0;
    // Stars and empty lists can all take nothing, so together they still match an empty entry.
    QTest::newRow("stars and [] only, empty entry") << QByteArray("[]**[]") << QByteArray() << true << int(Match) << 0;
    QTest::newRow("question mark, empty entry") << QByteArray("?") << QByteArray() << false << int(NoMatch) << 0;
    QTest::newRow("question mark, one char") << QByteArray("?") << QByteArray("z") << false << int(Match) << 0;
    QTest::newRow("hash, no digit") << QByteArray("#") << QByteArray("abc") << false << int(NoMatch) << 0;
    QTest::newRow("hash, a digit") << QByteArray("#") << QByteArray("ab7") << false << int(Match) << 0;
    QTest::newRow("x#, x and a digit") << QByteArray("x#") << QByteArray("tax9") << false << int(Match) << 0;
    QTest::newRow("x#, the entry itself") << QByteArray("x#") << QByteArray("x#") << false << int(Match) << 1;
    // The bytes "x#" stand at place 2, but the entry is not equal to the word and no digit follows
    // the x, so there is a position without a match.
    QTest::newRow("x#, among others") << QByteArray("x#") << QByteArray("ax#b") << false << int(NoMatch) << 2;
    QTest::newRow("[*], a star") << QByteArray("[*]") << QByteArray("a*b") << false << int(Match) << 0;
    QTest::newRow("[*], no star") << QByteArray("[*]") << QByteArray("ab") << false << int(NoMatch) << 0;
    QTest::newRow("[?], a question mark") << QByteArray("[?]") << QByteArray("why?") << false << int(Match) << 0;
    QTest::newRow("[?], none") << QByteArray("[?]") << QByteArray("why") << false << int(NoMatch) << 0;
    QTest::newRow("[A-Z] folded, upper entry") << QByteArray("[A-Z]") << QByteArray("Q") << false << int(Match) << 0;
    // With match case on the range stays 0x41 to 0x5A, and 'q' is 0x71.
    QTest::newRow("[A-Z] match case, lower entry")
        << QByteArray("[A-Z]") << QByteArray("q") << true << int(NoMatch) << 0;
    QTest::newRow("[A-Z], no letter") << QByteArray("[A-Z]") << QByteArray("42!") << false << int(NoMatch) << 0;
    QTest::newRow("b?d in bed") << QByteArray("b?d") << QByteArray("bed") << false << int(Match) << 0;
    QTest::newRow("[!a], only a") << QByteArray("[!a]") << QByteArray("aaa") << false << int(NoMatch) << 0;
    QTest::newRow("[!a], another") << QByteArray("[!a]") << QByteArray("aab") << false << int(Match) << 0;
    QTest::newRow("[!], any char") << QByteArray("[!]") << QByteArray("q") << false << int(Match) << 0;
    QTest::newRow("hyphen first") << QByteArray("[-a]") << QByteArray("x-y") << false << int(Match) << 0;
    // Read as a range from '-' (0x2D) to 'a' (0x61), the list would take '0' (0x30), so this row
    // tells the two readings apart.
    QTest::newRow("hyphen first, no range up to a")
        << QByteArray("[-a]") << QByteArray("0") << false << int(NoMatch) << 0;
    // [--0] names '-' and '0': read as the range '-' to '0' it would take the '.' and '/' between them.
    QTest::newRow("[--0], the hyphen") << QByteArray("[--0]") << QByteArray("-") << false << int(Match) << 0;
    QTest::newRow("[--0], the 0") << QByteArray("[--0]") << QByteArray("0") << false << int(Match) << 0;
    QTest::newRow("[--0], no range from the hyphen")
        << QByteArray("[--0]") << QByteArray("./") << false << int(NoMatch) << 0;
    QTest::newRow("hyphen first, after !") << QByteArray("[!-]") << QByteArray("-") << false << int(NoMatch) << 0;
    QTest::newRow("[!-a], only - and a") << QByteArray("[!-a]") << QByteArray("-a") << false << int(NoMatch) << 0;
    QTest::newRow("[!-a], another") << QByteArray("[!-a]") << QByteArray("-ab") << false << int(Match) << 0;
    // The '.' (0x2E) lies between '-' and '0'. A negated range would refuse it, while a list that
    // excludes just the two bytes takes it.
    QTest::newRow("[!--0], no range after !") << QByteArray("[!--0]") << QByteArray(".") << false << int(Match) << 0;
    QTest::newRow("[!--0], only - and 0") << QByteArray("[!--0]") << QByteArray("-0") << false << int(NoMatch) << 0;
    // The '+' is 0x2B and the '-' 0x2D, so the ',' at 0x2C is found only if the second '-' is the
    // end of a range.
    QTest::newRow("hyphen ending a range") << QByteArray("[+--]") << QByteArray(",") << false << int(Match) << 0;
    QTest::newRow("hyphen last") << QByteArray("[a-]") << QByteArray("-") << false << int(Match) << 0;
    QTest::newRow("hyphen last, no range") << QByteArray("[a-]") << QByteArray("b") << false << int(NoMatch) << 0;
    QTest::newRow("range then char") << QByteArray("[0-3x]") << QByteArray("x") << false << int(Match) << 0;
    QTest::newRow("range end included") << QByteArray("[0-3]") << QByteArray("3") << false << int(Match) << 0;
    QTest::newRow("range, past the end") << QByteArray("[0-3]") << QByteArray("4") << false << int(NoMatch) << 0;
    QTest::newRow("[] dropped") << QByteArray("a[]b") << QByteArray("xaby") << false << int(Match) << 0;
    // As a pattern the word is "ab", which this entry does not contain; the match comes from the
    // entry being equal to the word, which also gives position 1.
    QTest::newRow("[] word equals entry") << QByteArray("a[]b") << QByteArray("a[]b") << false << int(Match) << 1;
    QTest::newRow("[] then ]") << QByteArray("[]]") << QByteArray("a]") << false << int(Match) << 0;
    QTest::newRow("! inside a list") << QByteArray("[a!]") << QByteArray("hey!") << false << int(Match) << 0;
    QTest::newRow("! inside a list, not named")
        << QByteArray("[a!]") << QByteArray("hey") << false << int(NoMatch) << 0;
    QTest::newRow("[ inside a list") << QByteArray("[[]") << QByteArray("a[") << false << int(Match) << 0;
    QTest::newRow("] ! - outside lists") << QByteArray("]!-") << QByteArray("x]!-") << false << int(Match) << 2;
    // An invalid word still has a position here, because the reference position is a plain byte
    // search and is compared before anything is compiled.
    QTest::newRow("unclosed [") << QByteArray("a[b") << QByteArray("a[b") << false << int(Invalid) << 1;
    QTest::newRow("range high to low") << QByteArray("[z-a]") << QByteArray("m") << true << int(Invalid) << 0;
    // From 'Z' (0x5A) to 'a' (0x61) the range rises and holds '_' (0x5F). The next row folds the
    // 'Z' to 'z' (0x7A), and the same word becomes invalid.
    QTest::newRow("range valid only with case") << QByteArray("[Z-a]") << QByteArray("_") << true << int(Match) << 0;
    QTest::newRow("range folded high to low") << QByteArray("[Z-a]") << QByteArray("_") << false << int(Invalid) << 0;
    QTest::newRow("capitals find lower") << QByteArray("TANK") << QByteArray("a tank") << false << int(Match) << 3;
    QTest::newRow("lower finds capitals") << QByteArray("tank") << QByteArray("A TANK") << false << int(Match) << 3;
    QTest::newRow("match case, lower vs capitals")
        << QByteArray("tank") << QByteArray("TANK") << true << int(NoMatch) << 0;
    QTest::newRow("match case, exact") << QByteArray("Tank") << QByteArray("Big Tank") << true << int(Match) << 5;
    QTest::newRow("repeated word, first place") << QByteArray("ab") << QByteArray("xabyab") << false << int(Match) << 2;
    QTest::newRow("wildcards are plain for position")
        << QByteArray("a?") << QByteArray("ba?") << true << int(Match) << 2;
    QTest::newRow("accented capital folds")
        << QByteArray("\xc9t\xc9") << QByteArray("\xe9t\xe9") << false << int(Match) << 1;
    // The two bytes are 0x60 apart, not the 0x20 between ASCII capitals and small letters, so a
    // fold that adds a fixed distance fails here.
    QTest::newRow("y diaeresis folds across the table")
        << QByteArray("\xff") << QByteArray("\x9f") << false << int(Match) << 1;
    // Both ends fold, to 0xE0 and 0xFD, and the entry's 0xC9 becomes 0xE9, which lies between
    // them.
    QTest::newRow("accented range folded")
        << QByteArray("[\xc0-\xdd]") << QByteArray("caf\xc9") << false << int(Match) << 0;
    // Long entries are searched in folded chunks of 512 bytes; the word may straddle two of them.
    QTest::newRow("word across folded chunks")
        << QByteArray("tank") << (QByteArray(510, 'x') + "TaNk" + QByteArray(600, 'x')) << false << int(Match) << 511;
    QTest::newRow("word at the end of a long entry")
        << QByteArray("tank") << (QByteArray(1500, 'x') + "TANK") << false << int(Match) << 1501;
    // The entry breaks off one letter before the word is complete, so a search must not count a
    // partial fit at the end of the text.
    QTest::newRow("word not in a long entry")
        << QByteArray("tank") << (QByteArray(1500, 'x') + "TAN") << false << int(NoMatch) << 0;
    // A word longer than half a chunk is looked for in the entry folded whole.
    QTest::newRow("long word, any case") << (QByteArray(300, 'q') + "TANK")
                                         << (QByteArray(100, 'z') + QByteArray(300, 'Q') + "tank") << false
                                         << int(Match) << 101;
    // The word needs 300 times 'q' before "tank"; the entry has 299, and the byte before those is
    // a 'z'.
    QTest::newRow("long word, one letter short")
        << (QByteArray(300, 'q') + "TANK") << (QByteArray(100, 'z') + QByteArray(299, 'Q') + "tank") << false
        << int(NoMatch) << 0;
    // The 'b' at offsets 3 and 5 is followed by an 'x'; only the one at offset 7 has a 'c' behind
    // it, so a search must go on after the first 'b' that fails.
    QTest::newRow("star then literal jump")
        << QByteArray("a*bc") << QByteArray("xxabxbxbcx") << true << int(Match) << 0;
    // The two "ab" fit at offsets 0 and 2, and the last star then has to take " aba" to reach the
    // 'c' at offset 8.
    QTest::newRow("last star takes more")
        << QByteArray("ab*ab*c") << QByteArray("abab abac") << true << int(Match) << 0;
    // Both letters occur, but the 'a' comes before the 'c', and a star does not look backwards.
    QTest::newRow("segments in order") << QByteArray("c*a") << QByteArray("a c") << true << int(NoMatch) << 0;
}

void tst_EntryMatcher::entryRule()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, entry);
    QFETCH(bool, matchCase);
    QFETCH(int, outcome);
    QFETCH(int, position);

    // The rows pin the reference too: the random words below are checked against it.
    QCOMPARE(referencePosition(entry, word, matchCase), position);
    // Judged on the prepared word, since a range may be valid as typed and run backwards once
    // folded.
    QCOMPARE(referenceValid(prepared(word, matchCase)), outcome != Invalid);
    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase);
    if (outcome == Invalid) {
        QVERIFY(!matcher.ok());
        QCOMPARE(matcher.error().code, ErrorCode::InvalidPattern);
        QVERIFY(!matcher.error().description.isEmpty());
        // A failed result has no matcher to ask, so the checks below must not be reached.
        return;
    }
    // The message asks for error() only if compiling failed, so a successful result is never asked
    // for an error it does not have.
    QVERIFY2(matcher.ok(), qPrintable(matcher.ok() ? QString() : matcher.error().description));
    QCOMPARE(referenceEntryMatches(entry, word, matchCase), outcome == Match);
    QCOMPARE(matcher.value().preparedWord(), prepared(word, matchCase));
    QCOMPARE(matcher.value().matches(entry), outcome == Match);
    // An entry can be matched directly or be prepared first and matched afterwards; the two ways
    // must give the same answer.
    QCOMPARE(matcher.value().matchesPrepared(matcher.value().prepare(entry)), outcome == Match);
    QCOMPARE(matcher.value().findWordPosition(entry), position);
}

// These rows test the pattern below EntryMatcher: it must cover the whole text, bytes are taken as
// they are without folding, and there is no rule that a text equal to the word matches.
void tst_EntryMatcher::wholePattern_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("outcome");

    QTest::newRow("both empty") << QByteArray() << QByteArray() << int(Match);
    QTest::newRow("empty pattern, text") << QByteArray("a") << QByteArray() << int(NoMatch);
    QTest::newRow("star, empty text") << QByteArray() << QByteArray("*") << int(Match);
    QTest::newRow("anchored start") << QByteArray("xab") << QByteArray("ab*") << int(NoMatch);
    QTest::newRow("anchored end") << QByteArray("abx") << QByteArray("*ab") << int(NoMatch);
    // The star has to take the first "bc" so that the tail can be the one that ends the text;
    // stopping at the first fit would leave two bytes over.
    QTest::newRow("last star extends") << QByteArray("abcbc") << QByteArray("a*bc") << int(Match);
    // The same pattern fails here because an 'x' follows the last "bc" and nothing in the pattern
    // can take it.
    QTest::newRow("tail must end the text") << QByteArray("abxbcx") << QByteArray("a*bc") << int(NoMatch);
    // The head "ab" and the tail "ba" need four bytes together, and the text has three; the middle
    // 'b' may not serve both.
    QTest::newRow("head and tail overlap") << QByteArray("aba") << QByteArray("ab*ba") << int(NoMatch);
    QTest::newRow("three segments") << QByteArray("aXbYc") << QByteArray("a*b*c") << int(Match);
    QTest::newRow("exact length, no star") << QByteArray("abc") << QByteArray("a?") << int(NoMatch);
    QTest::newRow("invalid") << QByteArray("abc") << QByteArray("[c-a]") << int(Invalid);
}

void tst_EntryMatcher::wholePattern()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, pattern);
    QFETCH(int, outcome);

    QCOMPARE(referenceValid(pattern), outcome != Invalid);
    const Result<WordPattern> compiled = WordPattern::compile(pattern);
    QCOMPARE(compiled.ok(), outcome != Invalid);
    // From here on value() is used, which an invalid pattern does not have; the line above has
    // already checked that the failure was expected.
    if (!compiled)
        return;
    QCOMPARE(compiled.value().matches(text), outcome == Match);
    QCOMPARE(referenceMatches(text, pattern), outcome == Match);
}

// The start counts from 0, as an offset into the entry, unlike the positions of the entry rule,
// which count from 1.
void tst_EntryMatcher::markOfAFoundEntry_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("plain word, any case")
        << QByteArray("TANK") << QByteArray("A Tank tank") << qsizetype(2) << qsizetype(4);
    QTest::newRow("? through the pattern") << QByteArray("b?d") << QByteArray("a bed") << qsizetype(2) << qsizetype(3);
    // The leftmost start wins over the shorter stretch: from the 't' at 0 the first 'k' is at 7,
    // which gives length 8, although "tank" at 4 has just four bytes.
    QTest::newRow("shortest at the leftmost place")
        << QByteArray("t*k") << QByteArray("the tank, the tank") << qsizetype(0) << qsizetype(8);
    // The star can take bytes from the very beginning, so the leftmost start is 0 and the mark
    // runs through the final 'k', six bytes in all.
    QTest::newRow("leading star starts at 0")
        << QByteArray("*nk") << QByteArray("a tank") << qsizetype(0) << qsizetype(6);
    QTest::newRow("digit") << QByteArray("#") << QByteArray("ab12") << qsizetype(2) << qsizetype(1);
    QTest::newRow("list") << QByteArray("[xyz]") << QByteArray("a Z") << qsizetype(2) << qsizetype(1);
    // As a pattern the word finds nothing here, for lack of a digit; the entry is found by
    // equality, so the mark covers all of it.
    QTest::newRow("equal through the word itself")
        << QByteArray("x#") << QByteArray("x#") << qsizetype(0) << qsizetype(2);
    // The shortest stretch a lone star matches is the empty one, hence length 0.
    QTest::newRow("only a star: caret at the start")
        << QByteArray("*") << QByteArray("abc") << qsizetype(0) << qsizetype(0);
}

void tst_EntryMatcher::markOfAFoundEntry()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, entry);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);

    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, false);
    QVERIFY(matcher.ok());
    // Each row has to be a found entry, since a mark of {0, 0} would otherwise not tell a match of
    // nothing from no match.
    QVERIFY(matcher.value().matches(entry));
    QCOMPARE(matcher.value().markFor(entry), (WordPattern::Stretch{start, length}));
}

// Here the word is typed text, and the code page decides which byte each character stands for; the
// entry is given in bytes of that page.
void tst_EntryMatcher::typedWordInACodePage_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("matches");

    // A character the page cannot hold names nothing inside a list, so the rest of the list still counts.
    QTest::newRow("list, the other character")
        << QByteArray("windows-1252") << u"[\u03A9a]"_s << QByteArray("a") << true << true;
    QTest::newRow("list, folded") << QByteArray("windows-1252") << u"[\u03A9a]"_s << QByteArray("xA") << false << true;
    QTest::newRow("list, no other character")
        << QByteArray("windows-1252") << u"[\u03A9a]"_s << QByteArray("b") << true << false;
    // Converted to bytes first, the character would have been a '?' and found one.
    QTest::newRow("list of only such a character")
        << QByteArray("windows-1252") << u"[\u03A9]"_s << QByteArray("?") << true << false;
    QTest::newRow("list, not a question mark")
        << QByteArray("windows-1252") << u"[\u03A9a]"_s << QByteArray("?") << true << false;
    // The excluded character has no byte in the page, so the list excludes nothing and takes the
    // '?' like any other byte.
    QTest::newRow("negation, a question mark too")
        << QByteArray("windows-1252") << u"[!\u03A9]"_s << QByteArray("?") << true << true;
    QTest::newRow("negation, any character")
        << QByteArray("windows-1252") << u"[!\u03A9]"_s << QByteArray("q") << true << true;
    QTest::newRow("negation, still one character")
        << QByteArray("windows-1252") << u"[!\u03A9]"_s << QByteArray() << true << false;
    // Match case is off, so the entry is read as "xa xa": both times the byte after the 'x' is the
    // excluded 'a'.
    QTest::newRow("negation, the other character named")
        << QByteArray("windows-1252") << u"x[!\u03A9a]"_s << QByteArray("xa xA") << false << false;
    QTest::newRow("negation, another character")
        << QByteArray("windows-1252") << u"x[!\u03A9a]"_s << QByteArray("xa xb") << false << true;
    // Outside a list the word needs the character itself, which no entry holds.
    QTest::newRow("literal, not even as ?")
        << QByteArray("windows-1252") << u"z\u03A9"_s << QByteArray("z?") << true << false;
    // The star could take the whole entry, but the character after it still needs a byte of its
    // own, and none can stand for it.
    QTest::newRow("literal after a star")
        << QByteArray("windows-1252") << u"*\u03A9"_s << QByteArray("abc") << false << false;
    // The character is a surrogate pair in UTF-16. Its two halves must be passed over as one
    // character that names nothing, which leaves the 'a'.
    QTest::newRow("two code units, in a list")
        << QByteArray("windows-1252") << u"[\U0001F600a]b"_s << QByteArray("ab") << true << true;
    QTest::newRow("curly or straight apostrophe, 437")
        << QByteArray("IBM437") << u"it[\u2019']s"_s << QByteArray("it's") << false << true;
    // In this page the two letters are the bytes 0x81 and 0x82, so the entry holds the second of
    // them.
    QTest::newRow("the page's letters, 437")
        << QByteArray("IBM437") << u"[\u00FC\u00E9]"_s << QByteArray("\x82") << true << true;
    QTest::newRow("a glyph names its control byte")
        << QByteArray("windows-1252") << u"a[\u21B5]b"_s << QByteArray("a\rb") << true << true;
    // Ranges run over the page's byte codes: under 866 the box-drawing bytes lie between the Cyrillic а and я.
    QTest::newRow("range over the codes, 866")
        << QByteArray("IBM866") << u"[\u0430-\u044F]"_s << QByteArray("\xB3") << true << true;
    // The ends are the bytes 0xE0 and 0xFF; the entry's capital 0xC6 folds to 0xE6 and so falls
    // between them.
    QTest::newRow("range, folded, 1251") << QByteArray("windows-1251") << u"[\u0430-\u044F]"_s << QByteArray("\xC6")
                                         << false << true;
}

void tst_EntryMatcher::typedWordInACodePage()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, word);
    QFETCH(QByteArray, entry);
    QFETCH(bool, matchCase);
    QFETCH(bool, matches);

    const CodePage page(codePage);
    // Checked first, so that a page the converter does not know fails here and not as a wrong
    // match further down.
    QVERIFY(page.isValid());
    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase, page);
    QVERIFY2(matcher.ok(), qPrintable(matcher.ok() ? QString() : matcher.error().description));
    QCOMPARE(matcher.value().matches(entry), matches);
    QCOMPARE(matcher.value().matchesPrepared(matcher.value().prepare(entry)), matches);
    // The mark of a found entry lies inside it; a word with such a character is never found as plain text.
    const WordPattern::Stretch mark = matcher.value().markFor(entry);
    // This runs for rows without a match too, so a mark has to stay within the entry whether or
    // not the entry was found.
    QVERIFY(mark.start >= 0 && mark.start + mark.length <= entry.size());
    if (!page.canEncode(word))
        QCOMPARE(matcher.value().findWordPosition(entry), 0);
}

void tst_EntryMatcher::messagesShowTheWordAsTyped_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("message");

    // The first character takes two UTF-16 units. The place is 2 and not 3 because it counts
    // characters as a reader sees them.
    QTest::newRow("place counted in characters")
        << QByteArray("windows-1252") << u"\U0001F600[b"_s << true << u"the '[' at character 2 has no closing ']'"_s;
    QTest::newRow("place after a character outside the page")
        << QByteArray("windows-1252") << u"\u03A9\u03A9a[b"_s << false
        << u"the '[' at character 4 has no closing ']'"_s;
    // A lone character outside the page is passed over in a list, but as the end of a range it
    // makes the word invalid: ranges run over byte codes, and it has none.
    QTest::newRow("range end outside the page") << QByteArray("windows-1252") << u"[a-\u03A9]"_s << true
                                                << u"the range a-\u03A9 has an end the code page cannot hold"_s;
    QTest::newRow("range start outside the page") << QByteArray("windows-1252") << u"x[\u03A9-a]"_s << false
                                                  << u"the range \u03A9-a has an end the code page cannot hold"_s;
    // The first end is byte 0x81 in this page and 'a' is 0x61, so the range falls. The message
    // shows the letter as typed and not its byte.
    QTest::newRow("letters of the page, not bytes") << QByteArray("IBM437") << u"[\u00FC-a]"_s << true
                                                    << u"the range \u00FC-a runs from a higher to a lower code"_s;
    // As typed the range rises, from 0x5A to 0x61; it falls only after folding, so the message
    // keeps the typed 'Z' and adds the note on case.
    QTest::newRow("folded, as typed") << QByteArray("windows-1252") << u"[Z-a]"_s << false
                                      << u"the range Z-a runs from a higher to a lower code (case folded)"_s;
    // Folding changes neither end, so the note on case must be left out even though match case is
    // off.
    QTest::newRow("match case off, nothing to fold")
        << QByteArray("windows-1252") << u"[z-a]"_s << false << u"the range z-a runs from a higher to a lower code"_s;
}

void tst_EntryMatcher::messagesShowTheWordAsTyped()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, word);
    QFETCH(bool, matchCase);
    QFETCH(QString, message);

    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase, CodePage(codePage));
    QVERIFY(!matcher.ok());
    QCOMPARE(matcher.error().code, ErrorCode::InvalidPattern);
    QCOMPARE(matcher.error().description, message);
}

void tst_EntryMatcher::foldingFollowsTheCodePage()
{
    const CaseFold& fold = CaseFold::standard();
    const CodePage codePage;
    // Goes through all 256 bytes and compares the fold with the lower-case form Qt gives the
    // character. A byte may also stay as it is when the page has no byte for that form.
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const QChar ch = codePage.toChar(b);
        const QChar lowered = codePage.toChar(fold.lower(b));
        // Either the byte stays, or it becomes the byte of its lower-case form.
        if (fold.lower(b) != b)
            QCOMPARE(lowered, ch.toLower());
        else
            QVERIFY(ch.toLower() == ch || !codePage.canEncode(QString(ch.toLower())));
    }
    QCOMPARE(fold.lower('A'), static_cast<unsigned char>('a'));
    // The '[' comes directly after 'Z' in the byte order, so this holds the upper edge of the
    // capitals.
    QCOMPARE(fold.lower('['), static_cast<unsigned char>('['));
    QCOMPARE(fold.lower(0x8a), static_cast<unsigned char>(0x9a)); // S caron
    // Whole texts fold as byte by byte, at every alignment and with 8-bit bytes among 7-bit ones.
    QByteArray all;
    // Builds 768 bytes in which 7-bit and 8-bit ones alternate irregularly. In round 0 byte 200
    // gives 1400 % 256 = 120, below 128, and becomes 72; byte 240 gives 144 and stays 240.
    for (int round = 0; round < 3; ++round)
        for (int byte = 0; byte < 256; ++byte)
            all.append(static_cast<char>((byte * 7 + round * 11) % 256 < 128 ? byte % 128 : byte));
    // Dropping 0 to 8 bytes moves each byte to another place counted from the start and varies the
    // length from 768 down to 760, so a fold that takes several bytes at once meets different
    // groups and remainders.
    for (int offset = 0; offset < 9; ++offset) {
        const QByteArray text = all.mid(offset);
        const QByteArray folded = fold.fold(text);
        for (qsizetype i = 0; i < text.size(); ++i)
            QCOMPARE(static_cast<unsigned char>(folded.at(i)), fold.lower(static_cast<unsigned char>(text.at(i))));
    }
    const CaseFold cyrillic{CodePage("windows-1251")};
    QCOMPARE(cyrillic.lower(0xc0), static_cast<unsigned char>(0xe0)); // A -> a of the Cyrillic alphabet
}

void tst_EntryMatcher::agreesWithBacktrackingOnRandomWords()
{
    // Small alphabets make stars, lists and ranges collide often. Whole lists are put in as pieces of their
    // own, since bytes drawn one by one rarely make a range: over these bytes a list's range often runs
    // from high to low, or only does so after folding (a-Z turns into a-z, A-[ into a-[).
    static constexpr char kWordAlphabet[] = "abA*?#[]!-";
    // There is no ']' among these, so a list drawn from them ends at the bracket that randomWord
    // adds.
    static constexpr char kListAlphabet[] = "abAZ[-!";
    // Wildcards and brackets occur in the texts as well, so that a word can also be equal to the
    // text or stand in it literally.
    static constexpr char kTextAlphabet[] = "abAB1-*![Z";
    // These limits keep the backtracking reference affordable, as it is called many times in each
    // of the 20000 rounds.
    constexpr int kMaxWordPieces = 4;
    constexpr int kMaxListBytes = 4;
    constexpr int kMaxTextBytes = 8;
    // The fixed seed gives the same words and texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261222);
    // The size passed in leaves out the terminating NUL of the alphabet. bounded() excludes its
    // limit, hence the + 1: the length runs from 0 to maxLength.
    const auto randomText = [&random](const char* alphabet, int alphabetSize, int maxLength) {
        QByteArray text;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            text.append(alphabet[random.bounded(alphabetSize)]);
        return text;
    };
    const auto randomWord = [&]() {
        QByteArray word;
        const int pieces = random.bounded(kMaxWordPieces + 1);
        for (int i = 0; i < pieces; ++i) {
            // About half the pieces are loose bytes, which may leave a '[' open. A later list can
            // then close it: "[" followed by "[a]" reads as one list that names '[' and 'a'.
            if (random.bounded(2) == 0)
                word += randomText(kWordAlphabet, sizeof kWordAlphabet - 1, 2);
            else
                word += '[' + randomText(kListAlphabet, sizeof kListAlphabet - 1, kMaxListBytes) + ']';
        }
        return word;
    };
    for (int round = 0; round < 20000; ++round) {
        const QByteArray pattern = randomWord();
        const QByteArray text = randomText(kTextAlphabet, sizeof kTextAlphabet - 1, kMaxTextBytes);
        const QByteArray where =
            QStringLiteral("'%1' against '%2'").arg(QString::fromLatin1(pattern), QString::fromLatin1(text)).toUtf8();
        const Result<WordPattern> compiled = WordPattern::compile(pattern);
        QVERIFY2(compiled.ok() == referenceValid(pattern), where.constData());
        if (compiled) {
            QVERIFY2(compiled.value().matches(text) == referenceMatches(text, pattern), where.constData());
            const QByteArray around = '*' + pattern + '*';
            // Matching some stretch is held against the pattern with a star on either side, which
            // must come to the same thing.
            QCOMPARE(compiled.value().matchesSomeStretch(text), referenceMatches(text, around));
            // The stretch to mark: matched by the pattern, none starting further left, none shorter at its
            // start.
            const auto matchesAt = [&](qsizetype start, qsizetype length) {
                return referenceMatches(text.mid(start, length), pattern);
            };
            if (const auto stretch = compiled.value().leftmostShortestStretch(text)) {
                QVERIFY(matchesAt(stretch->start, stretch->length));
                // For a stretch at 2 of length 3 this tries starts 0 and 1 with all lengths that
                // fit, and start 2 with lengths 0 to 2. None of them may match, or the mark was
                // not the leftmost and shortest.
                for (qsizetype start = 0; start <= stretch->start; ++start)
                    for (qsizetype length = 0; start + length <= text.size(); ++length)
                        if (start < stretch->start || length < stretch->length)
                            QVERIFY(!matchesAt(start, length));
            } else {
                // No stretch may be reported only if the reference finds none either.
                QVERIFY(!referenceMatches(text, around));
            }
        }

        // The whole rule, both ways of preparing the entry, with and without case. Folding can turn a range
        // around, either way: [A-[] (0x41 to 0x5B) becomes [a-[] (0x61 to 0x5B), [a-A] becomes [a-a].
        for (const bool matchCase : {true, false}) {
            const Result<EntryMatcher> matcher = EntryMatcher::compile(pattern, matchCase);
            QVERIFY2(matcher.ok() == referenceValid(prepared(pattern, matchCase)), where.constData());
            if (!matcher) {
                QCOMPARE(matcher.error().code, ErrorCode::InvalidPattern);
                // An invalid word has no matcher. The loop goes on because the same word may be
                // valid with the other setting of case.
                continue;
            }
            const bool expected = referenceEntryMatches(text, pattern, matchCase);
            QCOMPARE(matcher.value().matches(text), expected);
            QCOMPARE(matcher.value().matchesPrepared(matcher.value().prepare(text)), expected);
            QCOMPARE(matcher.value().findWordPosition(text), referencePosition(text, pattern, matchCase));
        }
    }
}

// Random needles of up to 5 bytes and haystacks of up to 30 are compared with the standard search.
// The same letters in both cases are in the alphabet because this search compares exact bytes.
void tst_EntryMatcher::byteFinderAgreesWithFind()
{
    static constexpr char kAlphabet[] = "tankTAK ";
    QRandomGenerator random(7);
    const auto randomText = [&random](int maxLength) {
        std::string text;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            text.push_back(kAlphabet[random.bounded(int(sizeof kAlphabet - 1))]);
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string needle = randomText(5);
        const std::string haystack = randomText(30);
        // The raw results are compared, so the empty needle, a needle longer than the haystack and
        // the value for "not found" have to agree too.
        QCOMPARE(ByteFinder(needle).find(haystack), std::string_view(haystack).find(needle));
    }
}

void tst_EntryMatcher::rareLetterFoundAtEveryPlace_data()
{
    // The second column says how many bytes the word needs in front of its 'b'; a letter placed
    // closer to the start than that cannot match.
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("lettersBefore");

    // Words whose places are found from their rarest letter, the 'b', in either case.
    QTest::newRow("plain") << QByteArray("aaaab") << 4;
    QTest::newRow("letter first") << QByteArray("baa") << 0;
    // Longer than a 16-byte block, so the start of the word lies in an earlier block than the
    // letter. Nineteen bytes must come first, so the entries of 15 to 17 bytes hold no match at
    // all.
    QTest::newRow("list last") << QByteArray("aaaaaaaaaaaaaaaaaaa[b]") << 19;
    // The star may take nothing, so three letters in front are enough.
    QTest::newRow("after a star") << QByteArray("*aaab") << 3;
    QTest::newRow("between wildcards") << QByteArray("a?b#") << 2;
}

void tst_EntryMatcher::rareLetterFoundAtEveryPlace()
{
    QFETCH(QByteArray, word);
    QFETCH(int, lettersBefore);

    // Entries of 'a' and digits around one 'b' or 'B', at every place, across the 16-byte blocks the
    // search reads at once; what the word asks of the bytes after the letter, the entries hold.
    for (const bool matchCase : {true, false}) {
        const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase);
        QVERIFY(matcher);
        // One less than a block, a block, one more, two blocks and one, and six blocks with a rest
        // of four.
        for (const int length : {15, 16, 17, 33, 100}) {
            for (int place = 0; place < length; ++place) {
                for (const char letter : {'b', 'B'}) {
                    QByteArray entry(length, 'a');
                    entry[place] = letter;
                    if (place + 1 < length)
                        entry[place + 1] = word.endsWith('#') ? '7' : 'a';
                    // A '#' at the end of the word needs a digit after the letter, so the letter
                    // in the last place cannot match.
                    const bool fitsAfter = !word.endsWith('#') || place + 1 < length;
                    // The capital counts with match case off alone. The word "baa" needs two more
                    // bytes behind its letter: in an entry of 15 the last place that fits is 12.
                    const bool expected =
                        place >= lettersBefore && fitsAfter && (letter == 'b' || !matchCase) &&
                        (word != "baa" || place + 2 < length);
                    const QByteArray where = word + " in " + entry + (matchCase ? " (case)" : "");
                    QVERIFY2(matcher.value().matches(entry) == expected, where.constData());
                    QVERIFY2(matcher.value().matchesPrepared(matcher.value().prepare(entry)) == expected,
                             where.constData());
                }
            }
        }
    }
}

void tst_EntryMatcher::longSegmentsFailingDeepStayExact_data()
{
    // The word has 2 * units + 2 elements: 34, 64, 66, 68, 130 and 202 for the values below.
    QTest::addColumn<int>("units");
    // The offset from 0 at which the stretch is written over the text; -1 leaves the text without
    // one.
    QTest::addColumn<int>("plantedAt");

    // A word of `units` times "a?" then "[!a]b", over a text of "ab" repeated that holds the word's
    // stretch only where it was planted (or nowhere): every place tried fails deep inside the word, until
    // the search reads the text bit-parallel. Word lengths around the 64 bits of a state word.
    for (const int units : {16, 31, 32, 33, 64, 100})
        for (const int plantedAt : {-1, 0, 1, 37, 500, 3999})
            QTest::addRow("%d units, planted at %d", units, plantedAt) << units << plantedAt;
}

void tst_EntryMatcher::longSegmentsFailingDeepStayExact()
{
    QFETCH(int, units);
    QFETCH(int, plantedAt);

    QByteArray word;
    for (int i = 0; i < units; ++i)
        word += "a?";
    word += "[!a]b";
    // As long as the word has elements, and it fits them: each "a?" takes an "ab", and "[!a]b"
    // takes the "bb". The repeated "ab" of the text never has two 'b' in a row, so the stretch is
    // what makes a match possible.
    QByteArray stretch;
    for (int i = 0; i < units; ++i)
        stretch += "ab";
    stretch += "bb";
    QByteArray text;
    // Long enough that even the stretch planted at 3999 lies inside the text; it overwrites bytes
    // in place and the length stays the same.
    while (text.size() < 4000 + stretch.size())
        text += "ab";
    if (plantedAt >= 0)
        text.replace(plantedAt, stretch.size(), stretch);

    // Where the word's stretch first occurs, read element by element.
    qsizetype expected = -1;
    // Looked for in the finished text and not taken from plantedAt, so the expectation does not
    // rest on how the planted bytes join those around them.
    for (qsizetype start = 0; expected < 0 && start + stretch.size() <= text.size(); ++start) {
        bool fits = true;
        // The even places hold the 'a' of each "a?" and must be an 'a'; the odd ones are the '?'
        // and take anything.
        for (qsizetype i = 0; fits && i < 2 * units; ++i)
            fits = i % 2 == 1 || text.at(start + i) == 'a';
        fits = fits && text.at(start + 2 * units) != 'a' && text.at(start + 2 * units + 1) == 'b';
        if (fits)
            expected = start;
    }

    const Result<WordPattern> pattern = WordPattern::compile(word);
    QVERIFY(pattern);
    const auto found = pattern.value().leftmostShortestStretch(text);
    QCOMPARE(found.has_value(), expected >= 0);
    if (found)
        QCOMPARE(*found, (WordPattern::Stretch{expected, stretch.size()}));
    for (const bool matchCase : {true, false}) {
        const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase);
        QVERIFY(matcher);
        QCOMPARE(matcher.value().matches(text), expected >= 0);
        // Without a match expected is -1, and the mark then starts at 0.
        QCOMPARE(matcher.value().markFor(text).start, qMax<qsizetype>(expected, 0));
        // After a star the segment is looked for the same way.
        const Result<EntryMatcher> afterStar = EntryMatcher::compile("*" + word, matchCase);
        // Only the match is compared here: with a star in front the mark would start at 0 and say
        // nothing about where the segment was found.
        QVERIFY(afterStar);
        QCOMPARE(afterStar.value().matches(text), expected >= 0);
    }
}

void tst_EntryMatcher::longSegmentsAgreeWithElementByElement()
{
    // Star-free words of 32 to 140 elements over two letters, so that many places fit deep and then fail,
    // against a search that tries every place element by element.
    const QList<QByteArray> kElements = {"a", "b", "?", "[ab]", "[!a]", "a", "b"};
    QRandomGenerator random(20261223);
    for (int round = 0; round < 400; ++round) {
        QByteArray word;
        // For each element the set of bytes it takes, kept beside the word so that the expected
        // place is found without reading the pattern syntax again.
        std::vector<std::bitset<256>> takes;
        // bounded(109) gives 0 to 108, so the word has 32 to 140 elements.
        const int elements = 32 + random.bounded(109);
        for (int i = 0; i < elements; ++i) {
            // The letters 'a' and 'b' are in the list twice and are drawn more often than the
            // elements that take several bytes.
            const QByteArray& element = kElements[random.bounded(int(kElements.size()))];
            word += element;
            std::bitset<256> bytes;
            if (element == "?")
                bytes.set();
            else if (element == "[ab]")
                bytes.set('a').set('b');
            else if (element == "[!a]")
                bytes.set().reset('a');
            else
                bytes.set(static_cast<unsigned char>(element.at(0)));
            takes.push_back(bytes);
        }
        // A third 'b', the rarer letter the word is anchored on: it comes often, and most places fail.
        QByteArray text;
        // The text may be empty or shorter than the word; the loop for the expected place then
        // does not run, and no stretch may be found.
        const int length = random.bounded(3000);
        for (int i = 0; i < length; ++i)
            text += random.bounded(3) == 0 ? 'b' : 'a';
        // Half the texts also hold the word's stretch somewhere, built from its elements.
        if (random.bounded(2) == 0 && text.size() > elements) {
            // The test above makes sure the text is longer than the word, so the limit for
            // bounded() is at least 1.
            const int at = random.bounded(int(text.size()) - elements);
            // Only bytes their element refuses are replaced, with an 'a' where it takes one and a
            // 'b' otherwise. Each element takes at least one of the two, so the stretch fits
            // afterwards.
            for (int i = 0; i < elements; ++i)
                if (!takes[std::size_t(i)][static_cast<unsigned char>(text.at(at + i))])
                    text[at + i] = takes[std::size_t(i)]['a'] ? 'a' : 'b';
        }
        qsizetype expected = -1;
        // The first fitting place counts, which may lie before the one where the stretch was built
        // in.
        for (qsizetype start = 0; expected < 0 && start + elements <= text.size(); ++start) {
            bool fits = true;
            for (int i = 0; fits && i < elements; ++i)
                fits = takes[std::size_t(i)][static_cast<unsigned char>(text.at(start + i))];
            if (fits)
                expected = start;
        }
        const Result<WordPattern> pattern = WordPattern::compile(word);
        QVERIFY(pattern);
        const auto found = pattern.value().leftmostShortestStretch(text);
        QVERIFY2(found.has_value() == (expected >= 0), word.constData());
        // Comparing the start is enough to place the stretch, since without stars the word takes
        // as many bytes as it has elements.
        if (found)
            QCOMPARE(found->start, expected);
    }
}

void tst_EntryMatcher::hostileWordStaysLinear()
{
    // A backtracking matcher would not finish this within the test's lifetime.
    const QByteArray entry(2000, 'a');
    // Each star can end at many places in a text of nothing but 'a', and the missing 'b' would
    // make a backtracking search try the combinations before giving up.
    const Result<EntryMatcher> matcher = EntryMatcher::compile("a*a*a*a*a*a*a*a*a*a*a*a*b", true);
    QVERIFY(matcher.ok());
    QVERIFY(!matcher.value().matches(entry));
    // A single 'b' at the end turns the answer around, so the refusal above has to come from the
    // missing letter and not from a limit on the work.
    QVERIFY(matcher.value().matches(entry + 'b'));
    // The same question put to the pattern directly, with the leading star spelled out. The word
    // has no list, so it is valid and value() may be used unchecked.
    QVERIFY(!WordPattern::compile("*a*a*a*a*a*a*a*a*a*a*a*a*b").value().matches(entry));
}

// The tests need no application object, so main makes none. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(tst_EntryMatcher)
#include "tst_EntryMatcher.moc"
