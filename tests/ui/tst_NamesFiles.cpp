/*
 * Drives the main window through opening, start-up loading, Save and Save As, and compares the
 * outcome with the files on disk, the table, the caption and the recorded questions. Each test
 * builds its own NamesFixture, so rows share no state. Scripted answers and file choices are
 * queued first, then a command or key press runs, and the recorded dialogs and messages are read
 * afterwards. StatusLog is attached between showing the window and the command when the status
 * texts matter too. The failure and cancel tests take copies beforehand and check that path,
 * caption and unsaved state are still the earlier ones.
 */
#include "NamesFixture.h"

#include "Document.h"
#include "Limits.h"
#include "State.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

using quorvel::ChangeState;
using quorvel::SaveFormat;
using quorvel::StringTable;

namespace {

// Three entries, so a position label reads "1 / 3" and an edit of the first entry leaves two
// untouched ones to compare.
const QList<QByteArray> kThree = {"Harvester", "Barracks", "Mission accomplished."};

// Labels and patterns alternate, separated by a bar; several patterns under one label are
// separated by semicolons. The whole string is compared, so the order of the kinds counts as well.
const QString kOpenFilter =
    QStringLiteral("All supported formats "
                   "(*.ais;*.eng;*.fre;*.ger;*.txt;*.us)|*.ais;*.eng;*.fre;*.ger;*.txt;*.us|Advanced Ingame "
                   "Strings (*.ais)|*.ais|Ingame Strings (*.eng;*.fre;*.ger)|*.eng;*.fre;*.ger|Text file "
                   "(*.txt)|*.txt|Underground "
                   "strings (*.us)|*.us|All files (*.*)|*.*");
// Offered up to and including 5000 entries.
const QString kSaveFilterAll =
    QStringLiteral("Advanced Ingame Strings (*.ais)|*.ais|English Ingame String (*.eng)|*.eng|French Ingame "
                   "String (*.fre)|*.fre|"
                   "German Ingame String (*.ger)|*.ger|Text file (*.txt)|*.txt|Underground strings "
                   "(*.us)|*.us|All files (*.*)|*.*");
// Offered from 5001 entries on. The .eng, .fre, .ger and .us kinds are gone, because a table of
// that size is not offered the 16-bit layout; the advanced layout and text remain.
const QString kSaveFilterLarge =
    QStringLiteral("Advanced Ingame Strings (*.ais)|*.ais|Text file (*.txt)|*.txt|All files (*.*)|*.*");
const QString kModified = QStringLiteral("The file has been modified. Save changes before continuing?");

// Both values go into one arg() call, which fills the two places in a single pass, so a percent
// sign in the path is not taken for a placeholder.
QString fileMessage(const QString& path, const QString& kind)
{
    // The line breaks are CR LF pairs and part of the expected text; a plain LF would not compare
    // equal.
    return QStringLiteral("Filename: %1\r\nFiletype: %2\r\n\r\nOpening file...").arg(path, kind);
}

// What the status window showed, and whether the main window was hidden meanwhile.
struct StatusLog {
    // Texts in the order shown, starting after watch() has returned.
    QStringList messages;
    // Stays true only if the main window was hidden at every message. It is also true when no
    // message came, so it says something only next to a check that messages is not empty.
    bool mainWindowHidden = true;

