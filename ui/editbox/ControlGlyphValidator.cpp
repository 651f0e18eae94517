#include "editbox/ControlGlyphValidator.h"

#include "text/CodePage.h"
#include "TableDocument.h"

using quorvel::CodePage;

ControlGlyphValidator::ControlGlyphValidator(const TableDocument& document, QObject* parent)
    : QValidator(parent)
    , m_document(document)
{
}

QValidator::State ControlGlyphValidator::validate(QString& input, int& /*position*/) const
{
    const CodePage& codePage = m_document.codePage();
    for (QChar& ch : input) {
        // The control characters of every page lie below 0x20 or are DEL (ICU's DOS pages only trade 0x1A,
        // 0x1C and 0x7F among themselves), so every other character is passed over at once: a long entry is
        // walked on each keystroke.
        if (ch.unicode() >= 0x20 && ch.unicode() != CodePage::kDeleteByte)
            continue;
        const std::optional<unsigned char> byte = codePage.byteOfCharacter(ch);
        if (byte && CodePage::isShownAsGlyph(*byte))
            ch = codePage.shownChar(*byte);
    }
    return Acceptable;
}
