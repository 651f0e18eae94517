/*
 * Finds, lists, reads and replaces entries of MIX archives, including entries of archives nested
 * in other archives. A path is split into the archive on disk and a chain of member names. Reading
 * follows that chain inwards, one archive per name, while replacing goes in by ids and rebuilds
 * each enclosing archive on the way back out. Saving joins the two: it reads the whole archive
 * into memory, compares it with the caller's snapshot, resolves the names to ids, rebuilds, and
 * only then writes.
 */
#include "mix/MixMember.h"

#include "files/AtomicWrite.h"
#include "files/FileError.h"
#include "files/FileSnapshot.h"
#include "files/PathTarget.h"
#include "files/ReadFully.h"
#include "layouts/TableFile.h"
#include "mix/MixEntryId.h"
#include "mix/MixSource.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace quorvel {
namespace {

// The colon must stay the last character: splitMixMemberPath finds the end of the archive's path
// by stepping back over it.
constexpr char kMixSeparator[] = ".mix:";
// The sign between the names takes three bytes in UTF-8, so the text has to be decoded with
// fromUtf8, not viewed as Latin-1.
constexpr char kCaptionSeparator[] = " \u203A ";

Error noMember(const QString& member)
{
    return Error{ErrorCode::FileNotFound, QStringLiteral("the archive holds no entry \"%1\"").arg(member)};
}

bool isTableKind(FileKind kind)
{
    return kind == FileKind::IngameStrings || kind == FileKind::AdvIngameStrings;
}

} // namespace

// Tries each ".mix:" from the left and takes the first whose left part is a regular file, since a
// directory or file name may hold that text too. With "a.mix:b.mix:c.eng", "a.mix" is tried first
// and, if it is no file, "a.mix:b.mix".
std::optional<MixMemberPath> splitMixMemberPath(const QString& path)
{
    const QLatin1StringView separator(kMixSeparator);
    // Most paths name no archive at all, and are told so without a look at the disk.
    if (!path.contains(separator, Qt::CaseInsensitive) || regularFileSize(path))
        return std::nullopt;
    for (qsizetype at = path.indexOf(separator, 0, Qt::CaseInsensitive); at >= 0;
         at = path.indexOf(separator, at + 1, Qt::CaseInsensitive)) {
        // For "a.mix:b.eng", at is 1 and end is 1 + 5 - 1 = 5: the left five characters are
        // "a.mix", and the members start after the colon, at 6.
        const qsizetype end = at + separator.size() - 1; // past ".mix"
        const QString archive = path.left(end);
        if (!regularFileSize(archive))
            continue;
        const QStringList members = path.mid(end + 1).split(QLatin1Char(':'));
        // A trailing or doubled colon gives an empty name. The whole path is then refused, without
        // trying a later separator.
        if (members.contains(QString()))
            return std::nullopt;
        return MixMemberPath{archive, members};
    }
    return std::nullopt;
}

QString mixMemberCaption(const MixMemberPath& path)
{
    return (QStringList{QFileInfo(path.archivePath).fileName()} + path.members)
        .join(QString::fromUtf8(kCaptionSeparator));
}

// The text is hashed as a name first and read as a hex id only when no entry has that hash, so a
// file name that looks like an id still finds its own entry. "0x1A" is thus first a name, then the
// id 26.
std::optional<std::size_t> findMixMember(const MixArchive& archive, const QString& nameOrId)
{
    if (const std::optional<std::size_t> named = archive.find(mixEntryId(nameOrId)))
        return named;
    if (const std::optional<quint32> id = parseMixEntryId(nameOrId))
        return archive.find(*id);
    return std::nullopt;
}

// An entry that cannot be read fails the whole listing, whereas one that does not load as a table
// is still listed, just without a table kind or count.
Result<std::vector<MixListedEntry>> listMixArchive(const MixSource& source, const MixArchive& archive,
                                                   const QStringList& extraNames, const MixPublicKey& key)
{
    std::vector<MixListedEntry> listed;
    listed.reserve(archive.entries.size());
    for (std::size_t i = 0; i < archive.entries.size(); ++i) {
        MixListedEntry item;
        item.entry = archive.entries[i];
        item.name = knownMixEntryName(item.entry.id);
        // A known name takes precedence over the extra ones, and among those the first match wins.
        for (const QString& extra : extraNames)
            if (!item.name && mixEntryId(extra) == item.entry.id)
                item.name = extra.toUpper();
        // Offsets count from the body's start. bodyStart is 64 bits wide, so the sum does not wrap
        // at 32 bits.
        const MixSlice slice(source, archive.bodyStart + item.entry.offset, item.entry.size);
        if (isMixArchive(slice, key)) {
            item.archive = true;
        } else if (item.entry.size <= kMaxOpenFileBytes) {
            // Larger entries are never tables the editor opens, and are not read.
            Result<QByteArray> bytes = readMixEntry(source, archive, i);
            if (!bytes)
                return bytes.error();
            // The kind must be taken here, because the bytes are moved into loadTable below.
            const FileKind kind = recognize(bytes.value());
            // An entry with a known name is tried as a table even when its content is not
            // recognized as one.
            const bool knownTable = item.name && knownMixEntryNames().contains(*item.name);
            if (isTableKind(kind) || knownTable) {
                const Result<LoadedTable> table = loadTable(std::move(bytes).value());
                if (table) {
                    item.tableKind = table.value().kind;
                    item.tableEntries = table.value().table.count();
                }
            }
        }
        listed.push_back(std::move(item));
    }
    return listed;
}

