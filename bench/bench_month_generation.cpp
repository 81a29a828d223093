// A month of duties generated from schedules for a clinic of 20 persons, each
// with a standard week and an odd-week row, five of them under two versions
// of their employment, with a year of holidays. Milliseconds to generate and
// apply one person's month, and the month of all 20.
#include "BenchGrafiki.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "dCzasPracy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kOsoby = 20;
constexpr int kRok = 2027;
constexpr int kMiesiac = 3;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string osoby = qel::bench::Numbers(kOsoby) + " WHERE N.I < " + std::to_string(kOsoby);
        qel::Transaction t(made->Db());
        auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
        qel::bench::GrafikiOsob(t, kOsoby);
        exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, KON_ANGAZU, ZAKLAD) SELECT N.I + 101, "
             "1, N.I + 101, '2020-01-01', '2020-01-01', CASE WHEN N.I < 5 THEN DATE '2027-03-14' END, 10 FROM " +
             osoby);
        exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, ZAKLAD) SELECT N.I + 101, 2, "
             "N.I + 101, '2020-01-01', '2027-03-15', 10 FROM " + qel::bench::Numbers(5) + " WHERE N.I < 5");
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void UsunDyzury(qel::test::TempDatabase& db)
{
    qel::Transaction t(db.Db());
    qel::ExecuteSql(t, "DELETE FROM DYZUR");
    t.Commit();
}

void BM_MiesiacJednejOsoby(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmCzasPracy dm(system);
    for (auto _ : state) {
        state.PauseTiming();
        UsunDyzury(db);
        state.ResumeTiming();
        dm.DyzurUtworzDlaAngazu(101, 101, kRok, kMiesiac);
    }
    // 23 working days, the odd weeks with an afternoon duty, no holiday on a
    // working day but Easter Monday.
    state.counters["duties"] = dm.Dyzur.RecordCount();
    if (dm.Dyzur.RecordCount() < 20)
        state.SkipWithError("too few duties");
}
BENCHMARK(BM_MiesiacJednejOsoby)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_MiesiacJednejOsoby, 300);

void BM_Miesiac20Osob(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmCzasPracy dm(system);
    int dyzury = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UsunDyzury(db);
        dyzury = 0;
        state.ResumeTiming();
        for (int i = 0; i < kOsoby; ++i) {
            dm.DyzurUtworzDlaAngazu(101 + i, 101 + i, kRok, kMiesiac);
            dyzury += dm.Dyzur.RecordCount();
        }
    }
    state.counters["duties"] = dyzury;
}
BENCHMARK(BM_Miesiac20Osob)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_Miesiac20Osob, 5000);

} // namespace

QEL_BENCH_MAIN()
