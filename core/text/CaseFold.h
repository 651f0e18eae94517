#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace quorvel {

class CodePage;

// Lower-casing of a single-byte code page as one table of 256 bytes. A byte is replaced when its character
// has a lower-case form (Qt's Unicode case mapping) that the same code page holds; every other byte stays,
// so folding never changes a text's length. Searching folds both sides and compares codes, and the
// position search compares folded bytes, so both take the same letters as equal apart from case.
class CaseFold {
public:
    explicit CaseFold(const CodePage& codePage);

    // The folding of the default code page, built once.
    static const CaseFold& standard();

    unsigned char lower(unsigned char byte) const { return m_lower[byte]; }

    QByteArray fold(QByteArrayView text) const;
    // Writes the folded text into out, reusing its storage: the walks over a table fold every entry.
    void fold(QByteArrayView text, QByteArray& out) const;
    // Folds size bytes from in to out (which may be in itself).
    void fold(const char* in, qsizetype size, char* out) const;

private:
    std::array<unsigned char, 256> m_lower{};
    // The code page lower-cases 7-bit bytes as ASCII does (A to Z only): eight such bytes fold at once.
    bool m_asciiLetters = false;
};

} // namespace quorvel
