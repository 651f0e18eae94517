#include "text/OfferedCodePages.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quorvel {
namespace {

// Windows Western first: the default at every start.
constexpr OfferedCodePage kKnownCodePages[] = {
    {"windows-1252", "1252", "Windows Western 1252", CodePageFamily::Windows},
    {"IBM437", "437", "DOS 437 (the games' own)", CodePageFamily::Dos},
    {"IBM850", "850", "DOS Western Europe 850", CodePageFamily::Dos},
    {"IBM852", "852", "DOS Central Europe 852", CodePageFamily::Dos},
    {"IBM866", "866", "DOS Cyrillic 866", CodePageFamily::Dos},
    {"windows-1250", "1250", "Windows Central Europe 1250", CodePageFamily::Windows},
    {"windows-1251", "1251", "Windows Cyrillic 1251", CodePageFamily::Windows},
};

constexpr int kByteValues = 256;

} // namespace

std::span<const OfferedCodePage> knownCodePages()
{
    return kKnownCodePages;
}

bool roundTripsEveryByte(const char* converterName)
{
    for (int value = 0; value < kByteValues; ++value) {
        // Fresh converters per byte: a single-byte page keeps no state, and no byte can lean on another.
        QStringDecoder decoder(converterName, QStringConverter::Flag::Stateless);
        QStringEncoder encoder(converterName, QStringConverter::Flag::Stateless);
        if (!decoder.isValid() || !encoder.isValid())
            return false;
        const char byte = static_cast<char>(value);
        const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        if (decoder.hasError() || decoded.size() != 1 || decoded.at(0) == QChar::ReplacementCharacter)
            return false;
        const QByteArray encoded = encoder.encode(decoded);
        if (encoder.hasError() || encoded != QByteArrayView(&byte, 1))
            return false;
    }
    return true;
}

const QList<OfferedCodePage>& offeredCodePages()
{
    static const QList<OfferedCodePage> offered = [] {
        QList<OfferedCodePage> pages;
        for (const OfferedCodePage& page : kKnownCodePages)
            if (roundTripsEveryByte(page.converterName))
                pages.append(page);
        return pages;
    }();
    return offered;
}

std::optional<OfferedCodePage> findOfferedCodePage(QStringView name)
{
    QStringView number = name;
    if (number.startsWith(QLatin1StringView("cp"), Qt::CaseInsensitive))
        number = number.mid(2);
    for (const OfferedCodePage& page : offeredCodePages())
        if (number.compare(QLatin1StringView(page.shortName), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1StringView(page.converterName), Qt::CaseInsensitive) == 0)
            return page;
    return std::nullopt;
}

QStringList offeredCodePageNames()
{
    QStringList names;
    for (const OfferedCodePage& page : offeredCodePages())
        names.append(QLatin1StringView(page.shortName));
    return names;
}

std::optional<OfferedCodePage> knownCodePage(QStringView converterName)
{
    for (const OfferedCodePage& page : kKnownCodePages)
        if (converterName.compare(QLatin1StringView(page.converterName), Qt::CaseInsensitive) == 0)
            return page;
    return std::nullopt;
}

} // namespace quorvel
