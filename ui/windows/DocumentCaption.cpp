#include "windows/DocumentCaption.h"

#include "mix/MixMember.h"

namespace quorvel {

QString documentCaption(const QString& path)
{
    // A table inside an archive is named by the archive and its entry: "LOCAL.MIX › CONQUER.ENG".
    if (const std::optional<MixMemberPath> member = splitMixMemberPath(path))
        return mixMemberCaption(*member) + QStringLiteral(" - ") + programName();
    return path.toLower() + QStringLiteral(" - ") + programName();
}

} // namespace quorvel
