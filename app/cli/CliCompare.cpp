#include "CliCompare.h"

#include "CliInput.h"
#include "DumpEscape.h"
#include "text/CodePage.h"
#include "text/TranslationChecks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace quorvel::cli {
namespace {

// Both tables, or the status to end with after the message.
struct TablePair {
    std::optional<StringTable> a;
    std::optional<StringTable> b;
};

TablePair loadPair(const QString& pathA, const QString& pathB, const CodePage& codePage, Output output)
{
    if (isStandardStream(pathA) && isStandardStream(pathB)) {
        output.err << "quorvel-cli: standard input can be only one of the two tables" << Qt::endl;
        return {};
    }
    TablePair pair;
    for (const auto& [path, table] : {std::pair{&pathA, &pair.a}, std::pair{&pathB, &pair.b}}) {
        Result<StringTable> loaded = loadInputWarning(*path, codePage, output.err);
        if (!loaded) {
            printFileProblem(output, *path, loaded.error().description);
            return {};
        }
        *table = std::move(loaded).value();
    }
    return pair;
}

// Writes a JSON array one element at a time, laid out as QJsonDocument::Indented lays out the whole array:
// only one element's text is in memory at a time, where the whole array, its JSON and that JSON as a QString
// were more than ten times the tables of a diff of every entry.
class JsonArrayOutput {
public:
    explicit JsonArrayOutput(QTextStream& out)
        : m_out(out)
    {
    }

    void append(const QJsonObject& element)
    {
        m_out << (m_empty ? "[\n" : ",\n");
        m_empty = false;
        // The element's own indented text, one level deeper; its strings hold no line break unescaped.
        const QByteArray text = jsonWithoutRawControls(QJsonDocument(element).toJson(QJsonDocument::Indented));
        const QByteArrayView lines = QByteArrayView(text).chopped(text.endsWith('\n') ? 1 : 0);
        for (qsizetype start = 0; start <= lines.size();) {
            qsizetype end = lines.indexOf('\n', start);
            if (end < 0)
                end = lines.size();
            m_out << QStringLiteral("    ") << QString::fromUtf8(lines.sliced(start, end - start));
            if (end < lines.size())
                m_out << '\n';
            start = end + 1;
        }
    }

    void finish()
    {
        m_out << (m_empty ? "[\n]\n" : "\n]\n");
        m_out.flush();
    }

private:
    QTextStream& m_out;
    bool m_empty = true;
};

} // namespace

int diff(const QString& pathA, const QString& pathB, bool json, const CodePage& codePage, Output output)
{
    const TablePair tables = loadPair(pathA, pathB, codePage, output);
    if (!tables.a || !tables.b)
        return kCompareTrouble;
    const StringTable& a = *tables.a;
    const StringTable& b = *tables.b;
    JsonArrayOutput changes(output.out);
    bool different = false;
    for (int i = 0; i < std::max(a.count(), b.count()); ++i) {
        const bool inA = i < a.count();
        const bool inB = i < b.count();
        if (inA && inB && a.entry(i) == b.entry(i))
            continue;
        different = true;
        const QString change = inA && inB ? QStringLiteral("changed")
                               : inA      ? QStringLiteral("only in A")
                                          : QStringLiteral("only in B");
        const QString textA = inA ? codePage.toText(a.entry(i)) : QString();
        const QString textB = inB ? codePage.toText(b.entry(i)) : QString();
        if (json)
            changes.append(QJsonObject{{QStringLiteral("index"), i},
                                       {QStringLiteral("change"), change},
                                       {QStringLiteral("a"), inA ? QJsonValue(textA) : QJsonValue()},
                                       {QStringLiteral("b"), inB ? QJsonValue(textB) : QJsonValue()}});
        else
            output.out << i << '\t' << change << '\t' << (inA ? escapeForDump(a.entry(i), codePage) : QString()) << '\t'
                       << (inB ? escapeForDump(b.entry(i), codePage) : QString()) << '\n';
    }
    if (json)
        changes.finish();
    output.out.flush();
    return different ? kCompareDifferent : kCompareSame;
}

int check(const QString& path, const QString& referencePath, bool json, const CodePage& codePage, Output output)
{
    const TablePair tables = loadPair(path, referencePath, codePage, output);
    if (!tables.a || !tables.b)
        return kCompareTrouble;
    const StringTable& table = *tables.a;
    const StringTable& reference = *tables.b;
    JsonArrayOutput problems(output.out);
    bool found = false;
    const auto report = [&](int index, const QString& name, const QString& description) {
        found = true;
        if (json)
            problems.append(QJsonObject{{QStringLiteral("index"), index},
                                        {QStringLiteral("problem"), name},
                                        {QStringLiteral("description"), description}});
        else
            output.out << index << '\t' << name << '\t' << description << '\n';
    };
    const int common = std::min(table.count(), reference.count());
    for (int i = 0; i < common; ++i)
        for (const TranslationProblem& problem : checkTranslation(reference.entry(i), table.entry(i)))
            report(i, translationProblemName(problem.kind), problem.description);
    if (table.count() != reference.count())
        report(common, QStringLiteral("entries"),
               QStringLiteral("the table has %1 entries, the reference %2").arg(table.count()).arg(reference.count()));
    if (json)
        problems.finish();
    output.out.flush();
    return found ? kCompareDifferent : kCompareSame;
}

} // namespace quorvel::cli
