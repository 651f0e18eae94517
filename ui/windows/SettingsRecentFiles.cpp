/*
 * Keeps the recent files as an array in the settings and treats it as a whole: a change to the
 * list reads it with files(), alters that copy and hands it to writeFiles(), which replaces the
 * array. No list is held between calls, so the settings are the only state. Since files() lets a
 * path through once, the methods that change a row can stop at the first match. The window
 * geometry and the font have keys outside the array and are read and written directly.
 */
#include "windows/SettingsRecentFiles.h"

#include "windows/ProgramSettings.h"

#include <algorithm>

namespace {

const QString kRecentFiles = QStringLiteral("RecentFiles");
const QString kPath = QStringLiteral("path");
const QString kReference = QStringLiteral("reference");
const QString kIndex = QStringLiteral("index");
const QString kSpelling = QStringLiteral("spelling");
const QString kWindowGeometry = QStringLiteral("Window/geometry");
const QString kFont = QStringLiteral("Window/font");

} // namespace

QList<SettingsRecentFiles::RecentFile> SettingsRecentFiles::files() const
{
    QSettings settings = programSettings();
    const int size = settings.beginReadArray(kRecentFiles);
    QList<RecentFile> files;
    // The limit counts rows accepted, not rows read: of ten rows with one empty and one repeated
    // path, all ten are read and eight kept.
    for (int i = 0; i < size && files.size() < kMaxFiles; ++i) {
        settings.setArrayIndex(i);
        // A missing key gives an invalid value and so nothing, while a stored empty string stays
        // an empty language. An index that is negative or not a number becomes 0.
        const QVariant spelling = settings.value(kSpelling);
        RecentFile file{settings.value(kPath).toString(), settings.value(kReference).toString(),
                        std::max(0, settings.value(kIndex).toInt()),
                        spelling.isValid() ? std::optional<QString>(spelling.toString()) : std::nullopt};
        // A hand-edited file may hold an empty or repeated path: the first of a path counts.
        if (!file.path.isEmpty() &&
            std::none_of(files.cbegin(), files.cend(), [&](const RecentFile& f) { return f.path == file.path; }))
            files.append(file);
    }
    settings.endArray();
    return files;
}

void SettingsRecentFiles::writeFiles(const QList<RecentFile>& files)
{
    QSettings settings = programSettings();
    // The array's old rows go first, so that a shorter list leaves none behind.
    settings.remove(kRecentFiles);
    settings.beginWriteArray(kRecentFiles, int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(kPath, files[i].path);
        settings.setValue(kReference, files[i].referencePath);
        settings.setValue(kIndex, files[i].index);
        // The key is left out when there is no value, so that files() reads nothing back rather
        // than an empty language.
        if (files[i].spellingLanguage)
            settings.setValue(kSpelling, *files[i].spellingLanguage);
    }
    settings.endArray();
}

void SettingsRecentFiles::rememberFile(const QString& path, const QString& referencePath)
{
    if (path.isEmpty())
        return;
    QList<RecentFile> list = files();
    RecentFile file{path, referencePath, 0, std::nullopt};
    const auto found = std::find_if(list.begin(), list.end(), [&](const RecentFile& f) { return f.path == path; });
    // The old row goes before the new one is put first, so the path stays unique and a full list
    // of eight loses no other file when one of them is opened again.
    if (found != list.end()) {
        file.index = found->index;
        file.spellingLanguage = found->spellingLanguage;
        list.erase(found);
    }
    list.prepend(file);
    if (list.size() > kMaxFiles)
        list.resize(kMaxFiles);
    writeFiles(list);
}

void SettingsRecentFiles::rememberReference(const QString& path, const QString& referencePath)
{
    QList<RecentFile> list = files();
    for (RecentFile& file : list)
        if (file.path == path && file.referencePath != referencePath) {
            file.referencePath = referencePath;
            writeFiles(list);
            return;
        }
}

void SettingsRecentFiles::rememberIndex(const QString& path, int index)
{
    QList<RecentFile> list = files();
    for (RecentFile& file : list)
        if (file.path == path && file.index != index) {
            file.index = std::max(0, index);
            writeFiles(list);
            return;
        }
}

void SettingsRecentFiles::rememberSpellingLanguage(const QString& path, const QString& language)
{
    QList<RecentFile> list = files();
    // Nothing differs from an empty language here, so a first choice of none is written too.
    for (RecentFile& file : list)
        if (file.path == path && file.spellingLanguage != language) {
            file.spellingLanguage = language;
            writeFiles(list);
            return;
        }
}

void SettingsRecentFiles::forgetFile(const QString& path)
{
    QList<RecentFile> list = files();
    if (list.removeIf([&](const RecentFile& f) { return f.path == path; }) > 0)
        writeFiles(list);
}

QByteArray SettingsRecentFiles::windowGeometry() const
{
    return programSettings().value(kWindowGeometry).toByteArray();
}

void SettingsRecentFiles::rememberWindowGeometry(const QByteArray& geometry)
{
    QSettings settings = programSettings();
    if (settings.value(kWindowGeometry).toByteArray() != geometry)
        settings.setValue(kWindowGeometry, geometry);
}

std::optional<int> SettingsRecentFiles::fontIndex() const
{
    // A missing or non-numeric value leaves ok false, which keeps it apart from a stored font 0.
    bool ok = false;
    const int index = programSettings().value(kFont).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

void SettingsRecentFiles::rememberFontIndex(int index)
{
    programSettings().setValue(kFont, index);
}
