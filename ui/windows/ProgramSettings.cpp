#include "windows/ProgramSettings.h"

#include "platform/ProgramName.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The key of a file: its canonical path, with the slashes QSettings takes for groups encoded; empty for a
// path that names no file.
QString keyOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QString::fromLatin1(QUrl::toPercentEncoding(canonical));
}

} // namespace

QSettings programSettings()
{
    return QSettings(quorvel::programName(), quorvel::programName());
}

std::optional<QString> settingForFile(const QString& group, const QString& path)
{
    const QString key = keyOf(path);
    if (key.isEmpty())
        return std::nullopt;
    QSettings settings = programSettings();
    settings.beginGroup(group);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void keepSettingForFile(const QString& group, const QString& path, const QString& value)
{
    const QString key = keyOf(path);
    if (key.isEmpty())
        return;
    QSettings settings = programSettings();
    settings.beginGroup(group);
    settings.setValue(key, value);
}
