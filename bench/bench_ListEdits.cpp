// Edits in the main window at two table sizes, each painted before the next: what an edit costs should not
// grow with the number of entries. Compare each benchmark's /32767 (or /32766) run with its /1000 run.
// Enter, also with a reference open, Add and Remove, and Undo and Redo of each.

#include "editbox/EntryEditBox.h"
#include "list/EntryListView.h"
#include "windows/MainWindow.h"
#include "ScriptedWindowServices.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

// The smaller table of each comparison, and the list's limit (one less where the edit adds an entry).
constexpr int kSmallTable = 1000;
constexpr int kFullTable = 32767;

// Digits of the numbers in the entries' texts: as many at both sizes, so that the rows in view hold the same
// characters and only the number of entries differs.
constexpr int kNumberWidth = 5;

quorvel::StringTable tableOf(int entries)
{
    quorvel::StringTable table;
    table.reserve(entries);
    for (int i = 0; i < entries; ++i)
        table.append("Mission " + QByteArray::number(i).rightJustified(kNumberWidth, '0') +
                     ": hold the ridge until the convoy arrives.");
    return table;
}

// A shown main window holding a table of the given size, with a middle entry selected.
struct EditedWindow {
    ScriptedWindowServices services;
    MainWindow window{services};

    explicit EditedWindow(int entries)
    {
        window.document().reset(tableOf(entries), QStringLiteral("bench.txt"), quorvel::FileKind::Unknown);
        window.show();
        window.selectEntry(entries / 2);
        settle();
    }

    // Runs the delayed layouts and paints everything an edit left to do.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

void pressEnter(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// Enter in the edit box after a change to the selected entry, each iteration: the entry is stored and the
// list repainted.
void commitRepeatedly(benchmark::State& state, EditedWindow& f)
{
    EntryEditBox* editBox = f.window.editBox();
    bool flip = false;
    for (auto _ : state) {
        editBox->setFocus();
        editBox->setText(flip ? QStringLiteral("Hold the ridge.") : QStringLiteral("Hold the bridge."));
        flip = !flip;
        pressEnter(editBox);
        EditedWindow::settle();
    }
}

void commitEdit(benchmark::State& state)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    commitRepeatedly(state, f);
}
BENCHMARK(commitEdit)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

// The same on the last entry, whose size Qt's list takes for every row: that commit still lays out the list.
void commitLastEntry(benchmark::State& state)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    f.window.selectEntry(f.window.table().count() - 1);
    EditedWindow::settle();
    commitRepeatedly(state, f);
}
BENCHMARK(commitLastEntry)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

// The same with the table's original open as the reference: each commit is checked against the original's
// entry, and the counts of translated, untranslated and changed entries beside the status line follow it.
void commitEditWithReference(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    EditedWindow f(entries);
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original.txt"));
    QFile file(original);
    // As text: the games' layouts hold fewer entries.
    const quorvel::Result<QByteArray> bytes = quorvel::writeTable(quorvel::SaveFormat::Text, tableOf(entries));
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size()) {
        state.SkipWithError("the original could not be written");
        return;
    }
    file.close();
    if (f.window.document().openReference(original, quorvel::CodePage())) {
        state.SkipWithError("the original could not be opened as the reference");
        return;
    }
    EditedWindow::settle();
    commitRepeatedly(state, f);
}
BENCHMARK(commitEditWithReference)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

// Edit > Add: a new entry at the end, selected, the edit box focused.
void addEntry(benchmark::State& state)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.window.addEntry();
        EditedWindow::settle();
        state.PauseTiming();
        f.window.document().removeEntry(f.window.table().count() - 1);
        f.window.selectEntry(f.window.table().count() / 2);
        EditedWindow::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(addEntry)->Arg(kSmallTable)->Arg(kFullTable - 1)->Unit(benchmark::kMicrosecond);

// Edit > Remove of the middle entry, answered Yes; the entry after it is selected.
void removeEntry(benchmark::State& state)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.services.answer(WindowServices::Answer::Yes);
        f.window.selectEntry(f.window.table().count() / 2);
        f.window.removeEntry();
        EditedWindow::settle();
        // The same entry back in its place, so that every iteration removes and shows the same texts at
        // both sizes.
        state.PauseTiming();
        f.window.document().undoStack().undo();
        EditedWindow::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(removeEntry)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

// Edit > Undo and Edit > Redo as the menu gives them, after one edit. Each benchmark times one direction;
// the other, which puts the edit back for the next iteration, runs with the clock paused.
enum class Direction { Undo, Redo };

void stepThroughHistory(benchmark::State& state, EditedWindow& f, Direction timed)
{
    QAction* undo = f.window.findChild<QAction*>(QStringLiteral("menuUndo"));
    QAction* redo = f.window.findChild<QAction*>(QStringLiteral("menuRedo"));
    if (!undo || !redo || !undo->isEnabled()) {
        state.SkipWithError("no edit to undo");
        return;
    }
    QAction* measured = timed == Direction::Undo ? undo : redo;
    QAction* restoring = timed == Direction::Undo ? redo : undo;
    if (timed == Direction::Redo) {
        undo->trigger();
        EditedWindow::settle();
    }
    for (auto _ : state) {
        measured->trigger();
        EditedWindow::settle();
        state.PauseTiming();
        restoring->trigger();
        EditedWindow::settle();
        state.ResumeTiming();
    }
}

// Undo and redo of Enter in the edit box on the selected entry.
void historyOfCommit(benchmark::State& state, Direction timed)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    EntryEditBox* editBox = f.window.editBox();
    editBox->setFocus();
    editBox->setText(QStringLiteral("Hold the bridge."));
    pressEnter(editBox);
    EditedWindow::settle();
    stepThroughHistory(state, f, timed);
}
void undoCommit(benchmark::State& state)
{
    historyOfCommit(state, Direction::Undo);
}
void redoCommit(benchmark::State& state)
{
    historyOfCommit(state, Direction::Redo);
}
BENCHMARK(undoCommit)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(redoCommit)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

// Undo and redo of Add: the entry at the end goes and comes back.
void historyOfAdd(benchmark::State& state, Direction timed)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    f.window.addEntry();
    EditedWindow::settle();
    stepThroughHistory(state, f, timed);
}
void undoAdd(benchmark::State& state)
{
    historyOfAdd(state, Direction::Undo);
}
void redoAdd(benchmark::State& state)
{
    historyOfAdd(state, Direction::Redo);
}
BENCHMARK(undoAdd)->Arg(kSmallTable)->Arg(kFullTable - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(redoAdd)->Arg(kSmallTable)->Arg(kFullTable - 1)->Unit(benchmark::kMicrosecond);

// Undo and redo of Remove of the middle entry: it comes back in its place and goes again.
void historyOfRemove(benchmark::State& state, Direction timed)
{
    EditedWindow f(static_cast<int>(state.range(0)));
    f.services.answer(WindowServices::Answer::Yes);
    f.window.removeEntry();
    EditedWindow::settle();
    stepThroughHistory(state, f, timed);
}
void undoRemove(benchmark::State& state)
{
    historyOfRemove(state, Direction::Undo);
}
void redoRemove(benchmark::State& state)
{
    historyOfRemove(state, Direction::Redo);
}
BENCHMARK(undoRemove)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(redoRemove)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

} // namespace
