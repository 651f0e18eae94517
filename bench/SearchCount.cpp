#include "text/EntryMatcher.h"
#include "table/Limits.h"
#include "table/StringTable.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <chrono>
#include <string>
#include <string_view>

using namespace quorvel;

namespace {

// The table sizes of the measurements: the list's limit, entries of a typical and of a long line.
constexpr int kTableEntries = kMaxListEntries;
constexpr int kPlainEntryLength = 40;
constexpr int kLongEntryLength = 200;

// A pasted paragraph: a word without wildcards, too long to be searched in small folded chunks, against
// lines of a text file several times its length that hold it nearly but not quite.
constexpr int kLongWordLength = 2000;
constexpr int kLongLineEntries = 100;
constexpr int kLongLineLength = 4 * kLongWordLength;

constexpr char kPlainWord[] = "Tank";
constexpr char kHostileWord[] = "a*a*a*a*a*a*a*a*b";
constexpr char kHostileBaselineWord[] = "aaaaaaaab";

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Words of mixed case; "Tank" is in about half the entries, "tank" in none.
const StringTable& plainTable()
{
    static const StringTable table = [] {
        static constexpr std::string_view kWords[] = {"the ",   "Heavy ", "unit ", "is ", "ready ", "BUILDING ",
                                                      "Power ", "plant ", "Tank ", "of ", "Allies "};
        QRandomGenerator random(1);
        StringTable built;
        for (int i = 0; i < kTableEntries; ++i) {
            QByteArray entry;
            while (entry.size() < kPlainEntryLength) {
                const std::string_view word = kWords[random.bounded(int(std::size(kWords)))];
                entry.append(word.data(), static_cast<qsizetype>(word.size()));
            }
            entry.truncate(kPlainEntryLength);
            built.append(entry);
        }
        return built;
    }();
    return table;
}

const StringTable& allATable()
{
    static const StringTable table = [] {
        StringTable built;
        for (int i = 0; i < kTableEntries; ++i)
            built.append(QByteArray(kLongEntryLength, 'a'));
        return built;
    }();
    return table;
}

const StringTable& longLineTable()
{
    static const StringTable table = [] {
        StringTable built;
        for (int i = 0; i < kLongLineEntries; ++i)
            built.append(QByteArray(kLongLineLength, 'A'));
        return built;
    }();
    return table;
}

const QByteArray& longWord()
{
    static const QByteArray word = QByteArray(kLongWordLength - 1, 'a') + 'b';
    return word;
}

void countWithMatcher(benchmark::State& state, const StringTable& table, const char* word, bool matchCase)
{
    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase);
    if (!matcher) {
        state.SkipWithError("invalid word");
        return;
    }
    const EntryMatcher& prepared = matcher.value();
    for (auto _ : state) {
        int count = 0;
        for (const QByteArray& entry : table.entries())
            count += prepared.matches(entry) ? 1 : 0;
        benchmark::DoNotOptimize(count);
        state.counters["matches"] = count;
    }
    state.SetItemsProcessed(state.iterations() * table.count());
}

void countWithFind(benchmark::State& state, const StringTable& table, std::string_view word)
{
    for (auto _ : state) {
        int count = 0;
        for (const QByteArray& entry : table.entries())
            count += view(entry).find(word) != std::string_view::npos ? 1 : 0;
        benchmark::DoNotOptimize(count);
        state.counters["matches"] = count;
    }
    state.SetItemsProcessed(state.iterations() * table.count());
}

void BM_CountPlainWord_Baseline(benchmark::State& state)
{
    countWithFind(state, plainTable(), kPlainWord);
}

void BM_CountPlainWord_MatchCase(benchmark::State& state)
{
    countWithMatcher(state, plainTable(), kPlainWord, true);
}

void BM_CountPlainWord_AnyCase(benchmark::State& state)
{
    countWithMatcher(state, plainTable(), kPlainWord, false);
}

void BM_CountHostileWord_Baseline(benchmark::State& state)
{
    countWithFind(state, allATable(), kHostileBaselineWord);
}

void BM_CountHostileWord_MatchCase(benchmark::State& state)
{
    countWithMatcher(state, allATable(), kHostileWord, true);
}

