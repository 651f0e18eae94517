#pragma once

// Exists for fault-injection tests only: the editor saves through writeFileAtomically(path, bytes) in
// AtomicWrite.h. Faults that a real disk gives only now and then (a write that takes nothing, a failing
// rename) are injected here, at the steps where they happen, so the tests can show that each one still
// leaves the earlier file as it was.

#include "Error.h"
#include "files/FileMetadata.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

class QIODevice;
class QString;

namespace quorvel {

class FileSnapshot;

// What a test puts in place of the steps of writeFileAtomically; every unset step runs as usual.
struct AtomicWriteFaults {
    // Runs in place of each write of the new bytes (to the temporary file, or to the target itself when it
    // is rewritten in place), given the bytes still to be written, and returns what QIODevice::write would:
    // how many bytes it took (it may write fewer than offered to file itself, or none), or -1 for an error.
    std::function<qint64(QIODevice& file, const char* data, qint64 size)> writeStep;
    // The same for each write of the earlier bytes back into a target whose rewrite in place failed.
    std::function<qint64(QIODevice& file, const char* data, qint64 size)> restoreStep;
    // Runs once every byte has reached the temporary file, just before it replaces the target; an Error it
    // returns fails the save at that point, as a failing replacement would.
    std::function<Failure()> beforeReplace;
    // Runs in a rewrite in place once the copy of the earlier bytes beside the target is on the disk, just
    // before the target is overwritten.
    std::function<void()> beforeRewrite;
    // Writes through a named temporary file, as on a file system without O_TMPFILE.
    bool withoutUnnamedFiles = false;
};

// writeFileAtomically with the given faults injected; expected and written as for the overload that takes
// them.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults,
                            MetadataLosses* lost = nullptr, const FileSnapshot* expected = nullptr,
                            FileSnapshot* written = nullptr);

} // namespace quorvel
