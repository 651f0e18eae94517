#include "exchange/PoTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <gettext-po.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace quorvel {
namespace {

// The header field that names the code page the texts' bytes are in.
constexpr char kCodePageField[] = "X-Quorvel-Code-Page";

// The fields msgfmt --check looks for; dates and names stay at gettext's template values, so that the same
// table always gives the same file.
QByteArray headerText(const CodePage& codePage)
{
    return QByteArray("Project-Id-Version: string table\n"
                      "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                      "Last-Translator: \n"
                      "Language-Team: \n"
                      "Language: \n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: text/plain; charset=UTF-8\n"
                      "Content-Transfer-Encoding: 8bit\n") +
           kCodePageField + ": " + codePage.name() + '\n';
}

QByteArray headerComment(const CodePage& codePage)
{
    return QByteArray("The entries of a string table in code page ") + codePage.name() +
           ", one message each; msgctxt is the entry's index.\n"
           "A byte that is a control character in that page is written as \\xHH (two hex digits) and a\n"
           "backslash as \\\\; a line break (byte 0D) is the \\r of the PO file.\n";
}

// PO cannot hold a line feed that only one of msgid and msgstr begins or ends with, and shows other control
// characters raw; such bytes travel as text escapes instead.
bool needsTextEscape(QChar ch)
{
    return ch.category() == QChar::Other_Control && ch != QLatin1Char('\r') && ch != QLatin1Char('\t');
}

QByteArray escapedText(const QByteArray& entry, const CodePage& codePage)
{
    QString text;
    text.reserve(entry.size());
    for (const char byte : entry) {
        const QChar ch = codePage.toChar(static_cast<unsigned char>(byte));
        if (ch == QLatin1Char('\\'))
            text += QLatin1StringView("\\\\");
        else if (needsTextEscape(ch))
            text += QLatin1StringView("\\x") +
                    QString::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            text += ch;
    }
    return text.toUtf8();
}

// The errors libgettextpo reports during one call; the first one is the one to show.
struct ReportedErrors {
    std::optional<Error> first;
    std::jmp_buf fatal;
};

// Thread-local rather than a local of reportingErrors: the handler writes to it before it jumps back there,
// and a local changed between setjmp and longjmp is indeterminate after the jump.
thread_local ReportedErrors t_reported;
thread_local bool t_reporting = false;

void recordError(int severity, const char* filename, size_t line, const char* text)
{
    if (severity == PO_SEVERITY_WARNING || !t_reporting)
        return;
    if (!t_reported.first) {
        QString description = QString::fromUtf8(text).trimmed();
        if (filename && line != size_t(-1))
            description = QStringLiteral("line %1: %2").arg(line).arg(description);
        t_reported.first = Error{ErrorCode::MalformedFile, description};
    }
    // The library must not go on after a fatal error, and its handler must not return.
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::longjmp(t_reported.fatal, 1);
}

void onError(int severity, po_message_t, const char* filename, size_t line, size_t, int, const char* text)
{
    recordError(severity, filename, line, text);
}

void onError2(int severity, po_message_t, const char* filename, size_t line, size_t, int, const char* text,
              po_message_t, const char*, size_t, size_t, int, const char*)
{
    recordError(severity, filename, line, text);
}

const po_xerror_handler kErrorHandler{onError, onError2};

// Calls call(&kErrorHandler), a libgettextpo read or write, and returns the first error it reported. On a
// fatal one the handler jumps back here out of the library's frames; call must hold nothing with a
// destructor, which the jump would skip.
template <typename Call> std::optional<Error> reportingErrors(const Call& call)
{
    t_reported.first.reset();
    t_reporting = true;
    if (setjmp(t_reported.fatal) == 0)
        call(&kErrorHandler);
    t_reporting = false;
    return std::exchange(t_reported.first, std::nullopt);
}

struct PoFileDeleter {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileDeleter>;

struct IteratorDeleter {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using MessageIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorDeleter>;

MessageIterator messagesOf(po_file_t file)
{
    return MessageIterator(po_message_iterator(file, nullptr));
}

// The PO file at fileName as libgettextpo reads it, or the first error it reported.
Result<PoFile> readPoFile(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    po_file_t read = nullptr;
    if (std::optional<Error> error =
            reportingErrors([&](po_xerror_handler_t handler) { read = po_file_read(name.constData(), handler); })) {
        if (read)
            po_file_free(read);
        return *std::move(error);
    }
    return PoFile(read);
}

Error malformed(const QString& description)
{
    return Error{ErrorCode::MalformedFile, description};
}

// The line of the message at position among the file's messages, the header included, counted as
// libgettextpo counts them (obsolete #~ messages left out): its msgctxt's, or its msgid's where it has
// none; 0 when the file has fewer. libgettextpo keeps no line numbers for messages, so the errors that
// name one look for it in the bytes.
int lineOfMessage(QByteArrayView bytes, int position)
{
    int contextLine = 0;
    int found = 0;
    int number = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++number) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (line.startsWith("msgctxt")) {
            contextLine = number;
        } else if (line.startsWith("msgid ")) {
            if (found++ == position)
                return contextLine ? contextLine : number;
            contextLine = 0;
        }
        start = end + 1;
    }
    return 0;
}

bool isHexDigit(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f')) ||
           (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'));
}

// The entry's bytes from a msgid or msgstr, the text escapes undone. An error's description leaves out
// the line, which the caller puts before it.
Result<QByteArray> unescapedEntry(const char* utf8, int index, const CodePage& codePage)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(utf8));
    if (decoder.hasError())
        return malformed(QStringLiteral("the text is not valid UTF-8"));
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            qsizetype end = text.indexOf(QLatin1Char('\\'), i);
            if (end < 0)
                end = text.size();
            const Result<QByteArray> plain = encodeEntry(QStringView(text).sliced(i, end - i), index, codePage);
            if (!plain)
                return plain.error();
            bytes += plain.value();
            i = end - 1;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\\')) {
            bytes += '\\';
            ++i;
            continue;
        }
        const bool isHex = i + 3 < text.size() && text.at(i + 1) == QLatin1Char('x') && isHexDigit(text.at(i + 2)) &&
                           isHexDigit(text.at(i + 3));
        const int byte = isHex ? text.sliced(i + 2, 2).toInt(nullptr, 16) : 0;
        if (byte == 0)
            return malformed(QStringLiteral("entry %1 holds a backslash that is neither \\\\ nor \\xHH "
                                            "(01 to FF); write a backslash of the text as \\\\")
                                 .arg(index));
        bytes += char(byte);
        i += 3;
    }
    return bytes;
}

