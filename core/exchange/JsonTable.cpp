#include "exchange/JsonTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace quorvel {

QByteArray writeJsonTable(const StringTable& table, const CodePage& codePage)
{
    QJsonArray array;
    for (const QByteArray& entry : table.entries())
        array.append(codePage.toText(entry));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

Result<StringTable> readJsonTable(QByteArrayView bytes, const CodePage& codePage)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error{
            ErrorCode::MalformedFile,
            QStringLiteral("not valid JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString())};
    if (!document.isArray())
        return Error{ErrorCode::MalformedFile, QStringLiteral("the JSON is not an array of strings")};
    const QJsonArray array = document.array();
    if (array.size() > kMaxListEntries)
        return tooManyEntries(array.size());
    StringTable table;
    table.reserve(int(array.size()));
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            return Error{ErrorCode::MalformedFile,
                         QStringLiteral("element %1 of the JSON array is not a string").arg(i)};
        const Result<QByteArray> entry = encodeEntry(array.at(i).toString(), i, codePage);
        if (!entry)
            return entry.error();
        table.append(entry.value());
    }
    return table;
}

} // namespace quorvel
