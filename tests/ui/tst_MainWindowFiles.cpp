/*
 * Drives the main window through opening, saving and dropping files, with real widgets and real
 * files but scripted answers in place of dialogs and message boxes. A test builds its own
 * MainWindowFixture, queues the answers, triggers a command by key, by call or by drag, and then
 * compares the window, the files on disk and the recorded dialogs and messages. The answers have
 * to be queued before the command, because the command asks while it runs. StatusLog keeps the
 * progress messages that are gone from the screen when a command returns, and dragAndDrop plays
 * the window system's part in a drop. Slots whose names end in _data supply the rows for the test
 * of the same name.
 */
#include "MainWindowFixture.h"

#include "windows/DocumentCaption.h"
#include "TableDocument.h"
#include "table/Limits.h"
#include "windows/StatusWindow.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>

using quorvel::ChangeState;
using quorvel::SaveFormat;
using quorvel::StringTable;

namespace {

// No entry holds a line break or a NUL, so the table comes back unchanged from each layout the
// tests write it in, text included, and saving it as text raises no question.
const QList<QByteArray> kThree = {"Harvester", "Barracks", "Mission accomplished."};

// The type lists of the file dialogs, as Qt's dialog shows them.
const QStringList kOpenFilters{"All supported formats (*.ais *.eng *.fre *.ger *.txt *.us *.mix)",
                               "Advanced Ingame Strings (*.ais)",
                               "Ingame Strings (*.eng *.fre *.ger)",
                               "Text file (*.txt)",
                               "Underground strings (*.us)",
                               "MIX archive (*.mix)",
                               "PO files (*.po *.pot)",
                               "JSON files (*.json)",
                               "CSV files (*.csv)",
                               "All files (*)"};
// The list for a table of up to 5000 entries. It has the .eng, .fre, .ger and .us types, which are
// saved in the 16-bit layout, and the larger list below leaves out just those four.
const QStringList kSaveFiltersAll{"Advanced Ingame Strings (*.ais)",
                                  "English Ingame String (*.eng)",
                                  "French Ingame String (*.fre)",
                                  "German Ingame String (*.ger)",
                                  "Text file (*.txt)",
                                  "Underground strings (*.us)",
                                  "PO files (*.po)",
                                  "JSON files (*.json)",
                                  "CSV files (*.csv)",
                                  "All files (*)"};
// The list from 5001 entries on. The types that remain are those not tied to the 16-bit layout, so
// the user is not offered a name that the save would then refuse for its size.
const QStringList kSaveFiltersLarge{"Advanced Ingame Strings (*.ais)",
                                    "Text file (*.txt)",
                                    "PO files (*.po)",
                                    "JSON files (*.json)",
                                    "CSV files (*.csv)",
                                    "All files (*)"};
// The question before unsaved edits are given up. The tests for Open and for drops both compare
// with this one text, so the two ways in must keep asking in the same words.
const QString kModified = QStringLiteral("The file has been modified. Save changes before continuing?");

// The second status message of a load. Both values go into one arg call, which fills the two
// places in a single pass, so a path that itself contains "%2" is not filled again with the kind.
QString fileMessage(const QString& path, const QString& kind)
{
    // The line ends are CR LF and are compared exactly. The kind is the name of the recognized
    // layout, which may differ from what the extension suggests: an a.txt holding an offset table
    // reads "Ingame Strings".
    return QStringLiteral("Filename: %1\r\nFiletype: %2\r\n\r\nOpening file...").arg(path, kind);
}

// What the status window showed, and whether the main window was hidden meanwhile.
struct StatusLog {
    // In the order shown. A load is expected to leave two messages and a save one, and an empty
    // list is the sign that neither was started.
    QStringList messages;
    // Starts true and can only fall to false, when a message appears while the main window is
    // still visible. With no message at all it stays true, so it says something only after the
    // messages have been compared.
    bool mainWindowHidden = true;

