#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the editor remembers between starts, beside the code page of each file (SettingsCodePageMemory,
// which shares the settings file): the files opened last with the reference, the entry and the spelling language each
// one had, the window's size and place, and the font. Kept in the user's settings (QSettings under the user's
// configuration folder, organisation and application both named after the program), never beside a
// table; every change is written at once.
class SettingsRecentFiles {
public:
    // The list keeps the files opened last, the most recent first, up to this many.
    static constexpr int kMaxFiles = 8;

    struct RecentFile {
        // As the document names it: a file, or a table inside an archive (A.mix:NAME).
        QString path;
        // The reference open beside it; empty for none.
        QString referencePath;
        // The entry selected last, from 0.
        int index = 0;
        // The spelling language it was checked in ("de_DE"), empty for none; nothing where the list was
        // written before the editor checked spelling.
        std::optional<QString> spellingLanguage;

        friend bool operator==(const RecentFile&, const RecentFile&) = default;
    };

    // The list, the most recent first.
    QList<RecentFile> files() const;
    // Puts the file first, with the reference given; an entry it had keeps its index and spelling language.
    void rememberFile(const QString& path, const QString& referencePath);
    // Changes the reference, the index or the spelling language kept for the file; nothing for a file not on the list.
    void rememberReference(const QString& path, const QString& referencePath);
    void rememberIndex(const QString& path, int index);
    void rememberSpellingLanguage(const QString& path, const QString& language);
    // Takes the file off the list.
    void forgetFile(const QString& path);

    // QWidget::saveGeometry's bytes; empty before the first.
    QByteArray windowGeometry() const;
    void rememberWindowGeometry(const QByteArray& geometry);
    // The Font menu's item chosen last; nothing before the first choice.
    std::optional<int> fontIndex() const;
    void rememberFontIndex(int index);

private:
    void writeFiles(const QList<RecentFile>& files);
};
