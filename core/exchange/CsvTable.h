#pragma once

#include "Error.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

class CodePage;

// RFC 4180, UTF-8: a header row "index,text" (",reference" when one is given), then one row an entry,
// fields quoted where they hold a comma, a quote, a line break or spaces at either end, quotes doubled,
// rows ended by CR LF. Entries the reference lacks get an empty reference field.
QByteArray writeCsvTable(const StringTable& table, const CodePage& codePage, const StringTable* reference = nullptr);

// The header and the indexes 0 to n-1 in order are required; the reference column is read past. A UTF-8
// byte-order mark at the start, as spreadsheets write it, is skipped. See readExchange.
Result<StringTable> readCsvTable(QByteArrayView bytes, const CodePage& codePage);

} // namespace quorvel
