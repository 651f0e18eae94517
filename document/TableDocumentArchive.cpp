// TableDocument's load and save of a table inside a MIX archive.

#include "TableDocument.h"

#include "mix/MixMember.h"

#include <QUndoStack>

using quorvel::FileKind;

namespace {

// Whether two member paths name the same entry of the same archive file.
bool sameMember(const quorvel::MixMemberPath& first, const QString& second)
{
    const std::optional<quorvel::MixMemberPath> other = quorvel::splitMixMemberPath(second);
    return other && namesSameFile(first.archivePath, other->archivePath) &&
           first.members.join(QLatin1Char(':')).compare(other->members.join(QLatin1Char(':')), Qt::CaseInsensitive) ==
               0;
}

} // namespace

QString TableDocument::diskPath() const
{
    if (const std::optional<quorvel::MixMemberPath> member = quorvel::splitMixMemberPath(path()))
        return member->archivePath;
    return path();
}

quorvel::Result<QByteArray> TableDocument::readArchiveMember(const quorvel::MixMemberPath& member)
{
    quorvel::Result<QByteArray> read = quorvel::readMixMemberFile(member);
    if (read && read.value().size() > quorvel::kMaxOpenFileBytes)
        return quorvel::Error{
            quorvel::ErrorCode::FileTooLarge,
            QStringLiteral("the entry is larger than the %1 bytes the editor opens").arg(quorvel::kMaxOpenFileBytes)};
    return read;
}

quorvel::Failure TableDocument::loadArchiveMember(const QString& path, const quorvel::MixMemberPath& member,
                                                  const std::function<void(FileKind)>& recognized)
{
    // The stamp before the read: a change after the look shows as a new stamp. The archive's bytes are not
    // hashed, which would read all of it; its stamp alone tells another program's change.
    const std::optional<quorvel::FileStamp> stamp = quorvel::FileSnapshot::stampAt(member.archivePath);
    quorvel::Result<QByteArray> read = readArchiveMember(member);
    if (!read)
        return read.error();
    return adoptTable(std::move(read).value(), path, quorvel::FileSnapshot::ofStampOnly(stamp),
                      /*mayHoldHighByte=*/true, recognized);
}

quorvel::Failure TableDocument::saveIntoArchive(const QString& path, const quorvel::MixMemberPath& member,
                                                quorvel::SaveFormat format, quorvel::MetadataLosses* lost)
{
    const quorvel::Result<QByteArray> bytes = quorvel::writeTable(format, table());
    if (!bytes)
        return bytes.error();
    // As for a file of its own: over the document's own entry the archive must still be what this document
    // last read or wrote, or what the user agreed to overwrite.
    const std::optional<quorvel::FileSnapshot>& expected = m_overwriteAsked ? m_overwriteAsked : m_diskState;
    const bool ownFile = expected && sameMember(member, this->path());
    quorvel::FileSnapshot written;
    bool madeHeaderPlain = false;
    if (quorvel::Failure failure = quorvel::saveMixMember(member, bytes.value(), &madeHeaderPlain, lost,
                                                          ownFile ? &*expected : nullptr, &written))
        return failure;
    m_overwriteAsked.reset();
    m_diskState = std::move(written);
    m_saveTarget.layout = layoutWrittenBy(format);
    m_savedArchiveHeaderPlain = madeHeaderPlain;
    recordSavedEntries();
    setPath(path);
    m_undoStack->setClean();
    return std::nullopt;
}
