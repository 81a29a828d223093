// The desk's schedule board for a clinic of 20 doctors: two duties a day
// (08:00-12:00 and 13:00-17:00) over a year in one family practice, every
// duty of the first three months taken and 40 000 bookings in February.
// Milliseconds to load a week of all 20 doctors into the board's diagram
// and draw it offscreen, to show the week of a day picked a month later,
// and to find the practice's first free term (three months ahead).
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "GrafikPrzychodni.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "QelWorkDayDiagram.h"
#include "dGrafiki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kDoctors = 20;
constexpr int kDays = 364;
constexpr int kBookings = 40000;

// Day 0 is Monday 4 January 2027.
qel::TDateTime Day(int d)
{
    return qel::EncodeDate(2027, 1, 4) + d;
}

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string doctors = std::to_string(kDoctors), duties = std::to_string(kDoctors * kDays * 2);
        qel::Transaction t(made->Db());
        auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
        exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, KOLOR) VALUES ('TDZ', 'POR', 'Porada', 0)");
        exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (12, 'Rejestracja', 'R', 'T')");
        exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (10, 'Poradnia rodzinna', "
             "'P', 'T', 12)");
        exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) SELECT N.I + 101, 'Lekarz' || N.I, 'Imie', "
             "'L', 'T' FROM " + qel::bench::Numbers(kDoctors) + " WHERE N.I < " + doctors);
        // Duty k: doctor k mod 20, day k div 40, the morning or the afternoon
        // by (k div 20) mod 2; one place of four hours each.
        exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "LP_START) SELECT N.I + 1, MOD(N.I, " + doctors + ") + 101, 1, 10, 'POR', "
             "DATEADD((N.I / 40) * 24 + MOD(N.I / 20, 2) * 5 HOUR TO TIMESTAMP '2027-01-04 08:00'), "
             "DATEADD((N.I / 40) * 24 + MOD(N.I / 20, 2) * 5 + 4 HOUR TO TIMESTAMP '2027-01-04 08:00'), 240, 1, 1 "
             "FROM " + qel::bench::Numbers(kDoctors * kDays * 2) + " WHERE N.I < " + duties);
        // Every duty of the first 13 weeks taken once.
        exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR, NA_KIEDY) SELECT D.KLUCZ, MOD(D.KLUCZ, 5000) + 1, "
             "'B', 'D', D.KLUCZ, D.DATA_OD FROM DYZUR D WHERE D.DATA_OD < TIMESTAMP '2027-04-05 00:00'");
        // February's bookings spread over its duties (days 28 to 55).
        exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR, NA_KIEDY) SELECT N.I + 100001, "
             "MOD(N.I, 5000) + 1, 'B', CASE MOD(N.I, 3) WHEN 0 THEN 'D' WHEN 1 THEN 'W' ELSE 'O' END, "
             "28 * 40 + MOD(N.I, 28 * 40) + 1, TIMESTAMP '2027-02-01 08:00' FROM " + qel::bench::Numbers(kBookings) +
             " WHERE N.I < " + std::to_string(kBookings));
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// The week of the Monday loaded as the board loads it and drawn.
int TydzienNaTablicy(qel::TdmGrafiki& grafiki, qel::TQelWorkDayDiagram& wdd, qel::TDateTime poniedzialek)
{
    qel::TQelOpenDataObject o;
    o.FieldByName("GrupaZakladowGrafiku").SetAsString("P");
    o.FieldByName("Rejestracja").SetAsInteger(12);
    o.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(poniedzialek);
    o.FieldByName("KonTygodniaGrafiku").SetAsDateTime(poniedzialek + 7 - 1.0 / 86400000.0);
    grafiki.WykazGrafikowOtworz(o);
    wdd.ClearWorkDayDiagram();
    const qel::TydzienTablicy t =
        qel::ZaladujTydzien(grafiki.WykazDyzorow, wdd.Data(), poniedzialek, Day(0), "dd-mm-yyyy hh:nn");
    wdd.Data().StartMinuteOfDay = t.Okno.StartMinuteOfDay;
    wdd.Data().MinutesPerDay = t.Okno.MinutesPerDay;
    wdd.UpdateWorkDayDiagram();
    wdd.viewport()->grab();
    return static_cast<int>(wdd.Data().AllDutyDataList().size());
}

void Tydzien(benchmark::State& state, qel::TDateTime dzien)
{
    qel::bench::OffscreenApp("bench_desk_board");
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmGrafiki grafiki(system);
    qel::TQelWorkDayDiagram wdd;
    wdd.resize(1300, 600);
    wdd.SetDefaultRowHeight(80);
    int dyzury = 0;
    for (auto _ : state)
        dyzury = TydzienNaTablicy(grafiki, wdd, qel::PoniedzialekTygodnia(dzien));
    if (dyzury != kDoctors * 2 * 7)
        state.SkipWithError("unexpected number of duties");
    state.counters["duties"] = dyzury;
}

void BM_TydzienLekarzy(benchmark::State& state)
{
    Tydzien(state, Day(28));
}
BENCHMARK(BM_TydzienLekarzy)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_TydzienLekarzy, 300);

// A day picked a month on: its week shown.
void BM_DzienZKalendarza(benchmark::State& state)
{
    Tydzien(state, Day(60));
}
BENCHMARK(BM_DzienZKalendarza)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_DzienZKalendarza, 300);

void BM_PierwszyWolnyTermin(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmGrafiki grafiki(system);
    qel::TDateTime wolna = 0;
    for (auto _ : state)
        wolna = grafiki.PierwszaWolna(10, Day(0), "POR");
    if (qel::DateOf(wolna) != Day(91))
        state.SkipWithError("the first free term is not three months ahead");
}
BENCHMARK(BM_PierwszyWolnyTermin)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PierwszyWolnyTermin, 200);

} // namespace

QEL_BENCH_MAIN()
