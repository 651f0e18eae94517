#pragma once

#include "table/StringTable.h"

#include <QString>

#include <optional>

namespace quorvel {

// What a text file cannot keep of a table: the text reader splits a line at every CR, and only the writer
// quotes the last line, so a table with such entries comes back from a text file as another table.
enum class TextSaveLossKind {
    LineBreak,            // an entry holds a CR or LF: it comes back as several entries, later ones move
    QuoteStartsLastEntry, // the last entry begins with a double quote, like the quotes the writer adds
};

struct TextSaveLoss {
    int index; // the first entry that is not kept
    TextSaveLossKind kind;

    friend bool operator==(const TextSaveLoss&, const TextSaveLoss&) = default;
};

// The first entry a text file would not give back as it stands, or nothing when the text form keeps the
// table (apart from the quotes always added around the last entry).
std::optional<TextSaveLoss> findTextSaveLoss(const StringTable& table);

// The loss in words, a sentence without a final full stop: "entry 12 holds a line break: ...".
QString textSaveLossDescription(const TextSaveLoss& loss);

} // namespace quorvel
