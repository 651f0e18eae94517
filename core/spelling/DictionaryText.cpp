#include "spelling/DictionaryText.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace quorvel {

namespace {

// iconv's code for a failed iconv_open.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// Names Hunspell's dictionaries use that glibc's iconv spells differently.
QByteArray iconvName(const QByteArray& encoding)
{
    const QByteArray upper = encoding.toUpper();
    if (upper.startsWith("MICROSOFT-CP"))
        return "CP" + upper.mid(12);
    return upper;
}

bool isUtf8(const QByteArray& upper)
{
    return upper == "UTF-8" || upper == "UTF8";
}

bool isLatin1(const QByteArray& upper)
{
    return upper == "ISO8859-1" || upper == "ISO-8859-1" || upper == "LATIN1";
}

// Converts all of input through conversion, from its initial state; nothing on a character the target
// cannot hold or any other failure.
std::optional<QByteArray> convert(iconv_t conversion, const QByteArray& input)
{
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    // A single-byte or UTF-8 target needs at most four bytes a character of UTF-8 input, and the state's
    // closing sequence fits in the rest.
    std::vector<char> output(std::size_t(input.size()) * 4 + 16);
    char* in = const_cast<char*>(input.constData());
    std::size_t inLeft = std::size_t(input.size());
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(conversion, &in, &inLeft, &out, &outLeft) == std::size_t(-1))
        return std::nullopt;
    if (iconv(conversion, nullptr, nullptr, &out, &outLeft) == std::size_t(-1))
        return std::nullopt;
    return QByteArray(output.data(), qsizetype(output.size() - outLeft));
}

// A surrogate without its other half, which no encoding holds (Qt's encoder would write a '?' for it).
bool holdsLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

struct DictionaryText::IconvPair {
    iconv_t toDictionary = kNoConversion;
    iconv_t fromDictionary = kNoConversion;
    ~IconvPair()
    {
        if (toDictionary != kNoConversion)
            iconv_close(toDictionary);
        if (fromDictionary != kNoConversion)
            iconv_close(fromDictionary);
    }
};

Result<DictionaryText> DictionaryText::forEncoding(const QByteArray& encoding)
{
    DictionaryText text;
    const QByteArray upper = encoding.trimmed().toUpper();
    if (isUtf8(upper)) {
        text.m_kind = Kind::Utf8;
        return text;
    }
    if (isLatin1(upper)) {
        text.m_kind = Kind::Latin1;
        return text;
    }
    auto pair = std::make_shared<IconvPair>();
    const QByteArray name = iconvName(encoding.trimmed());
    pair->toDictionary = iconv_open(name.constData(), "UTF-8");
    pair->fromDictionary = iconv_open("UTF-8", name.constData());
    if (pair->toDictionary == kNoConversion || pair->fromDictionary == kNoConversion)
        return Error{ErrorCode::MalformedFile,
                     QStringLiteral("the dictionary's encoding %1 is not one this system converts")
                         .arg(QString::fromLatin1(encoding.trimmed()))};
    text.m_kind = Kind::Iconv;
    text.m_iconv = std::move(pair);
    return text;
}

std::optional<QByteArray> DictionaryText::encode(QStringView word) const
{
    switch (m_kind) {
    case Kind::Latin1: {
        QByteArray bytes;
        bytes.reserve(word.size());
        for (const QChar ch : word) {
            if (ch.unicode() > 0xFF)
                return std::nullopt;
            bytes.append(char(ch.unicode()));
        }
        return bytes;
    }
    case Kind::Utf8:
        if (holdsLoneSurrogate(word))
            return std::nullopt;
        return word.toUtf8();
    case Kind::Iconv:
        if (holdsLoneSurrogate(word))
            return std::nullopt;
        return convert(m_iconv->toDictionary, word.toUtf8());
    }
    return std::nullopt;
}

QString DictionaryText::decode(const char* bytes) const
{
    const QByteArray input(bytes, qsizetype(std::strlen(bytes)));
    switch (m_kind) {
    case Kind::Latin1:
        return QString::fromLatin1(input);
    case Kind::Utf8:
        return QString::fromUtf8(input);
    case Kind::Iconv:
        if (const auto utf8 = convert(m_iconv->fromDictionary, input))
            return QString::fromUtf8(*utf8);
        return {};
    }
    return {};
}

} // namespace quorvel
