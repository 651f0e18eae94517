#include "CliConvert.h"

#include "CliInput.h"
#include "text/CodePage.h"
#include "text/CodePageConversion.h"
#include "exchange/ExchangeFormat.h"
#include "files/AtomicWrite.h"
#include "layouts/TableFile.h"
#include "layouts/TextSaveLoss.h"

#include <QTextStream>

#include <variant>

namespace quorvel::cli {
namespace {

using OutputFormat = std::variant<SaveFormat, ExchangeFormat>;

const QString kFormatNames = QStringLiteral("ingame, advanced, text, json, csv or po");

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
    if (lower == QLatin1StringView("po"))
        return ExchangeFormat::Po;
    return std::nullopt;
}

std::optional<OutputFormat> formatByPath(const QString& path)
{
    if (const std::optional<ExchangeFormat> exchange = exchangeFormatForPath(path))
        return *exchange;
    if (const std::optional<SaveFormat> layout = saveFormatForPath(path))
        return *layout;
    return std::nullopt;
}

int usage(Output output, const QString& message)
{
    output.err << "quorvel-cli: " << message << Qt::endl;
    return kExitUsage;
}

int failure(Output output, const QString& path, const QString& description)
{
    output.err << "quorvel-cli: " << path << ": " << description << Qt::endl;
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

int convert(const ConvertRequest& request, const CodePage& codePage, Output output)
{
    std::optional<OutputFormat> format;
    if (!request.format.isEmpty()) {
        format = formatByName(request.format);
        if (!format)
            return usage(output, QStringLiteral("unknown format \"%1\" (use %2)").arg(request.format, kFormatNames));
    } else if (isStandardStream(request.output)) {
        return usage(
            output, QStringLiteral("standard output has no extension; choose a format with --as %1").arg(kFormatNames));
    } else {
        format = formatByPath(request.output);
        if (!format)
            return usage(output, QStringLiteral("%1: the extension names no format; choose one with --as %2")
                                     .arg(request.output, kFormatNames));
    }
    const auto* exchange = std::get_if<ExchangeFormat>(&*format);
    const bool takesReference = exchange && *exchange != ExchangeFormat::Json;
    if (!request.reference.isEmpty() && !takesReference)
        return usage(output, QStringLiteral("--reference is for PO and CSV output"));

    Result<StringTable> table = loadInput(request.input, codePage);
    if (!table)
        return failure(output, request.input, table.error().description);
    warnOfInterruptedSaves(output, request.input);
    std::optional<StringTable> reference;
    if (!request.reference.isEmpty()) {
        Result<StringTable> loaded = loadInput(request.reference, codePage);
        if (!loaded)
            return failure(output, request.reference, loaded.error().description);
        reference = std::move(loaded).value();
    }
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

    Result<QByteArray> bytes = QByteArray();
    if (exchange) {
        bytes = writeExchange(*exchange, table.value(), outputPage, reference ? &*reference : nullptr);
    } else {
        const SaveFormat layout = std::get<SaveFormat>(*format);
        if (layout == SaveFormat::Text && !request.allowSplit)
            if (const std::optional<TextSaveLoss> loss = findTextSaveLoss(table.value()))
                return failure(output, request.output,
                               textSaveLossDescription(*loss) + QStringLiteral("; --allow-split writes it anyway"));
        bytes = writeTable(layout, table.value());
    }
    if (!bytes)
        return failure(output, request.output, bytes.error().description);
    MetadataLosses lost;
    bool madeHeaderPlain = false;
    if (const Failure written = writeOutput(request.output, bytes.value(), output.out, &lost, &madeHeaderPlain))
        return failure(output, request.output, written->description);
    if (madeHeaderPlain)
        output.err << "quorvel-cli: " << request.output
                   << ": the archive's encrypted header was written plain, which both games read" << Qt::endl;
    if (!lost.isEmpty())
        output.err << "quorvel-cli: warning: " << request.output << ": saved, but could not keep "
                   << describeLosses(lost) << Qt::endl;
    warnOfInterruptedSaves(output, request.output);
    return kExitOk;
}

} // namespace quorvel::cli
