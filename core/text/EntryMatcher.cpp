#include "text/EntryMatcher.h"

#include "text/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace quorvel {
namespace {

// A plain word of up to half this many bytes is matched through the fold; a longer one against the entry
// folded whole.
constexpr qsizetype kLongWordBytes = 512;

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

// The word's characters (a surrogate pair is one), each with its byte in the code page where it has one.
std::vector<WordPattern::Character> charactersOf(QStringView word, const CodePage& codePage)
{
    std::vector<WordPattern::Character> characters;
    characters.reserve(static_cast<std::size_t>(word.size()));
    for (qsizetype at = 0; at < word.size();) {
        const bool pair = word.at(at).isHighSurrogate() && at + 1 < word.size() && word.at(at + 1).isLowSurrogate();
        const QStringView typed = word.sliced(at, pair ? 2 : 1);
        WordPattern::Character character{std::nullopt, typed.toString()};
        if (codePage.canEncode(typed))
            character.byte = static_cast<unsigned char>(codePage.fromText(typed).at(0));
        characters.push_back(std::move(character));
        at += typed.size();
    }
    return characters;
}

// The bytes of the word, '?' where a character has none, as the word used to be converted.
QByteArray bytesOf(const std::vector<WordPattern::Character>& characters)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(characters.size()));
    for (const WordPattern::Character& character : characters)
        bytes.append(character.byte ? static_cast<char>(*character.byte) : '?');
    return bytes;
}

} // namespace

EntryMatcher::EntryMatcher(const Characters& word, bool matchCase, const CaseFold& fold, WordPattern pattern)
    : m_word(bytesOf(word))
    , m_matchCase(matchCase)
    , m_fold(fold)
    , m_pattern(pattern)
    , m_plainWord(WordPattern::plain(word, matchCase ? nullptr : &m_fold))
    , m_preparedPattern(matchCase ? std::move(pattern) : WordPattern::compile(word).value())
    , m_preparedPlainWord(WordPattern::plain(word))
{
    if (const auto plain = m_preparedPattern.plainBytes(); plain && *plain == view(m_word)) {
        m_substringOnly = true;
        m_substring = ByteFinder(*plain);
    }
}

Result<EntryMatcher> EntryMatcher::compile(QStringView word, bool matchCase, const CodePage& codePage)
{
    return compile(charactersOf(word, codePage), matchCase, CaseFold(codePage));
}

Result<EntryMatcher> EntryMatcher::compile(QByteArrayView word, bool matchCase, const CaseFold& fold)
{
    return compile(WordPattern::charactersOfBytes(word), matchCase, fold);
}

Result<EntryMatcher> EntryMatcher::compile(Characters word, bool matchCase, const CaseFold& fold)
{
    // The word is folded as the entries are, byte by byte; the characters keep their typed form for the
    // messages.
    if (!matchCase) {
        for (WordPattern::Character& character : word) {
            if (!character.byte)
                continue;
            const unsigned char lower = fold.lower(*character.byte);
            character.folded = lower != *character.byte;
            character.byte = lower;
        }
    }
    Result<WordPattern> pattern = WordPattern::compile(word, matchCase ? nullptr : &fold);
    if (!pattern)
        return pattern.error();
    return EntryMatcher(word, matchCase, fold, std::move(pattern).value());
}

QByteArray EntryMatcher::prepare(QByteArrayView entry) const
{
    return m_matchCase ? entry.toByteArray() : m_fold.fold(entry);
}

void EntryMatcher::prepare(QByteArrayView entry, QByteArray& out) const
{
    if (m_matchCase) {
        out.resize(entry.size());
        if (!entry.isEmpty())
            std::memcpy(out.data(), entry.data(), static_cast<std::size_t>(entry.size()));
    } else {
        m_fold.fold(entry, out);
    }
}

bool EntryMatcher::matchesPrepared(QByteArrayView preparedEntry) const
{
    // Equality still counts for a word whose wildcards cannot match its own characters ("x#", "[*]").
    return m_preparedPlainWord.matches(preparedEntry) || m_preparedPattern.matchesSomeStretch(preparedEntry);
}

bool EntryMatcher::matchesUnprepared(QByteArrayView entry) const
{
    // A word that occurs in an entry or equals it, as plain bytes, is a substring of it.
    if (m_substringOnly) {
        if (m_matchCase)
            return m_substring.find(view(entry)) != std::string_view::npos;
        // The pattern reads the entry through the fold and jumps between the places of the word's rarest
        // letter in either case. A word longer than half a chunk is looked for in the entry folded whole
        // instead: read through the fold, a long word of common letters could cost its length at every place.
        if (m_word.size() * 2 <= kLongWordBytes)
            return m_pattern.matchesSomeStretch(entry);
        return m_substring.find(view(m_fold.fold(entry))) != std::string_view::npos;
    }
    return m_plainWord.matches(entry) || m_pattern.matchesSomeStretch(entry);
}

int EntryMatcher::findWordPosition(QByteArrayView text) const
{
    const auto found = m_plainWord.leftmostShortestStretch(text);
    return found ? static_cast<int>(found->start) + 1 : 0;
}

WordPattern::Stretch EntryMatcher::markFor(QByteArrayView text) const
{
    if (const int position = findWordPosition(text); position > 0)
        return {position - 1, m_word.size()};
    if (const auto stretch = m_pattern.leftmostShortestStretch(text))
        return *stretch;
    return {0, 0};
}

} // namespace quorvel
