#pragma once

#include <QFont>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QTextLayout;

// The lines a text wraps into at a width, as a word-wrapped label wraps it (at spaces, a word longer than
// the width on a line of its own, a line feed starting a new line, carriage returns and tabs taken for
// spaces), up to a number of lines; the text after them is never laid out. After a change of the text only
// the lines from the one before the change on are wrapped again, until a line starts where one started
// before: wrapping is greedy, so from there on the lines are the old ones. An edit in an entry of any
// length therefore costs a few lines.
class WrappedLines {
public:
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        // Laid out from the line's start on; its first line is this line.
        std::unique_ptr<QTextLayout> layout;
    };

    WrappedLines();
    ~WrappedLines();
    WrappedLines(WrappedLines&&) noexcept;
    WrappedLines& operator=(WrappedLines&&) noexcept;

    // Wraps text at width pixels into at most maxLines lines, drawn on device; answers the first and one
    // past the last line whose text or place changed (an empty range when none did).
    std::pair<int, int> wrap(const QString& text, const QFont& font, int width, int maxLines,
                             QPaintDevice* device = nullptr);
    void clear();

    const std::vector<Line>& lines() const { return m_lines; }
    // Where the last line ends: the length of the text shown.
    qsizetype shownLength() const;

private:
    Line wrapLine(qsizetype start) const;

    QString m_text;
    QFont m_font;
    int m_width = -1;
    int m_maxLines = -1;
    QPaintDevice* m_device = nullptr;
    std::vector<Line> m_lines;
};