// Each call uses up the first member and recurses into that entry with the rest. The ids are
// appended outermost first and never cleared, so after a failure further in, ids still holds those
// found on the way.
Result<QByteArray> readMixMember(const MixSource& source, const QStringList& members, std::vector<quint32>* ids,
                                 const MixPublicKey& key)
{
    if (members.isEmpty())
        return Error{ErrorCode::InvalidPath, QStringLiteral("no entry of the archive is named")};
    const Result<MixArchive> archive = readMixArchive(source, key);
    if (!archive)
        return archive.error();
    const std::optional<std::size_t> index = findMixMember(archive.value(), members.first());
    if (!index)
        return noMember(members.first());
    const MixIndexEntry& entry = archive.value().entries[*index];
    if (ids)
        ids->push_back(entry.id);
    if (members.size() == 1)
        return readMixEntry(source, archive.value(), *index);
    const MixSlice inner(source, archive.value().bodyStart + entry.offset, entry.size);
    return readMixMember(inner, members.mid(1), ids, key);
}

// Recurses to the innermost archive, where the last id's entry is replaced; each outer level then
// replaces its nested archive with the rebuilt bytes, so that offsets and checksums are renewed at
// every level.
Result<WrittenMixArchive> replaceMixMember(QByteArrayView archiveBytes, const std::vector<quint32>& ids,
                                           QByteArrayView bytes, const MixPublicKey& key)
{
    if (ids.empty())
        return Error{ErrorCode::InvalidPath, QStringLiteral("no entry of the archive is named")};
    const MixBytes source(archiveBytes);
    const Result<MixArchive> archive = readMixArchive(source, key);
    if (!archive)
        return archive.error();
    if (ids.size() == 1)
        return replaceMixEntry(archiveBytes, archive.value(), ids.front(), bytes);
    const std::optional<std::size_t> index = archive.value().find(ids.front());
    if (!index)
        return Error{ErrorCode::FileNotFound,
                     QStringLiteral("the archive holds no entry %1").arg(mixEntryIdText(ids.front()))};
    const MixIndexEntry& entry = archive.value().entries[*index];
    const QByteArrayView inner = archiveBytes.sliced(archive.value().bodyStart + entry.offset, entry.size);
    Result<WrittenMixArchive> innerWritten =
        replaceMixMember(inner, std::vector<quint32>(ids.begin() + 1, ids.end()), bytes, key);
    if (!innerWritten)
        return innerWritten.error();
    Result<WrittenMixArchive> outer =
        replaceMixEntry(archiveBytes, archive.value(), ids.front(), innerWritten.value().bytes);
    // A header made plain at any depth has to reach the caller, so the flags of both levels are
    // joined.
    if (outer)
        outer.value().madeHeaderPlain = outer.value().madeHeaderPlain || innerWritten.value().madeHeaderPlain;
    return outer;
}

Result<QByteArray> readMixMemberFile(const MixMemberPath& path, std::vector<quint32>* ids, const MixPublicKey& key)
{
    const Result<MixFile> file = MixFile::open(path.archivePath);
    if (!file)
        return file.error();
    return readMixMember(file.value(), path.members, ids, key);
}

Result<QByteArray> readMixArchiveFile(const QString& path, FileSnapshot* snapshot)
{
    struct stat status {};
    const Result<UniqueFd> opened = openRegularFile(path, &status);
    if (!opened)
        return opened.error();
    // The stamp is taken before the bytes are read, so a write during the read cannot give old
    // bytes a newer stamp.
    const std::optional<FileStamp> stamp = FileSnapshot::stampOfOpenFile(opened.value().get());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (qint64(status.st_size) > kMaxMixArchiveBytes)
        return Error{
            ErrorCode::FileTooLarge,
            QStringLiteral("the archive is larger than the %1 bytes the program writes back").arg(kMaxMixArchiveBytes)};
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    const FullRead got = readFullyAt(opened.value().get(), bytes.data(), bytes.size(), 0);
    if (got.error != 0)
        return systemError(QStringLiteral("cannot read"), path, got.error);
    // The file may have shrunk since its size was taken; the unfilled tail of the buffer is cut
    // off.
    bytes.truncate(got.bytes);
    if (snapshot)
        *snapshot = FileSnapshot::of(stamp, bytes);
    return bytes;
}

Failure saveMixMember(const MixMemberPath& path, QByteArrayView bytes, bool* madeHeaderPlain, MetadataLosses* lost,
                      const FileSnapshot* expected, FileSnapshot* written, const MixPublicKey& key)
{
    FileSnapshot read;
    const Result<QByteArray> archive = readMixArchiveFile(path.archivePath, &read);
    if (!archive)
        return archive.error();
    // The archive as this save read it must still be what the caller saw; the atomic save checks it again
    // under its lock against what was read here.
    // A snapshot of the stamp only (taken where the open read the index and the entry alone) is held
    // against the stamp, any other against the bytes.
    const bool unchanged = !expected || !expected->exists() ||
                           (expected->contentHash().isEmpty() ? read.stamp() == expected->stamp()
                                                              : read.contentHash() == expected->contentHash());
    if (!unchanged)
        return Error{ErrorCode::ChangedOutside,
                     QStringLiteral("another program changed the archive since it was opened")};
    // The names are resolved against the bytes just read. The entry's old content is dropped; the
    // walk serves to fill ids and to fail early on a missing member.
    std::vector<quint32> ids;
    {
        const MixBytes source(archive.value());
        const Result<QByteArray> found = readMixMember(source, path.members, &ids, key);
        if (!found)
            return found.error();
    }
    const Result<WrittenMixArchive> replaced = replaceMixMember(archive.value(), ids, bytes, key);
    if (!replaced)
        return replaced.error();
    // Set before the write, so it may be true even when the save then fails.
    if (madeHeaderPlain)
        *madeHeaderPlain = replaced.value().madeHeaderPlain;
    return writeFileAtomically(path.archivePath, replaced.value().bytes, read, lost, written);
}

} // namespace quorvel
