#pragma once

#include "text/CodePage.h"
#include "layouts/FileKind.h"
#include "table/StringTable.h"

#include <QString>

// A second table opened beside the document to translate from: read with the same recognition and readers
// as any table, shown in a code page of its own, never edited or saved.
struct ReferenceTable {
    QString path;
    quorvel::FileKind kind = quorvel::FileKind::Unknown;
    quorvel::StringTable table;
    quorvel::CodePage codePage;
};