    // Puts the status window up once to create it; the offscreen platform activates every window it
    // shows, so a visible main window is activated again for its shortcuts.
    bool watch(MainWindow& mainWindow)
    {
        // The blank message is shown and closed before the signal is connected, so it does not
        // appear in the log. The status window also has to exist at this point, because it is the
        // object the connection is made on.
        mainWindow.showStatus(QString());
        mainWindow.closeStatus();
        // The lambda keeps the address of this log, so a log must not be copied or moved once it
        // watches. With the status window as context object, the connection ends when that window
        // is destroyed.
        QObject::connect(mainWindow.statusWindow(), &StatusWindow::messageShown, mainWindow.statusWindow(),
                         [this, &mainWindow](const QString& text) {
                             // The visibility is read at the moment of the message. By the time a
                             // command has returned the main window is back, and a check after it
                             // could not tell whether it had been hidden.
                             messages << text;
                             mainWindowHidden = mainWindowHidden && !mainWindow.isVisible();
                         });
        // A window that is not shown cannot become active, so waiting for it would run into the
        // timeout. Tests that call commands directly and send no keys can watch without showing
        // the window.
        if (!mainWindow.isVisible())
            return true;
        mainWindow.activateWindow();
        return QTest::qWaitForWindowActive(&mainWindow);
    }
};

// Commits text into the selected entry the way the user does.
void edit(MainWindowFixture& f, const QString& text)
{
    // Needs a selected entry to commit into. The text replaces the whole content of the box, and
    // it reaches the table with the Return key: until then the edit box and the table may differ.
    f.editBox()->setFocus();
    f.editBox()->setText(text);
    QTest::keyClick(f.editBox(), Qt::Key_Return);
}

// The expected content of a saved file. It comes from the writer itself and not from literal
// bytes, so comparing with it shows which format was chosen and which table was written, but says
// nothing about the layout's own correctness.
QByteArray bytesOf(SaveFormat format, const StringTable& table)
{
    // The result is unwrapped without a check, so a caller passes a format and a table that can be
    // written together. A 5001-entry table, for instance, is paired here with the 32-bit or the
    // text format.
    return quorvel::writeTable(format, table).value();
}

// What the window system learns of a drag that enters a widget at a point, moves there and is let go.
struct DropOutcome {
    // The answers start as refusals, so an outcome returned early, after a drag that left without
    // a drop, reads as not dropped without further code.
    bool enterAccepted = false;
    // Whether the drop is welcome, as the drag's source learns it (the move's answer).
    bool moveAccepted = false;
    // Tells that the window took the drop, not that a file was opened. Two files dropped at once
    // are also taken, and the user then gets a message.
    bool dropAccepted = false;
    // What the source is told to do with what it dragged; a move would delete its file.
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Drags the data onto the point of the widget and drops it there, as the window system does: the events go to
// the window, which finds the widget under the point that takes drops. A drop that was not welcome is never
// let go; the drag leaves instead.
// The modifiers are the keys held, which choose the action proposed: Shift proposes a move.
DropOutcome dragAndDrop(QWidget* widget, QPoint at, QMimeData* data,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A widget has a window handle only after its native window was created, so the main window
    // must have been shown before. The callers make sure of that with showActive.
    QWindow* window = widget->window()->windowHandle();
    // The events go to the top-level window and carry its coordinates, while the caller gives a
    // point inside the widget. Without the mapping the drop could land on another child.
    const QPoint point = widget->mapTo(widget->window(), at);
    // All three actions are offered, so the modifiers decide which is proposed. If the move were
    // missing here, Shift could not propose it and the rows with Shift would test nothing of their
    // own.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // The mime data stays the caller's. It must live until this function returns, which includes
    // the events processed at the end.
    DropOutcome outcome;
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, modifiers);
    // sendEvent delivers at once and leaves the event with the caller, so the answer can be read
    // from the event on the stack directly afterwards.
    QCoreApplication::sendEvent(window, &enter);
    outcome.enterAccepted = enter.isAccepted();
    // The window system carries the enter's answer into the first move.
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, modifiers);
    // A widget can accept the enter and still set the action to ignore, which welcomes nothing.
    // Both are checked, so that such an answer does not start the move as accepted.
    if (enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction) {
        move.setDropAction(enter.dropAction());
        move.accept();
    } else {
        // Refused at the enter, the move starts refused too. The widget under the pointer may
        // still change that answer when it handles the move, which is why the move is sent in
        // either case.
        move.ignore();
    }
    QCoreApplication::sendEvent(window, &move);
    outcome.moveAccepted = move.isAccepted();
    // The move's answer and not the enter's decides whether the button may be released over the
    // target. The drag leave lets the window drop whatever state it kept for this drag.
    if (!outcome.moveAccepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return outcome;
    }
    // A new event that begins with the proposed action again, not with the one the move settled
    // on. With Shift it starts as a move, so a copy read from it afterwards was set by the code
    // that handled the drop.
    QDropEvent drop(point, actions, data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window, &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.dropAction = drop.dropAction();
    // What the drop started runs once the drop has returned.
    QCoreApplication::processEvents();
    return outcome;
}

// What a file manager drags for files: their URLs, and the same as text.
std::unique_ptr<QMimeData> filesDrag(const QList<QUrl>& urls)
{
    // Both forms are needed to test the edit box. It would insert plain text by itself, so a drop
    // handled wrongly shows up as a URL inside the entry.
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    QStringList lines;
    for (const QUrl& url : urls)
        lines << url.toString();
    // The lines are joined and not terminated, so for a single file the text is exactly its URL,
    // with no line end behind it.
    data->setText(lines.join(QStringLiteral("\r\n")));
    return data;
}

// Carries text and no URL list, as a drag of selected text does. A file URL in it can be
// recognized from the text alone.
std::unique_ptr<QMimeData> textDrag(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// The widget a row names and the point of it a drop goes to.
std::pair<QWidget*, QPoint> dropTarget(MainWindowFixture& f, const QString& name)
{
    // The list is a scrolling view, whose viewport covers its visible area and receives the drops.
    // The point is therefore in the viewport's coordinates, not in those of the list with its
    // frame.
    if (name == QLatin1String("list"))
        return {f.entryList()->viewport(), f.entryList()->viewport()->rect().center()};
    if (name == QLatin1String("edit box"))
        return {f.editBox(), f.editBox()->rect().center()};
    if (name == QLatin1String("status line"))
        return {f.mainWindow->statusLine(), f.mainWindow->statusLine()->rect().center()};
    // The client area shows itself only in the gap between the list and the edit box.
    QWidget* area = f.mainWindow->centralWidget();
    // bottom() is the last pixel row still inside the list, so one more is the first row below it.
    // With a list from y = 0 and 200 pixels high, bottom() is 199 and the gap begins at 200.
    const QPoint gap(area->width() / 2, f.entryList()->geometry().bottom() + 1);
    // Names not matched above end here as well. If a child covers the point, the result is a point
    // outside the area, which the caller's rect().contains check turns into a test failure instead
    // of a drop on the wrong widget.
    return {area, area->childAt(gap) == nullptr ? gap : QPoint(-1, -1)};
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of its _data slot. The fixture is built inside the test function, so no window, file or queued
// answer passes from one row to the next. The column names and types must match the QFETCH lines,
// or the test aborts when it runs.
class tst_MainWindowFiles : public QObject {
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
    void droppedFileOpens_data();
    void droppedFileOpens();
    void dropAsksAboutUnsavedChanges_data();
    void dropAsksAboutUnsavedChanges();
    void refusedDropChangesNothing_data();
    void refusedDropChangesNothing();
    void dropThatCannotLoadIsReported_data();
    void dropThatCannotLoadIsReported();
    void textDropIsLeftToTheEditBox_data();
    void textDropIsLeftToTheEditBox();
    void startUpOpensTheCommandLineFile_data();
    void startUpOpensTheCommandLineFile();
    void saveKeepsTheLayoutTheFileWasReadIn_data();
    void saveKeepsTheLayoutTheFileWasReadIn();
    void saveAsChoosesByExtension_data();
    void saveAsChoosesByExtension();
    void saveAsOffersFiltersByTableSize_data();
    void saveAsOffersFiltersByTableSize();
    void saveAsAsksAboutUnsupportedNames_data();
    void saveAsAsksAboutUnsupportedNames();
    void saveAsAsksBeforeALossyTextSave_data();
    void saveAsAsksBeforeALossyTextSave();
    void failedSaveIsReportedAndChangesNothing_data();
    void failedSaveIsReportedAndChangesNothing();
    void saveWithNowhereToWriteIsSaveAs_data();
    void saveWithNowhereToWriteIsSaveAs();
    void largestTableOpens();
};

// The kind is the name shown in the status window, and the entries are what the table must hold
// after loading. The rows set names against contents to show that the bytes decide and not the
// extension.
void tst_MainWindowFiles::openRecognizesEachKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QByteArray>>("entries");
    const StringTable three = MainWindowFixture::tableOf(kThree);
    QTest::newRow("ingame strings") << "a.eng" << bytesOf(SaveFormat::IngameStrings, three) << "Ingame Strings"
                                    << kThree;
    // The extension says text, yet the file is expected to load as an offset table.
    QTest::newRow("ingame strings named txt")
        << "a.txt" << bytesOf(SaveFormat::IngameStrings, three) << "Ingame Strings" << kThree;
    QTest::newRow("advanced ingame strings")
        << "a.ais" << bytesOf(SaveFormat::AdvIngameStrings, three) << "Advanced Ingame Strings" << kThree;

    // 100 bytes with a NUL among them: a header of four ignored bytes, then the entries.
    QByteArray binary("\0\0\0\0One\0Two\0", 12);
    // Fills up to exactly 100 bytes: 12 are there, 100 - 12 - 1 = 87 letters follow, and a NUL
    // closes the file. The length 12 was passed explicitly above because the literal contains
    // NULs.
    binary += QByteArray(100 - binary.size() - 1, 'x') + '\0';
    // The entries are split at the NULs, and the NUL at the very end opens one more, empty entry.
    // That gives One, Two, the 87 letters and "".
    QTest::newRow("binary, 100 bytes") << "a.dat" << binary << "Binary"
                                       << QList<QByteArray>{"One", "Two", QByteArray(87, 'x'), ""};
    // One byte less puts the same content below the 100 bytes that the row before just reaches.
    // Its first byte is a NUL, so as text it yields a single empty entry.
    QByteArray short99 = binary.left(99);
    // One line of text, which ends at its first NUL.
    QTest::newRow("99 bytes are text") << "a.dat" << short99 << "Unknown" << QList<QByteArray>{""};
    // CR LF counts as one line end and a lone CR as another, so three entries come out and no
    // empty one between the first two.
    QTest::newRow("text") << "a.txt" << QByteArray("first line\r\nsecond\rthird") << "Unknown"
                          << QList<QByteArray>{"first line", "second", "third"};
}

// Replaces an open table by way of Ctrl+O and follows the whole path: the dialog's request, the
// two status messages, and the state of the window afterwards.
void tst_MainWindowFiles::openRecognizesEachKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QList<QByteArray>, entries);
    MainWindowFixture f;
    // Five entries, more than any row loads, so an old entry left in the table or the list would
    // show.
    const QString previous = f.open({"old", "entries", "here", "and", "more"});
    QVERIFY(f.showActive());
    StatusLog log;
    // Watching shows another window and so costs the main window its activation. It therefore
    // comes after showActive and before the shortcut, which reaches an active window only.
    QVERIFY(log.watch(*f.mainWindow));

    const QString file = f.writeFile(name, bytes);
    // Queued before the key press, because the dialog is asked for and answered while keyClick is
    // still running.
    f.services.choose(file);
    QTest::keyClick(f.entryList(), Qt::Key_O, Qt::ControlModifier);

    // Exactly one dialog and, checked at the end, no message: an unchanged table is replaced
    // without a question.
    QCOMPARE(f.services.dialogs().size(), 1);
    const ScriptedWindowServices::Dialog& dialog = f.services.dialogs().at(0);
    QVERIFY(!dialog.save);
    QCOMPARE(dialog.request.title, QStringLiteral("Open Ingame Strings..."));
    QCOMPARE(WindowServices::qtNameFilters(dialog.request.filters), kOpenFilters);
    // The dialog starts from the file that is open, so the user lands in its folder again.
    QCOMPARE(dialog.request.initialName, previous);
    QVERIFY(dialog.request.mustExist);

