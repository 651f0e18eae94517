// Write-back: any table a load produced, written by each writer its limits allow, loads back to the same
// entries with the same kind.

#include "FuzzCheck.h"

#include "table/Limits.h"
#include "layouts/OffsetTables.h"
#include "layouts/TableFile.h"
#include "layouts/TextFiles.h"

#include <cstddef>
#include <cstdint>

using namespace quorvel;

namespace {

// Where the last entry starts in the table's offset-table file: the largest offset.
qint64 lastEntryOffset(const StringTable& table, int cellBytes)
{
    qint64 offset = qint64(cellBytes) * table.count();
    for (int i = 0; i + 1 < table.count(); ++i)
        offset += table.entry(i).size() + 1;
    return offset;
}

bool fitsIngameStrings(const StringTable& table)
{
    return table.count() <= kMaxIngameStringsEntries && lastEntryOffset(table, 2) <= kMaxIngameStringsOffset;
}

bool fitsAdvIngameStrings(const StringTable& table)
{
    return table.count() <= kMaxAdvIngameStringsEntries;
}

// An offset-table file of a table with entries is recognised as its own layout and reads back unchanged.
// An empty table is written as an empty file, which opens as an empty text.
void checkOffsetTable(SaveFormat format, FileKind kind, const StringTable& table, bool fits)
{
    const Result<QByteArray> written = writeTable(format, table);
    FUZZ_CHECK(written.ok() == fits);
    if (!written)
        return;
    const Result<LoadedTable> back = loadTable(written.value());
    FUZZ_CHECK(back.ok());
    FUZZ_CHECK(back.value().kind == (table.isEmpty() ? FileKind::Unknown : kind));
    FUZZ_CHECK(back.value().table == table);
}

// Text: one line per entry, read back unchanged. An entry holding a CR or LF is split at it on reading, so
// such tables are left out. A text whose first bytes happen to form a valid 16-bit offset table opens as that
// table, since the contents, not the name, decide.
void checkText(const StringTable& table)
{
    for (const QByteArray& entry : table.entries()) {
        if (entry.contains('\r') || entry.contains('\n'))
            return;
    }
    const Result<QByteArray> written = writeTable(SaveFormat::Text, table);
    FUZZ_CHECK(written.ok());
    const QByteArray& bytes = written.value();
    FUZZ_CHECK(!bytes.contains('\0'));
    if (isIngameStrings(bytes) || isAdvIngameStrings(bytes))
        return;
    const Result<LoadedTable> back = loadTable(bytes);
    FUZZ_CHECK(back.ok());
    FUZZ_CHECK(back.value().kind == FileKind::Unknown);
    FUZZ_CHECK(back.value().table == table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<LoadedTable> loaded = loadTable(bytes);
    if (!loaded)
        return 0;
    const StringTable& table = loaded.value().table;
    checkOffsetTable(SaveFormat::IngameStrings, FileKind::IngameStrings, table, fitsIngameStrings(table));
    checkOffsetTable(SaveFormat::AdvIngameStrings, FileKind::AdvIngameStrings, table, fitsAdvIngameStrings(table));
    checkText(table);
    return 0;
}
