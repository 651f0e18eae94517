#include "editbox/CaretSteps.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// How far on each side of the position the steps look at first; far longer than any grapheme, and than
// most words. A step that the stretch's cut would end looks again twice as far.
constexpr int kStepReach = 256;

// A stretch of the text around a position, cut where no surrogate pair is split.
struct Stretch {
    int start;
    int end;
    QTextLayout layout;
};

Stretch stretchAround(const QString& text, int position, int reach)
{
    const int size = int(text.size());
    int start = std::max(0, position - reach);
    int end = std::min(size, position + reach);
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    if (end < size && end > 0 && text.at(end - 1).isHighSurrogate())
        ++end;
    return {start, end, QTextLayout(text.mid(start, end - start))};
}

// Whether a step's result lies on a cut of the stretch rather than on a boundary of the text itself.
bool endsAtACut(const Stretch& stretch, const QString& text, int result)
{
    return (stretch.start > 0 && result <= stretch.start) || (stretch.end < text.size() && result >= stretch.end);
}

// The step from position, taken in a stretch around it that grows until the step ends inside it.
template <typename Step> int stepFrom(const QString& text, int position, Step step)
{
    for (int reach = kStepReach;; reach *= 2) {
        Stretch stretch = stretchAround(text, position, reach);
        const int result = stretch.start + step(stretch.layout, position - stretch.start);
        if (!endsAtACut(stretch, text, result) || (stretch.start == 0 && stretch.end == text.size()))
            return result;
    }
}

} // namespace

int nextCharacterPosition(const QString& text, int position)
{
    if (position >= text.size())
        return int(text.size());
    return stepFrom(text, position, [](QTextLayout& layout, int at) { return layout.nextCursorPosition(at); });
}

int previousCharacterPosition(const QString& text, int position)
{
    if (position <= 0)
        return 0;
    return stepFrom(text, position, [](QTextLayout& layout, int at) { return layout.previousCursorPosition(at); });
}

int nextWordPosition(const QString& text, int position)
{
    if (position >= text.size())
        return int(text.size());
    return stepFrom(text, position,
                    [](QTextLayout& layout, int at) { return layout.nextCursorPosition(at, QTextLayout::SkipWords); });
}

int previousWordPosition(const QString& text, int position)
{
    if (position <= 0)
        return 0;
    return stepFrom(text, position, [](QTextLayout& layout, int at) {
        return layout.previousCursorPosition(at, QTextLayout::SkipWords);
    });
}

std::pair<int, int> wordAround(const QString& text, int position)
{
    const int size = int(text.size());
    if (size == 0)
        return {0, 0};
    for (int reach = kStepReach;; reach *= 2) {
        Stretch stretch = stretchAround(text, position, reach);
        const int next = std::min(position + 1, size) - stretch.start;
        const int start = stretch.layout.previousCursorPosition(next, QTextLayout::SkipWords);
        int end = stretch.layout.nextCursorPosition(start, QTextLayout::SkipWords);
        while (end > position - stretch.start && end > start && text.at(stretch.start + end - 1).isSpace())
            --end;
        const bool whole = stretch.start == 0 && stretch.end == size;
        if (whole ||
            (!endsAtACut(stretch, text, stretch.start + start) && !endsAtACut(stretch, text, stretch.start + end)))
            return {stretch.start + start, stretch.start + end};
    }
}
