#include "layouts/TableFile.h"

#include "files/FileError.h"
#include "layouts/OffsetTables.h"
#include "layouts/ReadBuffer.h"
#include "layouts/TextFiles.h"

#include "files/PathTarget.h"
#include "files/ReadFully.h"

#include <QLocale>

#include <sys/stat.h>

namespace quorvel {
namespace {

QString limitText(qint64 limit)
{
    return QStringLiteral("%1 (%2 bytes)").arg(QLocale::c().formattedDataSize(limit)).arg(limit);
}

QString openLimitText()
{
    return limitText(kMaxOpenFileBytes);
}

// What a file past limit is refused as: files the editor opens, or exchange files.
QString tooLargeText(qint64 limit)
{
    return limit == kMaxOpenFileBytes ? QStringLiteral("the editor opens files of at most %1").arg(openLimitText())
                                      : QStringLiteral("an exchange file may have at most %1").arg(limitText(limit));
}

// Reads from fd into bytes from done on until bytes is full or the file ends, moving done along; answers
// whether bytes was filled (false: the file ended first).
Result<bool> fill(int fd, QByteArray& bytes, qint64& done, const QString& path)
{
    const FullRead read = readFully(fd, bytes.data() + done, bytes.size() - done);
    done += read.bytes;
    if (read.error != 0)
        return systemError(QStringLiteral("cannot read"), path, read.error);
    return done == bytes.size();
}

// Reads fd to its end, growing the buffer as the bytes come, one byte beyond the limit to notice a longer
// file.
Result<QByteArray> readToEnd(int fd, const QString& path, qint64 limit)
{
    // What a pseudo-file of /proc or /sys usually holds.
    constexpr qsizetype kFirstReadBytes = 4096;
    QByteArray bytes(kFirstReadBytes, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit)
                break;
            bytes.resize(qMin<qint64>(bytes.size() * 2, limit + 1));
        }
        const Result<bool> filled = fill(fd, bytes, done, path);
        if (!filled)
            return filled.error();
        if (!filled.value())
            break;
    }
    bytes.truncate(done);
    if (bytes.size() > limit)
        return Error{
            ErrorCode::FileTooLarge,
            limit == kMaxOpenFileBytes
                ? QStringLiteral("the file goes on beyond the %1 the editor opens").arg(openLimitText())
                : QStringLiteral("the file goes on beyond the %1 an exchange file may have").arg(limitText(limit))};
    return bytes;
}

// The tests in the recognition order, over the bytes in memory or a FileBytes.
template <typename File> FileKind recognizeKind(const File& file)
{
    if (isIngameStrings(file))
        return FileKind::IngameStrings;
    if (isAdvIngameStrings(file))
        return FileKind::AdvIngameStrings;
    if (isNulSeparated(file))
        return FileKind::Binary;
    return FileKind::Unknown;
}

} // namespace

FileKind recognize(QByteArrayView file)
{
    return recognizeKind(file);
}

FileKind recognize(const FileBytes& file)
{
    return recognizeKind(file);
}

Result<StringTable> readTable(FileKind kind, QByteArray file)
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
    return readTextFile(std::move(file));
}

Result<StringTable> readTable(FileKind kind, QByteArrayView file)
{
    return readTable(kind, file.toByteArray());
}

Result<LoadedTable> loadTable(QByteArray file)
{
    const FileKind kind = recognize(file);
    Result<StringTable> table = readTable(kind, std::move(file));
    if (!table)
        return table.error();
    return LoadedTable{kind, std::move(table).value()};
}

Result<LoadedTable> loadTable(QByteArrayView file)
{
    return loadTable(file.toByteArray());
}

Result<QByteArray> readFileBytes(const QString& path, qint64 limit)
{
    struct stat status {};
    Result<UniqueFd> opened = openRegularFile(path, &status);
    if (!opened)
        return opened.error();
    const int fd = opened.value().get();
    if (status.st_size > limit)
        return Error{ErrorCode::FileTooLarge,
                     QStringLiteral("the file has %1 bytes (%2); %3")
                         .arg(qint64(status.st_size))
                         .arg(QLocale::c().formattedDataSize(status.st_size), tooLargeText(limit))};
    // A regular file is read as long as it was when looked at, in one read of that size: a writer still
    // adding to it is seen at the next load, as after any read. A file the kernel gives no size for (those
    // of /proc) is read to its end instead, bounded by the limit.
    if (status.st_size == 0)
        return readToEnd(fd, path, limit);
    QByteArray bytes = uninitializedReadBuffer(status.st_size);
    qint64 done = 0;
    if (const Result<bool> filled = fill(fd, bytes, done, path); !filled)
        return filled.error();
    bytes.truncate(done);
    return bytes;
}

Result<LoadedTable> loadFile(const QString& path)
{
    Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return bytes.error();
    return loadTable(std::move(bytes).value());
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

qint64 writtenTableSize(SaveFormat format, const StringTable& table)
{
    const qint64 count = table.count();
    qint64 texts = 0;
    for (const QByteArray& text : table.entries())
        texts += text.size();
    switch (format) {
    case SaveFormat::IngameStrings:
        // A 2-byte offset and a NUL for each entry.
        return texts + 3 * count;
    case SaveFormat::AdvIngameStrings:
        // A 4-byte offset and a NUL for each entry.
        return texts + 5 * count;
    case SaveFormat::Text:
        break;
    }
    // CR LF after each line, and the last line in quotes.
    return count == 0 ? 0 : texts + 2 * count + 2;
}

Failure saveTable(const QString& path, SaveFormat format, const StringTable& table, MetadataLosses* lost,
                  const FileSnapshot* expected, FileSnapshot* written)
{
    if (lost)
        lost->clear();
    Result<QByteArray> bytes = writeTable(format, table);
    if (!bytes)
        return bytes.error();
    if (expected)
        return writeFileAtomically(path, bytes.value(), *expected, lost, written);
    return writeFileAtomically(path, bytes.value(), lost, written);
}

} // namespace quorvel