    // Puts the status window up once to create it; the offscreen platform activates every window it
    // shows, so a visible main window is activated again for its shortcuts.
    bool watch(Names& names)
    {
        // The window must exist before its signal can be connected. The blank text is shown before
        // the connection is made, so it does not end up in messages.
        names.ShowMSG(QString());
        names.CloseMSG();
        // The lambda holds the addresses of this log and of the main window, so the log must stay
        // where it is and outlive the last message shown. The tests declare it as a local after
        // the fixture and do not copy it.
        QObject::connect(names.statusWindow(), &State::messageShown, names.statusWindow(),
                         [this, &names](const QString& text) {
                             // Recorded while the message is being shown, which is the only moment
                             // at which the hiding of the main window can be seen; by the end of
                             // the command it is back.
                             messages << text;
                             mainWindowHidden = mainWindowHidden && !names.isVisible();
                         });
        // A main window that is not shown has no activation to get back, and waiting for it would
        // only run into the timeout.
        if (!names.isVisible())
            return true;
        names.activateWindow();
        return QTest::qWaitForWindowActive(&names);
    }
};

// Commits text into the selected entry the way the user does.
void edit(NamesFixture& f, const QString& text)
{
    // Replaces the whole text rather than adding to it; Return is what commits it. An entry must
    // be selected beforehand, by a load, selectEntry() or addEntry().
    f.te()->setFocus();
    f.te()->setText(text);
    QTest::keyClick(f.te(), Qt::Key_Return);
}

// Expected bytes come from the library's own writer, so the tests show which layout was chosen for
// a file, not that the layout itself is right. The table must fit the format, since value() is
// taken without a check.
QByteArray bytesOf(SaveFormat format, const StringTable& table)
{
    return quorvel::writeTable(format, table).value();
}

} // namespace

// Qt Test calls the slot with the suffix _data first and then runs the slot of the same name once
// for each row, so the two names must stay in step.
class tst_NamesFiles : public QObject {
    Q_OBJECT

private slots:
    void openRecognizesEachKind_data();
    void openRecognizesEachKind();
    void openAsksAboutUnsavedChanges_data();
    void openAsksAboutUnsavedChanges();
    void cancelledOpenChangesNothing();
    void failedOpenKeepsTheDocument_data();
    void failedOpenKeepsTheDocument();
    void emptyFileOpensAsAnEmptyTable();
    void startUpOpensTheCommandLineFile_data();
    void startUpOpensTheCommandLineFile();
    void saveWritesTheSixteenBitLayout();
    void saveAsChoosesByExtension_data();
    void saveAsChoosesByExtension();
    void saveAsOffersFiltersByTableSize_data();
    void saveAsOffersFiltersByTableSize();
    void saveAsAsksAboutUnsupportedNames_data();
    void saveAsAsksAboutUnsupportedNames();
    void failedSaveIsReportedAndChangesNothing_data();
    void failedSaveIsReportedAndChangesNothing();
    void largestTableOpens();
};

// The rows pair file names with contents that do not always agree, to show that the contents
// decide the kind. The column names must match the QFETCH names in the test.
void tst_NamesFiles::openRecognizesEachKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QByteArray>>("entries");
    const StringTable three = NamesFixture::tableOf(kThree);
    QTest::newRow("ingame strings") << "a.eng" << bytesOf(SaveFormat::IngameStrings, three) << "Ingame Strings"
                                    << kThree;
    // The same bytes as in the row before under a text name: still recognized as Ingame Strings.
    QTest::newRow("ingame strings named txt")
        << "a.txt" << bytesOf(SaveFormat::IngameStrings, three) << "Ingame Strings" << kThree;
    QTest::newRow("advanced ingame strings")
        << "a.ais" << bytesOf(SaveFormat::AdvIngameStrings, three) << "Advanced Ingame Strings" << kThree;

    // 100 bytes with a NUL among them: a header of four ignored bytes, then the entries.
    QByteArray binary("\0\0\0\0One\0Two\0", 12);
    // The 12 bytes so far, 87 letters and a closing NUL make exactly 100, the smallest size these
    // rows expect to be taken for binary.
    binary += QByteArray(100 - binary.size() - 1, 'x') + '\0';
    // After the four header bytes the rest is split at each NUL. The NUL that closes the 87
    // letters is followed by nothing, which gives a fourth, empty entry.
    QTest::newRow("binary, 100 bytes") << "a.dat" << binary << "Binary"
                                       << QList<QByteArray>{"One", "Two", QByteArray(87, 'x'), ""};
    // Only the last NUL is cut off. The other NULs are still there, so the size alone turns the
    // kind from Binary to Unknown.
    QByteArray short99 = binary.left(99);
    // One line of text, which ends at its first NUL.
    QTest::newRow("99 bytes are text") << "a.dat" << short99 << "Unknown" << QList<QByteArray>{""};
    // CR LF counts as one line break and a lone CR as another, so the text gives three entries
    // without an empty one between them.
    QTest::newRow("text") << "a.txt" << QByteArray("first line\r\nsecond\rthird") << "Unknown"
                          << QList<QByteArray>{"first line", "second", "third"};
}

