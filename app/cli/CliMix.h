#pragma once

#include "CommandOutput.h"

#include <QStringList>

namespace quorvel::cli {

// quorvel-cli mix SUBCOMMAND ...: list, extract, replace and create MIX archives. ARCHIVE may itself be an
// archive inside another ("A.mix:B.MIX"); NAME|ID is an entry's name or its id (eight hex digits, or 0x and
// hex digits).
//   list [--json] ARCHIVE          every entry: id, size, name where known, and what it is
//   extract ARCHIVE NAME|ID OUT    the entry's bytes into OUT ("-" for standard output)
//   replace ARCHIVE NAME|ID FILE   the entry's bytes from FILE, the archive rewritten atomically
//   create OUT FILE...             a new archive (Tiberian Dawn's plain form, which both games read) of the
//                                  files, each named by its file name in capitals
int mix(const QStringList& operands, bool json, Output output);

} // namespace quorvel::cli