// Whether two of libgettextpo's strings hold the same text; a missing one is only the same as another.
bool sameText(const char* a, const char* b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// Whether libgettextpo reads back from fileName the messages of written, in order, with every field the
// reader looks at. It does not report a write the disk cut short (a full temporary folder): such a file
// fails to parse, or ends before the last message, or in one.
bool readsBackAs(const QString& fileName, po_file_t written)
{
    const Result<PoFile> read = readPoFile(fileName);
    if (!read || !read.value())
        return false;
    const MessageIterator expected = messagesOf(written);
    const MessageIterator actual = messagesOf(read.value().get());
    for (;;) {
        const po_message_t a = po_next_message(expected.get());
        const po_message_t b = po_next_message(actual.get());
        if (!a || !b)
            return !a && !b;
        if (!sameText(po_message_msgctxt(a), po_message_msgctxt(b)) ||
            !sameText(po_message_msgid(a), po_message_msgid(b)) ||
            !sameText(po_message_msgstr(a), po_message_msgstr(b)) ||
            !sameText(po_message_extracted_comments(a), po_message_extracted_comments(b)))
            return false;
    }
}

// The messages of table's entries first to end - 1: the header, then one an entry, the reference's entry as
// the msgid.
PoFile poFileOf(const StringTable& table, const CodePage& codePage, const StringTable* reference, int first, int end)
{
    PoFile file(po_file_create());
    const MessageIterator iterator = messagesOf(file.get());
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header, headerText(codePage).constData());
    po_message_set_comments(header, headerComment(codePage).constData());
    po_message_insert(iterator.get(), header);
    for (int i = first; i < end; ++i) {
        const QByteArray& entry = table.entry(i);
        const QByteArray& original = reference && i < reference->count() ? reference->entry(i) : entry;
        po_message_t message = po_message_create();
        po_message_set_msgctxt(message, QByteArray::number(i).constData());
        po_message_set_msgid(message, escapedText(original, codePage).constData());
        po_message_set_msgstr(message, entry == original ? "" : escapedText(entry, codePage).constData());
        if (entry.isEmpty() && !original.isEmpty())
            po_message_set_extracted_comments(message, (QByteArray(kPoEmptyTranslationNote) + '\n').constData());
        po_message_insert(iterator.get(), message);
    }
    return file;
}

