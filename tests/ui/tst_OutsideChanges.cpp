// The main window and another program writing the same file: the question before a save over the other
// program's change, and the notice of a change while the window is active.

#include "MainWindowFixture.h"

#include "files/FileSnapshot.h"
#include "TableDocument.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using quorvel::ChangeState;
using quorvel::SaveFormat;
using quorvel::StringTable;
using Answer = WindowServices::Answer;
using Buttons = WindowServices::Buttons;
using Icon = WindowServices::Icon;

namespace {

const QList<QByteArray> kThree = {"Harvester", "Barracks", "Mission accomplished."};
// What the other program writes: as long as kThree once written, and longer.
const QList<QByteArray> kSameLength = {"Harvester", "Barracks", "Mission failed, sir.."};
const QList<QByteArray> kLonger = {"Harvester", "Barracks", "Mission accomplished.", "Reinforcements arrived."};

const QString kOverwrite =
    QStringLiteral("The file has been changed by another program since it was opened. Overwrite it?");
const QString kModified = QStringLiteral("The file has been modified. Save changes before continuing?");

// How long a test waits to see that no notice comes. The file system reports a change within a few
// milliseconds; the notice is then one turn of the event loop away.
constexpr int kQuietMs = 300;

QString changedNotice(const QString& path)
{
    return QStringLiteral("The file \"%1\" has been changed by another program.\r\n\r\nReload it?").arg(path);
}

QString removedNotice(const QString& path)
{
    return QStringLiteral("The file \"%1\" has been deleted or moved by another program.\r\n\r\nThe table stays "
                          "open here; saving it writes the file again.")
        .arg(path);
}

QByteArray bytesOf(const QList<QByteArray>& entries)
{
    return quorvel::writeTable(SaveFormat::IngameStrings, MainWindowFixture::tableOf(entries)).value();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What another program does to the file; answers whether it could. The file holds kThree before.
//   "in place"    writes kLonger into the file, as a shell's redirection does
//   "same stamp"  writes kSameLength into it and puts its modification time back: a write within one tick
//                 of the file system's clock, which only the bytes tell from no write
//   "by rename"   writes kLonger beside it and renames that over it, as editors and version control do
//   "deleted"     deletes it
//   "made again"  deletes it and makes it anew with kLonger
bool changeFromOutside(const QString& path, const QString& how)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (how == QLatin1String("in place"))
        return writeBytes(path, bytesOf(kLonger));
    if (how == QLatin1String("same stamp")) {
        struct stat before {};
        if (::stat(encoded.constData(), &before) != 0 || !writeBytes(path, bytesOf(kSameLength)))
            return false;
        const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        return ::utimensat(AT_FDCWD, encoded.constData(), times, 0) == 0 &&
               quorvel::FileSnapshot::stampAt(path)->size == qint64(before.st_size);
    }
    if (how == QLatin1String("by rename")) {
        const QString beside = path + QStringLiteral(".tmp");
        return writeBytes(beside, bytesOf(kLonger)) &&
               ::rename(QFile::encodeName(beside).constData(), encoded.constData()) == 0;
    }
    if (how == QLatin1String("deleted"))
        return QFile::remove(path);
    if (how == QLatin1String("made again"))
        return QFile::remove(path) && writeBytes(path, bytesOf(kLonger));
    return false;
}

// What the other program left in the file.
QByteArray outsideBytes(const QString& how)
{
    return how == QLatin1String("same stamp") ? bytesOf(kSameLength) : bytesOf(kLonger);
}

// Brings the main window back to the front, where the offscreen platform's status window took the
// activation during a load or save, and waits long enough to see whether a notice comes.
bool settle(MainWindowFixture& f)
{
    if (!f.showActive())
        return false;
    QTest::qWait(kQuietMs);
    return true;
}

// Commits text into the selected entry the way the user does.
void edit(MainWindowFixture& f, const QString& text)
{
    f.editBox()->setFocus();
    f.editBox()->setText(text);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
}

void addOutsideChangeRows()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("written in place") << "in place";
    QTest::newRow("same size within one clock tick") << "same stamp";
    QTest::newRow("replaced by a rename") << "by rename";
}

} // namespace

