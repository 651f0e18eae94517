// Recognition and load of arbitrary bytes. Recognition is compared with plain reference tests written from
// the layouts' rules; every reader runs on every input, whatever recognition decides, and each is compared
// with a plain reference reader written from the file layouts alone.

#include "FuzzCheck.h"

#include "table/Limits.h"
#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "layouts/TextFiles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

using Entries = std::vector<std::string>;

// The bytes as recognition reads a file on disk, each read checked to lie within the file.
class CheckedFileBytes : public FileBytes {
public:
    explicit CheckedFileBytes(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    char operator[](qint64 pos) const override
    {
        FUZZ_CHECK(pos >= 0 && pos < m_bytes.size());
        return m_bytes[pos];
    }

private:
    QByteArrayView m_bytes;
};

std::string cutAtNul(std::string text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

// The little-endian offset of the given width at byte pos, unsigned at 2 bytes (as the games read it) and
// signed at 4; bytes past the end of the file read as zero.
long long referenceCell(const std::string& file, long long pos, int width)
{
    std::uint32_t raw = 0;
    for (int i = 0; i < width; ++i) {
        if (pos + i < static_cast<long long>(file.size()))
            raw |= std::uint32_t(static_cast<unsigned char>(file[std::size_t(pos + i)])) << (8 * i);
    }
    return width == 2 ? static_cast<long long>(static_cast<std::uint16_t>(raw))
                      : static_cast<long long>(static_cast<std::int32_t>(raw));
}

// The recognition test of an offset-table layout, from its rules: the first offset lies within the file,
// past a whole cell; the text after it has a byte for every entry but one; each cell at byte W and 2W that
// begins before the first offset lies within the file and above the cell before it; and the W bytes right
// before the first offset, read as one, are an offset within the file.
bool referenceIsOffsetTable(const std::string& file, int width)
{
    const long long length = static_cast<long long>(file.size());
    const long long first = referenceCell(file, 0, width);
    if (first < width || first > length || first / width - 1 > length - first)
        return false;
    long long previous = first;
    for (long long pos = width; pos <= 2 * width && pos < first; pos += width) {
        const long long offset = referenceCell(file, pos, width);
        if (offset <= previous || offset > length)
            return false;
        previous = offset;
    }
    return referenceCell(file, first - width, width) <= length;
}

bool referenceIsNulSeparated(const std::string& file)
{
    return file.size() >= std::size_t(kNulTestBytes) && file.find('\0') < std::size_t(kNulTestBytes);
}

// The kind of the first test that says yes, in the order the editor tries them.
FileKind referenceKind(const std::string& file)
{
    if (referenceIsOffsetTable(file, 2))
        return FileKind::IngameStrings;
    if (referenceIsOffsetTable(file, 4))
        return FileKind::AdvIngameStrings;
    if (referenceIsNulSeparated(file))
        return FileKind::Binary;
    return FileKind::Unknown;
}

// The reference readers: std::nullopt where the real reader must fail. maxBytes < 0: any length.
std::optional<Entries> referenceOffsetTable(const std::string& file, int width, long maxEntries, long long maxBytes)
{
    const long long length = static_cast<long long>(file.size());
    const auto cell = [&](long long pos) { return referenceCell(file, pos, width); };
    const long long first = cell(0);
    if (first < width || first > length)
        return std::nullopt;
    const long long cells = first / width;
    if (cells > maxEntries || (maxBytes >= 0 && length > maxBytes))
        return std::nullopt;
    Entries entries;
    for (long long i = 0; i < cells; ++i) {
        const long long start = cell(i * width);
        const long long end = i + 1 < cells ? cell((i + 1) * width) : length;
        if (start < 0 || end < start || end > length)
            return std::nullopt;
        entries.push_back(cutAtNul(file.substr(std::size_t(start), std::size_t(end - start))));
    }
    return entries;
}

std::optional<Entries> referenceNulSeparated(const std::string& file)
{
    Entries entries(1);
    for (std::size_t i = kNulSeparatedHeaderBytes; i < file.size(); ++i) {
        if (file[i] == '\0')
            entries.emplace_back();
        else
            entries.back() += file[i];
    }
    if (entries.size() > std::size_t(kMaxListEntries))
        return std::nullopt;
    return entries;
}

std::optional<Entries> referenceText(const std::string& file)
{
    Entries entries;
    std::size_t i = 0;
    while (i < file.size()) {
        std::string line;
        while (i < file.size() && file[i] != '\r' && file[i] != '\n')
            line += file[i++];
        if (i < file.size()) {
            // A CR, a LF, or a CR and the LF after it.
            if (file[i++] == '\r' && i < file.size() && file[i] == '\n')
                ++i;
        }
        entries.push_back(cutAtNul(line));
    }
    // The quotes around the last entry are the writer's.
    if (!entries.empty()) {
        std::string& last = entries.back();
        if (last.size() >= 2 && last.front() == '"' && last.back() == '"')
            last = last.substr(1, last.size() - 2);
    }
    if (entries.size() > std::size_t(kMaxListEntries))
        return std::nullopt;
    return entries;
}

std::optional<Entries> reference(FileKind kind, const std::string& file)
{
    switch (kind) {
    case FileKind::IngameStrings:
        return referenceOffsetTable(file, 2, kMaxIngameStringsEntries, -1);
    case FileKind::AdvIngameStrings:
        return referenceOffsetTable(file, 4, kMaxAdvIngameStringsEntries, 0x7FFFFFFF);
    case FileKind::Binary:
        return referenceNulSeparated(file);
    case FileKind::Unknown:
        break;
    }
    return referenceText(file);
}

void checkReader(FileKind kind, QByteArrayView bytes, const std::string& file)
{
    const Result<StringTable> table = readTable(kind, bytes);
    const std::optional<Entries> expected = reference(kind, file);
    FUZZ_CHECK(table.ok() == expected.has_value());
    if (!table) {
        FUZZ_CHECK(!table.error().description.isEmpty());
        return;
    }
    const StringTable& read = table.value();
    FUZZ_CHECK(read.count() <= kMaxListEntries);
    FUZZ_CHECK(std::size_t(read.count()) == expected->size());
    for (int i = 0; i < read.count(); ++i) {
        const QByteArray& entry = read.entry(i);
        FUZZ_CHECK(!entry.contains('\0'));
        FUZZ_CHECK(std::string(entry.constData(), std::size_t(entry.size())) == (*expected)[std::size_t(i)]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string file(reinterpret_cast<const char*>(data), size);

    // Recognition: each test as the layout's rules say, and the first that says yes decides, in the fixed
    // order.
    FUZZ_CHECK(isIngameStrings(bytes) == referenceIsOffsetTable(file, 2));
    FUZZ_CHECK(isAdvIngameStrings(bytes) == referenceIsOffsetTable(file, 4));
    FUZZ_CHECK(isNulSeparated(bytes) == referenceIsNulSeparated(file));
    const FileKind kind = recognize(bytes);
    FUZZ_CHECK(kind == referenceKind(file));
    // Recognition byte by byte, as of a file on disk, decides the same and reads only inside the file.
    FUZZ_CHECK(recognize(CheckedFileBytes(bytes)) == kind);

    for (FileKind each : {FileKind::IngameStrings, FileKind::AdvIngameStrings, FileKind::Binary, FileKind::Unknown})
        checkReader(each, bytes, file);

    // The load is recognition and the matching reader, all or nothing.
    const Result<LoadedTable> loaded = loadTable(bytes);
    const Result<StringTable> direct = readTable(kind, bytes);
    FUZZ_CHECK(loaded.ok() == direct.ok());
    if (loaded) {
        FUZZ_CHECK(loaded.value().kind == kind);
        FUZZ_CHECK(loaded.value().table == direct.value());
    } else {
        FUZZ_CHECK(loaded.error() == direct.error());
    }
    return 0;
}
