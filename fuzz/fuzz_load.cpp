// Recognition and load of arbitrary bytes. Every reader runs on every input, whatever recognition decides,
// and each is compared with a plain reference reader written from the file layouts alone.

#include "FuzzCheck.h"

#include "Limits.h"
#include "OffsetTables.h"
#include "TableFile.h"
#include "TextFiles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

using Entries = std::vector<std::string>;

std::string cutAtNul(std::string text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

// The reference readers: std::nullopt where the real reader must fail.
std::optional<Entries> referenceOffsetTable(const std::string& file, int width, long maxEntries, long long maxBytes)
{
    const long long length = static_cast<long long>(file.size());
    auto cell = [&](long long pos) {
        std::uint32_t raw = 0;
        for (int i = 0; i < width; ++i) {
            if (pos + i < length)
                raw |= std::uint32_t(static_cast<unsigned char>(file[std::size_t(pos + i)])) << (8 * i);
        }
        return width == 2 ? static_cast<long long>(static_cast<std::int16_t>(raw))
                          : static_cast<long long>(static_cast<std::int32_t>(raw));
    };
    const long long first = cell(0);
    if (first < width || first > length)
        return std::nullopt;
    const long long cells = first / width;
    if (cells > maxEntries || length > maxBytes)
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
        while (i < file.size() && file[i] != '\r')
            line += file[i++];
        if (i < file.size()) {
            ++i; // the CR
            if (i < file.size() && file[i] == '\n')
                ++i;
        }
        entries.push_back(cutAtNul(line));
    }
    if (entries.size() > std::size_t(kMaxListEntries))
        return std::nullopt;
    return entries;
}

std::optional<Entries> reference(FileKind kind, const std::string& file)
{
    switch (kind) {
    case FileKind::IngameStrings:
        return referenceOffsetTable(file, 2, kMaxIngameStringsEntries, kMaxIngameStringsBytes);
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

    // Recognition: the first test that says yes decides, in the fixed order.
    const FileKind kind = recognize(bytes);
    FileKind expectedKind = FileKind::Unknown;
    if (isIngameStrings(bytes))
        expectedKind = FileKind::IngameStrings;
    else if (isAdvIngameStrings(bytes))
        expectedKind = FileKind::AdvIngameStrings;
    else if (isNulSeparated(bytes))
        expectedKind = FileKind::Binary;
    FUZZ_CHECK(kind == expectedKind);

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
