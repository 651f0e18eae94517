#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>

namespace quorvel {

// A single-byte code page: every byte is one character and back. Files hold bytes; the windows show text.
// The mapping is read once from Qt's converter (ICU), byte by byte, so a load and a save keep every byte,
// control bytes included.
class CodePage {
public:
    // The ANSI code page of the systems the games ran on.
    static constexpr char kDefaultName[] = "windows-1252";

    // An unknown name falls back to the default code page; isValid() then says false.
    explicit CodePage(const QByteArray& name = kDefaultName);

    QByteArray name() const { return m_name; }
    bool isValid() const { return m_valid; }

    QChar toChar(unsigned char byte) const { return m_toChar[byte]; }
    QString toText(QByteArrayView bytes) const;

    // Characters the code page cannot hold become '?'.
    QByteArray fromText(QStringView text) const;
    bool canEncode(QStringView text) const;

private:
    void build(const QByteArray& name);

    QByteArray m_name;
    bool m_valid = false;
    std::array<QChar, 256> m_toChar{};
    QHash<char16_t, unsigned char> m_fromChar;
};

} // namespace quorvel
