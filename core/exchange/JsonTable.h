#pragma once

#include "Error.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quorvel {

class CodePage;

// The table as one indented JSON array of strings, UTF-8, one element an entry: what `dump --json` prints.
QByteArray writeJsonTable(const StringTable& table, const CodePage& codePage);
// The exchange file `convert` writes: an object that names the code page the texts are for beside the
// entries, {"codepage": "IBM437", "entries": [...]}, so that reading it under another page is refused
// rather than storing other bytes.
QByteArray writeJsonExchange(const StringTable& table, const CodePage& codePage);
// Either form above; strict JSON (RFC 8259: no escape it does not define, no lone surrogate, no
// duplicate key). A file that breaks JSON fails naming its line and column; every element that is not
// a string or holds what the page cannot is named at once, up to kMaxReportedProblems. A file of more
// elements than the list holds entries is refused before it is parsed, which would take many times its size.
Result<StringTable> readJsonTable(QByteArrayView bytes, const CodePage& codePage);

// The code page the object form names; nothing for the array form, or a file that is no JSON object.
std::optional<QByteArray> jsonCodePageName(QByteArrayView bytes);

} // namespace quorvel
