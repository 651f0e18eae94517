// The built editor in the desktop's language, read from outside as a screen reader reads it (Xvfb with
// openbox, the accessibility bus and pyatspi): the menus follow LANG and LANGUAGE, English when the
// windows do not speak the language, and Qt's own dialogs speak it too. No locale of the C library is
// needed for it: Qt takes the language from the variables themselves.

#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "EditorUnderWindowManager.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// How long a dialog may take to come up and to be read.
constexpr int kStepTimeoutMs = 10000;

// Prints the editor's menu bar as JSON: the names of its menus in order, and for each the names of its
// items, separators left out, as a screen reader reads them (without the accelerators' marks).
constexpr char kReadMenus[] = R"(
import json, pyatspi
def find_bar(accessible):
    if accessible.getRole() == pyatspi.ROLE_MENU_BAR:
        return accessible
    if accessible.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT):
        return None
    for child in accessible:
        if child is not None:
            found = find_bar(child)
            if found is not None:
                return found
    return None
def items(menu):
    names = []
    for child in menu:
        if child is None or child.getRole() == pyatspi.ROLE_SEPARATOR:
            continue
        # A menu's items are the children of its popup, which has no name of its own.
        if child.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU) and not child.name:
            names += items(child)
        elif child.name:
            names.append(child.name)
    return names
bars = []
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == "Quorvel":
        bar = find_bar(application)
        if bar is not None:
            bars.append([{"name": menu.name, "items": items(menu)} for menu in bar if menu is not None])
print(json.dumps(bars))
)";

// Prints the push buttons and labels of the editor's dialogs as JSON, by the dialog's title.
constexpr char kReadDialogs[] = R"(
import json, pyatspi
found = {}
def walk(accessible, dialog):
    role = accessible.getRole()
    if role == pyatspi.ROLE_DIALOG:
        dialog = accessible.name
        found.setdefault(dialog, [])
    if dialog is not None and role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL) and accessible.name:
        found[dialog].append(accessible.name)
    if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_MENU_BAR):
        return
    for child in accessible:
        if child is not None:
            walk(child, dialog)
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == "Quorvel":
        walk(application, None)
print(json.dumps(found))
)";

struct Menu {
    QString name;
    QStringList items;
};

} // namespace

class tst_TranslatedMenusUnderWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void menusFollowTheDesktopsLanguage_data();
    void menusFollowTheDesktopsLanguage();
    void qtsOwnDialogsSpeakItToo();

private:
    // Starts the editor in the language the variables give (an empty value: the variable is not set),
    // with the arguments; answers its main window, or an empty text.
    QString startEditor(const QString& lang, const QString& language, const QStringList& arguments,
                        const QString& caption);
    // The editor's menu bar as a screen reader reads it; nothing when there is not exactly one.
    std::optional<QList<Menu>> readMenus() const;
    // The names of the buttons and labels of the editor's dialog of that title, as a screen reader reads them.
    QStringList readDialog(const QString& title) const;

    WindowManagerSession m_desktop{WindowManagerSession::Accessibility::On};
    QProcess m_editor;
    QTemporaryDir m_folder;
};

void tst_TranslatedMenusUnderWindowManager::initTestCase()
{
    startDesktopOrSkip(m_desktop, m_folder);
}

void tst_TranslatedMenusUnderWindowManager::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

void tst_TranslatedMenusUnderWindowManager::cleanup()
{
    stopProcess(m_editor);
}

QString tst_TranslatedMenusUnderWindowManager::startEditor(const QString& lang, const QString& language,
                                                           const QStringList& arguments, const QString& caption)
{
    m_desktop.addEnvironment(QStringLiteral("LANG"), lang);
    if (language.isEmpty())
        m_desktop.removeEnvironment(QStringLiteral("LANGUAGE"));
    else
        m_desktop.addEnvironment(QStringLiteral("LANGUAGE"), language);
    return m_desktop.startEditor(m_editor, arguments, caption);
}

std::optional<QList<Menu>> tst_TranslatedMenusUnderWindowManager::readMenus() const
{
    QByteArray output;
    if (!m_desktop.runAccessibility(kReadMenus, &output).isEmpty())
        return std::nullopt;
    const QJsonArray bars = QJsonDocument::fromJson(output).array();
    if (bars.size() != 1)
        return std::nullopt;
    QList<Menu> menus;
    for (const QJsonValue& value : bars.first().toArray()) {
        Menu menu{value.toObject().value(QStringLiteral("name")).toString(), {}};
        for (const QJsonValue& item : value.toObject().value(QStringLiteral("items")).toArray())
            menu.items << item.toString();
        menus << menu;
    }
    return menus;
}

