#include "OffsetTables.h"

#include <cstdint>
#include <limits>

namespace quorvel {
namespace {

// What differs between the two layouts.
struct Layout {
    int cellBytes;       // W
    int maxEntries;      // entries the working tables take
    qint64 maxFileBytes; // every offset, and the file length, must fit a signed cell
    const char* name;
};

constexpr Layout kIngame{2, kMaxIngameStringsEntries, kMaxIngameStringsBytes, "16-bit"};
constexpr Layout kAdvanced{4, kMaxAdvIngameStringsEntries, std::numeric_limits<qint32>::max(), "32-bit"};

// A signed little-endian cell at byte pos; bytes beyond the end of the file read as zero. File is the bytes
// in memory or a FileBytes.
template <typename File> qint64 cellAt(const File& file, qint64 pos, int width)
{
    std::uint32_t raw = 0;
    for (int i = 0; i < width; ++i) {
        const qint64 at = pos + i;
        const std::uint32_t byte = (at >= 0 && at < file.size()) ? static_cast<unsigned char>(file[at]) : 0u;
        raw |= byte << (8 * i);
    }
    if (width == 2)
        return static_cast<qint16>(static_cast<std::uint16_t>(raw));
    return static_cast<qint32>(raw);
}

template <typename File> bool isOffsetTable(const File& file, const Layout& layout)
{
    const int w = layout.cellBytes;
    const qint64 length = file.size();
    const qint64 first = cellAt(file, 0, w);
    // A first cell that cannot address the table's own last cell (an empty file, 00 00, a negative cell) is
    // not an offset table of this layout.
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

Result<StringTable> readOffsetTable(QByteArrayView file, const Layout& layout)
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

    StringTable table;
    table.reserve(static_cast<int>(cells));
    qint64 start = first;
    for (qint64 i = 0; i < cells; ++i) {
        const qint64 end = (i + 1 < cells) ? cellAt(file, (i + 1) * w, w) : length;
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
        table.append(file.sliced(start, end - start));
        start = end;
    }
    return table;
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
    for (const QByteArray& text : table.entries())
        total += text.size() + 1;
    if (total > layout.maxFileBytes)
        return Error{ErrorCode::Overflow, QStringLiteral("the table needs %1 bytes; the %2 layout addresses at most %3")
                                              .arg(total)
                                              .arg(QLatin1StringView(layout.name))
                                              .arg(layout.maxFileBytes)};

    QByteArray bytes;
    bytes.reserve(total);
    qint64 offset = w * count;
    for (const QByteArray& text : table.entries()) {
        for (int i = 0; i < w; ++i)
            bytes.append(static_cast<char>((static_cast<std::uint64_t>(offset) >> (8 * i)) & 0xFF));
        offset += text.size() + 1;
    }
    for (const QByteArray& text : table.entries()) {
        bytes.append(text);
        bytes.append('\0');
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

Result<StringTable> readIngameStrings(QByteArrayView file)
{
    return readOffsetTable(file, kIngame);
}

Result<StringTable> readAdvIngameStrings(QByteArrayView file)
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
