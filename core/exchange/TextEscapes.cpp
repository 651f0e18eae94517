/*
 * Turns an entry's code page bytes into the UTF-8 text of a PO or CSV form, and back. escapedText
 * decides byte by byte, from the character the page gives, whether to write it plain or escaped.
 * unescapedText sends the runs between backslashes through encodeEntry and adds escaped bytes
 * directly. The two must agree on each form's escapes, so a change to one needs its match in the
 * other.
 */
#include "exchange/TextEscapes.h"

#include "exchange/EntryEncoding.h"
#include "text/CodePage.h"

namespace quorvel {
namespace {

QString hexEscape(char byte)
{
    // Where char is signed, a byte from 0x80 up would come out negative without the cast; padding
    // gives 0A for byte 10, as unescapedText wants two digits.
    return QLatin1StringView("\\x") +
           QString::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

bool isHexDigit(QChar ch)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f')) ||
           (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'));
}

// The control character besides Tab that the form's text holds as itself: PO's line break stands for byte
// 0D, so a LF byte is escaped there; a CSV cell keeps a LF.
QChar keptControl(EscapedForm form)
{
    return form == EscapedForm::Csv ? QLatin1Char('\n') : QChar();
}

} // namespace

QByteArray escapedText(const QByteArray& entry, const CodePage& codePage, EscapedForm form)
{
    QString text;
    text.reserve(entry.size());
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const char byte = entry.at(i);
        const QChar ch = codePage.toChar(static_cast<unsigned char>(byte));
        if (ch == QLatin1Char('\\'))
            text += QLatin1StringView("\\\\");
        else if (ch == QLatin1Char('\r') && form == EscapedForm::Csv)
            text += QLatin1StringView("\\r");
        else if (ch == QLatin1Char('\r'))
            text += i == 0 || i == entry.size() - 1 ? hexEscape(byte) : QString(QLatin1Char('\n'));
        else if (ch.category() == QChar::Other_Control && ch != QLatin1Char('\t') && ch != keptControl(form))
            text += hexEscape(byte);
        else
            text += ch;
    }
    return text.toUtf8();
}

Result<QByteArray> unescapedText(QStringView text, int index, const CodePage& codePage, EscapedForm form,
                                 const QString& strayBackslash)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            qsizetype end = text.indexOf(QLatin1Char('\\'), i);
            if (end < 0)
                end = text.size();
            QString plain = text.sliced(i, end - i).toString();
            // Done only on the plain run, so a byte 0A written as \x0A is not turned into 0D.
            if (form == EscapedForm::Po)
                plain.replace(QLatin1Char('\n'), QLatin1Char('\r'));
            const Result<QByteArray> encoded = encodeEntry(plain, index, codePage);
            if (!encoded)
                return encoded.error();
            bytes += encoded.value();
            // The loop's own ++i then lands on the backslash, or ends the loop.
            i = end - 1;
            continue;
        }
        // A backslash at the very end leaves next null, which matches no escape and so fails
        // below.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (next == QLatin1Char('\\') || (next == QLatin1Char('r') && form == EscapedForm::Csv)) {
            bytes += next == QLatin1Char('r') ? '\r' : '\\';
            ++i;
            continue;
        }
        const bool isHex = next == QLatin1Char('x') && i + 3 < text.size() && isHexDigit(text.at(i + 2)) &&
                           isHexDigit(text.at(i + 3));
        const int byte = isHex ? text.sliced(i + 2, 2).toInt(nullptr, 16) : 0;
        if (byte == 0)
            return Error{ErrorCode::MalformedFile, strayBackslash};
        bytes += char(byte);
        i += 3;
    }
    return bytes;
}

} // namespace quorvel
