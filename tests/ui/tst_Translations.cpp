// The windows in the user's language: which of the desktop's languages the editor takes, that every text
// of its windows goes through the translation, and that the shipped catalogues name what the core names.

#include "MainWindowFixture.h"
#include "editbox/EntryEditBox.h"
#include "list/StringTableModel.h"
#include "platform/ProgramName.h"
#include "platform/Translations.h"
#include "windows/AboutBox.h"
#include "windows/ReferenceBox.h"
#include "windows/SearchWindow.h"
#include "windows/StatusWindow.h"
#include "layouts/FileKind.h"
#include "text/OfferedCodePages.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include <optional>
#include <utility>

namespace {

// Every text that goes through the translation comes back between these marks.
const QString kMarkOpen = QStringLiteral("\u27e6");
const QString kMarkClose = QStringLiteral("\u27e7");

// A translation into a language of marks: a text that reaches the window without them bypassed tr().
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        return kMarkOpen + QString::fromUtf8(sourceText) + kMarkClose;
    }
};

// The marks in place while it lives.
struct MarkedTexts {
    MarkingTranslator translator;
    MarkedTexts() { QCoreApplication::installTranslator(&translator); }
    ~MarkedTexts() { QCoreApplication::removeTranslator(&translator); }
    MarkedTexts(const MarkedTexts&) = delete;
    MarkedTexts& operator=(const MarkedTexts&) = delete;
};

// What a shown text says in words of its own: without its translated parts and without the data it shows
// (a path, an entry, a font's name), only what is left when it has letters.
QString untranslatedPart(QString text, const QStringList& data)
{
    static const QRegularExpression marked(QStringLiteral("\u27e6[^\u27e7]*\u27e7"));
    text.remove(marked);
    for (const QString& item : data)
        text.remove(item);
    for (const QChar character : std::as_const(text))
        if (character.isLetter())
            return text;
    return QString();
}

// Every text a window shows of its own: its title, its labels, buttons and frames, the placeholder of a
// text box, the names given for screen readers, the menus and their items.
QStringList windowTexts(const QWidget& window)
{
    QStringList texts{window.windowTitle()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&window));
    for (const QWidget* widget : std::as_const(widgets)) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
            texts << frame->title();
        if (const auto* box = qobject_cast<const QLineEdit*>(widget))
            texts << box->placeholderText();
        if (const auto* box = qobject_cast<const EntryEditBox*>(widget))
            texts << box->placeholderText();
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            texts << menu->title();
        texts << widget->accessibleName() << widget->toolTip();
    }
    for (const QAction* action : window.findChildren<QAction*>())
        texts << action->text();
    texts.removeAll(QString());
    return texts;
}

// What of the texts bypassed the translation, one a line with where it was shown.
QString bypassing(const QString& where, const QStringList& texts, const QStringList& data)
{
    QString found;
    for (const QString& text : texts)
        if (!untranslatedPart(text, data).isEmpty())
            found += where + QStringLiteral(": '") + text + QStringLiteral("'\n");
    return found;
}

// The letter after a text's single '&' (Alt and the letter choose it), small; none without one.
std::optional<QChar> accelerator(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;
    }
    return std::nullopt;
}

// Each group of items Alt chooses among, by a name for the messages: the menu bar's menus, each menu's
// items, the Search window's buttons and check boxes; for each item its object's name (a submenu's is its
// menu's) and its text.
using AcceleratorGroups = QMap<QString, QList<std::pair<QString, QString>>>;

AcceleratorGroups acceleratorGroups(const MainWindow& window, const SearchWindow& search)
{
    AcceleratorGroups groups;
    for (const QAction* action : window.menuBar()->actions())
        groups[QStringLiteral("menu bar")].append({action->menu()->objectName(), action->text()});
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        // File > Recent's items are the files' names after their digits, the same in every language.
        if (menu->objectName().isEmpty() || menu->objectName() == QStringLiteral("menuRecent"))
            continue;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
            groups[menu->objectName()].append({name, action->text()});
        }
    }
    for (const QAbstractButton* button : search.findChildren<QAbstractButton*>())
        groups[QStringLiteral("Search")].append({button->objectName(), button->text()});
    return groups;
}

// The fonts the Font menu names, which are names, not words.
const QStringList kFontNames{QStringLiteral("Courier New"), QStringLiteral("MS Sans Serif"),
                             QStringLiteral("Terminal")};
// The About box's addresses.
const QStringList kAddresses{QStringLiteral("quorvel.example.org"), QStringLiteral("quorvel@example.org")};

} // namespace

class tst_Translations : public QObject {
    Q_OBJECT

private slots:
    void languageFollowsTheDesktop_data();
    void languageFollowsTheDesktop();
    void everyWindowTextGoesThroughTheTranslation();
    void acceleratorsStayOnePerItem_data();
    void acceleratorsStayOnePerItem();
    void catalogueNamesWhatTheCoreNames_data();
    void catalogueNamesWhatTheCoreNames();
};