    // The first message comes before the file is recognized, so it cannot name a kind. The second
    // one does, which makes it the place where the result of the recognition can be seen.
    QCOMPARE(log.messages, (QStringList{QStringLiteral("Trying to recognize file..."), fileMessage(file, kind)}));
    QVERIFY(log.mainWindowHidden);
    QVERIFY(f.mainWindow->isVisible());
    QVERIFY(!f.mainWindow->statusWindow()->isVisible());
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(entries));
    QCOMPARE(f.mainWindow->document().path(), file);
    // Loading selects the first entry, and the edit box follows the selection. An edit made right
    // after opening therefore goes into entry 0.
    QCOMPARE(f.mainWindow->currentIndex(), 0);
    QCOMPARE(f.editBox()->text(), QString::fromLatin1(entries.at(0)));
    // The status line counts from 1 where the index counts from 0. The arg calls are chained, so a
    // "%2" in the path would be filled too; the names used in these rows hold no percent signs.
    QCOMPARE(f.mainWindow->statusLine()->text(),
             QStringLiteral("%1 : 1 / %2 : code page 1252").arg(file).arg(entries.size()));
    // The caption shows the path in lower case, while the document keeps it as it was chosen.
    // Comparing the caption with the path itself would fail for a name with capitals.
    QCOMPARE(f.mainWindow->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
}

// The drop test uses this same table, so a row added here runs there too and has to make sense for
// both. The enum travels as an int and is cast back in the test.
void tst_MainWindowFiles::openAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failingSave");
    QTest::newRow("no drops the edits") << int(WindowServices::Answer::No) << false;
    QTest::newRow("yes saves first") << int(WindowServices::Answer::Yes) << false;
    QTest::newRow("yes, the save fails") << int(WindowServices::Answer::Yes) << true;
}

// Edits a table, opens another file and follows each answer to the question. The old file on disk
// shows whether the edits were saved, and the table in the window shows whether the open went on.
void tst_MainWindowFiles::openAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, failingSave);
    MainWindowFixture f;
    // A 32-bit table: Yes writes it again in its own layout.
    const QString old =
        f.openTable(MainWindowFixture::tableOf(kThree), QStringLiteral("old.ais"), SaveFormat::AdvIngameStrings);
    // Taken before the edit: these are the bytes that must still be there after the answer No.
    const QByteArray oldBytes = MainWindowFixture::readFile(old);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    // A copy from before the open. Afterwards the window holds the next table, and the expected
    // content of the old file can no longer be taken from it.
    const StringTable edited = f.mainWindow->table();
    if (failingSave)
        QVERIFY(QFile::remove(old) && QDir().mkdir(old));
    // One entry against the three of the old table, so it is plain which of the two the window
    // holds at the end.
    const QString next =
        f.writeFile(QStringLiteral("next.eng"), bytesOf(SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Next"})));
    f.services.answer(WindowServices::Answer(answer));
    f.services.choose(next);
    f.mainWindow->openCommand();

    // The question comes first in every row. With a failing save it is followed by the report of
    // the error, and otherwise it is the one message.
    QCOMPARE(f.services.messages().at(0).text, kModified);
    QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::YesNo);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Question);
    if (failingSave) {
        // The save told why it failed, and the open stopped there: the edits are still in the window.
        QCOMPARE(f.services.messages().size(), 2);
        QVERIFY(f.services.messages().at(1).text.startsWith(QStringLiteral("Error occurred while saving.")));
        QVERIFY(f.services.dialogs().isEmpty());
        // Edits that could not be saved must not be lost to the open that asked for the save. No
        // file dialog appeared either, so the command ended before the user chose anything.
        QCOMPARE(f.mainWindow->table(), edited);
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
        return;
    }
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.dialogs().size(), 1);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Next"}));
    // With Yes the old file holds the edited table in the 32-bit layout it was read from. With No
    // it is the same byte for byte, so the open did not touch it.
    QCOMPARE(MainWindowFixture::readFile(old),
             WindowServices::Answer(answer) == WindowServices::Answer::Yes ? bytesOf(SaveFormat::AdvIngameStrings, edited)
                                                                          : oldBytes);
}

// No to the question gives up the edits only once another file takes their place. Here the file
// dialog is cancelled after that answer, so the edits, the path and the mark for unsaved changes
// must all survive.
void tst_MainWindowFiles::cancelledOpenChangesNothing()
{
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    const QString caption = f.mainWindow->windowTitle();
    f.services.answer(WindowServices::Answer::No);
    // An empty choice stands for the user closing the dialog.
    f.services.choose(std::nullopt);
    f.mainWindow->openCommand();
    QCOMPARE(f.services.dialogs().size(), 1);
    QCOMPARE(f.mainWindow->table().entry(0), QByteArray("Edited"));
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->windowTitle(), caption);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QVERIFY(f.mainWindow->isVisible());
    // The status window is created when it is first needed. This test does not watch it, so it may
    // not exist at all, and that is as good as hidden.
    QVERIFY(f.mainWindow->statusWindow() == nullptr || !f.mainWindow->statusWindow()->isVisible());
    QCOMPARE(f.services.messages().size(), 1);
}

// "what" selects the kind of target the test creates, startUp the way it is opened, and the reason
// is a part of the message that must appear in it.
void tst_MainWindowFiles::failedOpenKeepsTheDocument_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("startUp");
    QTest::addColumn<QString>("reason");
    // One above the limit, since the list takes 32767 entries. The count in the message is that of
    // the file, not the limit it broke.
    const QString tooManyLines = QStringLiteral("the file holds 32768 entries; the list holds at most 32767");
    // Five offsets, of which the fourth points past the end; recognition looks at the first three and the
    // last only, so the file is taken for the 16-bit layout and its reader fails.
    const QString pastTheEnd = QStringLiteral("entry 2 would end at byte 100, beyond the file of 20 bytes");
    // No branch of the test creates anything for this row, so the path names nothing.
    QTest::newRow("missing file") << "missing" << false << "does not exist";
    QTest::newRow("a folder") << "folder" << false << "is a folder";
    // A FIFO without a writer: an open that waited for one would never return.
    QTest::newRow("a FIFO") << "fifo" << false << "is not a regular file";
    QTest::newRow("more lines than the list holds") << "long" << false << tooManyLines;
    QTest::newRow("offsets past the end") << "offsets" << false << pastTheEnd;
    // The start-up open skips only missing and empty files; these pass that test and fail to load.
    QTest::newRow("start-up, more lines than the list holds") << "long" << true << tooManyLines;
    // The same faulty files as through the dialog. At start-up no table is open yet, so it is the
    // empty window that has to stay as it was.
    QTest::newRow("start-up, offsets past the end") << "offsets" << true << pastTheEnd;
}

