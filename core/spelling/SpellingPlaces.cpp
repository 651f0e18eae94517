#include "spelling/SpellingPlaces.h"

#include <QDir>

namespace quorvel {

namespace {

// The user's data folder as the XDG base directory rules give it: $XDG_DATA_HOME when it is an absolute
// path, ~/.local/share otherwise.
QString userDataFolder()
{
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace

SpellingPlaces SpellingPlaces::system()
{
    const QString data = userDataFolder();
    SpellingPlaces places;
    // The user's own folder first, so a dictionary put there wins over the system's of the same language;
    // then where Debian's hunspell-* and the older myspell-* packages install theirs, or the folders
    // QUORVEL_DICTIONARY_PATH names in their place (colon-separated: a dictionary set of one's own, or a
    // test's, which must not see the machine's).
    places.dictionaryFolders = {data + QStringLiteral("/hunspell")};
    const QString chosen = qEnvironmentVariable("QUORVEL_DICTIONARY_PATH");
    if (!chosen.isEmpty()) {
        for (const QString& folder : chosen.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (QDir::isAbsolutePath(folder))
                places.dictionaryFolders.append(QDir::cleanPath(folder));
    } else {
        places.dictionaryFolders += {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
                                     QStringLiteral("/usr/share/myspell/dicts")};
    }
    places.dictionaryFolders.removeDuplicates();
    places.personalWordFolder = data + QStringLiteral("/quorvel/words");
    // Debian 12's package libhunspell-1.7-0 first, then an older soname with the same C functions, then the
    // unversioned link of a development install.
    places.libraryNames = {QStringLiteral("libhunspell-1.7.so.0"), QStringLiteral("libhunspell-1.6.so.0"),
                           QStringLiteral("libhunspell.so")};
    return places;
}

} // namespace quorvel