void tst_Translations::languageFollowsTheDesktop_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");

    // QLocale::uiLanguages() of LANG=de_DE.UTF-8: the full name first, then the shorter ones.
    QTest::newRow("German") << QStringList{"de-Latn-DE", "de-DE", "de"} << "de";
    QTest::newRow("Austrian German") << QStringList{"de-AT", "de"} << "de";
    QTest::newRow("Canadian French") << QStringList{"fr-CA", "fr"} << "fr";
    QTest::newRow("underscore form") << QStringList{"fr_BE"} << "fr";
    QTest::newRow("upper case") << QStringList{"DE-CH"} << "de";
    // LANGUAGE=es:fr: a language the windows do not speak gives way to the next one.
    QTest::newRow("unsupported first") << QStringList{"es-ES", "es", "fr-FR", "fr"} << "fr";
    // LANGUAGE=en:de: English chosen first stays English.
    QTest::newRow("English before German") << QStringList{"en-GB", "en", "de-DE", "de"} << QString();
    QTest::newRow("only unsupported") << QStringList{"pt-BR", "ja"} << QString();
    QTest::newRow("C locale") << QStringList{"C"} << QString();
    QTest::newRow("none") << QStringList{} << QString();
    // A language whose code merely begins like a supported one.
    QTest::newRow("dsb is not de") << QStringList{"dsb-DE"} << QString();
}

void tst_Translations::languageFollowsTheDesktop()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QCOMPARE(quorvel::chooseLanguage(uiLanguages), language);
}

void tst_Translations::everyWindowTextGoesThroughTheTranslation()
{
    MarkedTexts marks;
    MainWindowFixture f;
    const QString path = f.open({"Power plant", "Medium Tank", "Barracks"});
    const QString referencePath = f.writeFile(
        QStringLiteral("original.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Power plant"})).value());
    // The open showed the status window; what it shows from now on is kept.
    QVERIFY(f.mainWindow->statusWindow());
    QStringList statusMessages;
    connect(f.mainWindow->statusWindow(), &StatusWindow::messageShown, this,
            [&statusMessages](const QString& text) { statusMessages << text; });
    f.mainWindow->openReference(referencePath);
    QVERIFY(f.showActive());
    QStringList data = kFontNames + kAddresses;
    // The caption shows the path in small letters.
    data << path << path.toLower() << referencePath << QStringLiteral("Power plant") << QStringLiteral("Medium Tank")
         << QStringLiteral("Barracks") << quorvel::programName();
    // File > Recent names the file.
    data << QFileInfo(path).fileName();
    // The spelling languages are the dictionaries installed, each by its own name for itself.
    for (const QAction* action : f.mainWindow->findChildren<QAction*>())
        if (action->objectName().startsWith(QStringLiteral("menuLanguage")) &&
            action->objectName() != QStringLiteral("menuLanguageNone"))
            data << action->text();

    // The last entry is not in the reference, and a changed one carries its mark, which the list tells a
    // screen reader in words.
    f.mainWindow->selectEntry(2);
    QVERIFY(f.mainWindow->referenceBox());
    QCOMPARE(f.mainWindow->referenceBox()->textBox()->placeholderText(),
             kMarkOpen + QStringLiteral("(not in the reference)") + kMarkClose);
    f.editBox()->selectAll();
    QTest::keyClicks(f.editBox(), QStringLiteral("Kaserne"));
    QTest::keyClick(f.editBox(), Qt::Key_Return);
    data << QStringLiteral("Kaserne");
    QString found = bypassing(QStringLiteral("main window"), windowTexts(*f.mainWindow), data);
    QAbstractItemModel* model = f.entryList()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        found += bypassing(QStringLiteral("list row"),
                           {model->index(row, 0).data(Qt::AccessibleDescriptionRole).toString()}, data);

    // The Search window, and what it says.
    QTest::keyClick(f.entryList(), Qt::Key_F3);
    SearchWindow* search = f.mainWindow->searchWindow();
    QVERIFY(search && search->isVisible());
    QTest::keyClicks(search->wordBox(), QStringLiteral("plant"));
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    search->wordBox()->selectAll();
    QTest::keyClicks(search->wordBox(), QStringLiteral("zzz"));
    QTest::mouseClick(search->countButton(), Qt::LeftButton);
    QTest::keyClick(search->wordBox(), Qt::Key_Return);
    data << QStringLiteral("plant") << QStringLiteral("zzz");
    found += bypassing(QStringLiteral("Search"), windowTexts(*search), data);
    search->hide();

    // The questions of the file commands and Go to index, and a save with its status messages.
    f.services.choose(std::nullopt);
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuOpen"))->trigger();
    f.services.type(QStringLiteral("seven"));
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuGoTo"))->trigger();
    f.services.type(QStringLiteral("7"));
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuGoTo"))->trigger();
    data << QStringLiteral("seven");
    f.services.choose(std::nullopt);
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuSaveAs"))->trigger();
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuSave"))->trigger();
    f.services.answer(WindowServices::Answer::No);
    f.mainWindow->findChild<QAction*>(QStringLiteral("menuRemove"))->trigger();
    f.mainWindow->openFile(f.path(QStringLiteral("missing.eng")));
    data << f.path(QStringLiteral("missing.eng"));
    for (const ScriptedWindowServices::Message& message : f.services.messages()) {
        // Why a file could not be opened is the core's to say, after the window's own words.
        const qsizetype reason = message.text.indexOf(kMarkOpen + QStringLiteral("Reason: ") + kMarkClose);
        found += bypassing(QStringLiteral("message"), {reason < 0 ? message.text : message.text.left(reason)}, data);
    }
    for (const WindowServices::TextRequest& request : f.services.textRequests())
        found += bypassing(QStringLiteral("question"), {request.prompt}, data);
    QVERIFY(f.services.dialogs().size() >= 2);
    for (const ScriptedWindowServices::Dialog& dialog : f.services.dialogs()) {
        found += bypassing(QStringLiteral("file dialog"), {dialog.request.title}, data);
        for (const WindowServices::FileFilter& filter : dialog.request.filters)
            found += bypassing(QStringLiteral("file type"), {filter.description}, data);
    }
    QVERIFY(!statusMessages.isEmpty());
    found += bypassing(QStringLiteral("status window"), statusMessages, data);

    AboutBox about(f.services, f.mainWindow.get());
    found += bypassing(QStringLiteral("About"), windowTexts(about), data);

    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("Texts that bypass the translation:\n") + found));
}