// Records the whole visible state, lets an open fail and compares it again. A load that cleared
// the old table before the new one was complete would be caught here.
void tst_MainWindowFiles::failedOpenKeepsTheDocument()
{
    QFETCH(QString, what);
    QFETCH(bool, startUp);
    QFETCH(QString, reason);
    MainWindowFixture f;
    if (!startUp) {
        f.open(kThree);
        QVERIFY(f.showActive());
        // Not entry 0, which is the one a load selects. If the failed open reset the selection,
        // the index and the edit box would give it away.
        f.mainWindow->selectEntry(1);
        edit(f, QStringLiteral("Edited"));
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    }
    // Everything a failed open leaves as it was.
    const StringTable table = f.mainWindow->table();
    // The values are copied and not read through references, because the open would change what a
    // reference shows and the comparison would then hold by itself.
    const QString path = f.mainWindow->document().path();
    const ChangeState changeState = f.mainWindow->document().changeState();
    const QString caption = f.mainWindow->windowTitle();
    const QString status = f.mainWindow->statusLine()->text();
    const int current = f.mainWindow->currentIndex();
    const QString edited = f.editBox()->text();

    QString target = f.path(QStringLiteral("target.txt"));
    if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    // encodeName turns the path into the bytes the file system uses, which the C call needs. A
    // result other than 0 stops the test here, before an open could be blamed for a FIFO that does
    // not exist.
    if (what == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    // Each lone CR ends one empty line, and the last CR opens no further entry: 32767 + 1 bytes
    // make the 32768 entries that the message counts.
    if (what == QLatin1String("long"))
        f.writeFile(QStringLiteral("target.txt"), QByteArray(quorvel::kMaxListEntries + 1, '\r'));
    if (what == QLatin1String("offsets")) {
        // Five little-endian offsets: 10, 12, 14, 100 and 18. The first equals the size of the
        // offset table, 5 * 2 bytes, where the texts begin. Entry 2 runs from 14 to the next
        // offset, 100, but the file has 10 + 10 = 20 bytes. The lengths are given because both
        // literals contain NULs.
        const QByteArray offsets("\x0a\x00\x0c\x00\x0e\x00\x64\x00\x12\x00", 10);
        const QByteArray texts("a\0b\0c\0d\0e\0", 10);
        // Makes sure the row tests what it is meant to. If recognition turned this file down, it
        // would be read as something else and the reader's error would not be reached.
        QCOMPARE(quorvel::recognize(offsets + texts), quorvel::FileKind::IngameStrings);
        target = f.writeFile(QStringLiteral("target.eng"), offsets + texts);
    }
    if (startUp) {
        // At start-up nothing was edited, so no answer is queued and the one message is the report
        // of the failure.
        f.mainWindow->startUp({target});
    } else {
        // The answer No is for the question about the edits. Even after it the failed open has to
        // leave them in the window.
        f.services.answer(WindowServices::Answer::No);
        f.services.choose(target);
        f.mainWindow->openCommand();
    }

    QCOMPARE(f.mainWindow->table(), table);
    QCOMPARE(f.mainWindow->document().path(), path);
    QCOMPARE(f.mainWindow->document().changeState(), changeState);
    QCOMPARE(f.mainWindow->windowTitle(), caption);
    QCOMPARE(f.mainWindow->statusLine()->text(), status);
    QCOMPARE(f.mainWindow->currentIndex(), current);
    QCOMPARE(f.editBox()->text(), edited);
    // A load hides the main window while it runs, so a failure has to bring it back just as a
    // success does.
    QVERIFY(f.mainWindow->isVisible());
    QVERIFY(!f.mainWindow->statusWindow()->isVisible());
    // After the question about the edits, if there were any, the one message.
    QCOMPARE(f.services.messages().size(), startUp ? 1 : 2);
    // Taken from the end of the list, as the question about the edits comes before it in the rows
    // without start-up.
    const ScriptedWindowServices::Message& message = f.services.messages().constLast();
    QCOMPARE(message.buttons, WindowServices::Buttons::Ok);
    QCOMPARE(message.icon, WindowServices::Icon::Warning);
    QVERIFY2(message.text.startsWith(QStringLiteral("Could not open file.\r\n\r\nReason: ")), qPrintable(message.text));
    // The wording around the reason may vary between rows, so only the part that names the cause
    // is searched for. On a mismatch the full message is printed.
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QVERIFY(message.text.endsWith(QLatin1Char('.')));
}

// Chosen in the dialog, a file of no bytes is a valid table without entries: the document takes
// its path, nothing is selected, and no error is shown. At start-up the same file is passed over
// and the document keeps no path.
void tst_MainWindowFiles::emptyFileOpensAsAnEmptyTable()
{
    MainWindowFixture f;
    f.open(kThree);
    QVERIFY(f.showActive());
    const QString empty = f.writeFile(QStringLiteral("Empty.TXT"), QByteArray());
    f.services.choose(empty);
    f.mainWindow->openCommand();
    QVERIFY(f.mainWindow->table().isEmpty());
    QCOMPARE(f.mainWindow->document().path(), empty);
    QCOMPARE(f.mainWindow->windowTitle(), empty.toLower() + QStringLiteral(" - Quorvel"));
    // With no entry to select the index is -1 and not 0, so code that uses it as an index has to
    // test it first.
    QCOMPARE(f.mainWindow->currentIndex(), -1);
    QCOMPARE(f.editBox()->text(), QString());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
    QVERIFY(f.mainWindow->isVisible());
}

// In the argument, %1 stands for the full path of the file written from name and bytes. A row that
// does not open has either a reason or, for the empty file, silence.
void tst_MainWindowFiles::startUpOpensTheCommandLineFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("opens");
    // What the message after a failed start-up open says about the path, %1; empty for no message.
    QTest::addColumn<QString>("reason");
    const QByteArray table = bytesOf(SaveFormat::IngameStrings, MainWindowFixture::tableOf(kThree));
    const QString missing = QStringLiteral("the file \"%1\" does not exist");
    QTest::newRow("existing file") << "Start.ENG" << table << "%1" << true << QString();
    // The test splits the path at its blank, so the window gets two arguments for one file and has
    // to find the file from them.
    QTest::newRow("spaces in the name, split") << "my table.eng" << table << "%1" << true << QString();
    // The percent signs look like places for arg to fill. Each text here receives the path through
    // a single arg call, which does not look again at what it has just inserted, so the name stays
    // whole.
    QTest::newRow("percent signs in the name") << "50%2 off %1.eng" << table << "%1" << true << QString();
    // The name gets an ending that no file has. The written file lies right beside it, so a near
    // match must not be opened in its place.
    QTest::newRow("missing file") << "start.eng" << table << "%1.missing" << false << missing;
    QTest::newRow("a folder") << "start.eng" << table << "the folder" << false
                              << QStringLiteral("\"%1\" is a folder, not a file");
    QTest::newRow("empty file") << "start.eng" << QByteArray() << "%1" << false << QString();
    // The quotes are taken as part of the name, so no such file exists even though the path
    // between them does.
    QTest::newRow("quoted path") << "start.eng" << table << "\"%1\"" << false << missing;
}

// Checks which command lines open a file, which are reported and which are passed over. In each
// case no dialog appears, and the document counts as unchanged.
void tst_MainWindowFiles::startUpOpensTheCommandLineFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, argument);
    QFETCH(bool, opens);
    QFETCH(QString, reason);
    MainWindowFixture f;
    const QString file = f.writeFile(name, bytes);
    // The words "the folder" stand for the fixture's own folder, whose path is known only once the
    // fixture exists. Any other argument gets the file's path put in for %1.
    const QString text = argument == QLatin1String("the folder") ? f.dir.path() : argument.arg(file);
    // The shell splits a path with blanks into several arguments; they are joined again by single spaces.
    f.mainWindow->startUp(text.split(QLatin1Char(' ')));
    QVERIFY(f.services.dialogs().isEmpty());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    if (reason.isEmpty()) {
        QVERIFY(f.services.messages().isEmpty());
    } else {
        // The path as given, so that a mistyped name shows.
        QCOMPARE(f.services.messages().size(), 1);
        const ScriptedWindowServices::Message& message = f.services.messages().constFirst();
        // The whole message is compared and not just a part, since the path has to appear in it
        // letter for letter, quotes and joined blanks included.
        QCOMPARE(message.text, QStringLiteral("Could not open file.\r\n\r\nReason: ") + reason.arg(text) + u'.');
        QCOMPARE(message.icon, WindowServices::Icon::Warning);
    }
    if (!opens) {
        // Not opened means a window like one started without arguments: no entries, no path, and a
        // caption without a file name.
        QVERIFY(f.mainWindow->table().isEmpty());
        QCOMPARE(f.mainWindow->document().path(), QString());
        QCOMPARE(f.mainWindow->windowTitle(), QStringLiteral("Quorvel"));
        QVERIFY(f.mainWindow->statusWindow() == nullptr || !f.mainWindow->statusWindow()->isVisible());
        return;
    }
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kThree));
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QCOMPARE(f.mainWindow->statusLine()->text(), QStringLiteral("%1 : 1 / 3 : code page 1252").arg(file));
}

