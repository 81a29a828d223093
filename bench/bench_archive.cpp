// Restoring archived stays: 1 000 stays of kinds A and S, each with three
// clinic visits, two orders with their procedures, two NFZ services, medical
// record rows and a prescription; and one stay with 2 000 orders. Prints the
// stays restored per second and the seconds of the large stay.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "BenchPobyty.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "dArchiwum.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Measures the way back from the archive: Fill writes the stays into the archive database, and the
// benchmark restores them into a main database that gets no rows beforehand. Both are made anew in
// each pass, since a restore changes them. The session must be connected before the module is
// built on it, and the archive opened before its stays are listed. Two chrono spans feed the
// counters, one for the many small stays and one for the large stay.
constexpr int kStays = 1000;
constexpr int kLargeStay = 999999;
constexpr int kLargeOrders = 2000;

void Fill(qel::Connection& db)
{
    qel::Transaction t(db);
    auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
    // Even N.I gives kind A and odd kind S, so the kinds share the stays equally.
    qel::bench::FillStays(t, kStays, "IIF(MOD(N.I, 2) = 0, 'A', 'S')", true);
    // The large stay.
    exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (" + std::to_string(kLargeStay) +
         ", 1, 'S', TIMESTAMP '2018-06-01 08:00')");
    // Orders take keys 100001 to 102000; the next insert repeats the expression to give each of
    // them one procedure row.
    exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN) SELECT N.I + 100001, 1, " +
         std::to_string(kLargeStay) + ", 'B', 'W' FROM " + qel::bench::Numbers(kLargeOrders) + " WHERE N.I < " +
         std::to_string(kLargeOrders));
    exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) SELECT N.I + 100001, 1, 5 FROM " +
         qel::bench::Numbers(kLargeOrders) + " WHERE N.I < " + std::to_string(kLargeOrders));
    t.Commit();
    // Firebird does not refresh index selectivity as rows are inserted, so without this step
    // queries would be planned on outdated figures.
    qel::RecomputeIndexStatistics(db);
}

void BM_PrzywracaniePobytow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase main(qel::test::DbTarget::Embedded, options);
        qel::test::TempDatabase archive(qel::test::DbTarget::Embedded, options);
        Fill(archive.Db());
        qel::TdmDataBase session;
        session.Connect(main.Options());
        qel::TdmArchiwum module(session, archive.Options().database);
        module.OtwarcieArchiwum();
        // The list is read with the clock stopped. The large stay is dated 2018 and so falls
        // outside 2019, which keeps it out of the expected 1000 and lets it be timed apart.
        const auto stays = module.PobytyArchiwum(2019, 2019, 0);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        int restored = 0;
        for (std::int64_t s : stays)
            restored += module.PrzywrocPobyt(s, true) == qel::TdmArchiwum::Wynik::Przywrocono;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto large = std::chrono::steady_clock::now();
        module.PrzywrocPobyt(kLargeStay, true);
        const double largeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - large).count();

        if (restored != kStays)
            state.SkipWithError("not every stay was restored");
        state.counters["stays_per_second"] = restored / seconds;
        state.counters["large_stay_seconds"] = largeSeconds;
        std::printf("stays restored per second: %.1f; stay with %d orders: %.2f s\n", restored / seconds,
                    kLargeOrders, largeSeconds);
    }
}
BENCHMARK(BM_PrzywracaniePobytow)->Unit(benchmark::kSecond)->Iterations(1);
// The goal is in milliseconds although the report is in seconds: 60000 is 60 s.
QEL_BENCH_GOAL(BM_PrzywracaniePobytow, 60000);

} // namespace

QEL_BENCH_MAIN()
