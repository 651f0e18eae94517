// Long entries in the main window: a keystroke in the edit box, painted, with entries of several lengths
// (compare each length with the short one); the start-up open of a one-line file against its baseline,
// QLineEdit::setText of the same text plus the open of a one-entry file; the inputs a huge entry gets, in the
// edit box and as the reference's original in the reference box; a long paste and its commit.

#include "editbox/EntryEditBox.h"
#include "windows/MainWindow.h"
#include "windows/ReferenceBox.h"
#include "ScriptedWindowServices.h"
#include "table/Limits.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <type_traits>

namespace {

// A typical entry, and the entry lengths the keystroke is measured at.
constexpr int kShortEntry = 40;
constexpr int kMediumEntry = 2000;
constexpr int kLongEntry = 20000;
// The one line of the large files: 64 KiB, the longest entry the editor once opened (the figures before
// are for it), 1 MiB, 4 MiB, and the longest entry the editor opens, as long as the largest file.
constexpr int kSixtyFourKiBLine = 64 * 1024;
constexpr int kOneMiBLine = 1024 * 1024;
constexpr int kFourMiBLine = 4 * 1024 * 1024;
constexpr int kLongestEditableLine = int(quorvel::kMaxEntryBytes);

// Words of ordinary length, so that the tooltip wraps as it does for real text.
QByteArray entryOfLength(int length)
{
    static const QByteArray kWords = "Hold the ridge until the convoy arrives; then fall back to the river. ";
    QByteArray entry;
    entry.reserve(length);
    while (entry.size() < length)
        entry.append(kWords.left(length - entry.size()));
    return entry;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString());
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString());
    QCoreApplication::sendEvent(widget, &release);
}

// The main window with a short entry and one of the length, the long one selected and the focus in the
// edit box, the pointer over the window.
struct LongEntryWindow {
    // With oneWord the entry is a single word of letters, without a space: the tooltip's line of a word
    // longer than the line.
    explicit LongEntryWindow(int length, bool oneWord = false)
    {
        quorvel::StringTable table;
        table.append("Unit ready.");
        table.append(oneWord ? QByteArray(length, 'w') : entryOfLength(length));
        window.document().reset(table, QStringLiteral("bench.txt"), quorvel::FileKind::Unknown);
        window.show();
        window.activateWindow();
        window.selectEntry(1);
        window.editBox()->setFocus();
        services.setCursorPos(window.geometry().center());
    }

    ScriptedWindowServices services;
    MainWindow window{services};
};

