/*
 * Re-encodes a string table byte by byte by way of Unicode: the source page turns a byte into a
 * character, and the target page turns that character into its own byte. The first character the
 * target lacks ends the whole conversion with an error.
 */
#include "text/CodePageConversion.h"

#include "text/CodePage.h"

namespace quorvel {
namespace {

// How a message names a page: the number a user chooses it by, where the page is a known one.
QString pageName(const CodePage& page)
{
    const QString converterName = QString::fromLatin1(page.name());
    const std::optional<OfferedCodePage> known = knownCodePage(converterName);
    return known ? QLatin1StringView(known->shortName) : converterName;
}

QString describeCharacter(QChar ch)
{
    const QString code = QStringLiteral("U+%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    // A non-printing character, such as U+0081, is given by its code alone, since quoting it would
    // show nothing.
    if (!ch.isPrint())
        return code;
    return QStringLiteral("'%1' (%2)").arg(ch, code);
}

} // namespace

Result<StringTable> convertCodePage(const StringTable& table, const CodePage& from, const CodePage& to)
{
    StringTable converted;
    converted.reserve(table.count());
    QByteArray entry;
    for (int index = 0; index < table.count(); ++index) {
        const QByteArray& source = table.entry(index);
        // One byte becomes exactly one byte, so the length stays and the loop overwrites whatever
        // the previous entry left in this reused buffer.
        entry.resize(source.size());
        for (qsizetype at = 0; at < source.size(); ++at) {
            const auto byte = static_cast<unsigned char>(source.at(at));
            if (CodePage::isShownAsGlyph(byte)) {
                entry[at] = static_cast<char>(byte);
                continue;
            }
            const QChar ch = from.toChar(byte);
            // For example, 0xE9 in windows-1252 is é, which becomes 0x82 in IBM437.
            const std::optional<unsigned char> target = to.byteOfCharacter(ch);
            if (!target)
                return Error{ErrorCode::CharacterNotInCodePage,
                             QStringLiteral("entry %1 holds the character %2, which code page %3 cannot hold")
                                 .arg(index)
                                 .arg(describeCharacter(ch), pageName(to))};
            entry[at] = static_cast<char>(*target);
        }
        converted.append(entry);
    }
    return converted;
}

} // namespace quorvel
