#pragma once

#include "Error.h"

#include <QtGlobal>

namespace quorvel {
class StringTable;
} // namespace quorvel

// The longest entry the editor opens, in bytes (one byte a character). The edit box lays out only what it
// shows, but the reference box above it is Qt's line edit, which lays out its whole text at every selection
// (about 0.4 ms per 1000 characters here): at this length selecting an entry with its original stays under
// 30 ms, within the 100 ms a window may take to answer with room for a busy machine. The limit dates from
// when the edit box was a line edit too; an entry of 1 MiB took 0.4 s a key then.
inline constexpr qsizetype kMaxEditableEntryBytes = 64 * 1024;

// Fails with ErrorCode::FileTooLarge, naming the first entry (counted from 1) longer than
// kMaxEditableEntryBytes, when the table holds one.
quorvel::Failure checkEditableEntries(const quorvel::StringTable& table);
