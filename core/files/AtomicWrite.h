#pragma once

#include "Error.h"
#include "files/FileMetadata.h"

#include <QByteArrayView>
#include <QStringList>

class QString;

namespace quorvel {

class FileSnapshot;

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
//
// Every save of an existing file holds an advisory lock on it (an open file description lock, F_OFD_SETLK)
// from before its first look until the new bytes are in place, so that saves of one file, by this program
// or another copy of it, follow each other instead of mixing; one that waits longer than a few seconds for
// the lock fails. A save fails with ErrorCode::ChangedOutside, leaving the file as the other program wrote
// it, when the file's stamp (FileStamp) moves while the save runs.
//
// written, when given, receives on success the snapshot of the file as the save left it: the stamp of the
// file it wrote, taken once the bytes were in, with the hash of bytes. Nothing is read back for it, and a
// program writing the file right after the save is not taken for the save.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, MetadataLosses* lost = nullptr,
                            FileSnapshot* written = nullptr);

// The same for a caller that knows what the file held when it last read or wrote it: fails with
// ErrorCode::ChangedOutside, writing nothing, when the file at path (read under the lock) is no longer what
// expected shows. A file that is gone is written again.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const FileSnapshot& expected,
                            MetadataLosses* lost = nullptr, FileSnapshot* written = nullptr);

// The copies of the file at path's earlier bytes that rewrites in place left beside it when they were cut
// short (the process was killed, the machine stopped) or could not write them back: each may hold what the
// file held before a save that did not end, so they are never removed but by the user. Links are followed
// to the file they name; empty when there is none or the folder cannot be read.
QStringList interruptedSaveCopies(const QString& path);

} // namespace quorvel
