#pragma once

#include "spelling/SpellingPlaces.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// Languages with both files in a folder of places, sorted, each once ("de_DE", "en_US", "fr_FR", ...).
QStringList installedSpellingLanguages(const SpellingPlaces& places = SpellingPlaces::system());
// The language a table's file name suggests: ".ger" "de_DE", ".fre" "fr_FR", ".eng" and ".us" "en_US"
// (any case); an empty string for any other name.
QString languageForTableName(const QString& fileName);

} // namespace quorvel
