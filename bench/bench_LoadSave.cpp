// Opening and saving the largest tables of each layout, each against what the system itself needs for the
// same bytes, measured in the same iterations so that the machine's drift cancels out:
//   load   against open + read of the file's size + close, and one memchr scan for every separator, the
//          table loaded before dropped in the measured time;
//   save   against write + fdatasync + rename of the same bytes into the same folder;
//   scale  a table of twice the entries against the table itself;
//   archive  an Open of the table from inside a MIX archive of 100 MB, through the document, against the
//          same Open of the table as a file of its own: the index and the entry are all that is read;
//   open and save of the largest file the editor opens (16 MB of text) as the editor makes them, through its
//          document: the file's snapshot taken at the open, the check that no other program changed it and
//          the snapshot of what was written at the save, against the same baselines.
// Each figure is the counter "ratio"; run with repetitions for its median and spread:
//   build-release/bin/bench_LoadSave --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "table/Limits.h"
#include "table/StringTable.h"
#include "layouts/TableFile.h"
#include "mix/MixArchive.h"
#include "mix/MixEntryId.h"
#include "TableDocument.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;

namespace {

using Clock = std::chrono::steady_clock;

// The tables measured: the largest of each layout the editor takes, and one of half the entries for the
// scaling figure. The 16-bit entries are short, since the whole file must fit 32767 bytes.
constexpr int kIngameEntries = kMaxIngameStringsEntries;
constexpr int kAdvancedEntries = kMaxAdvIngameStringsEntries;
constexpr int kTextLines = kMaxListEntries;

// Repetitions of each figure when none are asked for on the command line.
constexpr int kRepetitions = 9;

struct TableCase {
    const char* name;
    SaveFormat format;
    int entries;
    char separator;     // what a reader of this layout has to find in every entry
    int entryBytes = 0; // each entry filled up to this length; 0 for the usual short entries
};

constexpr TableCase kIngame{"16-bit", SaveFormat::IngameStrings, kIngameEntries, '\0'};
constexpr TableCase kAdvanced{"32-bit", SaveFormat::AdvIngameStrings, kAdvancedEntries, '\0'};
constexpr TableCase kText{"text", SaveFormat::Text, kTextLines, '\r'};
// The largest file the editor opens (16 MiB): as many lines, each of 510 bytes and CR LF.
constexpr TableCase kLargestText{"text-16MB", SaveFormat::Text, kTextLines, '\r', 510};

StringTable tableOf(const TableCase& table, int entries)
{
    StringTable built;
    built.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        if (table.format == SaveFormat::IngameStrings)
            built.append(QByteArray::number(i, 36));
        else if (table.entryBytes > 0)
            built.append(("Mission " + QByteArray::number(i) + ": ").leftJustified(table.entryBytes, 'x'));
        else
            built.append("Mission " + QByteArray::number(i) + ": hold the ridge until the convoy arrives.");
    }
    return built;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The temporary folder and the file of each measured table, written once for the whole run.
class Files {
public:
    static Files& instance()
    {
        static Files files;
        return files;
    }
    QString write(const TableCase& table, int entries)
    {
        const QString path = m_dir.filePath(QStringLiteral("%1-%2").arg(QLatin1StringView(table.name)).arg(entries));
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(writeTable(table.format, tableOf(table, entries)).value());
        return path;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/quorvel-bench-XXXXXX")};
};

// What reading the file costs the system alone: its bytes in a buffer of its size, and one pass of memchr
// over them that stops at every separator a reader has to look at.
std::size_t readAndScan(const QByteArray& path, char separator)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    ::fstat(fd, &status);
    QByteArray bytes(status.st_size, Qt::Uninitialized);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    std::size_t found = 0;
    const char* end = bytes.constData() + bytes.size();
    for (const char* at = bytes.constData(); at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, separator, end - at));
        if (!at)
            break;
        ++found;
    }
    return found;
}

