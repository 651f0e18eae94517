// What the editor remembers between starts: File > Recent with each file's reference and entry, the
// window's size and place, and the font. A start is a new MainWindow over the same settings, which the
// test keeps in its own configuration folder.

#include "MainWindowFixture.h"

#include "platform/ProgramName.h"
#include "TableDocument.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTest>

namespace {

QString settingsFile()
{
    return QSettings(quorvel::programName(), quorvel::programName()).fileName();
}

// The settings as the disk holds them, not as this process caches them.
QByteArray settingsOnDisk()
{
    return MainWindowFixture::readFile(settingsFile());
}

// Quits and starts again: a new window, the old one gone first, on the same services and settings.
void restart(MainWindowFixture& f)
{
    f.mainWindow.reset();
    f.services.clearRecords();
    f.mainWindow = std::make_unique<MainWindow>(f.services);
}

QMenu* recentMenu(const MainWindowFixture& f)
{
    return f.mainWindow->findChild<QMenu*>(QStringLiteral("menuRecent"));
}

QStringList recentCaptions(const MainWindowFixture& f)
{
    QStringList captions;
    for (const QAction* action : recentMenu(f)->actions())
        captions.append(action->text());
    return captions;
}

// File > Recent > item, with the keys: Alt+F, R, then the item's digit.
bool chooseRecent(MainWindowFixture& f, Qt::Key digit)
{
    QTest::keyClick(f.mainWindow.get(), Qt::Key_F, Qt::AltModifier);
    if (!QApplication::activePopupWidget())
        return false;
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_R);
    if (QApplication::activePopupWidget() != recentMenu(f))
        return false;
    QTest::keyClick(QApplication::activePopupWidget(), digit);
    return true;
}

// Opens the file through Ctrl+O and the dialog.
bool openWithDialog(MainWindowFixture& f, const QString& path)
{
    f.services.choose(path);
    QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
    // The status window of the read took the activation.
    return f.showActive() && f.mainWindow->document().path() == path;
}

QString writeTable(const MainWindowFixture& f, const QString& name, const QList<QByteArray>& entries)
{
    return f.writeFile(
        name, quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf(entries)).value());
}

const QList<QByteArray> kFive = {"Zero", "One", "Two", "Three", "Four"};

} // namespace

class tst_MainWindowRecent : public QObject {
    Q_OBJECT

private slots:
    void init();
    void reopensFileWithReferenceAndEntry_data();
    void reopensFileWithReferenceAndEntry();
    void keepsTheLastFilesMostRecentFirst();
    void eachFileKeepsItsOwnEntry();
    void saveAsPutsTheNewNameFirst();
    void missingFileIsSaidAndTakenOff();
    void missingReferenceLeavesTheTableAlone();
    void windowComesBackWhereItWas();
    void fontComesBack();
};

void tst_MainWindowRecent::init()
{
    // Each test starts as the very first start did.
    QSettings(quorvel::programName(), quorvel::programName()).clear();
}

void tst_MainWindowRecent::reopensFileWithReferenceAndEntry_data()
{
    QTest::addColumn<QList<QByteArray>>("entriesAtRestart");
    QTest::addColumn<int>("selected");
    QTest::newRow("as it was") << kFive << 3;
    // Another program shortened the table meanwhile: the last entry it still has.
    QTest::newRow("table shrank") << QList<QByteArray>{"Zero", "One"} << 1;
}

