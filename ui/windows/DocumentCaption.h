#pragma once

#include "platform/ProgramName.h"

#include <QString>

namespace quorvel {

// The caption of the main window after a load or save: the lower-cased path and the program name; for a
// table inside an archive, the archive's name and the entry's (mixMemberCaption) instead of the path.
QString documentCaption(const QString& path);

} // namespace quorvel
