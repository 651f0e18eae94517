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
    // Laid out as QJsonDocument::Indented lays out the array of every entry, but a string at a time: the whole
    // array would hold every entry again as UTF-16, several times the table, beside the bytes written. Each
    // string is Qt's own escape of it, the compact text of an array of that one string inside its brackets.
    if (table.isEmpty())
        return QByteArrayLiteral("[\n]\n");
    // Room for every entry as it is with its indent, quotes, comma and line end, and an eighth more for
    // escapes and characters UTF-8 writes in more than one byte: grown by appends instead, the buffer would
    // be copied at every step, the copies left behind in the heap. Room never written takes no memory.
    constexpr qsizetype kBytesAroundAnEntry = 8;
    qsizetype text = 0;
    for (const QByteArray& entry : table.entries())
        text += entry.size();
    QByteArray bytes;
    bytes.reserve(text + text / 8 + table.count() * kBytesAroundAnEntry + 4);
    bytes += "[\n";
    const int last = table.count() - 1;
    for (int i = 0; i <= last; ++i) {
        const QByteArray one =
            QJsonDocument(QJsonArray{codePage.toText(table.entry(i))}).toJson(QJsonDocument::Compact);
        bytes += "    ";
        bytes += QByteArrayView(one).sliced(1, one.size() - 2);
        bytes += i < last ? ",\n" : "\n";
    }
    bytes += "]\n";
    return bytes;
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
