/*
 * Carries out identify, dump, count and find: each loads its input, writes results to out and
 * problems to err, and returns the exit status. The two searches share forEachMatch, which checks
 * the word, loads the table and calls back with each matching index. identify and dump go on past
 * a file that fails when they are given several, and remember the failure in the status they
 * return.
 */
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
#include <QStringList>
#include <QTextStream>

namespace quorvel::cli {
namespace {

// Hands back the status with the message sent, so a caller that gives up can return the call
// itself, and one that goes on to further files can keep the value.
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
    // The word is checked and compiled before the file is loaded, so a bad word is reported
    // without reading the input.
    if (word.isEmpty()) {
        output.err << "quorvel-cli: the search word is empty" << Qt::endl;
        return kExitUsage;
    }
    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase, codePage);
    if (!matcher) {
        output.err << "quorvel-cli: the search word is not a valid pattern: " << matcher.error().description
                   << Qt::endl;
        return kExitFileFailure;
    }
    const Result<StringTable> loaded = loadInputWarning(path, codePage, output.err);
    if (!loaded)
        return reportFailure(output, path, loaded.error());
    const StringTable& table = loaded.value();
    // Nothing can fail with a status from here on: visit runs only when the result is kExitOk,
    // which count and find rely on to print no partial answer.
    for (int i = 0; i < table.count(); ++i)
        if (matcher.value().matches(table.entry(i)))
            visit(i);
    return kExitOk;
}

} // namespace