class tst_OutsideChanges : public QObject {
    Q_OBJECT

private slots:
    void saveAsksBeforeOverwriting_data();
    void saveAsksBeforeOverwriting();
    void saveAsElsewhereAsksNothingAndWatchesTheNewFile();
    void saveWritesADeletedFileAgain();
    void anotherSaveDuringTheSave_data();
    void anotherSaveDuringTheSave();
    void ownSavesAndLoadsAreNoChange();
    void changeIsToldOnce_data();
    void changeIsToldOnce();
    void sameBytesAreNoChange();
    void reloadAfterTheNotice_data();
    void reloadAfterTheNotice();
    void failedReloadKeepsTheDocument();
    void reloadKeepsTheSelectedIndex_data();
    void reloadKeepsTheSelectedIndex();
    void noticeWaitsForTheActiveWindow_data();
    void noticeWaitsForTheActiveWindow();
    void noticeWaitsUntilTheReferenceIsOpen();
};

void tst_OutsideChanges::saveAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("how");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Ctrl+S, written in place, No") << "save"
                                                  << "in place" << Answer::No;
    QTest::newRow("Ctrl+S, written in place, Yes") << "save"
                                                   << "in place" << Answer::Yes;
    QTest::newRow("Ctrl+S, same size within one clock tick, No") << "save"
                                                                 << "same stamp" << Answer::No;
    QTest::newRow("Ctrl+S, replaced by a rename, No") << "save"
                                                      << "by rename" << Answer::No;
    QTest::newRow("Ctrl+S, deleted and made again, No") << "save"
                                                        << "made again" << Answer::No;
    QTest::newRow("Save As the same file, No") << "save as"
                                               << "by rename" << Answer::No;
    QTest::newRow("Save As the same file, Yes") << "save as"
                                                << "in place" << Answer::Yes;
    QTest::newRow("Save As the same file through a link, No") << "save as link"
                                                              << "in place" << Answer::No;
    QTest::newRow("Save As the same file by a longer path, No") << "save as dotted"
                                                                << "in place" << Answer::No;
    QTest::newRow("Yes to saving before Open, then No") << "open"
                                                        << "in place" << Answer::No;
}

void tst_OutsideChanges::saveAsksBeforeOverwriting()
{
    QFETCH(QString, command);
    QFETCH(QString, how);
    QFETCH(Answer, answer);
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    const StringTable edited = f.mainWindow->table();
    // No event runs between the other program's write and the command: the save finds the change itself.
    QVERIFY(changeFromOutside(file, how));

    if (command == QLatin1String("save")) {
        f.services.answer(answer);
        QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    } else if (command == QLatin1String("open")) {
        f.services.answer(Answer::Yes);
        f.services.answer(answer);
        f.mainWindow->openCommand();
    } else {
        QString chosen = file;
        if (command == QLatin1String("save as link")) {
            chosen = f.path(QStringLiteral("link.eng"));
            QVERIFY(QFile::link(file, chosen));
        } else if (command == QLatin1String("save as dotted")) {
            chosen = f.dir.path() + QStringLiteral("/./sub/../table.eng");
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sub")));
        }
        f.services.choose(chosen);
        f.services.answer(answer);
        f.mainWindow->saveAsCommand();
    }

    const int asked = command == QLatin1String("open") ? 1 : 0;
    QCOMPARE(f.services.messages().size(), asked + 1);
    if (asked)
        QCOMPARE(f.services.messages().at(0).text, kModified);
    const ScriptedWindowServices::Message& question = f.services.messages().at(asked);
    QCOMPARE(question.text, kOverwrite);
    QCOMPARE(question.buttons, Buttons::YesNoDefaultNo);
    QCOMPARE(question.icon, Icon::Question);
    QCOMPARE(question.owner, f.mainWindow.get());
    QCOMPARE(f.mainWindow->table(), edited);
    QCOMPARE(f.mainWindow->document().path(), file);
    if (answer == Answer::No) {
        // Nothing written, the edits kept; an Open stopped before its dialog.
        QCOMPARE(MainWindowFixture::readFile(file), outsideBytes(how));
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
        QVERIFY(f.services.dialogs().size() == (command.startsWith(QLatin1String("save as")) ? 1 : 0));
    } else {
        QCOMPARE(MainWindowFixture::readFile(file), bytesOf({"Edited", "Barracks", "Mission accomplished."}));
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    }
    // The change the user was asked about is not told again, nor is the save that overwrote it.
    QVERIFY(settle(f));
    QCOMPARE(f.services.messages().size(), asked + 1);
    QCOMPARE(f.services.unanswered(), 0);
}

