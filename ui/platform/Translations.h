#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace quorvel {

// The languages the windows speak besides English, the language of the texts in the code; each has its
// catalogue quorvel_<language>.qm.
inline const QStringList kTranslatedLanguages{QStringLiteral("de"), QStringLiteral("fr")};

// The first of the desktop's languages (QLocale::uiLanguages(), in the user's order: "de-DE", "fr", ...)
// that the windows speak, as its code: "de" or "fr". Empty for English, which English itself chooses when
// it comes first, and which stands for every language the windows do not speak.
QString chooseLanguage(const QStringList& uiLanguages);

// Where the program's catalogues are looked for, in order: share/quorvel/translations beside the program's
// own folder (the build tree's and any install prefix's), then installedFolder.
QStringList catalogueFolders(const QString& installedFolder);

// Installs into the application the catalogue of the desktop's language (QLocale::system()), found in the
// first of folders that holds it, and with it Qt's own catalogue for the standard dialogs and buttons, from
// Qt's translations folder. The translators are the application's children. Answers the language installed,
// empty when the windows stay in English: no language fits, or its catalogue is missing.
QString installTranslations(QCoreApplication& application, const QStringList& folders);

} // namespace quorvel
