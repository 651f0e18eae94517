#include "CliInput.h"

#include "AtomicWrite.h"
#include "CodePage.h"
#include "TableFile.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace quorvel::cli {
namespace {

Error streamError(const QFile& stream, const QString& action)
{
    return Error{ErrorCode::IoError, QStringLiteral("%1 (%2)").arg(action, stream.errorString())};
}

} // namespace

bool isStandardStream(const QString& path)
{
    return path == QLatin1StringView(kStandardStream);
}

Result<QByteArray> readInput(const QString& path)
{
    if (!isStandardStream(path))
        return readFileBytes(path);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return streamError(in, QStringLiteral("cannot read standard input"));
    QByteArray bytes;
    // A pipe has no size; read until its end, one byte beyond the limit to notice a longer input.
    while (bytes.size() <= kMaxOpenFileBytes) {
        const QByteArray chunk = in.read(kMaxOpenFileBytes + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (in.error() != QFileDevice::NoError)
        return streamError(in, QStringLiteral("cannot read standard input"));
    if (bytes.size() > kMaxOpenFileBytes)
        return Error{
            ErrorCode::FileTooLarge,
            QStringLiteral("standard input goes on beyond the %1 bytes the editor opens").arg(kMaxOpenFileBytes)};
    return bytes;
}

Result<StringTable> loadInput(const QString& path, const CodePage& codePage)
{
    const Result<QByteArray> bytes = readInput(path);
    if (!bytes)
        return bytes.error();
    if (!isStandardStream(path))
        if (const std::optional<ExchangeFormat> format = exchangeFormatForPath(path))
            return readExchange(*format, bytes.value(), codePage);
    Result<LoadedTable> loaded = loadTable(bytes.value());
    if (!loaded)
        return loaded.error();
    return std::move(loaded).value().table;
}

Failure writeOutput(const QString& path, QByteArrayView bytes, QTextStream& out, MetadataLosses* lost)
{
    if (!isStandardStream(path))
        return writeFileAtomically(path, bytes, lost);
    out.flush();
    out.device()->write(bytes.data(), bytes.size());
    return std::nullopt;
}

} // namespace quorvel::cli
