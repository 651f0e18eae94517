#pragma once

#include "Error.h"
#include "layouts/FileBytes.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// The NUL test: at least kNulTestBytes bytes, with a zero byte among the first kNulTestBytes.
bool isNulSeparated(QByteArrayView file);
bool isNulSeparated(const FileBytes& file);

// A NUL-separated ("Binary") file: a 4-byte header, ignored, then entries each ended by a zero byte; a body
// ending in a zero byte gives a last, empty entry. Fails only when the list cannot hold the entries.
Result<StringTable> readNulSeparated(const QByteArray& file);

// A text file: one entry per line. A line ends at CR LF, at a CR alone or at a LF alone (LF CR is two line
// ends, with an empty line between them). The line end after the last line starts no entry: a file that
// ends in a line end has no empty entry after it, and an empty file has no entries. A NUL ends an entry
// early, the rest of its line is dropped. When the last entry begins and ends with a double quote (two
// characters at least), those two quotes are taken off: writeTextFile puts them there. So readTextFile
// gives back what writeTextFile wrote of any table whose entries hold no CR or LF.
// Fails only when the list cannot hold the entries. A file that shares its bytes, or has none of its own
// (QByteArray::fromRawData), is copied first, so the scan can rely on the NUL after them.
Result<StringTable> readTextFile(QByteArray file);

// Every entry followed by CR LF, the last one between double quotes; a table of no entries gives no bytes.
// An entry holding a CR or LF is written as it is, and reads back as several (findTextSaveLoss).
QByteArray writeTextFile(const StringTable& table);

} // namespace quorvel
