#pragma once

#include "Error.h"
#include "exchange/ExchangeFormat.h"
#include "layouts/FileKind.h"
#include "layouts/TableFile.h"
#include "files/FileMetadata.h"
#include "table/StringTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QTextStream;

namespace quorvel {
class CodePage;
}

namespace quorvel::cli {

// The operand that stands for standard input (when read) or standard output (when written).
inline constexpr char kStandardStream[] = "-";
bool isStandardStream(const QString& path);

// A path "ARCHIVE.mix:NAME" (or ":ID", or nested, "A.mix:B.MIX:NAME") whose archive is a file and which
// names no file itself stands for the entry inside the archive (MixMember.h), read and written in its place.

// The whole file, or standard input for "-", within limit (the size the editor opens, unless given).
// Standard input is read once and the same bytes given at every later call.
Result<QByteArray> readInput(const QString& path, qint64 limit = kMaxOpenFileBytes);

// The kind of table a file holds, as recognize() decides it for the whole of readInput's bytes, with the
// same failures; a regular file is read only where recognition looks.
Result<FileKind> recognizeInput(const QString& path);

// The form an input is read in: one of the exchange forms, or a table recognised by its contents.
struct InputForm {
    std::optional<ExchangeFormat> exchange; // nothing: by its contents
};

// The form --from names: json, csv, po (or pot), or table for one read by its contents; nothing for
// another name.
std::optional<InputForm> inputFormNamed(const QString& name);

// Makes every later read of path (standard input too, as "-") take form rather than the one its name
// tells: the form a command line said for it.
void sayInputForm(const QString& path, InputForm form);

// The form path is read in: the one said for it, else a .json, .csv, .po or .pot name's form, else (for
// standard input too) by its contents.
InputForm inputFormOf(const QString& path);

// The table of a file, in inputFormOf's form, as the editor opens files. poOptions and poNotes apply to a
// PO file only; poNotes' originals stay empty, whatever poOptions says.
Result<StringTable> loadInput(const QString& path, const CodePage& codePage, const PoReadOptions& poOptions = {},
                              PoReadNotes* poNotes = nullptr);

// loadInput with PO's default reading, which leaves fuzzy messages out, saying so on err.
Result<StringTable> loadInputWarning(const QString& path, const CodePage& codePage, QTextStream& err);

// Whether loadInput reads path as a PO file.
bool isPoInput(const QString& path);

// Warning lines for what reading the PO file at path passed over: fuzzy messages whose originals stand
// (naming --use-fuzzy where the command takes it), and messages of texts that originalPath lacks.
void warnOfPassedOver(QTextStream& err, const QString& path, const QString& originalPath, const PoReadNotes& notes,
                      bool takesUseFuzzy = true);

// Writes bytes to the file (replacing it only once they are all written; lost hears what of the replaced
// file's metadata could not be kept), or to standard output for "-", after what text has already gone
// there. A failed write to standard output is kept by the device under out and reported as the program
// ends, as for every other command's output.
// An OUT inside an archive is saved into it (saveMixMember); madeHeaderPlain, when given, hears whether the
// archive's encrypted header was written plain.
Failure writeOutput(const QString& path, QByteArrayView bytes, QTextStream& out, MetadataLosses* lost,
                    bool* madeHeaderPlain = nullptr);

} // namespace quorvel::cli
