#pragma once

#include "StringTable.h"

#include <QString>

namespace quorvel {

// Whether the table differs from the file it came from.
enum class ChangeState {
    Unchanged = 0,       // the table is taken to equal the file at CurrentPath
    Changed = 1,         // an edit changed an entry
    OpenStartupFile = 2, // transient: open the command-line file without the dialog and the question
};

// The caption of the main window after a load or save: the lower-cased path and the program name.
QString documentCaption(const QString& currentPath);

// The program's name as every window title and message box shows it.
inline constexpr char kProgramName[] = "Quorvel";

} // namespace quorvel
