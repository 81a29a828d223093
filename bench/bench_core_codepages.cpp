// Code-page conversions over 10 MB of Polish text, the size of a large
// import or export file.
#include "BenchReporter.h"
#include "QelCodePages.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 10 x 1,048,576 = 10,485,760 bytes, counted in UTF-8.
constexpr std::size_t kTextSize = 10u << 20;

// Made once and shared by both benchmarks. Only whole lines are added, so no two-byte letter is
// cut at the end; the text may pass kTextSize by less than one line, which the reserve allows for.
const std::string& PolishUtf8()
{
    static const std::string text = [] {
        const std::string line = "Zażółć gęślą jaźń; PCHNĄĆ W TĘ ŁÓDŹ JEŻA LUB OŚM SKRZYŃ FIG. 12,50 zł\r\n";
        std::string s;
        s.reserve(kTextSize + line.size());
        while (s.size() < kTextSize)
            s += line;
        return s;
    }();
    return text;
}

void BM_Utf8ToDos852AndBack(benchmark::State& state)
{
    const std::string& text = PolishUtf8();
    for (auto _ : state) {
        std::string dos = qel::FromUtf8(text, qel::kCodePageDos852);
        std::string back = qel::ToUtf8(dos, qel::kCodePageDos852);
        benchmark::DoNotOptimize(back.data());
    }
    // Each round converts there and back, yet only the UTF-8 input is counted, once.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToDos852AndBack)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_Utf8ToDos852AndBack, 50);

void BM_ConvertPolishLetters(benchmark::State& state)
{
    // Converted before the loop, so only the change between the two single-byte pages is timed.
    // The input is shorter than the UTF-8 text, as a Polish letter takes one byte here instead of
    // two.
    const std::string dos = qel::FromUtf8(PolishUtf8(), qel::kCodePageDos852);
    for (auto _ : state) {
        std::string win = qel::ConvertPolishLetters(dos, qel::kCodePageDos852, qel::kCodePageWindows1250);
        benchmark::DoNotOptimize(win.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(dos.size()));
}
BENCHMARK(BM_ConvertPolishLetters)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_ConvertPolishLetters, 50);

} // namespace

QEL_BENCH_MAIN()
