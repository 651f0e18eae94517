#include "layouts/TextSaveLoss.h"

namespace quorvel {

std::optional<TextSaveLoss> findTextSaveLoss(const StringTable& table)
{
    for (int i = 0; i < table.count(); ++i) {
        const QByteArray& entry = table.entry(i);
        if (entry.contains('\r') || entry.contains('\n'))
            return TextSaveLoss{i, TextSaveLossKind::LineBreak};
    }
    const int last = table.count() - 1;
    if (last >= 0 && table.entry(last).startsWith('"'))
        return TextSaveLoss{last, TextSaveLossKind::QuoteStartsLastEntry};
    return std::nullopt;
}

QString textSaveLossDescription(const TextSaveLoss& loss)
{
    switch (loss.kind) {
    case TextSaveLossKind::LineBreak:
        return QStringLiteral("entry %1 holds a line break (CR or LF): the text file gives it back as several "
                              "entries, and every entry after it comes back at another index")
            .arg(loss.index);
    case TextSaveLossKind::QuoteStartsLastEntry:
        break;
    }
    return QStringLiteral("the last entry, %1, begins with a double quote: the text file cannot tell it from the "
                          "quotes put around the last line")
        .arg(loss.index);
}

} // namespace quorvel
