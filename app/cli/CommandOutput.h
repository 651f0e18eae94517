#pragma once

class QString;
class QTextStream;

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

// "quorvel-cli: PATH: " and the description on standard error; a description that names several
// problems, a line each, gets the prefix on every line, so each reads alone (and greps) as one.
void printFileProblem(Output output, const QString& path, const QString& description);

} // namespace quorvel::cli
