// The desk's schedule board for a clinic of 20 doctors: two duties a day
// (08:00-12:00 and 13:00-17:00) over a year in one family practice, every
// duty of the first three months taken and 40 000 bookings in February.
// Milliseconds to load a week of all 20 doctors into the board's diagram
// and draw it offscreen, to show the week of a day picked a month later,
// to find the practice's first free term (three months ahead), to list
// the orders of a duty of 40 bookings with the patients' full data, and to
// show a patient's 300 orders under each condition of the board's grid.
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
#include "dZlecenia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kDoctors = 20;
constexpr int kDays = 364;
constexpr int kBookings = 40000;
constexpr int kPatients = 5000;
// The evening duty of 40 bookings (after the first free term, so the
// search is unchanged) and the patient of 300 orders.
constexpr int kDuty40 = kDoctors * kDays * 2 + 1;
constexpr int kPatient300 = 9001;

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
        exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRULICA, ADRMIEJSCOWOSC, ADRTELEFON) SELECT N.I + 1, "
             "'Nazwisko' || N.I, 'Imie' || MOD(N.I, 300), LPAD(N.I + 1, 11, '0'), 'Ulica ' || MOD(N.I, 900), "
             "'Miasto', '600' || LPAD(N.I, 6, '0') FROM " + qel::bench::Numbers(kPatients) + " WHERE N.I < " +
             std::to_string(kPatients));
        exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (" + std::to_string(kPatient300) +
             ", 'Stala', 'Pacjentka', '70010112345')");
        exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "LP_START) VALUES (" + std::to_string(kDuty40) + ", 101, 1, 10, 'POR', TIMESTAMP '2027-04-14 18:00', "
             "TIMESTAMP '2027-04-14 20:00', 3, 1, 1)");
        exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR, NA_KIEDY, ZAKLAD, WYK_ZAKLAD) SELECT "
             "N.I + 200001, N.I * 97 + 1, 'B', 'D', " + std::to_string(kDuty40) + ", DATEADD(N.I * 3 MINUTE TO "
             "TIMESTAMP '2027-04-14 18:00'), 12, 10 FROM " + qel::bench::Numbers(40) + " WHERE N.I < 40");
        // The patient's orders over two years around the shown month: every
        // state, and a P1 referral every tenth.
        exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, DATA, ZAKLAD, WYK_ZAKLAD) SELECT "
             "N.I + 300001, " + std::to_string(kPatient300) + ", IIF(MOD(N.I, 10) = 9, 'T', 'B'), "
             "DECODE(MOD(N.I, 4), 0, 'D', 1, 'E', 2, 'W', 'O'), "
             "DATEADD(N.I * 2 - 300 DAY TO TIMESTAMP '2027-03-05 09:00'), "
             "DATEADD(N.I * 2 - 303 DAY TO TIMESTAMP '2027-03-05 09:00'), 12, 10 FROM " +
             qel::bench::Numbers(300) + " WHERE N.I < 300");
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

// "Wykaz zleceń dyżuru": the orders of the duty with the patients' full data.
void BM_WykazZlecenDyzuru(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmZlecenia zlecenia(system);
    zlecenia.WykazZlecen.QelDataSetCustomState().WriteAsBoolean("PACJENT", "PELNEDANE", true);
    qel::TQelOpenDataObject w;
    w.FieldByName("DyzurGrafiku").SetAsInteger(kDuty40);
    w.SetState("ZLECENIADYZURU");
    int wiersze = 0;
    for (auto _ : state) {
        zlecenia.WykazZlecenOtworz(w);
        wiersze = 0;
        for (zlecenia.WykazZlecen.First(); !zlecenia.WykazZlecen.Eof(); zlecenia.WykazZlecen.Next(), ++wiersze) {
            benchmark::DoNotOptimize(zlecenia.WykazZlecen.FieldByName("NazwImieAdres").AsString());
            benchmark::DoNotOptimize(zlecenia.WykazZlecen.FieldByName("TelefonyZWykazu").AsString());
            benchmark::DoNotOptimize(zlecenia.WykazZlecen.FieldByName("OpisStanu").AsString());
        }
    }
    if (wiersze != 40)
        state.SkipWithError("the duty does not list its 40 orders");
    state.counters["rows"] = wiersze;
}
BENCHMARK(BM_WykazZlecenDyzuru)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_WykazZlecenDyzuru, 100);

// The board's orders grid of a patient with 300 orders under "Bieżące",
// "Do realizacji", "Nie zrealizowane", "Rezerwa" and "Skierowania z P1".
void ZleceniaPacjenta(benchmark::State& state, int warunek)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmZlecenia zlecenia(system);
    zlecenia.DataDzisiejsza = Day(60);
    qel::TQelOpenDataObject w;
    w.SetState("REJESTRACJAPRZYCHODNI");
    w.FieldByName("Pacjent").SetAsInteger(kPatient300);
    w.FieldByName("WarunkiZlecenRejestracji").SetAsInteger(warunek);
    int wiersze = 0;
    for (auto _ : state) {
        zlecenia.ZleceniaOtworz(w, false);
        wiersze = 0;
        for (zlecenia.Zlecenia.First(); !zlecenia.Zlecenia.Eof(); zlecenia.Zlecenia.Next(), ++wiersze)
            benchmark::DoNotOptimize(zlecenia.Zlecenia.FieldByName("OpisStanu").AsString());
    }
    if (wiersze == 0)
        state.SkipWithError("the condition selects no order of the patient");
    state.counters["rows"] = wiersze;
}
// One figure a condition.
[[maybe_unused]] const int kZleceniaPacjenta = [] {
    const char* const warunki[] = {"Biezace", "DoRealizacji", "NieZrealizowane", "Rezerwa", "SkierowaniaZP1"};
    for (int w = 0; w < 5; ++w) {
        const std::string nazwa = std::string("BM_ZleceniaPacjenta_") + warunki[w];
        benchmark::RegisterBenchmark(nazwa.c_str(), ZleceniaPacjenta, w)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        qel::bench::RegisterGoal(nazwa.c_str(), 100);
    }
    return 0;
}();

} // namespace

QEL_BENCH_MAIN()
