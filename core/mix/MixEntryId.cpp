#include "mix/MixEntryId.h"

#include <array>
#include <bit>

namespace quorvel {
namespace {

// The games' language files: the main text, the debug text and the score screen's, in each language the
// games shipped (ENG, GER, FRE, and the Italian, Spanish and Japanese releases' ones).
constexpr std::array kTableBaseNames{"CONQUER", "DEBUG"};
constexpr std::array kLanguageExtensions{"ENG", "GER", "FRE", "ITA", "SPA", "JAP"};
// The archives the games keep those files in, and the ones that hold those archives in turn, so that a
// nested archive shows by its name rather than its id.
constexpr std::array kArchiveNames{"LOCAL.MIX", "REDALERT.MIX", "MAIN.MIX", "CCLOCAL.MIX", "LANGUAGE.MIX",
                                   "GENERAL.MIX", "CONQUER.MIX"};

} // namespace

quint32 mixEntryId(QByteArrayView name)
{
    quint32 sum = 0;
    qsizetype i = 0;
    const auto upper = [](char c) { return quint32(quint8(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)); };
    for (; i + 4 <= name.size(); i += 4) {
        const quint32 word =
            upper(name[i]) | upper(name[i + 1]) << 8 | upper(name[i + 2]) << 16 | upper(name[i + 3]) << 24;
        sum = std::rotl(sum, 1) + word;
    }
    if (i < name.size()) {
        quint32 word = 0;
        for (int shift = 0; i < name.size(); ++i, shift += 8)
            word |= upper(name[i]) << shift;
        sum = std::rotl(sum, 1) + word;
    }
    return sum;
}

quint32 mixEntryId(const QString& name)
{
    return mixEntryId(QByteArrayView(name.toLatin1()));
}

const QStringList& knownMixEntryNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const char* base : kTableBaseNames)
            for (const char* extension : kLanguageExtensions)
                list += QStringLiteral("%1.%2").arg(QLatin1StringView(base), QLatin1StringView(extension));
        for (const char* archive : kArchiveNames)
            list += QLatin1StringView(archive);
        return list;
    }();
    return names;
}

std::optional<QString> knownMixEntryName(quint32 id)
{
    for (const QString& name : knownMixEntryNames())
        if (mixEntryId(name) == id)
            return name;
    return std::nullopt;
}

QString mixEntryIdText(quint32 id)
{
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<quint32> parseMixEntryId(const QString& text)
{
    QString digits = text;
    const bool prefixed = digits.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive);
    if (prefixed)
        digits = digits.mid(2);
    if (digits.isEmpty() || digits.size() > 8 || (!prefixed && digits.size() != 8))
        return std::nullopt;
    bool ok = false;
    const quint32 id = digits.toUInt(&ok, 16);
    if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return id;
}

} // namespace quorvel
