// The first free term on the large roster of the orders benchmarks: the free
// search, the free search with two devices of the person (each device full
// on 500 of the duties with room that come first, so the search passes over
// 1000 duties the devices reject) and the existence test; milliseconds per
// call. Every call's day is checked against the roster.
#include "BenchOrdersData.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dGrafiki.h"
#include "dSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The duty with room that comes first (its 40 bookings leave 20 places),
// then the first duty both devices have room on.
constexpr int kPierwszyZMiejscem = qel::bench::kBookings / qel::bench::kPerDuty + 1;
constexpr int kPelneAparatu = 500;

qel::TDateTime DzienDyzuru(int klucz)
{
    return qel::EncodeDate(2026, 1, 1) + (klucz - 1) / qel::bench::kDoctors;
}

// Device 1: one unit, 20-minute slots (30 places on a 10-hour duty); device
// 2: two units, 30-minute slots (40 places). Device 1 is full on the first
// 500 duties with room, device 2 on the 500 after them.
qel::test::TempDatabase& Database()
{
    static qel::test::TempDatabase& db = [] () -> qel::test::TempDatabase& {
        qel::test::TempDatabase& made = qel::bench::OrdersDatabase();
        qel::Transaction t(made.Db());
        qel::ExecuteSql(t, "INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC, LIMIT_W, JEDNORAZOWO, AKTYWNY) "
                           "VALUES (1, 'USG', 'Aparat USG', 1, 20, 1, 'T')");
        qel::ExecuteSql(t, "INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC, LIMIT_W, JEDNORAZOWO, AKTYWNY) "
                           "VALUES (2, 'EKG', 'Aparat EKG', 2, 30, 1, 'T')");
        const std::string n = "(A.I * 1000 + B.I)";
        const std::string p = std::to_string(kPierwszyZMiejscem), pelne = std::to_string(kPelneAparatu);
        // Reservations 0 .. 14 999 fill device 1 by 30 a duty; 15 000 .. 34 999 device 2 by 40.
        qel::ExecuteSql(t, "INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) SELECT " + n +
                           " + 1, IIF(" + n + " < 15000, 1, 2), IIF(" + n + " < 15000, " + p + " + " + n + " / 30, " +
                           p + " + " + pelne + " + (" + n + " - 15000) / 40), " + n +
                           " + 1, TIMESTAMP '2026-01-01 08:00' FROM BENCH_N A CROSS JOIN BENCH_N B WHERE " + n +
                           " < 35000");
        t.Commit();
        qel::RecomputeIndexStatistics(made.Db());
        return made;
    }();
    return db;
}

struct Przypadek {
    bool test;
    bool aparaty;
    qel::TDateTime dzien;
};

void Szukaj(benchmark::State& state, const Przypadek& c)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmGrafiki grafiki(system);
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("ZakladGrafiku").SetAsInteger(10);
    const std::vector<qel::TOpisAparatu> aparaty = {qel::TOpisAparatu{1, "Aparat USG", 1, 1, 20},
                                                    qel::TOpisAparatu{2, "Aparat EKG", 2, 1, 30}};
    qel::TDateTime found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = grafiki.PierwszaWolna(warunki, qel::EncodeDate(2026, 1, 1), c.test,
                                                               c.aparaty ? &aparaty : nullptr));
    if (found != c.dzien)
        state.SkipWithError(("wrong day " + qel::FormatDateTime("yyyy-mm-dd", found)).c_str());
}

void BM_PierwszaWolnaWolna(benchmark::State& state)
{
    Szukaj(state, {false, false, DzienDyzuru(kPierwszyZMiejscem)});
}
BENCHMARK(BM_PierwszaWolnaWolna)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PierwszaWolnaWolna, 200);

void BM_PierwszaWolnaZAparatami(benchmark::State& state)
{
    Szukaj(state, {false, true, DzienDyzuru(kPierwszyZMiejscem + 2 * kPelneAparatu)});
}
BENCHMARK(BM_PierwszaWolnaZAparatami)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PierwszaWolnaZAparatami, 200);

void BM_PierwszaWolnaTestIstnienia(benchmark::State& state)
{
    Szukaj(state, {true, false, qel::EncodeDate(2026, 1, 1)});
}
BENCHMARK(BM_PierwszaWolnaTestIstnienia)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PierwszaWolnaTestIstnienia, 200);

} // namespace

QEL_BENCH_MAIN()
