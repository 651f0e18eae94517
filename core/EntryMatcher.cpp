#include "EntryMatcher.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace quorvel {
namespace {

// Folded text is searched in chunks of this many bytes on the stack: a typical entry is one chunk.
constexpr qsizetype kFoldChunkBytes = 512;

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

EntryMatcher::EntryMatcher(QByteArray word, bool matchCase, const CaseFold& fold, WordPattern pattern)
    : m_word(std::move(word))
    , m_matchCase(matchCase)
    , m_fold(fold)
    , m_pattern(pattern)
    , m_plainWord(WordPattern::plain(m_word, matchCase ? nullptr : &m_fold))
    , m_preparedPattern(matchCase ? std::move(pattern) : WordPattern::compile(m_word).value())
    , m_preparedPlainWord(WordPattern::plain(m_word))
{
    if (const auto plain = m_preparedPattern.plainBytes(); plain && *plain == view(m_word)) {
        m_substringOnly = true;
        m_substring = ByteFinder(*plain);
    }
}

Result<EntryMatcher> EntryMatcher::compile(QByteArrayView word, bool matchCase, const CaseFold& fold)
{
    QByteArray prepared = matchCase ? word.toByteArray() : fold.fold(word);
    Result<WordPattern> pattern = WordPattern::compile(prepared, matchCase ? nullptr : &fold);
    if (!pattern)
        return pattern.error();
    return EntryMatcher(std::move(prepared), matchCase, fold, std::move(pattern).value());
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

bool EntryMatcher::matches(QByteArrayView entry) const
{
    // A word that occurs in an entry or equals it, as plain bytes, is a substring of it.
    if (m_substringOnly) {
        if (m_matchCase)
            return m_substring.find(view(entry)) != std::string_view::npos;
        // Chunks overlap by the word's length, so a word longer than half a chunk is looked for in the entry
        // folded whole; read through the fold letter by letter, a long word costs its length at every place.
        if (m_word.size() * 2 <= kFoldChunkBytes)
            return containsFolded(entry);
        return m_substring.find(view(m_fold.fold(entry))) != std::string_view::npos;
    }
    return m_plainWord.matches(entry) || m_pattern.matchesSomeStretch(entry);
}

bool EntryMatcher::containsFolded(QByteArrayView entry) const
{
    const auto wordSize = static_cast<qsizetype>(m_substring.needle().size());
    char chunk[kFoldChunkBytes];
    for (qsizetype from = 0; from + wordSize <= entry.size();) {
        const qsizetype size = std::min(kFoldChunkBytes, entry.size() - from);
        m_fold.fold(entry.data() + from, size, chunk);
        const std::string_view folded(chunk, static_cast<std::size_t>(size));
        if (m_substring.find(folded) != std::string_view::npos)
            return true;
        if (from + size == entry.size())
            break;
        from += size - (wordSize - 1);
    }
    return wordSize == 0;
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
