#include "exchange/EntryAlignment.h"

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorvel {
namespace {

// Qt has no diff, so the alignment is made here, as patience diff makes it: the common start and end
// are kept, then the texts that occur once on each side anchor the rest (a text that stands once in both
// versions is the same entry there), and the stretches between anchors are aligned the same way. A
// stretch without such a text is aligned by a full table of common lengths when it is small enough, and
// otherwise left to pair up by position: two tables that share nothing unique are not worth seconds.
constexpr qint64 kMaxTableCells = 4'000'000; // 2000 × 2000 entries, 8 MB of 16-bit lengths

struct Stretch {
    int earlierBegin, earlierEnd, laterBegin, laterEnd;
};

using Pair = std::pair<int, int>; // an earlier entry and the later one of the same text

// The text of each entry as a number, the same number for the same text in both tables.
struct Numbered {
    std::vector<int> earlier;
    std::vector<int> later;
};

Numbered numbered(const StringTable& earlier, const StringTable& later)
{
    QHash<QByteArray, int> numbers;
    const auto numberOf = [&numbers](const QByteArray& text) {
        auto found = numbers.constFind(text);
        if (found == numbers.constEnd())
            found = numbers.insert(text, int(numbers.size()));
        return *found;
    };
    Numbered result;
    result.earlier.reserve(earlier.count());
    result.later.reserve(later.count());
    for (const QByteArray& text : earlier.entries())
        result.earlier.push_back(numberOf(text));
    for (const QByteArray& text : later.entries())
        result.later.push_back(numberOf(text));
    return result;
}

// The pairs of texts that occur once in each side of the stretch, as many as keep their order on both
// sides (the longest increasing run of earlier positions, taken in the order of the later ones).
std::vector<Pair> uniqueAnchors(const Numbered& texts, const Stretch& stretch)
{
    struct Seen {
        int earlierCount = 0, earlierAt = 0, laterCount = 0, laterAt = 0;
    };
    QHash<int, Seen> seen;
    for (int i = stretch.earlierBegin; i < stretch.earlierEnd; ++i) {
        Seen& s = seen[texts.earlier[i]];
        ++s.earlierCount;
        s.earlierAt = i;
    }
    for (int j = stretch.laterBegin; j < stretch.laterEnd; ++j) {
        const auto found = seen.find(texts.later[j]);
        if (found == seen.end())
            continue;
        ++found->laterCount;
        found->laterAt = j;
    }
    std::vector<Pair> candidates;
    for (int j = stretch.laterBegin; j < stretch.laterEnd; ++j) {
        const auto found = seen.constFind(texts.later[j]);
        if (found != seen.constEnd() && found->earlierCount == 1 && found->laterCount == 1)
            candidates.emplace_back(found->earlierAt, j);
    }
    // Patience sorting: tails[k] is the candidate ending the best run of length k + 1 found so far.
    std::vector<int> tails;
    std::vector<int> previous(candidates.size(), -1);
    for (int c = 0; c < int(candidates.size()); ++c) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), candidates[c].first,
                                            [&](int tail, int earlier) { return candidates[tail].first < earlier; });
        if (place != tails.begin())
            previous[c] = *(place - 1);
        if (place == tails.end())
            tails.push_back(c);
        else
            *place = c;
    }
    std::vector<Pair> anchors;
    for (int c = tails.empty() ? -1 : tails.back(); c >= 0; c = previous[c])
        anchors.push_back(candidates[c]);
    std::reverse(anchors.begin(), anchors.end());
    return anchors;
}

