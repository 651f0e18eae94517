#pragma once

#include <QByteArrayView>

#include <array>
#include <cstdint>

// Thirty-two bytes at a time where the processor has AVX2, chosen as the program runs: the build itself
// assumes only SSE2, as every x86-64 processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVEL_ESCAPE_AVX2 1
#endif

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// What each byte of an entry becomes in dump's output under one code page, as UTF-8: the text form
// (escapeForDump) or the form inside a JSON string (writeJsonTable). Every byte stands for one character
// of the page, escaped on its own, so an entry is escaped by looking up its bytes one by one; runs of
// printable ASCII that stand for themselves, the bulk of a real table, are copied whole.
class ByteEscapes {
public:
    // The longest form of one byte: JSON's "\u00XX".
    static constexpr int kMaxBytesPerByte = 6;

    static ByteEscapes forText(const CodePage& codePage);
    static ByteEscapes forJson(const CodePage& codePage);

    // Writes the escaped bytes to out, which must have room for kMaxBytesPerByte per byte, and returns the
    // end of what it wrote. Bytes of that room past the end may be written over too.
    char* escape(QByteArrayView bytes, char* out) const;

private:
    struct Escape {
        std::uint8_t length = 0;
        char bytes[kMaxBytesPerByte] = {};
    };
    static constexpr int kByteValues = 256;
    // Printable ASCII that does not stand for itself, at most this many bytes, still lets the scan take
    // sixteen bytes at a time (the backslash in text, also the quote in JSON).
    static constexpr int kMaxPrintableExceptions = 2;

    ByteEscapes() = default;
    // Takes form as the byte's escape.
    void set(int value, const QByteArray& form);
    void finish();
#ifdef QUORVEL_ESCAPE_AVX2
    // Escapes whole blocks of 32 bytes from at on, moving out along; returns where they end, fewer than 32
    // bytes before end. verbatim tells whether the last block went out as it is.
    const unsigned char* escapeWideBlocks(const unsigned char* at, const unsigned char* end, char*& out,
                                          bool& verbatim) const;
#endif

    std::array<Escape, kByteValues> m_escapes{};
    std::array<bool, kByteValues> m_isItself{};
    // Whether every printable ASCII byte but the exceptions stands for itself, which the
    // sixteen-byte scan assumes; without it, or without SSE2, the scan goes byte by byte.
    bool m_wideScan = false;
    bool m_avx2 = false;
    std::array<unsigned char, kMaxPrintableExceptions> m_printableExceptions{};
    int m_printableExceptionCount = 0;
};

} // namespace quorvel::cli
