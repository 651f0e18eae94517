#pragma once

#include "Error.h"
#include "files/UniqueFd.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvel {

// The bytes of an archive, read a piece at a time: the reader takes the header and the index, then only
// the entry it is asked for, so a table opens from a large archive without the rest being read.
class MixSource {
public:
    virtual ~MixSource() = default;
    virtual qint64 size() const = 0;
    // Exactly length bytes from offset on; fails where they are not all there or cannot be read.
    virtual Result<QByteArray> read(qint64 offset, qint64 length) const = 0;
};

// An archive held in memory; the view must outlive the source.
class MixBytes final : public MixSource {
public:
    explicit MixBytes(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    Result<QByteArray> read(qint64 offset, qint64 length) const override;

private:
    QByteArrayView m_bytes;
};

// An archive in a regular file, kept open while the source lives.
class MixFile final : public MixSource {
public:
    // Fails as openRegularFile does (PathTarget.h).
    static Result<MixFile> open(const QString& path);

    qint64 size() const override { return m_size; }
    Result<QByteArray> read(qint64 offset, qint64 length) const override;
    int descriptor() const { return m_file.get(); }

private:
    MixFile(UniqueFd file, qint64 size, QString path);

    UniqueFd m_file;
    qint64 m_size;
    QString m_path;
};

// An entry of another source, as an archive of its own (one inside another).
class MixSlice final : public MixSource {
public:
    // The parent must outlive the slice; offset and size lie within it.
    MixSlice(const MixSource& parent, qint64 offset, qint64 size)
        : m_parent(parent)
        , m_offset(offset)
        , m_size(size)
    {
    }
    qint64 size() const override { return m_size; }
    Result<QByteArray> read(qint64 offset, qint64 length) const override;

private:
    const MixSource& m_parent;
    qint64 m_offset;
    qint64 m_size;
};

} // namespace quorvel
