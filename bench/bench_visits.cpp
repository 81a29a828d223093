// What a user waits for when an office visit is saved: the visit with two
// services given under it, and the summary of the patient's previous visit
// that the office shows next, over a generated register. The full size is
// 1 million patients and 5 million visits; QEL_BENCH_VISITS_SCALE (default
// 0.2) shrinks both so that the data are made within a few minutes. The
// scale and the sizes are printed with the figures.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

double Scale() { return qel::bench::Scale("QEL_BENCH_VISITS_SCALE", 0.2); }

std::int64_t Patients() { return static_cast<std::int64_t>(1000000 * Scale()); }
std::int64_t Visits() { return Patients() * 5; }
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
        for (int o = 1; o <= 50; ++o)
            qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Jan')",
                            {qel::Variant(100 + o), qel::Variant("Lekarz " + std::to_string(o))});
        qel::ExecuteSql(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (1, 'P1', 'K1')");
        // Made on the server by one statement each: a client round trip per
        // row would take longer than what is measured.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) SELECT I, 'Nazwisko' || MOD(I, 5000), "
                           "'Imie' || MOD(I, 300), LPAD(I, 11, '0') FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients())});
        // Five visits a patient over two years, each in a stay of its own,
        // NFZ-numbered per year and unit, one in seven paid.
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, NUMER_NFZ, "
                           "PRZ_DATA, PRZ_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI, CHOROBAZAS1, DANE) SELECT I, I, 1, "
                           "MOD(I, ?) + 1, MOD(I, ?) + 1, 2023 + MOD(I, 2), I, IIF(MOD(I, 7) = 0, NULL, I), "
                           "DATEADD(MOD(I * 7, 700) DAY TO TIMESTAMP '2023-01-01 08:00'), MOD(I, 50) + 101, "
                           "IIF(MOD(I, 7) = 0, 'P', 'N'), 'J06', '[Inne.Zalecenia]' || ASCII_CHAR(13) || "
                           "ASCII_CHAR(10) || 'Odpoczynek' FROM " +
                               Numbers(Visits()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients()), qel::Variant(kUnits), qel::Variant(Visits())});
        qel::ExecuteSql(t, "ALTER SEQUENCE GEN_POBYTY RESTART WITH " + std::to_string(Visits() + 10));
        t.Commit();
        qel::bench::IndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("scale %.3g: %lld patients, %lld visits, %d units; made in %.1f s\n", Scale(),
                    static_cast<long long>(Patients()), static_cast<long long>(Visits()), kUnits, seconds);
        return made;
    }();
    return *db;
}

// A new NFZ visit of a patient with earlier visits, saved, then two
// services under it, each saved as the office does.
void BM_SaveVisitWithTwoServices(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRuchPrzychodni visits(system);
    qel::TdmSwiadczeniaPacjenta services(system);
    // New stays on from the last run's (the program measures twice).
    static std::int64_t pobyt = Visits() + 1000;
    int i = 0;
    for (auto _ : state) {
        const std::int64_t pacjent = (i * 7919) % Patients() + 1;
        const int zaklad = static_cast<int>(pacjent % kUnits) + 1;
        const qel::TDateTime data = qel::EncodeDate(2024, 12, 1) + 9.0 / 24;
        ++pobyt;
        visits.RuchPrzychodniOtworz(pobyt, zaklad, 1, false);
        visits.RuchPrzychodni.Append();
        auto& v = visits.RuchPrzychodni;
        v.FieldByName("POBYT").SetAsInteger(pobyt);
        v.FieldByName("WIZYTA").SetAsInteger(1);
        v.FieldByName("PACJENT").SetAsInteger(pacjent);
        v.FieldByName("ZAKLAD").SetAsInteger(zaklad);
        v.FieldByName("ROK").SetAsInteger(2024);
        v.FieldByName("NUMER").SetAsInteger(pobyt);
        v.FieldByName("PRZ_DATA").SetAsDateTime(data);
        v.FieldByName("PRZ_OSOBA").SetAsInteger(i % 50 + 101);
        v.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        v.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("O");
        v.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("01");
        v.FieldByName("CHOROBAZAS1").SetAsString("J06");
        visits.RuchPrzychodniZapisz();
        qel::TQelOpenDataObject o;
        o.FieldByName("pacjent").SetAsInteger(pacjent);
        o.FieldByName("pobyt").SetAsInteger(pobyt);
        o.FieldByName("wizyta").SetAsInteger(1);
        o.FieldByName("zaklad").SetAsInteger(zaklad);
        services.SwiadczeniaPacjentaOtworz(pacjent, pobyt, zaklad, 1);
        for (int s = 0; s < 2; ++s) {
            services.SwiadczeniaPacjentaUtworz(o, 1, 0, 0, 0, 10, "", "", data, data, "P");
            services.SwiadczeniaZapisz();
        }
        ++i;
    }
    state.counters["visits"] = static_cast<double>(Visits());
    state.counters["patients"] = static_cast<double>(Patients());
}
BENCHMARK(BM_SaveVisitWithTwoServices)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_SaveVisitWithTwoServices, 100);

// The summary of the previous visit of a patient with five earlier ones.
void BM_PreviousVisitSummary(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRuchPrzychodni visits(system);
    int i = 0;
    for (auto _ : state) {
        // A visit of the second year: its patient had earlier ones in the unit.
        const std::int64_t id = Visits() - (i * 104729) % (Visits() / 2);
        visits.RuchPrzychodniOtworz(id);
        visits.PobierzDanePoprzedniejWizyty();
        benchmark::DoNotOptimize(visits.PoprzRuchPrzychMemo.FieldByName("PoprzWizyta").AsString());
        ++i;
    }
    state.counters["visits"] = static_cast<double>(Visits());
    state.counters["patients"] = static_cast<double>(Patients());
}
BENCHMARK(BM_PreviousVisitSummary)->Unit(benchmark::kMillisecond)->Iterations(50);
QEL_BENCH_GOAL(BM_PreviousVisitSummary, 20);

} // namespace

QEL_BENCH_MAIN_OVER_STATISTICS()
