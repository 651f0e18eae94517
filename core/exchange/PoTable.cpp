#include "exchange/PoTable.h"

#include "text/CodePage.h"
#include "exchange/ExchangeFormat.h"
#include "table/Limits.h"

#include <QByteArrayList>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <gettext-po.h>

#include <csetjmp>
#include <memory>
#include <type_traits>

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

// The errors libgettextpo reports while reading; the first one is the one to show.
struct ReadErrors {
    std::optional<Error> first;
    std::jmp_buf* fatal = nullptr;
};

thread_local ReadErrors* t_readErrors = nullptr;

void recordError(int severity, const char* filename, size_t line, const char* text)
{
    if (severity == PO_SEVERITY_WARNING || !t_readErrors)
        return;
    if (!t_readErrors->first) {
        QString description = QString::fromUtf8(text).trimmed();
        if (filename && line != size_t(-1))
            description = QStringLiteral("line %1: %2").arg(line).arg(description);
        t_readErrors->first = Error{ErrorCode::MalformedFile, description};
    }
    // The library must not go on after a fatal error, and its handler must not return.
    if (severity == PO_SEVERITY_FATAL_ERROR && t_readErrors->fatal)
        std::longjmp(*t_readErrors->fatal, 1);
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

struct PoFileDeleter {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, PoFileDeleter>;

struct IteratorDeleter {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using MessageIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorDeleter>;

Error malformed(const QString& description)
{
    return Error{ErrorCode::MalformedFile, description};
}

// The line of each message's msgctxt (or msgid, where it has none), in file order, header included.
// libgettextpo keeps no line numbers for messages, and the index errors need them.
QList<int> messageLines(QByteArrayView bytes)
{
    QList<int> lines;
    int contextLine = 0;
    const QByteArrayList fileLines = bytes.toByteArray().split('\n');
    for (int i = 0; i < fileLines.size(); ++i) {
        const QByteArray& line = fileLines.at(i);
        if (line.startsWith("msgctxt"))
            contextLine = i + 1;
        else if (line.startsWith("msgid ")) {
            lines.append(contextLine ? contextLine : i + 1);
            contextLine = 0;
        }
    }
    return lines;
}

bool isHexDigit(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f')) ||
           (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'));
}

// The entry's bytes from a msgid or msgstr, the text escapes undone.
Result<QByteArray> unescapedEntry(const char* utf8, int index, int line, const CodePage& codePage)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(utf8));
    if (decoder.hasError())
        return malformed(QStringLiteral("line %1: the text is not valid UTF-8").arg(line));
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            qsizetype end = text.indexOf(QLatin1Char('\\'), i);
            if (end < 0)
                end = text.size();
            const Result<QByteArray> plain = encodeEntry(QStringView(text).sliced(i, end - i), index, codePage);
            if (!plain)
                return Error{plain.error().code,
                             QStringLiteral("line %1: %2").arg(line).arg(plain.error().description)};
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
            return malformed(QStringLiteral("line %1: entry %2 holds a backslash that is neither \\\\ nor \\xHH "
                                            "(01 to FF); write a backslash of the text as \\\\")
                                 .arg(line)
                                 .arg(index));
        bytes += char(byte);
        i += 3;
    }
    return bytes;
}

} // namespace

Result<QByteArray> writePoTable(const StringTable& table, const CodePage& codePage, const StringTable* reference)
{
    PoFile file(po_file_create());
    {
        MessageIterator iterator(po_message_iterator(file.get(), nullptr));
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, headerText(codePage).constData());
        po_message_set_comments(header, headerComment(codePage).constData());
        po_message_insert(iterator.get(), header);
        for (int i = 0; i < table.count(); ++i) {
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
    }
    // libgettextpo writes only to a named file.
    QTemporaryFile temporary;
    if (!temporary.open())
        return Error{ErrorCode::IoError,
                     QStringLiteral("cannot create a temporary file for the PO file: %1").arg(temporary.errorString())};
    temporary.close();
    ReadErrors errors;
    std::jmp_buf fatal;
    errors.fatal = &fatal;
    t_readErrors = &errors;
    if (setjmp(fatal) == 0)
        po_file_write(file.get(), QFile::encodeName(temporary.fileName()).constData(), &kErrorHandler);
    t_readErrors = nullptr;
    if (errors.first)
        return Error{ErrorCode::IoError, QStringLiteral("cannot write the PO file: ") + errors.first->description};
    if (!temporary.open())
        return Error{ErrorCode::IoError,
                     QStringLiteral("cannot read the PO file back: %1").arg(temporary.errorString())};
    QByteArray bytes = temporary.readAll();
    // libgettextpo does not report a write the disk cut short (a full temporary folder): the file it wrote
    // must give the table back whole, or it is not the PO file of this table.
    const Result<StringTable> back = readPoTable(bytes, codePage);
    if (!back || back.value() != table)
        return Error{ErrorCode::IoError,
                     QStringLiteral("the PO file could not be written whole in the temporary folder (is it full?)")};
    return bytes;
}

