#pragma once

#include "Error.h"
#include "files/FileMetadata.h"

#include <QByteArrayView>

class QString;

namespace quorvel {

// Writes bytes to path, all or nothing: on any failure the earlier file stays byte for byte and no file of
// ours is left beside it.
//
// Only a regular file is replaced; a symbolic link is followed to the file it names, unless it is one the
// kernel would not follow for this user (see resolveSaveTarget). The new file normally is written whole
// beside the target and renamed over it, and takes the earlier file's owner, group, mode, ACL and extended
// attributes; what this user may not set is listed in lost, when given, and the save still succeeds. A
// file with other hard links, or one in a folder that takes no new files, is rewritten in place instead, so
// that it stays the same file; its earlier bytes are kept until the new ones are in, and written back if
// the rewrite fails.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, MetadataLosses* lost = nullptr);

} // namespace quorvel
