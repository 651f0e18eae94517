/*
 * Builds a caption, lower-casing the path but not the program name.
 */
#include "Document.h"

namespace quorvel {

QString documentCaption(const QString& currentPath)
{
    return currentPath.toLower() + QStringLiteral(" - ") + QLatin1StringView(kProgramName);
}

} // namespace quorvel
