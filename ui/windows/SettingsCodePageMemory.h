#pragma once

#include "CodePageMemory.h"

// The pages chosen for files, kept in the user's settings (QSettings under the user's configuration folder,
// organisation and application both named after the program) and keyed by each file's canonical path, so
// that every name a file goes by finds the same page.
class SettingsCodePageMemory : public CodePageMemory {
public:
    std::optional<QByteArray> chosenCodePage(const QString& path) const override;
    void rememberCodePage(const QString& path, const QByteArray& name) override;
};
