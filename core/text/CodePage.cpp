#include "text/CodePage.h"

#include "text/CodePageTables.h"

namespace quorvel {
namespace {

// What DOS draws for the bytes 0x00 to 0x1F (code page 437's screen font; the other DOS pages keep these).
// The line break 0x0D shows as CodePage::kLineBreakGlyph instead of DOS's eighth note.
constexpr char16_t kDosControlGlyphs[] = {
    u'\0',     u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};
constexpr char16_t kDosDeleteGlyph = u'\u2302'; // the house DOS draws for 0x7F

// Unicode's control pictures: U+2400 plus the byte for 0x00 to 0x1F, U+2421 for DEL.
constexpr char16_t kControlPicturesStart = u'\u2400';
constexpr char16_t kDeletePicture = u'\u2421';

char16_t controlPicture(unsigned char byte)
{
    return byte == CodePage::kDeleteByte ? kDeletePicture : static_cast<char16_t>(kControlPicturesStart + byte);
}

char16_t preferredGlyph(unsigned char byte, CodePageFamily family)
{
    if (byte == CodePage::kLineBreakByte)
        return CodePage::kLineBreakGlyph;
    if (family == CodePageFamily::Dos)
        return byte == CodePage::kDeleteByte ? kDosDeleteGlyph : kDosControlGlyphs[byte];
    return controlPicture(byte);
}

// Every byte as its character in one of the page's tables.
QString textThrough(const std::array<QChar, 256>& characters, QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = characters[static_cast<unsigned char>(byte)];
    return text;
}

} // namespace

const CodePageTable* codePageTable(QStringView converterName)
{
    for (const CodePageTable& table : kCodePageTables)
        if (converterName.compare(QLatin1StringView(table.converterName), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

CodePage::CodePage(const QByteArray& name)
{
    build(name);
    if (!m_valid)
        build(kDefaultName);
    m_valid = m_name == name;
    if (const std::optional<OfferedCodePage> known = knownCodePage(QString::fromLatin1(m_name)))
        m_family = known->family;
    buildGlyphs();
}

bool CodePage::isShownAsGlyph(unsigned char byte)
{
    return (byte >= kFirstShownControl && byte <= kLastShownControl) || byte == kDeleteByte;
}

void CodePage::buildGlyphs()
{
    m_shownChar = m_toChar;
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        if (!isShownAsGlyph(byte))
            continue;
        // A page that holds the glyph as a character of its own (850 has the pilcrow and the section sign
        // at bytes of their own) shows the control byte as its control picture instead.
        char16_t glyph = preferredGlyph(byte, m_family);
        if (m_fromChar.contains(glyph))
            glyph = controlPicture(byte);
        m_shownChar[byte] = QChar(glyph);
        m_fromChar.insert(glyph, byte);
    }
}

void CodePage::build(const QByteArray& name)
{
    m_name = name;
    m_fromChar.clear();
    const CodePageTable* table = codePageTable(QString::fromLatin1(name));
    m_valid = table != nullptr;
    if (!m_valid)
        return;
    for (int byte = 0; byte < 256; ++byte) {
        const QChar ch((*table->characters)[byte]);
        m_toChar[byte] = ch;
        if (!m_fromChar.contains(ch.unicode()))
            m_fromChar.insert(ch.unicode(), static_cast<unsigned char>(byte));
    }
}

QString CodePage::toText(QByteArrayView bytes) const
{
    return textThrough(m_toChar, bytes);
}

QString CodePage::toShownText(QByteArrayView bytes) const
{
    return textThrough(m_shownChar, bytes);
}

std::optional<unsigned char> CodePage::byteOfCharacter(QChar ch) const
{
    const auto found = m_fromChar.constFind(ch.unicode());
    if (found == m_fromChar.constEnd() || m_toChar[found.value()] != ch)
        return std::nullopt;
    return found.value();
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
