/*
 * Chooses a format by file extension and passes writing, reading and the code page lookup on to
 * the JSON, CSV or PO functions. The switches have no default, so a compiler can warn about an
 * enumerator without a case; PO is handled after each switch, which gives every path a return.
 */
#include "exchange/ExchangeFormat.h"

#include "exchange/CsvTable.h"
#include "exchange/JsonTable.h"
#include "exchange/PoTable.h"

namespace quorvel {

std::optional<ExchangeFormat> exchangeFormatForPath(const QString& path)
{
    if (path.endsWith(QLatin1StringView(".json"), Qt::CaseInsensitive))
        return ExchangeFormat::Json;
    if (path.endsWith(QLatin1StringView(".csv"), Qt::CaseInsensitive))
        return ExchangeFormat::Csv;
    // A template needs its own test, since "app.pot" does not end in ".po".
    if (path.endsWith(QLatin1StringView(".po"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1StringView(".pot"), Qt::CaseInsensitive))
        return ExchangeFormat::Po;
    return std::nullopt;
}

Result<QByteArray> writeExchange(ExchangeFormat format, const StringTable& table, const CodePage& codePage,
                                 const StringTable* reference, const QString& sourceName, const PoHeader& poHeader)
{
    switch (format) {
    case ExchangeFormat::Json:
        // The reference, source name and PO header are dropped for JSON; CSV below takes the
        // reference alone.
        return writeJsonExchange(table, codePage);
    case ExchangeFormat::Csv:
        return writeCsvTable(table, codePage, reference);
    case ExchangeFormat::Po:
        break;
    }
    return writePoTable(table, codePage, reference, sourceName, poHeader);
}

Result<StringTable> readExchange(ExchangeFormat format, QByteArrayView bytes, const CodePage& codePage,
                                 const PoReadOptions& poOptions, PoReadNotes* poNotes)
{
    switch (format) {
    case ExchangeFormat::Json:
        return readJsonTable(bytes, codePage);
    case ExchangeFormat::Csv:
        // No referenceColumn is passed, so a caller that wants those texts has to call
        // readCsvTable itself.
        return readCsvTable(bytes, codePage);
    case ExchangeFormat::Po:
        break;
    }
    // Only this path receives poNotes; after a JSON or CSV read it is as the caller left it.
    return readPoTable(bytes, codePage, poOptions, poNotes);
}

std::optional<QByteArray> exchangeCodePageName(ExchangeFormat format, QByteArrayView bytes)
{
    switch (format) {
    case ExchangeFormat::Json:
        return jsonCodePageName(bytes);
    case ExchangeFormat::Csv:
        return csvCodePageName(bytes);
    case ExchangeFormat::Po:
        break;
    }
    return poCodePageName(bytes);
}

} // namespace quorvel
