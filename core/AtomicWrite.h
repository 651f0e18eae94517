#pragma once

#include "Error.h"

#include <QByteArrayView>

class QString;

namespace quorvel {

// Writes bytes to path through a temporary file beside it, renamed over the target only when the whole
// write succeeded: on any failure the earlier file stays byte for byte and no temporary file is left.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace quorvel
