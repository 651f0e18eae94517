#pragma once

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
    // The first place of the needle in haystack, or std::string_view::npos.
    std::size_t find(std::string_view haystack) const;

private:
    std::string m_needle;
    std::size_t m_anchor = 0; // the index of the byte memchr looks for
};

} // namespace quorvel
