/*
 * Presents the document's entries to Qt views as a flat, one-column list. It keeps no copy: rows
 * and texts are read from the document on request, so the document must outlive the model. The
 * document's signals are passed on as model notifications, which keep views in step.
 */
#include "StringTableModel.h"

#include "TableDocument.h"

StringTableModel::StringTableModel(const TableDocument& document, QObject* parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    connect(&document, &TableDocument::entryChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    });
    // Qt needs the begin call before the row count changes and the end call after it, so the
    // document must emit both signals of a pair around each change.
    connect(&document, &TableDocument::entryAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(&document, &TableDocument::entryInserted, this, [this] { endInsertRows(); });
    connect(&document, &TableDocument::entryAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&document, &TableDocument::entryRemoved, this, [this] { endRemoveRows(); });
    // One reset for a whole new table, which is what keeps a load of the largest table quick.
    connect(&document, &TableDocument::aboutToBeReset, this, [this] { beginResetModel(); });
    connect(&document, &TableDocument::tableReset, this, [this] { endResetModel(); });
    // The same bytes read as other characters: every row's text changes, none moves.
    connect(&document, &TableDocument::codePageChanged, this, [this] {
        // With no rows the last index would be row -1, which is invalid.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
    });
}

QModelIndex StringTableModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= m_document.count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

int StringTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_document.count();
}

QVariant StringTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole) {
        const QByteArray& entry = m_document.table().entry(index.row());
        // The entry is cut as bytes before conversion, so a very long one costs little to show;
        // qMin keeps first() within a shorter entry.
        return m_document.codePage().toShownText(QByteArrayView(entry).first(qMin(entry.size(), kMaxShownChars)));
    }
    return {};
}
