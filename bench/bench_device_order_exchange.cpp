// Sending the orders a doctor sends: 50 orders built, signed, zipped and sent
// to the loopback NFZ broker over HTTPS (a login, an executeService and a
// logout each), the order rows and their log rows written. The figure is the
// milliseconds per exchange (goal: under 300 ms).
#include "BenchZleceniaWyrMed.h"

BENCHMARK(BM_ZleceniaWyslane)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

QEL_BENCH_GOAL(BM_ZleceniaWyslane, 300);

QEL_BENCH_MAIN()
