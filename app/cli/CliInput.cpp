#include "CliInput.h"

#include "files/AtomicWrite.h"
#include "text/CodePage.h"
#include "files/FileError.h"
#include "FileOnDisk.h"
#include "files/PathTarget.h"
#include "layouts/TableFile.h"
#include "mix/MixMember.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace quorvel::cli {
namespace {

Error streamError(const QFile& stream, const QString& action)
{
    return Error{ErrorCode::IoError, QStringLiteral("%1 (%2)").arg(action, stream.errorString())};
}

// A table inside an archive, within the size the editor opens.
Result<QByteArray> readMember(const MixMemberPath& member)
{
    Result<QByteArray> bytes = readMixMemberFile(member);
    if (bytes && bytes.value().size() > kMaxOpenFileBytes)
        return Error{ErrorCode::FileTooLarge,
                     QStringLiteral("the entry is larger than the %1 bytes the editor opens").arg(kMaxOpenFileBytes)};
    return bytes;
}

} // namespace

// The forms the command line said, by the paths they were said for.
QHash<QString, InputForm>& saidForms()
{
    static QHash<QString, InputForm> forms;
    return forms;
}

std::optional<InputForm> inputFormNamed(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1StringView("table"))
        return InputForm{};
    if (lower == QLatin1StringView("json"))
        return InputForm{ExchangeFormat::Json};
    if (lower == QLatin1StringView("csv"))
        return InputForm{ExchangeFormat::Csv};
    if (lower == QLatin1StringView("po") || lower == QLatin1StringView("pot"))
        return InputForm{ExchangeFormat::Po};
    return std::nullopt;
}

void sayInputForm(const QString& path, InputForm form)
{
    saidForms().insert(path, form);
}

InputForm inputFormOf(const QString& path)
{
    const auto said = saidForms().constFind(path);
    if (said != saidForms().constEnd())
        return *said;
    if (isStandardStream(path))
        return InputForm{};
    return InputForm{exchangeFormatForPath(path)};
}

bool isStandardStream(const QString& path)
{
    return path == QLatin1StringView(kStandardStream);
}

Result<QByteArray> readInput(const QString& path, qint64 limit)
{
    if (!isStandardStream(path)) {
        if (const std::optional<MixMemberPath> member = splitMixMemberPath(path))
            return readMember(*member);
        return readFileBytes(path, limit);
    }
    // Read once and kept: --codepage auto reads the table before the command reads it again.
    static std::optional<QByteArray> standardInput;
    if (standardInput)
        return *standardInput;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return streamError(in, QStringLiteral("cannot read standard input"));
    QByteArray bytes;
    // A pipe has no size; read until its end, one byte beyond the limit to notice a longer input.
    while (bytes.size() <= limit) {
        const QByteArray chunk = in.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (in.error() != QFileDevice::NoError)
        return streamError(in, QStringLiteral("cannot read standard input"));
    if (bytes.size() > limit)
        return Error{
            ErrorCode::FileTooLarge,
            limit == kMaxOpenFileBytes
                ? QStringLiteral("standard input goes on beyond the %1 bytes the editor opens").arg(limit)
                : QStringLiteral("standard input goes on beyond the %1 bytes an exchange file may have").arg(limit)};
    standardInput = bytes;
    return bytes;
}

Result<FileKind> recognizeInput(const QString& path)
{
    const auto recognizeWhole = [&path]() -> Result<FileKind> {
        const Result<QByteArray> bytes = readInput(path);
        if (!bytes)
            return bytes.error();
        return recognize(bytes.value());
    };
    if (isStandardStream(path) || splitMixMemberPath(path))
        return recognizeWhole();
    Result<UniqueFd> opened = openRegularFile(path);
    if (!opened)
        return opened.error();
    struct stat status {};
    if (::fstat(opened.value().get(), &status) != 0)
        return systemError(QStringLiteral("cannot read"), path, errno);
    // The whole read where it costs no more than a block, or where the size is not the whole story: a file
    // too large, which it refuses in its own words, or one of the system's files that tell no size (size 0).
    if (status.st_size <= FileOnDisk::kBlockBytes || status.st_size > kMaxOpenFileBytes)
        return recognizeWhole();
    const FileOnDisk file(opened.value().get(), status.st_size);
    const FileKind kind = recognize(file);
    if (file.failure() != 0)
        return systemError(QStringLiteral("cannot read"), path, file.failure());
    // A file that ended before its size (it shrank, or a system file that tells a size it does not hold):
    // as the whole read sees it.
    if (file.endedEarly())
        return recognizeWhole();
    return kind;
}

Result<StringTable> loadInput(const QString& path, const CodePage& codePage, const PoReadOptions& poOptions,
                              PoReadNotes* poNotes)
{
    const std::optional<ExchangeFormat> format = inputFormOf(path).exchange;
    Result<QByteArray> bytes = readInput(path, maxReadBytes(format.has_value()));
    if (!bytes)
        return bytes.error();
    if (format) {
        // No command writes the originals a PO file's msgids give, which would be a second copy of its texts.
        PoReadOptions options = poOptions;
        options.keepOriginals = false;
        return readExchange(*format, bytes.value(), codePage, options, poNotes);
    }
    // Moved, not copied: the text reader writes into the bytes, and a second owner would make it copy them.
    Result<LoadedTable> loaded = loadTable(std::move(bytes).value());
    if (!loaded)
        return loaded.error();
    return std::move(loaded).value().table;
}

Result<StringTable> loadInputWarning(const QString& path, const CodePage& codePage, QTextStream& err)
{
    PoReadNotes notes;
    Result<StringTable> loaded = loadInput(path, codePage, {}, &notes);
    if (loaded)
        warnOfPassedOver(err, path, QString(), notes, false);
    return loaded;
}

bool isPoInput(const QString& path)
{
    return inputFormOf(path).exchange == ExchangeFormat::Po;
}

void warnOfPassedOver(QTextStream& err, const QString& path, const QString& originalPath, const PoReadNotes& notes,
                      bool takesUseFuzzy)
{
    if (notes.fuzzyLeftOut > 0)
        err << "quorvel-cli: warning: " << path << ": " << notes.fuzzyLeftOut
            << (notes.fuzzyLeftOut == 1 ? " fuzzy message was left out, so its original stands"
                                        : " fuzzy messages were left out, so their originals stand")
            << (takesUseFuzzy ? "; --use-fuzzy takes them" : "") << Qt::endl;
    if (notes.notInOriginal > 0)
        err << "quorvel-cli: warning: " << path << ": " << notes.notInOriginal
            << (notes.notInOriginal == 1 ? " message translates a text" : " messages translate texts") << ' '
            << originalPath << " does not have, and " << (notes.notInOriginal == 1 ? "was" : "were") << " passed over"
            << Qt::endl;
}

Failure writeOutput(const QString& path, QByteArrayView bytes, QTextStream& out, MetadataLosses* lost,
                    bool* madeHeaderPlain)
{
    if (!isStandardStream(path)) {
        if (const std::optional<MixMemberPath> member = splitMixMemberPath(path))
            return saveMixMember(*member, bytes, madeHeaderPlain, lost);
        return writeFileAtomically(path, bytes, lost);
    }
    out.flush();
    out.device()->write(bytes.data(), bytes.size());
    return std::nullopt;
}

} // namespace quorvel::cli
