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

// A text file: one entry per line; a line ends at CR, and a LF right after that CR belongs to the line end.
// A lone LF is part of the text. Fails only when the list cannot hold the entries. A file that shares its
// bytes, or has none of its own (QByteArray::fromRawData), is copied first, so the scan can rely on the
// NUL after them.
Result<StringTable> readTextFile(QByteArray file);

// Every entry followed by CR LF, the last one between double quotes; a table of no entries gives no bytes.
QByteArray writeTextFile(const StringTable& table);

} // namespace quorvel
