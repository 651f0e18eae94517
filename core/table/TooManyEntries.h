#pragma once

#include "Error.h"

#include <QtGlobal>

namespace quorvel {

// The error for a file that names more entries than the list holds (kMaxListEntries), whatever form the
// file is in.
Error tooManyEntries(qint64 entries);

} // namespace quorvel
