#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

#include <sys/stat.h>

namespace quorvel {

// The parts of a file's metadata a save carries over from the file it replaces.
enum class MetadataKind {
    Owner,
    Group,
    ModeBits, // permissions with the setuid, setgid and sticky bits
    AccessControlList,
    ExtendedAttribute,
};

// One part a save could not carry over, and why.
struct MetadataLoss {
    MetadataKind kind;
    QString what;   // e.g. "the group 1000", "the extended attribute user.origin"
    QString reason; // the system's reason, e.g. "Operation not permitted"
};
using MetadataLosses = QList<MetadataLoss>;

// "the owner 1000 (Operation not permitted); the group ...": for the editor's message and the CLI's
// warning. Empty for no losses.
QString describeLosses(const MetadataLosses& losses);

// Owner, group, mode, POSIX ACL and extended attributes of a file, read from the file a save is about to
// replace and put on the file that replaces it. The ACL goes through libacl and the attributes through the
// *xattr calls; the ACL's own attributes (system.posix_acl_*) are left to libacl.
class FileMetadata {
public:
    // Reads what path has; status is its lstat. What cannot be read (a file system without attributes) is
    // taken as absent: the new file then has none either.
    static FileMetadata read(const QByteArray& path, const struct stat& status);

    // Puts it all on the open file fd, as far as this user may, and says what it could not.
    MetadataLosses applyTo(int fd) const;

    FileMetadata(FileMetadata&&) noexcept;
    FileMetadata& operator=(FileMetadata&&) noexcept;
    ~FileMetadata();

private:
    FileMetadata() = default;

    struct AclDeleter {
        void operator()(void* acl) const;
    };

    uid_t m_owner = 0;
    gid_t m_group = 0;
    mode_t m_mode = 0;
    // Only an ACL beyond what the mode bits say; null for none.
    std::unique_ptr<void, AclDeleter> m_accessAcl;
    QList<std::pair<QByteArray, QByteArray>> m_attributes;
};

} // namespace quorvel
