// The admission room and the ward on a database of 100 000 stays and 250 000
// ward rows: a patient with 300 earlier stays and 50 admission orders opened
// at the admission room (the current-stay rules, the waiting orders offered
// and declined, the new stay with its examination made), and a ward stay of
// 40 ward rows and 2 000 history rows opened on its ward (its examination
// found, the observations, orders and statuses read); milliseconds per
// opening.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dHistoria.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "oSzpitala.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kStays = 100000;
constexpr int kWardRows = 250000;
constexpr int kPatients = 20000;
// The admission room's patient: 300 earlier stays, 50 orders.
constexpr int kPatient = kPatients + 1;
constexpr int kEarlier = 300;
constexpr int kOrders = 50;
// The ward stay: 40 ward rows on ward 2, 2 000 history rows.
constexpr int kWardStay = kStays + kEarlier + 1;
constexpr int kWardStayRows = 40;
constexpr int kHistory = 2000;
constexpr int kRoom = 100;
constexpr int kWard = 2;

qel::test::TempDatabase& Database()
{
    // The first Szpital triggers the fill, and it is made before the benchmark's loop, so the fill
    // is not timed.
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string p = std::to_string(kPatients), s = std::to_string(kStays);
        qel::Transaction t(made->Db());
        // Keys run from 1 to 10 but names from 'Oddzial 0' to 'Oddzial 9': the ward with key 2 is
        // 'Oddzial 1'.
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) SELECT I + 1, 'Oddzial ' || I, "
                           "'O', 0 FROM " + qel::bench::Numbers(10) + " WHERE I < 10");
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, ZESTAW, DANE) VALUES (?, 'Izba przyjec', 'I', 3, "
                           "?)",
                        {qel::Variant(kRoom), qel::Variant(std::string("[Domyslne]\r\nAutomatyczneUtworzenieWizyty=T\r\n"))});
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (900, 'Lis', 'Ewa', 'L-900')");
        // I <= 20000 gives one patient more than kPatients. That one, key 20001, is kPatient, whom
        // the modulo in the bulk inserts does not reach, so the stays added further down are the
        // patient's whole history.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) SELECT I + 1, 'Pacjent' || I, "
                           "'Jan', '80010112357', 'M' FROM " + qel::bench::Numbers(kPatients + 1) + " WHERE I <= " + p);
        // 100000 stays over 20000 patients make five each. Start days repeat after 700, the latest
        // being 30 November 2025, so with five days' length these stays end before the ward stay
        // begins in January 2026.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) SELECT I + 1, "
                           "MOD(I, " + p + ") + 1, 'S', ?, DATEADD(MOD(I, 700) DAY TO TIMESTAMP '2024-01-01 08:00') "
                           "FROM " + qel::bench::Numbers(kStays) + " WHERE I < " + s,
                        {qel::Variant(kRoom)});
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) "
                           "SELECT I + 1, I + 1, MOD(I, " + p + ") + 1, 'Z', DATEADD(MOD(I, 700) DAY TO TIMESTAMP "
                           "'2024-01-01 08:00'), DATEADD(MOD(I, 700) + 5 DAY TO TIMESTAMP '2024-01-01 08:00') FROM " +
                           qel::bench::Numbers(kStays) + " WHERE I < " + s);
        // MOD(I, 100000) leads a row back to its stay, and from there to the stay's patient: I =
        // 120001 is visit 2 of stay 20002, patient 2. The integer division numbers the visits, so
        // the first 50000 stays get three ward rows and the others two.
        qel::ExecuteSql(t, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, "
                           "PRZ_DATA, WYP_DATA) SELECT MOD(I, " + s + ") + 1, I / " + s + " + 1, 2024, MOD(I, 10) + 1, "
                           "I + 1, 0, MOD(MOD(I, " + s + "), " + p + ") + 1, 'Z', DATEADD(MOD(MOD(I, " + s + "), 700) "
                           "DAY TO TIMESTAMP '2024-01-01 09:00'), DATEADD(MOD(MOD(I, " + s + "), 700) + 5 DAY TO "
                           "TIMESTAMP '2024-01-01 09:00') FROM " + qel::bench::Numbers(kWardRows) + " WHERE I < " +
                           std::to_string(kWardRows));
        // The admission room's patient: earlier stays discharged over the
        // years before, orders waiting and done.
        const std::string e = std::to_string(kEarlier);
        // Keys 100001 to 100300 follow the bulk stays. One begins every seven days and, by the
        // next insert, ends after three, so they do not overlap; the last begins on 24 September
        // 2024.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) SELECT ? + I + 1, ?, "
                           "'S', ?, DATEADD(I * 7 DAY TO TIMESTAMP '2019-01-01 08:00') FROM " +
                           qel::bench::Numbers(kEarlier) + " WHERE I < " + e,
                        {qel::Variant(kStays), qel::Variant(kPatient), qel::Variant(kRoom)});
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) "
                           "SELECT ? + I + 1, ? + I + 1, ?, 'Z', DATEADD(I * 7 DAY TO TIMESTAMP '2019-01-01 08:00'), "
                           "DATEADD(I * 7 + 3 DAY TO TIMESTAMP '2019-01-01 08:00') FROM " +
                           qel::bench::Numbers(kEarlier) + " WHERE I < " + e,
                        {qel::Variant(kStays), qel::Variant(kStays), qel::Variant(kPatient)});
        // Every fifth order is in state D, ten of the 50, and the other 40 are in state W. The
        // latest is planned for 17 January 2023, long before the admission date the benchmark
        // sets.
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY) "
                           "SELECT I + 1, ?, 'C', IIF(MOD(I, 5) = 0, 'D', 'W'), 1, MOD(I, 10) + 1, DATEADD(I * 30 DAY "
                           "TO TIMESTAMP '2019-01-01 08:00'), DATEADD(I * 30 + 7 DAY TO TIMESTAMP '2019-01-01 08:00') "
                           "FROM " + qel::bench::Numbers(kOrders) + " WHERE I < " + std::to_string(kOrders),
                        {qel::Variant(kPatient)});
        // The ward stay: its hospital record, 40 ward rows (the last on ward
        // 2, current) and 2 000 history rows with the ward examination.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, 1, 'S', ?, "
                           "TIMESTAMP '2026-01-05 08:00')",
                        {qel::Variant(kWardStay), qel::Variant(kRoom)});
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA) VALUES (?, ?, 1, "
                           "'O', TIMESTAMP '2026-01-05 08:00')",
                        {qel::Variant(kWardStay), qel::Variant(kWardStay)});
        const std::string w = std::to_string(kWardStayRows), ostatni = std::to_string(kWardStayRows - 1);
        // I = 39 becomes visit 40, in state O, on ward 2 and without a discharge date. Visits 2,
        // 12, 22 and 32 are on ward 2 as well but discharged, so the ward alone does not pick out
        // the current row. NUMER goes on from 250001, past the bulk rows.
        qel::ExecuteSql(t, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, "
                           "PRZ_DATA, WYP_DATA, LEKARZ) SELECT " + std::to_string(kWardStay) + ", I + 1, 2026, IIF(I = " +
                           ostatni + ", " + std::to_string(kWard) + ", MOD(I, 10) + 1), " + std::to_string(kWardRows) +
                           " + I + 1, 0, 1, IIF(I = " + ostatni + ", 'O', 'Z'), DATEADD(I DAY TO TIMESTAMP "
                           "'2026-01-05 09:00'), IIF(I = " + ostatni + ", NULL, DATEADD(I + 1 DAY TO TIMESTAMP "
                           "'2026-01-05 08:00')), 900 FROM " + qel::bench::Numbers(kWardStayRows) + " WHERE I < " + w);
        // Each history row on the ward row of its visit; the last is the
        // examination of the current ward row.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, ILOSC, "
                           "OSOBA) SELECT I + 1, 1, " + std::to_string(kWardStay) + ", MOD(I, " + w + ") + 1, IIF(MOD(I, " +
                           w + ") = " + ostatni + ", " + std::to_string(kWard) + ", MOD(MOD(I, " + w + "), 10) + 1), "
                           "DATEADD(MOD(I, " + w + ") DAY TO TIMESTAMP '2026-01-05 10:00'), IIF(I = " +
                           std::to_string(kHistory - 1) + ", 'B', 'S'), IIF(I = " + std::to_string(kHistory - 1) +
                           ", 'B', 'S'), 1, 900 FROM " + qel::bench::Numbers(kHistory) + " WHERE I < " +
                           std::to_string(kHistory));
        t.Commit();
        return made;
    }();
    return *db;
}

