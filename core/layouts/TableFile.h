#pragma once

#include "files/AtomicWrite.h"
#include "Error.h"
#include "layouts/FileBytes.h"
#include "layouts/FileKind.h"
#include "table/Limits.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorvel {

// Files the editor refuses to open, to keep memory bounded: loading takes up to twice the file, and showing
// an entry in the window about 7 bytes per character of it (some 11 more while a reference holds it too), so
// a file of one line at this size opens in well under 0.5 GB. Real tables are far smaller (the 16-bit layout
// ends at 32 KB). See the README's Limits.
inline constexpr qint64 kMaxOpenFileBytes = qint64(16) * 1024 * 1024;
// A file of one line is one entry: whatever file opens, its entries fit the entry limit.
static_assert(kMaxEntryBytes == kMaxOpenFileBytes);

// The exchange forms (PO, JSON, CSV) spell a byte in up to four (\xHH), PO twice for a translation beside
// its original, with each entry's own lines: the largest table that opens, as such a file, fits within this.
// What the file holds is then bound by the table's limits (entries, entry length), not by the file's size.
inline constexpr qint64 kMaxExchangeFileBytes = 8 * kMaxOpenFileBytes + qint64(kMaxListEntries) * 256;

// The largest file read as a table: an exchange file (PO, JSON, CSV) may be as large as the largest table
// spelt out in it, any other file as a table's own file.
constexpr qint64 maxReadBytes(bool exchangeFile)
{
    return exchangeFile ? kMaxExchangeFileBytes : kMaxOpenFileBytes;
}

struct LoadedTable {
    FileKind kind;
    StringTable table;
};

// The recognition order: Ingame Strings, Advanced Ingame Strings, Binary, Unknown.
FileKind recognize(QByteArrayView file);
// The same, reading only the few bytes the tests look at.
FileKind recognize(const FileBytes& file);

// The reader of the given kind. Given a view, it makes one copy of the bytes first.
Result<StringTable> readTable(FileKind kind, QByteArray file);
Result<StringTable> readTable(FileKind kind, QByteArrayView file);

// Recognition and the matching reader, all or nothing.
Result<LoadedTable> loadTable(QByteArray file);
Result<LoadedTable> loadTable(QByteArrayView file);

// The whole file's bytes; fails with a reason on a missing, unreadable or too large file (past limit:
// kMaxOpenFileBytes for a table, kMaxExchangeFileBytes for an exchange file), and on anything but a regular
// file, at once (openRegularFile in PathTarget.h).
Result<QByteArray> readFileBytes(const QString& path, qint64 limit = kMaxOpenFileBytes);

// readFileBytes and loadTable.
Result<LoadedTable> loadFile(const QString& path);

// The layouts a table can be saved in.
enum class SaveFormat {
    IngameStrings,
    AdvIngameStrings,
    Text,
};

// Save As's choice by the last three characters of the lower-cased path: "ais"; "eng", "fre", "ger", ".us";
// "txt". Anything else has no format of its own.
std::optional<SaveFormat> saveFormatForPath(const QString& path);

// The bytes of the table in the given layout, or the layout's limit it breaks.
Result<QByteArray> writeTable(SaveFormat format, const StringTable& table);

// The size of the file writeTable makes of table in format, without making it: a table whose file would
// be larger than kMaxOpenFileBytes is written whole but does not open again.
qint64 writtenTableSize(SaveFormat format, const StringTable& table);

// writeTable and writeFileAtomically (AtomicWrite.h); lost, when given, hears what of the earlier file's
// metadata could not be kept. expected, when given, is what the caller last read from or wrote to path:
// the save then fails with ErrorCode::ChangedOutside, writing nothing, where another program changed it.
// written, when given, receives the snapshot of what the save wrote (see writeFileAtomically).
Failure saveTable(const QString& path, SaveFormat format, const StringTable& table, MetadataLosses* lost = nullptr,
                  const FileSnapshot* expected = nullptr, FileSnapshot* written = nullptr);

} // namespace quorvel
