#pragma once

#include "Error.h"
#include "files/UniqueFd.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace quorvel {

// What a path names, for the open and save procedures: only regular files are read and replaced. A device, a
// FIFO or a socket may look like a file in a dialog, but reading one can wait for ever and replacing one
// would put a plain file where the system expects the node.

// Opens path for reading, following links as the kernel does. Fails at once, without waiting for a writer,
// for a missing file, a folder and anything that is not a regular file. opened, when given, gets the open
// file's status.
Result<UniqueFd> openRegularFile(const QString& path, struct stat* opened = nullptr);

// The size of the regular file path names (links followed); nothing for anything else or no file.
std::optional<qint64> regularFileSize(const QString& path);

// The file a save writes, reached from the path the user gave.
struct SaveTarget {
    UniqueFd folder;                     // the folder that holds (or is to hold) the file, open for the *at calls
    QByteArray folderPath;               // that folder's path, as reached from the given path
    QByteArray name;                     // the file's name in that folder; never a symbolic link when it exists
    std::optional<struct stat> existing; // the file's status when it exists

    // The file's path, for messages.
    QString filePath() const;
    QString folderText() const;
};

// Follows the symbolic links that path's last part is or leads to, as the kernel would with
// fs.protected_symlinks on: a link in a sticky folder anyone may write to, owned neither by that folder's
// owner nor by this user, fails naming the link, since such a link may have been planted to make this user
// overwrite a file of their own. Fails too when the file exists and is not a regular file, when the folder
// is missing, and when path ends in a slash (or a link it follows does), which names a folder.
Result<SaveTarget> resolveSaveTarget(const QString& path);

} // namespace quorvel
