#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <optional>

class QString;

namespace quorvel {

// What the file system says of a file without reading it.
struct FileStamp {
    qint64 size = 0;
    // The last change of the bytes, in nanoseconds since the epoch. File systems keep it only as finely as
    // their clock ticks (some to the second), so two writes of the same size can leave the same stamp.
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // False for a folder, device, pipe or socket that has taken the file's place.
    bool regularFile = true;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// How the file at a path stands against a snapshot taken of it earlier.
enum class DiskChange {
    None,     // the same bytes, even if the file was touched or written anew with them
    Modified, // other bytes, or no longer a regular file
    Removed,  // nothing at the path any more
};

struct DiskCheck;

// What a file was when the program last read or wrote it: its stamp and a hash of its bytes, so that a later
// look tells whether another program changed it since. The hash catches what the stamp cannot: a write of
// the same size within one tick of the file system's clock.
class FileSnapshot {
public:
    // Of no file at all.
    FileSnapshot() = default;

    // The file at path as the file system describes it now, holding bytes: what was just read from it or
    // written to it. Of no file when there is none at path any more.
    static FileSnapshot ofBytes(const QString& path, QByteArrayView bytes);
    // A file of that stamp holding bytes; of no file without a stamp. A reader takes the stamp before it
    // reads: a change after the look then shows as a new stamp, one before it as other bytes.
    static FileSnapshot of(std::optional<FileStamp> stamp, QByteArrayView bytes);
    // The same snapshot, handing each block of bytes (in order, all of them, once) to alsoRead right after
    // it is hashed, while it is still in the processor's cache: a second look at bytes this large costs
    // about as much as the hash itself when it reads them from memory again.
    static FileSnapshot of(std::optional<FileStamp> stamp, QByteArrayView bytes,
                           const std::function<void(QByteArrayView block)>& alsoRead);
    // A file of that stamp whose bytes were not read, too large to hash on every open (an archive a table is
    // read from): a later check compares the stamp alone, which misses only a write of the same size
    // within one tick of the file system's clock. Of no file without a stamp.
    static FileSnapshot ofStampOnly(std::optional<FileStamp> stamp);
    // The file system's stamp of the file at path (links followed), or nothing when there is none.
    static std::optional<FileStamp> stampAt(const QString& path);
    // The stamp of the file open as descriptor, or nothing when the system cannot tell it.
    static std::optional<FileStamp> stampOfOpenFile(int descriptor);

    // Looks at the file at path now and compares it with this snapshot. Reads the file whole unless its
    // stamp already tells (another size, no regular file, no file); never blocks on a pipe or device, whose
    // place it only takes note of. A file that cannot be read counts as unchanged while its stamp is.
    DiskCheck check(const QString& path) const;

    bool exists() const { return m_stamp.has_value(); }
    const std::optional<FileStamp>& stamp() const { return m_stamp; }
    // XXH3-128 of the bytes (not made to withstand a crafted file); empty where they were not read.
    const QByteArray& contentHash() const { return m_contentHash; }

    friend bool operator==(const FileSnapshot&, const FileSnapshot&) = default;

private:
    FileSnapshot(std::optional<FileStamp> stamp, QByteArray contentHash);

    std::optional<FileStamp> m_stamp;
    QByteArray m_contentHash;
    bool m_stampOnly = false;
};

struct DiskCheck {
    DiskChange change = DiskChange::None;
    // The file as it stands now, as far as the check needed to look (see FileSnapshot::contentHash).
    FileSnapshot current;
};

} // namespace quorvel
