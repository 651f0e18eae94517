#include "AtomicWrite.h"

#include "AtomicWriteSeam.h"
#include "FileError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace quorvel {

Failure writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    return writeFileAtomically(path, bytes, AtomicWriteFaults{});
}

Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults)
{
    if (path.isEmpty())
        return Error{ErrorCode::InvalidPath, QStringLiteral("no file name was given")};
    if (QFileInfo(path).isDir())
        return Error{ErrorCode::InvalidPath, QStringLiteral("\"%1\" is a folder, not a file").arg(path)};
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return Error{ErrorCode::PathNotFound,
                     QStringLiteral("the folder \"%1\" does not exist").arg(folder.filePath())};
    QSaveFile file(path);
    // Unbuffered, so a device that takes only part of a write reports why it refused the rest: a buffered
    // write that falls short carries no reason.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileError(file, QStringLiteral("cannot create"), errno);
    for (qsizetype written = 0; written < bytes.size();) {
        errno = 0;
        const char* rest = bytes.data() + written;
        const qint64 restSize = bytes.size() - written;
        const qint64 step = faults.writeStep ? faults.writeStep(file, rest, restSize) : file.write(rest, restSize);
        // A write that takes nothing, even without an error, would take nothing again: asking once more
        // would never end.
        if (step <= 0) {
            Error error = fileError(file, QStringLiteral("cannot write"), errno);
            file.cancelWriting();
            return error;
        }
        written += step;
    }
    if (faults.beforeReplace) {
        if (Failure injected = faults.beforeReplace()) {
            file.cancelWriting();
            return injected;
        }
    }
    errno = 0;
    if (!file.commit())
        return fileError(file, QStringLiteral("cannot replace"), errno);
    return std::nullopt;
}

} // namespace quorvel
