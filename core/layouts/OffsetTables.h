#pragma once

#include "Error.h"
#include "layouts/FileBytes.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// The two offset-table layouts: a table of N little-endian offsets (2 bytes each, unsigned, in the 16-bit
// "Ingame Strings" layout, as the games read them; 4 bytes each, signed, in the 32-bit "Advanced Ingame
// Strings" one), then the NUL-terminated texts. N is not stored: it is the first offset divided by the cell
// width. All functions work on the whole file's bytes in memory.

// Recognition tests. Both answer no, never fail, on any input.
bool isIngameStrings(QByteArrayView file);
bool isAdvIngameStrings(QByteArrayView file);
// The same tests reading only the bytes they look at.
bool isIngameStrings(const FileBytes& file);
bool isAdvIngameStrings(const FileBytes& file);

// Readers. They expect a file their test said yes to, but fail cleanly on anything. The entries are copies
// of their bytes: the file may go once the table is read.
Result<StringTable> readIngameStrings(const QByteArray& file);
Result<StringTable> readAdvIngameStrings(const QByteArray& file);

// Writers: the exact bytes of the layout. They fail, with nothing written, at the layout's limits: in the
// 16-bit layout every entry must start at byte 65535 or before, while the file may be longer.
Result<QByteArray> writeIngameStrings(const StringTable& table);
Result<QByteArray> writeAdvIngameStrings(const StringTable& table);

} // namespace quorvel
