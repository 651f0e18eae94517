/*
 * Goes through the table in order and answers with an error for the first entry too long to edit,
 * or with nothing when every entry fits.
 */
#include "EditableEntries.h"

#include "table/StringTable.h"

quorvel::Failure checkEditableEntries(const quorvel::StringTable& table)
{
    for (int index = 0; index < table.count(); ++index) {
        const qsizetype length = table.entry(index).size();
        // An entry of exactly 65536 bytes still passes.
        if (length > kMaxEditableEntryBytes)
            return quorvel::Error{quorvel::ErrorCode::FileTooLarge,
                                  QStringLiteral("entry %1 has %2 characters; the editor opens entries of at most "
                                                 "%3 characters")
                                      .arg(index)
                                      .arg(length)
                                      .arg(kMaxEditableEntryBytes)};
    }
    return std::nullopt;
}
