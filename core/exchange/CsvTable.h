#pragma once

#include "Error.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quorvel {

class CodePage;

// RFC 4180, UTF-8, in the form a spreadsheet keeps: a first line "#quorvel codepage=NAME" that names the
// page the texts are for, a header row "index,text" (",reference" when one is given), then one row an
// entry, rows ended by CR LF. Fields are quoted where they hold a comma, a quote, a line break or spaces
// at either end, quotes doubled. A spreadsheet turns CR into LF and drops control characters, so those
// travel as text escapes: a CR is \r, any other control byte but LF and Tab \xHH, a backslash \\.
// Entries the reference lacks get an empty reference field.
QByteArray writeCsvTable(const StringTable& table, const CodePage& codePage, const StringTable* reference = nullptr);

// Reads what a spreadsheet makes of the above: the header's names in any case and any order, columns
// other than index, text and reference ignored, separated by commas, semicolons or tabs (whichever the
// header line uses), the rows in any order as long as they hold each index from 0 to n-1 once, and a
// UTF-8 byte-order mark skipped. A file for another code page is refused. Without the first line, the file
// is of the earlier form, whose texts hold no escapes, and is read as such. Every broken row is named, up
// to kMaxReportedProblems; a file that breaks CSV itself fails at the line it breaks in (where a quote
// left open opens), naming the separator taken from the header line. See readExchange.
// referenceColumn, when given, receives the reference column's texts, one an entry (an empty field an empty
// entry), or nothing when the file has no such column: what the original was when the file was written.
Result<StringTable> readCsvTable(QByteArrayView bytes, const CodePage& codePage,
                                 std::optional<StringTable>* referenceColumn = nullptr);

// The name of the code page the file's first line names; nothing for a file of the earlier form.
std::optional<QByteArray> csvCodePageName(QByteArrayView bytes);

} // namespace quorvel
