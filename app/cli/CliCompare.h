#pragma once

#include "CommandOutput.h"

#include <QString>
#include <QStringList>

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// Exit statuses of diff and check, as diff and cmp have them: a file that cannot be read is trouble,
// not a difference.
enum CompareStatus {
    kCompareSame = 0,
    kCompareDifferent = 1, // entries differ (diff) or problems were found (check)
    kCompareTrouble = 2,   // a usage error, or a table that cannot be read
};

// The entries that differ, as their texts pair them up (alignEntries), one line each: the change ("added",
// "removed", "changed" or "moved"), A's index and B's (empty where the entry is not in that table), then
// A's and B's text escaped as dump escapes them, separated by tabs; or one JSON array of objects with
// "change", "indexA", "indexB", "a" and "b". byIndex: the entries that differ at the same index, one line
// each: index, "changed", "only in A" or "only in B", then A's and B's text; or objects with "index",
// "change", "a" and "b".
int diff(const QString& pathA, const QString& pathB, bool json, bool byIndex, const CodePage& codePage, Output output);

// The translation checks of every entry of each table against the reference's entry of the same index, one
// line a problem: index, the problem's name, its description and its severity ("error" or "warning"),
// separated by tabs; or one JSON array. Entries one table has and the other lacks are an error of their
// own. With several tables, each line starts with the table's name and a tab, and the JSON is an array of
// {"file", "problems"} objects. kCompareDifferent for an error, and with strict for a warning too;
// kCompareTrouble where a table cannot be read (the others are still checked).
//
// Either of referencePath and spellingLanguage may be empty (not both). With spellingLanguage, every
// misspelt word of an entry, as the table's code page decodes it, is a warning "spelling" after the entry's
// other problems: its description names the word and Hunspell's first suggestions, and its JSON object adds
// "word" and "suggestions". When the language's checker cannot be opened (no library, no dictionary) its
// message goes to standard error before anything is read, and the status is kCompareTrouble.
int check(const QStringList& paths, const QString& referencePath, const QString& spellingLanguage, bool json,
          bool strict, const CodePage& codePage, Output output);

} // namespace quorvel::cli
