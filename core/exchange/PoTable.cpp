#include "exchange/PoTable.h"

#include "text/CodePage.h"
#include "exchange/EntryEncoding.h"
#include "exchange/ReportedProblems.h"
#include "exchange/TextEscapes.h"
#include "table/Limits.h"
#include "table/TooManyEntries.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <gettext-po.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <memory>
#include <type_traits>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

// The header field that names the code page the texts' bytes are in.
constexpr char kCodePageField[] = "X-Quorvel-Code-Page";

// The plural rule gettext's tools expect for a language, by its code; empty for one not listed here, whose
// header then leaves the field out (the entries have no plural forms, so no tool needs it to check them).
QByteArray pluralFormsFor(const QByteArray& language)
{
    const QByteArray code = language.split('_').first().split('@').first().toLower();
    if (code == "fr")
        return "nplurals=2; plural=(n > 1);";
    if (code == "de" || code == "en" || code == "es" || code == "it" || code == "nl")
        return "nplurals=2; plural=(n != 1);";
    if (code == "ru")
        return "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
               "2);";
    if (code == "pl")
        return "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
    return QByteArray();
}

// The fields gettext's tools and PO editors look for; dates and names stay at gettext's template values, so
// that the same table always gives the same file.
QByteArray headerText(const CodePage& codePage, const QByteArray& projectName, const PoHeader& fields)
{
    const QByteArray language = fields.isTemplate ? QByteArray() : fields.language.toUtf8();
    const QByteArray pluralForms = pluralFormsFor(language);
    QByteArray text = "Project-Id-Version: " + projectName +
                      "\n"
                      "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                      "Last-Translator: \n"
                      "Language-Team: \n"
                      "Language: " +
                      language +
                      "\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: text/plain; charset=UTF-8\n"
                      "Content-Transfer-Encoding: 8bit\n";
    if (!pluralForms.isEmpty())
        text += "Plural-Forms: " + pluralForms + '\n';
    if (!fields.generator.isEmpty())
        text += "X-Generator: " + fields.generator.toUtf8() + '\n';
    return text + kCodePageField + ": " + codePage.name() + '\n';
}

QByteArray headerComment(const CodePage& codePage)
{
    return QByteArray("The entries of a string table in code page ") + codePage.name() +
           ", one message each: msgid is the original's text, msgctxt tells\n"
           "repeated and empty originals apart, and the #: reference gives the entry's index.\n"
           "A line break (byte 0D) is a line break of the PO file, written \\n; one at the very start or end\n"
           "of a text, and every other byte that is a control character in that page, is written as \\xHH\n"
           "(two hex digits), a backslash as \\\\. An empty translation is marked by the comment \"# " +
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

// Whether the original is a printf format as the games' texts use them (%d, %s, %3d, %-10s, %%): every
// percent sign begins a whole conversion. Such a message is marked c-format, so that msgfmt --check and
// the PO editors check that the translation keeps its placeholders; a text with a lone percent sign ("50%")
// is not marked, since the check would then refuse the original itself.
bool isPrintfFormat(QByteArrayView text)
{
    const auto isDigit = [&text](qsizetype at) { return at < text.size() && text.at(at) >= '0' && text.at(at) <= '9'; };
    const auto isOneOf = [&text](qsizetype at, QByteArrayView set) {
        return at < text.size() && set.contains(text.at(at));
    };
    bool hasConversion = false;
    for (qsizetype i = text.indexOf('%'); i >= 0; i = text.indexOf('%', i + 1)) {
        qsizetype at = i + 1;
        if (isOneOf(at, "%")) {
            i = at;
            continue;
        }
        qsizetype digits = at;
        while (isDigit(digits))
            ++digits;
        if (digits > at && isOneOf(digits, "$"))
            at = digits + 1; // a numbered argument, "%1$s"
        while (isOneOf(at, "-+#0"))
            ++at;
        for (const bool precision : {false, true}) {
            if (precision && !isOneOf(at, "."))
                break;
            at += precision ? 1 : 0;
            if (isOneOf(at, "*"))
                ++at;
            else
                while (isDigit(at))
                    ++at;
        }
        while (isOneOf(at, "hlLzjt"))
            ++at;
        if (!isOneOf(at, "diouxXeEfFgGaAcsp"))
            return false;
        hasConversion = true;
        i = at;
    }
    return hasConversion;
}

// A file in the temporary folder that has no name, which the system removes as its last descriptor closes,
// however the process ends (a signal, SIGKILL, a crash): a named temporary file would be left behind. Where
// the folder's file system takes no such file, it is a file in memory instead. libgettextpo opens files by
// name only, and is given /proc/self/fd/N, which opens this very file.
class UnnamedFile {
public:
    UnnamedFile()
    {
        const QByteArray folder = QFile::encodeName(QDir::tempPath());
        m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            m_fd = ::memfd_create("quorvel-po", MFD_CLOEXEC);
        if (m_fd < 0)
            m_error = errno;
    }
    ~UnnamedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString errorString() const { return QString::fromLocal8Bit(std::strerror(m_error)); }
    QString name() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

    // Appends the bytes; false, with the reason in errorString(), when not all of them went.
    bool append(QByteArrayView bytes)
    {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t written = ::write(m_fd, bytes.data() + done, size_t(bytes.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_error = written < 0 ? errno : ENOSPC;
                return false;
            }
            done += written;
        }
        return true;
    }

    // The whole file, from its start, or nothing when it cannot be read.
    std::optional<QByteArray> readAll()
    {
        struct stat status {};
        if (::fstat(m_fd, &status) != 0) {
            m_error = errno;
            return std::nullopt;
        }
        QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t read = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0) {
                m_error = read < 0 ? errno : EIO;
                return std::nullopt;
            }
            done += read;
        }
        return bytes;
    }

