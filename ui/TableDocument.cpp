#include "TableDocument.h"

#include "EditableEntries.h"

using quorvel::ChangeState;
using quorvel::FileKind;

namespace {

// The kind of file each save format writes, which a later load recognizes.
FileKind layoutOf(quorvel::SaveFormat format)
{
    switch (format) {
    case quorvel::SaveFormat::IngameStrings:
        return FileKind::IngameStrings;
    case quorvel::SaveFormat::AdvIngameStrings:
        return FileKind::AdvIngameStrings;
    case quorvel::SaveFormat::Text:
        break;
    }
    return FileKind::Unknown;
}

} // namespace

TableDocument::TableDocument(const quorvel::CodePage& codePage, QObject* parent)
    : QObject(parent)
    , m_codePage(codePage)
{
}

void TableDocument::setCodePage(const quorvel::CodePage& codePage)
{
    if (codePage.name() == m_codePage.name())
        return;
    m_codePage = codePage;
    emit codePageChanged();
}

QString TableDocument::text(int index) const
{
    return m_codePage.toShownText(m_table.entry(index));
}

bool TableDocument::setEntry(int index, QByteArrayView bytes)
{
    const QByteArrayView stored = quorvel::StringTable::cutAtNul(bytes);
    if (stored == QByteArrayView(m_table.entry(index)))
        return false;
    m_table.setEntry(index, stored);
    emit entryChanged(index);
    setChangeState(ChangeState::Changed);
    return true;
}

bool TableDocument::appendEntry(QByteArrayView bytes)
{
    if (m_table.isFull())
        return false;
    const int index = m_table.count();
    emit entryAboutToBeInserted(index);
    m_table.append(bytes);
    emit entryInserted(index);
    setChangeState(ChangeState::Changed);
    return true;
}

void TableDocument::removeEntry(int index)
{
    emit entryAboutToBeRemoved(index);
    m_table.remove(index);
    emit entryRemoved(index);
    setChangeState(ChangeState::Changed);
}

quorvel::Failure TableDocument::load(const QString& path, const std::function<void(FileKind)>& recognized)
{
    const std::optional<quorvel::FileStamp> stamp = quorvel::FileSnapshot::stampAt(path);
    quorvel::Result<QByteArray> read = quorvel::readFileBytes(path);
    if (!read)
        return read.error();
    QByteArray bytes = std::move(read).value();
    const FileKind kind = quorvel::recognize(bytes);
    if (recognized)
        recognized(kind);
    quorvel::Result<quorvel::StringTable> loaded = quorvel::readTable(kind, bytes);
    if (!loaded)
        return loaded.error();
    if (quorvel::Failure tooLong = checkEditableEntries(loaded.value()))
        return tooLong;
    quorvel::FileSnapshot diskState = quorvel::FileSnapshot::of(stamp, bytes);
    // The file's bytes go before the table is taken, so that the largest file is never held three times.
    bytes.clear();
    reset(std::move(loaded).value(), path, kind);
    m_diskState = std::move(diskState);
    return std::nullopt;
}

quorvel::Failure TableDocument::save(const QString& path, quorvel::SaveFormat format, quorvel::MetadataLosses* lost)
{
    // The file is written whole beside the target and put in its place only when complete, so a failure
    // leaves the earlier file as it was.
    if (quorvel::Failure failure = quorvel::saveTable(path, format, m_table, lost))
        return failure;
    // The bytes are made once more rather than read back, so that a program writing the file right after
    // this save is not taken for this save.
    m_diskState = quorvel::FileSnapshot::ofBytes(path, quorvel::writeTable(format, m_table).value());
    m_layout = layoutOf(format);
    setPath(path);
    setChangeState(ChangeState::Unchanged);
    return std::nullopt;
}

void TableDocument::reset(quorvel::StringTable table, const QString& path, FileKind layout)
{
    emit aboutToBeReset();
    m_table = std::move(table);
    m_layout = layout;
    m_diskState.reset();
    emit tableReset();
    setPath(path);
    setChangeState(ChangeState::Unchanged);
}

void TableDocument::setChangeState(ChangeState state)
{
    if (state == m_changeState)
        return;
    m_changeState = state;
    emit changeStateChanged(state);
}

void TableDocument::setPath(const QString& path)
{
    m_path = path;
    emit pathChanged(path);
}
