// Parsing and reading a large parameter text (about 1 MB): the size of the
// biggest dictionaries and variable texts loaded at login.
#include "BenchReporter.h"
#include "QelParamList.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// 1000 sections of 40 keys make 40,000 entries and, with the texts used below, 1,153,890 bytes.
constexpr int kSections = 1000;
constexpr int kKeys = 40;

const std::string& LargeText()
{
    static const std::string text = [] {
        std::string t;
        for (int s = 0; s < kSections; ++s) {
            t += "[Slownik" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < kKeys; ++k)
                t += "Kod" + std::to_string(k) + "=Opis pozycji numer " + std::to_string(k) + "\r\n";
        }
        return t;
    }();
    return text;
}

void BM_SetParamText(benchmark::State& state)
{
    const std::string& text = LargeText();
    for (auto _ : state) {
        // A new list each round means the text is always parsed into an empty one; creating and
        // destroying the list is timed as well.
        qel::TQelParamList list;
        list.SetParamText(text);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SetParamText)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_SetParamText, 10);

void BM_GetParamText(benchmark::State& state)
{
    // Parsed before the loop, so the figure covers only the writing of the text.
    const qel::TQelParamList list(LargeText());
    for (auto _ : state)
        benchmark::DoNotOptimize(list.GetParamText());
}
BENCHMARK(BM_GetParamText)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_GetParamText, 10);

// Keys spread over the whole text, in mixed letter case as callers write them.
void BM_ReadAsString(benchmark::State& state)
{
    const qel::TQelParamList list(LargeText());
    std::vector<std::pair<std::string, std::string>> keys;
    // The steps scatter the reads instead of walking the text in order: i = 3 gives section 1191 %
    // 1000 = 191 and key 21. 397 shares no factor with 1000, so the 64 sections all differ. The
    // text has "Slownik" and "Kod", so only a search that ignores letter case finds these.
    for (int i = 0; i < 64; ++i)
        keys.emplace_back("SLOWNIK" + std::to_string((i * 397) % kSections), "kod" + std::to_string((i * 7) % kKeys));
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the prepared pairs, which keeps the building of the key strings out of
        // the measured time.
        const auto& key = keys[i++ % keys.size()];
        benchmark::DoNotOptimize(list.ReadAsString(key.first, key.second, ""));
    }
}
BENCHMARK(BM_ReadAsString);
QEL_BENCH_GOAL(BM_ReadAsString, 0.1);

void BM_ReadMissingKey(benchmark::State& state)
{
    const qel::TQelParamList list(LargeText());
    // LargeText has no section "Brak", so every call takes the path of a missing entry and ends
    // with the default 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(list.ReadAsInteger("Brak", "Klucz", 0));
}
BENCHMARK(BM_ReadMissingKey);
QEL_BENCH_GOAL(BM_ReadMissingKey, 0.1);

} // namespace

QEL_BENCH_MAIN()
