#include "StringTableModel.h"

using quorvel::StringTable;

namespace {

// The list shows at most this many characters of an entry: no window is wide enough for more, and eliding
// an entry of millions of characters on every repaint would stall the list while it scrolls past it.
constexpr qsizetype kListTextChars = 4096;

} // namespace

StringTableModel::StringTableModel(const quorvel::CodePage& codePage, QObject* parent)
    : QAbstractListModel(parent)
    , m_codePage(codePage)
{
}

int StringTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.count();
}

QVariant StringTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole) {
        const QByteArray& entry = m_table.entry(index.row());
        return m_codePage.toText(QByteArrayView(entry).first(qMin(entry.size(), kListTextChars)));
    }
    return {};
}

QString StringTableModel::text(int row) const
{
    return m_codePage.toText(m_table.entry(row));
}

void StringTableModel::setEntry(int row, QByteArrayView bytes)
{
    m_table.setEntry(row, bytes);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

bool StringTableModel::append(QByteArrayView bytes)
{
    if (m_table.isFull())
        return false;
    const int row = m_table.count();
    beginInsertRows(QModelIndex(), row, row);
    m_table.append(bytes);
    endInsertRows();
    return true;
}

void StringTableModel::remove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_table.remove(row);
    endRemoveRows();
}

void StringTableModel::setTable(StringTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}
