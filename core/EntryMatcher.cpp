#include "EntryMatcher.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace quorvel {

EntryMatcher::EntryMatcher(QByteArray word, bool matchCase, const CaseFold& fold, WordPattern pattern)
    : m_word(std::move(word))
    , m_matchCase(matchCase)
    , m_fold(fold)
    , m_pattern(std::move(pattern)) {}

Result<EntryMatcher> EntryMatcher::compile(QByteArrayView word, bool matchCase, const CaseFold& fold) {
    QByteArray prepared = matchCase ? word.toByteArray() : fold.fold(word);
    Result<WordPattern> pattern = WordPattern::compile(prepared);
    if (!pattern)
        return pattern.error();
    return EntryMatcher(std::move(prepared), matchCase, fold, std::move(pattern).value());
}

QByteArray EntryMatcher::prepare(QByteArrayView entry) const {
    return m_matchCase ? entry.toByteArray() : m_fold.fold(entry);
}

void EntryMatcher::prepare(QByteArrayView entry, QByteArray& out) const {
    if (m_matchCase) {
        out.resize(entry.size());
        if (!entry.isEmpty())
            std::memcpy(out.data(), entry.data(), static_cast<std::size_t>(entry.size()));
    } else
        m_fold.fold(entry, out);
}

bool EntryMatcher::matchesPrepared(QByteArrayView preparedEntry) const {
    // Equality still counts for a word whose wildcards cannot match its own characters ("x#", "[*]").
    return preparedEntry == QByteArrayView(m_word) || m_pattern.matchesSomeStretch(preparedEntry);
}

bool EntryMatcher::matches(QByteArrayView entry) const {
    if (m_matchCase)
        return matchesPrepared(entry);
    m_fold.fold(entry, m_scratch);
    return matchesPrepared(m_scratch);
}

int EntryMatcher::findWordPosition(QByteArrayView text) const {
    QByteArrayView haystack = text;
    if (!m_matchCase) {
        m_fold.fold(text, m_scratch);
        haystack = m_scratch;
    }
    const std::size_t found =
        std::string_view(haystack.data(), static_cast<std::size_t>(haystack.size()))
            .find(std::string_view(m_word.constData(), static_cast<std::size_t>(m_word.size())));
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

WordPattern::Stretch EntryMatcher::markFor(QByteArrayView text) const {
    if (const int position = findWordPosition(text); position > 0)
        return {position - 1, m_word.size()};
    if (const auto stretch = m_pattern.leftmostShortestStretch(prepare(text)))
        return *stretch;
    return {0, 0};
}

} // namespace quorvel