void tst_NamesFiles::openRecognizesEachKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QList<QByteArray>, entries);
    NamesFixture f;
    // Five entries, a count that no row opens, so anything left of the old table would show in the
    // comparison or in the position label. The path is kept because the dialog has to start from
    // it.
    const QString previous = f.open({"old", "entries", "here", "and", "more"});
    QVERIFY(f.showActive());
    StatusLog log;
    QVERIFY(log.watch(*f.names));

    const QString file = f.writeFile(name, bytes);
    // The choice must be queued before the key press: the whole open, dialog included, runs inside
    // keyClick, and the checks below follow without waiting.
    f.services.choose(file);
    QTest::keyClick(f.li(), Qt::Key_O, Qt::ControlModifier);

    // The count is checked before at(0) is used, because QList::at() needs a valid index.
    QCOMPARE(f.services.dialogs().size(), 1);
    const ScriptedWindowServices::Dialog& dialog = f.services.dialogs().at(0);
    QVERIFY(!dialog.save);
    QCOMPARE(dialog.request.title, QStringLiteral("Open Ingame Strings..."));
    QCOMPARE(dialog.request.filter, kOpenFilter);
    QCOMPARE(dialog.request.initialName, previous);
    QCOMPARE(dialog.request.flags, 0x9000);

    // The first text comes before the kind is known, the second names it. Since this proves that
    // two messages came, the check of mainWindowHidden after it has a meaning.
    QCOMPARE(log.messages, (QStringList{QStringLiteral("Trying to recognize file..."), fileMessage(file, kind)}));
    QVERIFY(log.mainWindowHidden);
    QVERIFY(f.names->isVisible());
    QVERIFY(!f.names->statusWindow()->isVisible());
    QCOMPARE(f.names->table(), NamesFixture::tableOf(entries));
    QCOMPARE(f.names->currentPath(), file);
    QCOMPARE(f.names->currentIndex(), 0);
    // The load selects the first entry, and the edit box shows it, also when that entry is empty
    // as in the 99-byte row.
    QCOMPARE(f.te()->text(), QString::fromLatin1(entries.at(0)));
    QCOMPARE(f.names->St()->text(), QStringLiteral("%1 : 1 / %2").arg(file).arg(entries.size()));
    QCOMPARE(f.names->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
}

void tst_NamesFiles::openAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failingSave");
    QTest::newRow("no drops the edits") << int(WindowServices::No) << false;
    QTest::newRow("yes saves first") << int(WindowServices::Yes) << false;
    QTest::newRow("yes, the save fails") << int(WindowServices::Yes) << true;
}

