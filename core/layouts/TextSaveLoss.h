#pragma once

#include "layouts/FileKind.h"
#include "table/StringTable.h"

#include <QString>

#include <optional>

namespace quorvel {

// What a text file cannot keep of a table: the text reader ends a line at every CR and LF, and recognition
// goes by the contents, so a table with such entries, or whose text begins like an offset table, comes back
// from a text file as another table.
enum class TextSaveLossKind {
    LineBreak,        // an entry holds a CR or LF: it comes back as several entries, later ones move
    OpensAsOtherKind, // the text's first bytes pass an offset table's test: the file is read as that layout
};

struct TextSaveLoss {
    int index; // the first entry that is not kept
    TextSaveLossKind kind;
    FileKind opensAs = FileKind::Unknown; // for OpensAsOtherKind: the kind the file would open as

    friend bool operator==(const TextSaveLoss&, const TextSaveLoss&) = default;
};

// The first entry a text file would not give back as it stands, or nothing when a text file keeps the
// table: then loading what writeTextFile writes of it gives back the same table.
std::optional<TextSaveLoss> findTextSaveLoss(const StringTable& table);

// The loss in words, a sentence without a final full stop: "entry 12 holds a line break: ...".
QString textSaveLossDescription(const TextSaveLoss& loss);

} // namespace quorvel
