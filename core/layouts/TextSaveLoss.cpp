#include "layouts/TextSaveLoss.h"

#include "layouts/TableFile.h"
#include "layouts/TextFiles.h"

namespace quorvel {

std::optional<TextSaveLoss> findTextSaveLoss(const StringTable& table)
{
    for (int i = 0; i < table.count(); ++i) {
        const QByteArray& entry = table.entry(i);
        if (entry.contains('\r') || entry.contains('\n'))
            return TextSaveLoss{i, TextSaveLossKind::LineBreak};
    }
    // A text file opens as text only when no other layout's test claims it. Its first line can begin like
    // a 16-bit offset table (a first cell no larger than the file, then rising cells), most often in a
    // long file.
    const FileKind opensAs = recognize(QByteArrayView(writeTextFile(table)));
    if (opensAs != FileKind::Unknown)
        return TextSaveLoss{0, TextSaveLossKind::OpensAsOtherKind, opensAs};
    return std::nullopt;
}

QString textSaveLossDescription(const TextSaveLoss& loss)
{
    switch (loss.kind) {
    case TextSaveLossKind::LineBreak:
        return QStringLiteral("entry %1 holds a line break (CR or LF): the text file gives it back as several "
                              "entries, and every entry after it comes back at another index")
            .arg(loss.index);
    case TextSaveLossKind::OpensAsOtherKind:
        break;
    }
    return QStringLiteral("the text file's first bytes read as an offset table, so it would be read as %1, "
                          "not as text")
        .arg(fileKindText(loss.opensAs));
}

} // namespace quorvel