// Save follows the layout the file was read in, whatever its name says. The last column is the
// status message, whose wording sets the 32-bit layout apart from the others.
void tst_MainWindowFiles::saveKeepsTheLayoutTheFileWasReadIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("saving");
    QTest::newRow("16-bit") << QStringLiteral("Units.ENG") << int(SaveFormat::IngameStrings)
                            << QStringLiteral("Saving file...");
    // Once a 32-bit table, always one: a 32-bit table of any size saves with Ctrl+S.
    QTest::newRow("32-bit") << QStringLiteral("Units.ais") << int(SaveFormat::AdvIngameStrings)
                            << QStringLiteral("Saving file as Advanced Ingame Strings (slow)...");
    // The extension belongs to the 16-bit layout and the content to the 32-bit one. Save has to
    // keep the content's layout, whereas Save As to this same name would go by the extension.
    QTest::newRow("32-bit, named .eng") << QStringLiteral("units.eng") << int(SaveFormat::AdvIngameStrings)
                                        << QStringLiteral("Saving file as Advanced Ingame Strings (slow)...");
    // A text file reads back with its entries as written, so Save has no loss to ask about.
    QTest::newRow("text") << QStringLiteral("Units.txt") << int(SaveFormat::Text) << QStringLiteral("Saving file...");
}

// Presses Ctrl+S twice, first on an unchanged table and then after an edit. The first must do
// nothing, and the second must write the same layout again.
void tst_MainWindowFiles::saveKeepsTheLayoutTheFileWasReadIn()
{
    QFETCH(QString, name);
    QFETCH(int, layout);
    QFETCH(QString, saving);
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::tableOf(kThree), name, SaveFormat(layout));
    // Read before the first Ctrl+S, to show that saving an unchanged table leaves the file's bytes
    // alone.
    const QByteArray before = MainWindowFixture::readFile(file);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kThree));
    QVERIFY(f.showActive());
    StatusLog log;
    QVERIFY(log.watch(*f.mainWindow));

    // Unchanged: Save writes nothing.
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(log.messages.isEmpty());
    QCOMPARE(MainWindowFixture::readFile(file), before);

    edit(f, QStringLiteral("Edited"));
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);
    // A single message in the log: it belongs to the second Ctrl+S, as the log was still empty
    // after the first.
    QCOMPARE(log.messages, QStringList{saving});
    QVERIFY(!f.mainWindow->statusWindow()->isVisible());
    QCOMPARE(MainWindowFixture::readFile(file), bytesOf(SaveFormat(layout), f.mainWindow->table()));
    // Reading the file again shows that it is recognized as what it was written as. The comparison
    // of bytes alone would not cover that.
    QCOMPARE(quorvel::loadFile(file).value().table, f.mainWindow->table());
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QCOMPARE(f.mainWindow->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QVERIFY(f.services.messages().isEmpty());
}

// Upper and mixed case stand beside lower case because the extension is to be matched without
// regard to case. The four extensions .eng, .fre, .ger and .us lead to one and the same format.
void tst_MainWindowFiles::saveAsChoosesByExtension_data()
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

// F12 is Save As. The table keeps its content but the document moves: path, caption and status
// line follow the new file, and the edits count as saved there.
void tst_MainWindowFiles::saveAsChoosesByExtension()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    MainWindowFixture f;
    f.open(kThree);
    QVERIFY(f.showActive());
    StatusLog log;
    QVERIFY(log.watch(*f.mainWindow));
    // A longer earlier file at the target leaves nothing behind the new end.
    const QString target = f.writeFile(name, QByteArray(5000, 'z'));
    f.services.choose(target);
    QTest::keyClick(f.entryList(), Qt::Key_F12);

    const auto saveFormat = SaveFormat(format);
    QCOMPARE(MainWindowFixture::readFile(target), bytesOf(saveFormat, f.mainWindow->table()));
    QCOMPARE(log.messages, QStringList{saveFormat == SaveFormat::AdvIngameStrings
                                           ? QStringLiteral("Saving file as Advanced Ingame Strings (slow)...")
                                           : QStringLiteral("Saving file...")});
    QCOMPARE(f.mainWindow->document().path(), target);
    QCOMPARE(f.mainWindow->windowTitle(), target.toLower() + QStringLiteral(" - Quorvel"));
    // The status line names the new path at once, not only at the next selection.
    QCOMPARE(f.mainWindow->statusLine()->text(), QStringLiteral("%1 : 1 / 3 : code page 1252").arg(target));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
}

// The two sizes lie on either side of the limit: 5000 entries may still go into the 16-bit types,
// 5001 may not.
void tst_MainWindowFiles::saveAsOffersFiltersByTableSize_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("5000 entries") << 5000 << kSaveFiltersAll;
    QTest::newRow("5001 entries") << 5001 << kSaveFiltersLarge;
}

void tst_MainWindowFiles::saveAsOffersFiltersByTableSize()
{
    QFETCH(int, entries);
    QFETCH(QStringList, filters);
    MainWindowFixture f;
    // The table is opened from the 32-bit layout, which holds both sizes, so the rows differ in
    // nothing but the number of entries.
    const QString file =
        f.openTable(MainWindowFixture::numberedTable(entries), QStringLiteral("big.ais"), SaveFormat::AdvIngameStrings);
    // The dialog is cancelled because the test is about what it was asked to show. Nothing is
    // saved, and the document keeps its path.
    f.services.choose(std::nullopt);
    f.mainWindow->saveAsCommand();
    QCOMPARE(f.services.dialogs().size(), 1);
    const ScriptedWindowServices::Dialog& dialog = f.services.dialogs().at(0);
    QVERIFY(dialog.save);
    QCOMPARE(dialog.request.title, QStringLiteral("Save Ingame Strings..."));
    QCOMPARE(WindowServices::qtNameFilters(dialog.request.filters), filters);
    // Overwriting is confirmed within the dialog. The window asks nothing more about a file that
    // is already there.
    QVERIFY(dialog.request.confirmOverwrite);
    QCOMPARE(dialog.request.initialName, file);
    QCOMPARE(f.mainWindow->document().path(), file);
}

// Yes means a different format by size: 3 entries go into the 16-bit layout and 5001 into the
// 32-bit one. No means text for both, and Cancel writes nothing.
void tst_MainWindowFiles::saveAsAsksAboutUnsupportedNames_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("format"); // -1: nothing written
    QTest::newRow("small, yes") << 3 << int(WindowServices::Answer::Yes) << int(SaveFormat::IngameStrings);
    QTest::newRow("small, no") << 3 << int(WindowServices::Answer::No) << int(SaveFormat::Text);
    QTest::newRow("small, cancel") << 3 << int(WindowServices::Answer::Cancel) << -1;
    QTest::newRow("large, yes") << 5001 << int(WindowServices::Answer::Yes) << int(SaveFormat::AdvIngameStrings);
    QTest::newRow("large, no") << 5001 << int(WindowServices::Answer::No) << int(SaveFormat::Text);
    QTest::newRow("large, cancel") << 5001 << int(WindowServices::Answer::Cancel) << -1;
}

// A name whose extension tells no format makes the window ask. The edit beforehand gives the
// document unsaved changes, which a cancelled save must keep and a completed one must clear.
void tst_MainWindowFiles::saveAsAsksAboutUnsupportedNames()
{
    QFETCH(int, entries);
    QFETCH(int, answer);
    QFETCH(int, format);
    MainWindowFixture f;
    const QString file =
        f.openTable(MainWindowFixture::numberedTable(entries), QStringLiteral("table.ais"), SaveFormat::AdvIngameStrings);
    f.mainWindow->selectEntry(0);
    edit(f, QStringLiteral("Edited"));
    const QString caption = f.mainWindow->windowTitle();
    // No extension: the name is kept as typed, nothing is added.
    const QString target = f.path(QStringLiteral("noextension"));
    f.services.choose(target);
    f.services.answer(WindowServices::Answer(answer));
    f.mainWindow->saveAsCommand();

    // One message also for the answer No: the text of these entries can be kept as it is, so no
    // second question about loss follows.
    QCOMPARE(f.services.messages().size(), 1);
    // The same limit that shortens the list of types decides which format the question offers.
    // 5001 entries are above it and 3 are below.
    const bool large = entries > quorvel::kMaxEntriesForIngameSaveAs;
    QCOMPARE(f.services.messages().at(0).text,
             QStringLiteral("You are saving to unsupported file format. Do you want file to be saved as %1?\r\n\r\n"
                            "If you answer No, the file will be saved as text.")
                 .arg(large ? QStringLiteral("advanced ingame strings") : QStringLiteral("ingame strings")));
    QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::YesNoCancel);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Question);
    if (format < 0) {
        // Cancel must stop before the target is created, so not even an empty file is left behind.
        QVERIFY(!QFile::exists(target));
        QCOMPARE(f.mainWindow->document().path(), file);
        QCOMPARE(f.mainWindow->windowTitle(), caption);
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
        return;
    }
    QCOMPARE(MainWindowFixture::readFile(target), bytesOf(SaveFormat(format), f.mainWindow->table()));
    QCOMPARE(f.mainWindow->document().path(), target);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
}

