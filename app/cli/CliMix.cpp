/*
 * Lists, reads, changes and builds MIX archives for the command line. The dispatcher at the end
 * checks the subcommand and its operand count, then hands over to one helper, whose return value
 * becomes the exit status. An archive operand is first split into a file and the entries leading
 * inward, and that path drives both the listing and the member reads and saves. The first failure
 * ends a command with one line on the error stream, while metadata that could not be kept gives
 * only a warning and the status stays kExitOk.
 */
#include "CliMix.h"

#include "CliInput.h"
#include "files/FileSnapshot.h"
#include "layouts/TableFile.h"
#include "mix/MixArchive.h"
#include "mix/MixEntryId.h"
#include "mix/MixMember.h"
#include "mix/MixSource.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <memory>

namespace quorvel::cli {
namespace {

// Returns the exit status as well as printing, so a caller can report and leave in one statement.
// Qt::endl flushes the line at once.
int failure(Output output, const QString& path, const QString& description)
{
    output.err << "quorvel-cli: " << path << ": " << description << Qt::endl;
    return kExitFileFailure;
}

int usage(Output output)
{
    output.err << "quorvel-cli: usage: quorvel-cli mix list [--json] ARCHIVE [NAME...] | extract ARCHIVE NAME|ID OUT | "
                  "replace ARCHIVE NAME|ID FILE | create OUT FILE...\nTry 'quorvel-cli --help'."
               << Qt::endl;
    return kExitUsage;
}

// The archive operand as a file and the entries inside it that lead to the archive meant.
MixMemberPath archiveOperand(const QString& operand)
{
    // An operand that does not split is taken whole as the file's path, with no members, so
    // callers need no separate case for a plain archive.
    if (std::optional<MixMemberPath> nested = splitMixMemberPath(operand))
        return *nested;
    return MixMemberPath{operand, {}};
}

QString formText(const MixArchive& archive)
{
    return archive.form == MixHeaderForm::Plain ? QStringLiteral("plain") : QStringLiteral("flagged");
}

// The archive test comes first, so an entry marked as an archive is never described as a table.
QString whatText(const MixListedEntry& item)
{
    if (item.archive)
        return QStringLiteral("archive");
    if (item.tableKind)
        return QStringLiteral("table: %1, %2 entries").arg(fileKindText(*item.tableKind)).arg(item.tableEntries);
    return QStringLiteral("-");
}

// Walks from the file down through the named members, reading each archive's index in turn, then
// lists the innermost archive as JSON or as tab-separated lines.
int list(const QString& operand, const QStringList& names, bool json, Output output)
{
    const MixMemberPath path = archiveOperand(operand);
    const Result<MixFile> file = MixFile::open(path.archivePath);
    if (!file)
        return failure(output, operand, file.error().description);
    // An archive inside another is read from its place in the file, as the entries of the outer one are.
    std::unique_ptr<MixSource> nested;
    // source points into file, which therefore has to stay alive until the listing is done. With
    // no members the loop is skipped and the file itself is listed; "A.mix:B.MIX" takes one pass.
    const MixSource* source = &file.value();
    for (const QString& member : path.members) {
        const Result<MixArchive> outer = readMixArchive(*source);
        if (!outer)
            return failure(output, operand, outer.error().description);
        const std::optional<std::size_t> index = findMixMember(outer.value(), member);
        if (!index)
            return failure(output, operand, QStringLiteral("the archive holds no entry \"%1\"").arg(member));
        // An entry's offset counts from the start of the archive's body, not of its source: with
        // bodyStart 50 and offset 100 the entry begins at byte 150.
        const MixIndexEntry& entry = outer.value().entries[*index];
        nested = std::make_unique<MixSlice>(*source, outer.value().bodyStart + entry.offset, entry.size);
        source = nested.get();
    }
    const Result<MixArchive> archive = readMixArchive(*source);
    if (!archive)
        return failure(output, operand, archive.error().description);
    const Result<std::vector<MixListedEntry>> listed = listMixArchive(*source, archive.value(), names);
    if (!listed)
        return failure(output, operand, listed.error().description);
    if (json) {
        QJsonArray entries;
        for (const MixListedEntry& item : listed.value()) {
            // Stays empty for an entry that is no table; the "table" value below is then null
            // rather than an empty object, as "name" is null where no name is known.
            QJsonObject table;
            if (item.tableKind)
                table = {{QStringLiteral("kind"), fileKindText(*item.tableKind)},
                         {QStringLiteral("entries"), item.tableEntries}};
            entries.append(QJsonObject{
                {QStringLiteral("id"), mixEntryIdText(item.entry.id)},
                {QStringLiteral("name"), item.name ? QJsonValue(*item.name) : QJsonValue()},
                {QStringLiteral("offset"), qint64(item.entry.offset)},
                {QStringLiteral("size"), qint64(item.entry.size)},
                {QStringLiteral("archive"), item.archive},
                {QStringLiteral("table"), item.tableKind ? QJsonValue(table) : QJsonValue()},
            });
        }
        const QJsonObject whole{{QStringLiteral("form"), formText(archive.value())},
                                {QStringLiteral("checksum"), archive.value().checksummed()},
                                {QStringLiteral("encrypted"), archive.value().encrypted()},
                                {QStringLiteral("entries"), entries}};
        output.out << QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Indented));
        output.out.flush();
        return kExitOk;
    }
    // One line an entry: id, size, name ("-" where unknown), what it is; tab-separated.
    for (const MixListedEntry& item : listed.value())
        output.out << mixEntryIdText(item.entry.id) << '\t' << item.entry.size << '\t'
                   << item.name.value_or(QStringLiteral("-")) << '\t' << whatText(item) << '\n';
    output.out.flush();
    return kExitOk;
}

