// The main window with the largest table the list holds: opening it and painting the window; the list
// with one very long entry in view; and the list's rows of long entries against rows of short ones.

#include "table/Limits.h"
#include "windows/MainWindow.h"
#include "list/EntryListView.h"
#include "ScriptedWindowServices.h"
#include "table/StringTable.h"
#include "TableDocument.h"
#include "layouts/TableFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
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

// The entries of the row-length comparison: enough for many pages of the list.
constexpr int kRowLengthEntries = 2000;
// A row of the long table holds more than any window shows; a row of the short one fills about a window.
constexpr int kLongRowChars = 4000;
constexpr int kShortRowChars = 100;

// Entries of words, each exactly length characters, each starting with its own number.
quorvel::StringTable tableOfRowsOf(int length)
{
    static const QByteArray words = " hold the ridge until the convoy arrives, then fall back to the river.";
    quorvel::StringTable table;
    for (int i = 0; i < kRowLengthEntries; ++i) {
        QByteArray entry = "Mission " + QByteArray::number(i) + ":";
        while (entry.size() < length)
            entry += words;
        entry.truncate(length);
        table.append(entry);
    }
    return table;
}

void pressKey(MainWindow& window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(window.entryList(), &press);
    QApplication::sendEvent(window.entryList(), &release);
    // The paint the key asked for, as the event loop does it.
    QApplication::processEvents();
}

// Runs the step on a window of long rows and on one of short rows, in turns, and reports the time of each and
// their ratio: the list should cost about the same whatever its entries hold beyond what a row shows.
void compareRowLengths(benchmark::State& state, const std::function<void(MainWindow&)>& step)
{
    QTemporaryDir dir;
    ScriptedWindowServices services;
    MainWindow longRows(services);
    MainWindow shortRows(services);
    longRows.document().reset(tableOfRowsOf(kLongRowChars), dir.filePath(QStringLiteral("long.txt")),
                              quorvel::FileKind::Unknown);
    shortRows.document().reset(tableOfRowsOf(kShortRowChars), dir.filePath(QStringLiteral("short.txt")),
                               quorvel::FileKind::Unknown);
    for (MainWindow* window : {&longRows, &shortRows}) {
        window->show();
        window->entryList()->setFocus();
        window->selectEntry(0);
        QApplication::processEvents();
    }
    qint64 longNanoseconds = 0;
    qint64 shortNanoseconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        step(shortRows);
        shortNanoseconds += timer.nsecsElapsed();
        timer.start();
        step(longRows);
        longNanoseconds += timer.nsecsElapsed();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["short_ms"] = shortNanoseconds / 1e6 / iterations;
    state.counters["long_ms"] = longNanoseconds / 1e6 / iterations;
    state.counters["long_to_short"] = static_cast<double>(longNanoseconds) / static_cast<double>(shortNanoseconds);
}

// A repaint of the whole list.
void repaintRowsByLength(benchmark::State& state)
{
    compareRowLengths(state, [](MainWindow& window) { window.entryList()->viewport()->repaint(); });
}
BENCHMARK(repaintRowsByLength)->Unit(benchmark::kMillisecond);

// Page Down, and Home from the last page, each with the paint it brings.
void pageDownRowsByLength(benchmark::State& state)
{
    compareRowLengths(state, [](MainWindow& window) {
        pressKey(window, window.currentIndex() + 100 >= kRowLengthEntries ? Qt::Key_Home : Qt::Key_PageDown);
    });
}
BENCHMARK(pageDownRowsByLength)->Unit(benchmark::kMillisecond);

// Down, and Home from the last entry, each with the paint it brings.
void downRowsByLength(benchmark::State& state)
{
    compareRowLengths(state, [](MainWindow& window) {
        pressKey(window, window.currentIndex() + 1 >= kRowLengthEntries ? Qt::Key_Home : Qt::Key_Down);
    });
}
BENCHMARK(downRowsByLength)->Unit(benchmark::kMillisecond);

} // namespace
