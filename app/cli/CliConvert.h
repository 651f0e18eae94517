#pragma once

#include "CommandOutput.h"

#include <QString>

#include <optional>

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// The code pages a convert re-encodes the entries between (convertCodePage); the output holds nothing
// when one entry cannot be re-encoded.
struct Reencoding {
    const CodePage& from;
    const CodePage& to;
};

struct ConvertRequest {
    QString input;  // a path or "-"
    QString output; // a path or "-", which needs format
    // --as: a layout (ingame, advanced, text), a form (json, csv, po) or an extension naming one (ais, eng,
    // fre, ger, us, txt); empty to choose by the output's extension.
    QString format;
    QString reference;       // --reference: the original, for PO's msgids and CSV's third column
    bool allowSplit = false; // --allow-split: write text even where it does not keep the table
    // --to-codepage: the table (and the reference) re-encoded before it is written; a PO, JSON or CSV
    // output is then written in the target page.
    std::optional<Reencoding> reencoding;
};

// Writes the input's table to the output. Usage errors: an unknown or missing format, a reference for a
// form that has no place for it. Failures (exit 1): the input, the reference, the output, or a text file
// that would not keep the table.
// codePage is the page the input and the reference are read in.
int convert(const ConvertRequest& request, const CodePage& codePage, Output output);

} // namespace quorvel::cli