int extract(const QString& operand, const QString& member, const QString& out, Output output)
{
    MixMemberPath path = archiveOperand(operand);
    // The entry is one more step on the path: operand "A.mix:B.MIX" with NAME gives the members
    // B.MIX and NAME.
    path.members += member;
    const Result<QByteArray> bytes = readMixMemberFile(path);
    if (!bytes)
        return failure(output, operand, bytes.error().description);
    MetadataLosses lost;
    // For "-" the entry's bytes go to output.out, so the warning below must stay on output.err to
    // keep them unmixed.
    if (const Failure written = writeOutput(out, bytes.value(), output.out, &lost))
        return failure(output, out, written->description);
    if (!lost.isEmpty())
        output.err << "quorvel-cli: warning: " << out << ": saved, but could not keep " << describeLosses(lost)
                   << Qt::endl;
    return kExitOk;
}

int replace(const QString& operand, const QString& member, const QString& in, Output output)
{
    MixMemberPath path = archiveOperand(operand);
    path.members += member;
    // The new bytes are read in full before the archive is saved, so an unreadable input leaves
    // the archive as it was. That failure names the input, a failed save names the archive.
    const Result<QByteArray> bytes = readInput(in);
    if (!bytes)
        return failure(output, in, bytes.error().description);
    bool madeHeaderPlain = false;
    MetadataLosses lost;
    if (const Failure saved = saveMixMember(path, bytes.value(), &madeHeaderPlain, &lost))
        return failure(output, operand, saved->description);
    if (madeHeaderPlain)
        output.err << "quorvel-cli: " << operand
                   << ": the archive's encrypted header was written plain, which both games read" << Qt::endl;
    // Names the outer file rather than the whole operand, since the metadata is that of the file
    // on disk.
    if (!lost.isEmpty())
        output.err << "quorvel-cli: warning: " << path.archivePath << ": saved, but could not keep "
                   << describeLosses(lost) << Qt::endl;
    return kExitOk;
}

// Holds every input in memory until the archive is built, and writes only after all of them were
// read, so one unreadable file means no output.
int create(const QString& out, const QStringList& files, Output output)
{
    std::vector<NewMixEntry> entries;
    for (const QString& file : files) {
        // Not const, so that the bytes can be moved into the entry below instead of copied.
        Result<QByteArray> bytes = readInput(file);
        if (!bytes)
            return failure(output, file, bytes.error().description);
        // Only the last part of the path counts towards the id: "maps/rules.ini" is entered under
        // the id of "RULES.INI".
        entries.push_back({mixEntryId(QFileInfo(file).fileName().toUpper()), std::move(bytes).value()});
    }
    const Result<QByteArray> archive = createMixArchive(entries);
    if (!archive)
        return failure(output, out, archive.error().description);
    MetadataLosses lost;
    if (const Failure written = writeOutput(out, archive.value(), output.out, &lost))
        return failure(output, out, written->description);
    if (!lost.isEmpty())
        output.err << "quorvel-cli: warning: " << out << ": saved, but could not keep " << describeLosses(lost)
                   << Qt::endl;
    return kExitOk;
}

} // namespace

int mix(const QStringList& operands, bool json, Output output)
{
    // value(0) gives an empty string when there are no operands, which matches no subcommand and
    // ends in the usage message.
    const QString sub = operands.value(0);
    const QStringList rest = operands.mid(1);
    // Only list has a JSON form; with any other subcommand the flag is refused rather than
    // ignored.
    if (json && sub != QLatin1StringView("list"))
        return usage(output);
    if (sub == QLatin1StringView("list") && !rest.isEmpty())
        return list(rest[0], rest.mid(1), json, output);
    if (sub == QLatin1StringView("extract") && rest.size() == 3)
        return extract(rest[0], rest[1], rest[2], output);
    if (sub == QLatin1StringView("replace") && rest.size() == 3)
        return replace(rest[0], rest[1], rest[2], output);
    // Needs OUT and at least one file; extract and replace above take exactly three operands, so a
    // surplus one is a usage error.
    if (sub == QLatin1StringView("create") && rest.size() >= 2)
        return create(rest[0], rest.mid(1), output);
    return usage(output);
}

} // namespace quorvel::cli
