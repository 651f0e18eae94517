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
    QByteArray current = localPathBytes(path);
    // A path ending in a slash names a folder, as it does for the kernel, even where a file of that name
    // exists: it is never saved to. Empty while no slash ended the path or a link followed.
    QString folderNamed = current.endsWith('/') ? path : QString();
    while (current.size() > 1 && current.endsWith('/'))
        current.chop(1);
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(current.constData(), &status) != 0) {
            const int error = errno;
            if (error != ENOENT)
                return systemError(QStringLiteral("cannot save to"), path, error);
            status = {};
            struct stat folderStatus {};
            const QByteArray folder = folderOf(current);
            if (::stat(folder.constData(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))
                return noSuchFolder(pathFromLocalBytes(folder));
            if (!folderNamed.isEmpty())
                return noSuchFolder(folderNamed);
            break;
        }
        if (S_ISDIR(status.st_mode))
            return folderNotFile(path);
        if (!folderNamed.isEmpty() && !S_ISLNK(status.st_mode))
            return noSuchFolder(folderNamed);
        if (S_ISREG(status.st_mode))
            break;
        if (!S_ISLNK(status.st_mode))
            return notRegularFile(path, current);
        if (followed == kMaxLinksFollowed)
            return systemError(QStringLiteral("cannot save to"), path, ELOOP);
        const QByteArray folder = folderOf(current);
        struct stat folderStatus {};
        if (::stat(folder.constData(), &folderStatus) != 0)
            return systemError(QStringLiteral("cannot save to"), path, errno);
        if (!mayFollowLink(status, folderStatus))
            return Error{ErrorCode::UnsafeLink,
                         QStringLiteral("the link \"%1\" is not followed: it lies in a folder that anyone may write "
                                        "to, and belongs neither to that folder's owner nor to you")
                             .arg(pathFromLocalBytes(current))};
        QByteArray linked(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(current.constData(), linked.data(), linked.size());
        if (length < 0 || length >= linked.size())
            return systemError(QStringLiteral("cannot read the link"), pathFromLocalBytes(current),
                               length < 0 ? errno : ENAMETOOLONG);
        linked.truncate(length);
        current = linked.startsWith('/') ? linked : (folder == "/" ? folder : folder + '/') + linked;
        if (folderNamed.isEmpty() && current.endsWith('/'))
            folderNamed = pathFromLocalBytes(current);
        while (current.size() > 1 && current.endsWith('/'))
            current.chop(1);
    }

    SaveTarget target;
    target.folderPath = folderOf(current);
    target.name = nameOf(current);
    struct stat status {};
    UniqueFd folder(::open(target.folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder the user may enter but not list still takes new files.
    if (!folder.isValid())
        folder.reset(::open(target.folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return systemError(QStringLiteral("cannot open the folder"), target.folderText(), errno);
    target.folder = std::move(folder);
    if (::fstatat(target.folder.get(), target.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(status.st_mode))
            return folderNotFile(path);
        if (!S_ISREG(status.st_mode))
            return notRegularFile(path, current);
        target.existing = status;
    }
    return target;
}

} // namespace quorvel
