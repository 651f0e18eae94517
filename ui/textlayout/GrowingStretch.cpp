/*
 * Guesses a count from the width, then doubles it until the callback is content.
 */
#include "textlayout/GrowingStretch.h"

#include <algorithm>

void layOutGrowingStretch(qreal width, qreal averageCharWidth, qreal guessFactor, qsizetype fewest,
                          const std::function<bool(qsizetype count)>& layOutStretch)
{
    const qreal average = std::max<qreal>(1, averageCharWidth);
    qsizetype count = std::max(fewest, qsizetype(width / average * guessFactor));
    // The callback must accept a count past the text's end, or this never stops.
    while (!layOutStretch(count))
        count *= 2;
}
