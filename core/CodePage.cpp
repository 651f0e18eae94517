#include "CodePage.h"

#include <QStringDecoder>

namespace quorvel {

CodePage::CodePage(const QByteArray& name)
{
    build(name);
    if (!m_valid)
        build(kDefaultName);
    m_valid = m_name == name;
}

void CodePage::build(const QByteArray& name)
{
    m_name = name;
    m_fromChar.clear();
    m_valid = true;
    for (int byte = 0; byte < 256; ++byte) {
        // A fresh decoder per byte: a single-byte page keeps no state, and this way no byte can
        // combine with its neighbour.
        QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
        if (!decoder.isValid()) {
            m_valid = false;
            return;
        }
        const char raw = static_cast<char>(byte);
        const QString decoded = decoder.decode(QByteArrayView(&raw, 1));
        // A byte the page leaves undefined keeps its value as a code point, so nothing is lost.
        const QChar ch = (decoded.size() == 1 && !decoder.hasError() && decoded.at(0) != QChar::ReplacementCharacter)
                             ? decoded.at(0)
                             : QChar(static_cast<char16_t>(byte));
        m_toChar[byte] = ch;
        if (!m_fromChar.contains(ch.unicode()))
            m_fromChar.insert(ch.unicode(), static_cast<unsigned char>(byte));
    }
}

QString CodePage::toText(QByteArrayView bytes) const
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = m_toChar[static_cast<unsigned char>(byte)];
    return text;
}

QByteArray CodePage::fromText(QStringView text) const
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar ch : text)
        *out++ = static_cast<char>(m_fromChar.value(ch.unicode(), '?'));
    return bytes;
}

bool CodePage::canEncode(QStringView text) const
{
    for (const QChar ch : text)
        if (!m_fromChar.contains(ch.unicode()))
            return false;
    return true;
}

} // namespace quorvel
