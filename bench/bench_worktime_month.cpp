// A clinic of 20 persons with a year of duties generated from their
// schedules, a leave and a sickness a month each, and the worked hours copied
// from the duties no absence covers, with a year of holidays and bookings on
// the month shown. Milliseconds to open one person's month of duties with
// every calculated column (the booking load, the absence, the holiday), and to
// compute one person's monthly working-time summary.
#include "BenchGrafiki.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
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
        {
            qel::Transaction t(made->Db());
            auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
            qel::bench::GrafikiOsob(t, kOsoby);
            exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', "
                 "'U.UWP')");
            exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('CH', 'Zwolnienie lekarskie', "
                 "'C.311')");
            exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Pacjent', 'Jan')");
            exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, ZAKLAD) SELECT N.I + 101, 1, "
                 "N.I + 101, '2020-01-01', '2020-01-01', 10 FROM " + osoby);
            // Each month of each person: a leave on the 3rd to the 5th and a
            // sickness on the 17th to the 18th.
            const std::string m = qel::bench::Numbers(12);
            const std::string zMiesiacami = qel::bench::Numbers(kOsoby) + " CROSS JOIN " + m.substr(0, m.size() - 1) +
                                            "M WHERE N.I < " + std::to_string(kOsoby) + " AND M.I < 12";
            exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL, KOD_CHOROBY) "
                 "SELECT 100000 + N.I * 100 + M.I * 2, N.I + 101, N.I + 101, 'UW', DATEADD(M.I MONTH TO DATE "
                 "'2027-01-03'), DATEADD(M.I MONTH TO DATE '2027-01-05'), 3, '' FROM " + zMiesiacami);
            exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL, KOD_CHOROBY) "
                 "SELECT 100001 + N.I * 100 + M.I * 2, N.I + 101, N.I + 101, 'CH', DATEADD(M.I MONTH TO DATE "
                 "'2027-01-17'), DATEADD(M.I MONTH TO DATE '2027-01-18'), 2, '' FROM " + zMiesiacami);
            t.Commit();
        }
        qel::TdmSystem system(made->Db(), [] { return nullptr; });
        qel::TdmCzasPracy dm(system);
        for (int i = 0; i < kOsoby; ++i)
            for (int m = 1; m <= 12; ++m) {
                dm.DyzurUtworzDlaAngazu(101 + i, 101 + i, kRok, m);
                dm.Godz_pracyUtworzMiesiac(101 + i, 101 + i, kRok, m);
            }
        {
            // The month shown: two bookings on each duty of the first person.
            const std::string dwa = qel::bench::Numbers(2);
            qel::Transaction t(made->Db());
            qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) SELECT "
                               "D.KLUCZ * 2 + X.I, 1, 10, 'B', 'D', D.KLUCZ, D.DATA_OD FROM DYZUR D CROSS JOIN " +
                                   dwa.substr(0, dwa.size() - 1) + "X WHERE D.OSOBA = 101 AND D.DATA_OD >= '2027-03-01' "
                                   "AND D.DATA_OD < '2027-04-01' AND X.I < 2");
            t.Commit();
        }
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_MiesiacNaStronie(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    int wiersze = 0;
    std::string suma;
    for (auto _ : state) {
        // As the page opens it: a module of its own, the month, and every
        // row shown with its calculated columns.
        qel::TdmCzasPracy dm(system);
        dm.DyzurOtwarcie(101, 101, kRok, kMiesiac);
        wiersze = 0;
        for (dm.Dyzur.First(); !dm.Dyzur.Eof(); dm.Dyzur.Next()) {
            suma += dm.Dyzur.FieldByName("IloscPacjentow").AsString();
            suma += dm.Dyzur.FieldByName("OPIS_TYPU_NIEOBECNOSCI").AsString();
            suma += dm.Dyzur.FieldByName("OPIS_DNIA").AsString();
            ++wiersze;
        }
        benchmark::DoNotOptimize(suma);
    }
    state.counters["duties"] = wiersze;
    if (wiersze < 20)
        state.SkipWithError("too few duties");
}
BENCHMARK(BM_MiesiacNaStronie)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_MiesiacNaStronie, 300);

void BM_PodsumowanieMiesiaca(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmCzasPracy dm(system);
    for (auto _ : state)
        dm.ObliczCzas_pracy(101, 101, kRok, kMiesiac);
    state.counters["rows"] = dm.Czas_pracy.RecordCount();
    if (dm.Czas_pracy.RecordCount() < 20)
        state.SkipWithError("too few summary rows");
}
BENCHMARK(BM_PodsumowanieMiesiaca)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PodsumowanieMiesiaca, 500);

} // namespace

QEL_BENCH_MAIN()
