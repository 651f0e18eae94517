// The search word's compiler and matcher on arbitrary word and entry bytes. On short inputs every answer is
// compared with a plain recursive matcher written from the wildcard rules alone, which tries every cut of
// the text and so needs no cleverness to be right.
//
// Input: one byte of flags (bit 0: match case), one byte giving the word's length (modulo what is left),
// the word, then the entry.

#include "FuzzCheck.h"

#include "text/CaseFold.h"
#include "text/EntryMatcher.h"
#include "text/WordPattern.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// The reference matcher and the search for the leftmost stretch try every cut: keep them to short inputs.
constexpr std::size_t kMaxReferenceWord = 16;
constexpr std::size_t kMaxReferenceText = 48;
// The leftmost stretch is looked for among all stretches of texts up to this long.
constexpr std::size_t kMaxStretchSearchText = 20;

struct Element {
    enum Kind { Star, OneOf } kind;
    std::bitset<256> bytes; // OneOf: the bytes it takes
};

// The word's elements, or nothing when it breaks the rules (a '[' without ']', a range from high to low).
std::optional<std::vector<Element>> parse(const std::string& word)
{
    std::vector<Element> elements;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        Element element{Element::OneOf, {}};
        if (c == '*') {
            element.kind = Element::Star;
        } else if (c == '?') {
            element.bytes.set();
        } else if (c == '#') {
            for (int digit = '0'; digit <= '9'; ++digit)
                element.bytes.set(std::size_t(digit));
        } else if (c == '[') {
            const std::size_t close = word.find(']', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            std::string list = word.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty())
                continue; // [] takes nothing and is passed over
            const bool negated = list[0] == '!';
            if (negated)
                list.erase(0, 1);
            for (std::size_t k = 0; k < list.size();) {
                const auto low = static_cast<unsigned char>(list[k]);
                const bool hyphenFirst = k == 0 && low == '-';
                if (!hyphenFirst && k + 2 < list.size() && list[k + 1] == '-') {
                    const auto high = static_cast<unsigned char>(list[k + 2]);
                    if (high < low)
                        return std::nullopt;
                    for (int b = low; b <= high; ++b)
                        element.bytes.set(std::size_t(b));
                    k += 3;
                } else {
                    element.bytes.set(low);
                    k += 1;
                }
            }
            if (negated)
                element.bytes.flip();
        } else {
            element.bytes.set(c);
        }
        elements.push_back(element);
    }
    return elements;
}

// Whether text[t..] can be cut into stretches that elements[e..] take one by one. Every cut is tried; known
// answers are remembered (memo[e][t]: 0 unknown, 1 no, 2 yes) so that runs of stars stay quick.
bool matchFrom(const std::vector<Element>& elements, std::size_t e, const std::string& text, std::size_t t,
               std::vector<std::vector<char>>& memo)
{
    if (e == elements.size())
        return t == text.size();
    char& known = memo[e][t];
    if (known != 0)
        return known == 2;
    bool result = false;
    if (elements[e].kind == Element::Star) {
        for (std::size_t end = t; end <= text.size() && !result; ++end)
            result = matchFrom(elements, e + 1, text, end, memo);
    } else {
        result = t < text.size() && elements[e].bytes[static_cast<unsigned char>(text[t])] &&
                 matchFrom(elements, e + 1, text, t + 1, memo);
    }
    known = result ? 2 : 1;
    return result;
}

bool referenceMatches(const std::string& text, const std::vector<Element>& elements)
{
    std::vector<std::vector<char>> memo(elements.size(), std::vector<char>(text.size() + 1, 0));
    return matchFrom(elements, 0, text, 0, memo);
}

bool referenceMatches(const std::string& text, const std::string& word)
{
    const auto elements = parse(word);
    FUZZ_CHECK(elements.has_value());
    return referenceMatches(text, *elements);
}

std::string fold(const std::string& text, bool matchCase)
{
    if (matchCase)
        return text;
    std::string folded = text;
    for (char& c : folded)
        c = static_cast<char>(CaseFold::standard().lower(static_cast<unsigned char>(c)));
    return folded;
}

