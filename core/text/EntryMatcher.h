#pragma once

#include "text/ByteFinder.h"
#include "text/CaseFold.h"
#include "Error.h"
#include "text/WordPattern.h"

#include <QByteArray>
#include <QByteArrayView>

#include <string_view>
#include <vector>

namespace quorvel {

class CodePage;

// The search word of one Search or Count, prepared once and applied to every entry.
//
// With match case off the word and every entry are lower-cased by the same CaseFold before they are
// compared, lists and ranges of the word included. An entry matches when it equals the prepared word, or
// when the word, read as a wildcard pattern (WordPattern), matches some stretch of it.
//
// The entries need no folding of their own: the compiled word reads every byte through the fold.
//
// A word is typed as text, and the entries are in a code page: a character of the word the page cannot
// hold is in no entry. Outside a list it makes the word match nothing; inside a list it names nothing.
class EntryMatcher {
public:
    // Fails with ErrorCode::InvalidPattern when the prepared word is not a valid pattern; the description
    // shows the characters as typed, says when the word was case folded, and counts places in characters.
    // The word may be empty, although the commands never search for one.
    static Result<EntryMatcher> compile(QStringView word, bool matchCase, const CodePage& codePage);
    // The same for a word given as bytes of the fold's code page, each a character of its own.
    static Result<EntryMatcher> compile(QByteArrayView word, bool matchCase,
                                        const CaseFold& fold = CaseFold::standard());

    bool matchCase() const { return m_matchCase; }
    // The word's bytes, lower-cased when match case is off; a character the code page cannot hold as '?'.
    const QByteArray& preparedWord() const { return m_word; }

    // An entry prepared as the word is.
    QByteArray prepare(QByteArrayView entry) const;
    // The same into out, reusing its storage.
    void prepare(QByteArrayView entry, QByteArray& out) const;

    // Whether a prepared entry matches the prepared word.
    bool matchesPrepared(QByteArrayView preparedEntry) const;
    // Whether an entry, not prepared, matches: the same answer as matchesPrepared(prepare(entry)).
    bool matches(QByteArrayView entry) const
    {
        // Inline for the commonest case, a plain word with match case on, which costs about a call.
        if (m_substringOnly && m_matchCase)
            return m_substring.find({entry.data(), static_cast<std::size_t>(entry.size())}) != std::string_view::npos;
        return matchesUnprepared(entry);
    }

    // Where the prepared word first occurs in the text read as plain bytes (wildcards stand for
    // themselves), letters compared apart from case when match case is off: 1 for the first byte, 0 when
    // it does not occur.
    int findWordPosition(QByteArrayView text) const;

    // What to mark in a matching entry's text: the word's first plain occurrence; where there is none (it
    // matched through wildcards), the leftmost stretch the pattern matches, the shortest there; when even
    // that is empty or missing, the empty stretch at the start.
    WordPattern::Stretch markFor(QByteArrayView text) const;

private:
    using Characters = std::vector<WordPattern::Character>;

    static Result<EntryMatcher> compile(Characters word, bool matchCase, const CaseFold& fold);
    EntryMatcher(const Characters& word, bool matchCase, const CaseFold& fold, WordPattern pattern);
    bool matchesUnprepared(QByteArrayView entry) const;

    QByteArray m_word;
    bool m_matchCase;
    CaseFold m_fold;
    // Both read texts through the fold when match case is off.
    WordPattern m_pattern;
    WordPattern m_plainWord; // the word with every byte standing for itself
    // Prepared entries are already folded: these read them as they are.
    WordPattern m_preparedPattern;
    WordPattern m_preparedPlainWord;
    // A word without wildcards is a plain substring search; with match case off, over folded entries.
    bool m_substringOnly = false;
    ByteFinder m_substring;
};

} // namespace quorvel
