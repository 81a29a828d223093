// The doctors' pools of paper-prescription numbers on the embedded
// database: a layout B number file of 2 000 blocks (twenty runs of 100
// neighbouring blocks of 50 numbers) read, merged and stored as pools in one
// transaction under the branch's lock row, and 1 000 numbers taken one by
// one from the doctor's twenty pools. Printed: the milliseconds of the
// import (goal: under 2 s) and per number taken (goal: under 5 ms).
#include "BenchReporter.h"
#include "PuleNumerowRecept.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace qel;

// Builds a 21-character number: "0107", the serial padded to 16 digits, then "8". Serial 51 gives
// 0107, 0000000000000051 and 8. The serial must not pass 16 digits, or the unsigned padding length
// would wrap; the largest one here is 100019.
std::string Nr(std::int64_t serial)
{
    std::string s = std::to_string(serial);
    return "0107" + std::string(16 - s.size(), '0') + s + "8";
}

// Run 0 covers the serials 1 to 5000 and run 1 starts at 5002. The missing 5001 keeps the two from
// being neighbours, so merging stops at the end of each run.
std::string Plik()
{
    std::string s = "<komunikat><wniosek liczba_bloczkow=\"2000\"><lekarz nr_prawa=\"1234567\" pesel=\"56071412365\"/>";
    for (int run = 0; run < 20; ++run)
        for (int b = 0; b < 100; ++b) {
            // A gap of one number between the runs.
            const std::int64_t od = 1 + run * 5001 + b * 50;
            s += "<bloczki nr_recepty_od=\"" + Nr(od) + "\" nr_recepty_do=\"" + Nr(od + 49) + "\"/>";
        }
    return s + "</wniosek></komunikat>";
}

struct Figures {
    double importMs = 0, perNumberMs = 0;
    int pools = 0, numbers = 0;
};
// Carries the figures from the benchmark to main. Each iteration overwrites them, so main prints
// those of the last one, or zeros if a filter left the benchmark out.
Figures& Results()
{
    static Figures f;
    return f;
}

double Ms(std::chrono::steady_clock::time_point a)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// Each iteration empties the pools, imports the file and takes 1000 numbers, with a separate clock
// for the last two parts.
void BM_PuleNumerow(benchmark::State& state)
{
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase db(test::DbTarget::Embedded, options);
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (7, 'Lekarska', 'Anna', "
                      "'1234567', 'L')");
        t.Commit();
    }
    std::unique_ptr<Transaction> work;
    TdmSystem system(db.Db(), [&work] { return work.get(); });
    TQelParamList variables("[Domyslne]\nKCh=07\n");
    ReceptyContext rc;
    rc.Variables = &variables;
    const std::string tekst = Plik();
    for (auto _ : state) {
        {
            Transaction t(db.Db());
            // Without this the second iteration would import the same blocks on top of the first
            // one's pools. It is committed on its own before t0, so the import time leaves it out.
            ExecuteSql(t, "DELETE FROM NUMERYRECEPT");
            t.Commit();
        }
        TdmRecepty dm(system, rc);
        TQelSqlProvider* p = system.NewProviders(1).front();
        TQelClientDataSet q;
        q.SetProvider(p);
        const auto t0 = std::chrono::steady_clock::now();
        // Must exist before the pools are opened, because the system reaches its transaction
        // through the callback on work.
        work = std::make_unique<Transaction>(db.Db());
        dm.NumeryReceptOtworz(0, 0);
        ZapiszPuleZPliku(dm, q, CzytajPlikNumerowRecept(tekst, "07"), 7);
        work->Commit();
        // With work empty the callback gives null again, so the numbers below are taken outside
        // the import's transaction.
        work.reset();
        Results().importMs = Ms(t0);
        Results().pools = dm.NumeryRecept.RecordCount();
        const auto t1 = std::chrono::steady_clock::now();
        int wziete = 0;
        for (int i = 0; i < 1000; ++i)
            if (dm.NumerRecepty(7, "07", "8") > 0)
                ++wziete;
        Results().perNumberMs = Ms(t1) / 1000;
        Results().numbers = wziete;
        // Detached before it is freed, as q outlives the provider by a few lines.
        q.SetProvider(nullptr);
        system.FreeProvider(p);
    }
}

} // namespace

BENCHMARK(BM_PuleNumerow)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_PuleNumerow, 5000);

// The names tie these goals to the PrintFigure calls in main.
QEL_BENCH_GOAL(number_pools_import, 2000);
QEL_BENCH_GOAL(number_pools_per_number, 5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figures& f = Results();
    std::printf("Importing a layout B file of 2000 blocks (%d pools made): %.0f ms (goal under 2000 ms)\n", f.pools,
                f.importMs);
    std::printf("Taking %d numbers from the doctor's pools: %.2f ms per number (goal under 5 ms)\n", f.numbers,
                f.perNumberMs);
    qel::bench::PrintFigure("number_pools_import", f.importMs);
    qel::bench::PrintFigure("number_pools_per_number", f.perNumberMs);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
