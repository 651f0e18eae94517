/*
 * Reads byte ranges of an archive from memory, from an open file or from a stretch of another
 * source. Each read checks its range against its own source's size first, so a bad offset or
 * length ends in ReadPastEnd before a buffer is made. A slice then shifts the offset and asks its
 * parent, which checks again.
 */
#include "mix/MixSource.h"

#include "files/FileError.h"
#include "files/PathTarget.h"
#include "files/ReadFully.h"

#include <sys/stat.h>

namespace quorvel {
namespace {

Error pastTheEnd()
{
    return Error{ErrorCode::ReadPastEnd, QStringLiteral("the archive ends before the bytes its index names")};
}

// Compares with size - offset because offset + length could overflow. With size 100, offset 90
// allows length 10 but not 11, and offset 100 only 0.
bool within(qint64 offset, qint64 length, qint64 size)
{
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

} // namespace

Result<QByteArray> MixBytes::read(qint64 offset, qint64 length) const
{
    if (!within(offset, length, m_bytes.size()))
        return pastTheEnd();
    return m_bytes.sliced(offset, length).toByteArray();
}

Result<MixFile> MixFile::open(const QString& path)
{
    struct stat status {};
    Result<UniqueFd> opened = openRegularFile(path, &status);
    if (!opened)
        return opened.error();
    return MixFile(std::move(opened).value(), qint64(status.st_size), path);
}

MixFile::MixFile(UniqueFd file, qint64 size, QString path)
    : m_file(std::move(file))
    , m_size(size)
    , m_path(std::move(path))
{
}

Result<QByteArray> MixFile::read(qint64 offset, qint64 length) const
{
    if (!within(offset, length, m_size))
        return pastTheEnd();
    QByteArray bytes(length, Qt::Uninitialized);
    const FullRead got = readFullyAt(m_file.get(), bytes.data(), length, offset);
    if (got.error != 0)
        return systemError(QStringLiteral("cannot read"), m_path, got.error);
    // The size dates from open, so a file shortened since then passes the range check and comes up
    // short here.
    if (got.bytes != length)
        return pastTheEnd();
    return bytes;
}

Result<QByteArray> MixSlice::read(qint64 offset, qint64 length) const
{
    if (!within(offset, length, m_size))
        return pastTheEnd();
    return m_parent.read(m_offset + offset, length);
}

} // namespace quorvel
