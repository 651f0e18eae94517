#include "windows/SettingsSpellingMemory.h"

#include "platform/ProgramName.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

const QString kGroup = QStringLiteral("SpellingLanguages");

QSettings programSettings()
{
    return QSettings(quorvel::programName(), quorvel::programName());
}

// As SettingsCodePageMemory keys a file: its canonical path, percent-encoded; empty for a path that names
// no file.
QString keyOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QString::fromLatin1(QUrl::toPercentEncoding(canonical));
}

} // namespace

std::optional<QString> SettingsSpellingMemory::chosenSpellingLanguage(const QString& path) const
{
    const QString key = keyOf(path);
    if (key.isEmpty())
        return std::nullopt;
    QSettings settings = programSettings();
    settings.beginGroup(kGroup);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsSpellingMemory::rememberSpellingLanguage(const QString& path, const QString& language)
{
    const QString key = keyOf(path);
    if (key.isEmpty())
        return;
    QSettings settings = programSettings();
    settings.beginGroup(kGroup);
    settings.setValue(key, language);
}
