#pragma once

#include "CommandOutput.h"

#include <QString>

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

// The entries that differ by index, one line each: index, "changed", "only in A" or "only in B", then
// A's and B's text escaped as dump escapes them, separated by tabs; or one JSON array of objects.
int diff(const QString& pathA, const QString& pathB, bool json, const CodePage& codePage, Output output);

// The translation checks of every entry against the reference's entry of the same index, one line a
// problem: index, the problem's name and its description, separated by tabs; or one JSON array. Entries
// one table has and the other lacks are a problem of their own.
int check(const QString& path, const QString& referencePath, bool json, const CodePage& codePage, Output output);

} // namespace quorvel::cli
