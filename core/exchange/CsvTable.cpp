#include "exchange/CsvTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "exchange/ReportedProblems.h"
#include "exchange/TextEscapes.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>

#include <csv.h>

#include <optional>

namespace quorvel {
namespace {

// The step by which the reader grows the buffer of a field: an entry of the longest length takes 16 steps.
constexpr size_t kCsvFieldGrowthBytes = size_t(1) << 20;

const QByteArray kIndexColumn = "index";
const QByteArray kTextColumn = "text";
const QByteArray kReferenceColumn = "reference";
const QByteArray kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The first line of the form with escapes; a spreadsheet keeps it as a row of one cell.
const QByteArray kPageLineStart = "#quorvel codepage=";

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

Error malformed(const QString& description)
{
    return Error{ErrorCode::MalformedFile, description};
}

// What libcsv hands back, row by row. Rows past the most a table can hold are only counted, so a huge
// file of tiny rows costs no more memory than a table does.
struct Rows {
    QList<QList<QByteArray>> rows;
    QList<QByteArray> current;
    qsizetype count = 0;
    qsizetype kept = 0;
};

void takeField(void* field, size_t size, void* data)
{
    auto* rows = static_cast<Rows*>(data);
    if (rows->count < rows->kept)
        rows->current.append(QByteArray(static_cast<const char*>(field), qsizetype(size)));
}

void takeRowEnd(int, void* data)
{
    auto* rows = static_cast<Rows*>(data);
    if (rows->count++ < rows->kept)
        rows->rows.append(std::move(rows->current));
    rows->current.clear();
}

// Fields keep their spaces: a text may begin or end with them.
int noSpaces(unsigned char)
{
    return 0;
}

// The separator the header line uses: a spreadsheet set to a semicolon or tab writes those.
char separatorOf(QByteArrayView bytes)
{
    const QByteArrayView line = bytes.first(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    char best = ',';
    qsizetype bestCount = 0;
    for (const char candidate : {',', ';', '\t'}) {
        const qsizetype count = line.count(candidate);
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return best;
}

// The line on which the quoted field left open at the end of the file begins, counted from 1.
qsizetype lineOfOpenQuote(QByteArrayView bytes)
{
    bool quoted = false;
    qsizetype opened = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '"')
            continue;
        if (quoted && i + 1 < bytes.size() && bytes.at(i + 1) == '"') {
            ++i;
            continue;
        }
        quoted = !quoted;
        if (quoted)
            opened = i;
    }
    return bytes.first(opened).count('\n') + 1;
}

struct PageLine {
    QByteArray page;
    qsizetype length = 0; // with its line end
};

// The first line naming the page, as written or as a spreadsheet saves it again (quoted, with the empty
// cells of the other columns after it).
std::optional<PageLine> pageLineOf(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = bytes.first(end < 0 ? bytes.size() : end).toByteArray();
    while (!line.isEmpty() && (line.endsWith('\r') || line.endsWith(',') || line.endsWith(';') ||
                               line.endsWith('\t')))
        line.chop(1);
    if (line.size() >= 2 && line.startsWith('"') && line.endsWith('"'))
        line = line.sliced(1, line.size() - 2);
    if (!line.startsWith(kPageLineStart))
        return std::nullopt;
    return PageLine{line.sliced(kPageLineStart.size()).trimmed(), end < 0 ? bytes.size() : end + 1};
}

struct Columns {
    qsizetype index = -1;
    qsizetype text = -1;
    qsizetype reference = -1;
};

std::optional<Columns> columnsOf(const QList<QByteArray>& header)
{
    Columns columns;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QByteArray name = header.at(i).trimmed().toLower();
        qsizetype* column = name == kIndexColumn       ? &columns.index
                            : name == kTextColumn      ? &columns.text
                            : name == kReferenceColumn ? &columns.reference
                                                       : nullptr;
        if (column && *column >= 0)
            return std::nullopt;
        if (column)
            *column = i;
    }
    if (columns.index < 0 || columns.text < 0)
        return std::nullopt;
    return columns;
}

} // namespace

QByteArray writeCsvTable(const StringTable& table, const CodePage& codePage, const StringTable* reference)
{
    QByteArray out = kPageLineStart + codePage.name() + "\r\n" + kIndexColumn + ',' + kTextColumn;
    if (reference)
        out += ',' + kReferenceColumn;
    out += "\r\n";
    for (int i = 0; i < table.count(); ++i) {
        out += QByteArray::number(i) + ',';
        appendField(out, escapedText(table.entry(i), codePage, EscapedForm::Csv));
        if (reference) {
            out += ',';
            if (i < reference->count())
                appendField(out, escapedText(reference->entry(i), codePage, EscapedForm::Csv));
        }
        out += "\r\n";
    }
    return out;
}

