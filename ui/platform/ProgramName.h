#pragma once

#include <QString>

namespace quorvel {

// The program's name as every window title and message box shows it.
inline constexpr char kProgramName[] = "Quorvel";

// The program's name as a QString.
inline QString programName()
{
    return QString::fromLatin1(kProgramName);
}

} // namespace quorvel
