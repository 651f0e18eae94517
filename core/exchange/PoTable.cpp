#include "exchange/PoTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QByteArrayList>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <gettext-po.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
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
           ", one message each: msgid is the original's text, msgctxt tells\n"
           "repeated and empty originals apart, and the #: reference gives the entry's index.\n"
           "A byte that is a control character in that page is written as \\xHH (two hex digits) and a\n"
           "backslash as \\\\; a line break (byte 0D) is the \\r of the PO file. An empty translation is\n"
           "marked by the comment \"# " +
           kPoEmptyTranslationNote + "\".\n";
}

// The file name the #: references give: gettext splits a reference at spaces and its line at the last
// colon, so a name with either would not read back.
QByteArray referenceFileName(const QString& sourceName)
{
    const bool readsBack = !sourceName.isEmpty() && std::none_of(sourceName.begin(), sourceName.end(), [](QChar ch) {
        return ch.isSpace() || ch == QLatin1Char(':') || ch.category() == QChar::Other_Control;
    });
    return readsBack ? sourceName.toUtf8() : QByteArray("table");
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
            !sameText(po_message_comments(a), po_message_comments(b)) ||
            (po_message_filepos(a, 0) == nullptr) != (po_message_filepos(b, 0) == nullptr))
            return false;
    }
}

// The text entry index of table is written as: the reference's entry of the same index when there is one.
const QByteArray& originalOf(const StringTable& table, const StringTable* reference, int index)
{
    return reference && index < reference->count() ? reference->entry(index) : table.entry(index);
}

// For every entry of table, how many entries up to it and with it have its original text (originalOf): 1 for
// the first of each text. Found by sorting the indexes by text rather than by a hash of every text, which
// took about 50 bytes an entry at the largest export's peak against the 8 here.
QList<int> occurrencesOf(const StringTable& table, const StringTable* reference)
{
    QList<int> order(table.count());
    for (int index = 0; index < table.count(); ++index)
        order[index] = index;
    // Stable, so that the entries of one text stay in the order of their indexes.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return originalOf(table, reference, a) < originalOf(table, reference, b); });
    QList<int> occurrences(table.count());
    for (int at = 0; at < order.size(); ++at) {
        const bool repeat =
            at > 0 && originalOf(table, reference, order[at]) == originalOf(table, reference, order[at - 1]);
        occurrences[order[at]] = repeat ? occurrences[order[at - 1]] + 1 : 1;
    }
    return occurrences;
}

