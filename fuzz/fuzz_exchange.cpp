// The exchange forms' readers on arbitrary bytes: JSON, CSV and PO each either refuse the input with a
// description or give a table, and a table they give, written in the same form, reads back the same.

#include "FuzzCheck.h"

#include "text/CodePage.h"
#include "exchange/ExchangeFormat.h"

#include <cstddef>
#include <cstdint>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CodePage codePage;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const ExchangeFormat format : {ExchangeFormat::Json, ExchangeFormat::Csv, ExchangeFormat::Po}) {
        const Result<StringTable> table = readExchange(format, bytes, codePage);
        if (!table) {
            FUZZ_CHECK(!table.error().description.isEmpty());
            continue;
        }
        const Result<QByteArray> written = writeExchange(format, table.value(), codePage, &table.value());
        FUZZ_CHECK(written.ok());
        const Result<StringTable> back = readExchange(format, written.value(), codePage);
        FUZZ_CHECK(back.ok());
        FUZZ_CHECK(back.value() == table.value());
    }
    return 0;
}
