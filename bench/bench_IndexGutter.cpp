// The list's index gutter against the plain list of before, on the largest table the list holds, both
// measured in the same run so that the ratio holds on any machine: opening the table up to the first
// picture of the window, and jumping to the far end and painting the list there. A ratio near 1 means the
// gutter costs nothing the user could notice.

#include "list/EntryListView.h"
#include "table/Limits.h"
#include "windows/MainWindow.h"
#include "ScriptedWindowServices.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

QString writeLargestTable(const QTemporaryDir& dir)
{
    quorvel::StringTable table;
    for (int i = 0; i < quorvel::kMaxListEntries; ++i)
        table.append("Mission " + QByteArray::number(i) + ": hold the ridge until the convoy arrives.");
    const QString path = dir.filePath(QStringLiteral("largest.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(quorvel::writeTable(quorvel::SaveFormat::Text, table).value());
    return path;
}

// Runs the step on a window with the gutter and on one with Qt's plain delegate, in turns, and reports the
// time of each and their ratio.
void compareWithPlainList(benchmark::State& state, const std::function<void(MainWindow&)>& prepare,
                          const std::function<void(MainWindow&)>& step)
{
    ScriptedWindowServices services;
    MainWindow withGutter(services);
    MainWindow plain(services);
    plain.entryList()->setItemDelegate(new QStyledItemDelegate(plain.entryList()));
    prepare(withGutter);
    prepare(plain);
    qint64 gutterNanoseconds = 0;
    qint64 plainNanoseconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        step(plain);
        plainNanoseconds += timer.nsecsElapsed();
        timer.start();
        step(withGutter);
        gutterNanoseconds += timer.nsecsElapsed();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainNanoseconds / 1e6 / iterations;
    state.counters["gutter_ms"] = gutterNanoseconds / 1e6 / iterations;
    state.counters["gutter_to_plain"] = static_cast<double>(gutterNanoseconds) / static_cast<double>(plainNanoseconds);
}

void openLargestTable(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeLargestTable(dir);
    compareWithPlainList(
        state, [](MainWindow&) {},
        [&path](MainWindow& window) {
            window.startUp({path});
            benchmark::DoNotOptimize(window.grab());
        });
}
BENCHMARK(openLargestTable)->Unit(benchmark::kMillisecond);

void jumpAndPaintLargestTable(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeLargestTable(dir);
    compareWithPlainList(
        state,
        [&path](MainWindow& window) {
            window.startUp({path});
            window.show();
        },
        [](MainWindow& window) {
            const int target = window.currentIndex() == 0 ? quorvel::kMaxListEntries - 1 : 0;
            window.selectEntry(target);
            benchmark::DoNotOptimize(window.entryList()->viewport()->grab());
        });
}
BENCHMARK(jumpAndPaintLargestTable)->Unit(benchmark::kMillisecond);

} // namespace
