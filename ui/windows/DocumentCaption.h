#pragma once

#include "platform/ProgramName.h"

#include <QString>

namespace quorvel {

// The caption of the main window after a load or save: the lower-cased path and the program name.
QString documentCaption(const QString& path);

} // namespace quorvel