void tst_NamesFiles::openAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, failingSave);
    NamesFixture f;
    // A text file: Yes writes the 16-bit layout into it.
    const QString old = f.openTable(NamesFixture::tableOf(kThree), QStringLiteral("old.txt"), SaveFormat::Text);
    const QByteArray oldBytes = NamesFixture::readFile(old);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    // Taken after the edit and before the command, as the reference for both the kept table and
    // the saved file.
    const StringTable edited = f.names->table();
    // A folder in place of the file makes the save fail whatever rights the user running the test
    // has, which a write-protected file would not.
    if (failingSave)
        QVERIFY(QFile::remove(old) && QDir().mkdir(old));
    const QString next =
        f.writeFile(QStringLiteral("next.eng"), bytesOf(SaveFormat::IngameStrings, NamesFixture::tableOf({"Next"})));
    f.services.answer(answer);
    // When the save fails this choice is left unused, and the empty list of dialogs below proves
    // that the open never got as far as asking for a file.
    f.services.choose(next);
    f.names->openCommand();

    QCOMPARE(f.services.messages().at(0).text, kModified);
    QCOMPARE(f.services.messages().at(0).buttons, int(WindowServices::YesNoQuestion));
    if (failingSave) {
        // The save told why it failed, and the open stopped there: the edits are still in the window.
        QCOMPARE(f.services.messages().size(), 2);
        QVERIFY(f.services.messages().at(1).text.startsWith(QStringLiteral("Error occurred while saving.")));
        QVERIFY(f.services.dialogs().isEmpty());
        QCOMPARE(f.names->table(), edited);
        QCOMPARE(f.names->changeState(), ChangeState::Changed);
        return;
    }
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.dialogs().size(), 1);
    QCOMPARE(f.names->table(), NamesFixture::tableOf({"Next"}));
    // Yes turns the former text file into the 16-bit layout with the edit in it; No leaves its
    // bytes as they were.
    QCOMPARE(NamesFixture::readFile(old),
             answer == WindowServices::Yes ? bytesOf(SaveFormat::IngameStrings, edited) : oldBytes);
}

void tst_NamesFiles::cancelledOpenChangesNothing()
{
    NamesFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    const QString caption = f.names->windowTitle();
    // No declines the save only. The edits must still survive when the file dialog after it is
    // cancelled, so they may not be dropped before a new file has been loaded.
    f.services.answer(WindowServices::No);
    f.services.choose(std::nullopt);
    f.names->openCommand();
    QCOMPARE(f.services.dialogs().size(), 1);
    QCOMPARE(f.names->table().entry(0), QByteArray("Edited"));
    QCOMPARE(f.names->currentPath(), file);
    QCOMPARE(f.names->windowTitle(), caption);
    QCOMPARE(f.names->changeState(), ChangeState::Changed);
    QVERIFY(f.names->isVisible());
    // Both cases are accepted: the status window was not created, or it exists and is hidden.
    QVERIFY(f.names->statusWindow() == nullptr || !f.names->statusWindow()->isVisible());
    QCOMPARE(f.services.messages().size(), 1);
}

// An empty reason matches every message, so the row with too many lines checks only the fixed
// opening and the closing full stop.
void tst_NamesFiles::failedOpenKeepsTheDocument_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing"
                                  << "does not exist";
    QTest::newRow("a folder") << "folder"
                              << "is a folder";
    QTest::newRow("more lines than the list holds") << "long"
                                                    << "";
}

void tst_NamesFiles::failedOpenKeepsTheDocument()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    NamesFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    // The second entry is selected because a reset to the first would otherwise go unnoticed; the
    // index is expected to be 1 after the failure.
    f.names->selectEntry(1);
    edit(f, QStringLiteral("Edited"));
    const StringTable before = f.names->table();
    const QString caption = f.names->windowTitle();

    // For the missing file nothing is created at this path; the other two rows put a folder or a
    // file there.
    QString target = f.path(QStringLiteral("target.txt"));
    if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    // Each lone CR ends a line, so 32768 of them give more lines than the 32767 the list holds.
    if (what == QLatin1String("long"))
        f.writeFile(QStringLiteral("target.txt"), QByteArray(quorvel::kMaxListEntries + 1, '\r'));
    f.services.answer(WindowServices::No);
    f.services.choose(target);
    f.names->openCommand();

    QCOMPARE(f.names->table(), before);
    QCOMPARE(f.names->currentPath(), file);
    QCOMPARE(f.names->windowTitle(), caption);
    QCOMPARE(f.names->changeState(), ChangeState::Changed);
    QCOMPARE(f.names->currentIndex(), 1);
    QVERIFY(f.names->isVisible());
    QVERIFY(!f.names->statusWindow()->isVisible());
    // The first message is the question about unsaved changes, the second the report of the
    // failure.
    QCOMPARE(f.services.messages().size(), 2);
    const ScriptedWindowServices::Message& message = f.services.messages().at(1);
    QCOMPARE(message.buttons, int(WindowServices::OkExclamation));
    QVERIFY2(message.text.startsWith(QStringLiteral("Could not open file.\r\n\r\nReason: ")), qPrintable(message.text));
    QVERIFY(message.text.contains(reason));
    QVERIFY(message.text.endsWith(QLatin1Char('.')));
}