// Declaration order matters: obj is built from system and from a context holding the address of
// variables, so both must exist before it and outlast it.
struct Szpital {
    explicit Szpital(const char* tryb)
        : system(Database().Db(), [] { return nullptr; }), obj(system, Kontekst(variables))
    {
        obj.SetState(tryb);
        obj.UstawBadanie(std::make_unique<qel::TdmHistoria>(system));
        obj.dmObserwacje = std::make_unique<qel::TdmHistoria>(system);
    }
    static qel::KontekstWizyty Kontekst(const qel::TQelParamList& variables)
    {
        qel::KontekstWizyty k;
        k.Variables = &variables;
        return k;
    }
    qel::TQelParamList variables;
    qel::TdmSystem system;
    qel::TobjSzpitala obj;
};

void BM_PacjentIzbyPrzyjec(benchmark::State& state)
{
    Szpital s("IZBAPRZYJEC");
    s.obj.SetZaklad(kRoom);
    s.obj.SetOsoba(900);
    s.obj.FieldByName("IzbaPrzyjec").SetAsInteger(kRoom);
    s.obj.FieldByName("OsobaPrzyjmujaca").SetAsInteger(900);
    // The 0.5 is half a day, so this is noon on 1 December 2026, later than the stays and orders
    // in the database.
    s.obj.FDataPobytu = qel::EncodeDate(2026, 12, 1) + 0.5;
    // The waiting orders are offered and declined.
    int wybory = 0;
    // Returning false declines the orders. The counter must equal the number of iterations at the
    // end, which is one offer per opening.
    s.obj.WyborZleceniaPrzyjecia = [&wybory](qel::TobjSzpitala&) {
        ++wybory;
        return false;
    };
    bool nowy = true;
    for (auto _ : state) {
        s.obj.PacjentIzbyPrzyjec(kPatient, 0);
        state.PauseTiming();
        // The state is read before the cancel, while the new stay is still being inserted, and one
        // failed pass keeps nowy false. Cancelling and closing happen with the clock stopped, to
        // give the next pass the same start.
        nowy = nowy && s.obj.dmPobyty().Pobyty.State() == qel::TDataSetState::dsInsert;
        s.obj.AnulujRuchSzpitalny();
        s.obj.ZamknijWszystko();
        state.ResumeTiming();
    }
    if (!nowy || wybory != static_cast<int>(state.iterations()))
        state.SkipWithError("the patient was not opened with the orders offered and a new stay");
}
BENCHMARK(BM_PacjentIzbyPrzyjec)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_PacjentIzbyPrzyjec, 300);