private:
    int m_fd = -1;
    int m_error = 0;
};

// The errors libgettextpo reports during one call, every one of them up to kMaxReportedProblems.
struct ReportedErrors {
    ReportedProblems problems;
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
    QString description = QString::fromUtf8(text).trimmed();
    if (filename && line != size_t(-1) && line > 0)
        description = QStringLiteral("line %1: %2").arg(line).arg(description);
    t_reported.problems.add(Error{ErrorCode::MalformedFile, description});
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
    t_reported.problems = ReportedProblems();
    t_reporting = true;
    if (setjmp(t_reported.fatal) == 0)
        call(&kErrorHandler);
    t_reporting = false;
    if (t_reported.problems.isEmpty())
        return std::nullopt;
    return std::exchange(t_reported.problems, ReportedProblems()).error();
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
        // libgettextpo takes a keyword after spaces and before a tab as well.
        const QByteArrayView line = bytes.sliced(start, end - start).trimmed();
        const auto isKeyword = [&line](QByteArrayView keyword) {
            return line.startsWith(keyword) && line.size() > keyword.size() &&
                   (line.at(keyword.size()) == '"' ||
                    std::isspace(static_cast<unsigned char>(line.at(keyword.size()))));
        };
        if (isKeyword("msgctxt")) {
            contextLine = number;
        } else if (isKeyword("msgid")) {
            if (found++ == position)
                return contextLine ? contextLine : number;
            contextLine = 0;
        }
        start = end + 1;
    }
    return 0;
}

// The line (from 1) of the first string of the file whose escapes make a NUL ("\0", "\x00"), at which
// libgettextpo's text of it would end; 0 when there is none. Obsolete messages and comments are passed
// over, as the reader passes over them.
qsizetype lineOfEscapedNul(QByteArrayView bytes)
{
    qsizetype number = 1;
    for (qsizetype start = 0; start < bytes.size(); ++number) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.startsWith('#'))
            continue;
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted || line.at(i) != '\\' || i + 1 >= line.size())
                continue;
            const char kind = line.at(++i);
            const bool octal = kind >= '0' && kind <= '7';
            if (!octal && kind != 'x')
                continue;
            // A hex escape takes every hex digit that follows, so only whether one is not 0 is kept.
            bool zero = true;
            qsizetype digits = 0;
            for (qsizetype at = octal ? i : i + 1; at < line.size() && (!octal || digits < 3); ++at, ++digits) {
                const qsizetype digit = QByteArrayView("0123456789abcdef")
                                            .indexOf(char(std::tolower(static_cast<unsigned char>(line.at(at)))));
                if (digit < 0 || digit >= (octal ? 8 : 16))
                    break;
                zero = zero && digit == 0;
            }
            if (digits > 0 && zero)
                return number;
            i += digits - (octal ? 1 : 0);
        }
    }
    return 0;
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
    return unescapedText(text, index, codePage, EscapedForm::Po,
                         QStringLiteral("entry %1 holds a backslash that is neither \\\\ nor \\xHH "
                                        "(01 to FF); write a backslash of the text as \\\\")
                             .arg(index));
}

