// Building and signing the orders a doctor sends: 100 orders of a monthly
// device with four criteria, each built from the database rows, checked and
// signed (XAdES) with the PKCS#12 certificate stored for the logged-in user,
// reloaded for every order as the sending does. The figure is the
// milliseconds per document (goal: under 100 ms).
#include "BenchZleceniaWyrMed.h"

BENCHMARK(BM_ZleceniaPodpisane)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

QEL_BENCH_GOAL(BM_ZleceniaPodpisane, 100);

QEL_BENCH_MAIN()
