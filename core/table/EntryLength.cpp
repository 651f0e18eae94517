/*
 * Checks a table's entries against the length limit and words the error for one that exceeds it.
 */
#include "table/EntryLength.h"

#include "table/StringTable.h"

namespace quorvel {

Error entryTooLong(qint64 index, qsizetype length)
{
    // The limit counts bytes, which equal characters here because entries use a single-byte code
    // page.
    return Error{ErrorCode::FileTooLarge,
                 QStringLiteral("entry %1 has %2 characters; the editor opens entries of at most %3 characters")
                     .arg(index)
                     .arg(length)
                     .arg(kMaxEntryBytes)};
}

Failure checkEntryLengths(const StringTable& table)
{
    for (int index = 0; index < table.count(); ++index) {
        const qsizetype length = table.entry(index).size();
        if (!fitsEntryLimit(length))
            return entryTooLong(index, length);
    }
    // An empty table passes too.
    return std::nullopt;
}

} // namespace quorvel
