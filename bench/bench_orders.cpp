// The first free term over a year of duties of 50 doctors with 1 million
// bookings among 5 million orders (the booked duties fill from the start of
// the year, so the search has the bookings of some 16 700 full duties
// counted before the first with room), and one save of an order on that
// table; milliseconds per call.
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dGrafiki.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kDoctors = 50;
constexpr int kDays = 365;
constexpr int kOrders = 5000000;
constexpr int kBookings = 1000000;
constexpr int kPerDuty = 60;   // 08:00-18:00 by 10 minutes

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // Rows come from a table of the numbers 0-999, crossed with itself.
        {
            qel::Transaction ddl(made->Db());
            qel::ExecuteSql(ddl, "CREATE TABLE BENCH_N (I INTEGER NOT NULL)");
            ddl.Commit();
        }
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO BENCH_N (I) WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE "
                           "UNION ALL SELECT I + 1 FROM R WHERE I < 999) SELECT I FROM R");
        qel::ExecuteSql(t, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')");
        const std::string k = "(A.I * 1000 + B.I)";
        qel::ExecuteSql(t, "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                           "JEDNORAZOWO) SELECT " + k + " + 1, MOD(" + k + ", " + std::to_string(kDoctors) +
                           ") + 1, 1, 10, 'POR', DATEADD(" + k + " / " + std::to_string(kDoctors) +
                           " DAY TO TIMESTAMP '2026-01-01 08:00'), DATEADD(" + k + " / " + std::to_string(kDoctors) +
                           " * 24 + 10 HOUR TO TIMESTAMP '2026-01-01 08:00'), 10, 1 FROM BENCH_N A CROSS JOIN BENCH_N B "
                           "WHERE " + k + " < " + std::to_string(kDoctors * kDays));
        const std::string z = "(C.I * 1000000 + A.I * 1000 + B.I)";
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR) SELECT " + z + " + 1, MOD(" + z +
                           ", 200000) + 1, IIF(" + z + " < " + std::to_string(kBookings) + ", 'B', 'L'), IIF(" + z +
                           " < " + std::to_string(kBookings) + ", 'D', 'W'), IIF(" + z + " < " +
                           std::to_string(kBookings) + ", " + z + " / " + std::to_string(kPerDuty) +
                           " + 1, NULL) FROM BENCH_N C CROSS JOIN BENCH_N A CROSS JOIN BENCH_N B WHERE C.I < " +
                           std::to_string(kOrders / 1000000));
        t.Commit();
        qel::Transaction s(made->Db());
        qel::ExecuteSql(s, "ALTER SEQUENCE GEN_ZLECENIA RESTART WITH " + std::to_string(kOrders + 1));
        s.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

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
        zlecenia.ZleceniaOtworz(1 + (n++ * 7919) % kBookings);
        zlecenia.Zlecenia.Edit();
        zlecenia.Zlecenia.FieldByName("UWAGI").SetAsString("Pacjent potwierdził termin " + std::to_string(n));
        zlecenia.ZleceniaZapisz();
    }
}
BENCHMARK(BM_ZleceniaZapisz)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

QEL_BENCH_MAIN()
