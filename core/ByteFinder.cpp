#include "ByteFinder.h"

#include <cstring>

namespace quorvel {
namespace {

// Lower-case letters from the most to the least frequent in English text.
constexpr std::string_view kLettersByFrequency = "etaoinsrhldcumfpgwybvkxjqz";

// A guess of how often a byte occurs in the strings of a game: higher is more often.
int frequencyRank(unsigned char byte)
{
    constexpr int kSpaceRank = 300;
    constexpr int kLowerBase = 100; // lower-case letters: 100 to 125
    constexpr int kUpperBase = 50;  // capitals: 50 to 75
    constexpr int kDigitRank = 40;
    constexpr int kOtherAsciiRank = 30;
    constexpr int kEighthBitRank = 10;
    if (byte == ' ')
        return kSpaceRank;
    if (byte >= 'a' && byte <= 'z')
        return kLowerBase + static_cast<int>(kLettersByFrequency.size() - kLettersByFrequency.find(char(byte)));
    if (byte >= 'A' && byte <= 'Z')
        return kUpperBase +
               static_cast<int>(kLettersByFrequency.size() - kLettersByFrequency.find(char(byte - 'A' + 'a')));
    if (byte >= '0' && byte <= '9')
        return kDigitRank;
    return byte < 0x80 ? kOtherAsciiRank : kEighthBitRank;
}

} // namespace

ByteFinder::ByteFinder(std::string_view needle)
    : m_needle(needle)
{
    // Strictly less keeps the first of equal ranks: "tank" scores 125, 124, 121, 105 and anchors
    // at 3, "1942" ties at 40 and stays at 0. An empty needle also leaves 0, and find returns
    // before using it.
    for (std::size_t i = 1; i < m_needle.size(); ++i)
        if (frequencyRank(static_cast<unsigned char>(m_needle[i])) <
            frequencyRank(static_cast<unsigned char>(m_needle[m_anchor])))
            m_anchor = i;
}

std::size_t ByteFinder::find(std::string_view haystack) const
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