void tst_Translations::acceleratorsStayOnePerItem_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

void tst_Translations::acceleratorsStayOnePerItem()
{
    // Within a menu, and among the Search window's buttons, Alt and a letter choose one item: the translated
    // texts keep a letter wherever the English ones have one, and no two items share one.
    QFETCH(QString, language);
    AcceleratorGroups english;
    {
        MainWindowFixture f;
        f.open({"Power plant"});
        QVERIFY(f.mainWindow->searchWindow());
        english = acceleratorGroups(*f.mainWindow, *f.mainWindow->searchWindow());
    }
    QTranslator catalogue;
    QVERIFY(catalogue.load(
        QStringLiteral("quorvel_") + language,
        QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../share/quorvel/translations"))));
    QCoreApplication::installTranslator(&catalogue);
    MainWindowFixture f;
    f.open({"Power plant"});
    QVERIFY(f.mainWindow->searchWindow());
    const AcceleratorGroups translated = acceleratorGroups(*f.mainWindow, *f.mainWindow->searchWindow());
    QCoreApplication::removeTranslator(&catalogue);

    QCOMPARE(translated.keys(), english.keys());
    QString found;
    for (auto group = translated.cbegin(); group != translated.cend(); ++group) {
        QMap<QString, QString> originals;
        for (const auto& [name, text] : english.value(group.key()))
            originals.insert(name, text);
        QMap<QChar, QString> taken;
        for (const auto& [name, text] : std::as_const(*group)) {
            const std::optional<QChar> letter = accelerator(text);
            const bool hadOne = accelerator(originals.value(name)).has_value();
            if (hadOne != letter.has_value())
                found += QStringLiteral("%1: '%2' %3 an accelerator\n")
                             .arg(group.key(), text, hadOne ? QStringLiteral("lost") : QStringLiteral("gained"));
            if (letter && taken.contains(*letter))
                found +=
                    QStringLiteral("%1: '%2' and '%3' share '%4'\n").arg(group.key(), taken[*letter], text, *letter);
            if (letter)
                taken.insert(*letter, text);
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found));
}

void tst_Translations::catalogueNamesWhatTheCoreNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

void tst_Translations::catalogueNamesWhatTheCoreNames()
{
    // The menus and the status window translate names the core gives in English: the catalogues must hold
    // every one of them, or a renamed page would show in English.
    QFETCH(QString, language);
    const QString folder =
        QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../share/quorvel/translations"));
    QTranslator catalogue;
    QVERIFY2(catalogue.load(QStringLiteral("quorvel_") + language, folder), qPrintable(folder));
    QStringList names;
    for (const quorvel::OfferedCodePage& page : quorvel::knownCodePages())
        names << QString::fromUtf8(page.displayName);
    for (const quorvel::FileKind kind : {quorvel::FileKind::IngameStrings, quorvel::FileKind::AdvIngameStrings,
                                         quorvel::FileKind::Binary, quorvel::FileKind::Unknown})
        names << quorvel::fileKindText(kind);
    for (const QString& name : std::as_const(names))
        QVERIFY2(!catalogue.translate("MainWindow", name.toUtf8().constData()).isEmpty(), qPrintable(name));
}

QTEST_MAIN(tst_Translations)
#include "tst_Translations.moc"
