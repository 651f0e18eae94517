#include "files/AtomicWrite.h"

#include "files/AtomicWriteSeam.h"
#include "files/FileError.h"
#include "files/LocalPath.h"
#include "files/PathTarget.h"
#include "files/ReadFully.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

using WriteStep = std::function<qint64(QIODevice& file, const char* data, qint64 size)>;

// New names are drawn at random; this many taken names in a row means something else is wrong.
constexpr int kTemporaryNameAttempts = 100;
// Random letters in a temporary name, as mkstemp uses.
constexpr int kTemporaryNameRandomLetters = 6;
// A rewrite in place keeps the earlier bytes in memory to write them back if it fails; a table is far
// smaller, and a larger earlier file is refused rather than risked.
constexpr qint64 kMaxRewriteInPlaceBytes = qint64(256) * 1024 * 1024;

// ".NAME.quorvel-XXXXXX" (a file being written) or ".NAME.quorvel-backup-XXXXXX" (the earlier bytes of a
// file rewritten in place): hidden, and telling whose it is.
QByteArray temporaryName(const QByteArray& name, bool backup)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray random(kTemporaryNameRandomLetters, Qt::Uninitialized);
    for (char& letter : random)
        letter = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return '.' + name + (backup ? ".quorvel-backup-" : ".quorvel-") + random;
}

