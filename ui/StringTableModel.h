#pragma once

#include "CodePage.h"
#include "StringTable.h"

#include <QAbstractListModel>

// The list model over the editor's string table. The model owns the table, so the list shows the entries
// themselves and no second copy exists; texts are made from the bytes through the code page only when the
// view asks for a row.
class StringTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit StringTableModel(const quorvel::CodePage& codePage, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const quorvel::StringTable& table() const { return m_table; }
    const quorvel::CodePage& codePage() const { return m_codePage; }

    // The text of entry row, as the windows show it. Precondition: 0 <= row < table().count().
    QString text(int row) const;

    // Precondition: 0 <= row < table().count().
    void setEntry(int row, QByteArrayView bytes);
    // False, changing nothing, when the table is full.
    bool append(QByteArrayView bytes);
    // Precondition: 0 <= row < table().count().
    void remove(int row);
    // Replaces the whole table in one reset, which is what keeps a load of the largest table quick.
    void setTable(quorvel::StringTable table);

private:
    quorvel::CodePage m_codePage;
    quorvel::StringTable m_table;
};
