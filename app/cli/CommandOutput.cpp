/*
 * Makes text harmless to the layout of a terminal or a message by writing control characters
 * visibly, in three settings: decoded text, UTF-8 bytes that arrive in pieces, and finished JSON.
 * The two byte routines look for the C1 controls as a pair, the lead byte 0xC2 and a second byte,
 * while the text routine tests whole characters. They share the range tests, and the two message
 * routines share one visible form.
 */
#include "CommandOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QTextStream>

namespace quorvel::cli {
namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;
// UTF-8 writes U+0080 to U+00BF as this byte and one of the same value as the character.
constexpr unsigned char kUtf8LeadOfC1 = 0xC2;

bool isC0OrDelete(char16_t code)
{
    return code < kFirstPrintable || code == kDelete;
}

bool isC1(char16_t code)
{
    return code >= kFirstC1 && code <= kLastC1;
}

// Pads to two digits, so 7 becomes "07" and 0x9B becomes "9B". The controls passed in are at most
// 0x9F and never need a third.
QString hexDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString visibleControl(char16_t code)
{
    return isC1(code) ? QStringLiteral("\\u{%1}").arg(hexDigits(code)) : QStringLiteral("\\x%1").arg(hexDigits(code));
}

} // namespace

void printFileProblem(Output output, const QString& path, const QString& description)
{
    // Split before escaping, as escapeControls would turn the line feeds into \x0A and leave
    // nothing to split at.
    for (const QStringView line : QStringView(description).split(QLatin1Char('\n')))
        output.err << "quorvel-cli: " << escapeControls(path) << ": " << escapeControls(line) << '\n';
    output.err.flush();
}

QString escapeControls(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (isC0OrDelete(code) || isC1(code))
            escaped += visibleControl(code);
        else
            escaped += ch;
    }
    return escaped;
}

QByteArray escapeMessageBytes(QByteArrayView bytes, QByteArray& pending)
{
    const QByteArray text = pending + bytes.toByteArray();
    pending.clear();
    QByteArray escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == kUtf8LeadOfC1) {
            // Only this lead byte is held back, since no other sequence can turn out to be a C1
            // control.
            if (i + 1 == text.size()) {
                pending = text.sliced(i);
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (isC1(next)) {
                escaped += visibleControl(next).toLatin1();
                ++i;
                continue;
            }
        }
        // A byte from 0x80 to 0x9F without that lead is copied, being part of another character,
        // as 89 is in C3 89 (É).
        if (isC0OrDelete(byte) && byte != '\n' && byte != '\t')
            escaped += visibleControl(byte).toLatin1();
        else
            escaped += char(byte);
    }
    return escaped;
}

QByteArray jsonWithoutRawControls(QByteArray json)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    // One pass that copies the text between the characters it escapes: replacing each in place would move
    // the rest of the text every time, which a table with a DEL in every entry makes quadratic. A document
    // that holds none is returned as it is.
    QByteArray escaped;
    qsizetype copiedTo = 0;
    const auto escapeAt = [&](qsizetype at, qsizetype length, char16_t code) {
        if (escaped.isEmpty())
            escaped.reserve(json.size() + json.size() / 8);
        escaped += QByteArrayView(json).sliced(copiedTo, at - copiedTo);
        const char form[] = {'\\', 'u', '0', '0', kHexDigits[code >> 4], kHexDigits[code & 0xF]};
        escaped += QByteArrayView(form, sizeof form);
        copiedTo = at + length;
    };
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto byte = static_cast<unsigned char>(json[i]);
        if (byte == kDelete) {
            escapeAt(i, 1, kDelete);
        } else if (byte == kUtf8LeadOfC1 && i + 1 < json.size()) {
            const auto next = static_cast<unsigned char>(json[i + 1]);
            if (isC1(next)) {
                escapeAt(i, 2, char16_t(next));
                ++i;
            }
        }
    }
    // Every escape leaves copiedTo at 1 or more, so 0 means that none was made.
    if (copiedTo == 0)
        return json;
    escaped += QByteArrayView(json).sliced(copiedTo);
    return escaped;
}

QString jsonString(const QString& text)
{
    // The text is wrapped in an array, as a document's top level, and the brackets are cut off
    // again: ["a"] has 5 bytes, of which the middle 3 are the quoted string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(jsonWithoutRawControls(array.sliced(1, array.size() - 2)));
}

} // namespace quorvel::cli