void BM_OtwarciePobytuOddzialu(benchmark::State& state)
{
    Szpital s("ODDZIAL");
    s.obj.SetZaklad(kWard);
    s.obj.FieldByName("OddzialSzpitala").SetAsInteger(kWard);
    // Visits count from 1, so kWardStayRows is also the number of the last visit, the current one.
    for (auto _ : state)
        s.obj.OtwarciePobytuOddzialu(1, kWardStay, kWard, kWardStayRows, false);
    // These checks see the last opening. One of the stay's 40 ward rows should be open, and the
    // examination's key is that of the last history row, hence the comparison with kHistory
    // further down.
    if (s.obj.dmRuchSzpitalny().RuchOddzialowy.RecordCount() != 1 || s.obj.FieldByName("NaOddzialeOd").AsDateTime() == 0)
        state.SkipWithError("the ward row was not opened");
    else if (s.obj.LekarzOddzialu != 900)
        state.SkipWithError("the ward doctor was not taken");
    else if (s.obj.dmBadanie()->Historia.FieldByName("KLUCZ").AsInteger() != kHistory)
        state.SkipWithError("the ward examination was not found");
}
BENCHMARK(BM_OtwarciePobytuOddzialu)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_OtwarciePobytuOddzialu, 300);

} // namespace

QEL_BENCH_MAIN()