void tst_OutsideChanges::saveAsElsewhereAsksNothingAndWatchesTheNewFile()
{
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    QVERIFY(changeFromOutside(file, QStringLiteral("in place")));
    // Replacing another existing file is what the save dialog itself confirms.
    const QString other = f.writeFile(QStringLiteral("other.eng"), bytesOf({"Other"}));
    f.services.choose(other);
    f.mainWindow->saveAsCommand();
    QCOMPARE(MainWindowFixture::readFile(other), bytesOf(f.mainWindow->table().entries()));
    QCOMPARE(MainWindowFixture::readFile(file), bytesOf(kLonger));
    QCOMPARE(f.mainWindow->document().path(), other);

    // The earlier file is none of the document's business any more; the new one is watched.
    QVERIFY(settle(f));
    QVERIFY(changeFromOutside(file, QStringLiteral("by rename")));
    QVERIFY(settle(f));
    QVERIFY(f.services.messages().isEmpty());
    QVERIFY(writeBytes(other, bytesOf(kLonger)));
    QTRY_COMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, changedNotice(other));
}

void tst_OutsideChanges::anotherSaveDuringTheSave_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("No") << Answer::No;
    QTest::newRow("Yes") << Answer::Yes;
}

void tst_OutsideChanges::anotherSaveDuringTheSave()
{
    QFETCH(Answer, answer);
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    const StringTable edited = f.mainWindow->table();
    // Another program's save holds the file when Ctrl+S comes, and writes it before it lets go: the question
    // before the save has nothing to ask, the save itself finds the change once it has the file.
    const int other = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(other >= 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    QCOMPARE(::fcntl(other, F_OFD_SETLK, &lock), 0);
    std::thread otherSave([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        writeBytes(file, bytesOf(kLonger));
        ::close(other);
    });
    f.services.answer(answer);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    otherSave.join();

    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, kOverwrite);
    QCOMPARE(f.services.messages().at(0).buttons, Buttons::YesNoDefaultNo);
    QCOMPARE(f.mainWindow->table(), edited);
    if (answer == Answer::No) {
        QCOMPARE(MainWindowFixture::readFile(file), bytesOf(kLonger));
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    } else {
        QCOMPARE(MainWindowFixture::readFile(file), bytesOf(edited.entries()));
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    }
    // Asked about, the other program's change is not told again.
    QVERIFY(settle(f));
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.unanswered(), 0);
}

void tst_OutsideChanges::saveWritesADeletedFileAgain()
{
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    QVERIFY(changeFromOutside(file, QStringLiteral("deleted")));
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(MainWindowFixture::readFile(file), bytesOf(f.mainWindow->table().entries()));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    // The file made again is the document's own.
    QVERIFY(settle(f));
    QVERIFY(f.services.messages().isEmpty());
}

void tst_OutsideChanges::ownSavesAndLoadsAreNoChange()
{
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    for (const QString& text : {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}) {
        edit(f, text);
        QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(settle(f));
    }
    // Save As over the same file in another layout, and Open of it again.
    const QString text = f.path(QStringLiteral("table.txt"));
    f.services.choose(text);
    f.mainWindow->saveAsCommand();
    QVERIFY(settle(f));
    edit(f, QStringLiteral("Fourth"));
    f.services.choose(text);
    f.mainWindow->saveAsCommand();
    QVERIFY(settle(f));
    f.services.answer(Answer::No);
    f.services.choose(text);
    f.mainWindow->openCommand();
    QVERIFY(settle(f));
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Fourth"));
    QCOMPARE(MainWindowFixture::readFile(file), bytesOf({"Third", "Barracks", "Mission accomplished."}));
}

