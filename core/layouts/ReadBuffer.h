#pragma once

#include <QByteArray>

namespace quorvel {

// A buffer of size bytes for a file's bytes to be read into: its contents are undefined until then, and it
// ends in a NUL as every QByteArray does. A large one lies on the system's huge pages where it offers them
// (transparent huge pages, "madvise" mode included), so that the first write to it takes one page fault for
// every 2 MiB instead of one for every 4 KiB, which were most of a large load's time.
QByteArray uninitializedReadBuffer(qsizetype size);

} // namespace quorvel
