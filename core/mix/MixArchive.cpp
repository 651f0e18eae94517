/*
 * Reads, checks and writes MIX archives: a header and index, the body that holds the entries'
 * bytes, and in some archives a SHA-1 of that body. Reading settles where the body starts
 * according to the header's form, then both forms go through one index parser that proves that
 * entries lie inside the body and do not overlap. The calls that fetch or replace an entry rely on
 * that proof, so they need the archive description that reading gave for the same bytes. Writing
 * lays out a new body first, then puts a sorted index in front of it, with entry offsets counted
 * from the body's start.
 */
#include "mix/MixArchive.h"

#include "mix/MixEntryId.h"
#include "mix/MixSource.h"

#include <QtEndian>

#include <nettle/sha1.h>

#include <algorithm>
#include <limits>

namespace quorvel {
namespace {

// The encrypted index is read in Blowfish's blocks of eight bytes, so the body starts after a whole block.
constexpr qint64 kMixCipherBlockBytes = 8;
// How much of the body one read hashes for the checksum.
constexpr qint64 kChecksumChunkBytes = qint64(1) << 20;

// The reason completes the sentence begun here, so callers pass a clause such as "it is shorter
// than a header". Failures of the source itself are passed on with their own error instead.
Error damaged(const QString& what)
{
    return Error{ErrorCode::MalformedFile, QStringLiteral("the archive is damaged: %1").arg(what)};
}

// The bytes at offset, asked of the source only where it holds them all: nothing is read past its end.
Result<QByteArray> readWithin(const MixSource& source, qint64 offset, qint64 length, const QString& shortReason)
{
    // The order matters: once offset is known to be within the source, the subtraction cannot go
    // negative, and comparing length with what is left avoids an offset + length that could
    // overflow.
    if (offset < 0 || length < 0 || offset > source.size() || length > source.size() - offset)
        return damaged(shortReason);
    return source.read(offset, length);
}

// Does no bounds check: the caller must know that four bytes follow at. The position need not be
// aligned, which the index needs, as its first entry starts at byte 6.
quint32 word32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// As word32, for two bytes. The entry count is signed in the file, so callers convert the result
// to qint16 themselves.
quint16 word16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Goes through a small array so that the file's byte order stays little-endian whatever the
// machine's is.
void appendWord32(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

void appendWord16(QByteArray& bytes, quint16 value)
{
    char word[2];
    qToLittleEndian(value, word);
    bytes.append(word, 2);
}

// Hashes a body already in memory in one go; checkChecksum makes the same digest in pieces from a
// source.
QByteArray sha1Of(QByteArrayView bytes)
{
    struct sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, size_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.data()));
    QByteArray digest(SHA1_DIGEST_SIZE, Qt::Uninitialized);
    sha1_digest(&context, SHA1_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

// Needs bodyStart, bodySize and the flags in their final state. The digest covers the body alone,
// not the header or index, and is stored right after the body.
Failure checkChecksum(const MixSource& source, const MixArchive& archive)
{
    const Result<QByteArray> stored =
        readWithin(source, archive.bodyStart + archive.bodySize, kMixChecksumBytes,
                   QStringLiteral("the checksum its header flags lies past the end of the file"));
    if (!stored)
        return stored.error();
    struct sha1_ctx context;
    sha1_init(&context);
    // Only one chunk is in memory at a time: a body of 2.5 MiB is hashed as 1, 1 and 0.5 MiB. An
    // empty body skips the loop and is compared with the digest of no bytes.
    for (qint64 at = 0; at < archive.bodySize; at += kChecksumChunkBytes) {
        const Result<QByteArray> chunk =
            source.read(archive.bodyStart + at, std::min<qint64>(kChecksumChunkBytes, archive.bodySize - at));
        if (!chunk)
            return chunk.error();
        sha1_update(&context, size_t(chunk.value().size()), reinterpret_cast<const uint8_t*>(chunk.value().data()));
    }
    QByteArray digest(SHA1_DIGEST_SIZE, Qt::Uninitialized);
    sha1_digest(&context, SHA1_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
    if (digest != stored.value())
        return damaged(QStringLiteral("the checksum does not match the body"));
    return std::nullopt;
}

// The count, body size and index from the header bytes: the plain header first, the index after it.
Result<MixArchive> parseIndex(MixArchive archive, const QByteArray& header, qint64 sourceSize)
{
    // The count is signed: a stored 0xFFFF is -1 and is refused below, before it could be turned
    // into a huge size to reserve.
    const qint16 count = qint16(word16(header, 0));
    archive.bodySize = word32(header, 2);
    archive.archiveSize = sourceSize;
    if (count < 0)
        return damaged(QStringLiteral("its entry count (%1) is negative").arg(count));
    // bodyStart is compared first so that the subtraction cannot go negative. Bytes beyond the
    // body are allowed, since a checksum or trailing data may follow it.
    if (archive.bodyStart > sourceSize || qint64(archive.bodySize) > sourceSize - archive.bodyStart)
        return damaged(QStringLiteral("its body of %1 bytes runs past the end of the file").arg(archive.bodySize));
    archive.entries.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const qsizetype at = kMixPlainHeaderBytes + qsizetype(i) * kMixIndexEntryBytes;
        const MixIndexEntry entry{word32(header, at), word32(header, at + 4), word32(header, at + 8)};
        // Added in 64 bits, because a 32-bit sum could wrap and pass: offset 0xFFFFFFF0 with size
        // 0x20 would come out as 0x10.
        if (quint64(entry.offset) + entry.size > archive.bodySize)
            return damaged(QStringLiteral("entry %1 (offset %2, %3 bytes) lies past the end of its body")
                               .arg(i)
                               .arg(entry.offset)
                               .arg(entry.size));
        archive.entries.push_back(entry);
    }
    // A sorted copy, so that the archive's entries stay in the order of the file's index.
    std::vector<MixIndexEntry> byOffset = archive.entries;
    std::sort(byOffset.begin(), byOffset.end(), [](const MixIndexEntry& a, const MixIndexEntry& b) {
        // At equal offsets the smaller entry goes first, so an empty entry may share its offset
        // with the one after it: sizes 0 and 10 at offset 40 pass, while 10 before 0 would look
        // like an overlap.
        return a.offset != b.offset ? a.offset < b.offset : a.size < b.size;
    });
    // Comparing neighbours is enough once sorted: if each entry ends before the next begins, no
    // two entries further apart can meet.
    for (std::size_t i = 1; i < byOffset.size(); ++i)
        if (quint64(byOffset[i - 1].offset) + byOffset[i - 1].size > byOffset[i].offset)
            return damaged(QStringLiteral("two entries overlap (at offset %1)").arg(byOffset[i].offset));
    return archive;
}

// Reads the fixed part first to learn the count, then the header and index together. Offsets are
// relative to the given source, which may be a slice that starts after the flags.
Result<MixArchive> readPlain(const MixSource& source)
{
    const Result<QByteArray> start =
        readWithin(source, 0, kMixPlainHeaderBytes, QStringLiteral("it is shorter than a header"));
    if (!start)
        return start.error();
    const qint16 count = qint16(word16(start.value(), 0));
    if (count < 0)
        return damaged(QStringLiteral("its entry count (%1) is negative").arg(count));
    const qint64 indexBytes = kMixPlainHeaderBytes + qint64(count) * kMixIndexEntryBytes;
    // Checked before the index is read, so a false count in a short file asks for no bytes the
    // file lacks.
    if (indexBytes > source.size())
        return damaged(QStringLiteral("the file cannot hold the index of %1 entries its header counts").arg(count));
    const Result<QByteArray> header = source.read(0, indexBytes);
    if (!header)
        return header.error();
    MixArchive archive;
    archive.form = MixHeaderForm::Plain;
    archive.bodyStart = indexBytes;
    return parseIndex(std::move(archive), header.value(), source.size());
}

// Expects the first word to be zero, as readMixArchive has found. It does not verify the checksum;
// readMixArchive does so once the form, flags and body start are set.
Result<MixArchive> readFlagged(const MixSource& source, const MixPublicKey& key)
{
    const Result<QByteArray> flagWords =
        readWithin(source, 0, kMixFlagsBytes, QStringLiteral("it is shorter than a header"));
    if (!flagWords)
        return flagWords.error();
    MixArchive archive;
    archive.form = MixHeaderForm::Flagged;
    archive.flags = word16(flagWords.value(), 2);
    if (!(archive.flags & kMixEncryptedFlag)) {
        // Without encryption, what follows the flags is laid out exactly as a plain archive, so
        // the plain reader handles it as a source of its own.
        const MixSlice rest(source, kMixFlagsBytes, source.size() - kMixFlagsBytes);
        Result<MixArchive> plain = readPlain(rest);
        if (!plain)
            return plain.error();
        plain.value().form = MixHeaderForm::Flagged;
        plain.value().flags = archive.flags;
        // The plain reader counted from the slice's start, so the body start and archive size are
        // put back in terms of the whole source. Entry offsets count from the body and need no
        // change.
        plain.value().bodyStart += kMixFlagsBytes;
        plain.value().archiveSize = source.size();
        return plain;
    }
    const qint64 keyBlockBytes = key.keyBlockBytes();
    const Result<QByteArray> keyBlock = readWithin(
        source, kMixFlagsBytes, keyBlockBytes, QStringLiteral("it ends inside the key block of its encrypted header"));
    if (!keyBlock)
        return keyBlock.error();
    const Result<QByteArray> blowfishKey = key.blowfishKey(keyBlock.value());
    if (!blowfishKey)
        return blowfishKey.error();
    const qint64 headerStart = kMixFlagsBytes + keyBlockBytes;
    // The count that tells how long the encrypted header is lies inside it, so one block is
    // decrypted alone to get it.
    const Result<QByteArray> firstBlock =
        readWithin(source, headerStart, kMixCipherBlockBytes, QStringLiteral("it ends inside its encrypted header"));
    if (!firstBlock)
        return firstBlock.error();
    const QByteArray opened = decryptMixHeader(blowfishKey.value(), firstBlock.value());
    const qint16 count = qint16(word16(opened, 0));
    if (count < 0)
        return damaged(QStringLiteral("its entry count (%1) is negative").arg(count));
    const qint64 plainBytes = kMixPlainHeaderBytes + qint64(count) * kMixIndexEntryBytes;
    // Rounded up to whole blocks: 3 entries make 6 + 36 = 42 bytes of header, which take 48
    // encrypted ones. The body starts after the padding too.
    const qint64 cipherBytes = (plainBytes + kMixCipherBlockBytes - 1) / kMixCipherBlockBytes * kMixCipherBlockBytes;
    if (cipherBytes > source.size() - headerStart)
        return damaged(QStringLiteral("the file cannot hold the index of %1 entries its header counts").arg(count));
    const Result<QByteArray> cipher = source.read(headerStart, cipherBytes);
    if (!cipher)
        return cipher.error();
    archive.bodyStart = headerStart + cipherBytes;
    // Decrypts from the first block again, since parseIndex expects the count and body size in
    // front of the index.
    return parseIndex(std::move(archive), decryptMixHeader(blowfishKey.value(), cipher.value()), source.size());
}

// Ids with the top bit set become negative: 0xFFFFFFFF is -1.
qint32 signedId(quint32 id)
{
    return qint32(id);
}

} // namespace

// Gives a position in entries, as readMixEntry takes it. The search is linear because reading does
// not require a sorted index; of entries with the same id, the first is found.
std::optional<std::size_t> MixArchive::find(quint32 id) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id)
            return i;
    return std::nullopt;
}

