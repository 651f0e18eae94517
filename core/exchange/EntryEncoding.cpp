/*
 * Turns one entry's text into code page bytes, checking it unit by unit first so that a refusal
 * can name the entry and the character; conversion starts only once the whole text has passed.
 */
#include "exchange/EntryEncoding.h"

#include "text/CodePage.h"

namespace quorvel {

Result<QByteArray> encodeEntry(QStringView text, int index, const CodePage& codePage)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Tested before the code page is asked, so a NUL is reported as a malformed file whatever
        // the page can encode.
        if (ch.isNull())
            return Error{ErrorCode::MalformedFile,
                         QStringLiteral("entry %1 holds a NUL character, which would end it early").arg(index)};
        if (!codePage.canEncode(text.sliced(i, 1))) {
            // A character beyond the 16-bit range is two QChars; name it whole. Half of one alone is no
            // character at all, and is named by its number only.
            const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            // The units D83D DE00 give U+1F600, while D83D as the last unit stays U+D83D; the size
            // test above keeps the look ahead inside the text.
            const char32_t code = pair ? QChar::surrogateToUcs4(ch, text.at(i + 1)) : char32_t(ch.unicode());
            if (ch.isSurrogate() && !pair)
                return Error{ErrorCode::CharacterNotInCodePage,
                             QStringLiteral("entry %1 holds half of a UTF-16 surrogate pair alone (U+%2), which is "
                                            "no character")
                                 .arg(index)
                                 .arg(QString::number(code, 16).toUpper())};
            // Padding to four digits turns E9 into U+00E9; longer numbers such as 1F600 stay as
            // they are.
            return Error{ErrorCode::CharacterNotInCodePage,
                         QStringLiteral("entry %1 holds \"%2\" (U+%3), which code page %4 has no byte for")
                             .arg(index)
                             .arg(QString::fromUcs4(&code, 1))
                             .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')),
                                  QString::fromLatin1(codePage.name()))};
        }
    }
    return codePage.fromText(text);
}

} // namespace quorvel