void tst_OutsideChanges::changeIsToldOnce_data()
{
    addOutsideChangeRows();
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("deleted and made again") << "made again";
}

void tst_OutsideChanges::changeIsToldOnce()
{
    QFETCH(QString, how);
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    QVERIFY(changeFromOutside(file, how));

    QTRY_COMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& notice = f.services.messages().at(0);
    QCOMPARE(notice.owner, f.mainWindow.get());
    if (how == QLatin1String("deleted")) {
        QCOMPARE(notice.text, removedNotice(file));
        QCOMPARE(notice.buttons, Buttons::Ok);
        QCOMPARE(notice.icon, Icon::Warning);
    } else {
        QCOMPARE(notice.text, changedNotice(file));
        QCOMPARE(notice.buttons, Buttons::YesNo);
        QCOMPARE(notice.icon, Icon::Question);
    }
    // Not reloaded (No), the table stays as it was; the same change is not told again, coming back to
    // the window included.
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kThree));
    QTest::qWait(kQuietMs);
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(settle(f));
    QCOMPARE(f.services.messages().size(), 1);

    // The next change is another one.
    QVERIFY(writeBytes(file, bytesOf({"Yet another table"})));
    QTRY_COMPARE(f.services.messages().size(), 2);
    QCOMPARE(f.services.messages().at(1).text, changedNotice(file));
}

void tst_OutsideChanges::sameBytesAreNoChange()
{
    MainWindowFixture f;
    const QString file = f.open(kThree);
    const QByteArray bytes = MainWindowFixture::readFile(file);
    QVERIFY(f.showActive());
    // Written anew with the same bytes, in place and by a rename, then touched: nothing to tell.
    QVERIFY(writeBytes(file, bytes));
    QVERIFY(writeBytes(file + QStringLiteral(".tmp"), bytes));
    QVERIFY(QFile::remove(file) && QFile::rename(file + QStringLiteral(".tmp"), file));
    QVERIFY(settle(f));
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) == 0);
    QVERIFY(settle(f));
    QVERIFY(f.services.messages().isEmpty());
    // Nor is it a change to save over.
    edit(f, QStringLiteral("Edited"));
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

void tst_OutsideChanges::reloadAfterTheNotice_data()
{
    // What a reload would drop: nothing, a committed edit, or typing the edit box holds, not yet committed.
    QTest::addColumn<QString>("unsaved");
    // The answer to the question about dropping it, when there is anything.
    QTest::addColumn<Answer>("dropEdits");
    QTest::newRow("no edits") << "" << Answer::No;
    QTest::newRow("edits dropped") << "edit" << Answer::Yes;
    QTest::newRow("edits kept") << "edit" << Answer::No;
    QTest::newRow("typing dropped") << "typing" << Answer::Yes;
    QTest::newRow("typing kept") << "typing" << Answer::No;
}