// The msgid of an empty original: gettext takes a message with an empty msgid for the header whatever its
// msgctxt (Qt's lconvert drops such a message's msgctxt and then holds two headers), so an empty original
// has this msgid, told from a text "(empty)" by its msgctxt, kEmptyOriginalContext and a number, which no
// other message has.
constexpr char kEmptyOriginalMsgid[] = "(empty)";
constexpr char kEmptyOriginalContext[] = "empty entry ";
// The msgctxt of a repeated text, and of an empty original in files written before it had a msgid of its
// own (with the msgid "").
constexpr char kRepeatContext[] = "occurrence ";

// The original's bytes a message's msgid holds.
Result<QByteArray> originalOf(po_message_t message, int index, const CodePage& codePage)
{
    const char* context = po_message_msgctxt(message);
    const char* msgid = po_message_msgid(message);
    if (context && QByteArrayView(context).startsWith(kEmptyOriginalContext) &&
        std::strcmp(msgid, kEmptyOriginalMsgid) == 0)
        return QByteArray();
    return unescapedEntry(msgid, index, codePage);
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
                const QString& sourceName, const PoHeader& fields, int first, int end,
                const QList<int>& occurrences)
{
    PoFile file(po_file_create());
    const MessageIterator iterator = messagesOf(file.get());
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    const QByteArray projectName = sourceName.isEmpty() ? QByteArray("string table") : sourceName.toUtf8();
    po_message_set_msgstr(header, headerText(codePage, projectName, fields).constData());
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
        po_message_set_msgid(message,
                             original.isEmpty() ? kEmptyOriginalMsgid : escapedText(original, codePage, EscapedForm::Po).constData());
        const bool untranslated = fields.isTemplate || entry == original;
        po_message_set_msgstr(message, untranslated ? "" : escapedText(entry, codePage, EscapedForm::Po).constData());
        if (!untranslated && entry.isEmpty())
            po_message_set_comments(message, (QByteArray(kPoEmptyTranslationNote) + '\n').constData());
        if (original.isEmpty())
            po_message_set_extracted_comments(message, "The original entry is empty; leave the translation empty "
                                                       "to keep it so.\n");
        if (isPrintfFormat(original))
            po_message_set_format(message, "c-format", 1);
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
        const int line = lineOfMessage(m_bytes, message.position);
        // Where the message's line cannot be found, its place among the messages still points at it.
        const QString where = line > 0 ? QStringLiteral("line %1").arg(line)
                                       : QStringLiteral("message %1 (the header is message 0)").arg(message.position);
        return Error{error.code, where + QStringLiteral(": ") + error.description};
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
            translated && !leftOut ? unescapedEntry(msgstr, index, m_codePage) : quorvel::originalOf(m, index, m_codePage);
        if (!entry)
            return atItsLine(message, entry.error());
        return entry;
    }

    // The original text a message translates: its msgid (an empty original's own msgid stands for no text).
    Result<QByteArray> originalOf(const Message& message, int index) const
    {
        const Result<QByteArray> original = quorvel::originalOf(message.message, index, m_codePage);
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
                                 bool keepOriginals, PoReadNotes& notes)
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
    // An index past what a qint64 holds was clamped to the largest; the count after it is not one more.
    if (!placed.isEmpty() && placed.last().index >= kMaxListEntries)
        return tooManyEntries(std::min(placed.last().index, std::numeric_limits<qint64>::max() - 1) + 1);
    StringTable table;
    table.reserve(int(placed.size()));
    // The messages' texts are checked on past the first that breaks, so that one run names every one.
    ReportedProblems problems;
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
        Result<QByteArray> entry = reader.entryOf(place.message, int(place.index));
        if (!entry)
            problems.add(entry.error());
        table.append(entry ? std::move(entry).value() : QByteArray());
        // The msgid is checked whether it is kept or not, so that a broken one fails either way.
        const Result<QByteArray> original = reader.originalOf(place.message, int(place.index));
        if (!original)
            problems.add(original.error());
        if (keepOriginals)
            notes.originals.append(original ? original.value() : QByteArray());
    }
    if (!problems.isEmpty())
        return problems.error();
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
    // Keyed by the msgid's bytes rather than its text, so that a file written before the games' line break
    // was PO's line break (and held CR for it) finds the same entries. A msgid that is no entry's text
    // (its escapes broken) translates no entry.
    QHash<QByteArray, Message> byKey;
    for (const Message& message : messages) {
        const Result<QByteArray> msgid = originalOf(message.message, 0, codePage);
        if (msgid)
            byKey.insert(messageKey(po_message_msgctxt(message.message), msgid.value()), message);
    }
    StringTable table;
    table.reserve(original.count());
    ReportedProblems problems;
    QHash<QByteArray, int> occurrences;
    qsizetype matched = 0;
    for (int i = 0; i < original.count(); ++i) {
        const QByteArray& text = original.entry(i);
        const int occurrence = ++occurrences[text];
        const QByteArray context = indexKeyed ? QByteArray::number(i) : poContextFor(text, occurrence);
        auto found = byKey.constFind(messageKey(context.isNull() ? nullptr : context.constData(), text));
        if (found == byKey.constEnd() && text.isEmpty() && !indexKeyed)
            found = byKey.constFind(messageKey((kRepeatContext + QByteArray::number(occurrence)).constData(), text));
        if (found == byKey.constEnd()) {
            table.append(text);
            continue;
        }
        ++matched;
        Result<QByteArray> entry = reader.entryOf(*found, i);
        if (!entry)
            problems.add(entry.error());
        table.append(entry ? std::move(entry).value() : QByteArray());
    }
    if (!problems.isEmpty())
        return problems.error();
    notes.notInOriginal = int(messages.size() - matched);
    return table;
}

