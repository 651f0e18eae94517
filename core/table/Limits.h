#pragma once

#include <QtGlobal>

#include <cstdint>

namespace quorvel {

// The list's index and count are signed 16-bit numbers.
inline constexpr int kMaxListEntries = 32767;

// The longest entry a table takes, in bytes (one byte a character): the same wherever text enters it, from a
// file, an import, a paste or a commit, so that every table the editor keeps or writes opens again. The
// reference box beside the edit box is Qt's line edit, which lays out its whole text at every selection
// (about 0.4 ms per 1000 characters here): at this length selecting an entry with its original stays under
// 30 ms, within the 100 ms a window may take to answer with room for a busy machine.
inline constexpr qsizetype kMaxEntryBytes = 64 * 1024;

// The 16-bit layout: the games read each offset as an unsigned 16-bit number, so every entry must start
// within the first 65536 bytes of the file; the last one may run on beyond them to its NUL.
inline constexpr int kMaxIngameStringsOffset = 65535;
// The 16-bit layout's working table of offsets holds 5000 cells; the end mark needs no cell of its own,
// so a table of 5000 entries can be written and read back.
inline constexpr int kMaxIngameStringsEntries = 5000;

// The 32-bit layout's working table of entry texts holds 10000 texts.
inline constexpr int kMaxAdvIngameStringsEntries = 10000;

// Save As offers the 16-bit layouts only up to this many entries.
inline constexpr int kMaxEntriesForIngameSaveAs = 5000;

// The NUL test looks at this many leading bytes, and needs a file at least this long.
inline constexpr int kNulTestBytes = 100;

// A NUL-separated file starts with a header of this many ignored bytes.
inline constexpr int kNulSeparatedHeaderBytes = 4;

} // namespace quorvel
