#pragma once

#include "Error.h"
#include "spelling/SpellingPlaces.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace quorvel {

class DictionaryText;
struct HunspellLibrary;

// One language's dictionary, its personal word list and the words ignored in this run.
//
// Words go to Hunspell in the encoding its dictionary declares and its suggestions come back from it; a
// word that encoding cannot hold is misspelt. Not for use from two threads at once (Hunspell's handle is
// not).
class SpellChecker {
public:
    // Fails with a message a user can act on: the library could not be loaded (name it, and the Debian
    // package libhunspell-1.7-0), or the language's dictionary is not installed (name the folders looked
    // in, and the hunspell-* packages).
    static Result<std::shared_ptr<SpellChecker>> open(const QString& language,
                                                      const SpellingPlaces& places = SpellingPlaces::system());
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    QString language() const;
    // Whether word (one of spellingWords' words) is accepted: by the dictionary, the personal word list or
    // an ignore of this run.
    bool isCorrect(QStringView word) const;
    // Hunspell's suggestions for word, best first.
    QStringList suggestions(QStringView word) const;
    // Accepted until the program ends, by this checker and every other of the language opened later.
    void ignore(const QString& word);
    // Added to the language's personal word list file (made when missing) and accepted at once; a failure to
    // write the file is an Error with the file's name.
    Failure addToPersonalWords(const QString& word);

    // The file of the language's personal word list, which need not exist.
    QString personalWordFile() const;

private:
    SpellChecker() = default;
    bool dictionaryAccepts(QStringView word) const;

    QString m_language;
    QString m_personalWordFile;
    std::shared_ptr<const HunspellLibrary> m_library;
    std::unique_ptr<DictionaryText> m_text;
    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QSet<QString> m_personalWords;
};

} // namespace quorvel
