#pragma once

#include "CommandOutput.h"

#include <QByteArrayView>

namespace quorvel {
class CodePage;
class StringTable;
} // namespace quorvel

namespace quorvel::cli {

// What dump prints for a table: every entry escapeForDump's way and a line feed after it, or with json the
// bytes of writeJsonTable with DEL and the C1 controls escaped (jsonWithoutRawControls), written to
// output's device as they are made.
void writeDump(const StringTable& table, bool json, const CodePage& codePage, Output output);

// dump's JSON array of the entries alone, as it stands within a larger document: its elements indent and
// four spaces in, its closing bracket at indent and no line end after it.
void writeJsonEntries(const StringTable& table, const CodePage& codePage, QByteArrayView indent, Output output);

} // namespace quorvel::cli