// The answers are queued as listed, and the question is the text of the last one asked. In rows
// without a question the save has to go through in silence.
void tst_MainWindowFiles::saveAsAsksBeforeALossyTextSave_data()
{
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("answers"); // in the order the questions come
    QTest::addColumn<QString>("question");   // empty: no question about the text
    QTest::addColumn<bool>("written");

    // The entry is counted from 0 and is the first one that breaks. Written as lines, "A", "B\rC",
    // "D" come back as A, B, C and D: four entries for three, with D moved from index 2 to 3.
    const QString lineBreak = QStringLiteral(
        "A text file cannot keep this table as it is: entry 1 holds a line break (CR or LF): the text file gives it "
        "back as several entries, and every entry after it comes back at another index.\r\n\r\n"
        "Save it as text anyway?");
    const int yes = int(WindowServices::Answer::Yes);
    const int no = int(WindowServices::Answer::No);
    // Entries 1 and 2 both hold a CR, but the question is asked once and names the first.
    QTest::newRow("CR, yes") << QList<QByteArray>{"A", "B\rC", "D\rE"} << "out.txt" << QList<int>{yes} << lineBreak
                             << true;
    QTest::newRow("CR, no") << QList<QByteArray>{"A", "B\rC", "D"} << "out.txt" << QList<int>{no} << lineBreak << false;
    QTest::newRow("LF, no") << QList<QByteArray>{"A", "B\nC", "D"} << "OUT.TXT" << QList<int>{no} << lineBreak << false;
    // The first cells 0x0102, 0x0103 and 0x0104 of the text pass the 16-bit layout's test.
    QTest::newRow("text read as an offset table, no")
        << QList<QByteArray>{QByteArray("\x02\x01\x03\x01\x04\x01") + QByteArray(400, '\x01'), "B"} << "out.txt"
        << QList<int>{no}
        << QStringLiteral("A text file cannot keep this table as it is: the text file's first bytes read as an "
                          "offset table, so it would be read as Ingame Strings, not as text.\r\n\r\n"
                          "Save it as text anyway?")
        << false;
    // Quote marks carry no meaning in the text format, so neither a pair around an entry nor a
    // single one in front may raise the question. The test reads the file back to confirm it.
    QTest::newRow("quotes around the last entry are kept")
        << QList<QByteArray>{"A", "\"Hi\""} << "out.txt" << QList<int>{} << QString() << true;
    QTest::newRow("a quote at the start of the last entry is kept")
        << QList<QByteArray>{"A", "\"Hi"} << "out.txt" << QList<int>{} << QString() << true;
    // Two questions in a row: the first No chooses text for a name without a known extension, and
    // the second No turns down the loss that this choice would bring.
    QTest::newRow("unsupported name answered as text, then no")
        << QList<QByteArray>{"A", "B\rC"} << "noextension" << QList<int>{no, no} << lineBreak << false;
    QTest::newRow("a quote inside an entry is kept")
        << QList<QByteArray>{"\"A\"", "B \"C\""} << "out.txt" << QList<int>{} << QString() << true;
    // The same line break that raises the question for text is no matter here, because offsets and
    // not line ends separate the entries.
    QTest::newRow("16-bit layout keeps line breaks")
        << QList<QByteArray>{"A", "B\rC"} << "out.eng" << QList<int>{} << QString() << true;
}

// Saves a table under a name and checks whether the user is warned first. Turned down, the save
// leaves no file, and the document stays with its old path.
void tst_MainWindowFiles::saveAsAsksBeforeALossyTextSave()
{
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QString, name);
    QFETCH(QList<int>, answers);
    QFETCH(QString, question);
    QFETCH(bool, written);
    MainWindowFixture f;
    const QString file = f.open(entries);
    const QString target = f.path(name);
    f.services.choose(target);
    for (const int answer : answers)
        f.services.answer(WindowServices::Answer(answer));
    f.mainWindow->saveAsCommand();

    // Together these two fix the number of questions: an answer left over means that one was not
    // asked, and an unanswered question means that one too many was.
    QCOMPARE(f.services.answersLeft(), 0);
    QCOMPARE(f.services.unanswered(), 0);
    if (question.isEmpty()) {
        QVERIFY(f.services.messages().isEmpty());
    } else {
        // The last message, since the question about an unsupported name may come before it.
        const ScriptedWindowServices::Message& asked = f.services.messages().constLast();
        QCOMPARE(asked.text, question);
        // Enter loses nothing: No is the default.
        QCOMPARE(asked.buttons, WindowServices::Buttons::YesNoDefaultNo);
        QCOMPARE(asked.icon, WindowServices::Icon::Question);
    }
    QCOMPARE(QFile::exists(target), written);
    QCOMPARE(f.mainWindow->document().path(), written ? target : file);
    if (written) {
        // A name without a known extension counts as text, which matches the answer No to the
        // question about the format.
        const auto format = quorvel::saveFormatForPath(target).value_or(SaveFormat::Text);
        QCOMPARE(MainWindowFixture::readFile(target), bytesOf(format, f.mainWindow->table()));
        // Saved without a question, the file gives the table back.
        if (question.isEmpty())
            QCOMPARE(quorvel::loadFile(target).value().table, f.mainWindow->table());
    }
}

// "how" decides both the size of the table and the target. For "eng" it is 5001 entries, one too
// many for the 16-bit layout, and for "folder" a short table and a path whose folders do not
// exist.
void tst_MainWindowFiles::failedSaveIsReportedAndChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("save as eng, too many entries") << "eng"
                                                   << "";
    QTest::newRow("save as into a missing folder") << "folder"
                                                   << "";
}

// Two ways for Save As to fail, one in the content and one on the disk. In both the document must
// stay tied to its old file, with the edits still marked as unsaved.
void tst_MainWindowFiles::failedSaveIsReportedAndChangesNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::numberedTable(how == QLatin1String("eng") ? 5001 : 3),
                                     QStringLiteral("table.ais"), SaveFormat::AdvIngameStrings);
    f.mainWindow->selectEntry(0);
    edit(f, QStringLiteral("Edited"));
    const QString caption = f.mainWindow->windowTitle();
    // The file as it was before the edit, which has reached the table but not the disk.
    const QByteArray before = MainWindowFixture::readFile(file);
    StatusLog log;
    QVERIFY(log.watch(*f.mainWindow));

    const QString target = how == QLatin1String("eng") ? f.path(QStringLiteral("out.eng"))
                                                       : f.path(QStringLiteral("no/such/folder/out.ais"));
    f.services.choose(target);
    f.mainWindow->saveAsCommand();

    // The save was announced before it failed, so the status window must be taken down on this
    // path as well.
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(!f.mainWindow->statusWindow()->isVisible());
    QCOMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& message = f.services.messages().at(0);
    QCOMPARE(message.buttons, WindowServices::Buttons::Ok);
    // No icon, unlike the failed opens, which show the warning one.
    QCOMPARE(message.icon, WindowServices::Icon::None);
    QVERIFY2(message.text.startsWith(QStringLiteral("Error occurred while saving.\r\n\r\nReason: ")),
             qPrintable(message.text));
    QVERIFY(message.text.contains(reason));
    QVERIFY(message.text.endsWith(QLatin1Char('.')));
    // The message adds a period of its own, so a reason that brings one along must not lead to
    // two.
    QVERIFY(!message.text.endsWith(QStringLiteral("..")));
    // Not a save: the edits still count as unsaved, the path and caption are the earlier ones.
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->windowTitle(), caption);
    // A failed save leaves nothing at the target, not even a partly written file.
    QVERIFY(!QFile::exists(target));
    QCOMPARE(MainWindowFixture::readFile(file), before);
}

