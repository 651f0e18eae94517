#pragma once

#include "Error.h"
#include "table/StringTable.h"

namespace quorvel {

class CodePage;

// The table with every entry's characters re-encoded from one code page into another, for a translation
// typed in the wrong page. The control bytes (CodePage::isShownAsGlyph) are the games' codes, not
// characters, and keep their values. All or nothing: a character the target page cannot hold fails with
// ErrorCode::CharacterNotInCodePage, naming the entry's index (from 0) and the character.
Result<StringTable> convertCodePage(const StringTable& table, const CodePage& from, const CodePage& to);

} // namespace quorvel
