#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

#include <sys/stat.h>

namespace quorvel {

// Every permission bit of st_mode, the setuid, setgid and sticky bits included: the mode a save carries over.
inline constexpr mode_t kAllModeBits = 07777;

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
    // Reads what path has; status is its lstat. A file system without ACLs or attributes has none to keep;
    // one that has them but fails to give them is reported by applyTo as a loss.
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
    // What the earlier file had but could not be read from it, and so cannot be carried over.
    MetadataLosses m_unreadable;
};

} // namespace quorvel
