#include "exchange/CsvTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QList>
#include <QStringDecoder>

#include <csv.h>

namespace quorvel {
namespace {

const QByteArray kIndexColumn = "index";
const QByteArray kTextColumn = "text";
const QByteArray kReferenceColumn = "reference";
const QByteArray kUtf8ByteOrderMark = "\xEF\xBB\xBF";

void appendField(QByteArray& out, const QByteArray& utf8)
{
    const bool quoted = utf8.contains(',') || utf8.contains('"') || utf8.contains('\r') || utf8.contains('\n') ||
                        utf8.startsWith(' ') || utf8.endsWith(' ') || utf8.startsWith('\t') || utf8.endsWith('\t');
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char ch : utf8) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

// What libcsv hands back, row by row.
struct Rows {
    QList<QList<QByteArray>> rows;
    QList<QByteArray> current;
};

void takeField(void* field, size_t size, void* data)
{
    auto* rows = static_cast<Rows*>(data);
    rows->current.append(QByteArray(static_cast<const char*>(field), qsizetype(size)));
}

void takeRowEnd(int, void* data)
{
    auto* rows = static_cast<Rows*>(data);
    rows->rows.append(std::move(rows->current));
    rows->current.clear();
}

// Fields keep their spaces: a text may begin or end with them.
int noSpaces(unsigned char)
{
    return 0;
}

Error malformed(const QString& description)
{
    return Error{ErrorCode::MalformedFile, description};
}

} // namespace

QByteArray writeCsvTable(const StringTable& table, const CodePage& codePage, const StringTable* reference)
{
    QByteArray out = kIndexColumn + ',' + kTextColumn;
    if (reference)
        out += ',' + kReferenceColumn;
    out += "\r\n";
    for (int i = 0; i < table.count(); ++i) {
        out += QByteArray::number(i) + ',';
        appendField(out, codePage.toText(table.entry(i)).toUtf8());
        if (reference) {
            out += ',';
            if (i < reference->count())
                appendField(out, codePage.toText(reference->entry(i)).toUtf8());
        }
        out += "\r\n";
    }
    return out;
}

Result<StringTable> readCsvTable(QByteArrayView bytes, const CodePage& codePage)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return Error{ErrorCode::IoError, QStringLiteral("the CSV reader could not start")};
    csv_set_space_func(&parser, noSpaces);
    Rows rows;
    const size_t parsed = csv_parse(&parser, bytes.data(), size_t(bytes.size()), takeField, takeRowEnd, &rows);
    const bool finished = parsed == size_t(bytes.size()) && csv_fini(&parser, takeField, takeRowEnd, &rows) == 0;
    const QString parseError = QString::fromUtf8(csv_strerror(csv_error(&parser)));
    csv_free(&parser);
    if (!finished) {
        const qsizetype at = qsizetype(std::min(parsed, size_t(bytes.size())));
        return malformed(QStringLiteral("not valid CSV in line %1: %2 (a quote inside a field must be doubled, "
                                        "and the field quoted)")
                             .arg(bytes.first(at).count('\n') + 1)
                             .arg(parseError));
    }

    if (rows.rows.isEmpty())
        return malformed(QStringLiteral("the CSV has no header row \"index,text\""));
    const QList<QByteArray>& header = rows.rows.first();
    const bool headerValid = (header.size() == 2 || header.size() == 3) && header.at(0) == kIndexColumn &&
                             header.at(1) == kTextColumn && (header.size() == 2 || header.at(2) == kReferenceColumn);
    if (!headerValid)
        return malformed(QStringLiteral("the first row of the CSV must be the header \"index,text\" or "
                                        "\"index,text,reference\""));
    const qint64 entries = rows.rows.size() - 1;
    if (entries > kMaxListEntries)
        return tooManyEntries(entries);

    StringTable table;
    table.reserve(int(entries));
    for (int index = 0; index < entries; ++index) {
        const QList<QByteArray>& row = rows.rows.at(index + 1);
        // Rows are counted from 1 with the header, as a spreadsheet numbers them.
        const int rowNumber = index + 2;
        if (row.size() != header.size())
            return malformed(QStringLiteral("row %1 of the CSV has %2 fields; the header has %3")
                                 .arg(rowNumber)
                                 .arg(row.size())
                                 .arg(header.size()));
        if (row.at(0) != QByteArray::number(index))
            return malformed(QStringLiteral("row %1 of the CSV has the index \"%2\" where %3 belongs; the rows must "
                                            "hold the indexes 0 to n-1 in order")
                                 .arg(rowNumber)
                                 .arg(QString::fromUtf8(row.at(0)))
                                 .arg(index));
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString text = utf8.decode(row.at(1));
        if (utf8.hasError())
            return malformed(QStringLiteral("row %1 of the CSV is not valid UTF-8").arg(rowNumber));
        const Result<QByteArray> entry = encodeEntry(text, index, codePage);
        if (!entry)
            return entry.error();
        table.append(entry.value());
    }
    return table;
}

} // namespace quorvel
