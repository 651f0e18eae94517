#pragma once

#include <QFont>
#include <QRawFont>
#include <QStyledItemDelegate>

#include <cstddef>
#include <cstdint>
#include <vector>

class QFontMetrics;

// Paints a row of the entry list: the entry's index from 0 (the number the games and the command line use),
// right-aligned in a gutter as wide as the table's largest index needs in the list's font, then the entry's
// text. The text is cut where the row ends and never elided: a "…" would look like the "..." that many
// entries end with, and would show a character the entry does not hold. Only the text from its start to the
// list's right edge (and a little past) is laid out, so that a row costs about the same whatever its entry
// holds beyond what the row shows.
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

private:
    // The part of a row's text the style is given: from its start to at least shownWidth pixels and a
    // little past, where that is shorter than the whole text, and what the style needs of the rest to draw
    // the shown part where it draws it in the whole text.
    QString shownPart(const QString& text, const QFont& font, qreal shownWidth) const;

    // Which characters a font's own face lacks, so that another font draws them; each character is asked
    // once, since a cut row asks it of every character past the cut on every paint.
    enum : std::uint8_t { kNotAsked, kHeld, kLacked };
    struct LackedCharacters {
        QFont font;
        QRawFont face;
        // By UTF-16 code unit: kNotAsked, kHeld or kLacked.
        std::vector<std::uint8_t> lacked;

        bool lacks(char16_t ch);
    };
    LackedCharacters& lackedCharacters(const QFont& font) const;

    // The fonts asked about last.
    static constexpr std::size_t kFontsKnown = 4;
    // Every UTF-16 code unit.
    static constexpr std::size_t kCodeUnits = 0x10000;
    mutable std::vector<LackedCharacters> m_lackedByFont;
};
