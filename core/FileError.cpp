/*
 * Turns a failed file operation into an Error, taking the code from Qt's own error where that is
 * specific enough and from the errno value otherwise.
 */
#include "FileError.h"

#include <QFileDevice>
#include <QString>

#include <cerrno>
#include <cstring>

namespace quorvel {

Error fileError(const QFileDevice& file, const QString& action, int osError)
{
    ErrorCode code = ErrorCode::IoError;
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        code = ErrorCode::AccessDenied;
        break;
    case QFileDevice::ResourceError:
        code = ErrorCode::DiskFull;
        break;
    default:
        switch (osError) {
        case EACCES:
        case EPERM:
        case EROFS:
            code = ErrorCode::AccessDenied;
            break;
        case ENOENT:
        case ENOTDIR:
            code = ErrorCode::PathNotFound;
            break;
        case ENOSPC:
        case EDQUOT:
            code = ErrorCode::DiskFull;
            break;
        default:
            break;
        }
    }
    QString reason = file.errorString();
    // An osError of 0 means that no errno is known, so Qt's text then stays.
    if ((reason.isEmpty() || reason == QLatin1StringView("Unknown error")) && osError != 0)
        reason = QString::fromLocal8Bit(std::strerror(osError));
    // The three-argument arg() replaces in one pass, so a "%3" in a file name stays as it is.
    return Error{code, QStringLiteral("%1 \"%2\" (%3)").arg(action, file.fileName(), reason)};
}

} // namespace quorvel
