#pragma once

#include "exchange/ExchangeFormat.h"
#include "layouts/FileKind.h"
#include "layouts/TableFile.h"

#include <QString>

#include <optional>
#include <variant>

// What a file is written as: one of the layouts of the game's tables, or a form for other tools.
using DocumentFormat = std::variant<quorvel::SaveFormat, quorvel::ExchangeFormat>;

// Where Save writes the open table: the file of the last load or save and the layout that file holds.
// What Save makes of it is decided here alone, for the Save command and for the Yes of every question about
// unsaved changes; Save As chooses its own path and format.
struct SaveTarget {
    // Empty for a table that never was in a file.
    QString path;
    // The kind of file the table was last read from or written as; nothing before the first load or save.
    std::optional<quorvel::FileKind> layout;
    // The exchange form (PO, JSON, CSV) the file was read in or last written as, in place of a layout.
    std::optional<quorvel::ExchangeFormat> exchange;

    // The format Save writes: the layout the file was read in or last written as, so that a save never
    // turns a file into another kind of file. Nothing where Save cannot write: a table that never was in a
    // file, or one read in a layout with no writer (NUL-separated); Save As chooses then.
    std::optional<quorvel::SaveFormat> saveFormat() const;
    // What Save writes: the exchange form of an exchange file, else saveFormat(); nothing where Save As
    // must choose.
    std::optional<DocumentFormat> writeFormat() const;
};

// Save As's choice by the path: an exchange form by its extension (exchangeFormatForPath), else a layout
// (saveFormatForPath); nothing where the path names neither.
std::optional<DocumentFormat> documentFormatForPath(const QString& path);

// The save format that writes files of the layout; nothing for a layout no writer makes.
std::optional<quorvel::SaveFormat> saveFormatFor(quorvel::FileKind layout);

// The kind of file a save format writes, which a later load recognizes.
quorvel::FileKind layoutWrittenBy(quorvel::SaveFormat format);

// Whether two paths, as typed or chosen, name one file: the same path once made absolute and clean, or the
// same file once links are followed. False when either is empty.
bool namesSameFile(const QString& first, const QString& second);
