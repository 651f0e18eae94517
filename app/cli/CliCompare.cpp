#include "CliCompare.h"

#include "CliInput.h"
#include "DumpEscape.h"
#include "text/CodePage.h"
#include "text/TranslationChecks.h"
#include "exchange/EntryAlignment.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellingWords.h"

#include <QHash>
#include <QJsonArray>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace quorvel::cli {
namespace {

// Both tables, or the status to end with after the message.
struct TablePair {
    // loadPair sets both or, on any failure, neither.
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

namespace {

// The entries that differ at the same index, as diff always printed them.
bool diffByIndex(const StringTable& a, const StringTable& b, bool json, const CodePage& codePage, Output output)
{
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
    return different;
}

// The entries as the two tables' texts pair them up (alignEntries): an entry put in or taken out is one
// line, not a change at every index after it. The lines follow B's order, each removed entry before the
// first entry of B that continues a later one of A.
bool diffByContent(const StringTable& a, const StringTable& b, bool json, const CodePage& codePage, Output output)
{
    const EntryAlignment alignment = alignEntries(a, b);
    JsonArrayOutput changes(output.out);
    bool different = false;
    const auto line = [&](const char* change, int indexA, int indexB) {
        different = true;
        const bool inA = indexA >= 0;
        const bool inB = indexB >= 0;
        if (json) {
            changes.append(
                QJsonObject{{QStringLiteral("change"), QLatin1StringView(change)},
                            {QStringLiteral("indexA"), inA ? QJsonValue(indexA) : QJsonValue()},
                            {QStringLiteral("indexB"), inB ? QJsonValue(indexB) : QJsonValue()},
                            {QStringLiteral("a"), inA ? QJsonValue(codePage.toText(a.entry(indexA))) : QJsonValue()},
                            {QStringLiteral("b"), inB ? QJsonValue(codePage.toText(b.entry(indexB))) : QJsonValue()}});
            return;
        }
        output.out << change << '\t' << (inA ? QString::number(indexA) : QString()) << '\t'
                   << (inB ? QString::number(indexB) : QString()) << '\t'
                   << (inA ? escapeForDump(a.entry(indexA), codePage) : QString()) << '\t'
                   << (inB ? escapeForDump(b.entry(indexB), codePage) : QString()) << '\n';
    };
    qsizetype nextGone = 0;
    const auto removedBefore = [&](int indexA) {
        for (; nextGone < alignment.gone.size() && alignment.gone.at(nextGone) < indexA; ++nextGone)
            line("removed", alignment.gone.at(nextGone), -1);
    };
    for (int i = 0; i < b.count(); ++i) {
        const int from = alignment.earlierIndexes.at(i);
        switch (alignment.changes.at(i)) {
        case EntryAlignment::Change::Same:
            removedBefore(from);
            break;
        case EntryAlignment::Change::Changed:
            removedBefore(from);
            line("changed", from, i);
            break;
        case EntryAlignment::Change::Moved:
            line("moved", from, i);
            break;
        case EntryAlignment::Change::New:
            line("added", -1, i);
            break;
        }
    }
    removedBefore(a.count());
    if (json)
        changes.finish();
    return different;
}

} // namespace

int diff(const QString& pathA, const QString& pathB, bool json, bool byIndex, const CodePage& codePage, Output output)
{
    const TablePair tables = loadPair(pathA, pathB, codePage, output);
    if (!tables.a || !tables.b)
        return kCompareTrouble;
    const bool different = byIndex ? diffByIndex(*tables.a, *tables.b, json, codePage, output)
                                   : diffByContent(*tables.a, *tables.b, json, codePage, output);
    output.out.flush();
    return different ? kCompareDifferent : kCompareSame;
}

namespace {

struct FoundProblem {
    int index;
    QString name;
    QString description;
    TranslationProblemSeverity severity;
    // A misspelt word and Hunspell's first suggestions for it; empty for the other problems.
    QString word;
    QStringList suggestions;
};

// How many of Hunspell's suggestions a spelling problem names: the best few, which keep a line short.
constexpr qsizetype kSuggestionsShown = 3;

QJsonObject problemObject(const FoundProblem& problem)
{
    QJsonObject object{{QStringLiteral("index"), problem.index},
                       {QStringLiteral("problem"), problem.name},
                       {QStringLiteral("description"), problem.description},
                       {QStringLiteral("severity"), translationSeverityName(problem.severity)}};
    if (!problem.word.isEmpty()) {
        object.insert(QStringLiteral("word"), problem.word);
        object.insert(QStringLiteral("suggestions"), QJsonArray::fromStringList(problem.suggestions));
    }
    return object;
}

// The checker of check --spelling, with the suggestions it made: Hunspell takes milliseconds to suggest for a
// word, and a table names its units, places and sides again and again.
struct Spelling {
    const SpellChecker& checker;
    QHash<QString, QStringList> suggestions;

