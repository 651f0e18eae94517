#pragma once

#include "CommandOutput.h"
#include "exchange/ExchangeFormat.h"
#include "layouts/TableFile.h"

#include <QString>

#include <optional>
#include <variant>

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
    // --reference: the original, for PO's msgids and CSV's third column, and for a PO input the table its
    // messages are placed against by their texts
    QString reference;
    bool allowSplit = false; // --allow-split: write text even where it does not keep the table
    // --to-codepage: the table (and the reference) re-encoded before it is written; a PO, JSON or CSV
    // output is then written in the target page.
    std::optional<Reencoding> reencoding;
    bool useFuzzy = false; // --use-fuzzy: a PO input's fuzzy messages are taken as translations
    // --language: the language a PO output's header names; empty to take it from the input's extension
    QString language;
};

// Whether a --language value is a language code as gettext writes them ("de", "fr", "pt_BR").
bool isLanguageCode(const QString& language);

// The PO header of an output: language (or, when empty, the one translationPath's extension tells), the
// program and its version, and a template for a .pot output or --as pot.
PoHeader poHeaderFor(const QString& formatName, const QString& outputPath, const QString& language,
                     const QString& translationPath);

// Writes the input's table to the output. Usage errors: an unknown or missing format, a reference for a
// form that has no place for it, --use-fuzzy without a PO input. Failures (exit 1): the input, the
// reference, the output, or a text file that would not keep the table. A PO input's fuzzy messages left
// out are counted on standard error.
// codePage is the page the input and the reference are read in.
int convert(const ConvertRequest& request, const CodePage& codePage, Output output);

// A layout or an exchange form a table is written in.
using OutputFormat = std::variant<SaveFormat, ExchangeFormat>;

// The format formatName (--as) names or, when it is empty, the output path's extension (what follows the
// file name's last dot, so that "mais" names none); nothing when there is none, after the usage error's
// message on output.err.
std::optional<OutputFormat> chooseOutputFormat(const QString& formatName, const QString& outputPath, Output output);

// Writes table to outputPath in format, with reference as the original a PO or CSV output names (the PO
// file's references name sourcePath's file): kExitOk, or kExitFileFailure after the message. A text
// output that would not keep the table fails unless allowSplit.
int writeTableOutput(const QString& outputPath, const OutputFormat& format, const StringTable& table,
                     const StringTable* reference, const QString& sourcePath, bool allowSplit, const CodePage& codePage,
                     Output output, const PoHeader& poHeader = {});

} // namespace quorvel::cli
