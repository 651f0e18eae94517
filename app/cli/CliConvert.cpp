#include "CliConvert.h"

#include "CliInput.h"
#include "LargeBuffers.h"
#include "text/CodePage.h"
#include "text/CodePageConversion.h"
#include "exchange/CsvTable.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/PoTable.h"
#include "exchange/ReportedProblems.h"
#include "files/AtomicWrite.h"
#include "layouts/TableFile.h"
#include "layouts/TextSaveLoss.h"
#include "table/EntryLength.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace quorvel::cli {
namespace {

const QString kFormatNames = QStringLiteral("ingame, advanced, text, json, csv, po or pot");

std::optional<OutputFormat> formatByName(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1StringView("ingame") || lower == QLatin1StringView("eng") ||
        lower == QLatin1StringView("fre") || lower == QLatin1StringView("ger") || lower == QLatin1StringView("us"))
        return SaveFormat::IngameStrings;
    if (lower == QLatin1StringView("advanced") || lower == QLatin1StringView("ais"))
        return SaveFormat::AdvIngameStrings;
    if (lower == QLatin1StringView("text") || lower == QLatin1StringView("txt"))
        return SaveFormat::Text;
    if (lower == QLatin1StringView("json"))
        return ExchangeFormat::Json;
    if (lower == QLatin1StringView("csv"))
        return ExchangeFormat::Csv;
    if (lower == QLatin1StringView("po") || lower == QLatin1StringView("pot"))
        return ExchangeFormat::Po;
    return std::nullopt;
}

// By the extension after the file name's last dot alone: a name that merely ends in the letters of one
// ("mais", "protxt") names none.
std::optional<OutputFormat> formatByPath(const QString& path)
{
    const QString extension = QFileInfo(path).fileName().section(QLatin1Char('.'), -1).toLower();
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')) || extension.isEmpty())
        return std::nullopt;
    if (const std::optional<ExchangeFormat> exchange = exchangeFormatForPath(QStringLiteral("table.") + extension))
        return *exchange;
    for (const char* layout : {"eng", "fre", "ger", "us", "ais", "txt"})
        if (extension == QLatin1StringView(layout))
            return formatByName(extension);
    return std::nullopt;
}

int usage(Output output, const QString& message)
{
    output.err << "quorvel-cli: " << message << Qt::endl;
    return kExitUsage;
}

int failure(Output output, const QString& path, const QString& description)
{
    printFileProblem(output, path, description);
    return kExitFileFailure;
}

// A warning line for each copy of the file's earlier bytes that a save cut short left beside it: it may
// hold what the file held before that save.
void warnOfInterruptedSaves(Output output, const QString& path)
{
    if (isStandardStream(path))
        return;
    for (const QString& copy : interruptedSaveCopies(path))
        output.err << "quorvel-cli: warning: " << path << ": a save of this file was cut short before it ended; "
                   << "what the file held before that save is kept in \"" << copy << '"' << Qt::endl;
}

} // namespace

