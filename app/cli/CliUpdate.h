#pragma once

#include "CommandOutput.h"

#include <QString>

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

struct UpdateRequest {
    QString earlierOriginal;   // the original the translation was made from
    QString laterOriginal;     // the original it is to follow now
    QString translation;       // a table, or a PO file placed against earlierOriginal by its texts
    QString output;            // a path or "-", which needs format
    QString format;            // --as, as convert takes it
    bool allowSplit = false;   // --allow-split
    bool useFuzzy = false;     // --use-fuzzy, for a PO translation
    bool carryChanged = false; // --carry-changed: a changed entry keeps its earlier translation
    QString language;          // --language, as convert takes it
};

// Writes the translation carried over to the later original: the two originals are aligned by their
// texts (alignEntries), each entry the later one shares with the earlier one (moved or not) takes the
// earlier entry's translation, and a new or changed one takes the later original's text (a changed one its earlier
// translation with carryChanged). Lists on standard output (standard error when the output is standard
// output) one line each new, changed, moved and gone entry: the change, the earlier and the later index (from 0,
// empty where there is none) and the earlier and later original's text, escaped as dump escapes them,
// separated by tabs. Exit statuses as convert's.
int update(const UpdateRequest& request, const CodePage& codePage, Output output);

} // namespace quorvel::cli