// One key typed into the selected entry and painted, then taken back with Backspace and painted: two
// keystrokes an iteration. The caret stays where the selection put it, at the start of the entry, with the
// tooltip up as it is for a long entry.
void typeIntoEntry(benchmark::State& state)
{
    LongEntryWindow f(static_cast<int>(state.range(0)));
    EntryEditBox* editBox = f.window.editBox();
    editBox->setCursorPosition(0);
    settle();
    for (auto _ : state) {
        sendKey(editBox, Qt::Key_A, QStringLiteral("a"));
        settle();
        sendKey(editBox, Qt::Key_Backspace, QString());
        settle();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(typeIntoEntry)->Arg(kShortEntry)->Arg(kMediumEntry)->Arg(kLongEntry)->Unit(benchmark::kMicrosecond);

// The same in a bare edit box or QLineEdit of the main window's edit box size, without the window and its
// tooltip: what the edit box and Qt's line edit themselves cost.
template <typename Box> void typeIntoBare(benchmark::State& state)
{
    Box bare;
    if constexpr (std::is_same_v<Box, QLineEdit>)
        bare.setMaxLength(std::numeric_limits<int>::max());
    bare.resize(466, 19);
    bare.show();
    bare.activateWindow();
    bare.setText(QString::fromLatin1(entryOfLength(static_cast<int>(state.range(0)))));
    bare.setFocus();
    bare.setCursorPosition(0);
    settle();
    for (auto _ : state) {
        sendKey(&bare, Qt::Key_A, QStringLiteral("a"));
        settle();
        sendKey(&bare, Qt::Key_Backspace, QString());
        settle();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
void typeIntoBareEditBox(benchmark::State& state)
{
    typeIntoBare<EntryEditBox>(state);
}
BENCHMARK(typeIntoBareEditBox)->Arg(kShortEntry)->Arg(kMediumEntry)->Arg(kLongEntry)->Unit(benchmark::kMicrosecond);

void typeIntoBareLineEdit(benchmark::State& state)
{
    typeIntoBare<QLineEdit>(state);
}
BENCHMARK(typeIntoBareLineEdit)->Arg(kShortEntry)->Arg(kMediumEntry)->Arg(kLongEntry)->Unit(benchmark::kMicrosecond);

// What a user does with a huge entry, each answered and painted before the next: select it from the list,
// type a key into it, click into the edit box, select to the end and back to the start (Shift+End,
// Shift+Home). A key, a click and a selection should each take less than a frame (16 ms), selecting the
// entry at most 100 ms.
enum class HugeEntryInput { Select, Key, Click, Selection };

void handleHugeEntry(benchmark::State& state)
{
    const auto input = static_cast<HugeEntryInput>(state.range(1));
    LongEntryWindow f(static_cast<int>(state.range(0)), state.range(2) != 0);
    MainWindow& window = f.window;
    EntryEditBox* editBox = window.editBox();
    settle();
    // The clicks go to two places in turn, so that each one moves the caret.
    const QPoint places[] = {QPoint(editBox->width() / 4, editBox->height() / 2),
                             QPoint(editBox->width() * 3 / 4, editBox->height() / 2)};
    int clicks = 0;
    int selections = 0;
    for (auto _ : state) {
        switch (input) {
        case HugeEntryInput::Select:
            state.PauseTiming();
            window.selectEntry(0);
            settle();
            state.ResumeTiming();
            window.selectEntry(1);
            break;
        case HugeEntryInput::Key:
            sendKey(editBox, Qt::Key_A, QStringLiteral("a"));
            break;
        case HugeEntryInput::Click: {
            const QPoint inBox = places[clicks++ % 2];
            QMouseEvent press(QEvent::MouseButtonPress, inBox, editBox->mapToGlobal(inBox), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editBox, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, inBox, editBox->mapToGlobal(inBox), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editBox, &release);
            break;
        }
        case HugeEntryInput::Selection:
            sendKey(editBox, selections++ % 2 == 0 ? Qt::Key_End : Qt::Key_Home, Qt::ShiftModifier);
            break;
        }
        settle();
    }
}
// The third argument is 1 for an entry of one word without a space.
BENCHMARK(handleHugeEntry)
    ->ArgsProduct({{kSixtyFourKiBLine / 4, kSixtyFourKiBLine, kOneMiBLine, kFourMiBLine},
                   {int(HugeEntryInput::Select), int(HugeEntryInput::Key), int(HugeEntryInput::Click),
                    int(HugeEntryInput::Selection)},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

QString writeTable(const QTemporaryDir& dir, const QString& name, const quorvel::StringTable& table)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(quorvel::writeTable(quorvel::SaveFormat::Text, table).value());
    return path;
}

// The same inputs on the reference box, whose original is the long entry (read from a text file of both
// entries, so a little shorter than the longest entry), the focus in it: select the entry from the list, move the caret
// from end to start and back (End, Home: each scrolls the whole text), click into it, select to the end and
// back to the start (Shift+End, Shift+Home). Each, painted, should take less than a frame (16 ms).
enum class ReferenceInput { Select, Key, Click, Selection };

void handleLongReference(benchmark::State& state)
{
    const auto input = static_cast<ReferenceInput>(state.range(1));
    const int length = static_cast<int>(state.range(0));
    LongEntryWindow f(kShortEntry);
    MainWindow& window = f.window;
    QTemporaryDir dir;
    quorvel::StringTable original;
    original.append("Unit ready.");
    original.append(entryOfLength(length));
    window.openReference(writeTable(dir, QStringLiteral("ref.txt"), original));
    if (!window.referenceBox() || window.document().referenceText(1)->size() != length) {
        state.SkipWithError("no reference");
        return;
    }
    QWidget* box = window.referenceBox()->textBox();
    window.selectEntry(1);
    box->setFocus();
    settle();
    const QPoint places[] = {QPoint(box->width() / 4, box->height() / 2),
                             QPoint(box->width() * 3 / 4, box->height() / 2)};
    int steps = 0;
    for (auto _ : state) {
        const bool even = steps++ % 2 == 0;
        switch (input) {
        case ReferenceInput::Select:
            state.PauseTiming();
            window.selectEntry(0);
            settle();
            state.ResumeTiming();
            window.selectEntry(1);
            break;
        case ReferenceInput::Key:
            sendKey(box, even ? Qt::Key_End : Qt::Key_Home, Qt::NoModifier);
            break;
        case ReferenceInput::Click: {
            const QPoint inBox = places[even ? 0 : 1];
            QMouseEvent press(QEvent::MouseButtonPress, inBox, box->mapToGlobal(inBox), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(box, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, inBox, box->mapToGlobal(inBox), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &release);
            break;
        }
        case ReferenceInput::Selection:
            sendKey(box, even ? Qt::Key_End : Qt::Key_Home, Qt::ShiftModifier);
            break;
        }
        settle();
    }
}
BENCHMARK(handleLongReference)
    ->ArgsProduct({{kSixtyFourKiBLine / 4, kSixtyFourKiBLine, kFourMiBLine},
                   {int(ReferenceInput::Select), int(ReferenceInput::Key), int(ReferenceInput::Click),
                    int(ReferenceInput::Selection)}})
    ->Unit(benchmark::kMillisecond);

// A paste over the short entry's text with Ctrl+V, then Enter, each painted: the two timed apart as "paste ms"
// and "commit ms". The pasted text has the length of the first argument; the second opens a reference, so
// that the commit is checked against an original, as a translator's is. Compare a row's time per character
// with the 1 KiB row's. "committed" is 1 where the entry took the paste; a paste beyond the longest entry is
// refused, and Enter then keeps nothing. Each iteration ends with the entry's text put back, the clock paused.
void pasteAndCommit(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    LongEntryWindow f(kShortEntry);
    MainWindow& window = f.window;
    EntryEditBox* editBox = window.editBox();
    QTemporaryDir dir;
    if (state.range(1)) {
        quorvel::StringTable original;
        original.append("Unit ready.");
        original.append("Hold the ridge %s until %d the convoy arrives.");
        const QString path = writeTable(dir, QStringLiteral("ref.txt"), original);
        if (window.document().openReference(path, window.document().codePage()))
            state.SkipWithError("no reference");
    }
    QGuiApplication::clipboard()->setText(QString::fromLatin1(entryOfLength(length)));
    const QString shortText = window.document().text(1);
    double pasteNanoseconds = 0;
    double commitNanoseconds = 0;
    bool committed = true;
    for (auto _ : state) {
        state.PauseTiming();
        window.selectEntry(1);
        editBox->setFocus();
        editBox->selectAll();
        settle();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString());
        QCoreApplication::sendEvent(editBox, &paste);
        settle();
        pasteNanoseconds += double(clock.nsecsElapsed());
        clock.restart();
        sendKey(editBox, Qt::Key_Return, QStringLiteral("\r"));
        settle();
        commitNanoseconds += double(clock.nsecsElapsed());
        state.PauseTiming();
        committed = committed && window.document().table().entry(1).size() == length;
        if (window.document().undoStack().canUndo())
            window.document().undoStack().undo();
        settle();
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["paste ms"] = pasteNanoseconds / iterations / 1e6;
    state.counters["commit ms"] = commitNanoseconds / iterations / 1e6;
    state.counters["committed"] = committed ? 1 : 0;
    if (window.document().text(1) != shortText)
        state.SkipWithError("the entry's text did not come back");
}
BENCHMARK(pasteAndCommit)->ArgsProduct({{1024, kSixtyFourKiBLine, kOneMiBLine}, {0, 1}})->Unit(benchmark::kMillisecond);

// The start-up open of a file of one long line, up to the painted window (or the refusal).
void openOneLineFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one-line.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(entryOfLength(static_cast<int>(state.range(0))));
    file.close();
    for (auto _ : state) {
        ScriptedWindowServices services;
        MainWindow window(services);
        window.show();
        window.startUp({path});
        settle();
        state.counters["opened"] = window.table().count() == 1 ? 1 : 0;
        state.counters["messages"] = double(services.messages().size());
        if (!services.messages().isEmpty()) state.SetLabel(services.messages().constFirst().text.toStdString());
    }
}
BENCHMARK(openOneLineFile)
    ->Arg(kSixtyFourKiBLine)
    ->Arg(kOneMiBLine)
    ->Arg(kFourMiBLine)
    ->Arg(kLongestEditableLine)
    ->Unit(benchmark::kMillisecond);

// Its baseline: the same text set into a bare QLineEdit, plus the start-up open of a one-entry file.
void openOneLineFile_Baseline(benchmark::State& state)
{
    QTemporaryDir dir;
    quorvel::StringTable table;
    table.append("Unit ready.");
    const QString path = writeTable(dir, QStringLiteral("one-entry.txt"), table);
    const QString text = QString::fromLatin1(entryOfLength(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        {
            ScriptedWindowServices services;
            MainWindow window(services);
            window.show();
            window.startUp({path});
            settle();
        }
        QLineEdit bare;
        bare.setMaxLength(std::numeric_limits<int>::max());
        bare.show();
        bare.setText(text);
        bare.setCursorPosition(0);
        settle();
    }
}
BENCHMARK(openOneLineFile_Baseline)
    ->Arg(kSixtyFourKiBLine)
    ->Arg(kOneMiBLine)
    ->Arg(kFourMiBLine)
    ->Unit(benchmark::kMillisecond);

} // namespace