bool isLanguageCode(const QString& language)
{
    static const QRegularExpression code(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?(@[a-z]+)?$"));
    return code.match(language).hasMatch();
}

PoHeader poHeaderFor(const QString& formatName, const QString& outputPath, const QString& language,
                     const QString& translationPath)
{
    PoHeader header;
    header.language = language.isEmpty() && !isStandardStream(translationPath)
                          ? poLanguageForFileName(QFileInfo(translationPath).fileName())
                          : language;
    if (!QCoreApplication::applicationVersion().isEmpty())
        header.generator = QStringLiteral("Quorvel ") + QCoreApplication::applicationVersion();
    header.isTemplate = formatName.isEmpty() ? !isStandardStream(outputPath) &&
                                                   outputPath.endsWith(QLatin1StringView(".pot"), Qt::CaseInsensitive)
                                             : formatName.compare(QLatin1StringView("pot"), Qt::CaseInsensitive) == 0;
    return header;
}

std::optional<OutputFormat> chooseOutputFormat(const QString& formatName, const QString& outputPath, Output output)
{
    std::optional<OutputFormat> format;
    if (!formatName.isEmpty()) {
        format = formatByName(formatName);
        if (!format)
            usage(output, QStringLiteral("unknown format \"%1\" (use %2)").arg(formatName, kFormatNames));
    } else if (isStandardStream(outputPath)) {
        usage(output,
              QStringLiteral("standard output has no extension; choose a format with --as %1").arg(kFormatNames));
    } else {
        format = formatByPath(outputPath);
        if (!format)
            usage(output, QStringLiteral("%1: the extension names no format; choose one with --as %2")
                              .arg(outputPath, kFormatNames));
    }
    return format;
}

namespace {

// The file name the PO file's references name, for the table read from sourcePath.
QString sourceNameOf(const QString& sourcePath)
{
    return isStandardStream(sourcePath) ? QString() : QFileInfo(sourcePath).fileName();
}

// Writes the bytes of a table's file to outputPath: kExitOk, or kExitFileFailure after the message.
int writeBytesOutput(const QString& outputPath, const Result<QByteArray>& bytes, Output output)
{
    if (!bytes)
        return failure(output, outputPath, bytes.error().description);
    MetadataLosses lost;
    bool madeHeaderPlain = false;
    if (const Failure written = writeOutput(outputPath, bytes.value(), output.out, &lost, &madeHeaderPlain))
        return failure(output, outputPath, written->description);
    if (madeHeaderPlain)
        output.err << "quorvel-cli: " << outputPath
                   << ": the archive's encrypted header was written plain, which both games read" << Qt::endl;
    if (!lost.isEmpty())
        output.err << "quorvel-cli: warning: " << outputPath << ": saved, but could not keep " << describeLosses(lost)
                   << Qt::endl;
    warnOfInterruptedSaves(output, outputPath);
    return kExitOk;
}

} // namespace

int writeTableOutput(const QString& outputPath, const OutputFormat& format, const StringTable& table,
                     const StringTable* reference, const QString& sourcePath, bool allowSplit, const CodePage& codePage,
                     Output output, const PoHeader& poHeader)
{
    if (const auto* exchange = std::get_if<ExchangeFormat>(&format))
        return writeBytesOutput(
            outputPath, writeExchange(*exchange, table, codePage, reference, sourceNameOf(sourcePath), poHeader),
            output);
    const SaveFormat layout = std::get<SaveFormat>(format);
    if (layout == SaveFormat::Text && !allowSplit)
        if (const std::optional<TextSaveLoss> loss = findTextSaveLoss(table))
            return failure(output, outputPath,
                           textSaveLossDescription(*loss) + QStringLiteral("; --allow-split writes it anyway"));
    return writeBytesOutput(outputPath, writeTable(layout, table), output);
}

namespace {

// The warning about a CSV's reference column names as many entries as a reader names problems, the rest
// counted.
constexpr int kMaxNamedEntries = kMaxReportedProblems;

// A warning naming the entries of the CSV at path whose reference field is not the original's entry, as
// after a spreadsheet turned a CR into LF or dropped a control byte there: the texts beside them were
// translated from, and may have been mangled with, a reference that no longer is the original.
void warnOfChangedReferenceColumn(Output output, const QString& path, const QString& originalPath,
                                  const StringTable& original, const CodePage& codePage)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    std::optional<StringTable> column;
    if (!bytes || !readCsvTable(bytes.value(), codePage, &column) || !column)
        return;
    QStringList differing;
    qsizetype count = 0;
    for (int i = 0; i < qMin(column->count(), original.count()); ++i) {
        if (column->entry(i) == original.entry(i))
            continue;
        if (++count <= kMaxNamedEntries)
            differing.append(QString::number(i));
    }
    if (count == 0)
        return;
    QString named = differing.join(QStringLiteral(", "));
    if (count > kMaxNamedEntries)
        named += QStringLiteral(" and %1 more").arg(count - kMaxNamedEntries);
    output.err << "quorvel-cli: warning: " << path << ": the reference column is not " << originalPath << " in entries "
               << named << "; a spreadsheet may have changed them" << Qt::endl;
}

} // namespace

