/*
 * Turns the bytes of a file name into a QString and back, in two loops that mirror each other.
 * Decoding asks validSequenceLength at each position, then takes a whole character or escapes a
 * single byte. Encoding sends runs of ordinary text through toUtf8 and cuts them at each escaped
 * unit. For a URL without a host, the percent-escapes are undone first and the same decoding
 * follows.
 */
#include "files/LocalPath.h"

#include <QUrl>

namespace quorvel {
namespace {

// Where the bytes that are not UTF-8 go: 0x80..0xFF map to U+DC80..U+DCFF.
constexpr char16_t kEscapedByteBase = 0xDC00;
constexpr char16_t kFirstEscapedByte = 0xDC80;
constexpr char16_t kLastEscapedByte = 0xDCFF;

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when it is none (overlong forms, encoded
// surrogates and values past U+10FFFF included).
int validSequenceLength(QByteArrayView bytes, char32_t& codePoint)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // E0 80 AF has the right shape but gives 0x2F, below the minimum 0x800; if accepted, it would
    // write back as the single byte 2F.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString pathFromLocalBytes(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t codePoint = 0;
        const int length = validSequenceLength(bytes, codePoint);
        if (length == 0) {
            // One byte is given up, not the whole sequence: E9 41 becomes U+DCE9, then "A".
            path += QChar(char16_t(kEscapedByteBase + static_cast<unsigned char>(bytes[0])));
            bytes = bytes.sliced(1);
            continue;
        }
        path += QString::fromUcs4(&codePoint, 1);
        bytes = bytes.sliced(length);
    }
    return path;
}

QByteArray localPathBytes(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            bytes += QStringView(path).sliced(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // The escape range is also the low half of real pairs: U+10080 is D800 DC80 and must stay
        // in its run to become F0 90 82 80.
        const bool afterHighSurrogate = i > 0 && path[i - 1].isHighSurrogate();
        if (unit >= kFirstEscapedByte && unit <= kLastEscapedByte && !afterHighSurrogate) {
            flushRun(i);
            bytes += char(unit - kEscapedByteBase);
            runStart = i + 1;
        }
    }
    flushRun(path.size());
    return bytes;
}

QString pathFromFileUrl(const QUrl& url)
{
    // A file on another host keeps Qt's form, "//host/path".
    if (!url.host().isEmpty())
        return url.toLocalFile();
    // The fully encoded path is ASCII, so toLatin1 loses nothing, and %E9 arrives as byte E9.
    return pathFromLocalBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace quorvel
