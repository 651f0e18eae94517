#include "windows/DocumentCaption.h"

namespace quorvel {

QString documentCaption(const QString& path)
{
    return path.toLower() + QStringLiteral(" - ") + programName();
}

} // namespace quorvel
