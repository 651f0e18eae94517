#include "files/AtomicWrite.h"

#include "files/AtomicWriteSeam.h"
#include "files/FileError.h"
#include "files/FileSnapshot.h"
#include "files/LocalPath.h"
#include "files/PathTarget.h"
#include "files/ReadFully.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dirent.h>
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
constexpr char kTemporaryNameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A rewrite in place keeps the earlier bytes in memory to write them back if it fails; a table is far
// smaller, and a larger earlier file is refused rather than risked.
constexpr qint64 kMaxRewriteInPlaceBytes = qint64(256) * 1024 * 1024;
// How long a save waits for another save of the same file to end, and how often it asks whether it has: a
// save takes milliseconds, so one that holds the file this long has stopped.
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(2);
// The file under the name replaced this many times in a row while the save waited for it: other saves
// keep coming, and this one gives up.
constexpr int kLockAttempts = 100;

// The longest name the folder takes: NAME_MAX (255 bytes) on Linux's own file systems, less on some others.
qsizetype longestName(int folder)
{
    const long longest = ::fpathconf(folder, _PC_NAME_MAX);
    return longest > 0 && longest < NAME_MAX ? qsizetype(longest) : qsizetype(NAME_MAX);
}

// The first bytes of name that fit in room, cut before a UTF-8 character rather than inside one.
QByteArray namePart(const QByteArray& name, qsizetype room)
{
    if (name.size() <= room)
        return name;
    qsizetype cut = qMax<qsizetype>(room, 0);
    while (cut > 0 && (uchar(name.at(cut)) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

// What our temporary names for the file name begin with, before the random letters: ".NAME.quorvel-" (a
// file being written) or ".NAME.quorvel-backup-" (the earlier bytes of a file rewritten in place): hidden,
// and telling whose they are. A name too long to take the rest within longest bytes is cut, so that every
// file that can be saved can have them.
QByteArray temporaryNamePrefix(const QByteArray& name, bool backup, qsizetype longest)
{
    const QByteArray tag = backup ? QByteArrayLiteral(".quorvel-backup-") : QByteArrayLiteral(".quorvel-");
    return '.' + namePart(name, longest - 1 - tag.size() - kTemporaryNameRandomLetters) + tag;
}

QByteArray temporaryName(const QByteArray& prefix)
{
    QByteArray random(kTemporaryNameRandomLetters, Qt::Uninitialized);
    for (char& letter : random)
        letter = kTemporaryNameLetters[QRandomGenerator::global()->bounded(int(sizeof kTemporaryNameLetters - 1))];
    return prefix + random;
}

bool isTemporaryName(const QByteArray& name, const QByteArray& prefix)
{
    if (name.size() != prefix.size() + kTemporaryNameRandomLetters || !name.startsWith(prefix))
        return false;
    const QByteArrayView random = QByteArrayView(name).sliced(prefix.size());
    return std::all_of(random.begin(), random.end(), [](char letter) {
        return std::strchr(kTemporaryNameLetters, letter) != nullptr && letter != '\0';
    });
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
    const QByteArray prefix = temporaryNamePrefix(targetName, backup, longestName(folder));
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray name = temporaryName(prefix);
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

Error replacedWhileSaving(const QString& path)
{
    return Error{ErrorCode::IoError, QStringLiteral("\"%1\" was replaced by another program while saving").arg(path)};
}

Error changedWhileSaving(const QString& path)
{
    return Error{ErrorCode::ChangedOutside,
                 QStringLiteral("\"%1\" was changed by another program while it was being saved; it is left as that "
                                "program wrote it")
                     .arg(path)};
}

// Whether two looks at the file found the same file with the same stamp (FileStamp): another program that
// wrote it in between moved its modification time or its size.
bool sameStamp(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_size == other.st_size &&
           one.st_mtim.tv_sec == other.st_mtim.tv_sec && one.st_mtim.tv_nsec == other.st_mtim.tv_nsec;
}

enum class LockAnswer { Locked, Busy, Unsupported };

// An exclusive lock on the whole file, without waiting. An open file description lock rather than flock or
// a classic fcntl lock: unlike a classic one it is not dropped when this process closes another descriptor
// of the file (FileSnapshot::check opens and closes it), and unlike flock it is the same lock on NFS as on
// a local disk, where it also stands against the classic fcntl and lockf locks of other programs.
LockAnswer tryLock(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return LockAnswer::Locked;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EACCES ? LockAnswer::Busy : LockAnswer::Unsupported;
    }
}

// Waits for the lock on fd while another save holds it, for at most kLockWait. locked is false where the
// file system keeps no such locks.
Failure waitForLock(int fd, const QString& path, bool& locked)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const LockAnswer answer = tryLock(fd);
        if (answer != LockAnswer::Busy) {
            locked = answer == LockAnswer::Locked;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() - start >= kLockWait)
            return Error{ErrorCode::IoError,
                         QStringLiteral("\"%1\" is being saved by another program, which has not finished in %2 "
                                        "seconds; nothing was written")
                             .arg(path)
                             .arg(std::chrono::seconds(kLockWait).count())};
        std::this_thread::sleep_for(kLockPoll);
    }
}

// Takes the lock on the file the target names, held in lock until the save ends, and brings
// target.existing up to date with the file once locked: the save that held it may have changed it, or put
// a new file under the name, whose lock is then taken instead. A file that cannot be opened for writing, or
// whose file system keeps no locks, is saved unlocked (lock stays empty), as the steps after still can.
Failure lockTarget(SaveTarget& target, UniqueFd& lock)
{
    const QString path = target.filePath();
    const int folder = target.folder.get();
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (!target.existing)
            return std::nullopt;
        UniqueFd file(
            ::openat(folder, target.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.isValid())
            return std::nullopt;
        bool locked = false;
        if (Failure failure = waitForLock(file.get(), path, locked))
            return failure;
        if (!locked)
            return std::nullopt;
        struct stat held {};
        struct stat named {};
        if (::fstat(file.get(), &held) != 0)
            return systemError(QStringLiteral("cannot open"), path, errno);
        if (::fstatat(folder, target.name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return systemError(QStringLiteral("cannot open"), path, errno);
            // Removed meanwhile: the save makes it anew.
            target.existing.reset();
            return std::nullopt;
        }
        if (!S_ISREG(named.st_mode))
            return replacedWhileSaving(path);
        target.existing = named;
        if (named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            lock = std::move(file);
            return std::nullopt;
        }
    }
    return replacedWhileSaving(path);
}

// Fails when the file at the target's name is no longer what target.existing says (or is there when there
// was none): another program that takes no lock wrote it while this save ran, most likely during the sync,
// which takes milliseconds. Its bytes are not to be overwritten unseen. A file removed meanwhile is made
// anew, as one missing from the start is.
Failure refuseMovedTarget(const SaveTarget& target)
{
    struct stat now {};
    if (::fstatat(target.folder.get(), target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (!target.existing || !sameStamp(now, *target.existing))
        return changedWhileSaving(target.filePath());
    return std::nullopt;
}

// The same for the open target file of a rewrite in place.
Failure refuseChangedFile(const SaveTarget& target, int file)
{
    struct stat now {};
    if (::fstat(file, &now) != 0)
        return systemError(QStringLiteral("cannot open"), target.filePath(), errno);
    if (!sameStamp(now, *target.existing))
        return changedWhileSaving(target.filePath());
    return std::nullopt;
}

// What a rewrite in place keeps of the earlier bytes outside the file itself.
// The file a save wrote, as the file system described it once the bytes were in.
struct WrittenFile {
    std::optional<FileStamp> stamp;
    void takeStamp(int fd) { stamp = FileSnapshot::stampOfOpenFile(fd); }
};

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
        return replacedWhileSaving(path);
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
    // Written by another program since the save began, or while it was read: what was read is not what the
    // file holds, nor was it what the save found.
    if (Failure changed = refuseChangedFile(target, file.get()))
        return *changed;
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
                       MetadataLosses* lost, EarlierCopy earlierCopy, int folderError, WrittenFile& written)
{
    QByteArray earlier;
    Result<UniqueFd> opened = openForRewrite(target, folderError, earlier);
    if (!opened)
        return opened.error();
    const UniqueFd file = std::move(opened).value();

    FolderEntry backup(target.folder.get());
    if (earlierCopy == EarlierCopy::InMemoryAndBeside)
        copyEarlierBeside(target, earlier, backup);
    if (faults.beforeRewrite)
        faults.beforeRewrite();
    // The copy beside took a sync of its own: a write another program made meanwhile is not overwritten.
    if (Failure changed = refuseChangedFile(target, file.get()))
        return changed;
    if (Failure failure = overwrite(file.get(), bytes, faults.writeStep, target.filePath()))
        return undoRewrite(target, file.get(), earlier, *failure, faults, backup);
    restoreModeBits(target, file.get(), lost);
    written.takeStamp(file.get());
    return std::nullopt;
}

// Gives the unnamed file fd a name in folder, so it can be renamed over the target.
bool linkUnnamedFile(int fd, int folder, const QByteArray& targetName, FolderEntry& entry)
{
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray prefix = temporaryNamePrefix(targetName, false, longestName(folder));
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QByteArray name = temporaryName(prefix);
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
                      const AtomicWriteFaults& faults, MetadataLosses* lost, WrittenFile& written)
{
    const int folder = target.folder.get();
    if (Failure changed = refuseMovedTarget(target))
        return changed;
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
            return rewriteInPlace(target, bytes, faults, lost, EarlierCopy::InMemory, 0, written);
        }
        return systemError(QStringLiteral("cannot replace"), target.filePath(), error);
    }
    entry.keep();
    written.takeStamp(fd);
    // The folder is not synced after the rename: the bytes are on the disk before the name moves, so a power
    // cut leaves the earlier file or the new one, whole. A folder sync would only make the new name durable
    // sooner, at the cost of a second journal commit, a quarter of a small save.
    return std::nullopt;
}

Failure writeFile(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults, MetadataLosses* lost,
                  const FileSnapshot* expected, WrittenFile& written);

} // namespace