void tst_NamesFiles::emptyFileOpensAsAnEmptyTable()
{
    NamesFixture f;
    f.open(kThree);
    QVERIFY(f.showActive());
    // The mixed case of the name separates the path, which keeps its spelling, from the caption,
    // which shows it in lower case.
    const QString empty = f.writeFile(QStringLiteral("Empty.TXT"), QByteArray());
    f.services.choose(empty);
    f.names->openCommand();
    QVERIFY(f.names->table().isEmpty());
    QCOMPARE(f.names->currentPath(), empty);
    QCOMPARE(f.names->windowTitle(), empty.toLower() + QStringLiteral(" - Quorvel"));
    // With no entry to select the index is -1, and the edit box must not keep the text of the
    // earlier table.
    QCOMPARE(f.names->currentIndex(), -1);
    QCOMPARE(f.te()->text(), QString());
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
    QVERIFY(f.names->isVisible());
}

// The argument is a pattern into which the test puts the full path of the file it wrote. A quoted
// path does not open, as the quotes count as part of the name. An empty file is passed over here,
// although the Open command accepts one.
void tst_NamesFiles::startUpOpensTheCommandLineFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("opens");
    const QByteArray table = bytesOf(SaveFormat::IngameStrings, NamesFixture::tableOf(kThree));
    QTest::newRow("existing file") << "Start.ENG" << table << "%1" << true;
    QTest::newRow("spaces in the name, split") << "my table.eng" << table << "%1" << true;
    // This name has blanks as well, so it is split and joined like the one above. Its percent
    // signs must not be treated as placeholders in the label or the caption.
    QTest::newRow("percent signs in the name") << "50%2 off %1.eng" << table << "%1" << true;
    QTest::newRow("missing file") << "start.eng" << table << "%1.missing" << false;
    QTest::newRow("empty file") << "start.eng" << QByteArray() << "%1" << false;
    QTest::newRow("quoted path") << "start.eng" << table << "\"%1\"" << false;
}

void tst_NamesFiles::startUpOpensTheCommandLineFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, argument);
    QFETCH(bool, opens);
    NamesFixture f;
    const QString file = f.writeFile(name, bytes);
    // A single arg() call does not look again at the text it has put in, so "50%2 off %1.eng"
    // stays as it is.
    const QString text = argument.arg(file);
    // The shell splits a path with blanks into several arguments; they are joined again by single spaces.
    f.names->startUp(text.split(QLatin1Char(' ')));
    // Holds for every row: a start-up file that cannot be used is passed over in silence, without
    // a dialog or a message.
    QVERIFY(f.services.dialogs().isEmpty());
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    if (!opens) {
        QVERIFY(f.names->table().isEmpty());
        QCOMPARE(f.names->windowTitle(), QStringLiteral("Quorvel"));
        // The status window is created on its first message, so null means that the file was
        // turned down before any load was announced.
        QVERIFY(f.names->statusWindow() == nullptr);
        return;
    }
    QCOMPARE(f.names->table(), NamesFixture::tableOf(kThree));
    QCOMPARE(f.names->currentPath(), file);
    QCOMPARE(f.names->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QCOMPARE(f.names->St()->text(), QStringLiteral("%1 : 1 / 3").arg(file));
}