Result<StringTable> readPoTable(QByteArrayView bytes, const CodePage& codePage)
{
    // libgettextpo reads only from a named file.
    QTemporaryFile temporary;
    if (!temporary.open() || temporary.write(bytes.data(), bytes.size()) != bytes.size() || !temporary.flush())
        return Error{ErrorCode::IoError,
                     QStringLiteral("cannot create a temporary file for the PO file: %1").arg(temporary.errorString())};
    temporary.close();

    ReadErrors errors;
    std::jmp_buf fatal;
    errors.fatal = &fatal;
    t_readErrors = &errors;
    // volatile: set between setjmp and a possible longjmp.
    po_file_t volatile read = nullptr;
    if (setjmp(fatal) == 0)
        read = po_file_read(QFile::encodeName(temporary.fileName()).constData(), &kErrorHandler);
    t_readErrors = nullptr;
    PoFile file(read);
    if (errors.first)
        return *errors.first;
    if (!file)
        return malformed(QStringLiteral("not a PO file"));

    if (const char* header = po_file_domain_header(file.get(), nullptr)) {
        std::unique_ptr<char, decltype(&std::free)> type(po_header_field(header, "Content-Type"), &std::free);
        if (type && !QByteArray(type.get()).toLower().contains("charset=utf-8"))
            return malformed(QStringLiteral("the PO file's Content-Type is \"%1\"; only UTF-8 files are read")
                                 .arg(QString::fromUtf8(type.get())));
        std::unique_ptr<char, decltype(&std::free)> page(po_header_field(header, kCodePageField), &std::free);
        if (page && QByteArray(page.get()).trimmed() != codePage.name())
            return malformed(QStringLiteral("the PO file holds texts for code page %1, not %2")
                                 .arg(QString::fromUtf8(page.get()).trimmed(), QString::fromLatin1(codePage.name())));
    }

    const QList<int> lines = messageLines(bytes);
    StringTable table;
    MessageIterator iterator(po_message_iterator(file.get(), nullptr));
    int position = 0; // the message's place among the file's messages, the header included
    while (po_message_t message = po_next_message(iterator.get())) {
        // Obsolete messages are #~ comments, which messageLines passes over as well.
        if (po_message_is_obsolete(message))
            continue;
        const int line = position < lines.size() ? lines.at(position) : 0;
        ++position;
        const char* context = po_message_msgctxt(message);
        if (!context && *po_message_msgid(message) == '\0')
            continue; // the header
        const int index = table.count();
        if (!context || QByteArray(context) != QByteArray::number(index))
            return malformed(
                QStringLiteral("line %1: the msgctxt is %2 where %3 belongs; the messages must hold "
                               "the indexes 0 to n-1 in order")
                    .arg(line)
                    .arg(context ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(context)) : QStringLiteral("missing"))
                    .arg(index));
        if (po_message_msgid_plural(message))
            return malformed(QStringLiteral("line %1: the message has plural forms, which no entry has").arg(line));
        if (table.isFull())
            return tooManyExchangedEntries(qint64(index) + 1);
        const char* msgstr = po_message_msgstr(message);
        const char* extracted = po_message_extracted_comments(message);
        const bool translatedEmpty = extracted && QByteArray(extracted).split('\n').contains(kPoEmptyTranslationNote);
        const char* text = *msgstr != '\0' || translatedEmpty ? msgstr : po_message_msgid(message);
        const Result<QByteArray> entry = unescapedEntry(text, index, line, codePage);
        if (!entry)
            return entry.error();
        table.append(entry.value());
    }
    return table;
}

} // namespace quorvel