void tst_MainWindowRecent::reopensFileWithReferenceAndEntry()
{
    QFETCH(QList<QByteArray>, entriesAtRestart);
    QFETCH(int, selected);
    MainWindowFixture f;
    const QString table = writeTable(f, QStringLiteral("units.ger"), kFive);
    const QString reference = writeTable(f, QStringLiteral("units.eng"), kFive);
    QVERIFY(f.showActive());
    QVERIFY(openWithDialog(f, table));
    f.services.choose(reference);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QVERIFY(f.mainWindow->document().reference());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.entryList(), Qt::Key_Down);
    QCOMPARE(f.mainWindow->currentIndex(), 3);
    // On disk while the window is still up, not only at quit; the entry once the walk has stopped.
    QVERIFY(settingsOnDisk().contains("units.ger"));
    QVERIFY(settingsOnDisk().contains("units.eng"));
    QTRY_VERIFY(settingsOnDisk().contains("index=3"));

    writeTable(f, QStringLiteral("units.ger"), entriesAtRestart);
    restart(f);
    QVERIFY(f.showActive());
    QCOMPARE(f.mainWindow->document().path(), QString());
    QCOMPARE(recentCaptions(f), QStringList{QStringLiteral("&1 units.ger")});
    QCOMPARE(recentMenu(f)->actions().constFirst()->statusTip(), table);
    QVERIFY(chooseRecent(f, Qt::Key_1));
    QTRY_COMPARE(f.mainWindow->document().path(), table);
    QVERIFY(f.mainWindow->document().reference());
    QCOMPARE(f.mainWindow->document().reference()->path, reference);
    QCOMPARE(f.mainWindow->currentIndex(), selected);
    QCOMPARE(f.services.messages().size(), 0);
    // Nothing written beside the tables.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("units.eng"), QStringLiteral("units.ger")}));
}

void tst_MainWindowRecent::keepsTheLastFilesMostRecentFirst()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    QStringList paths;
    for (int i = 1; i <= 9; ++i) {
        paths.append(writeTable(f, QStringLiteral("t%1.eng").arg(i), {"A"}));
        QVERIFY(openWithDialog(f, paths.last()));
    }
    // Opened again, a file moves to the top rather than coming twice.
    QVERIFY(openWithDialog(f, paths.at(4)));
    const QStringList expected = {QStringLiteral("&1 t5.eng"), QStringLiteral("&2 t9.eng"), QStringLiteral("&3 t8.eng"),
                                  QStringLiteral("&4 t7.eng"), QStringLiteral("&5 t6.eng"), QStringLiteral("&6 t4.eng"),
                                  QStringLiteral("&7 t3.eng"), QStringLiteral("&8 t2.eng")};
    QCOMPARE(recentCaptions(f), expected);
    restart(f);
    QCOMPARE(recentCaptions(f), expected);
    QCOMPARE(recentMenu(f)->actions().at(1)->statusTip(), paths.at(8));

    // A '&' in a name is shown, not taken for the access key.
    const QString ampersand = writeTable(f, QStringLiteral("R&D.eng"), {"A"});
    QVERIFY(f.showActive());
    QVERIFY(openWithDialog(f, ampersand));
    QCOMPARE(recentCaptions(f).constFirst(), QStringLiteral("&1 R&&D.eng"));
}

void tst_MainWindowRecent::eachFileKeepsItsOwnEntry()
{
    // The entry is written a moment after the walk stops; another file opened sooner must not take it.
    MainWindowFixture f;
    const QString first = writeTable(f, QStringLiteral("first.eng"), kFive);
    const QString second = writeTable(f, QStringLiteral("second.eng"), kFive);
    QVERIFY(f.showActive());
    QVERIFY(openWithDialog(f, first));
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QVERIFY(openWithDialog(f, second));
    QTest::keyClick(f.entryList(), Qt::Key_End);

    restart(f);
    QVERIFY(f.showActive());
    QVERIFY(chooseRecent(f, Qt::Key_2));
    QTRY_COMPARE(f.mainWindow->document().path(), first);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
    QVERIFY(f.showActive());
    QVERIFY(chooseRecent(f, Qt::Key_2));
    QTRY_COMPARE(f.mainWindow->document().path(), second);
    QCOMPARE(f.mainWindow->currentIndex(), 4);
}

