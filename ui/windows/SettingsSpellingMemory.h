#pragma once

#include "SpellingMemory.h"

// The spelling languages chosen for files, kept in the user's settings beside the code pages
// (SettingsCodePageMemory, the same file) and keyed the same way, by each file's canonical path.
class SettingsSpellingMemory : public SpellingMemory {
public:
    std::optional<QString> chosenSpellingLanguage(const QString& path) const override;
    void rememberSpellingLanguage(const QString& path, const QString& language) override;
};
