// The Search window's walk over the largest table to a word the last entry holds, against Count's walk over
// the same entries, both through the window as a user runs them. Entry 1 holds the word too, so that a
// Search from entry 0 that stops there gives the cost of a Search without its walk.

#include "table/Limits.h"
#include "windows/MainWindow.h"
#include "ScriptedWindowServices.h"
#include "windows/SearchWindow.h"
#include "table/StringTable.h"
#include "TableDocument.h"

#include <QCheckBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

struct SearchedWindow {
    ScriptedWindowServices services;
    MainWindow window{services};
    SearchWindow* search = nullptr;

    explicit SearchedWindow(bool matchCase)
    {
        quorvel::StringTable table;
        for (int i = 0; i + 1 < quorvel::kMaxListEntries; ++i)
            table.append("Mission " + QByteArray::number(i) + ": hold the ridge until the convoy arrives.");
        table.append("Mission over: the Harvester is lost.");
        table.setEntry(1, "The Harvester waits.");
        window.document().reset(table, QStringLiteral("bench.txt"), quorvel::FileKind::Unknown);
        window.show();
        search = new SearchWindow(window);
        search->wordBox()->setText(QStringLiteral("Harvester"));
        search->matchCaseBox()->setChecked(matchCase);
    }
    ~SearchedWindow() { delete search; }
};

// Search from the entry after the second: the whole table is walked to the last entry, which is selected.
void searchToLastEntry(benchmark::State& state)
{
    SearchedWindow f(state.range(0) != 0);
    for (auto _ : state) {
        f.window.selectEntry(1);
        f.search->search();
    }
    state.counters["found"] = f.window.currentIndex();
}
BENCHMARK(searchToLastEntry)->Arg(1)->Arg(0)->ArgName("matchCase")->Unit(benchmark::kMillisecond);

// What a Search to the last entry costs besides its walk: the same Search finding the word in the next
// entry, then the jump of the selection to the last entry. The walk is searchToLastEntry less this.
void searchToNextEntry(benchmark::State& state)
{
    SearchedWindow f(state.range(0) != 0);
    for (auto _ : state) {
        f.window.selectEntry(0);
        f.search->search();
        f.window.selectEntry(f.window.table().count() - 1);
    }
}
BENCHMARK(searchToNextEntry)->Arg(1)->Arg(0)->ArgName("matchCase")->Unit(benchmark::kMillisecond);

// The baseline: Count over the same entries.
void countOverTable(benchmark::State& state)
{
    SearchedWindow f(state.range(0) != 0);
    for (auto _ : state) {
        f.search->count();
        f.services.clearRecords();
    }
}
BENCHMARK(countOverTable)->Arg(1)->Arg(0)->ArgName("matchCase")->Unit(benchmark::kMillisecond);

} // namespace