void tst_MainWindowRecent::saveAsPutsTheNewNameFirst()
{
    MainWindowFixture f;
    const QString first = writeTable(f, QStringLiteral("first.eng"), kFive);
    QVERIFY(f.showActive());
    QVERIFY(openWithDialog(f, first));
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    const QString copy = f.path(QStringLiteral("copy.eng"));
    f.services.choose(copy);
    QTest::keyClick(f.entryList(), Qt::Key_F12);
    QTRY_COMPARE(f.mainWindow->document().path(), copy);
    QCOMPARE(recentCaptions(f), (QStringList{QStringLiteral("&1 copy.eng"), QStringLiteral("&2 first.eng")}));

    restart(f);
    QVERIFY(f.showActive());
    QVERIFY(chooseRecent(f, Qt::Key_1));
    QTRY_COMPARE(f.mainWindow->document().path(), copy);
    QCOMPARE(f.mainWindow->currentIndex(), 2);
}

void tst_MainWindowRecent::missingFileIsSaidAndTakenOff()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    const QString kept = writeTable(f, QStringLiteral("kept.eng"), kFive);
    const QString gone = writeTable(f, QStringLiteral("gone.eng"), {"A"});
    QVERIFY(openWithDialog(f, kept));
    QVERIFY(openWithDialog(f, gone));
    QVERIFY(openWithDialog(f, kept));
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QVERIFY(QFile::remove(gone));
    f.services.clearRecords();

    QVERIFY(chooseRecent(f, Qt::Key_2));
    QTRY_COMPARE(f.services.messages().size(), 1);
    QVERIFY(f.services.messages().constFirst().text.contains(gone));
    QCOMPARE(recentCaptions(f), QStringList{QStringLiteral("&1 kept.eng")});
    // The table open stays as it was.
    QCOMPARE(f.mainWindow->document().path(), kept);
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    restart(f);
    QCOMPARE(recentCaptions(f), QStringList{QStringLiteral("&1 kept.eng")});
}

void tst_MainWindowRecent::missingReferenceLeavesTheTableAlone()
{
    MainWindowFixture f;
    const QString table = writeTable(f, QStringLiteral("units.ger"), kFive);
    const QString reference = writeTable(f, QStringLiteral("units.eng"), kFive);
    QVERIFY(f.showActive());
    QVERIFY(openWithDialog(f, table));
    f.services.choose(reference);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QTest::keyClick(f.entryList(), Qt::Key_Down);
    QVERIFY(QFile::remove(reference));

    restart(f);
    QVERIFY(f.showActive());
    QVERIFY(chooseRecent(f, Qt::Key_1));
    QTRY_COMPARE(f.mainWindow->document().path(), table);
    QVERIFY(!f.mainWindow->document().reference());
    QCOMPARE(f.mainWindow->currentIndex(), 1);
    QCOMPARE(f.services.messages().size(), 0);
}

void tst_MainWindowRecent::windowComesBackWhereItWas()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    const QRect started = f.mainWindow->geometry();
    const QRect moved(started.topLeft() + QPoint(37, 21), started.size() + QSize(83, 45));
    f.mainWindow->setGeometry(moved);
    QTRY_COMPARE(f.mainWindow->geometry(), moved);

    restart(f);
    QVERIFY(f.showActive());
    QCOMPARE(f.mainWindow->geometry(), moved);
}

void tst_MainWindowRecent::fontComesBack()
{
    MainWindowFixture f;
    QVERIFY(f.showActive());
    const QFont started = f.editBox()->font();
    QTest::keyClick(f.entryList(), Qt::Key_T, Qt::ControlModifier);
    const QFont terminal = f.editBox()->font();
    QVERIFY(terminal != started);

    restart(f);
    QCOMPARE(f.editBox()->font(), terminal);
    QCOMPARE(f.entryList()->font(), terminal);
}

QTEST_MAIN(tst_MainWindowRecent)
#include "tst_MainWindowRecent.moc"
