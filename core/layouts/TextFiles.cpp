#include "layouts/TextFiles.h"

#include "table/TooManyEntries.h"

#include <cstring>

namespace quorvel {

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

Result<StringTable> readNulSeparated(const QByteArray& file)
{
    // The body is split at every zero byte: a trailing zero gives a last, empty entry.
    const qsizetype bodyStart = qMin<qsizetype>(file.size(), kNulSeparatedHeaderBytes);
    const qint64 entries = QByteArrayView(file).sliced(bodyStart).count('\0') + 1;
    if (entries > kMaxListEntries)
        return tooManyEntries(entries);
    QList<QByteArray> cut;
    cut.reserve(entries);
    const char* bytes = file.constData();
    const char* end = bytes + file.size();
    for (const char* start = bytes + bodyStart;;) {
        const char* nul = static_cast<const char*>(std::memchr(start, '\0', end - start));
        if (!nul) {
            cut.append(QByteArray(start, end - start));
            return StringTable::fromEntries(std::move(cut));
        }
        cut.append(QByteArray(start, nul - start));
        start = nul + 1;
    }
}

namespace {

// The first CR or LF from `from` on, or end. The NULs before it are stepped over; the NUL that follows the
// bytes stops the last search at end.
const char* findLineBreak(const char* from, const char* end)
{
    for (;;) {
        from += std::strcspn(from, "\r\n");
        if (*from != '\0' || from == end)
            return from;
        ++from;
    }
}

// Where the next line starts after the line break at `lineBreak` (or end): CR LF is one line end.
const char* nextLine(const char* lineBreak, const char* end)
{
    if (lineBreak == end)
        return end;
    return (lineBreak[0] == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n') ? lineBreak + 2 : lineBreak + 1;
}

} // namespace

Result<StringTable> readTextFile(QByteArray file)
{
    // The file's own bytes, which end in a NUL as every QByteArray with bytes of its own does: the scans
    // below rely on it.
    const char* bytes = file.data();
    const char* end = bytes + file.size();
    QList<QByteArray> cut;
    // Room for as many lines as the file can hold, up to what the list takes, instead of growing the list
    // (and copying it) as they come: the room no line fills is never touched, so it takes no memory.
    cut.reserve(qMin<qsizetype>(kMaxListEntries, file.size() + 1));
    for (const char* start = bytes; start < end;) {
        if (cut.size() == kMaxListEntries) {
            qint64 entries = cut.size();
            for (const char* rest = start; rest < end; ++entries)
                rest = nextLine(findLineBreak(rest, end), end);
            return tooManyEntries(entries);
        }
        // A NUL ends an entry early. The first CR, LF or NUL is found in one pass; only a line that holds a
        // NUL needs a second look for its line break.
        const char* entryEnd = start + std::strcspn(start, "\r\n");
        const char* lineBreak = *entryEnd == '\0' ? findLineBreak(entryEnd, end) : entryEnd;
        cut.append(QByteArray(start, entryEnd - start));
        start = nextLine(lineBreak, end);
    }
    // The writer puts the last entry between double quotes; they are not part of it.
    if (!cut.isEmpty()) {
        QByteArray& last = cut.last();
        if (last.size() >= 2 && last.front() == '"' && last.back() == '"')
            last = last.sliced(1, last.size() - 2);
    }
    return StringTable::fromEntries(std::move(cut));
}

QByteArray writeTextFile(const StringTable& table)
{
    const int count = table.count();
    if (count == 0)
        return QByteArray();
    qsizetype total = 2 /* quotes */;
    for (const QByteArray& text : table.entries())
        total += text.size() + 2;
    QByteArray bytes(total, Qt::Uninitialized);
    char* at = bytes.data();
    const auto put = [&at](const char* data, qsizetype size) {
        std::memcpy(at, data, size);
        at += size;
    };
    for (int i = 0; i < count - 1; ++i) {
        const QByteArray& entry = table.entry(i);
        put(entry.constData(), entry.size());
        put("\r\n", 2);
    }
    const QByteArray& last = table.entry(count - 1);
    put("\"", 1);
    put(last.constData(), last.size());
    put("\"\r\n", 3);
    return bytes;
}

} // namespace quorvel
