/*
 * Builds the error that sets a file's entry count beside the list's limit; callers do the
 * comparing.
 */
#include "table/TooManyEntries.h"

#include "table/Limits.h"

namespace quorvel {

Error tooManyEntries(qint64 entries)
{
    return Error{
        ErrorCode::TooManyEntries,
        QStringLiteral("the file holds %1 entries; the list holds at most %2").arg(entries).arg(kMaxListEntries)};
}

} // namespace quorvel
