// Builds and serialises a service report of 15 000 services through the
// SWX 8.7 binding; reports the time, the text size and the peak memory.
#include "BenchReporter.h"
#include "swx_report_build.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_SwxBuildAndSerialise15000Services(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string xml = swxbench::BuildReport();
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.data());
    }
    state.counters["services"] = swxbench::kServices;
    state.counters["xml_bytes"] = static_cast<double>(bytes);
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_SwxBuildAndSerialise15000Services)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_SwxBuildAndSerialise15000Services, 10000);

} // namespace

QEL_BENCH_MAIN()
