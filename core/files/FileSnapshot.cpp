#include "files/FileSnapshot.h"

#include "files/LocalPath.h"
#include "files/ReadFully.h"
#include "files/UniqueFd.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <xxhash.h>
// On x86 the library's entry points that pick the widest vector unit the processor has (AVX2 where there
// is one) at the first call: the plain ones use SSE2 only, at about half the speed. Both give the same
// digest; other processors have only the plain ones.
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#define QUORVEL_XXH3_DISPATCH 1
#endif

namespace quorvel {
namespace {

XXH128_hash_t xxh3Of(const void* data, std::size_t size)
{
#ifdef QUORVEL_XXH3_DISPATCH
    return XXH3_128bits_dispatch(data, size);
#else
    return XXH3_128bits(data, size);
#endif
}

void xxh3Update(XXH3_state_t* state, const void* data, std::size_t size)
{
#ifdef QUORVEL_XXH3_DISPATCH
    XXH3_128bits_update_dispatch(state, data, size);
#else
    XXH3_128bits_update(state, data, size);
#endif
}

// How much of the file one read hashes.
constexpr qsizetype kHashChunkBytes = 1 << 16;
// How much of bytes in memory is hashed before another look at the same block: well inside the smallest
// second-level cache, so that the look finds it there.
constexpr qsizetype kHashBlockBytes = 1 << 14;

// The hash tells another program's write from the bytes this one read or wrote: an accident, not an attack,
// so XXH3 of 128 bits serves, at tens of GB/s where BLAKE2b hashed 0.6 GB/s (27 ms of a 16 MB table's open).
QByteArray hashOf(const XXH128_hash_t& hash)
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, hash);
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

// XXH3's streaming state, freed with it.
struct HashState {
    HashState()
        : state(XXH3_createState())
    {
        XXH3_128bits_reset(state);
    }
    ~HashState() { XXH3_freeState(state); }
    HashState(const HashState&) = delete;
    HashState& operator=(const HashState&) = delete;
    XXH3_state_t* state;
};

FileStamp stampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec);
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.regularFile = S_ISREG(status.st_mode);
    return stamp;
}

// The hash of all the open file holds and its stamp once read; false when it cannot be read to its end.
bool readWhole(int descriptor, FileStamp& stamp, QByteArray& hash)
{
    HashState hasher;
    QByteArray chunk(kHashChunkBytes, Qt::Uninitialized);
    for (;;) {
        const FullRead read = readFully(descriptor, chunk.data(), chunk.size());
        if (read.error != 0)
            return false;
        xxh3Update(hasher.state, chunk.constData(), std::size_t(read.bytes));
        if (read.bytes < chunk.size())
            break;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    // Written to while it was read: the stamp after the read belongs with the bytes hashed, or near enough
    // that the next look sees the rest of the change.
    stamp = stampOf(status);
    hash = hashOf(XXH3_128bits_digest(hasher.state));
    return true;
}

} // namespace

FileSnapshot::FileSnapshot(std::optional<FileStamp> stamp, QByteArray contentHash)
    : m_stamp(std::move(stamp))
    , m_contentHash(std::move(contentHash))
{
}

FileSnapshot FileSnapshot::ofBytes(const QString& path, QByteArrayView bytes)
{
    return of(stampAt(path), bytes);
}

FileSnapshot FileSnapshot::of(std::optional<FileStamp> stamp, QByteArrayView bytes)
{
    if (!stamp)
        return FileSnapshot();
    return FileSnapshot(stamp, hashOf(xxh3Of(bytes.data(), std::size_t(bytes.size()))));
}

FileSnapshot FileSnapshot::of(std::optional<FileStamp> stamp, QByteArrayView bytes,
                              const std::function<void(QByteArrayView block)>& alsoRead)
{
    // XXH3's streaming digest of the blocks is the digest of the bytes in one call.
    std::optional<HashState> hasher;
    if (stamp)
        hasher.emplace();
    for (qsizetype at = 0; at < bytes.size(); at += kHashBlockBytes) {
        const QByteArrayView block = bytes.sliced(at, qMin(kHashBlockBytes, bytes.size() - at));
        if (hasher)
            xxh3Update(hasher->state, block.data(), std::size_t(block.size()));
        alsoRead(block);
    }
    if (!hasher)
        return FileSnapshot();
    return FileSnapshot(stamp, hashOf(XXH3_128bits_digest(hasher->state)));
}

FileSnapshot FileSnapshot::ofStampOnly(std::optional<FileStamp> stamp)
{
    FileSnapshot snapshot(std::move(stamp), QByteArray());
    snapshot.m_stampOnly = snapshot.exists();
    return snapshot;
}

std::optional<FileStamp> FileSnapshot::stampAt(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(localPathBytes(path).constData(), &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

std::optional<FileStamp> FileSnapshot::stampOfOpenFile(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

DiskCheck FileSnapshot::check(const QString& path) const
{
    const std::optional<FileStamp> now = stampAt(path);
    if (!now)
        return {exists() ? DiskChange::Removed : DiskChange::None, FileSnapshot()};
    if (!exists())
        return {DiskChange::Modified, FileSnapshot(now, QByteArray())};
    // A pipe or device is never opened: opening one can block or have effects of its own.
    if (!now->regularFile || now->size != m_stamp->size)
        return {DiskChange::Modified, FileSnapshot(now, QByteArray())};
    if (m_stampOnly)
        return {*now == *m_stamp ? DiskChange::None : DiskChange::Modified, ofStampOnly(now)};

    const UniqueFd file(::open(localPathBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    FileStamp readStamp;
    QByteArray hash;
    struct stat opened {};
    // Between the look and the open the path may have come to name something else: what was opened counts.
    const bool readable = file.get() >= 0 && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
                          readWhole(file.get(), readStamp, hash);
    if (!readable)
        return {*now == *m_stamp ? DiskChange::None : DiskChange::Modified, FileSnapshot(now, QByteArray())};
    const FileSnapshot current(readStamp, hash);
    return {hash == m_contentHash ? DiskChange::None : DiskChange::Modified, current};
}

} // namespace quorvel