int convert(const ConvertRequest& request, const CodePage& codePage, Output output)
{
    const std::optional<OutputFormat> format = chooseOutputFormat(request.format, request.output, output);
    if (!format)
        return kExitUsage;
    if (!request.language.isEmpty() && !isLanguageCode(request.language))
        return usage(output, QStringLiteral("--language takes a language code such as de, fr or pt_BR, not \"%1\"")
                                 .arg(request.language));
    const auto* exchange = std::get_if<ExchangeFormat>(&*format);
    const bool poInput = isPoInput(request.input);
    // A CSV's reference column is checked against the original.
    const bool csvInput = exchangeFormatForPath(request.input) == ExchangeFormat::Csv;
    const bool takesReference = (exchange && *exchange != ExchangeFormat::Json) || poInput || csvInput;
    if (!request.reference.isEmpty() && !takesReference)
        return usage(output, QStringLiteral("--reference is for PO and CSV output"));
    if (request.useFuzzy && !poInput)
        return usage(output, QStringLiteral("--use-fuzzy is for a PO input"));

    // A PO input is placed against the original by its texts, so the original is read first.
    std::optional<StringTable> reference;
    const auto loadReference = [&]() -> bool {
        Result<StringTable> loaded = loadInput(request.reference, codePage);
        if (!loaded) {
            failure(output, request.reference, loaded.error().description);
            return false;
        }
        reference = std::move(loaded).value();
        return true;
    };
    if (!request.reference.isEmpty() && poInput && !loadReference())
        return kExitFileFailure;
    PoReadNotes notes;
    Result<StringTable> table =
        loadInput(request.input, codePage, {reference ? &*reference : nullptr, request.useFuzzy}, &notes);
    if (!table)
        return failure(output, request.input, table.error().description);
    // What convert writes is a table to open or import again: an entry too long for the editor is refused
    // here, as the editor refuses it, rather than written into a file that then would not open.
    if (const Failure tooLong = checkEntryLengths(table.value()))
        return failure(output, request.input, tooLong->description);
    warnOfInterruptedSaves(output, request.input);
    warnOfPassedOver(output.err, request.input, request.reference, notes);
    if (!request.reference.isEmpty() && !poInput && !loadReference())
        return kExitFileFailure;
    if (csvInput && reference)
        warnOfChangedReferenceColumn(output, request.input, request.reference, *reference, codePage);
    const CodePage& outputPage = request.reencoding ? request.reencoding->to : codePage;
    if (request.reencoding) {
        table = convertCodePage(table.value(), request.reencoding->from, request.reencoding->to);
        if (!table)
            return failure(output, request.input, table.error().description);
        if (reference) {
            Result<StringTable> converted =
                convertCodePage(*reference, request.reencoding->from, request.reencoding->to);
            if (!converted)
                return failure(output, request.reference, converted.error().description);
            reference = std::move(converted).value();
        }
    }
    // The original's file is the one the PO file's references name.
    const StringTable* original = exchange && *exchange != ExchangeFormat::Json && reference ? &*reference : nullptr;
    const QString sourcePath = request.reference.isEmpty() ? request.input : request.reference;
    const PoHeader poHeader = poHeaderFor(request.format, request.output, request.language, request.input);
    if (exchange && *exchange == ExchangeFormat::Po) {
        Result<WrittenPoFile> written =
            writePoFile(table.value(), outputPage, original, sourceNameOf(sourcePath), poHeader);
        if (!written)
            return failure(output, request.output, written.error().description);
        // The tables go before the PO file's bytes are taken, which at the largest table are as large as the
        // tables together. Their entries lie under other allocations in the heap: only a trim gives them back.
        table = StringTable();
        reference.reset();
        giveFreedMemoryBack();
        return writeBytesOutput(request.output, written.value().bytes(), output);
    }
    return writeTableOutput(request.output, *format, table.value(), original, sourcePath, request.allowSplit,
                            outputPage, output, poHeader);
}

} // namespace quorvel::cli