// Fails when the header names a charset other than UTF-8, or a code page other than codePage.
Failure checkHeader(po_file_t file, const CodePage& codePage)
{
    const char* header = po_file_domain_header(file, nullptr);
    if (!header)
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> type(po_header_field(header, "Content-Type"), &std::free);
    if (type && !QByteArray(type.get()).toLower().contains("charset=utf-8"))
        return malformed(QStringLiteral("the PO file's Content-Type is \"%1\"; only UTF-8 files are read")
                             .arg(QString::fromUtf8(type.get())));
    const std::unique_ptr<char, decltype(&std::free)> page(po_header_field(header, kCodePageField), &std::free);
    if (page && QByteArray(page.get()).trimmed() != codePage.name())
        return malformed(QStringLiteral("the PO file holds texts for code page %1, not %2")
                             .arg(QString::fromUtf8(page.get()).trimmed(), QString::fromLatin1(codePage.name())));
    return std::nullopt;
}

// Fails unless message may hold entry index: its msgctxt must be the index, and it must have no plural.
// The description leaves out the line, as unescapedEntry's does.
Failure checkMessage(po_message_t message, int index)
{
    const char* context = po_message_msgctxt(message);
    if (!context || QByteArray(context) != QByteArray::number(index))
        return malformed(
            QStringLiteral("the msgctxt is %1 where %2 belongs; the messages must hold the indexes 0 to n-1 in order")
                .arg(context ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(context)) : QStringLiteral("missing"))
                .arg(index));
    if (po_message_msgid_plural(message))
        return malformed(QStringLiteral("the message has plural forms, which no entry has"));
    return std::nullopt;
}

// The entry a message holds: its msgstr, or its msgid where the msgstr is empty and no note says the
// translation is empty on purpose.
Result<QByteArray> entryOf(po_message_t message, int index, const CodePage& codePage)
{
    const char* msgstr = po_message_msgstr(message);
    const char* extracted = po_message_extracted_comments(message);
    const bool translatedEmpty = extracted && QByteArray(extracted).split('\n').contains(kPoEmptyTranslationNote);
    const char* text = *msgstr != '\0' || translatedEmpty ? msgstr : po_message_msgid(message);
    return unescapedEntry(text, index, codePage);
}

// The table of file's messages; bytes, the file's text, gives the line an error names.
Result<StringTable> tableOf(po_file_t file, QByteArrayView bytes, const CodePage& codePage)
{
    StringTable table;
    const MessageIterator iterator = messagesOf(file);
    int position = -1; // the message's place among the file's messages, the header included
    while (po_message_t message = po_next_message(iterator.get())) {
        // Obsolete messages are #~ comments, which lineOfMessage passes over as well.
        if (po_message_is_obsolete(message))
            continue;
        ++position;
        if (!po_message_msgctxt(message) && *po_message_msgid(message) == '\0')
            continue; // the header
        const int index = table.count();
        // Found only for an error: a search of the bytes for every message would cost more than the read.
        const auto atItsLine = [&](const Error& error) {
            return Error{error.code,
                         QStringLiteral("line %1: %2").arg(lineOfMessage(bytes, position)).arg(error.description)};
        };
        if (const Failure failure = checkMessage(message, index))
            return atItsLine(*failure);
        if (table.isFull())
            return tooManyEntries(qint64(index) + 1);
        const Result<QByteArray> entry = entryOf(message, index, codePage);
        if (!entry)
            return atItsLine(entry.error());
        table.append(entry.value());
    }
    return table;
}

} // namespace

