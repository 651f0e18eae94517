#pragma once

#include "CommandOutput.h"
#include "text/CodePage.h"

#include <optional>

namespace quorvel::cli {

// The code page an option names (CodePage's offered pages: "437", "cp437", "IBM437", case ignored); an
// unknown name is reported on err with the valid ones, and the caller exits with kExitUsage.
std::optional<CodePage> codePageNamed(const QString& optionName, const QString& name, Output output);

// The offered code pages, one a line: the name the options take, a tab, and what the page is; with json one
// array of {"name": ..., "description": ...} objects in the same order.
int codePages(bool json, Output output);

} // namespace quorvel::cli