// The messages of table's entries first to end - 1: the header, then one an entry, the reference's entry as
// the msgid. occurrences is occurrencesOf(table, reference).
PoFile poFileOf(const StringTable& table, const CodePage& codePage, const StringTable* reference,
                const QString& sourceName, int first, int end, const QList<int>& occurrences)
{
    PoFile file(po_file_create());
    const MessageIterator iterator = messagesOf(file.get());
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header, headerText(codePage).constData());
    po_message_set_comments(header, headerComment(codePage).constData());
    po_message_insert(iterator.get(), header);
    const QByteArray referenceFile = referenceFileName(sourceName);
    for (int i = first; i < end; ++i) {
        const QByteArray& entry = table.entry(i);
        const QByteArray& original = originalOf(table, reference, i);
        po_message_t message = po_message_create();
        const QByteArray context = poContextFor(original, occurrences.at(i));
        if (!context.isNull())
            po_message_set_msgctxt(message, context.constData());
        po_message_set_msgid(message, escapedText(original, codePage).constData());
        po_message_set_msgstr(message, entry == original ? "" : escapedText(entry, codePage).constData());
        if (entry.isEmpty() && !original.isEmpty())
            po_message_set_comments(message, (QByteArray(kPoEmptyTranslationNote) + '\n').constData());
        po_message_add_filepos(message, referenceFile.constData(), size_t(i));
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

// A message of the file with its place among the file's messages, the header included, which gives the
// line an error names.
struct Message {
    po_message_t message;
    int position;
};

// Whether the text is a decimal index, as the earlier form's msgctxt is.
std::optional<int> decimalIndex(const char* text)
{
    if (!text || !*text || std::strlen(text) > 9)
        return std::nullopt;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return std::nullopt;
    return std::atoi(text);
}

// The entry indexes a message's #: references give; a reference without a line gives none.
QList<qint64> referencedIndexes(po_message_t message)
{
    QList<qint64> indexes;
    for (int i = 0; po_filepos_t position = po_message_filepos(message, i); ++i)
        if (const size_t line = po_filepos_start_line(position); line != size_t(-1))
            indexes.append(qint64(std::min<size_t>(line, size_t(std::numeric_limits<qint64>::max()))));
    return indexes;
}

// The file's earlier form: every message's msgctxt its entry's index, and no #: reference gives one.
bool isIndexKeyed(const QList<Message>& messages)
{
    return std::all_of(messages.begin(), messages.end(), [](const Message& m) {
        return decimalIndex(po_message_msgctxt(m.message)) && referencedIndexes(m.message).isEmpty();
    });
}

bool isMarkedEmpty(po_message_t message)
{
    for (const char* comments : {po_message_comments(message), po_message_extracted_comments(message)})
        if (comments && QByteArray(comments).split('\n').contains(kPoEmptyTranslationNote))
            return true;
    return false;
}

// Reads messages into entries, counting what it passes over into notes.
class EntryReader {
public:
    EntryReader(QByteArrayView bytes, const CodePage& codePage, bool useFuzzy, PoReadNotes& notes)
        : m_bytes(bytes)
        , m_codePage(codePage)
        , m_useFuzzy(useFuzzy)
        , m_notes(notes)
    {
    }

    QByteArrayView bytes() const { return m_bytes; }

    // The error with the line of message put before its description. Found only for an error: a search
    // of the bytes for every message would cost more than the read.
    Error atItsLine(const Message& message, const Error& error) const
    {
        return Error{
            error.code,
            QStringLiteral("line %1: %2").arg(lineOfMessage(m_bytes, message.position)).arg(error.description)};
    }

    Failure check(const Message& message) const
    {
        if (po_message_msgid_plural(message.message))
            return atItsLine(message, malformed(QStringLiteral("the message has plural forms, which no entry has")));
        return std::nullopt;
    }

    // The entry a message holds for index: its msgstr, or its msgid where the msgstr is empty and no note
    // says the translation is empty on purpose, or where it is fuzzy and fuzzy ones are not taken.
    Result<QByteArray> entryOf(const Message& message, int index) const
    {
        const po_message_t m = message.message;
        const char* msgstr = po_message_msgstr(m);
        const bool translated = *msgstr != '\0' || isMarkedEmpty(m);
        const bool leftOut = translated && po_message_is_fuzzy(m) && !m_useFuzzy;
        if (leftOut)
            ++m_notes.fuzzyLeftOut;
        const Result<QByteArray> entry =
            unescapedEntry(translated && !leftOut ? msgstr : po_message_msgid(m), index, m_codePage);
        if (!entry)
            return atItsLine(message, entry.error());
        return entry;
    }

    // The original text a message translates: its msgid.
    Result<QByteArray> originalOf(const Message& message, int index) const
    {
        const Result<QByteArray> original = unescapedEntry(po_message_msgid(message.message), index, m_codePage);
        if (!original)
            return atItsLine(message, original.error());
        return original;
    }

private:
    QByteArrayView m_bytes;
    const CodePage& m_codePage;
    bool m_useFuzzy;
    PoReadNotes& m_notes;
};

// The table of messages placed by the index each gives (its msgctxt in the earlier form, its #:
// references otherwise), which must be 0 to n-1, each once.
Result<StringTable> tableByIndex(const QList<Message>& messages, bool indexKeyed, const EntryReader& reader,
                                 PoReadNotes& notes)
{
    struct Placed {
        qint64 index;
        Message message;
    };
    QList<Placed> placed;
    placed.reserve(messages.size());
    for (const Message& message : messages) {
        const QList<qint64> indexes = indexKeyed ? QList<qint64>{*decimalIndex(po_message_msgctxt(message.message))}
                                                 : referencedIndexes(message.message);
        if (indexes.isEmpty())
            return reader.atItsLine(
                message, malformed(QStringLiteral("the message has no #: reference with its entry's index, and no "
                                                  "original was given to find its entry by its text")));
        for (const qint64 index : indexes)
            placed.append({index, message});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.index < b.index; });
    if (!placed.isEmpty() && placed.last().index >= kMaxListEntries)
        return tooManyEntries(placed.last().index + 1);
    StringTable table;
    table.reserve(int(placed.size()));
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed& place = placed.at(i);
        if (place.index < table.count())
            return reader.atItsLine(
                place.message, malformed(QStringLiteral("a second message for entry %1; the first is in line %2")
                                             .arg(place.index)
                                             .arg(lineOfMessage(reader.bytes(), placed.at(i - 1).message.position))));
        if (place.index > table.count())
            return reader.atItsLine(
                place.message, malformed(QStringLiteral("the message is entry %1, but no message holds entry %2; the "
                                                        "messages must hold the indexes 0 to n-1")
                                             .arg(place.index)
                                             .arg(table.count())));
        const Result<QByteArray> entry = reader.entryOf(place.message, int(place.index));
        if (!entry)
            return entry.error();
        table.append(entry.value());
        const Result<QByteArray> original = reader.originalOf(place.message, int(place.index));
        if (!original)
            return original.error();
        notes.originals.append(original.value());
    }
    if (!messages.isEmpty())
        if (const po_filepos_t position = po_message_filepos(messages.first().message, 0))
            notes.sourceName = QString::fromUtf8(po_filepos_file(position));
    return table;
}

