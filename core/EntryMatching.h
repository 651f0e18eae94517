#pragma once

#include "CaseFold.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quorvel {

// The entry matching rule one call at a time, on the bytes of the table's code page. A search over a whole
// table prepares its word once with EntryMatcher instead; these functions give the same answers.

// The text unchanged when matchCase is set, else lower-cased by fold. The length never changes.
QByteArray FoldForMatch(QByteArrayView text, bool matchCase, const CaseFold& fold = CaseFold::standard());

// Whether the whole text matches the whole pattern; nothing when the pattern is invalid (see WordPattern).
std::optional<bool> MatchesPattern(QByteArrayView text, QByteArrayView pattern);

// Whether the prepared entry equals the prepared word or the word matches some stretch of it; both must be
// folded with the same flag. Nothing when the word is not a valid pattern.
std::optional<bool> EntryMatches(QByteArrayView preparedEntry, QByteArrayView preparedWord);

// The place of the first occurrence of the prepared word in the text, read as plain bytes: 1 for the first
// byte, 0 when it does not occur. With matchCase off letters are compared apart from case (the text is not
// folded, the word already is).
int FindWordPosition(QByteArrayView text, QByteArrayView preparedWord, bool matchCase,
                     const CaseFold& fold = CaseFold::standard());

} // namespace quorvel
