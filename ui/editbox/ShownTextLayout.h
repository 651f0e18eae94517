#pragma once

#include <QString>
#include <QTextLayout>

class QFont;

// The laid-out part of a one-line text that a box shows: from its first shown character, just enough
// characters to fill the width. Laying out only that part is what keeps a key in an entry of any length as
// cheap as one in a short entry; a line edit lays out its whole text on every change. Positions are
// indexes into the whole text.
class ShownTextLayout {
public:
    // Lays out the text from first on until at least width pixels are filled or the text ends. An input
    // method's text being composed (preedit) is shown at preeditPosition, between first and the end.
    void layOut(const QString& text, int first, qreal width, const QFont& font, int preeditPosition = -1,
                const QString& preedit = QString());
    void clear();
    bool isLaidOut() const { return m_laidOut; }

    int first() const { return m_first; }
    // One past the last character laid out.
    int end() const { return m_end; }
    // The width of what is laid out, in pixels.
    qreal width() const;
    // The caret's x for a position from first to end(), from the first character's left edge; a position
    // after the preedit's place counts the preedit in.
    qreal xOf(int position) const;
    // The caret position nearest to x, from first to end().
    int positionAt(qreal x) const;
    // The layout of text.mid(first(), end() - first()) with the preedit, for drawing.
    const QTextLayout& layout() const { return m_layout; }
    // Its index for a position of the whole text.
    int layoutIndex(int position) const;

    // The first character to show so that the text up to position just fits in width: where to start to
    // show position at the right edge. Lays out only about a width's worth of text before position.
    static int firstShowingUpTo(const QString& text, int position, qreal width, const QFont& font);

private:
    QTextLayout m_layout;
    int m_first = 0;
    int m_end = 0;
    int m_preeditPosition = -1;
    int m_preeditLength = 0;
    bool m_laidOut = false;
};