void tst_OutsideChanges::reloadAfterTheNotice()
{
    QFETCH(QString, unsaved);
    QFETCH(Answer, dropEdits);
    const bool edited = !unsaved.isEmpty();
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    if (unsaved == QLatin1String("edit"))
        edit(f, QStringLiteral("Edited"));
    if (unsaved == QLatin1String("typing")) {
        f.editBox()->setFocus();
        QTest::keyClicks(f.editBox(), QStringLiteral("Typed, not kept yet "));
    }
    const QString typed = f.editBox()->text();
    const StringTable before = f.mainWindow->table();
    const ChangeState stateBefore = f.mainWindow->document().changeState();
    f.services.answer(Answer::Yes);
    if (edited)
        f.services.answer(dropEdits);
    QVERIFY(changeFromOutside(file, QStringLiteral("by rename")));
    QTRY_COMPARE(f.services.messages().size(), edited ? 2 : 1);
    QCOMPARE(f.services.messages().at(0).text, changedNotice(file));
    if (edited) {
        const ScriptedWindowServices::Message& question = f.services.messages().at(1);
        QCOMPARE(question.text,
                 QStringLiteral("Reloading the file drops the changes you have not saved. Reload it anyway?"));
        QCOMPARE(question.buttons, Buttons::YesNoDefaultNo);
    }
    if (edited && dropEdits == Answer::No) {
        QCOMPARE(f.mainWindow->table(), before);
        QCOMPARE(f.mainWindow->document().changeState(), stateBefore);
        if (unsaved == QLatin1String("typing")) {
            QCOMPARE(f.editBox()->text(), typed);
            QTest::keyClick(f.editBox(), Qt::Key_Return);
        }
        // Kept over the other program's change, the edits still meet the question when saved.
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
        f.services.answer(Answer::No);
        QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.services.messages().size(), 3);
        QCOMPARE(f.services.messages().at(2).text, kOverwrite);
        QCOMPARE(MainWindowFixture::readFile(file), bytesOf(kLonger));
        return;
    }
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kLonger));
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QCOMPARE(f.editBox()->text(), QString::fromLatin1(kLonger.at(0)));
    QVERIFY(f.mainWindow->isVisible());
    // The reloaded file is the document's own: neither told of again nor asked about when saved.
    QVERIFY(settle(f));
    edit(f, QStringLiteral("Edited after the reload"));
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), edited ? 2 : 1);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

void tst_OutsideChanges::failedReloadKeepsTheDocument()
{
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    const StringTable edited = f.mainWindow->table();
    f.services.answer(Answer::Yes);
    f.services.answer(Answer::Yes);
    // Taken for the 16-bit layout by its first offsets, but its fourth points past the end.
    const QByteArray broken("\x0a\x00\x0c\x00\x0e\x00\x64\x00\x12\x00"
                            "a\0b\0c\0d\0e\0",
                            20);
    QVERIFY(writeBytes(file, broken));
    QTRY_COMPARE(f.services.messages().size(), 3);
    QCOMPARE(f.services.messages().at(0).text, changedNotice(file));
    QVERIFY(f.services.messages().at(2).text.startsWith(QStringLiteral("Could not open file.\r\n\r\nReason: ")));
    QCOMPARE(f.mainWindow->table(), edited);
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QVERIFY(f.mainWindow->isVisible());
    // Told and tried once; a save still asks before it overwrites the broken file.
    QVERIFY(settle(f));
    QCOMPARE(f.services.messages().size(), 3);
    f.services.answer(Answer::No);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.services.messages().size(), 4);
    QCOMPARE(f.services.messages().at(3).text, kOverwrite);
    QCOMPARE(MainWindowFixture::readFile(file), broken);
}

void tst_OutsideChanges::reloadKeepsTheSelectedIndex_data()
{
    // How the file comes back: "open" File > Open of the same file, "notice" the reload offered after
    // another program's change, "other" File > Open of another file, which is no reload.
    QTest::addColumn<QString>("way");
    // The entries the file holds when it comes back; the window had five, entry 3 selected.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("selected");
    QTest::newRow("Open of the same file") << "open" << 5 << 3;
    QTest::newRow("Open of the same file, now shorter") << "open" << 2 << 1;
    QTest::newRow("Open of the same file, now empty") << "open" << 0 << -1;
    QTest::newRow("reload after the notice") << "notice" << 6 << 3;
    QTest::newRow("reload after the notice, now shorter") << "notice" << 3 << 2;
    QTest::newRow("Open of another file") << "other" << 5 << 0;
}

