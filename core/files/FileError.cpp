/*
 * Turns a failed Qt or system call into an Error, with errno settling the code wherever Qt's own
 * category is too vague.
 */
#include "files/FileError.h"

#include <QFileDevice>
#include <QString>

#include <cerrno>
#include <cstring>

namespace quorvel {

ErrorCode codeForSystemError(int osError)
{
    switch (osError) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorCode::AccessDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrorCode::PathNotFound;
    case ENOSPC:
    case EDQUOT:
        return ErrorCode::DiskFull;
    default:
        return ErrorCode::IoError;
    }
}

Error fileError(const QFileDevice& file, const QString& action, int osError)
{
    ErrorCode code = ErrorCode::IoError;
    // Only these two Qt categories decide alone; an OpenError with ENOENT becomes PathNotFound,
    // and with osError 0 it ends as IoError.
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        code = ErrorCode::AccessDenied;
        break;
    case QFileDevice::ResourceError:
        code = ErrorCode::DiskFull;
        break;
    default:
        code = codeForSystemError(osError);
    }
    QString reason = file.errorString();
    // With osError 0 Qt's text stays, however vague, since strerror(0) would report success.
    if ((reason.isEmpty() || reason == QLatin1StringView("Unknown error")) && osError != 0)
        reason = QString::fromLocal8Bit(std::strerror(osError));
    // One arg call with all three texts, so a file name containing "%3" is not itself substituted.
    return Error{code, QStringLiteral("%1 \"%2\" (%3)").arg(action, file.fileName(), reason)};
}

Error systemError(const QString& action, const QString& path, int osError)
{
    return Error{codeForSystemError(osError),
                 QStringLiteral("%1 \"%2\" (%3)").arg(action, path, QString::fromLocal8Bit(std::strerror(osError)))};
}

} // namespace quorvel
