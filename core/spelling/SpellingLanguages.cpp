/*
 * Finds which languages have a dictionary pair on disk, and guesses a table's language from its
 * extension alone. The two answers are independent, so a guessed language may have no dictionary
 * installed.
 */
#include "spelling/SpellingLanguages.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace quorvel {

QStringList installedSpellingLanguages(const SpellingPlaces& places)
{
    // A language found in several folders is kept once; the set has no order, hence the sort at
    // the end.
    QSet<QString> languages;
    for (const QString& folder : places.dictionaryFolders) {
        const QDir dir(folder);
        const QStringList affixFiles = dir.entryList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable);
        for (const QString& affixFile : affixFiles) {
            // The name filter guarantees these four characters: "de_DE.aff" gives "de_DE".
            const QString language = affixFile.chopped(4);
            if (!language.isEmpty() && QFileInfo(dir.filePath(language + QStringLiteral(".dic"))).isFile())
                languages.insert(language);
        }
    }
    QStringList sorted(languages.begin(), languages.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString languageForTableName(const QString& fileName)
{
    // The extensions the games' localised releases give their tables.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Only what follows the last dot counts, so "a.eng.ger" gives "de_DE".
    if (suffix == QLatin1String("ger"))
        return QStringLiteral("de_DE");
    if (suffix == QLatin1String("fre"))
        return QStringLiteral("fr_FR");
    if (suffix == QLatin1String("eng") || suffix == QLatin1String("us"))
        return QStringLiteral("en_US");
    return {};
}

} // namespace quorvel
