#pragma once

#include <QColor>

namespace quorvel {

// The red of a text a check found a problem in: a problem entry's row in the list, and the check line under
// the edit box that names the problems, so that the two read as one mark.
inline constexpr QColor kProblemTextColour(200, 0, 30);

} // namespace quorvel
