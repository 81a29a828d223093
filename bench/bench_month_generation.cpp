// A month of duties generated from schedules for a clinic of 20 persons, each
// with a standard week and an odd-week row, five of them under two versions
// of their employment, with a year of holidays. Milliseconds to generate and
// apply one person's month, and the month of all 20.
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
        exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (10, 'Poradnia', 'P', 'T', 'T')");
        exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (1, 'Standardowy', 'D')");
        exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (2, 'Nieparzysty', 'N')");
        exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) SELECT N.I + 101, 'Lekarz' || N.I, 'Imie', "
             "'L', 'T' FROM " + osoby);
        // Person 101 + i: schedule 1000 + i with week rows 2000 + i (standard)
        // and 3000 + i (odd weeks), employment 101 + i.
        exec("INSERT INTO GRAFIK (KLUCZ, NAZWA, INDYWIDUALNY) SELECT N.I + 1000, 'Grafik ' || N.I, 1 FROM " + osoby);
        exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) SELECT N.I + 2000, N.I + 1000, 1 FROM " +
             osoby);
        exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) SELECT N.I + 3000, N.I + 1000, 2 FROM " +
             osoby);
        for (int dzien = 1; dzien <= 5; ++dzien) {
            const std::string d = std::to_string(dzien);
            exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, LIMIT_W, JEDNORAZOWO) "
                 "SELECT N.I + 2000, " + d + ", '08:00', '06:00', 'POR', 15, 1 FROM " + osoby);
            exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, LIMIT_W, JEDNORAZOWO) "
                 "SELECT N.I + 3000, " + d + ", '08:00', '06:00', 'POR', 15, 1 FROM " + osoby);
            exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, LIMIT_W, JEDNORAZOWO) "
                 "SELECT N.I + 3000, " + d + ", '15:00', '03:00', 'POR', 20, 1 FROM " + osoby);
        }
        exec("INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) SELECT N.I + 1000, N.I + 101, N.I + 101 FROM " + osoby);
        exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, KON_ANGAZU, ZAKLAD) SELECT N.I + 101, "
             "1, N.I + 101, '2020-01-01', '2020-01-01', CASE WHEN N.I < 5 THEN DATE '2027-03-14' END, 10 FROM " +
             osoby);
        exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, ZAKLAD) SELECT N.I + 101, 2, "
             "N.I + 101, '2020-01-01', '2027-03-15', 10 FROM " + qel::bench::Numbers(5) + " WHERE N.I < 5");
        for (const char* day : {"2027-01-01", "2027-01-06", "2027-03-28", "2027-03-29", "2027-05-01", "2027-05-03",
                                "2027-05-16", "2027-05-27", "2027-08-15", "2027-11-01", "2027-11-11", "2027-12-25",
                                "2027-12-26"})
            exec(std::string("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('") + day + "', 'S', 'Święto')");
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
