#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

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

// One entry as one line of dump output: UTF-8 text of the code page's characters, with backslash escapes
// for '\\' and for every byte whose character is a control character in the page (C1 ones included):
// \r \n \t, else \xHH with the byte's value.
QString escapeForDump(QByteArrayView entry, const CodePage& codePage);

// Every path may be "-" for standard input; .json, .csv and .po names are read as those forms (CliInput.h).
// identify with json prints {"kind": ..., "entries": n}, which needs the table read as well.
int identify(const QString& path, bool json, Output output);
int dump(const QString& path, bool json, const CodePage& codePage, Output output);

// The search commands, with the editor's rule for whether an entry matches a word. count prints the number
// of matching entries; find the index of each (0 for the first), one a line, or with json one array. An
// invalid word fails with kExitFileFailure; an empty one is a usage error.
int count(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output);
int find(const QString& path, const QString& word, bool matchCase, bool json, const CodePage& codePage, Output output);

} // namespace quorvel::cli
