#pragma once

#include "Error.h"
#include "exchange/ExchangeFormat.h"
#include "table/StringTable.h"
#include "text/CodePage.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// A table read from a PO, JSON or CSV file, with what the file says beside the entries.
struct ExchangeRead {
    quorvel::StringTable table;
    // The page the texts were read in: the one the file names, or the fallback.
    quorvel::CodePage codePage;
    // The originals the entries translate, where the file holds them: a PO's msgids, a CSV's reference
    // column.
    std::optional<quorvel::StringTable> originals;
    // The file name a PO's #: references give; empty for the other forms.
    QString sourceName;
    // A PO's fuzzy messages whose translation was left out: their entries hold the original.
    int fuzzyLeftOut = 0;
};

// Reads the bytes in the form, in the code page the file names (exchangeCodePageName), or in fallback where
// it names none. A page the program does not know is read as fallback, which the reader then refuses,
// naming both pages. A PO is read by the indexes of its #: references, fuzzy translations left out as
// msgfmt leaves them out. All or nothing, with the reader's description.
quorvel::Result<ExchangeRead> readExchangeFile(quorvel::ExchangeFormat format, QByteArrayView bytes,
                                               const quorvel::CodePage& fallback);
