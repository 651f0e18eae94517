#include "text/CodePageDetection.h"

#include "table/StringTable.h"
#include "text/CodePage.h"

#include <QList>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <string_view>

namespace quorvel {
namespace {

constexpr unsigned char kFirstHighByte = 0x80;

// How much a letter weighs: the letters the games' languages use most (German, French, Spanish, Italian,
// Polish, Czech), a few they use less, and the rest, which a page may hold for a language of its own but
// which mostly turn up where bytes are read in the wrong page. A Western letter whose byte holds a Central
// European one in the other page of the same maker (è and č, ù and ů) weighs as much as that one, so the two
// tie and the tie keeps the Western page, which comes first.
constexpr int kFrequentLetter = 4;
constexpr int kOccasionalLetter = 2;
constexpr int kRareLetter = 1;
constexpr std::u16string_view kFrequentLetters = u"äöüßéèàçñáíóúąćęłńśźżčěřšžýůùœ";
constexpr std::u16string_view kOccasionalLetters = u"êâôîûëïìòťďňÿё";
// The punctuation the languages put at a word's edge: Spanish's opening marks, guillemets, typographic
// quotes, the ellipsis. It counts as much as a letter where it stands as in a text: an opening mark before
// a 7-bit byte that is not a blank, a closing one after such a byte; elsewhere it is what a wrong page
// makes of a letter, as is a dash beside a letter.
constexpr std::u16string_view kOpeningPunctuation = u"¡¿«„“‘‚";
constexpr std::u16string_view kClosingPunctuation = u"»”’…";
// Russian's words of one letter (Cyrillic letters alone elsewhere are what a wrong page makes of signs).
constexpr std::u16string_view kCyrillicSingleLetterWords = u"авикосуя";

// The letters beyond ASCII of the languages the offered pages are for, small. A page under which the
// table's letters come from no one language is read wrong: each letter no single alphabet explains costs.
constexpr std::u16string_view kAlphabets[] = {
    u"äöüß",              // German
    u"àâæçéèêëîïôœùûüÿ",  // French
    u"áéíóúüñ",           // Spanish
    u"àèéìíîòóùú",        // Italian
    u"áâãàçéêíóôõú",      // Portuguese
    u"åäöæøé",            // Danish, Norwegian, Swedish, Finnish
    u"ąćęłńóśźż",         // Polish
    u"áčďéěíňóřšťúůýž",   // Czech
    u"áäčďéíĺľňóôŕšťúýž", // Slovak
    u"áéíóöőúüű",         // Hungarian
};
constexpr int kUnexplainedLetterCost = 4;
// The small letters of the Russian alphabet without ё, and their capitals.
constexpr char16_t kFirstRussianSmall = u'\u0430';
constexpr char16_t kLastRussianSmall = u'\u044F';
// A single high letter that is a word by itself: French's "à" (Cyrillic ones are scored as Cyrillic).
constexpr char16_t kSingleLetterWord = u'\u00E0';

// What a character that is not a letter costs: nothing for the punctuation, currency signs and spaces a
// text holds; something for a symbol or box drawing, more inside a word, where no text has one; most for a
// control character, which no page's text holds.
constexpr int kSymbolCost = 2;
// The signs an English text of the default page holds, which cost nothing.
constexpr std::u16string_view kCommonSigns = u"©®™°±§¶¦¬¨´¸¯";
constexpr int kInsideWordCost = 2;
constexpr int kControlCost = 3;
// A capital after a small letter inside a word ("fÜr") is what a wrong page makes of a small letter.
constexpr int kCapitalInsideWordCost = 4;

enum class Kind : unsigned char {
    Other,       // punctuation, currency, spaces, the common signs (© ° ™): neutral
    Opening,     // kOpeningPunctuation
    Closing,     // kClosingPunctuation
    Symbol,      // symbols, box drawing, blocks
    Control,     // control characters
    AsciiLetter, // A to Z, a to z
    Latin,       // a letter beyond ASCII of a Latin alphabet
    Cyrillic,    // a Cyrillic letter
    OtherLetter, // a letter of another script (437's Greek, which DOS used as mathematical signs)
};

struct ByteClass {
    Kind kind = Kind::Other;
    bool capital = false;
    bool small = false;
    // A letter that is a word by itself in one of the languages.
    bool standsAlone = false;
    int weight = 0;
    char16_t character = 0; // a letter's small form
};

bool isLetterKind(Kind kind)
{
    return kind == Kind::AsciiLetter || kind == Kind::Latin || kind == Kind::Cyrillic || kind == Kind::OtherLetter;
}

int letterWeight(QChar ch)
{
    const char16_t small = ch.toLower().unicode();
    if (ch.script() == QChar::Script_Cyrillic)
        return small >= kFirstRussianSmall && small <= kLastRussianSmall ? kFrequentLetter : kOccasionalLetter;
    if (kFrequentLetters.find(small) != std::u16string_view::npos)
        return kFrequentLetter;
    if (kOccasionalLetters.find(small) != std::u16string_view::npos)
        return kOccasionalLetter;
    return kRareLetter;
}

ByteClass classify(QChar ch)
{
    ByteClass result;
    if (ch.isLetter()) {
        result.capital = ch.isUpper();
        result.small = ch.isLower();
        result.weight = letterWeight(ch);
        result.standsAlone =
            ch.toLower() == QChar(kSingleLetterWord) ||
            (ch.isLower() && kCyrillicSingleLetterWords.find(ch.unicode()) != std::u16string_view::npos);
        result.character = ch.toLower().unicode();
        if (ch.unicode() < kFirstHighByte)
            result.kind = Kind::AsciiLetter;
        else if (ch.script() == QChar::Script_Latin)
            result.kind = Kind::Latin;
        else if (ch.script() == QChar::Script_Cyrillic)
            result.kind = Kind::Cyrillic;
        else
            result.kind = Kind::OtherLetter;
        return result;
    }
    if (kOpeningPunctuation.find(ch.unicode()) != std::u16string_view::npos)
        result.kind = Kind::Opening;
    else if (kClosingPunctuation.find(ch.unicode()) != std::u16string_view::npos)
        result.kind = Kind::Closing;
    if (result.kind != Kind::Other) {
        result.weight = kFrequentLetter;
        return result;
    }
    switch (ch.category()) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
        result.kind = Kind::Control;
        break;
    case QChar::Symbol_Math:
    case QChar::Symbol_Other:
    case QChar::Symbol_Modifier:
        result.kind = kCommonSigns.find(ch.unicode()) != std::u16string_view::npos ? Kind::Other : Kind::Symbol;
        break;
    default:
        result.kind = Kind::Other;
    }
    return result;
}

using ByteClasses = std::array<ByteClass, 256>;

ByteClasses classesOf(const OfferedCodePage& page)
{
    const CodePage codePage(page.converterName);
    ByteClasses classes;
    for (int byte = 0; byte < 256; ++byte)
        classes[byte] = classify(codePage.toChar(static_cast<unsigned char>(byte)));
    return classes;
}

// The score of one high letter in its word of wordLength letters, with or without ASCII letters; before is
// the letter before it in the word, if any.
int letterScore(const ByteClass& letter, const ByteClass* before, bool wordHasAscii, qsizetype wordLength)
{
    int score = 0;
    switch (letter.kind) {
    case Kind::Latin:
        // Accents sit in words of ASCII letters; a word of accented letters alone is what Cyrillic text
        // makes of itself under a Latin page.
        // A lone accented letter is a word only where a language has it as one.
        if (wordHasAscii)
            score = letter.weight;
        else if (wordLength > 1)
            score = letter.weight / 2;
        else if (letter.standsAlone)
            score = letter.weight;
        break;
    case Kind::Cyrillic:
        // Cyrillic words are Cyrillic throughout.
        if (!wordHasAscii && (wordLength > 1 || letter.standsAlone))
            score = letter.weight;
        break;
    case Kind::OtherLetter:
        score = -kRareLetter;
        break;
    default:
        break;
    }
    if (letter.capital && before && before->small)
        score -= kCapitalInsideWordCost;
    return score;
}

int entryScore(QByteArrayView entry, const ByteClasses& classes)
{
    const auto classAt = [&](qsizetype at) -> const ByteClass& {
        return classes[static_cast<unsigned char>(entry[at])];
    };
    int score = 0;
    qsizetype at = 0;
    while (at < entry.size()) {
        const ByteClass& current = classAt(at);
        if (!isLetterKind(current.kind)) {
            if (static_cast<unsigned char>(entry[at]) >= kFirstHighByte) {
                const bool insideWord = at > 0 && at + 1 < entry.size() && isLetterKind(classAt(at - 1).kind) &&
                                        isLetterKind(classAt(at + 1).kind);
                // A 7-bit byte that is not a blank: what punctuation of a text leans on.
                const auto isTextByte = [&](qsizetype neighbour) {
                    if (neighbour < 0 || neighbour >= entry.size())
                        return false;
                    const auto byte = static_cast<unsigned char>(entry[neighbour]);
                    return byte > ' ' && byte < kFirstHighByte;
                };
                if (current.kind == Kind::Control)
                    score -= kControlCost;
                else if (current.kind == Kind::Symbol)
                    score -= kSymbolCost;
                else if ((current.kind == Kind::Opening && isTextByte(at + 1)) ||
                         (current.kind == Kind::Closing && isTextByte(at - 1)))
                    score += current.weight;
                if (insideWord)
                    score -= kInsideWordCost;
            }
            ++at;
            continue;
        }
        // A word: a run of letters.
        const qsizetype start = at;
        bool hasAscii = false;
        bool hasHigh = false;
        while (at < entry.size() && isLetterKind(classAt(at).kind)) {
            hasAscii = hasAscii || classAt(at).kind == Kind::AsciiLetter;
            hasHigh = hasHigh || static_cast<unsigned char>(entry[at]) >= kFirstHighByte;
            ++at;
        }
        if (!hasHigh)
            continue;
        const qsizetype length = at - start;
        for (qsizetype i = start; i < at; ++i) {
            const auto byte = static_cast<unsigned char>(entry[i]);
            if (byte < kFirstHighByte)
                continue;
            const ByteClass* before = i > start ? &classAt(i - 1) : nullptr;
            score += letterScore(classes[byte], before, hasAscii, length);
        }
    }
    return score;
}

// How many of the different Latin letters beyond ASCII the used bytes read as lie outside the alphabet
// that holds most of them.
int unexplainedLetters(const ByteClasses& classes, const std::bitset<256>& used)
{
    QList<char16_t> letters;
    for (int byte = kFirstHighByte; byte < 256; ++byte)
        if (used.test(byte) && classes[byte].kind == Kind::Latin && !letters.contains(classes[byte].character))
            letters.append(classes[byte].character);
    if (letters.isEmpty())
        return 0;
    qsizetype explained = 0;
    for (const std::u16string_view alphabet : kAlphabets) {
        qsizetype inAlphabet = 0;
        for (const char16_t letter : letters)
            if (alphabet.find(letter) != std::u16string_view::npos)
                ++inAlphabet;
        explained = qMax(explained, inAlphabet);
    }
    return static_cast<int>(letters.size() - explained);
}

// The entries that hold bytes from 0x80 up, the only ones a page reads differently, and every byte used in
// them: gathered once, then scored under each page.
struct HighEntries {
    QList<QByteArrayView> entries;
    std::bitset<256> used;
};

HighEntries highEntriesOf(const StringTable& table)
{
    HighEntries high;
    for (int index = 0; index < table.count(); ++index) {
        const QByteArray& entry = table.entry(index);
        if (!holdsHighByte(entry))
            continue;
        high.entries.append(entry);
        for (const char byte : entry)
            high.used.set(static_cast<unsigned char>(byte));
    }
    return high;
}

int scoreUnder(const HighEntries& high, const OfferedCodePage& page)
{
    const ByteClasses classes = classesOf(page);
    int score = 0;
    for (const QByteArrayView entry : high.entries)
        score += entryScore(entry, classes);
    return score - kUnexplainedLetterCost * unexplainedLetters(classes, high.used);
}

} // namespace