void tst_MainWindowFiles::saveWithNowhereToWriteIsSaveAs_data()
{
    QTest::addColumn<bool>("fromAFile");
    QTest::newRow("a table never in a file") << false;
    // Nothing writes the NUL-separated layout.
    QTest::newRow("a NUL-separated file") << true;
}

// Ctrl+S needs a file and a layout that can be written. Where either is missing it has to turn
// into Save As, with the same dialog and the same choice of format by extension.
void tst_MainWindowFiles::saveWithNowhereToWriteIsSaveAs()
{
    QFETCH(bool, fromAFile);
    MainWindowFixture f;
    QString file;
    QByteArray before;
    if (fromAFile) {
        // Four header bytes, then "Entry 0" to "Entry 19", each closed by a NUL: 4 + 10 * 8 + 10 *
        // 9 = 174 bytes. That is above the 100 bytes a NUL-separated file needs to be told from
        // text.
        before = QByteArray("HEAD");
        for (int entry = 0; entry < 20; ++entry)
            before += QByteArray("Entry ") + QByteArray::number(entry) + '\0';
        file = f.writeFile(QStringLiteral("table.dat"), before);
        f.mainWindow->startUp({file});
        // Confirms the layout the row depends on. Read as text, the file could be saved in place
        // and no dialog would appear.
        QCOMPARE(f.mainWindow->document().layout(), std::optional<quorvel::FileKind>(quorvel::FileKind::Binary));
    }
    QVERIFY(f.showActive());
    // A window without a table has no entry to edit, so Ctrl+A comes first there. The loaded file
    // already has its first entry selected.
    if (!fromAFile)
        QTest::keyClick(f.entryList(), Qt::Key_A, Qt::ControlModifier);
    edit(f, QStringLiteral("Edited"));
    const QString target = f.path(QStringLiteral("saved.eng"));
    f.services.choose(target);
    QTest::keyClick(f.entryList(), Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(f.services.dialogs().size(), 1);
    QVERIFY(f.services.dialogs().at(0).save);
    QCOMPARE(f.services.dialogs().at(0).request.title, QStringLiteral("Save Ingame Strings..."));
    QVERIFY(f.services.messages().isEmpty());
    QCOMPARE(MainWindowFixture::readFile(target), bytesOf(SaveFormat::IngameStrings, f.mainWindow->table()));
    QCOMPARE(f.mainWindow->document().path(), target);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    // The file the table came from must stay as it was: the edits went to the new name.
    if (fromAFile)
        QCOMPARE(MainWindowFixture::readFile(file), before);
}

// The upper bound that still loads, 32767 entries. The failing rows for a file that is too long
// use just one more.
void tst_MainWindowFiles::largestTableOpens()
{
    MainWindowFixture f;
    const QString file = f.openTable(MainWindowFixture::numberedTable(quorvel::kMaxListEntries),
                                     QStringLiteral("largest.txt"), SaveFormat::Text);
    QCOMPARE(f.mainWindow->table().count(), quorvel::kMaxListEntries);
    QVERIFY(f.showActive());
    f.entryList()->setFocus();
    QTest::keyClick(f.entryList(), Qt::Key_End);
    // The End key goes to index 32766, which the status line shows as 32767.
    QCOMPARE(f.mainWindow->currentIndex(), quorvel::kMaxListEntries - 1);
    QCOMPARE(f.mainWindow->statusLine()->text(), QStringLiteral("%1 : 32767 / 32767 : code page 1252").arg(file));
}

// asText sends the URL as plain text, tableOpen tells whether a table is there beforehand, and
// shift holds the key that proposes a move. The targets cover the widgets and the bare area
// between them.
void tst_MainWindowFiles::droppedFileOpens_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asText");
    QTest::addColumn<bool>("tableOpen");
    QTest::addColumn<bool>("shift");
    QTest::newRow("on the list") << "list" << false << true << false;
    QTest::newRow("on the list, Shift proposing a move") << "list" << false << true << true;
    QTest::newRow("on the edit box") << "edit box" << false << true << false;
    QTest::newRow("on the edit box, Shift proposing a move") << "edit box" << false << true << true;
    QTest::newRow("on the edit box, the URL only as text") << "edit box" << true << true << false;
    // With no table open the edit box is read-only and would refuse text. A file must be welcome
    // there all the same.
    QTest::newRow("on the read-only edit box of an empty window") << "edit box" << false << false << false;
    QTest::newRow("on the status line") << "status line" << false << true << false;
    QTest::newRow("on the status line, the URL only as text") << "status line" << true << true << false;
    QTest::newRow("on the client area") << "client area" << false << true << false;
}

// Follows a file from the drag to the opened table, for each place it can be let go. The result
// has to be that of Open, but without a dialog.
void tst_MainWindowFiles::droppedFileOpens()
{
    QFETCH(QString, target);
    QFETCH(bool, asText);
    QFETCH(bool, tableOpen);
    QFETCH(bool, shift);
    MainWindowFixture f;
    if (tableOpen)
        f.open({"old", "entries"});
    QVERIFY(f.showActive());
    StatusLog log;
    QVERIFY(log.watch(*f.mainWindow));
    const QString file = f.writeFile(QStringLiteral("Dropped.ENG"),
                                     bytesOf(SaveFormat::IngameStrings, MainWindowFixture::tableOf(kThree)));
    const QUrl url = QUrl::fromLocalFile(file);
    const std::unique_ptr<QMimeData> data = asText ? textDrag(url.toString()) : filesDrag({url});

    const auto [widget, point] = dropTarget(f, target);
    // Catches the point outside the area that dropTarget returns when a child covers the gap.
    QVERIFY(widget->rect().contains(point));
    const DropOutcome outcome =
        dragAndDrop(widget, point, data.get(), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(outcome.enterAccepted);
    QVERIFY(outcome.moveAccepted);
    QVERIFY(outcome.dropAccepted);
    // Copied, whatever was proposed: the file stays where it came from.
    QCOMPARE(outcome.dropAction, Qt::CopyAction);

    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kThree));
    QCOMPARE(f.mainWindow->document().path(), file);
    QCOMPARE(f.mainWindow->windowTitle(), file.toLower() + QStringLiteral(" - Quorvel"));
    QCOMPARE(log.messages,
             (QStringList{QStringLiteral("Trying to recognize file..."), fileMessage(file, "Ingame Strings")}));
    QVERIFY(log.mainWindowHidden);
    QVERIFY(f.mainWindow->isVisible());
    // The edit box shows the new entry, and the URL went into no entry.
    QCOMPARE(f.editBox()->text(), QString::fromLatin1(kThree.at(0)));
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Unchanged);
    QVERIFY(f.services.messages().isEmpty());
    QVERIFY(f.services.dialogs().isEmpty());
}

void tst_MainWindowFiles::dropAsksAboutUnsavedChanges_data()
{
    // A drop asks as Open does.
    openAsksAboutUnsavedChanges_data();
}

// As with Open, but through a drop on the edit box: the question is the same, and the dropped file
// takes the place of the file dialog.
void tst_MainWindowFiles::dropAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, failingSave);
    MainWindowFixture f;
    // A 32-bit table: Yes writes it again in its own layout.
    const QString old =
        f.openTable(MainWindowFixture::tableOf(kThree), QStringLiteral("old.ais"), SaveFormat::AdvIngameStrings);
    const QByteArray oldBytes = MainWindowFixture::readFile(old);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    const StringTable edited = f.mainWindow->table();
    if (failingSave) {
        QVERIFY(QFile::remove(old) && QDir().mkdir(old));
        // The active window tells of the folder in the file's place as soon as events run, as the drop
        // lets them; that notice is not what this test is about.
        QTRY_COMPARE(f.services.messages().size(), 1);
        QVERIFY(f.services.messages().at(0).text.contains(QStringLiteral("not a regular file")));
        // Empties the record, so that below index 0 is the question and index 1 the error of the
        // save.
        f.services.clearRecords();
    }
    const QString next = f.writeFile(QStringLiteral("next.eng"),
                                     bytesOf(SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Next"})));
    f.services.answer(WindowServices::Answer(answer));
    const std::unique_ptr<QMimeData> data = filesDrag({QUrl::fromLocalFile(next)});
    // The drop is accepted in every row, even where the save then fails: the window takes the file
    // first and asks afterwards.
    QVERIFY(dragAndDrop(f.editBox(), f.editBox()->rect().center(), data.get()).dropAccepted);

    QVERIFY(!f.services.messages().isEmpty());
    QCOMPARE(f.services.messages().at(0).text, kModified);
    QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::YesNo);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Question);
    QVERIFY(f.services.dialogs().isEmpty());
    if (failingSave) {
        QCOMPARE(f.services.messages().size(), 2);
        QVERIFY(f.services.messages().at(1).text.startsWith(QStringLiteral("Error occurred while saving.")));
        QCOMPARE(f.mainWindow->table(), edited);
        QCOMPARE(f.mainWindow->document().path(), old);
        QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
        return;
    }
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf({"Next"}));
    QCOMPARE(f.mainWindow->document().path(), next);
    QCOMPARE(MainWindowFixture::readFile(old), WindowServices::Answer(answer) == WindowServices::Answer::Yes
                                                   ? bytesOf(SaveFormat::AdvIngameStrings, edited)
                                                   : oldBytes);
}

