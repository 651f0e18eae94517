#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

// Paints a row of the entry list: the entry's index from 0 (the number the games and the command line use),
// right-aligned in a gutter as wide as the table's largest index needs in the list's font, then the entry's
// text. The text is cut where the row ends and never elided: a "…" would look like the "..." that many
// entries end with, and would show a character the entry does not hold.
class EntryItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Pixels before the index, and between the index and the text.
    static constexpr int kGutterMargin = 3;
    static constexpr int kGutterGap = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The gutter's width, margin and gap included, for a list of rows entries: room for the digits of the
    // last index.
    static int gutterWidth(const QFontMetrics& metrics, int rows);
};
