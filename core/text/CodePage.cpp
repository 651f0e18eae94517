#include "text/CodePage.h"

#include "text/CodePageTables.h"

namespace quorvel {
namespace {

// The glyphs a user cannot mistake for text, which the windows show for the games' own control bytes: the
// arrows of the option screens. The line break has CodePage::kLineBreakGlyph. Every other control byte shows
// as its Unicode control picture, which the program's own font draws (ui/fonts), since the desktop's fonts
// have none; DOS's screen glyphs (a smiley for 0x01, a section sign for 0x15) are real characters a user
// types, and so are never shown for a byte.
struct ArrowGlyph {
    unsigned char byte;
    char16_t glyph;
};
constexpr ArrowGlyph kArrowGlyphs[] = {
    {0x10, u'\u25BA'}, // right-pointing pointer
    {0x11, u'\u25C4'}, // left-pointing pointer
    {0x1E, u'\u25B2'}, // up-pointing triangle
    {0x1F, u'\u25BC'}, // down-pointing triangle
};

// Unicode's control pictures: U+2400 plus the byte for 0x00 to 0x1F, U+2421 for DEL.
constexpr char16_t kControlPicturesStart = u'\u2400';
constexpr char16_t kDeletePicture = u'\u2421';

char16_t controlPicture(unsigned char byte)
{
    return byte == CodePage::kDeleteByte ? kDeletePicture : static_cast<char16_t>(kControlPicturesStart + byte);
}

char16_t preferredGlyph(unsigned char byte)
{
    if (byte == CodePage::kLineBreakByte)
        return CodePage::kLineBreakGlyph;
    for (const ArrowGlyph& arrow : kArrowGlyphs)
        if (arrow.byte == byte)
            return arrow.glyph;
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
    for (int code = 0; code < 256; ++code) {
        const auto found = m_fromChar.constFind(char16_t(code));
        m_byteOfFirstCharacters[code] = found == m_fromChar.constEnd() ? qint16(-1) : qint16(found.value());
    }
}

int CodePage::byteOf(char16_t code) const
{
    if (code < m_byteOfFirstCharacters.size())
        return m_byteOfFirstCharacters[code];
    const auto found = m_fromChar.constFind(code);
    return found == m_fromChar.constEnd() ? -1 : found.value();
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
        // A page that held an arrow as a character of its own would show the control byte as its control
        // picture instead. No page holds a control picture.
        char16_t glyph = preferredGlyph(byte);
        if (m_fromChar.contains(glyph))
            glyph = controlPicture(byte);
        m_shownChar[byte] = QChar(glyph);
        m_fromChar.insert(glyph, byte);
        // The control picture is the byte whatever the byte shows as: typed or pasted from elsewhere, it
        // can mean nothing else.
        m_fromChar.insert(controlPicture(byte), byte);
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

bool CodePage::showsAs(QByteArrayView bytes, QStringView text) const
{
    if (bytes.size() != text.size())
        return false;
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    const QChar* ch = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (m_shownChar[byte[i]] != ch[i])
            return false;
    return true;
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
    for (const QChar ch : text) {
        const int byte = byteOf(ch.unicode());
        *out++ = byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

bool CodePage::canEncode(QStringView text) const
{
    for (const QChar ch : text)
        if (byteOf(ch.unicode()) < 0)
            return false;
    return true;
}

} // namespace quorvel
