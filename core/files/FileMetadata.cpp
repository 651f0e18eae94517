#include "files/FileMetadata.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <optional>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quorvel {
namespace {

// Not copied as attributes: the ACL goes through libacl, and file capabilities belong to the bytes they
// were granted for, which is why the kernel drops them on any write.
bool isCopiedAttribute(const QByteArray& name)
{
    return !name.startsWith("system.posix_acl_") && name != "security.capability";
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString modeText(mode_t mode)
{
    return QStringLiteral("%1").arg(mode & kAllModeBits, 4, 8, QLatin1Char('0'));
}

// The errors that mean the file system keeps no such thing, rather than that reading it failed.
bool meansNoneKept(int error)
{
    return error == ENOTSUP || error == ENODATA;
}

QList<QByteArray> attributeNames(const QByteArray& path, int& error)
{
    error = 0;
    for (;;) {
        const ssize_t size = ::llistxattr(path.constData(), nullptr, 0);
        if (size < 0)
            error = errno;
        if (size <= 0)
            return {};
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t got = ::llistxattr(path.constData(), list.data(), list.size());
        // Another program added an attribute between the two calls: ask again.
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0) {
            error = errno;
            return {};
        }
        list.truncate(got);
        QList<QByteArray> names = list.split('\0');
        names.removeAll(QByteArray());
        return names;
    }
}

std::optional<QByteArray> attributeValue(const QByteArray& path, const QByteArray& name, int& error)
{
    error = 0;
    for (;;) {
        const ssize_t size = ::lgetxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0) {
            error = errno;
            return std::nullopt;
        }
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::lgetxattr(path.constData(), name.constData(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0) {
            error = errno;
            return std::nullopt;
        }
        value.truncate(got);
        return value;
    }
}

std::optional<QByteArray> attributeValue(int fd, const QByteArray& name)
{
    const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, Qt::Uninitialized);
    const ssize_t got = ::fgetxattr(fd, name.constData(), value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    value.truncate(got);
    return value;
}

} // namespace

QString describeLosses(const MetadataLosses& losses)
{
    if (losses.isEmpty())
        return QString();
    QStringList parts;
    for (const MetadataLoss& loss : losses)
        parts += QStringLiteral("%1 (%2)").arg(loss.what, loss.reason);
    return parts.join(QStringLiteral("; "));
}

void FileMetadata::AclDeleter::operator()(void* acl) const
{
    acl_free(acl);
}

FileMetadata::FileMetadata(FileMetadata&&) noexcept = default;
FileMetadata& FileMetadata::operator=(FileMetadata&&) noexcept = default;
FileMetadata::~FileMetadata() = default;

FileMetadata FileMetadata::read(const QByteArray& path, const struct stat& status)
{
    FileMetadata metadata;
    metadata.m_owner = status.st_uid;
    metadata.m_group = status.st_gid;
    metadata.m_mode = status.st_mode & kAllModeBits;
    if (acl_t acl = acl_get_file(path.constData(), ACL_TYPE_ACCESS)) {
        // 0: the ACL says no more than the mode bits, which are kept anyway.
        if (acl_equiv_mode(acl, nullptr) != 0)
            metadata.m_accessAcl.reset(acl);
        else
            acl_free(acl);
    } else if (!meansNoneKept(errno)) {
        metadata.m_unreadable.append(
            {MetadataKind::AccessControlList, QStringLiteral("the access control list"), systemReason(errno)});
    }
    int error = 0;
    const QList<QByteArray> names = attributeNames(path, error);
    if (error != 0 && !meansNoneKept(error))
        metadata.m_unreadable.append(
            {MetadataKind::ExtendedAttribute, QStringLiteral("the extended attributes"), systemReason(error)});
    for (const QByteArray& name : names) {
        if (!isCopiedAttribute(name))
            continue;
        if (std::optional<QByteArray> value = attributeValue(path, name, error))
            metadata.m_attributes.append({name, *value});
        // Removed in the meantime by another program is not a loss.
        else if (!meansNoneKept(error))
            metadata.m_unreadable.append({MetadataKind::ExtendedAttribute,
                                          QStringLiteral("the extended attribute %1").arg(QString::fromUtf8(name)),
                                          systemReason(error)});
    }
    return metadata;
}

MetadataLosses FileMetadata::applyTo(int fd) const
{
    MetadataLosses losses = m_unreadable;
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return {{MetadataKind::Owner, QStringLiteral("the owner, group and mode"), systemReason(errno)}};

    // The mode before the owner, while the file is still this user's to change; a change of owner or group
    // clears the setuid and setgid bits, so the mode is set once more after it.
    int modeError = 0;
    if (::fchmod(fd, m_mode) != 0)
        modeError = errno;
    if (now.st_uid != m_owner || now.st_gid != m_group) {
        if (::fchown(fd, m_owner, m_group) != 0) {
            const int error = errno;
            // A user who may not give the file away may still give it a group they are in.
            if (now.st_gid != m_group)
                ::fchown(fd, uid_t(-1), m_group);
            ::fstat(fd, &now);
            if (now.st_uid != m_owner)
                losses.append({MetadataKind::Owner, QStringLiteral("the owner %1").arg(m_owner), systemReason(error)});
            if (now.st_gid != m_group)
                losses.append({MetadataKind::Group, QStringLiteral("the group %1").arg(m_group), systemReason(error)});
        }
    }

    if (::fstat(fd, &now) == 0 && (now.st_mode & kAllModeBits) != m_mode && ::fchmod(fd, m_mode) != 0)
        modeError = errno;

    if (m_accessAcl) {
        if (acl_set_fd(fd, static_cast<acl_t>(m_accessAcl.get())) != 0)
            losses.append(
                {MetadataKind::AccessControlList, QStringLiteral("the access control list"), systemReason(errno)});
    } else if (acl_t inherited = acl_get_fd(fd)) {
        // The folder's default ACL may have given the new file entries the earlier file did not have.
        if (acl_equiv_mode(inherited, nullptr) != 0) {
            if (acl_t plain = acl_from_mode(m_mode)) {
                acl_set_fd(fd, plain);
                acl_free(plain);
            }
        }
        acl_free(inherited);
    }

    for (const auto& [name, value] : m_attributes) {
        if (attributeValue(fd, name) == value)
            continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), value.size(), 0) != 0)
            losses.append({MetadataKind::ExtendedAttribute,
                           QStringLiteral("the extended attribute %1").arg(QString::fromUtf8(name)),
                           systemReason(errno)});
    }

    // The kernel drops bits it does not let this user set (setgid for a group the user is not in) without
    // an error, so the mode is checked rather than trusted.
    if (::fstat(fd, &now) == 0 && (now.st_mode & kAllModeBits) != m_mode)
        losses.append({MetadataKind::ModeBits,
                       QStringLiteral("the mode %1 (now %2)").arg(modeText(m_mode), modeText(now.st_mode)),
                       modeError != 0 ? systemReason(modeError) : QStringLiteral("not permitted for this user")});
    return losses;
}

} // namespace quorvel
