#pragma once

#include <QStringView>

#include <array>

namespace quorvel {

// The character of every byte of a single-byte code page, as Unicode's and Microsoft's published mappings
// give them (written from the system's iconv by scripts/generate-codepage-tables). A byte the mapping
// leaves undefined stands for the code point of its own value, so every byte is one character.
using CodePageCharacters = std::array<char16_t, 256>;

struct CodePageTable {
    const char* converterName; // the name the program knows the page by: "IBM437"
    const char* iconvName;     // the name iconv knows it by, for the check against it: "CP437"
    const CodePageCharacters* characters;
};

// One table for each known page (OfferedCodePages.h), in the same order.
inline constexpr int kCodePageTableCount = 7;
extern const CodePageTable kCodePageTables[kCodePageTableCount];

// The table of the page with this converter name, case ignored; null for a page the program has no table of.
const CodePageTable* codePageTable(QStringView converterName);

} // namespace quorvel