void BM_CountHostileWord_AnyCase(benchmark::State& state)
{
    countWithMatcher(state, allATable(), kHostileWord, false);
}

// Words of up to 64 characters whose common letters come before the one that fails, over the entries of
// 200 'a': each against the one-character word "b" with the same case setting over the same entries, the two
// timed in turn in every iteration so that their ratio (the counter to_b) holds on a shared machine; the
// time shown is the word's.
const char* wordOfFamily(int family)
{
    static const QByteArray kWords[] = {
        QByteArray("b"),
        QByteArray(63, 'a') + "b",
        QByteArray(61, 'a') + "[b]",
        "*" + QByteArray(62, 'a') + "b",
        QByteArray(100, 'a') + "[b]",
        "*" + QByteArray(150, 'a') + "b",
    };
    return kWords[family].constData();
}

int countMatches(const EntryMatcher& matcher, const StringTable& table)
{
    int count = 0;
    for (const QByteArray& entry : table.entries())
        count += matcher.matches(entry) ? 1 : 0;
    return count;
}

void BM_CountWordOverA(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const bool matchCase = state.range(1) != 0;
    const char* word = wordOfFamily(static_cast<int>(state.range(0)));
    const Result<EntryMatcher> matcher = EntryMatcher::compile(word, matchCase);
    const Result<EntryMatcher> baseline = EntryMatcher::compile(wordOfFamily(0), matchCase);
    if (!matcher || !baseline) {
        state.SkipWithError("invalid word");
        return;
    }
    const StringTable& table = allATable();
    double wordSeconds = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(countMatches(baseline.value(), table));
        baselineSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        const int count = countMatches(matcher.value(), table);
        benchmark::DoNotOptimize(count);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        wordSeconds += seconds;
        state.SetIterationTime(seconds);
        state.counters["matches"] = count;
    }
    state.counters["b_us"] = 1e6 * baselineSeconds / double(state.iterations());
    state.counters["to_b"] = wordSeconds / baselineSeconds;
    state.SetItemsProcessed(state.iterations() * table.count());
    state.SetLabel(std::string(word).substr(0, 8) + "...");
}

// One entry of 4 MB ("ab" over and over) and a word of 2000 characters with wildcards that fits, and fails,
// at every other place deep inside: the search stays linear in entry length x word length / 64.
constexpr int kHugeEntryBytes = 4 * 1024 * 1024;

const StringTable& hugeEntryTable()
{
    static const StringTable table = [] {
        StringTable built;
        built.append(QByteArray("ab").repeated(kHugeEntryBytes / 2));
        return built;
    }();
    return table;
}

void BM_CountDeepFailingWordInHugeEntry(benchmark::State& state)
{
    static const QByteArray word = QByteArray("a?").repeated(kLongWordLength / 2 - 2) + "[!a]b";
    countWithMatcher(state, hugeEntryTable(), word.constData(), state.range(0) != 0);
}

// Its baseline: a find of a word of the same length that is not there, with the same first letters.
void BM_CountDeepFailingWordInHugeEntry_Baseline(benchmark::State& state)
{
    static const QByteArray word = QByteArray("ab").repeated(kLongWordLength / 2 - 1) + "bb";
    countWithFind(state, hugeEntryTable(), std::string_view(word.constData(), std::size_t(word.size())));
}

void BM_CountLongWord_AnyCase(benchmark::State& state)
{
    countWithMatcher(state, longLineTable(), longWord().constData(), false);
}

} // namespace

BENCHMARK(BM_CountPlainWord_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountPlainWord_MatchCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountPlainWord_AnyCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountHostileWord_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountHostileWord_MatchCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountHostileWord_AnyCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountLongWord_AnyCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountDeepFailingWordInHugeEntry)->Arg(1)->Arg(0)->ArgName("matchCase")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountDeepFailingWordInHugeEntry_Baseline)->Unit(benchmark::kMillisecond);
// Arguments: the word (0 is the one-character baseline "b"; 1 to 3 are 64 characters; 4 and 5 longer),
// match case (1) or not (0).
BENCHMARK(BM_CountWordOverA)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
