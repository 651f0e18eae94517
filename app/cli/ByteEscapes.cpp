#include "ByteEscapes.h"
#include "ByteEscapesSeam.h"

#include "DumpEscape.h"
#include "text/CodePage.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef QUORVEL_ESCAPE_AVX2
#include <immintrin.h>
#endif

namespace quorvel::cli {
namespace {

constexpr unsigned char kFirstPrintableAscii = 0x20;
constexpr unsigned char kDeleteByte = 0x7F; // the one ASCII control above the printable range
constexpr char16_t kLastC1Control = 0x9F;
// Added to a byte, wrapping, this moves printable ASCII to the lowest signed bytes, so that one signed
// comparison with DEL moved the same way tells it from everything else.
constexpr char kPrintableShift = static_cast<char>(0x80 - kFirstPrintableAscii);
constexpr char kShiftedDeleteByte = static_cast<char>(kDeleteByte + 0x80 - kFirstPrintableAscii);

std::atomic<bool> g_avx2Allowed{true};

} // namespace

void allowAvx2Escapes(bool allowed)
{
    g_avx2Allowed = allowed;
}

ByteEscapes ByteEscapes::forText(const CodePage& codePage)
{
    ByteEscapes escapes;
    for (int value = 0; value < kByteValues; ++value) {
        const char byte = static_cast<char>(value);
        // escapeForDump stays the one statement of the text form; each byte is escaped alone.
        const QByteArray form = escapeForDump(QByteArrayView(&byte, 1), codePage).toUtf8();
        escapes.set(value, form);
    }
    escapes.finish();
    return escapes;
}

ByteEscapes ByteEscapes::forJson(const CodePage& codePage)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    ByteEscapes escapes;
    for (int value = 0; value < kByteValues; ++value) {
        const QChar ch = codePage.toChar(static_cast<unsigned char>(value));
        const char16_t code = ch.unicode();
        QByteArray form;
        // As QJsonDocument writes a string: the quote, the backslash and the C0 controls escaped (the short
        // forms where JSON has them, \u00xx with small hex digits otherwise), everything else as UTF-8; but
        // DEL and the C1 controls, which Qt writes as they are, also as \u00xx (jsonWithoutRawControls).
        switch (code) {
        case u'"':
            form = "\\\"";
            break;
        case u'\\':
            form = "\\\\";
            break;
        case u'\b':
            form = "\\b";
            break;
        case u'\f':
            form = "\\f";
            break;
        case u'\n':
            form = "\\n";
            break;
        case u'\r':
            form = "\\r";
            break;
        case u'\t':
            form = "\\t";
            break;
        default:
            if (code < kFirstPrintableAscii || (code >= kDeleteByte && code <= kLastC1Control)) {
                form = "\\u00";
                form += kHexDigits[code >> 4];
                form += kHexDigits[code & 0xF];
            } else {
                form = QString(ch).toUtf8();
            }
        }
        escapes.set(value, form);
    }
    escapes.finish();
    return escapes;
}

void ByteEscapes::set(int value, const QByteArray& form)
{
    Q_ASSERT(form.size() <= kMaxBytesPerByte);
    Escape& escape = m_escapes[value];
    escape.length = static_cast<std::uint8_t>(form.size());
    std::memcpy(escape.bytes, form.constData(), form.size());
}

void ByteEscapes::finish()
{
    for (int value = 0; value < kByteValues; ++value)
        m_isItself[value] =
            m_escapes[value].length == 1 && static_cast<unsigned char>(m_escapes[value].bytes[0]) == value;
    m_wideScan = true;
#ifdef QUORVEL_ESCAPE_AVX2
    m_avx2 = g_avx2Allowed && __builtin_cpu_supports("avx2");
#endif
    m_printableExceptionCount = 0;
    // Unused exception slots repeat DEL, which the scan stops at anyway.
    m_printableExceptions.fill(kDeleteByte);
    for (int value = kFirstPrintableAscii; value < kDeleteByte; ++value) {
        if (m_isItself[value])
            continue;
        if (m_printableExceptionCount == kMaxPrintableExceptions) {
            m_wideScan = false;
            return;
        }
        m_printableExceptions[m_printableExceptionCount++] = static_cast<unsigned char>(value);
    }
}

