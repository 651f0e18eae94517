#pragma once

#include "Error.h"

#include <QByteArray>
#include <QStringView>

namespace quorvel {

class CodePage;

// The bytes of entry index for the text, or why there are none: a NUL (which would end the entry early)
// or a character the code page cannot hold.
Result<QByteArray> encodeEntry(QStringView text, int index, const CodePage& codePage);

} // namespace quorvel
