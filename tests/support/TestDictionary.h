#pragma once

#include "spelling/SpellingPlaces.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A small Hunspell dictionary that a test writes for itself, so that no test depends on the dictionaries
// a machine has installed: written into $XDG_DATA_HOME/hunspell, the first place the program looks, which
// every test has of its own (IsolatedSettings.cpp).
namespace testdictionary {

inline QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

inline QString folder()
{
    return dataHome() + QStringLiteral("/hunspell");
}

// Writes LANGUAGE.aff and LANGUAGE.dic with the words (in UTF-8, as the affix file says) into folder;
// answers whether both were written. The affix file's TRY line lets Hunspell suggest a word for one with a
// letter wrong, missing or too many, as well as for two letters swapped.
inline bool write(const QString& language, const QStringList& words, const QString& into = folder())
{
    if (dataHome().isEmpty() || !QDir().mkpath(into))
        return false;
    QFile aff(into + u'/' + language + QStringLiteral(".aff"));
    QFile dic(into + u'/' + language + QStringLiteral(".dic"));
    if (!aff.open(QIODevice::WriteOnly | QIODevice::Truncate) || !dic.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    aff.write("SET UTF-8\nTRY esianrtolcdugmphbyfvkwzäöüß'\n");
    dic.write(QByteArray::number(words.size()) + '\n');
    for (const QString& word : words)
        dic.write(word.toUtf8() + '\n');
    return aff.error() == QFile::NoError && dic.error() == QFile::NoError;
}

// The places a test looks in: its own dictionary folder alone, so that a language installed on the machine
// is not found, and its own word lists.
inline quorvel::SpellingPlaces places()
{
    quorvel::SpellingPlaces places = quorvel::SpellingPlaces::system();
    places.dictionaryFolders = QStringList{folder()};
    places.personalWordFolder = dataHome() + QStringLiteral("/quorvel/words");
    return places;
}

} // namespace testdictionary
