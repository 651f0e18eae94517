#include "text/CaseFold.h"

#include "text/CodePage.h"

#include <cstdint>
#include <cstring>

namespace quorvel {

CaseFold::CaseFold(const CodePage& codePage)
{
    for (int byte = 0; byte < 256; ++byte) {
        m_lower[byte] = static_cast<unsigned char>(byte);
        const QChar ch = codePage.toChar(static_cast<unsigned char>(byte));
        const QChar lowered = ch.toLower();
        if (lowered == ch || !codePage.canEncode(QStringView(&lowered, 1)))
            continue;
        const QByteArray encoded = codePage.fromText(QStringView(&lowered, 1));
        m_lower[byte] = static_cast<unsigned char>(encoded.at(0));
    }
    m_asciiLetters = true;
    for (int byte = 0; byte < 0x80; ++byte) {
        const bool upper = byte >= 'A' && byte <= 'Z';
        if (m_lower[byte] != (upper ? byte + ('a' - 'A') : byte))
            m_asciiLetters = false;
    }
}

const CaseFold& CaseFold::standard()
{
    static const CaseFold fold{CodePage()};
    return fold;
}

QByteArray CaseFold::fold(QByteArrayView text) const
{
    QByteArray out;
    fold(text, out);
    return out;
}

void CaseFold::fold(QByteArrayView text, QByteArray& out) const
{
    out.resize(text.size());
    fold(text.data(), text.size(), out.data());
}

void CaseFold::fold(const char* in, qsizetype size, char* out) const
{
    // Eight bytes at a time while they are 7-bit: adding 0x25 sets a byte's top bit when it is above 'Z',
    // adding 0x3F when it is 'A' or above; no sum carries into the next byte, as every byte is below 0x80.
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    constexpr std::uint64_t kAboveZ = 0x2525252525252525u;
    constexpr std::uint64_t kFromA = 0x3f3f3f3f3f3f3f3fu;
    qsizetype at = 0;
    if (m_asciiLetters) {
        for (; at + 8 <= size; at += 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, in + at, sizeof bytes);
            if (bytes & kTopBits) {
                for (qsizetype i = at; i < at + 8; ++i)
                    out[i] = static_cast<char>(m_lower[static_cast<unsigned char>(in[i])]);
                continue;
            }
            const std::uint64_t upper = (bytes + kFromA) & ~(bytes + kAboveZ) & kTopBits;
            bytes |= upper >> 2; // 0x80 >> 2 is the 0x20 between 'A' and 'a'
            std::memcpy(out + at, &bytes, sizeof bytes);
        }
    }
    for (; at < size; ++at)
        out[at] = static_cast<char>(m_lower[static_cast<unsigned char>(in[at])]);
}

} // namespace quorvel
