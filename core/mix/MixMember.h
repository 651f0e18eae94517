#pragma once

#include "Error.h"
#include "files/FileMetadata.h"
#include "layouts/FileKind.h"
#include "mix/MixArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

class FileSnapshot;
class MixSource;

// A table's place inside archives, as "LOCAL.MIX:CONQUER.ENG" or "A.mix:B.MIX:CONQUER.ENG" names it: the
// archive file on disk, then the entry in it (a name or an id), then the entry in that, and so on.
struct MixMemberPath {
    QString archivePath;
    QStringList members;

    friend bool operator==(const MixMemberPath&, const MixMemberPath&) = default;
};

// The path split after its first ".mix:" (in any case) whose part before it names a regular file: nothing
// for a path that names a file itself, or has no such part.
std::optional<MixMemberPath> splitMixMemberPath(const QString& path);

// The place as the caption and the status line show it: the archive's file name, then each member, with
// " › " between them ("LOCAL.MIX › CONQUER.ENG").
QString mixMemberCaption(const MixMemberPath& path);

// The index's entry a member names: the entry whose id is the name's, else one whose id the text gives
// (mixEntryIdText's form, or "0x" and hex digits); nothing for neither.
std::optional<std::size_t> findMixMember(const MixArchive& archive, const QString& nameOrId);

// What an archive's list shows of one entry.
struct MixListedEntry {
    MixIndexEntry entry;
    std::optional<QString> name; // where the program knows it (knownMixEntryNames, or a name given)
    bool archive = false;        // an archive inside this one
    // The table's layout where the entry is a string table: recognised as one of the offset tables, or
    // under a known table's name any layout that reads.
    std::optional<FileKind> tableKind;
    int tableEntries = 0;
};

// Every entry of the archive, in the index's order, with names from knownMixEntryNames and extraNames.
// Reads every entry to recognise it.
Result<std::vector<MixListedEntry>> listMixArchive(const MixSource& source, const MixArchive& archive,
                                                   const QStringList& extraNames = {},
                                                   const MixPublicKey& key = MixPublicKey::games());

// The bytes of the member the names lead to, from the archive in source, reading its index and that entry
// only (an archive's checksum, where flagged, reads its body too). ids, when given, receives the id of each
// member on the way.
Result<QByteArray> readMixMember(const MixSource& source, const QStringList& members,
                                 std::vector<quint32>* ids = nullptr, const MixPublicKey& key = MixPublicKey::games());

// The archive whole (in archiveBytes) with the member the ids lead to replaced by bytes, each archive on
// the way rewritten as replaceMixEntry does. madeHeaderPlain tells whether an encrypted header was.
Result<WrittenMixArchive> replaceMixMember(QByteArrayView archiveBytes, const std::vector<quint32>& ids,
                                           QByteArrayView bytes, const MixPublicKey& key = MixPublicKey::games());

// The largest archive read whole (to be written back): its offsets are 32 bits, and the save holds it in
// memory about twice.
inline constexpr qint64 kMaxMixArchiveBytes = qint64(1) << 30;

// The member's bytes from the archive file, with the archive's index and the entry read only.
Result<QByteArray> readMixMemberFile(const MixMemberPath& path, std::vector<quint32>* ids = nullptr,
                                     const MixPublicKey& key = MixPublicKey::games());

// The archive file whole, and its snapshot as read, for a save into it.
Result<QByteArray> readMixArchiveFile(const QString& path, FileSnapshot* snapshot = nullptr);

// Writes the archive file anew with the member replaced, through the atomic save (AtomicWrite.h) with its
// metadata rules; expected, when given, is the archive as the caller last saw it (the save then fails with
// ErrorCode::ChangedOutside where another program changed it), written receives the snapshot of what the
// save wrote, madeHeaderPlain whether an encrypted header was written plain.
Failure saveMixMember(const MixMemberPath& path, QByteArrayView bytes, bool* madeHeaderPlain = nullptr,
                      MetadataLosses* lost = nullptr, const FileSnapshot* expected = nullptr,
                      FileSnapshot* written = nullptr, const MixPublicKey& key = MixPublicKey::games());

} // namespace quorvel
