#pragma once

#include "tooltip/WrappedLines.h"

#include <QLabel>

#include <limits>

// A label whose width stays as set and whose height follows its text, word-wrapped at that width: after
// setText(), a new width or a new font, height() is the height of the wrapped text. It may be told to show
// no more than a number of lines, and then lays out no more of the text than those. A new text is wrapped
// again only from the line before its first change until the lines meet the old ones, and only those lines
// are painted again, so a key in an entry of any length costs a few lines.
class WrapLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int kAllLines = std::numeric_limits<int>::max();

    explicit WrapLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that the height follows; call it through a WrapLabel. The text shown is the
    // whole text or, with maxLines, its start that fills that many lines.
    void setText(const QString& text, int maxLines = kAllLines);
    // The text shown, as QLabel::text(); call it through a WrapLabel.
    QString text() const;
    // Whether the text shown is all of the text given.
    bool showsWholeText() const { return m_lines.shownLength() >= m_text.size(); }
    // Sets the width in pixels; the height follows.
    void setWidth(int width);
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Wraps the text again and repaints what changed.
    void rewrap();
    void fitHeight();
    int heightOf(const WrappedLines& lines) const;
    qreal lineStep() const;

    QString m_text;
    int m_maxLines = kAllLines;
    WrappedLines m_lines;
};
