#pragma once

#include <QString>

#include <optional>

// Where the spelling language the user chose for a file is kept between runs. The document asks it at every
// load and tells it of every choice from the Spelling language menu; the windows give it one that keeps the
// languages in the user's settings, the tests one of their own.
class SpellingMemory {
public:
    virtual ~SpellingMemory() = default;

    // The language last chosen for the file at path ("de_DE"), an empty string when the user chose none;
    // nothing when no choice was made, or for a path that names no file.
    virtual std::optional<QString> chosenSpellingLanguage(const QString& path) const = 0;
    // Keeps language (empty: none) as the one chosen for the file at path; nothing happens for a path that
    // names no file.
    virtual void rememberSpellingLanguage(const QString& path, const QString& language) = 0;
};
