#include "DumpWriter.h"

#include "ByteEscapes.h"
#include "ChunkedOutput.h"
#include "table/StringTable.h"

namespace quorvel::cli {
namespace {

// An indented JSON array of strings as QJsonDocument writes one: an element a line, four spaces in.
constexpr char kJsonArrayStart[] = "[\n";
constexpr char kJsonElementStart[] = "    \"";
constexpr char kJsonElementEnd[] = "\",\n";
constexpr char kJsonLastElementEnd[] = "\"\n";
constexpr char kJsonArrayEnd[] = "]\n";

} // namespace

void writeDump(const StringTable& table, bool json, const CodePage& codePage, Output output)
{
    ChunkedOutput out(output);
    if (json) {
        const ByteEscapes escapes = ByteEscapes::forJson(codePage);
        out.append(kJsonArrayStart);
        for (int i = 0; i < table.count(); ++i) {
            out.append(kJsonElementStart);
            out.appendEscaped(table.entry(i), escapes);
            out.append(i + 1 < table.count() ? kJsonElementEnd : kJsonLastElementEnd);
        }
        out.append(kJsonArrayEnd);
        return;
    }
    const ByteEscapes escapes = ByteEscapes::forText(codePage);
    for (int i = 0; i < table.count(); ++i) {
        out.appendEscaped(table.entry(i), escapes);
        out.append("\n");
    }
}

} // namespace quorvel::cli