QByteArrayView view(const std::string& text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

std::string fromView(QByteArrayView bytes)
{
    return std::string(bytes.data(), std::size_t(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool matchCase = data[0] & 1;
    const std::size_t rest = size - 2;
    const std::size_t wordLength = rest == 0 ? 0 : data[1] % (rest + 1);
    const std::string word(reinterpret_cast<const char*>(data + 2), wordLength);
    const std::string entry(reinterpret_cast<const char*>(data + 2 + wordLength), rest - wordLength);

    const Result<EntryMatcher> matcher = EntryMatcher::compile(view(word), matchCase);
    const std::string preparedWord = fold(word, matchCase);
    const bool valid = parse(preparedWord).has_value();
    FUZZ_CHECK(matcher.ok() == valid);
    // The prepared word searched for again, matching case, over prepared entries: a word is prepared once.
    const Result<EntryMatcher> overPrepared = EntryMatcher::compile(view(preparedWord), true);
    FUZZ_CHECK(overPrepared.ok() == valid);
    if (!matcher) {
        FUZZ_CHECK(matcher.error().code == ErrorCode::InvalidPattern);
        FUZZ_CHECK(!matcher.error().description.isEmpty());
        return 0;
    }
    const EntryMatcher& m = matcher.value();
    FUZZ_CHECK(fromView(m.preparedWord()) == preparedWord);
    FUZZ_CHECK(fromView(m.prepare(view(word))) == preparedWord);

    // Every way of asking gives the same answer.
    const QByteArray preparedEntry = m.prepare(view(entry));
    FUZZ_CHECK(fromView(preparedEntry) == fold(entry, matchCase));
    QByteArray reused("storage of an earlier entry, longer than most");
    m.prepare(view(entry), reused);
    FUZZ_CHECK(reused == preparedEntry);
    const bool matches = m.matches(view(entry));
    FUZZ_CHECK(m.matchesPrepared(preparedEntry) == matches);
    FUZZ_CHECK(overPrepared.value().matches(preparedEntry) == matches);

    const int position = m.findWordPosition(view(entry));
    FUZZ_CHECK(overPrepared.value().findWordPosition(preparedEntry) == position);
    const std::size_t plain = fold(entry, matchCase).find(preparedWord);
    FUZZ_CHECK(position == (plain == std::string::npos ? 0 : int(plain) + 1));

    const WordPattern::Stretch mark = m.markFor(view(entry));
    FUZZ_CHECK(mark.start >= 0 && mark.length >= 0 && mark.start + mark.length <= qsizetype(entry.size()));

    if (word.size() > kMaxReferenceWord || entry.size() > kMaxReferenceText)
        return 0;

    // The four conditions, literally.
    const std::string e = fromView(preparedEntry);
    const std::string& w = preparedWord;
    const bool expected =
        e == w || referenceMatches(e, w + "*") || referenceMatches(e, "*" + w) || referenceMatches(e, "*" + w + "*");
    FUZZ_CHECK(matches == expected);

    // The pattern compiled on its own, over the prepared entry and reading the entry through the fold.
    const Result<WordPattern> preparedPattern = WordPattern::compile(view(w));
    FUZZ_CHECK(preparedPattern.ok());
    FUZZ_CHECK(preparedPattern.value().matches(view(e)) == referenceMatches(e, w));
    const Result<WordPattern> pattern = WordPattern::compile(view(w), matchCase ? nullptr : &CaseFold::standard());
    FUZZ_CHECK(pattern.ok());
    FUZZ_CHECK(pattern.value().matches(view(entry)) == referenceMatches(e, w));
    FUZZ_CHECK(pattern.value().matchesSomeStretch(view(entry)) == referenceMatches(e, "*" + w + "*"));

    if (entry.size() > kMaxStretchSearchText)
        return 0;

    // The leftmost stretch the pattern takes, the shortest there.
    const std::vector<Element> elements = *parse(w);
    std::optional<WordPattern::Stretch> leftmost;
    for (std::size_t start = 0; start <= e.size() && !leftmost; ++start) {
        for (std::size_t length = 0; start + length <= e.size(); ++length) {
            if (referenceMatches(e.substr(start, length), elements)) {
                leftmost = WordPattern::Stretch{qsizetype(start), qsizetype(length)};
                break;
            }
        }
    }
    FUZZ_CHECK(pattern.value().leftmostShortestStretch(view(entry)) == leftmost);

    WordPattern::Stretch expectedMark{0, 0};
    if (position > 0)
        expectedMark = {position - 1, qsizetype(w.size())};
    else if (leftmost)
        expectedMark = *leftmost;
    FUZZ_CHECK(mark == expectedMark);
    return 0;
}