// A PO file that did not come back whole from the temporary folder.
Error poFileCutShort()
{
    return Error{ErrorCode::IoError,
                 QStringLiteral("the PO file could not be written whole in the temporary folder (is it full?)")};
}

} // namespace

QByteArray poContextFor(const QByteArray& originalText, int occurrence)
{
    if (originalText.isEmpty())
        return kEmptyOriginalContext + QByteArray::number(occurrence);
    if (occurrence <= 1)
        return QByteArray();
    return kRepeatContext + QByteArray::number(occurrence);
}

QString poLanguageForFileName(const QString& fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1StringView(".ger")))
        return QStringLiteral("de");
    if (lower.endsWith(QLatin1StringView(".fre")))
        return QStringLiteral("fr");
    if (lower.endsWith(QLatin1StringView(".eng")) || lower.endsWith(QLatin1StringView(".us")))
        return QStringLiteral("en");
    return QString();
}

struct WrittenPoFile::Contents {
    UnnamedFile file;
};

WrittenPoFile::WrittenPoFile(std::unique_ptr<Contents> contents)
    : m_contents(std::move(contents))
{
}

WrittenPoFile::WrittenPoFile(WrittenPoFile&&) noexcept = default;
WrittenPoFile& WrittenPoFile::operator=(WrittenPoFile&&) noexcept = default;
WrittenPoFile::~WrittenPoFile() = default;

Result<QByteArray> WrittenPoFile::bytes()
{
    std::optional<QByteArray> bytes = m_contents->file.readAll();
    if (!bytes)
        return poFileCutShort();
    return *std::move(bytes);
}

