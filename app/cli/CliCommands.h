#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// Exit statuses of quorvel-cli.
enum ExitStatus {
    kExitOk = 0,
    kExitFileFailure = 1,
    kExitUsage = 2,
};

// Where a command writes; tests may point these at buffers.
struct Output {
    QTextStream& out;
    QTextStream& err;
};

// One entry as one line of dump output: UTF-8 text with backslash escapes for '\' and bytes below 0x20.
QString escapeForDump(const QString& text);

int identify(const QString& path, Output output);
int dump(const QString& path, bool json, const CodePage& codePage, Output output);
// format: "ingame", "advanced", "text", or empty to choose by the output's extension.
int convert(const QString& in, const QString& outPath, const QString& format, Output output);

// The search commands, with the editor's rule for whether an entry matches a word. count prints the number
// of matching entries; find the index of each (0 for the first), one a line. An invalid word fails with
// kExitFileFailure; an empty one is a usage error.
int count(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output);
int find(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output);

} // namespace quorvel::cli
