/*
 * Finds one text in entries and replaces it there. The text is folded once at construction and
 * each entry when it is searched, so a single finder serves both search and replacement. indexIn
 * folds into a buffer the object keeps, so with match case off two threads must not call it on one
 * object at once.
 */
#include "text/TextInEntries.h"

#include <string_view>

namespace quorvel {

namespace {

std::string_view viewOf(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

// m_finder is built from m_text, so m_text must stay declared before it: members are initialised
// in declaration order.
TextInEntries::TextInEntries(QByteArrayView text, bool matchCase, const CaseFold& fold)
    : m_text(matchCase ? text.toByteArray() : fold.fold(text))
    , m_matchCase(matchCase)
    , m_fold(fold)
    , m_finder(viewOf(m_text))
{
}

qsizetype TextInEntries::indexIn(QByteArrayView entry, qsizetype from) const
{
    if (m_text.isEmpty() || from < 0 || from > entry.size())
        return -1;
    QByteArrayView haystack = entry.sliced(from);
    if (!m_matchCase) {
        m_fold.fold(haystack, m_folded);
        haystack = m_folded;
    }
    const std::size_t at = m_finder.find(viewOf(haystack));
    // The finder counts from the start of the haystack: with from 4, a hit at 2 is place 6 of the
    // entry.
    return at == std::string_view::npos ? -1 : from + static_cast<qsizetype>(at);
}

QByteArray TextInEntries::replacedIn(QByteArrayView entry, QByteArrayView replacement, int* replaced) const
{
    // Folded once for the whole entry: the places found in the folded copy are the entry's own, as folding
    // keeps every byte where it is.
    QByteArrayView haystack = entry;
    QByteArray folded;
    if (!m_matchCase) {
        m_fold.fold(entry, folded);
        haystack = folded;
    }
    QByteArray result;
    int count = 0;
    qsizetype copied = 0;
    if (!m_text.isEmpty()) {
        for (;;) {
            const std::size_t found = m_finder.find(viewOf(haystack.sliced(copied)));
            if (found == std::string_view::npos)
                break;
            const qsizetype at = copied + static_cast<qsizetype>(found);
            result.append(entry.sliced(copied, at - copied));
            result.append(replacement);
            // The search goes on in the entry, not in the result, so a replacement is not searched
            // itself: "aa" replaced by "b" turns "aaa" into "ba", with a count of 1.
            copied = at + m_text.size();
            ++count;
        }
    }
    if (replaced)
        *replaced = count;
    if (count == 0)
        return entry.toByteArray();
    result.append(entry.sliced(copied));
    return result;
}

} // namespace quorvel
