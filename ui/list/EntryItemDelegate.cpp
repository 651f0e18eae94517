#include "list/EntryItemDelegate.h"

#include "textlayout/GrowingStretch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <bitset>

namespace {

// The characters measured at first for the shown width, as a multiple of the width in average characters:
// enough for ordinary text at once; narrow text takes another, doubled, step.
constexpr qreal kFirstGuessFactor = 1.25;
constexpr qsizetype kFewestMeasured = 16;
// How far past the list's right edge the text handed to the style reaches, in the font's widest
// characters: the characters at the cut may shape differently without those after them (a ligature, a
// glyph reaching past its advance, as italics do), and only characters out of sight may.
constexpr int kCutMarginChars = 2;

int decimalDigits(int value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Never cuts between the two halves of a surrogate pair.
qsizetype endOutsidePair(const QString& text, qsizetype end)
{
    return end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate() ? end + 1 : end;
}

} // namespace

EntryItemDelegate::LackedCharacters& EntryItemDelegate::lackedCharacters(const QFont& font) const
{
    // The list paints with its font and that font in italics.
    auto known = std::find_if(m_lackedByFont.begin(), m_lackedByFont.end(),
                              [&font](const LackedCharacters& characters) { return characters.font == font; });
    if (known != m_lackedByFont.end())
        return *known;
    if (m_lackedByFont.size() >= kFontsKnown)
        m_lackedByFont.erase(m_lackedByFont.begin());
    m_lackedByFont.push_back({font, QRawFont::fromFont(font), std::vector<std::uint8_t>(kCodeUnits, kNotAsked)});
    return m_lackedByFont.back();
}

bool EntryItemDelegate::LackedCharacters::lacks(char16_t ch)
{
    std::uint8_t& known = lacked[ch];
    if (known == kNotAsked)
        known = face.supportsCharacter(QChar(ch)) ? kHeld : kLacked;
    return known == kLacked;
}

QString EntryItemDelegate::shownPart(const QString& text, const QFont& font, qreal shownWidth) const
{
    const QFontMetricsF metrics(font);
    const qreal needed = std::max<qreal>(0, shownWidth) + kCutMarginChars * metrics.maxWidth();
    qsizetype cut = text.size();
    layOutGrowingStretch(needed, metrics.averageCharWidth(), kFirstGuessFactor, kFewestMeasured, [&](qsizetype count) {
        if (count >= text.size())
            return true;
        const qsizetype end = endOutsidePair(text, count);
        if (metrics.horizontalAdvance(text.first(end)) < needed)
            return false;
        cut = end;
        return true;
    });
    if (cut == text.size())
        return text;
    // The row's one line is as tall as the tallest font it draws with, and that height places the text
    // vertically in the row: the characters past the cut that the font lacks, drawn by another font, stay
    // (each once, out of sight past the cut), so that the text sits where the whole text would put it.
    QString shown = text.first(cut);
    LackedCharacters& fontCharacters = lackedCharacters(font);
    std::bitset<kCodeUnits> kept;
    for (qsizetype i = cut; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isSurrogate()) {
            // No page the editor reads gives one; such a text is handed over whole.
            return text;
        }
        if (fontCharacters.lacks(ch.unicode()) && !kept.test(ch.unicode())) {
            kept.set(ch.unicode());
            shown += ch;
        }
    }
    return shown;
}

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
    // The style lays out all the text it is given, which costs as much as the text is long: it gets the
    // text from its start to the list's right edge, which is all a row shows.
    const auto* view = qobject_cast<const QAbstractItemView*>(item.widget);
    const int shownRight = view ? view->viewport()->width() : item.rect.right() + 1;
    item.text = shownPart(item.text, item.font, shownRight - item.rect.left());
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
}

QSize EntryItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width() + gutterWidth(option.fontMetrics, index.model()->rowCount()), text.height()};
}
