/*
 * Keeps the code page names as strings in one settings group, converting between QString and
 * QByteArray by Latin-1; a file with no entry gives nothing.
 */
#include "windows/SettingsCodePageMemory.h"

#include "windows/ProgramSettings.h"

namespace {

const QString kGroup = QStringLiteral("CodePages");

} // namespace

std::optional<QByteArray> SettingsCodePageMemory::chosenCodePage(const QString& path) const
{
    const std::optional<QString> name = settingForFile(kGroup, path);
    if (!name)
        return std::nullopt;
    return name->toLatin1();
}

void SettingsCodePageMemory::rememberCodePage(const QString& path, const QByteArray& name)
{
    keepSettingForFile(kGroup, path, QString::fromLatin1(name));
}
