#pragma once

#include "Error.h"

#include <QString>
#include <QStringList>

#include <memory>

struct Hunhandle;

namespace quorvel {

// libhunspell's C functions, found at run time in the first of a list of library names that loads, so that
// a program built with spelling still runs where the library is not installed.
struct HunspellLibrary {
    Hunhandle* (*create)(const char* affixPath, const char* dictionaryPath) = nullptr;
    void (*destroy)(Hunhandle* handle) = nullptr;
    int (*spell)(Hunhandle* handle, const char* word) = nullptr;
    int (*suggest)(Hunhandle* handle, char*** list, const char* word) = nullptr;
    void (*freeList)(Hunhandle* handle, char*** list, int count) = nullptr;
    int (*add)(Hunhandle* handle, const char* word) = nullptr;
    char* (*dictionaryEncoding)(Hunhandle* handle) = nullptr;
    // The name the library was loaded by.
    QString loadedName;

    // Fails when no name loads or the library lacks one of the functions; the description names what was
    // tried and the Debian package that holds the library. The library stays loaded until the program ends.
    static Result<std::shared_ptr<const HunspellLibrary>> load(const QStringList& names);
};

} // namespace quorvel