// Plain Save does not go by the extension: a text file named Units.TXT gets the 16-bit layout,
// whereas Save As to a .txt name writes text.
void tst_NamesFiles::saveWritesTheSixteenBitLayout()
{
    NamesFixture f;
    const QString file = f.openTable(NamesFixture::tableOf(kThree), QStringLiteral("Units.TXT"), SaveFormat::Text);
    const QByteArray before = NamesFixture::readFile(file);
    QVERIFY(f.showActive());
    StatusLog log;
    QVERIFY(log.watch(*f.names));

    // Unchanged: Save writes nothing.
    QTest::keyClick(f.li(), Qt::Key_S, Qt::ControlModifier);
    // No status message and the same bytes together show that an unchanged document is not written
    // at all. The edit below makes the same key save.
    QVERIFY(log.messages.isEmpty());
    QCOMPARE(NamesFixture::readFile(file), before);

    edit(f, QStringLiteral("Edited"));
    QTest::keyClick(f.li(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(log.messages, QStringList{QStringLiteral("Saving file...")});
    QVERIFY(!f.names->statusWindow()->isVisible());
    QCOMPARE(NamesFixture::readFile(file), bytesOf(SaveFormat::IngameStrings, f.names->table()));
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    QCOMPARE(f.names->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QVERIFY(f.services.messages().isEmpty());
}

// The mixed spellings show that the case of the extension does not matter. Only .ais leads to the
// advanced layout and only .txt to text; the other four share the 16-bit one.
void tst_NamesFiles::saveAsChoosesByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::newRow("ais") << "out.ais" << int(SaveFormat::AdvIngameStrings);
    QTest::newRow("AIS") << "OUT.AIS" << int(SaveFormat::AdvIngameStrings);
    QTest::newRow("eng") << "out.eng" << int(SaveFormat::IngameStrings);
    QTest::newRow("fre") << "out.Fre" << int(SaveFormat::IngameStrings);
    QTest::newRow("ger") << "out.ger" << int(SaveFormat::IngameStrings);
    QTest::newRow("us") << "out.us" << int(SaveFormat::IngameStrings);
    QTest::newRow("US") << "OUT.US" << int(SaveFormat::IngameStrings);
    QTest::newRow("txt") << "out.txt" << int(SaveFormat::Text);
}

void tst_NamesFiles::saveAsChoosesByExtension()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    NamesFixture f;
    f.open(kThree);
    QVERIFY(f.showActive());
    StatusLog log;
    QVERIFY(log.watch(*f.names));
    // A longer earlier file at the target leaves nothing behind the new end.
    const QString target = f.writeFile(name, QByteArray(5000, 'z'));
    f.services.choose(target);
    QTest::keyClick(f.li(), Qt::Key_F12);

    const auto saveFormat = SaveFormat(format);
    // The whole file is compared, so it must end exactly where the new table ends.
    QCOMPARE(NamesFixture::readFile(target), bytesOf(saveFormat, f.names->table()));
    QCOMPARE(log.messages, QStringList{saveFormat == SaveFormat::AdvIngameStrings
                                           ? QStringLiteral("Saving file as Advanced Ingame Strings (slow)...")
                                           : QStringLiteral("Saving file...")});
    QCOMPARE(f.names->currentPath(), target);
    QCOMPARE(f.names->windowTitle(), target.toLower() + QStringLiteral(" - Quorvel"));
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
}

// The two rows stand on either side of the limit: 5000 entries still get every kind, 5001 the
// short list.
void tst_NamesFiles::saveAsOffersFiltersByTableSize_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("filter");
    QTest::newRow("5000 entries") << 5000 << kSaveFilterAll;
    QTest::newRow("5001 entries") << 5001 << kSaveFilterLarge;
}