#ifdef QUORVEL_ESCAPE_AVX2
// The same as the sixteen-byte blocks of escape below, thirty-two at a time, for processors with AVX2.
__attribute__((target("avx2"))) const unsigned char*
ByteEscapes::escapeWideBlocks(const unsigned char* at, const unsigned char* end, char*& out, bool& verbatim) const
{
    const __m256i shift = _mm256_set1_epi8(kPrintableShift);
    const __m256i shiftedDelete = _mm256_set1_epi8(kShiftedDeleteByte);
    const __m256i firstException = _mm256_set1_epi8(static_cast<char>(m_printableExceptions[0]));
    const __m256i secondException = _mm256_set1_epi8(static_cast<char>(m_printableExceptions[1]));
    constexpr unsigned kAllPlain = 0xFFFFFFFF;
    char* to = out;
    while (end - at >= qsizetype(sizeof(__m256i))) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i printable = _mm256_cmpgt_epi8(shiftedDelete, _mm256_add_epi8(block, shift));
        const __m256i exception =
            _mm256_or_si256(_mm256_cmpeq_epi8(block, firstException), _mm256_cmpeq_epi8(block, secondException));
        const auto plain = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_andnot_si256(exception, printable)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), block);
        verbatim = plain == kAllPlain;
        if (verbatim) {
            at += sizeof(__m256i);
            to += sizeof(__m256i);
            continue;
        }
        const int plainBytes = std::countr_one(plain);
        at += plainBytes;
        to += plainBytes;
        const Escape& escape = m_escapes[*at++];
        std::memcpy(to, escape.bytes, kMaxBytesPerByte);
        to += escape.length;
    }
    out = to;
    return at;
}
#endif

char* ByteEscapes::escape(QByteArrayView bytes, char* out) const
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
#ifdef __SSE2__
    if (m_wideScan) {
        // Whether the last sixteen bytes before at went out as they came in.
        bool verbatim = false;
#ifdef QUORVEL_ESCAPE_AVX2
        if (m_avx2)
            at = escapeWideBlocks(at, end, out, verbatim);
#endif
        // Sixteen bytes at a time. Printable ASCII, moved up by kPrintableShift, is what lies below DEL
        // moved up as signed bytes. Each block is stored whole before the bytes up to its first one that does
        // not stand for itself are counted in: out has room for far more than sixteen bytes while sixteen are
        // left, and what lies beyond the count is written over next.
        const __m128i shift = _mm_set1_epi8(kPrintableShift);
        const __m128i shiftedDelete = _mm_set1_epi8(kShiftedDeleteByte);
        const __m128i firstException = _mm_set1_epi8(static_cast<char>(m_printableExceptions[0]));
        const __m128i secondException = _mm_set1_epi8(static_cast<char>(m_printableExceptions[1]));
        constexpr unsigned kAllPlain = 0xFFFF;
        constexpr qsizetype kBlock = sizeof(__m128i);
        const auto plainBytes = [&](__m128i block) {
            const __m128i printable = _mm_cmplt_epi8(_mm_add_epi8(block, shift), shiftedDelete);
            const __m128i exception =
                _mm_or_si128(_mm_cmpeq_epi8(block, firstException), _mm_cmpeq_epi8(block, secondException));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(exception, printable)));
        };
        while (end - at >= kBlock) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const unsigned plain = plainBytes(block);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
            verbatim = plain == kAllPlain;
            if (verbatim) {
                at += sizeof(__m128i);
                out += sizeof(__m128i);
                continue;
            }
            const int plainRun = std::countr_one(plain);
            at += plainRun;
            out += plainRun;
            // The whole form, whatever its length: the room for this byte holds the longest.
            const Escape& escape = m_escapes[*at++];
            std::memcpy(out, escape.bytes, kMaxBytesPerByte);
            out += escape.length;
        }
        // The last few bytes, as the sixteen that end the entry, when the ones among them that came before
        // went out as they are: storing the block over them writes the same bytes again.
        const qsizetype rest = end - at;
        if (rest > 0 && verbatim) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - kBlock));
            const unsigned restBits = kAllPlain << (kBlock - rest) & kAllPlain;
            if ((plainBytes(block) & restBits) == restBits) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out - (kBlock - rest)), block);
                return out + rest;
            }
        }
    }
#endif
    // The rest byte by byte, each form copied whole: no branch on what the byte is.
    for (; at < end; ++at) {
        const Escape& escape = m_escapes[*at];
        std::memcpy(out, escape.bytes, kMaxBytesPerByte);
        out += escape.length;
    }
    return out;
}

} // namespace quorvel::cli