// Every entry of a table, or the whole file, is looked at at every open, most of them 7-bit: words of eight
// bytes at a time, whose top bits say it, take a fifth of the time of a byte at a time at the largest table.
bool holdsHighByte(QByteArrayView bytes)
{
    constexpr quint64 kTopBits = 0x8080808080808080u;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    for (; end - at >= qsizetype(4 * sizeof(quint64)); at += 4 * sizeof(quint64)) {
        quint64 words[4];
        std::memcpy(words, at, sizeof(words));
        if ((words[0] | words[1] | words[2] | words[3]) & kTopBits)
            return true;
    }
    return std::any_of(at, end, [](char byte) { return static_cast<unsigned char>(byte) >= kFirstHighByte; });
}

std::optional<OfferedCodePage> detectCodePage(const StringTable& table)
{
    const HighEntries high = highEntriesOf(table);
    if (high.entries.isEmpty())
        return std::nullopt;
    std::optional<OfferedCodePage> best;
    int bestScore = 0;
    for (const OfferedCodePage& page : offeredCodePages()) {
        const int score = scoreUnder(high, page);
        // Strictly better only: a tie keeps the page earlier in the menu, the default first.
        if (!best || score > bestScore) {
            best = page;
            bestScore = score;
        }
    }
    return best;
}

} // namespace quorvel