namespace {

// The name identify gives an exchange form.
QString exchangeFormText(ExchangeFormat format)
{
    // There is no default case, so a compiler can warn when a new format is not handled; Po leaves
    // the switch for the return below it.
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

// What identify tells of one file; entries and page are known where the table was read. An exchange file
// is named by its form and the entries it holds.
struct Identity {
    QString kind;
    // Stays -1 when only the kind was recognized. That value never reaches the JSON, since
    // identify with json has the table read.
    int entries = -1;
    // Null unless the code page was asked for; identityObject leaves the member out by that test.
    QString page;
    // Makes the text form add the number of entries after the kind.
    bool exchange = false;
};

// Does no more than the question needs: an exchange file is loaded for its entry count, a table is
// only recognized when its kind is enough, and it is loaded in full when the count or the code
// page is wanted.
Result<Identity> identityOf(const QString& path, bool readTable, bool codePage)
{
    // Read in the default page, as the other commands read it without --codepage.
    if (const std::optional<ExchangeFormat> form = inputFormOf(path).exchange; form && !codePage) {
        const Result<StringTable> loaded = loadInput(path, CodePage());
        if (!loaded)
            return loaded.error();
        return Identity{exchangeFormText(*form), int(loaded.value().count()), QString(), true};
    }
    if (!readTable && !codePage) {
        const Result<FileKind> kind = recognizeInput(path);
        if (!kind)
            return kind.error();
        return Identity{fileKindText(kind.value()), -1, QString()};
    }
    Result<QByteArray> bytes = readInput(path);
    if (!bytes)
        return bytes.error();
    const Result<LoadedTable> loaded = loadTable(std::move(bytes).value());
    if (!loaded)
        return loaded.error();
    Identity identity{fileKindText(loaded.value().kind), loaded.value().table.count(), QString()};
    if (codePage) {
        const std::optional<OfferedCodePage> found = detectCodePage(loaded.value().table);
        // When detection settles on no page, the first one on offer is named.
        identity.page = QLatin1StringView(found ? found->shortName : offeredCodePages().first().shortName);
    }
    return identity;
}

QJsonObject identityObject(const Identity& identity)
{
    QJsonObject object{{QStringLiteral("kind"), identity.kind}, {QStringLiteral("entries"), identity.entries}};
    if (!identity.page.isNull())
        object.insert(QStringLiteral("codepage"), identity.page);
    return object;
}

// Paths and error texts can hold DEL or C1 controls, which Qt writes as they are and a terminal
// would act on, hence the pass through jsonWithoutRawControls.
void printJson(const QJsonDocument& document, Output output)
{
    output.out << QString::fromUtf8(jsonWithoutRawControls(document.toJson(QJsonDocument::Indented)));
    output.out.flush();
}

} // namespace

int identify(const QStringList& paths, bool json, bool codePage, Output output)
{
    // One file prints as it always has; several print a line each (JSON: an object each) naming the file.
    const bool several = paths.size() > 1;
    // Set on a failure and never put back, so one unreadable file among three still decides the
    // status after the other two have printed.
    int status = kExitOk;
    QJsonArray identities;
    for (const QString& path : paths) {
        const Result<Identity> identity = identityOf(path, json, codePage);
        if (!identity) {
            status = reportFailure(output, path, identity.error());
            if (json && several)
                identities.append(QJsonObject{{QStringLiteral("file"), path},
                                              {QStringLiteral("error"), identity.error().description}});
            continue;
        }
        if (json && !several) {
            printJson(QJsonDocument(identityObject(identity.value())), output);
        } else if (json) {
            QJsonObject object = identityObject(identity.value());
            object.insert(QStringLiteral("file"), path);
            identities.append(object);
        } else {
            // A lone JSON file with one entry prints "JSON, 1 entry"; among several, its name and
            // a tab come first, and again before its code page line.
            const QString prefix = several ? escapeControls(path) + u'\t' : QString();
            output.out << prefix << identity.value().kind;
            if (identity.value().exchange)
                output.out << ", " << identity.value().entries << (identity.value().entries == 1 ? " entry" : " entries");
            output.out << '\n';
            if (codePage)
                output.out << prefix << "code page " << identity.value().page << '\n';
        }
    }
    if (json && several)
        printJson(QJsonDocument(identities), output);
    output.out.flush();
    return status;
}

int dump(const QStringList& paths, bool json, const CodePage& codePage, Output output)
{
    if (paths.size() == 1) {
        const Result<StringTable> loaded = loadInputWarning(paths.first(), codePage, output.err);
        if (!loaded)
            return reportFailure(output, paths.first(), loaded.error());
        // The bytes writeJsonTable gives, which convert reads back from a .json file, without building the
        // whole document first; only DEL and the C1 controls are escaped, which a terminal would act on.
        writeDump(loaded.value(), json, codePage, output);
        return kExitOk;
    }
    // Several files, each an object of an array, laid out as Qt lays out JSON and written a table at a time.
    Q_ASSERT(json);
    // The caller must have turned down several paths without json: a release build drops the
    // assertion, and what follows writes JSON whatever the flag says.
    int status = kExitOk;
    output.out << "[";
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        // Each object ends without a line break, so the next separator or the closing bracket
        // supplies it, and no comma follows the last object.
        output.out << (i == 0 ? "\n" : ",\n") << "    {\n        \"file\": " << jsonString(path) << ",\n";
        // The object is already open with its "file" member here, so a failed load has to complete
        // it with "error" in place of "entries".
        const Result<StringTable> loaded = loadInputWarning(path, codePage, output.err);
        if (loaded) {
            output.out << "        \"entries\": ";
            writeJsonEntries(loaded.value(), codePage, "        ", output);
        } else {
            status = reportFailure(output, path, loaded.error());
            output.out << "        \"error\": " << jsonString(loaded.error().description);
        }
        output.out << "\n    }";
    }
    output.out << "\n]\n";
    output.out.flush();
    return status;
}

int count(const QString& path, const QString& word, bool matchCase, const CodePage& codePage, Output output)
{
    int matches = 0;
    // The number is printed only on success: 0 means a search that matched nothing, while a failed
    // one leaves standard output empty.
    const int status = forEachMatch(path, word, matchCase, codePage, output, [&matches](int) { ++matches; });
    if (status == kExitOk)
        output.out << matches << Qt::endl;
    return status;
}

int find(const QString& path, const QString& word, bool matchCase, bool json, const CodePage& codePage, Output output)
{
    QJsonArray indexes;
    // Text lines go out as matches turn up; JSON indexes are held back until the status is known,
    // so that a failed search does not print an empty array that would pass for no matches.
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
