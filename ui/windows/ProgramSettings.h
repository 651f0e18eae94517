#pragma once

#include <QSettings>
#include <QString>

#include <optional>

// The user's settings of the program: QSettings under the user's configuration folder, organisation and
// application both named after the program.
QSettings programSettings();

// A value kept for one file in group of the settings, keyed by the file's canonical path so that every name
// the file goes by finds it; nothing when none is kept, or for a path that names no file.
std::optional<QString> settingForFile(const QString& group, const QString& path);
// Keeps value for the file at path in group; nothing happens for a path that names no file.
void keepSettingForFile(const QString& group, const QString& path, const QString& value);