// The addresses with %1 are patterns, as the temporary folder does not exist until the test runs.
// The web address is used as it stands.
void tst_MainWindowFiles::refusedDropChangesNothing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("message");
    const QString oneFile = QStringLiteral("Drop one file to open it.");
    const QString localFile = QStringLiteral("Only a file on this computer can be opened.");
    // The files exist: it is their number that is refused.
    const QList<QUrl> two{QUrl(QStringLiteral("file:%1/a.eng")), QUrl(QStringLiteral("file:%1/b.eng"))};
    const QUrl web(QStringLiteral("https://example.com/tables/outpost.eng"));
    QTest::newRow("two files on the list") << "list" << two << oneFile;
    QTest::newRow("two files on the edit box") << "edit box" << two << oneFile;
    QTest::newRow("a web address on the edit box") << "edit box" << QList<QUrl>{web} << localFile;
    QTest::newRow("a web address on the status line") << "status line" << QList<QUrl>{web} << localFile;
}

// These drags are taken but open nothing. The edits made beforehand must survive, and no question
// about them may come, since no file is going to replace the table.
void tst_MainWindowFiles::refusedDropChangesNothing()
{
    QFETCH(QString, target);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, message);
    MainWindowFixture f;
    f.open(kThree);
    QVERIFY(f.showActive());
    edit(f, QStringLiteral("Edited"));
    f.writeFile(QStringLiteral("a.eng"), bytesOf(SaveFormat::IngameStrings, MainWindowFixture::tableOf({"A"})));
    f.writeFile(QStringLiteral("b.eng"), bytesOf(SaveFormat::IngameStrings, MainWindowFixture::tableOf({"B"})));
    // Puts the fixture's folder into the path and builds a proper file URL from it. The web
    // address has another scheme and is skipped.
    for (QUrl& url : urls)
        if (url.scheme() == QLatin1String("file"))
            url = QUrl::fromLocalFile(url.path().arg(f.dir.path()));
    const StringTable table = f.mainWindow->table();
    const QString path = f.mainWindow->document().path();
    const QString caption = f.mainWindow->windowTitle();
    const QString edited = f.editBox()->text();
    StatusLog log;
    QVERIFY(log.watch(*f.mainWindow));

    const std::unique_ptr<QMimeData> data = filesDrag(urls);
    const auto [widget, point] = dropTarget(f, target);
    // Taken, so that the user learns why nothing opens.
    QVERIFY(dragAndDrop(widget, point, data.get()).dropAccepted);

    // A single message: the refusal comes before the question about unsaved edits, although there
    // are some.
    QCOMPARE(f.services.messages().size(), 1);
    QCOMPARE(f.services.messages().at(0).text, message);
    QCOMPARE(f.services.messages().at(0).buttons, WindowServices::Buttons::Ok);
    QCOMPARE(f.services.messages().at(0).icon, WindowServices::Icon::Warning);
    // The message belongs to the main window.
    QCOMPARE(f.services.messages().at(0).owner, f.mainWindow.get());
    QCOMPARE(f.mainWindow->table(), table);
    QCOMPARE(f.mainWindow->document().path(), path);
    QCOMPARE(f.mainWindow->windowTitle(), caption);
    QCOMPARE(f.mainWindow->document().changeState(), ChangeState::Changed);
    QCOMPARE(f.editBox()->text(), edited);
    // Nothing was loaded.
    QVERIFY(log.messages.isEmpty());
}

// Each is a single local path, so the drop passes the checks on number and place and fails at
// loading.
void tst_MainWindowFiles::dropThatCannotLoadIsReported_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder" << "is a folder";
    QTest::newRow("a missing file") << "missing" << "does not exist";
}

// A drop that fails while loading is reported in the same words as a failed Open, and the table
// that was there stays.
void tst_MainWindowFiles::dropThatCannotLoadIsReported()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    const QString target = f.path(QStringLiteral("target"));
    if (what == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(target));
    const std::unique_ptr<QMimeData> data = filesDrag({QUrl::fromLocalFile(target)});
    QVERIFY(
        dragAndDrop(f.entryList()->viewport(), f.entryList()->viewport()->rect().center(), data.get()).dropAccepted);

    QCOMPARE(f.services.messages().size(), 1);
    const ScriptedWindowServices::Message& message = f.services.messages().at(0);
    QVERIFY2(message.text.startsWith(QStringLiteral("Could not open file.\r\n\r\nReason: ")), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(message.icon, WindowServices::Icon::Warning);
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kThree));
    QCOMPARE(f.mainWindow->document().path(), file);
    QVERIFY(f.mainWindow->isVisible());
}

// "taken" is the edit box's own handling of text. The web address is refused when it comes as a
// URL list but is ordinary text here, and a file URL inside a sentence does not make the sentence
// a file.
void tst_MainWindowFiles::textDropIsLeftToTheEditBox_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a word on the edit box") << "edit box" << "Tank" << true;
    QTest::newRow("a web address on the edit box") << "edit box" << "https://example.com/" << true;
    QTest::newRow("a sentence naming a file URL on the edit box")
        << "edit box" << "see file:///tmp/a.eng here" << true;
    QTest::newRow("a word on the list") << "list" << "Tank" << false;
    QTest::newRow("a word on the status line") << "status line" << "Tank" << false;
}

// Text that names no file is not the window's concern. The edit box inserts it as usual, and the
// other widgets turn it away.
void tst_MainWindowFiles::textDropIsLeftToTheEditBox()
{
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    MainWindowFixture f;
    const QString file = f.open(kThree);
    QVERIFY(f.showActive());
    const QString before = f.editBox()->text();
    StatusLog log;
    QVERIFY(log.watch(*f.mainWindow));

    const std::unique_ptr<QMimeData> data = textDrag(text);
    const auto [widget, point] = dropTarget(f, target);
    const DropOutcome outcome = dragAndDrop(widget, point, data.get());
    QCOMPARE(outcome.moveAccepted, taken);

    // The edit box inserted the text where it was let go; nothing was opened or asked.
    if (taken) {
        // The text is added and replaces nothing: "Harvester" has 9 characters and "Tank" 4, so 13
        // are expected. The place of the insertion is left open.
        QCOMPARE(f.editBox()->text().size(), before.size() + text.size());
        QVERIFY(f.editBox()->text().contains(text));
    } else {
        QCOMPARE(f.editBox()->text(), before);
    }
    // Inserted text is not yet committed, so the table is unchanged even where the edit box took
    // the drop.
    QCOMPARE(f.mainWindow->table(), MainWindowFixture::tableOf(kThree));
    QCOMPARE(f.mainWindow->document().path(), file);
    QVERIFY(f.services.messages().isEmpty());
    // Nothing was loaded.
    QVERIFY(log.messages.isEmpty());
}

// Supplies main with a QApplication, which the widgets need. The class is defined in this source
// file and has Q_OBJECT, so the generated moc code must be included below it.
QTEST_MAIN(tst_MainWindowFiles)
#include "tst_MainWindowFiles.moc"
