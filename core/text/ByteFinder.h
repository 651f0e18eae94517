#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace quorvel {

// Finds one needle in many haystacks, with the answers of std::string_view::find.
//
// Candidates come from memchr on the needle's rarest byte, guessed from the letter frequencies of
// ordinary text, and are checked on the first and last byte before the rest is compared. Searching for
// "tank" thus jumps from 'k' to 'k' instead of stopping at every 't' of "the" and "unit".
class ByteFinder {
public:
    explicit ByteFinder(std::string_view needle = {});

    std::string_view needle() const { return m_needle; }
    // A guess of how often a byte occurs in the strings of a game, from the letter frequencies of ordinary
    // text: higher is more often.
    static int frequencyRank(unsigned char byte);
    // The first place of the needle in haystack, or std::string_view::npos.
    std::size_t find(std::string_view haystack) const;

private:
    std::string m_needle;
    std::size_t m_anchor = 0; // the index of the byte memchr looks for
};

// Inline: a Count calls it once for every entry, most of them short, where a call costs as much as the search.
inline std::size_t ByteFinder::find(std::string_view haystack) const
{
    const std::size_t size = m_needle.size();
    if (size == 0)
        return 0;
    if (haystack.size() < size)
        return std::string_view::npos;
    const char anchor = m_needle[m_anchor];
    const char first = m_needle.front();
    const char last = m_needle.back();
    const char* const begin = haystack.data();
    // Where the anchor byte of the last possible start lies, plus one.
    const char* const end = begin + (haystack.size() - size) + m_anchor + 1;
    for (const char* at = begin + m_anchor; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, anchor, static_cast<std::size_t>(end - at)));
        if (!at)
            return std::string_view::npos;
        const char* start = at - m_anchor;
        if (start[0] == first && start[size - 1] == last &&
            (size <= 2 || std::memcmp(start + 1, m_needle.data() + 1, size - 2) == 0))
            return static_cast<std::size_t>(start - begin);
    }
    return std::string_view::npos;
}

} // namespace quorvel
