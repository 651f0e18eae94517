#include "windows/SettingsCodePageMemory.h"

#include "platform/ProgramName.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

const QString kGroup = QStringLiteral("CodePages");

QSettings programSettings()
{
    return QSettings(quorvel::programName(), quorvel::programName());
}

// The key of a file: its canonical path, with the slashes QSettings takes for groups encoded; empty for a
// path that names no file.
QString keyOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QString::fromLatin1(QUrl::toPercentEncoding(canonical));
}

} // namespace

std::optional<QByteArray> SettingsCodePageMemory::chosenCodePage(const QString& path) const
{
    const QString key = keyOf(path);
    if (key.isEmpty())
        return std::nullopt;
    QSettings settings = programSettings();
    settings.beginGroup(kGroup);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toLatin1();
}

void SettingsCodePageMemory::rememberCodePage(const QString& path, const QByteArray& name)
{
    const QString key = keyOf(path);
    if (key.isEmpty())
        return;
    QSettings settings = programSettings();
    settings.beginGroup(kGroup);
    settings.setValue(key, QString::fromLatin1(name));
}
