/*
 * Carries a translation over to a later original by position: the alignment gives each later entry
 * its earlier index, and that index picks the translated entry. Request errors are reported before
 * the three tables are loaded, and the change list is printed only after the table was written, so
 * a failed write yields no list. The alignment is used twice, once to build the table and once to
 * describe the changes.
 */
#include "CliUpdate.h"

#include "CliConvert.h"
#include "CliInput.h"
#include "DumpEscape.h"
#include "exchange/EntryAlignment.h"
#include "text/CodePage.h"

#include <QTextStream>

namespace quorvel::cli {
namespace {

int failure(Output output, const QString& path, const QString& description)
{
    output.err << "quorvel-cli: " << path << ": " << description << Qt::endl;
    return kExitFileFailure;
}

} // namespace

int update(const UpdateRequest& request, const CodePage& codePage, Output output)
{
    const std::optional<OutputFormat> format = chooseOutputFormat(request.format, request.output, output);
    if (!format)
        return kExitUsage;
    // An empty language means none was given and passes.
    if (!request.language.isEmpty() && !isLanguageCode(request.language)) {
        output.err << "quorvel-cli: --language takes a language code such as de, fr or pt_BR, not \""
                   << request.language << '"' << Qt::endl;
        return kExitUsage;
    }
    if (request.useFuzzy && !isPoInput(request.translation)) {
        output.err << "quorvel-cli: --use-fuzzy is for a PO translation" << Qt::endl;
        return kExitUsage;
    }
    const Result<StringTable> earlier = loadInput(request.earlierOriginal, codePage);
    if (!earlier)
        return failure(output, request.earlierOriginal, earlier.error().description);
    const Result<StringTable> later = loadInput(request.laterOriginal, codePage);
    if (!later)
        return failure(output, request.laterOriginal, later.error().description);
    // The earlier original has to be loaded by now, because a PO translation is placed against it
    // through the pointer passed here.
    PoReadNotes notes;
    const Result<StringTable> translation =
        loadInput(request.translation, codePage, {&earlier.value(), request.useFuzzy}, &notes);
    if (!translation)
        return failure(output, request.translation, translation.error().description);
    warnOfPassedOver(output.err, request.translation, request.earlierOriginal, notes);
    // A differing count is no error: the update goes on, and the bounds check in the loop below
    // covers the entries that are absent.
    if (translation.value().count() != earlier.value().count())
        output.err << "quorvel-cli: warning: " << request.translation << ": " << translation.value().count()
                   << " entries where " << request.earlierOriginal << " has " << earlier.value().count()
                   << "; an entry it lacks takes the text of " << request.laterOriginal << Qt::endl;

    const EntryAlignment alignment = alignEntries(earlier.value(), later.value());
    // Gets exactly one entry for each later entry, in the later original's order, so the indexes
    // of carried and later stay in step.
    StringTable carried;
    carried.reserve(later.value().count());
    for (int i = 0; i < later.value().count(); ++i) {
        const int from = alignment.earlierIndexes.at(i);
        const bool carries = alignment.changes.at(i) == EntryAlignment::Change::Same ||
                             alignment.changes.at(i) == EntryAlignment::Change::Moved ||
                             (alignment.changes.at(i) == EntryAlignment::Change::Changed && request.carryChanged);
        // The translation may be shorter than the earlier original. With 10 earlier entries and 8
        // translated ones, from 9 fails the test and the later text is taken; a new entry fails on
        // carries before its index is looked at.
        carried.append(carries && from < translation.value().count() ? translation.value().entry(from)
                                                                     : later.value().entry(i));
    }
    const int written = writeTableOutput(
        request.output, *format, carried, &later.value(), request.laterOriginal, request.allowSplit, codePage, output,
        poHeaderFor(request.format, request.output, request.language, request.translation));
    if (written != kExitOk)
        return written;

    // Standard output already holds the table when the output is "-", so the list must not be
    // mixed into it.
    QTextStream& list = isStandardStream(request.output) ? output.err : output.out;
    // A negative index leaves its number and its text empty but keeps the tabs, so a line has five
    // fields whatever the change. An entry gone from index 4 gives "gone", 4, an empty field, its
    // text and another empty field.
    const auto line = [&](const char* change, int earlierIndex, int laterIndex) {
        list << change << '\t' << (earlierIndex >= 0 ? QString::number(earlierIndex) : QString()) << '\t'
             << (laterIndex >= 0 ? QString::number(laterIndex) : QString()) << '\t'
             << (earlierIndex >= 0 ? escapeForDump(earlier.value().entry(earlierIndex), codePage) : QString()) << '\t'
             << (laterIndex >= 0 ? escapeForDump(later.value().entry(laterIndex), codePage) : QString()) << '\n';
    };
    // Unchanged entries print nothing. The others follow the later original's order, and the gone
    // ones come last because they have no place in it.
    for (int i = 0; i < later.value().count(); ++i) {
        if (alignment.changes.at(i) == EntryAlignment::Change::New)
            line("new", -1, i);
        else if (alignment.changes.at(i) == EntryAlignment::Change::Changed)
            line("changed", alignment.earlierIndexes.at(i), i);
        else if (alignment.changes.at(i) == EntryAlignment::Change::Moved)
            line("moved", alignment.earlierIndexes.at(i), i);
    }
    for (const int gone : alignment.gone)
        line("gone", gone, -1);
    list.flush();
    return kExitOk;
}

} // namespace quorvel::cli
