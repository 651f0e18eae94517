/*
 * Settles the code page first, then hands the bytes to the reader for the form and gathers the
 * table and what else that reader reports into one ExchangeRead.
 */
#include "ExchangeFile.h"

#include "exchange/CsvTable.h"
#include "exchange/PoTable.h"

quorvel::Result<ExchangeRead> readExchangeFile(quorvel::ExchangeFormat format, QByteArrayView bytes,
                                               const quorvel::CodePage& fallback)
{
    ExchangeRead read;
    read.codePage = fallback;
    if (const std::optional<QByteArray> named = quorvel::exchangeCodePageName(format, bytes)) {
        const quorvel::CodePage page(*named);
        if (page.isValid())
            read.codePage = page;
    }
    quorvel::Result<quorvel::StringTable> table = [&]() -> quorvel::Result<quorvel::StringTable> {
        switch (format) {
        case quorvel::ExchangeFormat::Csv:
            // Fills read.originals in place; when the reader fails, read is dropped with the
            // error, so a partial fill never reaches the caller.
            return quorvel::readCsvTable(bytes, read.codePage, &read.originals);
        case quorvel::ExchangeFormat::Po: {
            quorvel::PoReadNotes notes;
            quorvel::Result<quorvel::StringTable> po = quorvel::readPoTable(bytes, read.codePage, {}, &notes);
            if (po) {
                read.originals = std::move(notes.originals);
                read.sourceName = notes.sourceName;
                read.fuzzyLeftOut = notes.fuzzyLeftOut;
            }
            return po;
        }
        // Goes on to the general reader below, which leaves originals, sourceName and fuzzyLeftOut
        // at their defaults.
        case quorvel::ExchangeFormat::Json:
            break;
        }
        return quorvel::readExchange(format, bytes, read.codePage);
    }();
    if (!table)
        return table.error();
    read.table = std::move(table).value();
    return read;
}
