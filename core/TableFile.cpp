#include "TableFile.h"

#include "OffsetTables.h"
#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace quorvel {
namespace {

// osError: errno right after the failing call. Qt reports most failures to open as a plain OpenError, so the
// system's number tells access, a missing folder and a full disk apart.
Error fileError(const QFileDevice& file, const QString& action, int osError = 0)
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
    if ((reason.isEmpty() || reason == QLatin1StringView("Unknown error")) && osError != 0)
        reason = QString::fromLocal8Bit(std::strerror(osError));
    return Error{code, QStringLiteral("%1 \"%2\" (%3)").arg(action, file.fileName(), reason)};
}

QString openLimitText()
{
    return QStringLiteral("%1 (%2 bytes)")
        .arg(QLocale::c().formattedDataSize(kMaxOpenFileBytes))
        .arg(kMaxOpenFileBytes);
}

} // namespace

FileKind recognize(QByteArrayView file)
{
    if (isIngameStrings(file))
        return FileKind::IngameStrings;
    if (isAdvIngameStrings(file))
        return FileKind::AdvIngameStrings;
    if (isNulSeparated(file))
        return FileKind::Binary;
    return FileKind::Unknown;
}

Result<StringTable> readTable(FileKind kind, QByteArrayView file)
{
    switch (kind) {
    case FileKind::IngameStrings:
        return readIngameStrings(file);
    case FileKind::AdvIngameStrings:
        return readAdvIngameStrings(file);
    case FileKind::Binary:
        return readNulSeparated(file);
    case FileKind::Unknown:
        break;
    }
    return readTextFile(file);
}

Result<LoadedTable> loadTable(QByteArrayView file)
{
    const FileKind kind = recognize(file);
    Result<StringTable> table = readTable(kind, file);
    if (!table)
        return table.error();
    return LoadedTable{kind, std::move(table).value()};
}

Result<QByteArray> readFileBytes(const QString& path)
{
    if (path.isEmpty())
        return Error{ErrorCode::InvalidPath, QStringLiteral("no file name was given")};
    const QFileInfo info(path);
    if (!info.exists())
        return Error{ErrorCode::FileNotFound, QStringLiteral("the file \"%1\" does not exist").arg(path)};
    if (info.isDir())
        return Error{ErrorCode::InvalidPath, QStringLiteral("\"%1\" is a folder, not a file").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file, QStringLiteral("cannot open"));
    // A device or pipe reports size 0; reading it whole is bounded below.
    if (file.size() > kMaxOpenFileBytes)
        return Error{ErrorCode::FileTooLarge, QStringLiteral("the file has %1 bytes (%2); the editor opens files of "
                                                             "at most %3")
                                                  .arg(file.size())
                                                  .arg(QLocale::c().formattedDataSize(file.size()), openLimitText())};
    QByteArray bytes = file.read(kMaxOpenFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fileError(file, QStringLiteral("cannot read"));
    if (bytes.size() > kMaxOpenFileBytes)
        return Error{ErrorCode::FileTooLarge,
                     QStringLiteral("the file goes on beyond the %1 the editor opens").arg(openLimitText())};
    return bytes;
}

Result<LoadedTable> loadFile(const QString& path)
{
    Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return bytes.error();
    return loadTable(bytes.value());
}

std::optional<SaveFormat> saveFormatForPath(const QString& path)
{
    const QString tail = path.toLower().right(3);
    if (tail == QLatin1StringView("ais"))
        return SaveFormat::AdvIngameStrings;
    if (tail == QLatin1StringView("eng") || tail == QLatin1StringView("fre") || tail == QLatin1StringView("ger") ||
        tail == QLatin1StringView(".us"))
        return SaveFormat::IngameStrings;
    if (tail == QLatin1StringView("txt"))
        return SaveFormat::Text;
    return std::nullopt;
}

Result<QByteArray> writeTable(SaveFormat format, const StringTable& table)
{
    switch (format) {
    case SaveFormat::IngameStrings:
        return writeIngameStrings(table);
    case SaveFormat::AdvIngameStrings:
        return writeAdvIngameStrings(table);
    case SaveFormat::Text:
        break;
    }
    return writeTextFile(table);
}

Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const SaveHooks& hooks)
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
        const qint64 step = file.write(bytes.data() + written, bytes.size() - written);
        if (step <= 0) {
            Error error = fileError(file, QStringLiteral("cannot write"), errno);
            file.cancelWriting();
            return error;
        }
        written += step;
    }
    if (hooks.beforeReplace) {
        if (Failure injected = hooks.beforeReplace()) {
            file.cancelWriting();
            return injected;
        }
    }
    errno = 0;
    if (!file.commit())
        return fileError(file, QStringLiteral("cannot replace"), errno);
    return std::nullopt;
}

Failure saveTable(const QString& path, SaveFormat format, const StringTable& table)
{
    Result<QByteArray> bytes = writeTable(format, table);
    if (!bytes)
        return bytes.error();
    return writeFileAtomically(path, bytes.value());
}

} // namespace quorvel