Result<MixArchive> readMixArchive(const MixSource& source, const MixPublicKey& key)
{
    const Result<QByteArray> first = readWithin(source, 0, 2, QStringLiteral("it is shorter than a header"));
    if (!first)
        return first.error();
    // Red Alert tells its form by a first word of zero, which Tiberian Dawn's count is in an empty archive
    // only; that one reads as the plain form where the flagged form cannot.
    Result<MixArchive> archive = word16(first.value(), 0) == 0 ? readFlagged(source, key) : readPlain(source);
    // An empty plain archive of six zero bytes comes here: the flagged reader takes four as flags
    // and finds two left, too few for a header, and the plain reader then accepts it. If both
    // fail, the flagged reader's error is the one returned.
    if (!archive) {
        if (word16(first.value(), 0) == 0 && source.size() >= kMixPlainHeaderBytes) {
            Result<MixArchive> empty = readPlain(source);
            if (empty)
                return empty;
        }
        return archive;
    }
    // Runs after the fallback above, so a wrong checksum is a failure and does not lead to a
    // second try as the plain form.
    if (archive.value().checksummed())
        if (const Failure failed = checkChecksum(source, archive.value()))
            return *failed;
    return archive;
}

// Does the full read, checksum included, so it can cost a pass over the whole body. A damaged
// archive and a failing source both give false.
bool isMixArchive(const MixSource& source, const MixPublicKey& key)
{
    return readMixArchive(source, key).ok();
}