void tst_NamesFiles::saveAsOffersFiltersByTableSize()
{
    QFETCH(int, entries);
    QFETCH(QString, filter);
    NamesFixture f;
    const QString file =
        f.openTable(NamesFixture::numberedTable(entries), QStringLiteral("big.ais"), SaveFormat::AdvIngameStrings);
    // The dialog is cancelled, yet its request is recorded, so the filter can be checked without
    // writing a file.
    f.services.choose(std::nullopt);
    f.names->saveAsCommand();
    QCOMPARE(f.services.dialogs().size(), 1);
    const ScriptedWindowServices::Dialog& dialog = f.services.dialogs().at(0);
    QVERIFY(dialog.save);
    QCOMPARE(dialog.request.title, QStringLiteral("Save Ingame Strings..."));
    QCOMPARE(dialog.request.filter, filter);
    QCOMPARE(dialog.request.flags, 0x208006);
    QCOMPARE(dialog.request.initialName, file);
    QCOMPARE(f.names->currentPath(), file);
}

// Yes means the 16-bit layout for a small table and the advanced one above the limit; No means
// text for both sizes; Cancel writes nothing.
void tst_NamesFiles::saveAsAsksAboutUnsupportedNames_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("format"); // -1: nothing written
    QTest::newRow("small, yes") << 3 << int(WindowServices::Yes) << int(SaveFormat::IngameStrings);
    QTest::newRow("small, no") << 3 << int(WindowServices::No) << int(SaveFormat::Text);
    QTest::newRow("small, cancel") << 3 << int(WindowServices::Cancel) << -1;
    QTest::newRow("large, yes") << 5001 << int(WindowServices::Yes) << int(SaveFormat::AdvIngameStrings);
    QTest::newRow("large, no") << 5001 << int(WindowServices::No) << int(SaveFormat::Text);
    QTest::newRow("large, cancel") << 5001 << int(WindowServices::Cancel) << -1;
}

void tst_NamesFiles::saveAsAsksAboutUnsupportedNames()
{
    QFETCH(int, entries);
    QFETCH(int, answer);
    QFETCH(int, format);
    NamesFixture f;
    const QString file =
        f.openTable(NamesFixture::numberedTable(entries), QStringLiteral("table.ais"), SaveFormat::AdvIngameStrings);
    // The edit makes the document unsaved, so that Cancel can be seen to keep that state and a
    // finished save to clear it.
    f.names->selectEntry(0);
    edit(f, QStringLiteral("Edited"));
    const QString caption = f.names->windowTitle();
    // No extension: the name is kept as typed, nothing is added.
    const QString target = f.path(QStringLiteral("noextension"));
    f.services.choose(target);
    f.services.answer(answer);
    f.names->saveAsCommand();

    QCOMPARE(f.services.messages().size(), 1);
    // The limit itself still counts as small. The question must name the layout that Yes will then
    // write.
    const bool large = entries > quorvel::kMaxEntriesForIngameSaveAs;
    QCOMPARE(f.services.messages().at(0).text,
             QStringLiteral("You are saving to unsupported file format. Do you want file to be saved as %1?\r\n\r\n"
                            "If you answer No, the file will be saved as text.")
                 .arg(large ? QStringLiteral("advanced ingame strings") : QStringLiteral("ingame strings")));
    QCOMPARE(f.services.messages().at(0).buttons, int(WindowServices::YesNoCancelQuestion));
    if (format < 0) {
        QVERIFY(!QFile::exists(target));
        QCOMPARE(f.names->currentPath(), file);
        QCOMPARE(f.names->windowTitle(), caption);
        QCOMPARE(f.names->changeState(), ChangeState::Changed);
        return;
    }
    QCOMPARE(NamesFixture::readFile(target), bytesOf(SaveFormat(format), f.names->table()));
    QCOMPARE(f.names->currentPath(), target);
    QCOMPARE(f.names->changeState(), ChangeState::Unchanged);
}

