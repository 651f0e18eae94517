#include "layouts/OffsetTables.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <limits>

namespace quorvel {
namespace {

// What differs between the two layouts.
struct Layout {
    int cellBytes;       // W
    int maxEntries;      // entries the working tables take
    qint64 maxOffset;    // the largest offset a cell holds
    qint64 maxFileBytes; // the longest file the layout reads and writes
    const char* name;
};

// The games read the 16-bit cells unsigned and each text up to its NUL, so a 16-bit file may go on past
// its last offset for as long as its last text does.
constexpr Layout kIngame{2, kMaxIngameStringsEntries, kMaxIngameStringsOffset, std::numeric_limits<qint64>::max(),
                         "16-bit"};
// The 32-bit cells are signed, and the file length must fit one too.
constexpr Layout kAdvanced{4, kMaxAdvIngameStringsEntries, std::numeric_limits<qint32>::max(),
                           std::numeric_limits<qint32>::max(), "32-bit"};

// A little-endian cell at byte pos, unsigned in the 16-bit layout and signed in the 32-bit one; bytes beyond
// the end of the file read as zero. File is the bytes in memory or a FileBytes.
template <typename File> qint64 cellAt(const File& file, qint64 pos, int width)
{
    std::uint32_t raw = 0;
    for (int i = 0; i < width; ++i) {
        const qint64 at = pos + i;
        const std::uint32_t byte = (at >= 0 && at < file.size()) ? static_cast<unsigned char>(file[at]) : 0u;
        raw |= byte << (8 * i);
    }
    if (width == 2)
        return static_cast<std::uint16_t>(raw);
    return static_cast<qint32>(raw);
}

template <typename File> bool isOffsetTable(const File& file, const Layout& layout)
{
    const int w = layout.cellBytes;
    const qint64 length = file.size();
    const qint64 first = cellAt(file, 0, w);
    // A first cell that cannot address the table's own last cell (an empty file, 00 00, a negative 32-bit
    // cell) is not an offset table of this layout.
    if (first < w)
        return false;
    if (first > length)
        return false;
    // At least one byte of string area for every entry but one.
    if (first / w - 1 > length - first)
        return false;
    // The second and third cells exist only in tables of two and three cells or more.
    if (first > w) {
        const qint64 second = cellAt(file, w, w);
        if (second > length || first >= second)
            return false;
        if (first > 2 * w) {
            const qint64 third = cellAt(file, 2 * w, w);
            if (third > length || second >= third)
                return false;
        }
    }
    const qint64 last = cellAt(file, first - w, w);
    return last <= length;
}

// The cell at byte pos, which the caller has checked lies wholly inside the file.
qint64 cellInside(const char* file, qint64 pos, int width)
{
    if (width == 2)
        return qFromLittleEndian<quint16>(file + pos);
    return qFromLittleEndian<qint32>(file + pos);
}

void putCell(char* at, qint64 value, int width)
{
    if (width == 2)
        qToLittleEndian(static_cast<quint16>(value), at);
    else
        qToLittleEndian(static_cast<qint32>(value), at);
}

// Where the text from begin on ends: at its first NUL, or at end. readable is how far the buffer may be
// read. The short entries of a full 16-bit table (a few bytes each) are the common case: a call of memchr
// for each would cost more than reading it, so a text of up to one word is looked at as one word.
const char* textBefore(const char* begin, const char* end, const char* readable)
{
    constexpr qsizetype kWordBytes = sizeof(quint64);
    if (end - begin <= kWordBytes && readable - begin >= kWordBytes) {
        // The lowest byte of the word that is zero, found with the carries of one subtraction: a zero byte
        // borrows, and only bytes above the first zero can be marked wrongly.
        constexpr quint64 kLowBits = 0x0101010101010101;
        constexpr quint64 kHighBits = 0x8080808080808080;
        const quint64 word = qFromLittleEndian<quint64>(begin);
        const quint64 zeros = (word - kLowBits) & ~word & kHighBits;
        const qsizetype first = zeros ? qCountTrailingZeroBits(zeros) / 8 : kWordBytes;
        return begin + qMin<qsizetype>(first, end - begin);
    }
    const void* nul = std::memchr(begin, '\0', end - begin);
    return nul ? static_cast<const char*>(nul) : end;
}

Result<StringTable> readOffsetTable(const QByteArray& file, const Layout& layout)
{
    const int w = layout.cellBytes;
    const qint64 length = file.size();
    const qint64 first = cellAt(file, 0, w);
    if (first < w || first > length)
        return Error{ErrorCode::BadPosition,
                     QStringLiteral("the offset table claims %1 bytes in a file of %2 bytes").arg(first).arg(length)};
    // An odd first cell (not a multiple of the cell width) leaves a partial cell before the first text:
    // the table has the whole cells that fit.
    const qint64 cells = first / w;
    if (cells > layout.maxEntries)
        return Error{ErrorCode::IndexOutOfRange, QStringLiteral("the offset table has %1 cells; the %2 layout holds "
                                                                "at most %3 entries")
                                                     .arg(cells)
                                                     .arg(QLatin1StringView(layout.name))
                                                     .arg(layout.maxEntries)};
    if (length > layout.maxFileBytes)
        return Error{ErrorCode::Overflow, QStringLiteral("the file has %1 bytes; the %2 layout addresses at most %3")
                                              .arg(length)
                                              .arg(QLatin1StringView(layout.name))
                                              .arg(layout.maxFileBytes)};

    const char* bytes = file.constData();
    // Sized at once and filled in place: appending costs a capacity check for every entry.
    QList<QByteArray> entries(cells);
    QByteArray* entry = entries.data();
    qint64 start = first;
    for (qint64 i = 0; i < cells; ++i) {
        // Every cell but the first lies before the first text, so inside the file.
        const qint64 end = (i + 1 < cells) ? cellInside(bytes, (i + 1) * w, w) : length;
        if (start < 0 || start > length)
            return Error{ErrorCode::BadPosition, QStringLiteral("entry %1 starts at byte %2, outside the file of %3 "
                                                                "bytes")
                                                     .arg(i)
                                                     .arg(start)
                                                     .arg(length)};
        if (end < start)
            return Error{ErrorCode::BadLength,
                         QStringLiteral("entry %1 would end at byte %2, before its start at byte %3")
                             .arg(i)
                             .arg(end)
                             .arg(start)};
        if (end > length)
            return Error{ErrorCode::ReadPastEnd, QStringLiteral("entry %1 would end at byte %2, beyond the file of "
                                                                "%3 bytes")
                                                     .arg(i)
                                                     .arg(end)
                                                     .arg(length)};
        *entry++ = QByteArray(bytes + start, textBefore(bytes + start, bytes + end, bytes + length) - (bytes + start));
        start = end;
    }
    return StringTable::fromEntries(std::move(entries));
}

Result<QByteArray> writeOffsetTable(const StringTable& table, const Layout& layout)
{
    const int w = layout.cellBytes;
    const qint64 count = table.count();
    if (count > layout.maxEntries)
        return Error{ErrorCode::IndexOutOfRange, QStringLiteral("the table has %1 entries; the %2 layout holds at "
                                                                "most %3")
                                                     .arg(count)
                                                     .arg(QLatin1StringView(layout.name))
                                                     .arg(layout.maxEntries)};
    qint64 total = w * count;
    qint64 lastStart = total;
    for (const QByteArray& text : table.entries()) {
        lastStart = total;
        total += text.size() + 1;
    }
    if (total > layout.maxFileBytes)
        return Error{ErrorCode::Overflow, QStringLiteral("the table needs %1 bytes; the %2 layout addresses at most %3")
                                              .arg(total)
                                              .arg(QLatin1StringView(layout.name))
                                              .arg(layout.maxFileBytes)};
    // The offsets rise, so the last entry's is the largest.
    if (lastStart > layout.maxOffset)
        return Error{ErrorCode::Overflow,
                     QStringLiteral("entry %1 would start at byte %2; the %3 layout's offsets reach at most %4")
                         .arg(count - 1)
                         .arg(lastStart)
                         .arg(QLatin1StringView(layout.name))
                         .arg(layout.maxOffset)};

    QByteArray bytes(total, Qt::Uninitialized);
    char* cell = bytes.data();
    char* text = cell + w * count;
    for (const QByteArray& entry : table.entries()) {
        putCell(cell, text - bytes.constData(), w);
        cell += w;
        std::memcpy(text, entry.constData(), entry.size());
        text += entry.size();
        *text++ = '\0';
    }
    return bytes;
}

} // namespace

bool isIngameStrings(QByteArrayView file)
{
    return isOffsetTable(file, kIngame);
}

bool isAdvIngameStrings(QByteArrayView file)
{
    return isOffsetTable(file, kAdvanced);
}

bool isIngameStrings(const FileBytes& file)
{
    return isOffsetTable(file, kIngame);
}

bool isAdvIngameStrings(const FileBytes& file)
{
    return isOffsetTable(file, kAdvanced);
}

Result<StringTable> readIngameStrings(const QByteArray& file)
{
    return readOffsetTable(file, kIngame);
}

Result<StringTable> readAdvIngameStrings(const QByteArray& file)
{
    return readOffsetTable(file, kAdvanced);
}

Result<QByteArray> writeIngameStrings(const StringTable& table)
{
    return writeOffsetTable(table, kIngame);
}

Result<QByteArray> writeAdvIngameStrings(const StringTable& table)
{
    return writeOffsetTable(table, kAdvanced);
}

} // namespace quorvel
