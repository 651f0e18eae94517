/*
 * Prepares a search by ranking the needle's bytes and keeping the index of the lowest rank as the
 * anchor for memchr. A poor guess costs only speed, since find() still compares the whole needle.
 */
#include "text/ByteFinder.h"

#include <cstring>

namespace quorvel {
namespace {

// Lower-case letters from the most to the least frequent in English text.
constexpr std::string_view kLettersByFrequency = "etaoinsrhldcumfpgwybvkxjqz";

} // namespace

int ByteFinder::frequencyRank(unsigned char byte)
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
    // Bytes from 0x80 up rank lowest, so an accented letter is preferred as anchor to any ASCII
    // byte.
    return byte < 0x80 ? kOtherAsciiRank : kEighthBitRank;
}

ByteFinder::ByteFinder(std::string_view needle)
    : m_needle(needle)
{
    // The strict comparison keeps the first of equally ranked bytes. For "tank" the anchor ends at
    // 3, the 'k'; an empty needle leaves it at 0, which find() never reads.
    for (std::size_t i = 1; i < m_needle.size(); ++i)
        if (frequencyRank(static_cast<unsigned char>(m_needle[i])) <
            frequencyRank(static_cast<unsigned char>(m_needle[m_anchor])))
            m_anchor = i;
}

} // namespace quorvel
