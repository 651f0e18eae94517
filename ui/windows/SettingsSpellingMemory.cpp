/*
 * Passes both calls to the per-file settings helpers that the code pages use too, under its own
 * group and with no conversion.
 */
#include "windows/SettingsSpellingMemory.h"

#include "windows/ProgramSettings.h"

namespace {

const QString kGroup = QStringLiteral("SpellingLanguages");

} // namespace

std::optional<QString> SettingsSpellingMemory::chosenSpellingLanguage(const QString& path) const
{
    return settingForFile(kGroup, path);
}

void SettingsSpellingMemory::rememberSpellingLanguage(const QString& path, const QString& language)
{
    keepSettingForFile(kGroup, path, language);
}
