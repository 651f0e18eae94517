#pragma once

#include "Error.h"
#include "mix/MixKey.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace quorvel {

class MixSource;

// The two forms of an archive's header.
enum class MixHeaderForm {
    // Tiberian Dawn's: the entry count (16 bits), the body's size (32 bits), then the index.
    Plain,
    // Red Alert's: a zero word and a word of flags first; then the plain header, encrypted when flagged.
    Flagged,
};

// The flags word of the flagged form.
inline constexpr quint16 kMixChecksumFlag = 0x0001;  // a SHA-1 of the body follows it
inline constexpr quint16 kMixEncryptedFlag = 0x0002; // the header and index are encrypted
// The SHA-1 the checksum flag adds after the body.
inline constexpr int kMixChecksumBytes = 20;
// One index entry: id, offset from the body's start, size, each 32 bits little-endian.
inline constexpr int kMixIndexEntryBytes = 12;
// The count (16 bits) and the body's size (32 bits) before the index.
inline constexpr int kMixPlainHeaderBytes = 6;
// The zero word and the flags word of the flagged form.
inline constexpr int kMixFlagsBytes = 4;
// The most entries the 16-bit signed count holds.
inline constexpr int kMaxMixEntries = 32767;

struct MixIndexEntry {
    quint32 id = 0;
    quint32 offset = 0; // from the body's start
    quint32 size = 0;

    friend bool operator==(const MixIndexEntry&, const MixIndexEntry&) = default;
};

// An archive's header and index, as read; the entries' bytes stay in the source.
struct MixArchive {
    MixHeaderForm form = MixHeaderForm::Plain;
    quint16 flags = 0;                  // the flagged form's flags word, 0 for the plain form
    qint64 bodyStart = 0;               // where the body starts in the archive
    quint32 bodySize = 0;               // the body's size as the header gives it
    qint64 archiveSize = 0;             // the whole archive's bytes
    std::vector<MixIndexEntry> entries; // in the order the index holds them

    bool checksummed() const { return form == MixHeaderForm::Flagged && (flags & kMixChecksumFlag); }
    bool encrypted() const { return form == MixHeaderForm::Flagged && (flags & kMixEncryptedFlag); }
    // The index's entry of that id (the first, should the index hold it twice), or nothing.
    std::optional<std::size_t> find(quint32 id) const;
};

// Reads the header and index of the archive, refusing a damaged one with a reason: an index or entry that
// lies past the file's end, entries that overlap, a count the file cannot hold, a checksum that does not
// match (checked only where the header flags one: the whole body is read for it, a piece at a time).
// Nothing is read outside the source. An encrypted header is opened with key.
Result<MixArchive> readMixArchive(const MixSource& source, const MixPublicKey& key = MixPublicKey::games());

// Whether the bytes read as an archive without fault; used to tell an archive inside another.
bool isMixArchive(const MixSource& source, const MixPublicKey& key = MixPublicKey::games());

// The bytes of the index's entry at position index.
Result<QByteArray> readMixEntry(const MixSource& source, const MixArchive& archive, std::size_t index);

// An archive written anew.
struct WrittenMixArchive {
    QByteArray bytes;
    // The archive's header had been encrypted and is now written plain, which both games read.
    bool madeHeaderPlain = false;
};

// The archive (whole, in archiveBytes, as read into archive) with the entry of id replaced by bytes: every
// other entry's bytes, and any bytes between and after them, kept as they were and where they were in the
// body's order; the index sorted as the games' lookup needs; the form and the flags kept, but for the
// encrypted flag: the header is written plain. The checksum is computed anew where flagged. Fails where no
// entry, or more than one, has that id, or the archive would outgrow its 32-bit offsets.
Result<WrittenMixArchive> replaceMixEntry(QByteArrayView archiveBytes, const MixArchive& archive, quint32 id,
                                          QByteArrayView bytes);

// One entry of a new archive.
struct NewMixEntry {
    quint32 id;
    QByteArray bytes;
};

// A new archive of the entries, their bytes in the given order, the index sorted as the games' lookup
// needs: the plain form, or the flagged one with a checksum. Fails on an id given twice, more entries than
// the count holds, or a body past 32-bit offsets.
Result<QByteArray> createMixArchive(const std::vector<NewMixEntry>& entries, bool withChecksum = false);

// Orders index entries as both games binary-search them: by id compared as a signed 32-bit number.
void sortMixIndex(std::vector<MixIndexEntry>& entries);

} // namespace quorvel