Result<QByteArray> writePoTable(const StringTable& table, const CodePage& codePage, const StringTable* reference)
{
    // libgettextpo keeps every message of a file in memory, several times the text's size, and writes only a
    // whole file to a named file. The messages go to it a part at a time, each part with the header, and the
    // parts after their headers are put after one another in a second file, which is the PO file: the same
    // bytes as one write of every message, since libgettextpo puts a blank line before every message but
    // the header, with only one part's messages in memory.
    QTemporaryFile part;
    QTemporaryFile whole;
    if (!part.open() || !whole.open())
        return Error{ErrorCode::IoError,
                     QStringLiteral("cannot create a temporary file for the PO file: %1")
                         .arg(part.error() != QFile::NoError ? part.errorString() : whole.errorString())};
    part.close();
    const Error cutShort{
        ErrorCode::IoError,
        QStringLiteral("the PO file could not be written whole in the temporary folder (is it full?)")};
    const auto writePart = [&](int first, int end) -> Result<QByteArray> {
        const PoFile file = poFileOf(table, codePage, reference, first, end);
        const QByteArray name = QFile::encodeName(part.fileName());
        if (const std::optional<Error> error = reportingErrors(
                [&](po_xerror_handler_t handler) { po_file_write(file.get(), name.constData(), handler); }))
            return Error{ErrorCode::IoError, QStringLiteral("cannot write the PO file: ") + error->description};
        if (!readsBackAs(part.fileName(), file.get()))
            return cutShort;
        QFile written(part.fileName());
        if (!written.open(QIODevice::ReadOnly))
            return Error{ErrorCode::IoError,
                         QStringLiteral("cannot read the PO file back: %1").arg(written.errorString())};
        return written.readAll();
    };
    const auto append = [&whole](QByteArrayView bytes) {
        return whole.write(bytes.data(), bytes.size()) == bytes.size();
    };

    const Result<QByteArray> header = writePart(0, 0);
    if (!header)
        return header.error();
    if (!append(header.value()))
        return cutShort;
    for (int first = 0; first < table.count(); first += kPoMessagesPerWrite) {
        const Result<QByteArray> bytes = writePart(first, std::min(table.count(), first + kPoMessagesPerWrite));
        if (!bytes)
            return bytes.error();
        if (!bytes.value().startsWith(header.value()) ||
            !append(QByteArrayView(bytes.value()).sliced(header.value().size())))
            return cutShort;
    }
    if (!whole.flush() || !whole.seek(0))
        return cutShort;
    return whole.readAll();
}

Result<StringTable> readPoTable(QByteArrayView bytes, const CodePage& codePage)
{
    // libgettextpo reads only from a named file.
    QTemporaryFile temporary;
    if (!temporary.open() || temporary.write(bytes.data(), bytes.size()) != bytes.size() || !temporary.flush())
        return Error{ErrorCode::IoError,
                     QStringLiteral("cannot create a temporary file for the PO file: %1").arg(temporary.errorString())};
    temporary.close();
    const Result<PoFile> file = readPoFile(temporary.fileName());
    if (!file)
        return file.error();
    if (!file.value())
        return malformed(QStringLiteral("not a PO file"));
    if (const Failure failure = checkHeader(file.value().get(), codePage))
        return *failure;
    return tableOf(file.value().get(), bytes, codePage);
}

} // namespace quorvel
