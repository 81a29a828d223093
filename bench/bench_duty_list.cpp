// The duty list of a month for a clinic of 20 doctors: a year of daily
// duties (08:00-14:00 by 10 minutes) over 300 000 orders, most of them
// booked on the duties, with absences and holidays among them. Milliseconds
// to open the list of March with every computed field.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dGrafiki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kDoctors = 20;
constexpr int kDays = 365;
constexpr int kOrders = 300000;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string doctors = std::to_string(kDoctors), duties = std::to_string(kDoctors * kDays);
        qel::Transaction t(made->Db());
        auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
        exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'P')");
        exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop', 'U.1')");
        exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, KOLEJKI_OCZ) SELECT N.I + 10, 'Poradnia ' || N.I, 'P', 'T' "
             "FROM " + qel::bench::Numbers(4) + " WHERE N.I < 4");
        exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) SELECT N.I + 101, 'Lekarz' || N.I, 'Imie', "
             "'L', 'T' FROM " + qel::bench::Numbers(kDoctors) + " WHERE N.I < " + doctors);
        // Duty k: doctor k mod 20 on day k div 20 of the year, in one of four units.
        exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "LP_START) SELECT N.I + 1, MOD(N.I, " + doctors + ") + 101, 1, MOD(N.I, 4) + 10, 'POR', "
             "DATEADD(N.I / " + doctors + " DAY TO TIMESTAMP '2026-01-01 08:00'), DATEADD(N.I / " + doctors +
             " * 24 + 6 HOUR TO TIMESTAMP '2026-01-01 08:00'), 10, 1, 1 FROM " + qel::bench::Numbers(kDoctors * kDays) +
             " WHERE N.I < " + duties);
        // Every order booked on a duty, in the states of a working clinic.
        exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR, NA_KIEDY) SELECT N.I + 1, MOD(N.I, 50000) + 1, "
             "'B', CASE MOD(N.I, 4) WHEN 0 THEN 'D' WHEN 1 THEN 'W' WHEN 2 THEN 'O' ELSE 'R' END, MOD(N.I, " + duties +
             ") + 1, DATEADD(MOD(N.I, " + duties + ") / " + doctors + " * 1440 + MOD(N.I / " + duties +
             ", 36) * 10 MINUTE TO TIMESTAMP '2026-01-01 08:00') FROM " + qel::bench::Numbers(kOrders) +
             " WHERE N.I < " + std::to_string(kOrders));
        // A fortnight's leave of one doctor in four each quarter, and the holidays.
        exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) SELECT N.I + 1, MOD(N.I, " +
             doctors + ") + 101, 1, 'UW', DATEADD(N.I * 18 DAY TO DATE '2026-01-05'), DATEADD(N.I * 18 + 13 DAY TO "
             "DATE '2026-01-05') FROM " + qel::bench::Numbers(20) + " WHERE N.I < 20");
        for (const char* day : {"2026-01-01", "2026-01-06", "2026-04-05", "2026-04-06", "2026-05-01", "2026-05-03"})
            exec(std::string("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('") + day + "', 'S', 'Święto')");
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_WykazDyzurowMiesiaca(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmGrafiki grafiki(system);
    grafiki.ProgramParams.WriteAsString("TypyDyzurow", "POR", "Poradnia");
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(qel::EncodeDate(2026, 3, 1));
    warunki.FieldByName("KonTygodniaGrafiku").SetAsDateTime(qel::EncodeDate(2026, 3, 31));
    warunki.FieldByName("PorzadekWgDaty").SetAsBoolean(true);
    for (auto _ : state)
        grafiki.WykazGrafikowOtworz(warunki);
    if (grafiki.WykazDyzorow.RecordCount() != kDoctors * 31)
        state.SkipWithError("unexpected number of duties");
    state.counters["duties"] = grafiki.WykazDyzorow.RecordCount();
}
BENCHMARK(BM_WykazDyzurowMiesiaca)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_WykazDyzurowMiesiaca, 1000);

} // namespace

QEL_BENCH_MAIN()
