/*
 * Keeps one constant table of code pages and hands it out in two forms: a span over the table
 * itself, and a QList copied from it. Lookups by name walk the entries in order and return a copy
 * of the first that fits, and the list of short names keeps the same order.
 */
#include "text/OfferedCodePages.h"

#include <iterator>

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

} // namespace

std::span<const OfferedCodePage> knownCodePages()
{
    return kKnownCodePages;
}

const QList<OfferedCodePage>& offeredCodePages()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QList<OfferedCodePage> offered(std::begin(kKnownCodePages), std::end(kKnownCodePages));
    return offered;
}

std::optional<OfferedCodePage> findOfferedCodePage(QStringView name)
{
    // Only number loses a leading "cp"; the converter name is compared with the whole of name.
    // "CP437" thus matches by its number, "ibm437" by its converter name.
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
