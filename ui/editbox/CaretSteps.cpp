#include "editbox/CaretSteps.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// How far on each side of the position the steps look; far longer than any grapheme, and than the words
// of the entries.
constexpr int kStepReach = 256;

// A stretch of the text around a position, cut where no surrogate pair is split.
struct Stretch {
    int start;
    QTextLayout layout;
};

Stretch stretchAround(const QString& text, int position)
{
    const int size = int(text.size());
    int start = std::max(0, position - kStepReach);
    int end = std::min(size, position + kStepReach);
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    if (end < size && end > 0 && text.at(end - 1).isHighSurrogate())
        ++end;
    return {start, QTextLayout(text.mid(start, end - start))};
}

} // namespace

int nextCharacterPosition(const QString& text, int position)
{
    if (position >= text.size())
        return int(text.size());
    Stretch stretch = stretchAround(text, position);
    return stretch.start + stretch.layout.nextCursorPosition(position - stretch.start);
}

int previousCharacterPosition(const QString& text, int position)
{
    if (position <= 0)
        return 0;
    Stretch stretch = stretchAround(text, position);
    return stretch.start + stretch.layout.previousCursorPosition(position - stretch.start);
}

int nextWordPosition(const QString& text, int position)
{
    if (position >= text.size())
        return int(text.size());
    Stretch stretch = stretchAround(text, position);
    return stretch.start + stretch.layout.nextCursorPosition(position - stretch.start, QTextLayout::SkipWords);
}

int previousWordPosition(const QString& text, int position)
{
    if (position <= 0)
        return 0;
    Stretch stretch = stretchAround(text, position);
    return stretch.start + stretch.layout.previousCursorPosition(position - stretch.start, QTextLayout::SkipWords);
}

std::pair<int, int> wordAround(const QString& text, int position)
{
    const int size = int(text.size());
    if (size == 0)
        return {0, 0};
    Stretch stretch = stretchAround(text, position);
    const int next = std::min(position + 1, size) - stretch.start;
    const int start = stretch.layout.previousCursorPosition(next, QTextLayout::SkipWords);
    int end = stretch.layout.nextCursorPosition(start, QTextLayout::SkipWords);
    while (end > position - stretch.start && end > start && text.at(stretch.start + end - 1).isSpace())
        --end;
    return {stretch.start + start, stretch.start + end};
}
