/*
 * Writes a string table's entries as escaped text lines or as a JSON array, piece by piece through
 * a ChunkedOutput. Both JSON entry points share appendJsonEntries, so an array standing alone and
 * one nested in a larger document differ just in their indent and the final line feed. The escapes
 * are built once per call from the code page and reused for each entry.
 */
#include "DumpWriter.h"

#include "ByteEscapes.h"
#include "ChunkedOutput.h"
#include "table/StringTable.h"

namespace quorvel::cli {
namespace {

// An indented JSON array of strings as QJsonDocument writes one: an element a line, four spaces further in.
constexpr char kJsonArrayStart[] = "[\n";
constexpr char kJsonIndentStep[] = "    ";
constexpr char kJsonElementStart[] = "\"";
constexpr char kJsonElementEnd[] = "\",\n";
constexpr char kJsonLastElementEnd[] = "\"\n";
constexpr char kJsonArrayEnd[] = "]";

void appendJsonEntries(const StringTable& table, const CodePage& codePage, QByteArrayView indent, ChunkedOutput& out)
{
    const ByteEscapes escapes = ByteEscapes::forJson(codePage);
    out.append(kJsonArrayStart);
    for (int i = 0; i < table.count(); ++i) {
        out.append(indent);
        out.append(kJsonIndentStep);
        out.append(kJsonElementStart);
        out.appendEscaped(table.entry(i), escapes);
        // JSON allows no trailing comma: of three entries, i = 0 and 1 end with one, i = 2
        // without.
        out.append(i + 1 < table.count() ? kJsonElementEnd : kJsonLastElementEnd);
    }
    // An empty table skips the loop, leaving the brackets on two lines.
    out.append(indent);
    out.append(kJsonArrayEnd);
}

} // namespace

void writeJsonEntries(const StringTable& table, const CodePage& codePage, QByteArrayView indent, Output output)
{
    ChunkedOutput out(output);
    appendJsonEntries(table, codePage, indent, out);
}

void writeDump(const StringTable& table, bool json, const CodePage& codePage, Output output)
{
    ChunkedOutput out(output);
    if (json) {
        appendJsonEntries(table, codePage, {}, out);
        out.append("\n");
        return;
    }
    const ByteEscapes escapes = ByteEscapes::forText(codePage);
    for (int i = 0; i < table.count(); ++i) {
        out.appendEscaped(table.entry(i), escapes);
        out.append("\n");
    }
}

} // namespace quorvel::cli
