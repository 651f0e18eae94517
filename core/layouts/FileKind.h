#pragma once

#include <QString>

namespace quorvel {

// The kind of file recognition decided on, in the order the tests run.
enum class FileKind {
    IngameStrings,    // 16-bit offset table
    AdvIngameStrings, // 32-bit offset table
    Binary,           // NUL-separated, read only
    Unknown,          // text, one entry per line
};

// The kind's name as the status message shows it after "Filetype: ".
QString fileKindText(FileKind kind);

} // namespace quorvel