Failure writeFileAtomically(const QString& path, QByteArrayView bytes, MetadataLosses* lost, FileSnapshot* written)
{
    return writeFileAtomically(path, bytes, AtomicWriteFaults{}, lost, nullptr, written);
}

Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const FileSnapshot& expected,
                            MetadataLosses* lost, FileSnapshot* written)
{
    return writeFileAtomically(path, bytes, AtomicWriteFaults{}, lost, &expected, written);
}

// Written on the system calls rather than QSaveFile, which follows every link, replaces a device or FIFO
// with a plain file, gives a hard link a new file, and keeps no owner, ACL or attributes.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults,
                            MetadataLosses* lost, const FileSnapshot* expected, FileSnapshot* written)
{
    WrittenFile file;
    Failure failure = writeFile(path, bytes, faults, lost, expected, file);
    if (!failure && written)
        *written = FileSnapshot::of(file.stamp, bytes);
    return failure;
}

namespace {

Failure writeFile(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults, MetadataLosses* lost,
                  const FileSnapshot* expected, WrittenFile& written)
{
    if (lost)
        lost->clear();
    Result<SaveTarget> resolved = resolveSaveTarget(path);
    if (!resolved)
        return resolved.error();
    SaveTarget& target = resolved.value();
    if (Failure refused = refuseUnwritableFile(target))
        return refused;
    // Held until the new bytes are in place, through every step below.
    UniqueFd lock;
    if (Failure failure = lockTarget(target, lock))
        return failure;
    // Read under the lock, so that a save that held it counts as the change it is.
    if (expected && expected->check(target.filePath()).change == DiskChange::Modified)
        return Error{ErrorCode::ChangedOutside,
                     QStringLiteral("\"%1\" has been changed by another program since it was last read or saved; "
                                    "nothing was written")
                         .arg(target.filePath())};
    if (target.existing && target.existing->st_nlink > 1)
        return rewriteInPlace(target, bytes, faults, lost, EarlierCopy::InMemoryAndBeside, 0, written);

    FolderEntry entry(target.folder.get());
    const Replacement replacement = createReplacement(target, faults, entry);
    if (!replacement.file.isValid()) {
        if (target.existing && folderTakesNoNewFiles(replacement.error))
            return rewriteInPlace(target, bytes, faults, lost, EarlierCopy::InMemory, replacement.error, written);
        return Error{
            codeForSystemError(replacement.error),
            QStringLiteral("cannot create a file in the folder \"%1\" to save \"%2\" (%3)")
                .arg(target.folderText(), target.filePath(), QString::fromLocal8Bit(std::strerror(replacement.error)))};
    }
    if (Failure failure = fillReplacement(replacement.file.get(), target, bytes, faults, lost))
        return failure;
    if (replacement.unnamed && !linkUnnamedFile(replacement.file.get(), target.folder.get(), target.name, entry))
        return systemError(QStringLiteral("cannot replace"), target.filePath(), errno);
    return replaceTarget(target, replacement.file.get(), entry, bytes, faults, lost, written);
}

} // namespace

QStringList interruptedSaveCopies(const QString& path)
{
    if (path.isEmpty())
        return {};
    QByteArray file = localPathBytes(path);
    if (char* real = ::realpath(file.constData(), nullptr)) {
        file = real;
        std::free(real);
    }
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArrayLiteral(".")
                              : slash == 0 ? QByteArrayLiteral("/")
                                           : file.left(slash);
    const QByteArray name = file.mid(slash + 1);
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return {};
    const QByteArray prefix = temporaryNamePrefix(name, true, longestName(::dirfd(listing)));
    QStringList copies;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray entryName(entry->d_name);
        struct stat status {};
        if (isTemporaryName(entryName, prefix) &&
            ::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            copies.append(
                pathFromLocalBytes((slash < 0 ? QByteArray() : folder + (folder == "/" ? "" : "/")) + entryName));
    }
    ::closedir(listing);
    copies.sort();
    return copies;
}

} // namespace quorvel
