#include "TextFiles.h"

namespace quorvel {
namespace {

Error tooManyEntries(qint64 entries)
{
    return Error{
        ErrorCode::TooManyEntries,
        QStringLiteral("the file holds %1 entries; the list holds at most %2").arg(entries).arg(kMaxListEntries)};
}

} // namespace

bool isNulSeparated(QByteArrayView file)
{
    return file.size() >= kNulTestBytes && file.first(kNulTestBytes).contains('\0');
}

bool isNulSeparated(const FileBytes& file)
{
    if (file.size() < kNulTestBytes)
        return false;
    for (qint64 pos = 0; pos < kNulTestBytes; ++pos)
        if (file[pos] == '\0')
            return true;
    return false;
}

Result<StringTable> readNulSeparated(QByteArrayView file)
{
    // The body is split at every zero byte: a trailing zero gives a last, empty entry.
    const QByteArrayView body =
        file.size() > kNulSeparatedHeaderBytes ? file.sliced(kNulSeparatedHeaderBytes) : QByteArrayView();
    const qint64 entries = body.count('\0') + 1;
    if (entries > kMaxListEntries)
        return tooManyEntries(entries);
    StringTable table;
    table.reserve(static_cast<int>(entries));
    qsizetype start = 0;
    for (;;) {
        const qsizetype nul = body.indexOf('\0', start);
        if (nul < 0) {
            table.append(body.sliced(start));
            return table;
        }
        table.append(body.sliced(start, nul - start));
        start = nul + 1;
    }
}

namespace {

// One line of a text file: its text ends at a CR or at the end of the file; a LF right after the CR
// belongs to the line end.
struct Line {
    QByteArrayView text;
    qsizetype next; // where the next line starts
};

Line lineAt(QByteArrayView file, qsizetype pos)
{
    const qsizetype cr = file.indexOf('\r', pos);
    if (cr < 0)
        return {file.sliced(pos), file.size()};
    const qsizetype next = (cr + 1 < file.size() && file[cr + 1] == '\n') ? cr + 2 : cr + 1;
    return {file.sliced(pos, cr - pos), next};
}

} // namespace

Result<StringTable> readTextFile(QByteArrayView file)
{
    qint64 entries = 0;
    for (qsizetype pos = 0; pos < file.size(); pos = lineAt(file, pos).next)
        ++entries;
    if (entries > kMaxListEntries)
        return tooManyEntries(entries);

    StringTable table;
    table.reserve(static_cast<int>(entries));
    for (qsizetype pos = 0; pos < file.size();) {
        const Line line = lineAt(file, pos);
        table.append(line.text);
        pos = line.next;
    }
    return table;
}

QByteArray writeTextFile(const StringTable& table)
{
    QByteArray bytes;
    const int count = table.count();
    if (count == 0)
        return bytes;
    qsizetype total = 2 /* quotes */;
    for (const QByteArray& text : table.entries())
        total += text.size() + 2;
    bytes.reserve(total);
    for (int i = 0; i < count - 1; ++i) {
        bytes.append(table.entry(i));
        bytes.append("\r\n");
    }
    bytes.append('"');
    bytes.append(table.entry(count - 1));
    bytes.append("\"\r\n");
    return bytes;
}

} // namespace quorvel