// The key gettext tells a message by: its msgctxt (or that it has none) and its msgid.
QByteArray messageKey(const char* context, const QByteArray& msgid)
{
    // EOT parts the two as in gettext's own catalogs; a leading byte tells "no msgctxt" from an empty one.
    return context ? QByteArray(1, '\x01') + context + '\x04' + msgid : QByteArray(1, '\x02') + msgid;
}

// The table of original's entries, each translated by the message keyed by its text.
Result<StringTable> tableByKey(const QList<Message>& messages, bool indexKeyed, const StringTable& original,
                               const CodePage& codePage, const EntryReader& reader, PoReadNotes& notes)
{
    // In the earlier form the key is the index, and the msgid must still be the original's text.
    QHash<QByteArray, Message> byKey;
    for (const Message& message : messages) {
        byKey.insert(messageKey(po_message_msgctxt(message.message), po_message_msgid(message.message)), message);
    }
    StringTable table;
    table.reserve(original.count());
    QHash<QByteArray, int> occurrences;
    qsizetype matched = 0;
    for (int i = 0; i < original.count(); ++i) {
        const QByteArray& text = original.entry(i);
        const QByteArray context = indexKeyed ? QByteArray::number(i) : poContextFor(text, ++occurrences[text]);
        const auto found =
            byKey.constFind(messageKey(context.isNull() ? nullptr : context.constData(), escapedText(text, codePage)));
        if (found == byKey.constEnd()) {
            table.append(text);
            continue;
        }
        ++matched;
        const Result<QByteArray> entry = reader.entryOf(*found, i);
        if (!entry)
            return entry.error();
        table.append(entry.value());
    }
    notes.notInOriginal = int(messages.size() - matched);
    return table;
}

} // namespace

QByteArray poContextFor(const QByteArray& originalText, int occurrence)
{
    if (occurrence <= 1 && !originalText.isEmpty())
        return QByteArray();
    return "occurrence " + QByteArray::number(occurrence);
}

Result<QByteArray> writePoTable(const StringTable& table, const CodePage& codePage, const StringTable* reference,
                                const QString& sourceName)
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
    const QList<int> occurrences = occurrencesOf(table, reference);
    const auto writePart = [&](int first, int end) -> Result<QByteArray> {
        const PoFile file = poFileOf(table, codePage, reference, sourceName, first, end, occurrences);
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

Result<StringTable> readPoTable(QByteArrayView bytes, const CodePage& codePage, const PoReadOptions& options,
                                PoReadNotes* notes)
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

    PoReadNotes ownNotes;
    PoReadNotes& told = notes ? *notes : ownNotes;
    told = PoReadNotes();
    const EntryReader reader(bytes, codePage, options.useFuzzy, told);
    QList<Message> messages;
    const MessageIterator iterator = messagesOf(file.value().get());
    int position = -1;
    while (po_message_t message = po_next_message(iterator.get())) {
        // Obsolete messages are #~ comments, which lineOfMessage passes over as well.
        if (po_message_is_obsolete(message))
            continue;
        ++position;
        if (!po_message_msgctxt(message) && *po_message_msgid(message) == '\0')
            continue; // the header
        // More messages than the list holds entries cannot all be placed; refused before they are sorted.
        if (messages.size() >= kMaxListEntries && !options.original)
            return tooManyEntries(qint64(messages.size()) + 1);
        messages.append({message, position});
        if (const Failure failure = reader.check(messages.last()))
            return *failure;
    }
    const bool indexKeyed = isIndexKeyed(messages);
    if (options.original)
        return tableByKey(messages, indexKeyed, *options.original, codePage, reader, told);
    return tableByIndex(messages, indexKeyed, reader, told);
}

std::optional<QByteArray> poCodePageName(QByteArrayView bytes)
{
    // The header is the file's first message, and gettext writes each of its fields on a line of its own:
    // "X-Quorvel-Code-Page: IBM437\n".
    const QByteArray field = QByteArray(kCodePageField) + ':';
    const qsizetype at = bytes.indexOf(field);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + field.size();
    qsizetype end = start;
    while (end < bytes.size() && bytes.at(end) != '\\' && bytes.at(end) != '"' && bytes.at(end) != '\n')
        ++end;
    const QByteArray name = bytes.sliced(start, end - start).toByteArray().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace quorvel
