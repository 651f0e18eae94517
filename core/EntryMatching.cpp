/*
 * Matches texts against a search word through free functions that keep no state and compile the
 * pattern anew on each call. EntryMatches and FindWordPosition expect a word already passed
 * through FoldForMatch with the same settings. An invalid pattern gives nullopt, which is distinct
 * from false.
 */
#include "EntryMatching.h"

#include "WordPattern.h"

#include <string_view>

namespace quorvel {

QByteArray FoldForMatch(QByteArrayView text, bool matchCase, const CaseFold& fold)
{
    return matchCase ? text.toByteArray() : fold.fold(text);
}

std::optional<bool> MatchesPattern(QByteArrayView text, QByteArrayView pattern)
{
    const Result<WordPattern> compiled = WordPattern::compile(pattern);
    if (!compiled)
        return std::nullopt;
    return compiled.value().matches(text);
}

std::optional<bool> EntryMatches(QByteArrayView preparedEntry, QByteArrayView preparedWord)
{
    const Result<WordPattern> compiled = WordPattern::compile(preparedWord);
    if (!compiled)
        return std::nullopt;
    // Equality lets the word "x#" match the entry "x#", which its wildcard reading may not.
    return preparedEntry == preparedWord || compiled.value().matchesSomeStretch(preparedEntry);
}

// Folds only the text: "aXb" searched for "x" without case becomes "axb" and gives 2. An empty
// word gives 1.
int FindWordPosition(QByteArrayView text, QByteArrayView preparedWord, bool matchCase, const CaseFold& fold)
{
    const QByteArray haystack = FoldForMatch(text, matchCase, fold);
    const std::size_t found =
        std::string_view(haystack.constData(), static_cast<std::size_t>(haystack.size()))
            .find(std::string_view(preparedWord.data(), static_cast<std::size_t>(preparedWord.size())));
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

} // namespace quorvel
