#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvel {

QString chooseLanguage(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        // "de-DE", "de_DE.UTF-8", "de-Latn-DE" and "de" all speak German.
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("en"))
            return QString();
        if (kTranslatedLanguages.contains(language))
            return language;
    }
    return QString();
}

QStringList catalogueFolders(const QString& installedFolder)
{
    QStringList folders{
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvel/translations"))};
    if (!installedFolder.isEmpty() && !folders.contains(QDir::cleanPath(installedFolder)))
        folders << QDir::cleanPath(installedFolder);
    return folders;
}

QString installTranslations(QCoreApplication& application, const QStringList& folders)
{
    const QString language = chooseLanguage(QLocale::system().uiLanguages());
    if (language.isEmpty())
        return QString();
    auto* own = new QTranslator(&application);
    bool loaded = false;
    for (const QString& folder : folders) {
        if (own->load(QStringLiteral("quorvel_") + language, folder)) {
            loaded = true;
            break;
        }
    }
    if (!loaded) {
        // English windows with German dialogs would be worse than English throughout.
        delete own;
        return QString();
    }
    // Qt's own texts (the buttons of message boxes, the file dialog, the edit box's shortcut names) first,
    // so that the program's catalogue, installed last, is asked first.
    auto* qt = new QTranslator(&application);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QCoreApplication::installTranslator(own);
    return language;
}

} // namespace quorvel