Result<StringTable> readCsvTable(QByteArrayView bytes, const CodePage& codePage,
                                 std::optional<StringTable>* referenceColumn)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    const std::optional<PageLine> pageLine = pageLineOf(bytes);
    if (pageLine) {
        if (pageLine->page != codePage.name())
            return malformed(QStringLiteral("the CSV file holds texts for code page %1, not %2")
                                 .arg(QString::fromUtf8(pageLine->page), QString::fromLatin1(codePage.name())));
        bytes = bytes.sliced(pageLine->length);
    }
    // Rows as a spreadsheet numbers them, from 1 at the first line of the file.
    const int firstRowNumber = pageLine ? 2 : 1;

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        return Error{ErrorCode::IoError, QStringLiteral("the CSV reader could not start")};
    csv_set_space_func(&parser, noSpaces);
    // libcsv grows a field's buffer by this much at a time (128 bytes unless told), copying it at each step:
    // a field of megabytes then takes a quadratic time wherever realloc cannot grow in place.
    csv_set_blk_size(&parser, kCsvFieldGrowthBytes);
    const char separator = separatorOf(bytes);
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    Rows rows;
    rows.kept = qsizetype(kMaxListEntries) + 2;
    const size_t parsed = csv_parse(&parser, bytes.data(), size_t(bytes.size()), takeField, takeRowEnd, &rows);
    const bool parsedAll = parsed == size_t(bytes.size());
    const bool finished = parsedAll && csv_fini(&parser, takeField, takeRowEnd, &rows) == 0;
    const int parseError = csv_error(&parser);
    const QString parseErrorText = QString::fromUtf8(csv_strerror(parseError));
    csv_free(&parser);
    if (!finished) {
        // At the end, the one thing left to go wrong is a quoted field never closed: tell where it opens.
        const qsizetype line = parsedAll ? lineOfOpenQuote(bytes) : bytes.first(qsizetype(parsed)).count('\n') + 1;
        const QString separatorName = separator == '\t'  ? QStringLiteral("tabs")
                                      : separator == ';' ? QStringLiteral("semicolons")
                                                         : QStringLiteral("commas");
        const QString what =
            parsedAll ? QStringLiteral("a quoted field is not closed")
            : parseError == CSV_EPARSE
                ? QStringLiteral("a quote in a field that does not begin with one, or text after a quoted field's "
                                 "closing quote (a field that holds a quote must be quoted whole, its quotes doubled)")
                : parseErrorText;
        return malformed(QStringLiteral("not valid CSV in line %1: %2; the fields are separated by %3, as in the "
                                        "header line")
                             .arg(line + firstRowNumber - 1)
                             .arg(what, separatorName));
    }

    if (rows.rows.isEmpty())
        return malformed(QStringLiteral("the CSV has no header row \"index,text\""));
    const QList<QByteArray>& header = rows.rows.first();
    const std::optional<Columns> columns = columnsOf(header);
    if (!columns)
        return malformed(QStringLiteral("the first row of the CSV must be the header \"index,text\" or "
                                        "\"index,text,reference\""));
    const qint64 entries = rows.count - 1;
    if (entries > kMaxListEntries)
        return tooManyEntries(entries);

    QList<std::optional<QByteArray>> placed(entries);
    const bool readsReference = referenceColumn && columns->reference >= 0;
    QList<QByteArray> references(readsReference ? entries : 0);
    // Every row's problem is named, up to kMaxReportedProblems, so that one run points at them all.
    ReportedProblems problems;
    for (int i = 0; i < entries; ++i) {
        // Each row's bytes go once read, so that the peak stays near the input's size.
        const QList<QByteArray> row = std::move(rows.rows[i + 1]);
        const int rowNumber = i + firstRowNumber + 1;
        if (row.size() != header.size()) {
            problems.add(malformed(QStringLiteral("row %1 of the CSV has %2 fields; the header has %3")
                                       .arg(rowNumber)
                                       .arg(row.size())
                                       .arg(header.size())));
            continue;
        }
        bool isNumber = false;
        const QByteArray indexField = row.at(columns->index).trimmed();
        const int index = indexField.toInt(&isNumber);
        if (!isNumber || index < 0 || index >= entries || indexField != QByteArray::number(index)) {
            problems.add(malformed(QStringLiteral("row %1 of the CSV has the index \"%2\"; with %3 rows the indexes "
                                                  "must be 0 to %4, each once")
                                       .arg(rowNumber)
                                       .arg(QString::fromUtf8(row.at(columns->index)))
                                       .arg(entries)
                                       .arg(entries - 1)));
            continue;
        }
        if (placed.at(index)) {
            problems.add(malformed(QStringLiteral("row %1 of the CSV has the index %2 a row above already has")
                                       .arg(rowNumber)
                                       .arg(index)));
            continue;
        }
        const auto entryOf = [&](qsizetype column) -> Result<QByteArray> {
            QStringDecoder utf8(QStringDecoder::Utf8,
                                QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            const QString text = utf8.decode(row.at(column));
            if (utf8.hasError())
                return malformed(QStringLiteral("row %1 of the CSV is not valid UTF-8").arg(rowNumber));
            return pageLine ? unescapedText(text, index, codePage, EscapedForm::Csv,
                                     QStringLiteral("row %1 of the CSV holds a backslash that is neither \\\\, \\r "
                                                    "nor \\xHH (01 to FF); write a backslash of the text as \\\\")
                                         .arg(rowNumber))
                            : encodeEntry(text, index, codePage);
        };
        Result<QByteArray> entry = entryOf(columns->text);
        if (!entry) {
            problems.add(entry.error());
            placed[index] = QByteArray();
            continue;
        }
        placed[index] = std::move(entry).value();
        if (readsReference) {
            Result<QByteArray> reference = entryOf(columns->reference);
            if (!reference) {
                problems.add(reference.error());
                continue;
            }
            references[index] = std::move(reference).value();
        }
    }
    if (!problems.isEmpty())
        return problems.error();

    StringTable table;
    table.reserve(int(entries));
    for (const std::optional<QByteArray>& entry : placed)
        table.append(*entry);
    if (referenceColumn) {
        referenceColumn->reset();
        if (readsReference) {
            StringTable column;
            column.reserve(int(entries));
            for (const QByteArray& reference : references)
                column.append(reference);
            *referenceColumn = std::move(column);
        }
    }
    return table;
}

std::optional<QByteArray> csvCodePageName(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8ByteOrderMark))
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    if (const std::optional<PageLine> pageLine = pageLineOf(bytes))
        return pageLine->page;
    return std::nullopt;
}

} // namespace quorvel
