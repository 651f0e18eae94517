#pragma once

#include "layouts/FileKind.h"
#include "layouts/TableFile.h"

#include <QString>

#include <optional>

// Where Save writes the open table: the file of the last load or save and the layout that file holds.
// What Save makes of it is decided here alone, for the Save command and for the Yes of every question about
// unsaved changes; Save As chooses its own path and format.
struct SaveTarget {
    // Empty for a table that never was in a file.
    QString path;
    // The kind of file the table was last read from or written as; nothing before the first load or save.
    std::optional<quorvel::FileKind> layout;

    // The format Save writes: the 16-bit layout, whatever the file held, so that Save always makes a table
    // the games read. Save As is the way to keep another layout.
    quorvel::SaveFormat saveFormat() const { return quorvel::SaveFormat::IngameStrings; }
};

// The kind of file a save format writes, which a later load recognizes.
quorvel::FileKind layoutWrittenBy(quorvel::SaveFormat format);

// Whether two paths, as typed or chosen, name one file: the same path once made absolute and clean, or the
// same file once links are followed. False when either is empty.
bool namesSameFile(const QString& first, const QString& second);
