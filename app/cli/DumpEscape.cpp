/*
 * Turns an entry's bytes into one line of readable text, decoding each byte through the code page
 * and escaping backslashes and control characters.
 */
#include "DumpEscape.h"

#include "text/CodePage.h"

namespace quorvel::cli {

QString escapeForDump(QByteArrayView entry, const CodePage& codePage)
{
    QString escaped;
    escaped.reserve(entry.size());
    for (const char raw : entry) {
        const auto byte = static_cast<unsigned char>(raw);
        const QChar ch = codePage.toChar(byte);
        // Doubled so that a backslash in the text cannot be mistaken for the start of an escape.
        if (ch == u'\\') {
            escaped += QLatin1StringView("\\\\");
        } else if (ch.category() != QChar::Other_Control) {
            escaped += ch;
        } else if (byte == '\r') {
            escaped += QLatin1StringView("\\r");
        } else if (byte == '\n') {
            escaped += QLatin1StringView("\\n");
        } else if (byte == '\t') {
            escaped += QLatin1StringView("\\t");
        } else {
            // Shows the raw byte, not the decoded character: byte 7 gives \x07.
            escaped += QStringLiteral("\\x%1").arg(QString::number(byte, 16).toUpper(), 2, QLatin1Char('0'));
        }
    }
    return escaped;
}

} // namespace quorvel::cli
