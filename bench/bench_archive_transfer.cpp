// Moving a closed year to the archive: 1 000 outpatient stays, each with
// three clinic visits, two orders with their procedures, two NFZ services,
// medical record rows and a prescription. Prints the stays moved per second.
#include "BenchPobyty.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "dArchiwum.h"
#include "dDataBase.h"
#include "dDoArchiwum.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kStays = 1000;

void BM_PrzenoszenieDoArchiwum(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase main(qel::test::DbTarget::Embedded, options);
        qel::test::TempDatabase archive(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction t(main.Db());
            qel::bench::FillStays(t, kStays, "'A'", false);
            t.Commit();
        }
        qel::RecomputeIndexStatistics(main.Db());
        qel::TdmDataBase session;
        session.Connect(main.Options());
        qel::TdmArchiwum module(session, archive.Options().database);
        module.OtwarcieArchiwum();
        qel::TPrzenoszenieDoArchiwum run(session, module);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        run.Wykonaj(2019, 2019, 2026);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        const int moved = run.Liczniki().przeniesiono;
        if (moved != kStays)
            state.SkipWithError("not every stay was moved");
        state.counters["stays_per_second"] = moved / seconds;
        std::printf("stays moved to the archive per second: %.1f (goal: 20)\n", moved / seconds);
    }
}
BENCHMARK(BM_PrzenoszenieDoArchiwum)->Unit(benchmark::kSecond)->Iterations(1);
// 20 stays a second: 50 s for the 1 000.
QEL_BENCH_GOAL(BM_PrzenoszenieDoArchiwum, 50000);

} // namespace

QEL_BENCH_MAIN()
