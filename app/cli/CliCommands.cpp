#include "CliCommands.h"

#include "CliInput.h"
#include "text/CodePage.h"
#include "text/CodePageConversion.h"
#include "text/CodePageDetection.h"
#include "DumpWriter.h"
#include "text/EntryMatcher.h"
#include "layouts/TableFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace quorvel::cli {
namespace {

int reportFailure(Output output, const QString& path, const Error& error)
{
    printFileProblem(output, path, error.description);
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
    const Result<StringTable> loaded = loadInputWarning(path, codePage, output.err);
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    // A character the code page cannot hold occurs in no entry, so such a word matches nothing.
    if (!codePage.canEncode(word))
        return kExitOk;
    const StringTable& table = loaded.value();
    for (int i = 0; i < table.count(); ++i)
        if (matcher.value().matches(table.entry(i)))
            visit(i);
    return kExitOk;
}

} // namespace

// The name identify gives an exchange form.
QString exchangeFormText(ExchangeFormat format)
{
    switch (format) {
    case ExchangeFormat::Json:
        return QStringLiteral("JSON");
    case ExchangeFormat::Csv:
        return QStringLiteral("CSV");
    case ExchangeFormat::Po:
        break;
    }
    return QStringLiteral("PO");
}

int identify(const QString& path, bool json, bool codePage, Output output)
{
    // An exchange file is named by its form and the entries it holds, as read in the default page.
    if (const std::optional<ExchangeFormat> form = inputFormOf(path).exchange; form && !codePage) {
        const Result<StringTable> loaded = loadInput(path, CodePage());
        if (!loaded)
            return reportFailure(output, path, loaded.error());
        if (!json) {
            output.out << exchangeFormText(*form) << ", " << loaded.value().count()
                       << (loaded.value().count() == 1 ? " entry" : " entries") << Qt::endl;
            return kExitOk;
        }
        const QJsonObject identity{{QStringLiteral("kind"), exchangeFormText(*form)},
                                   {QStringLiteral("entries"), loaded.value().count()}};
        output.out << QString::fromUtf8(QJsonDocument(identity).toJson(QJsonDocument::Indented));
        output.out.flush();
        return kExitOk;
    }
    if (!json && !codePage) {
        const Result<FileKind> kind = recognizeInput(path);
        if (!kind)
            return reportFailure(output, path, kind.error());
        output.out << fileKindText(kind.value()) << Qt::endl;
        return kExitOk;
    }
    Result<QByteArray> bytes = readInput(path);
    if (!bytes)
        return reportFailure(output, path, bytes.error());
    const Result<LoadedTable> loaded = loadTable(std::move(bytes).value());
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    const std::optional<OfferedCodePage> found = detectCodePage(loaded.value().table);
    const QString pageName = QLatin1StringView(found ? found->shortName : offeredCodePages().first().shortName);
    if (!json) {
        output.out << fileKindText(loaded.value().kind) << "\ncode page " << pageName << Qt::endl;
        return kExitOk;
    }
    QJsonObject identity{{QStringLiteral("kind"), fileKindText(loaded.value().kind)},
                         {QStringLiteral("entries"), loaded.value().table.count()}};
    if (codePage)
        identity.insert(QStringLiteral("codepage"), pageName);
    output.out << QString::fromUtf8(QJsonDocument(identity).toJson(QJsonDocument::Indented));
    output.out.flush();
    return kExitOk;
}

int dump(const QString& path, bool json, const CodePage& codePage, Output output)
{
    const Result<StringTable> loaded = loadInputWarning(path, codePage, output.err);
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    // The very bytes writeJsonTable gives, which convert reads back from a .json file, without building
    // the whole document first.
    writeDump(loaded.value(), json, codePage, output);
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

int find(const QString& path, const QString& word, bool matchCase, bool json, const CodePage& codePage, Output output)
{
    QJsonArray indexes;
    const int status = forEachMatch(path, word, matchCase, codePage, output, [&](int index) {
        if (json)
            indexes.append(index);
        else
            output.out << index << '\n';
    });
    if (json && status == kExitOk)
        output.out << QString::fromUtf8(QJsonDocument(indexes).toJson(QJsonDocument::Indented));
    output.out.flush();
    return status;
}

} // namespace quorvel::cli
