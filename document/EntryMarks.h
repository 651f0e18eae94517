#pragma once

#include "text/TranslationChecks.h"

#include <QFlags>
#include <QList>

namespace quorvel {

// What the list marks beside an entry's text.
enum class EntryMark {
    Changed = 0x1,              // differs from the file at the last load or save, or added since
    Problem = 0x2,              // its last commit broke what the game relies on (TranslationChecks.h)
    Untranslated = 0x4,         // reads as the reference's entry of the same index
    MissingFromReference = 0x8, // the reference has no entry of its index
};
Q_DECLARE_FLAGS(EntryMarks, EntryMark)
Q_DECLARE_OPERATORS_FOR_FLAGS(EntryMarks)

// What a commit's text was checked against.
enum class CheckBasis {
    Reference,   // the reference's entry of the same index
    EarlierText, // the entry's own text at the last load or save, or before the commit for an added one
};

// The problems a commit's check found in an entry.
struct CommitCheck {
    CheckBasis basis = CheckBasis::EarlierText;
    QList<TranslationProblem> problems;
};

} // namespace quorvel