// A file of ours in the target's folder, removed on every way out unless kept.
class FolderEntry {
public:
    explicit FolderEntry(int folder)
        : m_folder(folder)
    {
    }
    FolderEntry(const FolderEntry&) = delete;
    FolderEntry& operator=(const FolderEntry&) = delete;
    ~FolderEntry()
    {
        if (!m_name.isEmpty())
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    void setName(const QByteArray& name) { m_name = name; }
    const QByteArray& name() const { return m_name; }
    // The entry stays: it was renamed into place, or it is kept for the user.
    void keep() { m_name.clear(); }

private:
    int m_folder;
    QByteArray m_name;
};

// Creates a file with a fresh temporary name in folder; -1 with errno set on failure.
int createNamedFile(int folder, const QByteArray& targetName, bool backup, mode_t mode, FolderEntry& entry)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray name = temporaryName(targetName, backup);
        const int fd = ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            entry.setName(name);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte at the file's current offset, through step when given.
Failure writeAll(int fd, QByteArrayView bytes, const WriteStep& step, const QString& path)
{
    QFile file;
    // Unbuffered, so a device that takes only part of a write reports why it refused the rest: a buffered
    // write that falls short carries no reason.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return systemError(QStringLiteral("cannot write"), path, EBADF);
    for (qsizetype written = 0; written < bytes.size();) {
        errno = 0;
        const char* rest = bytes.data() + written;
        const qint64 restSize = bytes.size() - written;
        const qint64 taken = step ? step(file, rest, restSize) : file.write(rest, restSize);
        // A write that takes nothing, even without an error, would take nothing again: asking once more
        // would never end.
        if (taken <= 0) {
            const int error = errno;
            if (error != 0)
                return systemError(QStringLiteral("cannot write"), path, error);
            return Error{ErrorCode::IoError,
                         QStringLiteral("cannot write \"%1\" (the device took no bytes)").arg(path)};
        }
        written += taken;
    }
    return std::nullopt;
}

// Writes bytes over the whole file from its start and cuts it there.
Failure overwrite(int fd, QByteArrayView bytes, const WriteStep& step, const QString& path)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return systemError(QStringLiteral("cannot write"), path, errno);
    if (Failure failure = writeAll(fd, bytes, step, path))
        return failure;
    if (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
        return systemError(QStringLiteral("cannot write"), path, errno);
    return std::nullopt;
}

Result<QByteArray> readWhole(int fd, qint64 size, const QString& path)
{
    QByteArray bytes(size, Qt::Uninitialized);
    const FullRead read = readFullyAt(fd, bytes.data(), size, 0);
    if (read.error != 0)
        return systemError(QStringLiteral("cannot read"), path, read.error);
    bytes.truncate(read.bytes);
    return bytes;
}

// Neither a new file beside the target nor the target itself can be written: the folder is what the user
// has to change, so the message names it.
Error folderAndFileRefuse(const SaveTarget& target, int folderError, int fileError)
{
    return Error{ErrorCode::AccessDenied,
                 QStringLiteral("cannot save \"%1\": the folder \"%2\" takes no new files (%3), and the file itself "
                                "cannot be written (%4)")
                     .arg(target.filePath(), target.folderText(), QString::fromLocal8Bit(std::strerror(folderError)),
                          QString::fromLocal8Bit(std::strerror(fileError)))};
}

bool folderTakesNoNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// What a rewrite in place keeps of the earlier bytes outside the file itself.
enum class EarlierCopy {
    InMemory,          // the folder takes no new files
    InMemoryAndBeside, // also synced to a file beside, for a crash in the middle
};

// Opens the target for a rewrite in place, checks that it is still the file resolved, and reads its bytes
// into earlier. folderError as for rewriteInPlace.
Result<UniqueFd> openForRewrite(const SaveTarget& target, int folderError, QByteArray& earlier)
{
    const QString path = target.filePath();
    UniqueFd file(::openat(target.folder.get(), target.name.constData(),
                           O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isValid()) {
        const int error = errno;
        if (folderError != 0)
            return folderAndFileRefuse(target, folderError, error);
        return systemError(QStringLiteral("cannot open"), path, error);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return systemError(QStringLiteral("cannot open"), path, errno);
    if (!S_ISREG(status.st_mode) || status.st_ino != target.existing->st_ino ||
        status.st_dev != target.existing->st_dev)
        return Error{ErrorCode::IoError,
                     QStringLiteral("\"%1\" was replaced by another program while saving").arg(path)};
    if (status.st_size > kMaxRewriteInPlaceBytes)
        return Error{ErrorCode::FileTooLarge,
                     QStringLiteral("\"%1\" must be rewritten in place, and at %2 bytes it is too large to do that "
                                    "safely (at most %3)")
                         .arg(path)
                         .arg(status.st_size)
                         .arg(kMaxRewriteInPlaceBytes)};
    Result<QByteArray> read = readWhole(file.get(), status.st_size, path);
    if (!read)
        return read.error();
    earlier = std::move(read).value();
    return file;
}

// Writes the earlier bytes to a new file beside the target, synced with its name, for a crash in the
// middle of the rewrite; backup names it. Without such a copy a failure is still undone from memory, so
// one that cannot be made is given up and leaves nothing behind.
void copyEarlierBeside(const SaveTarget& target, const QByteArray& earlier, FolderEntry& backup)
{
    UniqueFd copy(createNamedFile(target.folder.get(), target.name, true, S_IRUSR | S_IWUSR, backup));
    // The copy's name must be on the disk too before the target is overwritten: the folder is synced.
    if (copy.isValid() && (writeAll(copy.get(), earlier, {}, target.filePath()) || ::fsync(copy.get()) != 0 ||
                           ::fsync(target.folder.get()) != 0)) {
        copy.reset();
        ::unlinkat(target.folder.get(), backup.name().constData(), 0);
        backup.keep();
    }
}

// The rewrite of the open target file failed with failure: the earlier bytes go back in. Empty when they
// did; otherwise failure, saying that the file is incomplete and where the copy beside is kept, if any.
Failure undoRewrite(const SaveTarget& target, int file, const QByteArray& earlier, const Error& failure,
                    const AtomicWriteFaults& faults, FolderEntry& backup)
{
    if (!overwrite(file, earlier, faults.restoreStep, target.filePath()))
        return failure;
    if (!backup.name().isEmpty()) {
        const QString kept = pathFromLocalBytes(target.folderPath + '/' + backup.name());
        backup.keep();
        return Error{failure.code,
                     failure.description + QStringLiteral("; the file is now incomplete, and its earlier content "
                                                          "could not be written back: it is kept in \"%1\"")
                                               .arg(kept)};
    }
    return Error{failure.code,
                 failure.description + QStringLiteral("; the file is now incomplete, and its earlier content could "
                                                      "not be written back")};
}

// Writing clears the setuid and setgid bits for a user without the right to keep them; sets them again on
// the rewritten file where this user may, and lists the mode in lost where not.
void restoreModeBits(const SaveTarget& target, int file, MetadataLosses* lost)
{
    const mode_t wanted = target.existing->st_mode & kAllModeBits;
    struct stat status {};
    if (::fstat(file, &status) == 0 && (status.st_mode & kAllModeBits) != wanted) {
        ::fchmod(file, wanted);
        if (lost && ::fstat(file, &status) == 0 && (status.st_mode & kAllModeBits) != wanted)
            lost->append({MetadataKind::ModeBits, QStringLiteral("the mode %1").arg(wanted, 4, 8, QLatin1Char('0')),
                          QStringLiteral("not permitted for this user")});
    }
}

// The fallback for a target that must stay the same file (hard links), or that cannot be replaced by a new
// one (a read-only folder). folderError is why no temporary file could be made, or 0.
Failure rewriteInPlace(const SaveTarget& target, QByteArrayView bytes, const AtomicWriteFaults& faults,
                       MetadataLosses* lost, EarlierCopy earlierCopy, int folderError)
{
    QByteArray earlier;
    Result<UniqueFd> opened = openForRewrite(target, folderError, earlier);
    if (!opened)
        return opened.error();
    const UniqueFd file = std::move(opened).value();

    FolderEntry backup(target.folder.get());
    if (earlierCopy == EarlierCopy::InMemoryAndBeside)
        copyEarlierBeside(target, earlier, backup);
    if (Failure failure = overwrite(file.get(), bytes, faults.writeStep, target.filePath()))
        return undoRewrite(target, file.get(), earlier, *failure, faults, backup);
    restoreModeBits(target, file.get(), lost);
    return std::nullopt;
}

// Gives the unnamed file fd a name in folder, so it can be renamed over the target.
bool linkUnnamedFile(int fd, int folder, const QByteArray& targetName, FolderEntry& entry)
{
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray name = temporaryName(targetName, false);
        int linked = ::linkat(AT_FDCWD, procPath.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW);
        // Without /proc, the same link needs CAP_DAC_READ_SEARCH.
        if (linked != 0 && errno == ENOENT)
            linked = ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH);
        if (linked == 0) {
            entry.setName(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

// As QSaveFile did: a file the user may not write is not replaced behind their back, even where the folder
// would allow it.
Failure refuseUnwritableFile(const SaveTarget& target)
{
    const int folder = target.folder.get();
    if (!target.existing || ::faccessat(folder, target.name.constData(), W_OK, AT_EACCESS) == 0)
        return std::nullopt;
    const int fileError = errno;
    if (::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return folderAndFileRefuse(target, errno, fileError);
    return systemError(QStringLiteral("cannot write"), target.filePath(), fileError);
}

// The new file that is to replace the target, or why none could be made.
struct Replacement {
    UniqueFd file;
    bool unnamed = false; // made with O_TMPFILE, so it has no name until linkUnnamedFile gives it one
    int error = 0;        // errno when file is not valid
};

Replacement createReplacement(const SaveTarget& target, const AtomicWriteFaults& faults, FolderEntry& entry)
{
    const int folder = target.folder.get();
    // Nobody else may read the new bytes before the earlier file's mode is on them.
    const mode_t mode = target.existing ? (S_IRUSR | S_IWUSR) : 0666;
    // An unnamed file leaves nothing behind, whatever ends the save; a file system without O_TMPFILE gets a
    // named one, removed on every way out but a crash.
    Replacement replacement;
    if (!faults.withoutUnnamedFiles)
        replacement.file.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    else
        errno = EOPNOTSUPP;
    replacement.unnamed = replacement.file.isValid();
    if (!replacement.unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        replacement.file.reset(createNamedFile(folder, target.name, false, mode, entry));
    if (!replacement.file.isValid())
        replacement.error = errno;
    return replacement;
}

// Writes the bytes to the new file fd and puts the earlier file's metadata on it, all on the disk before
// it may replace the target.
Failure fillReplacement(int fd, const SaveTarget& target, QByteArrayView bytes, const AtomicWriteFaults& faults,
                        MetadataLosses* lost)
{
    const QString targetPath = target.filePath();
    if (Failure failure = writeAll(fd, bytes, faults.writeStep, targetPath))
        return failure;
    // The earlier file's owner, mode, ACL and attributes go on before the sync, so that they are on the disk
    // with the bytes when the rename makes the file the target.
    if (target.existing) {
        const QByteArray existingPath = target.folderPath + '/' + target.name;
        MetadataLosses losses = FileMetadata::read(existingPath, *target.existing).applyTo(fd);
        if (lost)
            *lost = std::move(losses);
    }
    if (::fsync(fd) != 0)
        return systemError(QStringLiteral("cannot write"), targetPath, errno);
    if (faults.beforeReplace) {
        if (Failure injected = faults.beforeReplace())
            return injected;
    }
    return std::nullopt;
}

// Renames the new file fd, named by entry, over the target; where this user may write the target but not
// replace it, rewrites the target in place instead.
Failure replaceTarget(const SaveTarget& target, int fd, FolderEntry& entry, QByteArrayView bytes,
                      const AtomicWriteFaults& faults, MetadataLosses* lost)
{
    const int folder = target.folder.get();
    if (::renameat(folder, entry.name().constData(), folder, target.name.constData()) != 0) {
        const int error = errno;
        // In a sticky folder (/tmp) only the file's owner may replace it, while others may still write it.
        if (target.existing && (error == EPERM || error == EACCES)) {
            if (lost)
                lost->clear();
            // Given to the earlier file's owner with its metadata (fillReplacement), it is no longer this
            // user's to remove from a sticky folder; taking it back is allowed wherever giving it away was.
            if (::fchown(fd, geteuid(), getegid()) != 0)
                ::fchown(fd, geteuid(), gid_t(-1));
            return rewriteInPlace(target, bytes, faults, lost, EarlierCopy::InMemory, 0);
        }
        return systemError(QStringLiteral("cannot replace"), target.filePath(), error);
    }
    entry.keep();
    // The folder is not synced after the rename: the bytes are on the disk before the name moves, so a power
    // cut leaves the earlier file or the new one, whole. A folder sync would only make the new name durable
    // sooner, at the cost of a second journal commit, a quarter of a small save.
    return std::nullopt;
}

} // namespace

Failure writeFileAtomically(const QString& path, QByteArrayView bytes, MetadataLosses* lost)
{
    return writeFileAtomically(path, bytes, AtomicWriteFaults{}, lost);
}

// Written on the system calls rather than QSaveFile, which follows every link, replaces a device or FIFO
// with a plain file, gives a hard link a new file, and keeps no owner, ACL or attributes.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults,
                            MetadataLosses* lost)
{
    if (lost)
        lost->clear();
    Result<SaveTarget> resolved = resolveSaveTarget(path);
    if (!resolved)
        return resolved.error();
    const SaveTarget& target = resolved.value();
    if (Failure refused = refuseUnwritableFile(target))
        return refused;
    if (target.existing && target.existing->st_nlink > 1)
        return rewriteInPlace(target, bytes, faults, lost, EarlierCopy::InMemoryAndBeside, 0);

    FolderEntry entry(target.folder.get());
    const Replacement replacement = createReplacement(target, faults, entry);
    if (!replacement.file.isValid()) {
        if (target.existing && folderTakesNoNewFiles(replacement.error))
            return rewriteInPlace(target, bytes, faults, lost, EarlierCopy::InMemory, replacement.error);
        return Error{
            codeForSystemError(replacement.error),
            QStringLiteral("cannot create a file in the folder \"%1\" to save \"%2\" (%3)")
                .arg(target.folderText(), target.filePath(), QString::fromLocal8Bit(std::strerror(replacement.error)))};
    }
    if (Failure failure = fillReplacement(replacement.file.get(), target, bytes, faults, lost))
        return failure;
    if (replacement.unnamed && !linkUnnamedFile(replacement.file.get(), target.folder.get(), target.name, entry))
        return systemError(QStringLiteral("cannot replace"), target.filePath(), errno);
    return replaceTarget(target, replacement.file.get(), entry, bytes, faults, lost);
}

} // namespace quorvel
