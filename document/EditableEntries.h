#pragma once

#include "Error.h"

#include <QtGlobal>

namespace quorvel {
class StringTable;
} // namespace quorvel

// The longest entry the editor opens, in bytes (one byte a character). Qt's line edit lays out its whole
// text on every change and paint, about 0.4 ms per 1000 characters here: at this length selecting the entry
// or typing a key into it takes under 30 ms (bench_LongEntry), within the 100 ms a window may take to answer
// with room for a busy machine; an entry of 1 MiB took 0.4 s a key.
inline constexpr qsizetype kMaxEditableEntryBytes = 64 * 1024;

// Fails with ErrorCode::FileTooLarge, naming the first entry (counted from 1) longer than
// kMaxEditableEntryBytes, when the table holds one.
quorvel::Failure checkEditableEntries(const quorvel::StringTable& table);
