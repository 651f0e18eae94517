#include "list/EntryItemDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

int decimalDigits(int value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

int EntryItemDelegate::gutterWidth(const QFontMetrics& metrics, int rows)
{
    // The widest digit times the number of digits: the gutter never changes with the rows in view, which a
    // proportional font would otherwise make it do.
    int widestDigit = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widestDigit = qMax(widestDigit, metrics.horizontalAdvance(QChar(digit)));
    return kGutterMargin + decimalDigits(qMax(rows - 1, 0)) * widestDigit + kGutterGap;
}

void EntryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.textElideMode = Qt::ElideNone;
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();

    // The row's background (and its selection) reaches under the index as well.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, item.widget);

    const int gutter = gutterWidth(item.fontMetrics, index.model()->rowCount());
    const QRect indexRect(item.rect.left() + kGutterMargin, item.rect.top(), gutter - kGutterMargin - kGutterGap,
                          item.rect.height());
    const bool selected = item.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(indexRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(index.row()));
    painter->restore();

    item.rect.setLeft(item.rect.left() + gutter);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
}

QSize EntryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width() + gutterWidth(option.fontMetrics, index.model()->rowCount()), text.height()};
}
