#pragma once

#include "exchange/CsvTable.h"
#include "exchange/ExchangeFormat.h"
#include "exchange/PoTable.h"
#include "table/StringTable.h"
#include "text/CodePage.h"

#include <QByteArray>

#include <optional>

// The originals a written exchange file holds, as they are read back: the msgids of a PO file or the
// reference column of a CSV file; nothing when the file does not read, and for JSON, which holds none.
inline std::optional<quorvel::StringTable> originalsIn(quorvel::ExchangeFormat format, const QByteArray& bytes,
                                                       const quorvel::CodePage& page)
{
    std::optional<quorvel::StringTable> originals;
    if (format == quorvel::ExchangeFormat::Csv) {
        if (!quorvel::readCsvTable(bytes, page, &originals))
            return std::nullopt;
    } else if (format == quorvel::ExchangeFormat::Po) {
        quorvel::PoReadNotes notes;
        if (!quorvel::readPoTable(bytes, page, {}, &notes))
            return std::nullopt;
        originals = notes.originals;
    }
    return originals;
}
