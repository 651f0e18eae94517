#include "exchange/ExchangeFormat.h"

#include "text/CodePage.h"
#include "exchange/CsvTable.h"
#include "exchange/JsonTable.h"
#include "table/Limits.h"
#include "exchange/PoTable.h"

namespace quorvel {

std::optional<ExchangeFormat> exchangeFormatForPath(const QString& path)
{
    if (path.endsWith(QLatin1StringView(".json"), Qt::CaseInsensitive))
        return ExchangeFormat::Json;
    if (path.endsWith(QLatin1StringView(".csv"), Qt::CaseInsensitive))
        return ExchangeFormat::Csv;
    if (path.endsWith(QLatin1StringView(".po"), Qt::CaseInsensitive))
        return ExchangeFormat::Po;
    return std::nullopt;
}

Result<QByteArray> writeExchange(ExchangeFormat format, const StringTable& table, const CodePage& codePage,
                                 const StringTable* reference)
{
    switch (format) {
    case ExchangeFormat::Json:
        return writeJsonTable(table, codePage);
    case ExchangeFormat::Csv:
        return writeCsvTable(table, codePage, reference);
    case ExchangeFormat::Po:
        break;
    }
    return writePoTable(table, codePage, reference);
}

Result<StringTable> readExchange(ExchangeFormat format, QByteArrayView bytes, const CodePage& codePage)
{
    switch (format) {
    case ExchangeFormat::Json:
        return readJsonTable(bytes, codePage);
    case ExchangeFormat::Csv:
        return readCsvTable(bytes, codePage);
    case ExchangeFormat::Po:
        break;
    }
    return readPoTable(bytes, codePage);
}

Result<QByteArray> encodeEntry(QStringView text, int index, const CodePage& codePage)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isNull())
            return Error{ErrorCode::MalformedFile,
                         QStringLiteral("entry %1 holds a NUL character, which would end it early").arg(index)};
        if (!codePage.canEncode(text.sliced(i, 1))) {
            // A character beyond the 16-bit range is two QChars; name it whole.
            const char32_t code = ch.isHighSurrogate() && i + 1 < text.size()
                                      ? QChar::surrogateToUcs4(ch, text.at(i + 1))
                                      : char32_t(ch.unicode());
            return Error{ErrorCode::CharacterNotInCodePage,
                         QStringLiteral("entry %1 holds \"%2\" (U+%3), which code page %4 has no byte for")
                             .arg(index)
                             .arg(QString::fromUcs4(&code, 1))
                             .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')),
                                  QString::fromLatin1(codePage.name()))};
        }
    }
    return codePage.fromText(text);
}

} // namespace quorvel
