/*
 * Builds a 256-entry lower-case table from a code page once, then folds text with one lookup per
 * byte, so byte positions stay the same.
 */
#include "CaseFold.h"

#include "CodePage.h"

namespace quorvel {

CaseFold::CaseFold(const CodePage& codePage) {
    for (int byte = 0; byte < 256; ++byte) {
        m_lower[byte] = static_cast<unsigned char>(byte);
        const QChar ch = codePage.toChar(static_cast<unsigned char>(byte));
        const QChar lowered = ch.toLower();
        // Without the canEncode test, a lower-case form the page lacks would come back from
        // fromText as '?' and fold the letter into a question mark.
        if (lowered == ch || !codePage.canEncode(QStringView(&lowered, 1)))
            continue;
        const QByteArray encoded = codePage.fromText(QStringView(&lowered, 1));
        m_lower[byte] = static_cast<unsigned char>(encoded.at(0));
    }
}

const CaseFold& CaseFold::standard() {
    static const CaseFold fold{CodePage()};
    return fold;
}

QByteArray CaseFold::fold(QByteArrayView text) const {
    QByteArray out;
    fold(text, out);
    return out;
}

void CaseFold::fold(QByteArrayView text, QByteArray& out) const {
    // Sized before data() is taken, since the loop writes through the raw pointer.
    out.resize(text.size());
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* to = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = m_lower[in[i]];
}

} // namespace quorvel
