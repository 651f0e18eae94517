#include "editbox/ControlGlyphValidator.h"

#include "text/CodePage.h"
#include "TableDocument.h"

using quorvel::CodePage;

ControlGlyphValidator::ControlGlyphValidator(const TableDocument& document, QObject* parent)
    : QValidator(parent)
    , m_document(document)
{
}

namespace {

// The control characters of every page lie below 0x20 or are DEL (ICU's DOS pages only trade 0x1A, 0x1C and
// 0x7F among themselves), so every other character is passed over at once.
bool mayBeControl(char16_t code)
{
    return code < 0x20 || code == CodePage::kDeleteByte;
}

// The first character from start on that may be a control character, or the end. A long entry is walked on
// each keystroke: the walk looks at blocks of characters without a branch for each, which the compiler
// does several at a time, and only writes to the text where it must, so that a text without control
// characters is neither copied nor changed.
qsizetype nextPossibleControl(QStringView text, qsizetype start)
{
    constexpr int kBlock = 64;
    const char16_t* characters = text.utf16();
    qsizetype at = start;
    while (at + kBlock <= text.size()) {
        const char16_t* block = characters + at;
        unsigned found = 0;
        for (int i = 0; i < kBlock; ++i)
            found |= unsigned(block[i] < 0x20) | unsigned(block[i] == CodePage::kDeleteByte);
        if (found != 0)
            break;
        at += kBlock;
    }
    while (at < text.size() && !mayBeControl(characters[at]))
        ++at;
    return at;
}

} // namespace

QValidator::State ControlGlyphValidator::validate(QString& input, int& /*position*/) const
{
    const CodePage& codePage = m_document.codePage();
    for (qsizetype at = nextPossibleControl(input, 0); at < input.size(); at = nextPossibleControl(input, at + 1)) {
        const std::optional<unsigned char> byte = codePage.byteOfCharacter(input.at(at));
        if (byte && CodePage::isShownAsGlyph(*byte))
            input[at] = codePage.shownChar(*byte);
    }
    return Acceptable;
}