void tst_OutsideChanges::reloadKeepsTheSelectedIndex()
{
    QFETCH(QString, way);
    QFETCH(int, entries);
    QFETCH(int, selected);
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::numberedTable(5), QStringLiteral("table.eng"));
    QVERIFY(f.showActive());
    const QModelIndex third = f.entryList()->model()->index(3, 0);
    QTest::mouseClick(f.entryList()->viewport(), Qt::LeftButton, {}, f.entryList()->visualRect(third).center());
    QCOMPARE(f.mainWindow->currentIndex(), 3);

    const StringTable table = MainWindowFixture::numberedTable(entries);
    const QByteArray bytes =
        entries == 0 ? QByteArray() : quorvel::writeTable(SaveFormat::IngameStrings, table).value();
    if (way == QLatin1String("notice")) {
        f.services.answer(Answer::Yes);
        QVERIFY(writeBytes(file, bytes));
        QTRY_COMPARE(f.services.messages().size(), 1);
        QCOMPARE(f.services.messages().at(0).text, changedNotice(file));
    } else {
        const QString chosen = way == QLatin1String("other") ? f.path(QStringLiteral("other.eng")) : file;
        QVERIFY(writeBytes(chosen, bytes));
        f.services.choose(chosen);
        QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.mainWindow->document().path(), chosen);
    }
    QCOMPARE(f.mainWindow->table(), table);
    QCOMPARE(f.mainWindow->currentIndex(), selected);
    QCOMPARE(f.editBox()->text(), selected < 0 ? QString() : QString::fromLatin1(table.entry(selected)));
    QCOMPARE(f.mainWindow->statusLine()->text(), QStringLiteral("%1 : %2 / %3 : code page 1252")
                                                     .arg(f.mainWindow->document().path())
                                                     .arg(selected + 1)
                                                     .arg(entries));
}

void tst_OutsideChanges::noticeWaitsForTheActiveWindow_data()
{
    QTest::addColumn<QString>("away");
    QTest::newRow("another window active") << "other window";
    QTest::newRow("a modal dialog open") << "modal dialog";
}

void tst_OutsideChanges::noticeWaitsForTheActiveWindow()
{
    QFETCH(QString, away);
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QWidget other;
    QDialog dialog(f.mainWindow.get());
    QVERIFY(f.showActive());
    if (away == QLatin1String("other window")) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (away == QLatin1String("modal dialog")) {
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    QVERIFY(changeFromOutside(file, QStringLiteral("in place")));
    QTest::qWait(kQuietMs);
    QVERIFY(f.services.messages().isEmpty());

    // Back in the window: told then, once.
    dialog.hide();
    QVERIFY(f.showActive());
    QTRY_COMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, changedNotice(file));
    QVERIFY(settle(f));
    QCOMPARE(f.services.messages().size(), 1);
}

void tst_OutsideChanges::noticeWaitsUntilTheReferenceIsOpen()
{
    // Opening a reference shows the status window, which lets queued events run; a notice of a change made
    // meanwhile must not open its question in the middle of that, nor reload the table under it.
    MainWindowFixture f;
    const QString file = f.open(kThree);
    const QString reference = f.writeFile(QStringLiteral("reference.eng"), bytesOf(kThree));
    QVERIFY(settle(f));
    QVERIFY(changeFromOutside(file, QStringLiteral("in place")));
    // The file dialog closing gives the main window back its activation, which asks for a look at the file.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.mainWindow.get(), &activate);
    f.services.choose(reference);
    f.services.answer(WindowServices::Answer::No);
    bool reloaded = false;
    QObject::connect(&f.mainWindow->document(), &TableDocument::tableReset, [&reloaded] { reloaded = true; });
    const qsizetype messagesBefore = f.services.messages().size();
    f.mainWindow->openReferenceCommand();
    QVERIFY(f.mainWindow->document().reference().has_value());
    QCOMPARE(f.services.messages().size(), messagesBefore);
    QVERIFY(!reloaded);
    // Once the reference is open and the window active again, the change is told.
    QVERIFY(f.showActive());
    QTRY_COMPARE(f.services.messages().size(), messagesBefore + 1);
    QVERIFY(f.services.messages().constLast().text.contains(QStringLiteral("changed by another program")));
}

QTEST_MAIN(tst_OutsideChanges)
#include "tst_OutsideChanges.moc"
