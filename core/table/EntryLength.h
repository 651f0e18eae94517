#pragma once

#include "Error.h"
#include "table/Limits.h"

#include <QtGlobal>

namespace quorvel {

class StringTable;

// Whether an entry of length bytes fits within kMaxEntryBytes.
constexpr bool fitsEntryLimit(qsizetype length)
{
    return length <= kMaxEntryBytes;
}

// The error for entry index (counted from 0, as the list numbers the entries) of length bytes, longer than
// kMaxEntryBytes: ErrorCode::FileTooLarge.
Error entryTooLong(qint64 index, qsizetype length);

// Fails with entryTooLong for the first entry of table longer than kMaxEntryBytes, when it holds one.
Failure checkEntryLengths(const StringTable& table);

} // namespace quorvel