// What writing the bytes safely costs the system alone: a new file beside the target, its data synced,
// renamed over the target.
void writeSyncRename(const QByteArray& folder, const QByteArray& bytes)
{
    const QByteArray temporary = folder + "/baseline.new";
    const QByteArray target = folder + "/baseline";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t got = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += got;
    }
    ::fdatasync(fd);
    ::close(fd);
    ::rename(temporary.constData(), target.constData());
}

// Times measured and baseline in turn in every iteration; the iteration's time is the measured one.
void measurePaired(benchmark::State& state, const std::function<void()>& measured,
                   const std::function<void()>& baseline)
{
    double measuredSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        baseline();
        baselineSeconds += secondsSince(start);
        start = Clock::now();
        measured();
        const double seconds = secondsSince(start);
        measuredSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = measuredSeconds / baselineSeconds;
    state.counters["baseline_us"] = 1e6 * baselineSeconds / double(state.iterations());
}

// A load as the editor makes it: the table open until then stays until the new one has loaded, and is
// dropped when the new one takes its place, within the measured time.
void loadInPlaceOf(StringTable& open, const QString& path, int entries, benchmark::State& state)
{
    Result<LoadedTable> loaded = loadFile(path);
    if (!loaded || loaded.value().table.count() != entries)
        state.SkipWithError("the table did not load");
    else
        open = std::move(loaded.value().table);
}

void loadAgainstRead(benchmark::State& state, const TableCase& table)
{
    const QString path = Files::instance().write(table, table.entries);
    const QByteArray localPath = QFile::encodeName(path);
    StringTable open;
    measurePaired(
        state, [&] { loadInPlaceOf(open, path, table.entries, state); },
        [&] { benchmark::DoNotOptimize(readAndScan(localPath, table.separator)); });
}

void loadTwiceTheEntries(benchmark::State& state, const TableCase& table)
{
    const QString half = Files::instance().write(table, table.entries / 2);
    const QString whole = Files::instance().write(table, table.entries);
    // Loaded and dropped at once, both: a table kept open between the two would make each load's place in
    // the heap depend on the other's.
    measurePaired(
        state, [&] { benchmark::DoNotOptimize(loadFile(whole)); }, [&] { benchmark::DoNotOptimize(loadFile(half)); });
}

void saveAgainstWrite(benchmark::State& state, const TableCase& table)
{
    const StringTable entries = tableOf(table, table.entries);
    const QByteArray bytes = writeTable(table.format, entries).value();
    const QString target = Files::instance().path(QStringLiteral("saved-%1").arg(QLatin1StringView(table.name)));
    const QByteArray folder = QFile::encodeName(Files::instance().path(QString()));
    measurePaired(
        state,
        [&] {
            if (saveTable(target, table.format, entries))
                state.SkipWithError("the table was not saved");
        },
        [&] { writeSyncRename(folder, bytes); });
}

// An Open as the editor makes it, through its document, in place of the table open before.
void documentOpenAgainstRead(benchmark::State& state, const TableCase& table)
{
    const QString path = Files::instance().write(table, table.entries);
    const QByteArray localPath = QFile::encodeName(path);
    TableDocument document;
    measurePaired(
        state,
        [&] {
            if (document.load(path) || document.table().count() != table.entries)
                state.SkipWithError("the table did not load");
        },
        [&] { benchmark::DoNotOptimize(readAndScan(localPath, table.separator)); });
}

// The archive of documentArchiveOpenAgainstLoose: the table beside one entry that fills it up to this.
constexpr qint64 kArchiveBytes = qint64(100) * 1024 * 1024;

