#include "exchange/JsonTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "exchange/ReportedProblems.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <jansson.h>

#include <memory>

namespace quorvel {
namespace {

constexpr char kCodePageKey[] = "codepage";
constexpr char kEntriesKey[] = "entries";

// The entries of an array laid out as QJsonDocument::Indented lays them out, one a line at the indent,
// between before and after, in one buffer, but a string at a time: the whole array would hold every entry again as UTF-16, several times the
// table, beside the bytes written. Each string is Qt's own escape of it, the compact text of an array of
// that one string inside its brackets.
QByteArray indentedEntries(const StringTable& table, const CodePage& codePage, QByteArrayView indent,
                           QByteArrayView before, QByteArrayView after)
{
    // Room for every entry as it is with its indent, quotes, comma and line end, and an eighth more for
    // escapes and characters UTF-8 writes in more than one byte: grown by appends instead, the buffer would
    // be copied at every step, the copies left behind in the heap. Room never written takes no memory.
    const qsizetype bytesAroundAnEntry = indent.size() + 4;
    qsizetype text = 0;
    for (const QByteArray& entry : table.entries())
        text += entry.size();
    QByteArray bytes;
    bytes.reserve(before.size() + text + text / 8 + table.count() * bytesAroundAnEntry + after.size());
    bytes += before;
    const int last = table.count() - 1;
    for (int i = 0; i <= last; ++i) {
        const QByteArray one =
            QJsonDocument(QJsonArray{codePage.toText(table.entry(i))}).toJson(QJsonDocument::Compact);
        bytes += indent;
        bytes += QByteArrayView(one).sliced(1, one.size() - 2);
        bytes += i < last ? ",\n" : "\n";
    }
    bytes += after;
    return bytes;
}

Error malformed(const QString& description)
{
    return Error{ErrorCode::MalformedFile, description};
}

struct JsonDeleter {
    void operator()(json_t* value) const { json_decref(value); }
};
using JsonValue = std::unique_ptr<json_t, JsonDeleter>;

// The array of entries in either form, or why there is none.
Result<json_t*> entriesOf(json_t* root, const CodePage& codePage)
{
    if (json_is_array(root))
        return root;
    if (!json_is_object(root))
        return malformed(QStringLiteral("the JSON is not an array of strings"));
    json_t* page = json_object_get(root, kCodePageKey);
    json_t* entries = json_object_get(root, kEntriesKey);
    if (!json_is_array(entries))
        return malformed(QStringLiteral("the JSON is not an array of strings, nor an object with an array \"%1\"")
                             .arg(QLatin1StringView(kEntriesKey)));
    if (page) {
        if (!json_is_string(page))
            return malformed(QStringLiteral("the JSON's \"%1\" is not a string").arg(QLatin1StringView(kCodePageKey)));
        const QByteArray name(json_string_value(page), qsizetype(json_string_length(page)));
        if (name.trimmed() != codePage.name())
            return malformed(QStringLiteral("the JSON file holds texts for code page %1, not %2")
                                 .arg(QString::fromUtf8(name).trimmed(), QString::fromLatin1(codePage.name())));
    }
    return entries;
}

// How many elements the file's array of entries has at least, counted from its commas outside strings
// without parsing it: Jansson builds a value of some 60 bytes for every element, so a file of tiny
// elements would take twenty times its size before its count could be refused.
qint64 elementsAtLeast(QByteArrayView bytes)
{
    qint64 commas = 0;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes.at(i);
        if (inString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == ',') {
            ++commas;
        }
    }
    // The object form parts its two members with a comma of its own.
    const QByteArrayView start = QByteArrayView(bytes).trimmed();
    return start.startsWith('{') ? commas : commas + 1;
}

} // namespace

QByteArray writeJsonTable(const StringTable& table, const CodePage& codePage)
{
    if (table.isEmpty())
        return QByteArrayLiteral("[\n]\n");
    return indentedEntries(table, codePage, "    ", "[\n", "]\n");
}

QByteArray writeJsonExchange(const StringTable& table, const CodePage& codePage)
{
    // The page's name is plain ASCII, no escape needed.
    const QByteArray before = "{\n    \"" + QByteArray(kCodePageKey) + "\": \"" + codePage.name() + "\",\n    \"" +
                              kEntriesKey + "\": [\n";
    return indentedEntries(table, codePage, "        ", before, "    ]\n}\n");
}

Result<StringTable> readJsonTable(QByteArrayView bytes, const CodePage& codePage)
{
    // Jansson rather than QJsonDocument: Qt's parser takes escapes JSON does not have (\x1F, \U0041, \0)
    // by dropping the backslash, so a script's mistake would become other text, and it tells where a
    // file breaks only as a byte offset. NUL is let through here so that it is refused below as an
    // entry's NUL, naming the entry.
    if (const qint64 elements = elementsAtLeast(bytes); elements > kMaxListEntries)
        return tooManyEntries(elements);
    json_error_t parseError;
    const JsonValue root(json_loadb(bytes.data(), size_t(bytes.size()), JSON_REJECT_DUPLICATES | JSON_ALLOW_NUL,
                                    &parseError));
    if (!root)
        return malformed(QStringLiteral("not valid JSON at line %1, column %2: %3")
                             .arg(parseError.line)
                             .arg(parseError.column)
                             .arg(QString::fromUtf8(parseError.text)));
    const Result<json_t*> entries = entriesOf(root.get(), codePage);
    if (!entries)
        return entries.error();
    const size_t count = json_array_size(entries.value());
    if (count > size_t(kMaxListEntries))
        return tooManyEntries(qsizetype(count));

    StringTable table;
    table.reserve(int(count));
    ReportedProblems problems;
    for (size_t i = 0; i < count; ++i) {
        const json_t* element = json_array_get(entries.value(), i);
        if (!json_is_string(element)) {
            problems.add(malformed(QStringLiteral("element %1 of the JSON array is not a string").arg(i)));
            continue;
        }
        const QString text = QString::fromUtf8(json_string_value(element), qsizetype(json_string_length(element)));
        // Each string is freed as its entry is made, so that the entries take the room of Jansson's copies
        // of the texts instead of coming beside every one of them.
        json_array_set_new(entries.value(), i, json_null());
        Result<QByteArray> entry = encodeEntry(text, int(i), codePage);
        if (!entry) {
            problems.add(entry.error());
            continue;
        }
        table.append(std::move(entry).value());
    }
    if (!problems.isEmpty())
        return problems.error();
    return table;
}

std::optional<QByteArray> jsonCodePageName(QByteArrayView bytes)
{
    json_error_t parseError;
    const JsonValue root(json_loadb(bytes.data(), size_t(bytes.size()), JSON_ALLOW_NUL, &parseError));
    const json_t* page = root && json_is_object(root.get()) ? json_object_get(root.get(), kCodePageKey) : nullptr;
    if (!json_is_string(page))
        return std::nullopt;
    return QByteArray(json_string_value(page), qsizetype(json_string_length(page))).trimmed();
}

} // namespace quorvel
