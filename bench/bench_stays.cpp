// The stay lists a user waits for: one day's clinic stays of a unit (the
// registration list) and a month's stays for the NFZ export, over a
// generated register. The full size is 1 million patients and 5 million
// stays; QEL_BENCH_STAYS_SCALE (default 0.2) shrinks both so that the data
// are made within a couple of minutes. The scale and the sizes are printed.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

double Scale() { return qel::bench::Scale("QEL_BENCH_STAYS_SCALE", 0.2); }

std::int64_t Patients() { return static_cast<std::int64_t>(1000000 * Scale()); }
std::int64_t Stays() { return Patients() * 5; }
constexpr int kUnits = 20;

using qel::bench::Numbers;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        for (int u = 1; u <= kUnits; ++u)
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'R')",
                            {qel::Variant(u), qel::Variant("Poradnia " + std::to_string(u))});
        // Made on the server by one statement each (numbers from a cross join
        // of digits): a client round trip per row would take longer than the
        // lists measured.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
                           "SELECT I, 'Nazwisko' || MOD(I, 5000), 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), "
                           "'Miasto ' || MOD(I, 400), 'Ulica ' || MOD(I, 900), MOD(I, 120) FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients())});
        // Five stays a patient over two years, one in ten a refused admission
        // (kind D), payers mostly NFZ.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_ROK, ZGL_DATA, "
                           "DOK_UBEZP_TYP_INSTYTUCJI) SELECT I, MOD(I, ?) + 1, IIF(MOD(I, 10) = 0, 'D', 'A'), "
                           "MOD(I, ?) + 1, 2023 + MOD(I, 2), DATEADD(MOD(I * 7, 730) DAY TO TIMESTAMP '2023-01-01 "
                           "08:00') + MOD(I, 600) / 1440.0, IIF(MOD(I, 7) = 0, 'P', 'N') FROM " +
                               Numbers(Stays()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients()), qel::Variant(kUnits), qel::Variant(Stays())});
        t.Commit();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("scale %.3g: %lld patients, %lld stays, %d units; made in %.1f s\n", Scale(), static_cast<long long>(Patients()),
                    static_cast<long long>(Stays()), kUnits, seconds);
        return made;
    }();
    return *db;
}

void BM_StaysOfADay(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmPobyty dm(system);
    long long rows = 0;
    int i = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject w;
        w.SetState("POBYTYREJESTRACJI");
        w.FieldByName("zaklad").SetAsInteger(i % kUnits + 1);
        w.FieldByName("DataRejestracji").SetAsDateTime(qel::EncodeDate(2024, 3, 4 + i % 20));
        dm.WykazPobytowOtworz(w);
        // What the grid shows first: the calculated columns of its rows.
        for (dm.WykazPobytow.First(); !dm.WykazPobytow.Eof(); dm.WykazPobytow.Next())
            benchmark::DoNotOptimize(dm.WykazPobytow.FieldByName("NazwImieAdres").AsString());
        rows += dm.WykazPobytow.RecordCount();
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["stays"] = static_cast<double>(Stays());
}
BENCHMARK(BM_StaysOfADay)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_StaysOfADay, 1000);

void BM_MonthForNfzExport(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmPobyty dm(system);
    long long rows = 0;
    int i = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject w;
        w.SetState("EKSPORTNFZ");
        w.FieldByName("data_pocz").SetAsDateTime(qel::EncodeDate(2024, 1 + i % 6, 1));
        w.FieldByName("data_kon").SetAsDateTime(qel::EncodeDate(2024, 1 + i % 6, 28));
        dm.WykazPobytowOtworz(w);
        rows += dm.WykazPobytow.RecordCount();
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["stays"] = static_cast<double>(Stays());
}
BENCHMARK(BM_MonthForNfzExport)->Unit(benchmark::kMillisecond)->Iterations(4);
QEL_BENCH_GOAL(BM_MonthForNfzExport, 30000);

} // namespace

QEL_BENCH_MAIN()