// The index must be below entries.size(), or at() throws. The range needs no check here, as
// parseIndex has placed each entry inside the body.
Result<QByteArray> readMixEntry(const MixSource& source, const MixArchive& archive, std::size_t index)
{
    const MixIndexEntry& entry = archive.entries.at(index);
    return source.read(archive.bodyStart + entry.offset, entry.size);
}

// Orders by id as a signed number, so 0x80000000 comes before 0 and 0x7FFFFFFF last. The sort is
// stable: entries with equal ids keep their order.
void sortMixIndex(std::vector<MixIndexEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MixIndexEntry& a, const MixIndexEntry& b) { return signedId(a.id) < signedId(b.id); });
}

namespace {

// The header, index, body and checksum of an archive of that form and flags.
Result<QByteArray> writeArchive(MixHeaderForm form, quint16 flags, std::vector<MixIndexEntry> index,
                                QByteArrayView body, QByteArrayView trailing)
{
    // Both limits are checked before the count and body size are narrowed to the header's 16 and
    // 32 bits.
    if (index.size() > std::size_t(kMaxMixEntries))
        return Error{ErrorCode::Overflow, QStringLiteral("an archive holds at most %1 entries").arg(kMaxMixEntries)};
    if (quint64(body.size()) > std::numeric_limits<quint32>::max())
        return Error{ErrorCode::Overflow, QStringLiteral("the archive's body would outgrow its 32-bit offsets")};
    // Only the index records move; each carries its offset along, so the body can stay in the
    // order it was built.
    sortMixIndex(index);
    QByteArray bytes;
    const qint64 headerBytes = (form == MixHeaderForm::Flagged ? kMixFlagsBytes : 0) + kMixPlainHeaderBytes +
                               qint64(index.size()) * kMixIndexEntryBytes;
    bytes.reserve(headerBytes + body.size() + kMixChecksumBytes + trailing.size());
    if (form == MixHeaderForm::Flagged) {
        // The zero word is what tells the flagged form apart when the archive is read.
        appendWord16(bytes, 0);
        appendWord16(bytes, flags);
    }
    appendWord16(bytes, quint16(index.size()));
    appendWord32(bytes, quint32(body.size()));
    for (const MixIndexEntry& entry : index) {
        appendWord32(bytes, entry.id);
        appendWord32(bytes, entry.offset);
        appendWord32(bytes, entry.size);
    }
    bytes.append(body.data(), body.size());
    // The digest is made anew from the body being written, and goes between the body and the
    // trailing bytes.
    if (form == MixHeaderForm::Flagged && (flags & kMixChecksumFlag))
        bytes += sha1Of(body);
    bytes.append(trailing.data(), trailing.size());
    return bytes;
}

} // namespace