    QStringList suggestionsFor(const QString& word)
    {
        auto found = suggestions.find(word);
        if (found == suggestions.end())
            found = suggestions.insert(word, checker.suggestions(word).mid(0, kSuggestionsShown));
        return *found;
    }
};

// The misspelt words of entry index, decoded in the table's code page with its control bytes as the glyphs
// the editor shows, which no word takes in.
void appendSpellingProblems(QList<FoundProblem>& found, int index, QByteArrayView entry, const CodePage& codePage,
                            Spelling& spelling)
{
    const QString text = codePage.toShownText(entry);
    for (const WordSpan& span : misspeltWords(text, spelling.checker)) {
        const QString word = text.sliced(span.start, span.length);
        const QStringList suggestions = spelling.suggestionsFor(word);
        const QString description =
            suggestions.isEmpty() ? QStringLiteral("\"%1\" is not in the dictionary, which has no suggestion").arg(word)
                                  : QStringLiteral("\"%1\" is not in the dictionary; perhaps %2")
                                        .arg(word, suggestions.join(QStringLiteral(", ")));
        found.append(
            {index, QStringLiteral("spelling"), description, TranslationProblemSeverity::Warning, word, suggestions});
    }
}

// The problems of table, in the order of its entries: each entry's translation problems against reference
// (when given), then its misspelt words (with checker); the entries one table lacks last.
QList<FoundProblem> problemsOf(const StringTable& table, const StringTable* reference, Spelling* spelling,
                               const CodePage& codePage)
{
    QList<FoundProblem> found;
    const int common = reference ? std::min(table.count(), reference->count()) : table.count();
    for (int i = 0; i < table.count(); ++i) {
        if (reference && i < common)
            for (const TranslationProblem& problem : checkTranslation(reference->entry(i), table.entry(i)))
                found.append({i,
                              translationProblemName(problem.kind),
                              problem.description,
                              translationProblemSeverity(problem.kind),
                              {},
                              {}});
        if (spelling)
            appendSpellingProblems(found, i, table.entry(i), codePage, *spelling);
    }
    // The game asks for entries by index: one it lacks, or one more, is as much an error as a broken
    // placeholder.
    if (reference && table.count() != reference->count())
        found.append(
            {common,
             QStringLiteral("entries"),
             QStringLiteral("the table has %1 entries, the reference %2").arg(table.count()).arg(reference->count()),
             TranslationProblemSeverity::Error,
             {},
             {}});
    return found;
}

QJsonArray problemArray(const QList<FoundProblem>& problems)
{
    QJsonArray array;
    for (const FoundProblem& problem : problems)
        array.append(problemObject(problem));
    return array;
}

} // namespace

int check(const QStringList& paths, const QString& referencePath, const QString& spellingLanguage, bool json,
          bool strict, const CodePage& codePage, Output output)
{
    const bool withReference = !referencePath.isEmpty();
    if (withReference && isStandardStream(referencePath) && std::any_of(paths.begin(), paths.end(), isStandardStream)) {
        output.err << "quorvel-cli: standard input can be only one of the two tables" << Qt::endl;
        return kCompareTrouble;
    }
    // The checker first: without it nothing is read or printed, so a script never takes a part for the whole.
    std::shared_ptr<SpellChecker> checker;
    if (!spellingLanguage.isEmpty()) {
        auto opened = SpellChecker::open(spellingLanguage);
        if (!opened) {
            output.err << "quorvel-cli: spelling: " << escapeControls(opened.error().description) << Qt::endl;
            return kCompareTrouble;
        }
        checker = std::move(opened).value();
    }
    std::optional<Spelling> spelling;
    if (checker)
        spelling.emplace(Spelling{*checker, {}});
    std::optional<StringTable> reference;
    if (withReference) {
        Result<StringTable> loaded = loadInputWarning(referencePath, codePage, output.err);
        if (!loaded) {
            printFileProblem(output, referencePath, loaded.error().description);
            return kCompareTrouble;
        }
        reference = std::move(loaded).value();
    }
    // One table prints as it always has; several print each line after the table's name and a tab, or with
    // json an array of {"file": ..., "problems": [...]} (or "error", for a table that cannot be read).
    const bool several = paths.size() > 1;
    JsonArrayOutput results(output.out);
    bool unread = false;
    bool errors = false;
    bool warnings = false;
    for (const QString& path : paths) {
        const Result<StringTable> table = loadInputWarning(path, codePage, output.err);
        if (!table) {
            printFileProblem(output, path, table.error().description);
            unread = true;
            if (json && several)
                results.append(
                    QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("error"), table.error().description}});
            continue;
        }
        const QList<FoundProblem> problems =
            problemsOf(table.value(), reference ? &*reference : nullptr, spelling ? &*spelling : nullptr, codePage);
        for (const FoundProblem& problem : problems)
            (problem.severity == TranslationProblemSeverity::Error ? errors : warnings) = true;
        if (json && several) {
            results.append(
                QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("problems"), problemArray(problems)}});
        } else if (json) {
            for (const FoundProblem& problem : problems)
                results.append(problemObject(problem));
        } else {
            const QString prefix = several ? escapeControls(path) + u'\t' : QString();
            for (const FoundProblem& problem : problems)
                output.out << prefix << problem.index << '\t' << problem.name << '\t' << problem.description << '\t'
                           << translationSeverityName(problem.severity) << '\n';
        }
    }
    if (json)
        results.finish();
    output.out.flush();
    if (unread)
        return kCompareTrouble;
    return errors || (strict && warnings) ? kCompareDifferent : kCompareSame;
}

} // namespace quorvel::cli
