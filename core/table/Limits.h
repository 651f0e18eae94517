#pragma once

#include <QtGlobal>

#include <cstdint>

namespace quorvel {

// The list's index and count are signed 16-bit numbers.
inline constexpr int kMaxListEntries = 32767;

// The longest entry a table takes, in bytes (one byte a character): the same wherever text enters it, from a
// file, an import, a paste, typing, a replacement or a commit, so that what one way lets in no other refuses.
// It is the largest file the editor opens (kMaxOpenFileBytes in layouts/TableFile.h), so that a file of one
// line opens whatever its length: the edit box, the reference box, the list's rows and the long-line tooltip
// lay out only what they show, and a key in an entry of 4 MiB is answered within a frame.
inline constexpr qsizetype kMaxEntryBytes = qsizetype(16) * 1024 * 1024;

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
