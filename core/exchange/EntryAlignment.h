#pragma once

#include "table/StringTable.h"

#include <QList>

namespace quorvel {

// What became of the entries of an earlier version of a table in a later one, found by their texts rather
// than their indexes, as a diff of the two lists of entries finds it.
struct EntryAlignment {
    enum class Change {
        Same,    // the later entry has the text of the earlier one it continues
        Moved,   // it has the text of an earlier one that stood elsewhere among the others
        Changed, // it stands where an earlier one stood, between the same unchanged neighbours, with a new text
        New,     // no earlier entry stood there
    };
    // One a later entry.
    QList<Change> changes;
    // One a later entry: the earlier entry it continues (Same, Moved and Changed), or -1 (New).
    QList<int> earlierIndexes;
    // The earlier entries the later table has no entry for, in order.
    QList<int> gone;
};

// Keeps as many entries of the same text in the same order as it finds. Between two kept entries, the
// earlier entries left over pair up in order with the later ones left over as changed; the rest are gone
// (more earlier ones) or new (more later ones). A new entry whose text is that of exactly one gone entry,
// and of no other new one, is that entry moved.
EntryAlignment alignEntries(const StringTable& earlier, const StringTable& later);

} // namespace quorvel