// An Open of the table from inside a large archive against the same Open of it as a file of its own.
void documentArchiveOpenAgainstLoose(benchmark::State& state, const TableCase& table)
{
    const QString loose = Files::instance().write(table, table.entries);
    const QString archive = Files::instance().path(QStringLiteral("archive-%1.mix").arg(QLatin1StringView(table.name)));
    const QByteArray tableBytes = writeTable(table.format, tableOf(table, table.entries)).value();
    const Result<QByteArray> bytes =
        createMixArchive({{0x00000001u, QByteArray(kArchiveBytes - tableBytes.size(), 'm')},
                          {mixEntryId(QByteArrayView("CONQUER.ENG")), tableBytes}});
    QFile file(archive);
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size()) {
        state.SkipWithError("the archive was not written");
        return;
    }
    file.close();
    const QString member = archive + QStringLiteral(":CONQUER.ENG");
    TableDocument fromArchive;
    TableDocument fromFile;
    measurePaired(
        state,
        [&] {
            if (fromArchive.load(member) || fromArchive.table().count() != table.entries)
                state.SkipWithError("the table did not load from the archive");
        },
        [&] {
            if (fromFile.load(loose) || fromFile.table().count() != table.entries)
                state.SkipWithError("the table did not load");
        });
}

// A Save as the editor makes it over the file it read: the check under the lock that no other program
// changed the file, the write, and the snapshot of what was written.
void documentSaveAgainstWrite(benchmark::State& state, const TableCase& table)
{
    const QString path = Files::instance().path(QStringLiteral("document-%1").arg(QLatin1StringView(table.name)));
    const QByteArray bytes = writeTable(table.format, tableOf(table, table.entries)).value();
    const QByteArray folder = QFile::encodeName(Files::instance().path(QString()));
    TableDocument document;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || (file.close(), document.load(path))) {
        state.SkipWithError("the table was not written");
        return;
    }
    measurePaired(
        state,
        [&] {
            if (document.save())
                state.SkipWithError("the table was not saved");
        },
        [&] { writeSyncRename(folder, bytes); });
}

// The bytes of a table against one copy of them into a new buffer.
void serialiseAgainstCopy(benchmark::State& state, const TableCase& table)
{
    const StringTable entries = tableOf(table, table.entries);
    const QByteArray bytes = writeTable(table.format, entries).value();
    measurePaired(
        state, [&] { benchmark::DoNotOptimize(writeTable(table.format, entries)); },
        [&] {
            QByteArray copy(bytes.size(), Qt::Uninitialized);
            std::memcpy(copy.data(), bytes.constData(), bytes.size());
            benchmark::DoNotOptimize(copy);
        });
}

double smallest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

void registerPaired(const std::string& name, void (*function)(benchmark::State&, const TableCase&),
                    const TableCase& table)
{
    benchmark::RegisterBenchmark((name + "/" + table.name).c_str(), function, table)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(kRepetitions)
        ->ComputeStatistics("min", smallest)
        ->ComputeStatistics("max", largest);
}

} // namespace

int main(int argc, char* argv[])
{
    for (const TableCase* table : {&kIngame, &kAdvanced, &kText}) {
        registerPaired("load_vs_read_and_scan", loadAgainstRead, *table);
        registerPaired("load_twice_the_entries_vs_half", loadTwiceTheEntries, *table);
        registerPaired("save_vs_write_fdatasync_rename", saveAgainstWrite, *table);
        registerPaired("serialise_vs_memcpy", serialiseAgainstCopy, *table);
    }
    registerPaired("load_vs_read_and_scan", loadAgainstRead, kLargestText);
    registerPaired("save_vs_write_fdatasync_rename", saveAgainstWrite, kLargestText);
    registerPaired("document_open_vs_read_and_scan", documentOpenAgainstRead, kLargestText);
    registerPaired("document_open_in_100MB_archive_vs_file", documentArchiveOpenAgainstLoose, kIngame);
    registerPaired("document_open_in_100MB_archive_vs_file", documentArchiveOpenAgainstLoose, kAdvanced);
    registerPaired("document_save_vs_write_fdatasync_rename", documentSaveAgainstWrite, kLargestText);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
