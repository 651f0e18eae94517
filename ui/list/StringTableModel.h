#pragma once

#include <QAbstractListModel>

class TableDocument;

// The list model over the document's entries: the list shows the entries themselves, no second copy
// exists, and texts are made from the bytes through the code page only when the view asks for a row. It
// follows the document's signals; the document must outlive it.
class StringTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The list shows at most this many characters of an entry: no window is wide enough for more, and
    // eliding an entry of millions of characters on every repaint would stall the list while it scrolls past.
    static constexpr qsizetype kMaxShownChars = 4096;

    // The entry's marks (TableDocument::marks) as quorvel::EntryMarks. The list shows them through the
    // standard roles, so that any delegate draws them: a tinted background for a changed entry, red
    // text for a problem, grey text for an untranslated entry, italics for one the reference lacks.
    // For screen readers, Qt::AccessibleDescriptionRole gives the entry's index from 0 and then its marks
    // in words: "entry 3, changed, problem".
    static constexpr int EntryMarksRole = Qt::UserRole + 1;

    explicit StringTableModel(const TableDocument& document, QObject* parent = nullptr);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const TableDocument& m_document;
};
