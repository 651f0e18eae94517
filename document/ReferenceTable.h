#pragma once

#include "text/CodePage.h"
#include "exchange/ExchangeFormat.h"
#include "layouts/FileKind.h"
#include "table/StringTable.h"

#include <QString>

#include <optional>

// A second table opened beside the document to translate from: read with the same recognition and readers
// as any table, shown in a code page of its own, never edited or saved.
struct ReferenceTable {
    QString path;
    quorvel::FileKind kind = quorvel::FileKind::Unknown;
    // The exchange form it was read in, by its extension, in place of a recognized kind.
    std::optional<quorvel::ExchangeFormat> exchange;
    quorvel::StringTable table;
    quorvel::CodePage codePage;
};
