#pragma once

#include "Error.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

class CodePage;

// The table as one indented JSON array of strings, UTF-8, one element an entry.
QByteArray writeJsonTable(const StringTable& table, const CodePage& codePage);
// An array of strings and nothing else; see readExchange.
Result<StringTable> readJsonTable(QByteArrayView bytes, const CodePage& codePage);

} // namespace quorvel
