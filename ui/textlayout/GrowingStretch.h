#pragma once

#include <QtGlobal>

#include <functional>

// Lays out only as much of a long text as a width needs, a stretch at a time: layOutStretch(count) lays out
// count characters and answers whether they were enough. The first count is guessFactor times the
// characters of averageCharWidth that fill width, at least fewest; each stretch that was not enough is
// followed by one twice as long. So a text of any length costs about what a width of it does.
void layOutGrowingStretch(qreal width, qreal averageCharWidth, qreal guessFactor, qsizetype fewest,
                          const std::function<bool(qsizetype count)>& layOutStretch);
