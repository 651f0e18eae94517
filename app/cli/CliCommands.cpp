#include "CliCommands.h"

#include "CodePage.h"
#include "CodePageConversion.h"
#include "EntryMatcher.h"
#include "TableFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace quorvel::cli {
namespace {

int reportFailure(Output output, const QString& path, const Error& error)
{
    output.err << "quorvel-cli: " << path << ": " << error.description << Qt::endl;
    return kExitFileFailure;
}

// Calls visit(index) for every entry of the file that matches the word.
template <typename Visit>
int forEachMatch(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output,
                 Visit visit)
{
    if (word.isEmpty()) {
        output.err << "quorvel-cli: the search word is empty" << Qt::endl;
        return kExitUsage;
    }
    const Result<EntryMatcher> matcher = EntryMatcher::compile(codePage.fromText(word), matchCase, CaseFold(codePage));
    if (!matcher) {
        output.err << "quorvel-cli: the search word is not a valid pattern: " << matcher.error().description
                   << Qt::endl;
        return kExitFileFailure;
    }
    const Result<LoadedTable> loaded = loadFile(path);
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    // A character the code page cannot hold occurs in no entry, so such a word matches nothing.
    if (!codePage.canEncode(word))
        return kExitOk;
    const StringTable& table = loaded.value().table;
    for (int i = 0; i < table.count(); ++i)
        if (matcher.value().matches(table.entry(i)))
            visit(i);
    return kExitOk;
}

} // namespace

QString escapeForDump(QByteArrayView entry, const CodePage& codePage)
{
    QString escaped;
    escaped.reserve(entry.size());
    for (const char raw : entry) {
        const auto byte = static_cast<unsigned char>(raw);
        const QChar ch = codePage.toChar(byte);
        if (ch == u'\\') {
            escaped += QLatin1StringView("\\\\");
        } else if (ch.category() != QChar::Other_Control) {
            escaped += ch;
        } else if (byte == '\r') {
            escaped += QLatin1StringView("\\r");
        } else if (byte == '\n') {
            escaped += QLatin1StringView("\\n");
        } else if (byte == '\t') {
            escaped += QLatin1StringView("\\t");
        } else {
            escaped += QStringLiteral("\\x%1").arg(QString::number(byte, 16).toUpper(), 2, QLatin1Char('0'));
        }
    }
    return escaped;
}

int identify(const QString& path, Output output)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return reportFailure(output, path, bytes.error());
    output.out << fileKindText(recognize(bytes.value())) << Qt::endl;
    return kExitOk;
}

int dump(const QString& path, bool json, const CodePage& codePage, Output output)
{
    const Result<LoadedTable> loaded = loadFile(path);
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    const StringTable& table = loaded.value().table;
    if (json) {
        QJsonArray array;
        for (const QByteArray& entry : table.entries())
            array.append(codePage.toText(entry));
        output.out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        output.out.flush();
        return kExitOk;
    }
    for (const QByteArray& entry : table.entries())
        output.out << escapeForDump(entry, codePage) << '\n';
    output.out.flush();
    return kExitOk;
}

int convert(const QString& in, const QString& outPath, const QString& format, Output output,
            const std::optional<Reencoding>& reencoding)
{
    std::optional<SaveFormat> chosen;
    if (format == QLatin1StringView("ingame"))
        chosen = SaveFormat::IngameStrings;
    else if (format == QLatin1StringView("advanced"))
        chosen = SaveFormat::AdvIngameStrings;
    else if (format == QLatin1StringView("text"))
        chosen = SaveFormat::Text;
    else if (!format.isEmpty()) {
        output.err << "quorvel-cli: unknown format \"" << format << "\" (use ingame, advanced or text)" << Qt::endl;
        return kExitUsage;
    } else
        chosen = saveFormatForPath(outPath);
    if (!chosen) {
        output.err << "quorvel-cli: " << outPath
                   << ": the extension names no format; choose one with --as ingame|advanced|text" << Qt::endl;
        return kExitUsage;
    }

    const Result<LoadedTable> loaded = loadFile(in);
    if (!loaded)
        return reportFailure(output, in, loaded.error());
    if (!reencoding) {
        if (const Failure failure = saveTable(outPath, *chosen, loaded.value().table))
            return reportFailure(output, outPath, *failure);
        return kExitOk;
    }
    const Result<StringTable> converted = convertCodePage(loaded.value().table, reencoding->from, reencoding->to);
    if (!converted)
        return reportFailure(output, in, converted.error());
    if (const Failure failure = saveTable(outPath, *chosen, converted.value()))
        return reportFailure(output, outPath, *failure);
    return kExitOk;
}

int count(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output)
{
    int matches = 0;
    const int status = forEachMatch(path, word, matchCase, codePage, output, [&matches](int) { ++matches; });
    if (status == kExitOk)
        output.out << matches << Qt::endl;
    return status;
}

int find(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output)
{
    const int status =
        forEachMatch(path, word, matchCase, codePage, output, [&output](int index) { output.out << index << '\n'; });
    output.out.flush();
    return status;
}

} // namespace quorvel::cli
