#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// Where dictionaries, the personal word lists and the library are looked for.
struct SpellingPlaces {
    // $XDG_DATA_HOME/hunspell (default ~/.local/share/hunspell), then /usr/share/hunspell, /usr/share/myspell
    // and /usr/share/myspell/dicts, or in their place the absolute folders of $QUORVEL_DICTIONARY_PATH
    // (colon-separated) when it is set: the first folder that holds both LANGUAGE.aff and LANGUAGE.dic wins.
    QStringList dictionaryFolders;
    // $XDG_DATA_HOME/quorvel/words (one file per language, LANGUAGE.txt, a word a line, UTF-8).
    QString personalWordFolder;
    // "libhunspell-1.7.so.0", then other sonames QLibrary can try.
    QStringList libraryNames;
    static SpellingPlaces system();
};

} // namespace quorvel