Result<WrittenPoFile> writePoFile(const StringTable& table, const CodePage& codePage, const StringTable* reference,
                                  const QString& sourceName, const PoHeader& header)
{
    // libgettextpo keeps every message of a file in memory, several times the text's size, and writes only a
    // whole file to a named file. The messages go to it a part at a time, each part with the header, and the
    // parts after their headers are put after one another in a second file, which is the PO file: the same
    // bytes as one write of every message, since libgettextpo puts a blank line before every message but
    // the header, with only one part's messages in memory.
    const PoHeader& fields = header;
    UnnamedFile part;
    auto contents = std::make_unique<WrittenPoFile::Contents>();
    UnnamedFile& whole = contents->file;
    if (!part.isOpen() || !whole.isOpen())
        return Error{ErrorCode::IoError,
                     QStringLiteral("cannot create a temporary file for the PO file in %1: %2")
                         .arg(QDir::tempPath(), part.isOpen() ? whole.errorString() : part.errorString())};
    const Error cutShort = poFileCutShort();
    const QList<int> occurrences = occurrencesOf(table, reference);
    const auto writePart = [&](int first, int end) -> Result<QByteArray> {
        const PoFile file = poFileOf(table, codePage, reference, sourceName, fields, first, end, occurrences);
        const QByteArray name = QFile::encodeName(part.name());
        if (const std::optional<Error> error = reportingErrors(
                [&](po_xerror_handler_t handler) { po_file_write(file.get(), name.constData(), handler); }))
            return Error{ErrorCode::IoError, QStringLiteral("cannot write the PO file: ") + error->description};
        if (!readsBackAs(part.name(), file.get()))
            return cutShort;
        std::optional<QByteArray> written = part.readAll();
        if (!written)
            return Error{ErrorCode::IoError,
                         QStringLiteral("cannot read the PO file back: %1").arg(part.errorString())};
        return *std::move(written);
    };
    const auto append = [&whole](QByteArrayView bytes) { return whole.append(bytes); };

    const Result<QByteArray> headerPart = writePart(0, 0);
    if (!headerPart)
        return headerPart.error();
    if (!append(headerPart.value()))
        return cutShort;
    for (int first = 0; first < table.count(); first += kPoMessagesPerWrite) {
        const Result<QByteArray> bytes = writePart(first, std::min(table.count(), first + kPoMessagesPerWrite));
        if (!bytes)
            return bytes.error();
        if (!bytes.value().startsWith(headerPart.value()) ||
            !append(QByteArrayView(bytes.value()).sliced(headerPart.value().size())))
            return cutShort;
    }
    return WrittenPoFile(std::move(contents));
}

Result<QByteArray> writePoTable(const StringTable& table, const CodePage& codePage, const StringTable* reference,
                                const QString& sourceName, const PoHeader& header)
{
    Result<WrittenPoFile> written = writePoFile(table, codePage, reference, sourceName, header);
    if (!written)
        return written.error();
    return written.value().bytes();
}

Result<StringTable> readPoTable(QByteArrayView bytes, const CodePage& codePage, const PoReadOptions& options,
                                PoReadNotes* notes)
{
    // A NUL would end the text libgettextpo hands back, cutting the message short without a word.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return malformed(QStringLiteral("line %1: the PO file holds a NUL byte, which no text may hold")
                             .arg(bytes.first(nul).count('\n') + 1));
    if (const qsizetype line = lineOfEscapedNul(bytes))
        return malformed(
            QStringLiteral("line %1: an escape of the PO file makes a NUL byte, which no text may hold").arg(line));
    // libgettextpo holds every message in memory, some 500 bytes for a tiny one, so a file of far more
    // messages than a table holds entries is refused before it is parsed.
    if (const qint64 messages = bytes.count("\nmsgid ") + (bytes.startsWith("msgid ") ? 1 : 0);
        messages > qint64(kMaxListEntries) + 1)
        return tooManyEntries(messages - 1);
    // libgettextpo reads only from a named file.
    // libgettextpo takes the CR of a CR LF line end into the line: a #: reference then has no index.
    const QByteArray lineFeedsOnly = bytes.contains("\r\n") ? bytes.toByteArray().replace("\r\n", "\n") : QByteArray();
    UnnamedFile temporary;
    if (!temporary.isOpen() || !temporary.append(lineFeedsOnly.isNull() ? bytes : QByteArrayView(lineFeedsOnly)))
        return Error{ErrorCode::IoError, QStringLiteral("cannot copy the PO file into the temporary folder %1 to read "
                                                        "it: %2 (is it full?)")
                                             .arg(QDir::tempPath(), temporary.errorString())};
    const Result<PoFile> file = readPoFile(temporary.name());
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
    ReportedProblems problems;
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
            problems.add(*failure);
    }
    if (!problems.isEmpty())
        return problems.error();
    // Not even a header: an empty file, or one of comments only, would otherwise give an empty table.
    if (position < 0)
        return malformed(QStringLiteral("the PO file holds no messages, not even the header"));
    const bool indexKeyed = isIndexKeyed(messages);
    if (options.original)
        return tableByKey(messages, indexKeyed, *options.original, codePage, reader, told);
    return tableByIndex(messages, indexKeyed, reader, options.keepOriginals, told);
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
