// The first free term on the large roster of the orders benchmarks: the free
// search, the free search with two devices of the person (each device full
// on 500 of the duties with room that come first, so the search passes over
// 1000 duties the devices reject) and the existence test; milliseconds per
// call. Every call's day is checked against the roster. Then the admission
// order dialog's set-up on a unit of 40 duties in its 14 days, the start
// duty's hours shown.
#include "BenchOkna.h"
#include "BenchOrdersData.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dGrafiki.h"
#include "dSystem.h"
#include "dlgZleceniePrzyjecia.h"
#include "oVovarevared.h"

#include <QListWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The duty with room that comes first (its 40 bookings leave 20 places),
// then the first duty both devices have room on.
const int kPierwszyZMiejscem = qel::bench::Bookings() / qel::bench::kPerDuty + 1;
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
        qel::bench::IndexStatistics(made.Db());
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

// Unit 20: three doctors' duties a day over the 14 days from today (40 in
// all), 08:00-12:00 by 15 minutes, the first five places of each booked.
constexpr int kZakladDialogu = 20;
constexpr int kDyzuryDialogu = 40;

void DyzuryDialogu(qel::test::TempDatabase& db)
{
    static bool made = [&] {
        qel::Transaction t(db.Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (?, 'Poradnia', 'P', "
                           "'T', 'T')",
                        {qel::Variant(kZakladDialogu)});
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) SELECT 901 + I, 'Lekarz', 'Nr ' || "
                           "(I + 1), 'L' FROM BENCH_N WHERE I < 3");
        qel::ExecuteSql(t, "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                           "JEDNORAZOWO) SELECT 900001 + I, MOD(I, 3) + 901, 1, ?, 'POR', DATEADD(I / 3 * 24 + 8 HOUR TO "
                           "CAST(CURRENT_DATE AS TIMESTAMP)), DATEADD(I / 3 * 24 + 12 HOUR TO CAST(CURRENT_DATE AS "
                           "TIMESTAMP)), 15, 1 FROM BENCH_N WHERE I < ?",
                        {qel::Variant(kZakladDialogu), qel::Variant(kDyzuryDialogu)});
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR, NA_KIEDY) SELECT 9000001 + D.KLUCZ * "
                           "10 + N.I, N.I + 1, 'B', 'D', D.KLUCZ, DATEADD(N.I * 15 MINUTE TO D.DATA_OD) FROM DYZUR D "
                           "CROSS JOIN BENCH_N N WHERE D.ZAKLAD = ? AND N.I < 5",
                        {qel::Variant(kZakladDialogu)});
        t.Commit();
        qel::bench::IndexStatistics(db.Db());
        return true;
    }();
    (void)made;
}

void BM_UstawienieDialogu(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_first_free_term");
    qel::test::TempDatabase& db = Database();
    DyzuryDialogu(db);
    auto previous = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TQelParamList zmienne;
    qel::KontekstWizyty k;
    k.Variables = &zmienne;
    qel::TobjPrzychodni sesja(system, k);
    sesja.SetState("DOZODORLEKARSKI");
    sesja.SetZaklad(kZakladDialogu);
    int dyzury = 0, godziny = 0;
    for (auto _ : state) {
        qel::TdlgZleceniePrzyjecia dialog;
        dialog.ParamObject = &sesja;
        dialog.SetArguments({qel::Arg(kZakladDialogu), qel::Arg(0), qel::Arg(std::string("R"))});
        dialog.Install();
        // What the user sees is checked outside the timed part.
        state.PauseTiming();
        dyzury = dialog.LokalnyWykazDyzorow.RecordCount();
        godziny = dialog.Kontrolka<QListWidget>("clbGodziny")->count();
        state.ResumeTiming();
    }
    if (dyzury != kDyzuryDialogu || godziny != 16)
        state.SkipWithError(("listed " + std::to_string(dyzury) + " duties, " + std::to_string(godziny) + " hours")
                                .c_str());
    qel::SetFormEnvironment(previous);
}
BENCHMARK(BM_UstawienieDialogu)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_UstawienieDialogu, 500);

} // namespace

QEL_BENCH_MAIN_OVER_STATISTICS()
