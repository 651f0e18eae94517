#pragma once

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

} // namespace quorvel::cli