// Expects archive to be what was read from archiveBytes, since the slices below take its offsets
// as they are. The result is a new archive; the given bytes are not changed.
Result<WrittenMixArchive> replaceMixEntry(QByteArrayView archiveBytes, const MixArchive& archive, quint32 id,
                                          QByteArrayView bytes)
{
    const auto matches = std::count_if(archive.entries.begin(), archive.entries.end(),
                                       [id](const MixIndexEntry& entry) { return entry.id == id; });
    if (matches == 0)
        return Error{ErrorCode::FileNotFound, QStringLiteral("the archive holds no entry %1").arg(mixEntryIdText(id))};
    if (matches > 1)
        return Error{ErrorCode::MalformedFile,
                     QStringLiteral("the archive's index holds the entry twice, so the games could take either")};
    const QByteArrayView oldBody = archiveBytes.sliced(archive.bodyStart, archive.bodySize);
    // The entries in the body's order; each keeps its place, and the bytes between them are kept too.
    std::vector<std::size_t> order(archive.entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions are sorted rather than the entries, so each new offset can be stored at the
    // entry's own place in the index. The tie rule is parseIndex's, which keeps the cursor below
    // from running past an entry's offset.
    std::sort(order.begin(), order.end(), [&archive](std::size_t a, std::size_t b) {
        const MixIndexEntry& left = archive.entries[a];
        const MixIndexEntry& right = archive.entries[b];
        return left.offset != right.offset ? left.offset < right.offset : left.size < right.size;
    });
    std::vector<MixIndexEntry> index = archive.entries;
    QByteArray body;
    body.reserve(oldBody.size() - qsizetype(archive.entries[*archive.find(id)].size) + bytes.size());
    qint64 cursor = 0;
    // Copies the gap before each entry, then its content. With A at 0 (10 bytes) and B at 12 (5
    // bytes), replacing A by 20 bytes keeps the 2-byte gap and moves B to 22; the cursor follows
    // the old body, going to 10 and then 17.
    for (const std::size_t i : order) {
        const MixIndexEntry& entry = archive.entries[i];
        body.append(oldBody.sliced(cursor, entry.offset - cursor));
        // Checked before the offset is narrowed. Growth from the last entry or the tail is caught
        // by writeArchive.
        if (quint64(body.size()) > std::numeric_limits<quint32>::max())
            return Error{ErrorCode::Overflow, QStringLiteral("the archive's body would outgrow its 32-bit offsets")};
        index[i].offset = quint32(body.size());
        const QByteArrayView content = entry.id == id ? bytes : oldBody.sliced(entry.offset, entry.size);
        index[i].size = quint32(content.size());
        body.append(content);
        cursor = qint64(entry.offset) + entry.size;
    }
    body.append(oldBody.sliced(cursor));
    // The old checksum is left out of the trailing bytes, because writeArchive adds a new one.
    qint64 oldEnd = archive.bodyStart + archive.bodySize + (archive.checksummed() ? kMixChecksumBytes : 0);
    const QByteArrayView trailing = archiveBytes.sliced(std::min<qint64>(oldEnd, archiveBytes.size()));
    WrittenMixArchive written;
    // The header is written unencrypted, so the encrypted flag is cleared below and the caller is
    // told of the change. The other flags stay.
    written.madeHeaderPlain = archive.encrypted();
    Result<QByteArray> result =
        writeArchive(archive.form, quint16(archive.flags & ~kMixEncryptedFlag), std::move(index), body, trailing);
    if (!result)
        return result.error();
    written.bytes = std::move(result).value();
    return written;
}

// Entries are laid end to end in the order given, with no gaps: sizes 10 and 5 get offsets 0 and
// 10. Asking for a checksum chooses the flagged form, as the plain one has no flags to announce
// it.
Result<QByteArray> createMixArchive(const std::vector<NewMixEntry>& entries, bool withChecksum)
{
    std::vector<MixIndexEntry> index;
    QByteArray body;
    for (const NewMixEntry& entry : entries) {
        // Duplicates are refused because an id is all that identifies an entry in the index.
        if (std::any_of(index.begin(), index.end(), [&entry](const MixIndexEntry& e) { return e.id == entry.id; }))
            return Error{ErrorCode::MalformedFile,
                         QStringLiteral("two entries have the id %1").arg(mixEntryIdText(entry.id))};
        if (quint64(body.size()) + quint64(entry.bytes.size()) > std::numeric_limits<quint32>::max())
            return Error{ErrorCode::Overflow, QStringLiteral("the archive's body would outgrow its 32-bit offsets")};
        index.push_back({entry.id, quint32(body.size()), quint32(entry.bytes.size())});
        body += entry.bytes;
    }
    return writeArchive(withChecksum ? MixHeaderForm::Flagged : MixHeaderForm::Plain,
                        withChecksum ? kMixChecksumFlag : quint16(0), std::move(index), body, {});
}

} // namespace quorvel