// An empty reason is contained in every text, so only the row without a path checks the wording of
// the reason.
void tst_NamesFiles::failedSaveIsReportedAndChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("save as eng, too many entries") << "eng"
                                                   << "";
    QTest::newRow("save as into a missing folder") << "folder"
                                                   << "";
    QTest::newRow("save before any open") << "nopath"
                                          << "no file name was given";
}

void tst_NamesFiles::failedSaveIsReportedAndChangesNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    NamesFixture f;
    QString file;
    if (how == QLatin1String("nopath")) {
        // The new entry gives edit() something to change while the document still has no path,
        // which makes saveCommand() run into the missing name.
        f.names->addEntry();
    } else {
        file = f.openTable(NamesFixture::numberedTable(how == QLatin1String("eng") ? 5001 : 3),
                           QStringLiteral("table.ais"), SaveFormat::AdvIngameStrings);
        f.names->selectEntry(0);
    }
    edit(f, QStringLiteral("Edited"));
    const QString caption = f.names->windowTitle();
    const QByteArray before = file.isEmpty() ? QByteArray() : NamesFixture::readFile(file);
    StatusLog log;
    QVERIFY(log.watch(*f.names));

    QString target;
    if (how == QLatin1String("nopath")) {
        f.names->saveCommand();
    } else {
        // The .eng name asks for the 16-bit layout though the filter for 5001 entries does not
        // offer it. The .ais name is fine by itself, but the folders above it do not exist.
        target = how == QLatin1String("eng") ? f.path(QStringLiteral("out.eng"))
                                             : f.path(QStringLiteral("no/such/folder/out.ais"));
        f.services.choose(target);
        f.names->saveAsCommand();
    }

    // The one message shows that the save was begun and announced before it failed, also when
    // there is no path.
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(!f.names->statusWindow()->isVisible());
    QCOMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& message = f.services.messages().at(0);
    QCOMPARE(message.buttons, int(WindowServices::OkOnly));
    QCOMPARE(message.title, QStringLiteral("Quorvel"));
    QVERIFY2(message.text.startsWith(QStringLiteral("Error occurred while saving.\r\n\r\nReason: ")),
             qPrintable(message.text));
    QVERIFY(message.text.contains(reason));
    QVERIFY(message.text.endsWith(QLatin1Char('.')));
    // A reason may bring its own full stop; the message must still end in just one.
    QVERIFY(!message.text.endsWith(QStringLiteral("..")));
    // Not a save: the edits still count as unsaved, the path and caption are the earlier ones.
    QCOMPARE(f.names->changeState(), ChangeState::Changed);
    // In the row without a path both sides are empty: the failed save must not have given the
    // document a name.
    QCOMPARE(f.names->currentPath(), file);
    QCOMPARE(f.names->windowTitle(), caption);
    // A failed save leaves no file behind at the target, not even an empty or partly written one.
    if (!target.isEmpty())
        QVERIFY(!QFile::exists(target));
    // The file the document came from must keep its bytes too, since the save was meant for
    // another place.
    if (!file.isEmpty())
        QCOMPARE(NamesFixture::readFile(file), before);
}

// Counterpart of the row with too many lines: exactly the limit must open, one more must not.
void tst_NamesFiles::largestTableOpens()
{
    NamesFixture f;
    const QString file = f.openTable(NamesFixture::numberedTable(quorvel::kMaxListEntries),
                                     QStringLiteral("largest.txt"), SaveFormat::Text);
    QCOMPARE(f.names->table().count(), quorvel::kMaxListEntries);
    QVERIFY(f.showActive());
    f.li()->setFocus();
    QTest::keyClick(f.li(), Qt::Key_End);
    QCOMPARE(f.names->currentIndex(), quorvel::kMaxListEntries - 1);
    // The index counts from 0 and the label from 1, so the last entry, index 32766, is shown as
    // 32767.
    QCOMPARE(f.names->St()->text(), QStringLiteral("%1 : 32767 / 32767").arg(file));
}

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(tst_NamesFiles)
#include "tst_NamesFiles.moc"
