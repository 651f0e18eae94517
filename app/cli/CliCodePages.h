#pragma once

#include "CommandOutput.h"
#include "text/CodePage.h"

#include <optional>

namespace quorvel::cli {

// The code page an option names (CodePage's offered pages: "437", "cp437", "IBM437", case ignored); an
// unknown name is reported on err with the valid ones, and the caller exits with kExitUsage.
std::optional<CodePage> codePageNamed(const QString& optionName, const QString& name, Output output);

// What --codepage takes for the page the editor would open the table in (detectCodePage).
inline constexpr char kAutomaticCodePage[] = "auto";
bool namesAutomaticCodePage(const QString& name);

// The page the table of the file (or standard input, "-") reads right in, as the editor finds it on open:
// the default page for a table of 7-bit bytes, and for a JSON, CSV or PO file, which holds characters
// rather than bytes. A file that cannot be read gets the default page too; the command reading it next
// reports why.
CodePage foundCodePage(const QString& path);

// The offered code pages, one a line: the name the options take, a tab, and what the page is; with json one
// array of {"name": ..., "description": ...} objects in the same order.
int codePages(bool json, Output output);

} // namespace quorvel::cli
