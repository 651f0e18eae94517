#pragma once

#include "Error.h"
#include "exchange/PoTable.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorvel {

class CodePage;

// The forms a table takes to travel to translation tools, spreadsheets and scripts. All of them hold
// UTF-8 text; the table's bytes become characters through a code page and back, so a table written and
// read with the same page comes back byte for byte.
enum class ExchangeFormat {
    Json, // an array of strings, as `quorvel-cli dump --json` prints it
    Csv,  // RFC 4180 rows: index,text[,reference]
    Po,   // gettext messages, one an entry, keyed by the original's text
};

// By the path's extension, ignoring case: ".json", ".csv", ".po" and a gettext template's ".pot".
std::optional<ExchangeFormat> exchangeFormatForPath(const QString& path);

// reference, when given, is the original the table translates: CSV writes it as a third column, PO as
// the msgids. sourceName is the original's file name, which PO's #: references name; poHeader what else a
// PO file's header tells (and whether it is a template). Writing fails only
// where the format cannot hold the table.
Result<QByteArray> writeExchange(ExchangeFormat format, const StringTable& table, const CodePage& codePage,
                                 const StringTable* reference = nullptr, const QString& sourceName = QString(),
                                 const PoHeader& poHeader = {});
// The name of the code page the file says its texts are for (a PO header's field, JSON's "codepage", a
// CSV's first line); nothing for a file that names none.
std::optional<QByteArray> exchangeCodePageName(ExchangeFormat format, QByteArrayView bytes);

// All or nothing: a file that breaks its format, holds a character the code page cannot hold, or more
// entries than the list holds fails with a description that says where. poOptions and poNotes are for PO
// only (readPoTable).
Result<StringTable> readExchange(ExchangeFormat format, QByteArrayView bytes, const CodePage& codePage,
                                 const PoReadOptions& poOptions = {}, PoReadNotes* poNotes = nullptr);

} // namespace quorvel
