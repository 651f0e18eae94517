#include "files/PathTarget.h"

#include "files/FileError.h"
#include "files/LocalPath.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel {
namespace {

// Linux gives up after this many links in one lookup (MAXSYMLINKS), with ELOOP.
constexpr int kMaxLinksFollowed = 40;

Error missingName()
{
    return Error{ErrorCode::InvalidPath, QStringLiteral("no file name was given")};
}

Error folderNotFile(const QString& path)
{
    return Error{ErrorCode::InvalidPath, QStringLiteral("\"%1\" is a folder, not a file").arg(path)};
}

Error noSuchFolder(const QString& folder)
{
    return Error{ErrorCode::PathNotFound, QStringLiteral("the folder \"%1\" does not exist").arg(folder)};
}

Error notRegularFile(const QString& path, const QByteArray& reached)
{
    const QString reachedText = pathFromLocalBytes(reached);
    if (reachedText == path)
        return Error{ErrorCode::NotRegularFile, QStringLiteral("\"%1\" is not a regular file").arg(path)};
    return Error{ErrorCode::NotRegularFile,
                 QStringLiteral("\"%1\" leads to \"%2\", which is not a regular file").arg(path, reachedText)};
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The kernel's fs.protected_symlinks rule for following the link, of the given status, in folder.
bool mayFollowLink(const struct stat& link, const struct stat& folder)
{
    const bool sharedSticky = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !sharedSticky || link.st_uid == folder.st_uid || link.st_uid == geteuid();
}

// A path ending in slashes stands for the same file without them; "/" stays itself.
void chopTrailingSlashes(QByteArray& path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
}

// Where the link at link, of the given lstat status, leads: its text read and, when relative, put after the
// link's folder. Fails where the kernel would not follow it (mayFollowLink) or it cannot be read.
Result<QByteArray> linkDestination(const QString& path, const QByteArray& link, const struct stat& status)
{
    const QByteArray folder = folderOf(link);
    struct stat folderStatus {};
    if (::stat(folder.constData(), &folderStatus) != 0)
        return systemError(QStringLiteral("cannot save to"), path, errno);
    if (!mayFollowLink(status, folderStatus))
        return Error{ErrorCode::UnsafeLink,
                     QStringLiteral("the link \"%1\" is not followed: it lies in a folder that anyone may write "
                                    "to, and belongs neither to that folder's owner nor to you")
                         .arg(pathFromLocalBytes(link))};
    QByteArray linked(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), linked.data(), linked.size());
    if (length < 0 || length >= linked.size())
        return systemError(QStringLiteral("cannot read the link"), pathFromLocalBytes(link),
                           length < 0 ? errno : ENAMETOOLONG);
    linked.truncate(length);
    return linked.startsWith('/') ? linked : (folder == "/" ? folder : folder + '/') + linked;
}

// The path of the file a save to path writes: path itself, or where the links it is or leads to end. That
// is a regular file, or a name that does not exist yet in a folder that does.
Result<QByteArray> followLinksToFile(const QString& path)
{
    QByteArray current = localPathBytes(path);
    // A path ending in a slash names a folder, as it does for the kernel, even where a file of that name
    // exists: it is never saved to. Empty while no slash ended the path or a link followed.
    QString folderNamed = current.endsWith('/') ? path : QString();
    chopTrailingSlashes(current);
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(current.constData(), &status) != 0) {
            const int error = errno;
            if (error != ENOENT)
                return systemError(QStringLiteral("cannot save to"), path, error);
            struct stat folderStatus {};
            const QByteArray folder = folderOf(current);
            if (::stat(folder.constData(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
                return noSuchFolder(pathFromLocalBytes(folder));
            if (!folderNamed.isEmpty())
                return noSuchFolder(folderNamed);
            return current;
        }
        if (S_ISDIR(status.st_mode))
            return folderNotFile(path);
        if (!folderNamed.isEmpty() && !S_ISLNK(status.st_mode))
            return noSuchFolder(folderNamed);
        if (S_ISREG(status.st_mode))
            return current;
        if (!S_ISLNK(status.st_mode))
            return notRegularFile(path, current);
        if (followed == kMaxLinksFollowed)
            return systemError(QStringLiteral("cannot save to"), path, ELOOP);
        Result<QByteArray> destination = linkDestination(path, current, status);
        if (!destination)
            return destination.error();
        current = std::move(destination).value();
        if (folderNamed.isEmpty() && current.endsWith('/'))
            folderNamed = pathFromLocalBytes(current);
        chopTrailingSlashes(current);
    }
}

// The target for the file at reached (followLinksToFile's answer for path): its folder opened, and its
// status when it exists, which must still be that of a regular file.
Result<SaveTarget> openSaveTarget(const QString& path, const QByteArray& reached)
{
    SaveTarget target;
    target.folderPath = folderOf(reached);
    target.name = nameOf(reached);
    UniqueFd folder(::open(target.folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder the user may enter but not list still takes new files.
    if (!folder.isValid())
        folder.reset(::open(target.folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return systemError(QStringLiteral("cannot open the folder"), target.folderText(), errno);
    target.folder = std::move(folder);
    struct stat status {};
    if (::fstatat(target.folder.get(), target.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(status.st_mode))
            return folderNotFile(path);
        if (!S_ISREG(status.st_mode))
            return notRegularFile(path, reached);
        target.existing = status;
    }
    return target;
}

} // namespace

QString SaveTarget::filePath() const
{
    return pathFromLocalBytes(folderPath == "." ? name : folderPath + (folderPath.endsWith('/') ? "" : "/") + name);
}

QString SaveTarget::folderText() const
{
    return pathFromLocalBytes(folderPath);
}

Result<UniqueFd> openRegularFile(const QString& path, struct stat* opened)
{
    if (path.isEmpty())
        return missingName();
    const QByteArray bytes = localPathBytes(path);
    // Looked at before the open too: opening some devices has effects of its own (a tape rewinds).
    struct stat status {};
    if (::stat(bytes.constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Error{ErrorCode::FileNotFound, QStringLiteral("the file \"%1\" does not exist").arg(path)};
        return systemError(QStringLiteral("cannot open"), path, error);
    }
    if (S_ISDIR(status.st_mode))
        return folderNotFile(path);
    if (!S_ISREG(status.st_mode))
        return notRegularFile(path, bytes);
    // O_NONBLOCK in case the name now stands for a FIFO: the open returns at once, and fstat refuses it.
    UniqueFd file(::open(bytes.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isValid())
        return systemError(QStringLiteral("cannot open"), path, errno);
    if (::fstat(file.get(), &status) != 0)
        return systemError(QStringLiteral("cannot open"), path, errno);
    if (!S_ISREG(status.st_mode))
        return notRegularFile(path, bytes);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (opened)
        *opened = status;
    return file;
}

std::optional<qint64> regularFileSize(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(localPathBytes(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return qint64(status.st_size);
}

Result<SaveTarget> resolveSaveTarget(const QString& path)
{
    if (path.isEmpty())
        return missingName();
    const Result<QByteArray> reached = followLinksToFile(path);
    if (!reached)
        return reached.error();
    return openSaveTarget(path, reached.value());
}

} // namespace quorvel
