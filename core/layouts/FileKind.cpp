/*
 * Gives a kind's display name; Unknown, and a value that matches no case, leave the switch and
 * reach the last return.
 */
#include "layouts/FileKind.h"

namespace quorvel {

QString fileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::IngameStrings:
        return QStringLiteral("Ingame Strings");
    case FileKind::AdvIngameStrings:
        return QStringLiteral("Advanced Ingame Strings");
    case FileKind::Binary:
        return QStringLiteral("Binary");
    case FileKind::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

} // namespace quorvel
