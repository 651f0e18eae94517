#pragma once

// A small Hunspell dictionary a test writes where the program looks first, $XDG_DATA_HOME/hunspell (a
// folder of the test's own, see IsolatedSettings.cpp), so that no test depends on the dictionaries a machine
// has installed.

#include "spelling/SpellingPlaces.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace quorvel::test {

// The folder the program reads dictionaries from first.
inline QString userDictionaryFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/hunspell");
}

// The folder of the personal word lists.
inline QString personalWordFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/quorvel/words");
}

// Writes language.aff and language.dic into folder: the affix file's lines after "SET encoding" and the
// words, each already in that encoding. Returns whether both files were written.
inline bool writeDictionary(const QString& folder, const QString& language, const QByteArray& encoding,
                            const QByteArray& affixLines, const QList<QByteArray>& words)
{
    if (!QDir().mkpath(folder))
        return false;
    QFile affix(folder + QLatin1Char('/') + language + QStringLiteral(".aff"));
    QFile dictionary(folder + QLatin1Char('/') + language + QStringLiteral(".dic"));
    if (!affix.open(QIODevice::WriteOnly) || !dictionary.open(QIODevice::WriteOnly))
        return false;
    QByteArray dictionaryBytes = QByteArray::number(words.size()) + '\n';
    for (const QByteArray& word : words)
        dictionaryBytes += word + '\n';
    return affix.write("SET " + encoding + '\n' + affixLines) > 0 && dictionary.write(dictionaryBytes) > 0;
}

// The test language's name, which no system dictionary has.
inline const QString kTestLanguage = QStringLiteral("qv_TEST");

// A UTF-8 dictionary of a few English and German words in the user's folder, under kTestLanguage or the
// name given; the TRY line lets Hunspell suggest words a letter away.
inline bool writeTestDictionary(const QString& language = kTestLanguage)
{
    const QList<QByteArray> words = {"house", "colour", "tank", "don't", "Einheit", "café", "Straße", "well", "known"};
    return writeDictionary(userDictionaryFolder(), language, "UTF-8",
                           "TRY esianrtolcdugmphbyfvkwzéßESIANRTOLCDUGMPHBYFVKWZ'\n", words);
}

// A UTF-8 dictionary of the words given under language, in the user's folder.
inline bool writeTestDictionary(const QString& language, const QStringList& words)
{
    QList<QByteArray> encoded;
    for (const QString& word : words)
        encoded.append(word.toUtf8());
    return !qEnvironmentVariableIsEmpty("XDG_DATA_HOME") &&
           writeDictionary(userDictionaryFolder(), language, "UTF-8", "TRY esianrtolcdugmphbyfvkwzäöüß'\n", encoded);
}

// The places a test looks in: its own dictionary folder alone, so that a language installed on the machine
// is not found, its own word lists, and the system's library.
inline quorvel::SpellingPlaces testSpellingPlaces()
{
    quorvel::SpellingPlaces places = quorvel::SpellingPlaces::system();
    places.dictionaryFolders = QStringList{userDictionaryFolder()};
    places.personalWordFolder = personalWordFolder();
    return places;
}

} // namespace quorvel::test