QStringList tst_TranslatedMenusUnderWindowManager::readDialog(const QString& title) const
{
    QByteArray output;
    if (!m_desktop.runAccessibility(kReadDialogs, &output).isEmpty())
        return {};
    QStringList names;
    for (const QJsonValue& name : QJsonDocument::fromJson(output).object().value(title).toArray())
        names << name.toString();
    return names;
}

void tst_TranslatedMenusUnderWindowManager::menusFollowTheDesktopsLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("menuBar");
    QTest::addColumn<QStringList>("fileMenu");

    const QStringList english{"File", "Edit", "Font", "Code Page", "Search", "Help"};
    const QStringList englishFile{
        "Open...", "Save", "Save As...", "Recent", "Open Reference...", "Close Reference", "Reference Code Page", "Quit"};
    const QStringList german{"Datei", "Bearbeiten", "Schrift", "Codepage", "Suchen", "Hilfe"};
    const QStringList germanFile{"Öffnen...",
                                 "Speichern",
                                 "Speichern unter...",
                                 "Zuletzt geöffnet",
                                 "Referenz öffnen...",
                                 "Referenz schließen",
                                 "Codepage der Referenz",
                                 "Beenden"};
    const QStringList french{"Fichier", "Édition", "Police", "Page de codes", "Recherche", "Aide"};
    const QStringList frenchFile{"Ouvrir...",
                                 "Enregistrer",
                                 "Enregistrer sous...",
                                 "Fichiers récents",
                                 "Ouvrir une référence...",
                                 "Fermer la référence",
                                 "Page de codes de la référence",
                                 "Quitter"};

    QTest::newRow("German") << "de_DE.UTF-8" << QString() << german << germanFile;
    QTest::newRow("French") << "fr_FR.UTF-8" << QString() << french << frenchFile;
    QTest::newRow("LANGUAGE before LANG") << "de_DE.UTF-8"
                                          << "fr:de" << french << frenchFile;
    QTest::newRow("a language the windows do not speak") << "es_ES.UTF-8" << QString() << english << englishFile;
    QTest::newRow("English first in LANGUAGE") << "de_DE.UTF-8"
                                               << "en_GB:de" << english << englishFile;
    QTest::newRow("C locale") << "C" << QString() << english << englishFile;
}

void tst_TranslatedMenusUnderWindowManager::menusFollowTheDesktopsLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QStringList, menuBar);
    QFETCH(QStringList, fileMenu);

    // Without a file the caption is the program's name alone, in every language.
    QVERIFY(!startEditor(lang, language, {}, QStringLiteral("^Quorvel$")).isEmpty());
    std::optional<QList<Menu>> menus;
    QStringList names;
    QTRY_VERIFY_WITH_TIMEOUT((menus = readMenus()) && !menus->isEmpty(), kStepTimeoutMs);
    for (const Menu& menu : std::as_const(*menus))
        names << menu.name;
    QCOMPARE(names, menuBar);
    QCOMPARE(menus->first().items, fileMenu);
}

void tst_TranslatedMenusUnderWindowManager::qtsOwnDialogsSpeakItToo()
{
    // Go to index asks in Qt's input dialog: its buttons come from Qt's own catalogue, the question from
    // the program's.
    quorvel::StringTable table;
    for (const QByteArray entry : {"Power plant", "Barracks", "Refinery"})
        table.append(entry);
    const QString path = m_folder.filePath(QStringLiteral("table.eng"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(quorvel::writeTable(quorvel::SaveFormat::IngameStrings, table).value());
    file.close();
    const QString window = startEditor(QStringLiteral("de_DE.UTF-8"), QString(), {path}, QStringLiteral(" - Quorvel$"));
    QVERIFY(!window.isEmpty());
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
    QVERIFY(m_desktop.key(QStringLiteral("ctrl+g")));

    // The dialog's title is the program's name.
    QStringList dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = readDialog(QStringLiteral("Quorvel"))).isEmpty(), kStepTimeoutMs);
    QVERIFY2(dialog.contains(QStringLiteral("Abbrechen")), qPrintable(dialog.join(u'|')));
    QVERIFY2(dialog.contains(QStringLiteral("Index des Eintrags, von 0 bis 2:")), qPrintable(dialog.join(u'|')));
    QVERIFY2(dialog.contains(QStringLiteral("OK")), qPrintable(dialog.join(u'|')));
    QVERIFY(m_desktop.key(QStringLiteral("Escape")));
}

QTEST_MAIN(tst_TranslatedMenusUnderWindowManager)
#include "tst_TranslatedMenusUnderWindowManager.moc"
