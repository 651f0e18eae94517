// Edits in the main window at two table sizes, each painted before the next: what an edit costs should not
// grow with the number of entries. Compare each benchmark's /32767 (or /32766) run with its /1000 run.

#include "EntryEditBox.h"
#include "EntryListView.h"
#include "MainWindow.h"
#include "ScriptedWindowServices.h"
#include "StringTable.h"
#include "TableDocument.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

// The smaller table of each comparison, and the list's limit (one less where the edit adds an entry).
constexpr int kSmallTable = 1000;
constexpr int kFullTable = 32767;

quorvel::StringTable tableOf(int entries)
{
    quorvel::StringTable table;
    table.reserve(entries);
    for (int i = 0; i < entries; ++i)
        table.append("Mission " + QByteArray::number(i) + ": hold the ridge until the convoy arrives.");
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
        state.PauseTiming();
        f.window.document().appendEntry("Unit ready.");
        EditedWindow::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(removeEntry)->Arg(kSmallTable)->Arg(kFullTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
