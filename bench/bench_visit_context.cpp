// What the office waits for in the visit controller: binding a patient whose
// visit of the day exists (the visit, stay and examination record opened in
// their modules), creating the day's visit and saving it with its stay and
// examination record, over a generated register. The full size is 1 million
// patients and 5 million visits; QEL_BENCH_VISIT_CONTEXT_SCALE (default 0.2)
// shrinks both so that the data are made within a few minutes. The scale
// and the sizes are printed with the figures, in milliseconds.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

double Scale() { return qel::bench::Scale("QEL_BENCH_VISIT_CONTEXT_SCALE", 0.2); }

std::int64_t Patients() { return static_cast<std::int64_t>(1000000 * Scale()); }
std::int64_t Visits() { return Patients() * 5; }
constexpr int kUnits = 20;
const qel::TDateTime kToday = qel::EncodeDate(2024, 12, 2);
const qel::TDateTime kNow = kToday + 10.0 / 24;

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
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'P')",
                            {qel::Variant(u), qel::Variant("Gabinet " + std::to_string(u))});
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (101, 'Lekarz', 'Jan')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) SELECT I, 'Nazwisko' || "
                           "MOD(I, 5000), 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), '07' FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients())});
        // Five visits a patient over two years, each in an outpatient stay
        // of its own; the last day holds the visits of every fifth patient.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) SELECT I, "
                           "MOD(I, ?) + 1, 'A', DATEADD(MOD(I * 7, 700) DAY TO TIMESTAMP '2023-01-03 08:00'), 2023, "
                           "MOD(I, ?) + 1 FROM " +
                               Numbers(Visits()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients()), qel::Variant(kUnits), qel::Variant(Visits())});
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                           "PRZ_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI, CHOROBAZAS1) SELECT P.KLUCZ, P.KLUCZ, 1, P.PACJENT, "
                           "P.ZGL_ZAKLAD, 2023, P.KLUCZ, P.ZGL_DATA, 101, 'N', 'J06' FROM POBYTY P");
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

struct Office {
    explicit Office(qel::test::TempDatabase& db)
        : system(db.Db(), [this] { return work.get(); })
    {
        qel::KontekstWizyty k;
        k.Variables = &variables;
        k.Zegar = [] { return kNow; };
        object = std::make_unique<qel::TobjPrzychodni>(system, k);
        object->SetState("DOZODORLEKARSKI");
        object->SetOsoba(101);
        object->FieldByName("DataPrzyjecia").SetValue(qel::Variant::FromDateTime(kToday));
        object->FieldByName("OsobaPrzyjmujaca").SetAsInteger(101);
        object->UstawBadanie(std::make_unique<qel::TdmHistoria>(system));
    }
    void Unit(int u)
    {
        if (object->Zaklad() != u) {
            object->SetZaklad(u);
            object->FieldByName("Dozodor").SetAsInteger(u);
        }
    }
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system;
    qel::TQelParamList variables;
    std::unique_ptr<qel::TobjPrzychodni> object;
};

// A patient whose visit of the day exists: found and opened with its stay
// and examination record.
void BM_PacjentDozodoru(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    Office office(db);
    // Today's visits to find, written once.
    {
        qel::Transaction t(db.Db());
        qel::ExecuteSql(t, "UPDATE RUCHPRZYCHODNI SET PRZ_DATA = ? WHERE ID_NFZ BETWEEN 1 AND 2000",
                        {qel::Variant::FromDateTime(kToday + 9.0 / 24)});
        t.Commit();
    }
    int i = 0;
    for (auto _ : state) {
        const std::int64_t visit = (i++ * 37) % 2000 + 1;
        const std::int64_t pacjent = visit % Patients() + 1;
        office.Unit(static_cast<int>(visit % kUnits) + 1);
        office.object->PacjentDozodoru(pacjent, 0, 0, 0, 0, false);
        benchmark::DoNotOptimize(office.object->Wizyta());
    }
}

// The day's visit created (stay, visit and examination record left new).
void BM_UtworzWizyteDozodoru(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    Office office(db);
    int i = 0;
    for (auto _ : state) {
        const std::int64_t pacjent = (i++ * 7919) % Patients() + 1;
        office.Unit(static_cast<int>(pacjent % kUnits) + 1);
        office.object->UtworzWizyteDozodoru(pacjent, true, 0, 0, false);
        state.PauseTiming();
        office.object->ZamknijWszystko(true);
        state.ResumeTiming();
    }
}

// The new visit saved with its stay and examination record in one
// transaction.
void BM_ZapiszPobytDozodoru(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    Office office(db);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::int64_t pacjent = (i++ * 104729) % Patients() + 1;
        office.Unit(static_cast<int>(pacjent % kUnits) + 1);
        office.object->UtworzWizyteDozodoru(pacjent, true, 0, 0, false);
        state.ResumeTiming();
        office.object->ZapiszPobytDozodoru(true);
        state.PauseTiming();
        office.object->ZamknijWszystko(true);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PacjentDozodoru)->Unit(benchmark::kMillisecond)->Iterations(200);
QEL_BENCH_GOAL(BM_PacjentDozodoru, 50);
BENCHMARK(BM_UtworzWizyteDozodoru)->Unit(benchmark::kMillisecond)->Iterations(200);
QEL_BENCH_GOAL(BM_UtworzWizyteDozodoru, 100);
BENCHMARK(BM_ZapiszPobytDozodoru)->Unit(benchmark::kMillisecond)->Iterations(200);
QEL_BENCH_GOAL(BM_ZapiszPobytDozodoru, 100);

QEL_BENCH_MAIN_OVER_STATISTICS()
