#pragma once

#include "CommandOutput.h"

#include <QString>
#include <QStringList>

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// Every path may be "-" for standard input; .json, .csv and .po names are read as those forms (CliInput.h).
// identify with json prints {"kind": ..., "entries": n}, which needs the table read as well.
// With codePage, also the page the table reads right in (foundCodePage): a second line "code page 437", or
// "codepage": "437" in the JSON.
// With several paths, identify prints each file's lines after its name and a tab, or with json an array of
// its objects, each with "file" too (and "error" alone for a file it cannot read); dump takes several only
// with json, and prints an array of {"file": ..., "entries": [...]} (or "error"). A file that cannot be
// read is reported and the others still are; the status is then kExitFileFailure.
int identify(const QStringList& paths, bool json, bool codePage, Output output);
int dump(const QStringList& paths, bool json, const CodePage& codePage, Output output);

// The search commands, with the editor's rule for whether an entry matches a word. count prints the number
// of matching entries; find the index of each (0 for the first), one a line, or with json one array. An
// invalid word fails with kExitFileFailure; an empty one is a usage error.
int count(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output);
int find(const QString& path, const QString& word, bool matchCase, bool json, const CodePage& codePage, Output output);

} // namespace quorvel::cli
