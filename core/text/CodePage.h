#pragma once

#include "text/OfferedCodePages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// A single-byte code page: every byte is one character and back. Files hold bytes; the windows show text.
// The mapping is the program's own table of the page (CodePageTables.h), not the system's converters, so
// every page means the same on every system, and a load and a save keep every byte, control bytes included.
//
// The windows show the control bytes (kFirstShownControl to kLastShownControl, and kDeleteByte) as visible
// glyphs instead of the page's invisible control characters, under every page alike: the line break 0x0D as
// kLineBreakGlyph, the arrows of the option screens (0x10, 0x11, 0x1E, 0x1F) as the pointers and triangles
// they stand for, every other control byte as its Unicode control picture (U+2401 for 0x01, U+2421 for
// 0x7F). No glyph is a character of any page, so the shown text converts back to exactly the same bytes,
// and a character typed or pasted is never taken for a control byte unless it could mean nothing else.
class CodePage {
public:
    // The ANSI code page of the systems the editor was first written for.
    static constexpr char kDefaultName[] = "windows-1252";

    // The control bytes an entry holds (NUL ends it), shown as glyphs.
    static constexpr unsigned char kFirstShownControl = 0x01;
    static constexpr unsigned char kLastShownControl = 0x1F;
    static constexpr unsigned char kDeleteByte = 0x7F;
    // The byte that breaks a line of an in-game message, and how the windows show it under every page.
    static constexpr unsigned char kLineBreakByte = 0x0D;
    static constexpr char16_t kLineBreakGlyph = u'\u21B5';

    // A name the program has no table of falls back to the default code page; isValid() then says false. The
    // family comes from the known pages (OfferedCodePages.h); an unknown page counts as a Windows page.
    explicit CodePage(const QByteArray& name = kDefaultName);

    QByteArray name() const { return m_name; }
    bool isValid() const { return m_valid; }
    CodePageFamily family() const { return m_family; }

    // The page's own characters, control characters included: what a file means, for dumps and conversions.
    QChar toChar(unsigned char byte) const { return m_toChar[byte]; }
    QString toText(QByteArrayView bytes) const;
    // The byte of one of the page's own characters; nothing for a glyph or a character the page lacks.
    std::optional<unsigned char> byteOfCharacter(QChar ch) const;

    // As the windows show the bytes: the page's characters with the control bytes as glyphs.
    QChar shownChar(unsigned char byte) const { return m_shownChar[byte]; }
    QString toShownText(QByteArrayView bytes) const;
    // Whether text is the bytes as the windows show them, toShownText(bytes) == text, without building that
    // text: the question is asked of a whole entry at every key.
    bool showsAs(QByteArrayView bytes, QStringView text) const;
    // Whether the byte is shown as a glyph rather than as the page's character.
    static bool isShownAsGlyph(unsigned char byte);

    // Text back to bytes: a glyph becomes its byte, and so does a control picture whatever the byte shows as
    // (U+2410 for 0x10), any other character its byte in the page, so both the shown text and the page's own
    // text convert back. Any other character the page lacks (DOS's screen glyphs among them: a smiley, a
    // section sign under 437) cannot be encoded; fromText makes it '?'. U+2400 stands for NUL, which ends
    // an entry, and is not encoded either.
    QByteArray fromText(QStringView text) const;
    bool canEncode(QStringView text) const;

private:
    void build(const QByteArray& name);
    void buildGlyphs();

    QByteArray m_name;
    bool m_valid = false;
    CodePageFamily m_family = CodePageFamily::Windows;
    std::array<QChar, 256> m_toChar{};
    std::array<QChar, 256> m_shownChar{};
    // The byte of a character or glyph, -1 for none, from the table for the first 256 characters (most of
    // any text), from m_fromChar for the others: every commit and copy converts a whole entry.
    int byteOf(char16_t code) const;

    // The page's characters and the glyphs, which never collide.
    QHash<char16_t, unsigned char> m_fromChar;
    // m_fromChar's bytes of the characters U+0000 to U+00FF; -1 where it has none.
    std::array<qint16, 256> m_byteOfFirstCharacters{};
};

} // namespace quorvel
