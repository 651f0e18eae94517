/*
 * Loads and saves string tables. A load reads the file whole within a size limit, tries the
 * layouts on its bytes in a fixed order and hands them to the matching reader, with plain text as
 * the fallback. A save goes by a format the caller picks and has all its bytes ready before it
 * goes near the target file.
 */
#include "TableFile.h"

#include "FileError.h"
#include "OffsetTables.h"
#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace quorvel {
namespace {

QString openLimitText()
{
    return QStringLiteral("%1 (%2 bytes)")
        .arg(QLocale::c().formattedDataSize(kMaxOpenFileBytes))
        .arg(kMaxOpenFileBytes);
}

} // namespace

FileKind recognize(QByteArrayView file)
{
    // The order matters. A 32-bit table may begin 08 00 00 00: as 16-bit cells that is 8 and then
    // 0, and since offsets must rise it is refused here. The zero-byte test comes last because the
    // cells of both tables can hold zeros too.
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
    // Unknown is no error: whatever no layout claims is read as text.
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
    // Asking for one byte over the limit tells a file of exactly the limit, which is accepted,
    // from one that goes on, even if size() reported less.
    QByteArray bytes = file.read(kMaxOpenFileBytes + 1);
    // read() also returns an empty array on failure, so only error() tells that from an empty
    // file.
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
    // The test is on the last three characters, not on the part after a dot, so ".us" brings its
    // own dot: "table.US" matches and "bonus" does not.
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

Failure saveTable(const QString& path, SaveFormat format, const StringTable& table)
{
    Result<QByteArray> bytes = writeTable(format, table);
    // A table too large for the layout ends here, before the file at path is touched.
    if (!bytes)
        return bytes.error();
    return writeFileAtomically(path, bytes.value());
}

} // namespace quorvel
