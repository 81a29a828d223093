// The first free term over a year of duties of 50 doctors with 1 million
// bookings among 5 million orders (the booked duties fill from the start of
// the year, so the search has the bookings of some 16 700 full duties
// counted before the first with room), and one save of an order on that
// table; milliseconds per call.
#include "BenchOrdersData.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "dGrafiki.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {


qel::test::TempDatabase& Database() { return qel::bench::OrdersDatabase(); }

void BM_PierwszaWolna(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmGrafiki grafiki(system);
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("ZakladGrafiku").SetAsInteger(10);
    qel::TDateTime found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = grafiki.PierwszaWolna(warunki, qel::EncodeDate(2026, 1, 1), false, nullptr));
    if (found == 0)
        state.SkipWithError("no free duty found");
}
BENCHMARK(BM_PierwszaWolna)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PierwszaWolna, 200);

void BM_ZleceniaZapisz(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmZlecenia zlecenia(system);
    int n = 0;
    for (auto _ : state) {
        zlecenia.ZleceniaOtworz(1 + (n++ * 7919) % qel::bench::Bookings());
        zlecenia.Zlecenia.Edit();
        zlecenia.Zlecenia.FieldByName("UWAGI").SetAsString("Pacjent potwierdził termin " + std::to_string(n));
        zlecenia.ZleceniaZapisz();
    }
}
BENCHMARK(BM_ZleceniaZapisz)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_ZleceniaZapisz, 100);

} // namespace

QEL_BENCH_MAIN()