// The longest common run of the stretch, from a full table of common lengths.
void alignByTable(const Numbered& texts, const Stretch& stretch, std::vector<Pair>& kept)
{
    const int rows = stretch.earlierEnd - stretch.earlierBegin;
    const int columns = stretch.laterEnd - stretch.laterBegin;
    // length[i][j]: the longest common run of the earlier entries from i and the later ones from j.
    std::vector<std::uint16_t> length(size_t(rows + 1) * size_t(columns + 1), 0);
    const auto at = [columns](int i, int j) { return size_t(i) * size_t(columns + 1) + size_t(j); };
    for (int i = rows - 1; i >= 0; --i)
        for (int j = columns - 1; j >= 0; --j)
            length[at(i, j)] = texts.earlier[stretch.earlierBegin + i] == texts.later[stretch.laterBegin + j]
                                   ? std::uint16_t(length[at(i + 1, j + 1)] + 1)
                                   : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
    for (int i = 0, j = 0; i < rows && j < columns;) {
        if (texts.earlier[stretch.earlierBegin + i] == texts.later[stretch.laterBegin + j]) {
            kept.emplace_back(stretch.earlierBegin + i, stretch.laterBegin + j);
            ++i;
            ++j;
        } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
}

// The pairs of entries kept, in order. Stretches wait in a list rather than on the call stack, which a
// long run of nested anchors would exhaust.
std::vector<Pair> keptPairs(const Numbered& texts)
{
    std::vector<Pair> kept;
    std::vector<Stretch> waiting{{0, int(texts.earlier.size()), 0, int(texts.later.size())}};
    while (!waiting.empty()) {
        Stretch stretch = waiting.back();
        waiting.pop_back();
        while (stretch.earlierBegin < stretch.earlierEnd && stretch.laterBegin < stretch.laterEnd &&
               texts.earlier[stretch.earlierBegin] == texts.later[stretch.laterBegin])
            kept.emplace_back(stretch.earlierBegin++, stretch.laterBegin++);
        while (stretch.earlierBegin < stretch.earlierEnd && stretch.laterBegin < stretch.laterEnd &&
               texts.earlier[stretch.earlierEnd - 1] == texts.later[stretch.laterEnd - 1])
            kept.emplace_back(--stretch.earlierEnd, --stretch.laterEnd);
        if (stretch.earlierBegin == stretch.earlierEnd || stretch.laterBegin == stretch.laterEnd)
            continue;
        const std::vector<Pair> anchors = uniqueAnchors(texts, stretch);
        if (anchors.empty()) {
            if (qint64(stretch.earlierEnd - stretch.earlierBegin) * (stretch.laterEnd - stretch.laterBegin) <=
                kMaxTableCells)
                alignByTable(texts, stretch, kept);
            continue;
        }
        int earlierBegin = stretch.earlierBegin;
        int laterBegin = stretch.laterBegin;
        for (const Pair& anchor : anchors) {
            kept.push_back(anchor);
            waiting.push_back({earlierBegin, anchor.first, laterBegin, anchor.second});
            earlierBegin = anchor.first + 1;
            laterBegin = anchor.second + 1;
        }
        waiting.push_back({earlierBegin, stretch.earlierEnd, laterBegin, stretch.laterEnd});
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

// Turns a new entry and a gone one of the same text into a move, where the text is that of no other new
// or gone entry: the order of the kept entries leaves out an entry that swapped places with another.
void findMoves(const StringTable& earlier, const StringTable& later, EntryAlignment& alignment)
{
    QHash<QByteArray, int> goneByText; // the gone entry of the text, or -1 where several have it
    for (const int index : std::as_const(alignment.gone)) {
        const auto found = goneByText.find(earlier.entry(index));
        if (found == goneByText.end())
            goneByText.insert(earlier.entry(index), index);
        else
            *found = -1;
    }
    QHash<QByteArray, int> newByText; // likewise for the new entries
    for (int i = 0; i < later.count(); ++i) {
        if (alignment.changes.at(i) != EntryAlignment::Change::New || !goneByText.contains(later.entry(i)))
            continue;
        const auto found = newByText.find(later.entry(i));
        if (found == newByText.end())
            newByText.insert(later.entry(i), i);
        else
            *found = -1;
    }
    QList<int> moved;
    for (auto it = newByText.constBegin(); it != newByText.constEnd(); ++it) {
        const int from = goneByText.value(it.key());
        if (it.value() < 0 || from < 0)
            continue;
        alignment.changes[it.value()] = EntryAlignment::Change::Moved;
        alignment.earlierIndexes[it.value()] = from;
        moved.append(from);
    }
    alignment.gone.removeIf([&moved](int index) { return moved.contains(index); });
}

} // namespace

EntryAlignment alignEntries(const StringTable& earlier, const StringTable& later)
{
    EntryAlignment alignment;
    alignment.changes.fill(EntryAlignment::Change::New, later.count());
    alignment.earlierIndexes.fill(-1, later.count());
    std::vector<Pair> kept = keptPairs(numbered(earlier, later));
    // A last pair past both ends closes the stretch after the last kept one.
    kept.emplace_back(earlier.count(), later.count());
    int earlierNext = 0;
    int laterNext = 0;
    for (const auto& [earlierIndex, laterIndex] : kept) {
        // The entries left over between the previous pair and this one: changed where both sides have one,
        // unless a stretch too large for the table left two of the same text paired by position.
        while (earlierNext < earlierIndex && laterNext < laterIndex) {
            alignment.changes[laterNext] = earlier.entry(earlierNext) == later.entry(laterNext)
                                               ? EntryAlignment::Change::Same
                                               : EntryAlignment::Change::Changed;
            alignment.earlierIndexes[laterNext++] = earlierNext++;
        }
        while (earlierNext < earlierIndex)
            alignment.gone.append(earlierNext++);
        if (laterIndex < later.count()) {
            alignment.changes[laterIndex] = EntryAlignment::Change::Same;
            alignment.earlierIndexes[laterIndex] = earlierIndex;
        }
        earlierNext = earlierIndex + 1;
        laterNext = laterIndex + 1;
    }
    findMoves(earlier, later, alignment);
    return alignment;
}

} // namespace quorvel
