// The main window with the largest table the list holds: opening it and painting the window; and the list
// with one very long entry in view.

#include "table/Limits.h"
#include "windows/MainWindow.h"
#include "list/EntryListView.h"
#include "ScriptedWindowServices.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

// The start-up open of a 32767-entry text file, up to the first picture of the window.
void openLargestTable(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeLargestTable(dir);
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    for (auto _ : state) {
        mainWindow.startUp({path});
        benchmark::DoNotOptimize(mainWindow.grab());
    }
    state.counters["entries"] = mainWindow.table().count();
}
BENCHMARK(openLargestTable)->Unit(benchmark::kMillisecond);

// Jumping from the first to the last entry of the largest table and painting the list there.
void jumpThroughLargestTable(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeLargestTable(dir);
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    mainWindow.startUp({path});
    mainWindow.show();
    int target = quorvel::kMaxListEntries - 1;
    for (auto _ : state) {
        mainWindow.selectEntry(target);
        benchmark::DoNotOptimize(mainWindow.entryList()->viewport()->grab());
        target = quorvel::kMaxListEntries - 1 - target;
    }
}
BENCHMARK(jumpThroughLargestTable)->Unit(benchmark::kMillisecond);

// Painting the list while an entry of a million characters (a long line of a text file) is in view.
void paintListWithLongEntry(benchmark::State& state)
{
    QTemporaryDir dir;
    quorvel::StringTable table;
    for (int i = 0; i < 20; ++i)
        table.append(i == 1 ? QByteArray(1000000, 'w') : "Unit ready.");
    ScriptedWindowServices services;
    MainWindow mainWindow(services);
    // Longer than the editor opens from a file: taken into the document directly.
    mainWindow.document().reset(table, dir.filePath(QStringLiteral("long.txt")), quorvel::FileKind::Unknown);
    mainWindow.show();
    for (auto _ : state)
        benchmark::DoNotOptimize(mainWindow.entryList()->viewport()->grab());
}
BENCHMARK(paintListWithLongEntry)->Unit(benchmark::kMillisecond);

} // namespace
