// The office's order windows a user waits for, on the embedded database,
// each with every calculated field it shows read on every row:
// - "Zlecenia, skierowania", the order list docked over the office session,
//   opened for a patient with 2 000 orders of every kind (the list made and
//   installed, the patient's orders opened, the fields of the grid and of the
//   detail panel read);
// - "Wykaz zaplanowanych wizyt" of a unit's day with 300 planned visits among
//   60 000 orders of 40 units over 100 days, opened and every column of its
//   grid read.
// Printed: the milliseconds of each (goal: under 300 ms each).
#include "BenchNumbers.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelIndexStatistics.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fZleceniaDozodoru.h"
#include "oVovarevared.h"
#include "sZleceniaDozodoru.h"
#include "support/QelTempDatabase.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_office_orders"); }

constexpr int kZlecen = 2000;

// Made at the first call and kept until the program ends, so the 2000 inserts are paid for once.
// Later calls return the same database.
qel::test::TempDatabase& PatientDatabase()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (20, 'Poradnia', 'P', 'T')");
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (22, 'Pracownia USG', "
                           "'D', 'T')");
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (60, 'Laboratorium', 'L', "
                           "'T')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lekarski', 'Jan')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (11, 'Kowalska', 'Anna', "
                           "'80010112345')");
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT) VALUES (22, 11)");
        const char* typy[] = {"B", "G", "A", "L", "S", "T", "J"};
        // Runs parallel to typy, both indexed by k % 7: order 1 is a "G" for unit 22, order 3 an
        // "L" for unit 60, order 7 a "B" for unit 20. A new kind needs an entry in both and a new
        // divisor.
        const int gdzie[] = {20, 22, 20, 60, 20, 20, 20};
        for (int k = 1; k <= kZlecen; ++k)
            qel::ExecuteSql(t,
                            "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, ZLC_ZAKLAD, "
                            "ZLC_OSOBA, DO_KOGO, TYP, RODZAJ, STAN, DATA, NA_KIEDY, CHOROBA) VALUES (?, 11, 22, 20, "
                            "33, ?, 20, 5, 5, ?, 'J', ?, '2026-03-02 10:00', '2026-03-09', 'I10')",
                            {qel::Variant(k), qel::Variant(gdzie[k % 7]), qel::Variant(typy[k % 7]),
                             qel::Variant(k % 3 ? "D" : "W")});
        t.Commit();
        return made;
    }();
    return *db;
}

// Opens the docked list over a session set to the one patient, reads its fields on each row and
// releases the form. The form environment and the user interaction are global, so the earlier ones
// are kept and put back at the end.
void office_orders_list_open(benchmark::State& state)
{
    App();
    auto previousForms = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
    auto previousUi = qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
    {
        qel::TdmSystem system(PatientDatabase().Db(), {});
        // The global pointer refers to a local object, so it is cleared below before this block
        // ends and system is destroyed.
        qel::SetDmSystem(&system);
        qel::TQelParamList zmienne;
        qel::KontekstWizyty k;
        k.Variables = &zmienne;
        qel::TobjPrzychodni sesja(system, k);
        sesja.SetState("DOZODORLEKARSKI");
        sesja.SetZaklad(20);
        // The keys set here and below match the inserted orders: patient 11, stay 22, visit 33,
        // unit 20. With others the list would not show the 2000 rows that the check at the end
        // expects.
        sesja.dmPacjenci().SetKluczPacjenta(11);
        sesja.SetPacjent(11);
        sesja.SetPobyt(22);
        sesja.SetWizyta(33);
        int wiersze = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            qel::FormRef<qel::TqelForm> okno = new qel::TfrmZleceniaDozodoru();
            qel::FormOptions o;
            o.paramObject = &sesja;
            o.unitKey = 20;
            o.floating = true;
            qel::ExecuteFormInstance(okno.data(), o);
            // Lets Qt handle the events that opening the form has queued, so that work falls
            // inside the measured time too.
            QApplication::processEvents();
            // The rows are read through the session's own order module, not through the form.
            qel::TQelClientDataSet& z = sesja.dmZlecenia().Zlecenia;
            // Adding up the text lengths makes each field's text be produced; DoNotOptimize below
            // keeps the compiler from dropping the sum.
            std::size_t dlugosc = 0;
            wiersze = 0;
            for (z.First(); !z.Eof(); z.Next(), ++wiersze)
                for (const char* pole : {"P1", "OpisSerii", "OpisZlecenia", "wyk_NazwaZakladu", "Do_OsobyNazwImie",
                                         "OpisSkierowania", "OpisTypu", "OpisStanu", "Zlc_OsobyNazwImie",
                                         "zlc_NazwaZakladu", "OpisChoroby", "OpisProcedury"})
                    dlugosc += z.FieldByName(pole).AsString().size();
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(dlugosc);
            // The library expects seconds. As the time is set by hand, releasing the form below is
            // not counted.
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            qel::ReleaseForm(okno);
        }
        // A list that came up empty or short would look fast, so a wrong count marks the result as
        // an error. It checks the last iteration, since wiersze starts again at 0 in each.
        if (wiersze != kZlecen)
            state.SkipWithError(("the list showed " + std::to_string(wiersze) + " orders").c_str());
        qel::SetDmSystem(nullptr);
    }
    // Put back in the reverse order of setting, after the block above has destroyed the session
    // and the system.
    qel::SetUserInteraction(previousUi);
    qel::SetFormEnvironment(previousForms);
}
// UseManualTime makes the library report the times given to SetIterationTime instead of its own
// clock.
BENCHMARK(office_orders_list_open)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

constexpr int kUnits = 40;
constexpr int kDays = 100;
constexpr int kVisitsADay = 300;   // of the measured unit
constexpr int kOffice = 1;

// Works like PatientDatabase: filled at the first call, then shared. The orders are placed around
// the current date, so the day shown always has its rows however late the program is run.
qel::test::TempDatabase& DayDatabase()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        for (int u = 1; u <= kUnits; ++u)
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'P')",
                            {qel::Variant(u), qel::Variant("Poradnia " + std::to_string(u))});
        for (int o = 1; o <= 20; ++o)
            qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Anna')",
                            {qel::Variant(100 + o), qel::Variant("Lekarz" + std::to_string(o))});
        // Keys run from 1 to 20000 and the PESEL is the key padded to 11 digits, so it stays
        // unique while surnames repeat after 3000 rows.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) SELECT N.I + 1, 'Nazwisko' || "
                           "MOD(N.I, 3000), 'Imie' || MOD(N.I, 200), LPAD(N.I + 1, 11, '0') FROM " +
                               qel::bench::Numbers(20000) + " WHERE N.I < 20000");
        // 600 orders a day, one a minute from 7:00, the even ones the
        // office's (300 a day), the odd ones the other units'; the period's
        // middle day is today; a tenth done, every seventh with a remark,
        // every fifth for an NFZ payer.
        const int orders = kDays * kVisitsADay * 2;
        const std::string naDzien = std::to_string(kVisitsADay * 2);
        qel::ExecuteSql(
            t,
            "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DO_KOGO, "
            "LP_DYZURU, ZLC_ZAKLAD, ZLC_OSOBA, UWAGI, DOK_UBEZP_TYP_INSTYTUCJI) SELECT X.I + 1, MOD(X.I, 20000) + 1, "
            "X.U, X.U, 'B', 'J', IIF(MOD(X.I, 10) = 0, 'W', 'D'), DATEADD(-7 DAY TO X.D), DATEADD(MOD(X.I, " +
                naDzien + ") MINUTE TO DATEADD(7 HOUR TO X.D)), MOD(X.I, 20) + 101, MOD(X.I, " + naDzien +
                ") / 2 + 1, X.U, MOD(X.I, 20) + 101, IIF(MOD(X.I, 7) = 0, 'Uwagi ' || X.I, NULL), IIF(MOD(X.I, 5) = 0, "
                "'N', 'P') FROM (SELECT N.I, IIF(MOD(N.I, 2) = 0, " +
                std::to_string(kOffice) + ", MOD(N.I, " + std::to_string(kUnits - 1) +
                ") + 2) AS U, CAST(DATEADD(N.I / " + naDzien + " - " + std::to_string(kDays / 2) +
                " DAY TO CURRENT_DATE) AS TIMESTAMP) AS D FROM " + qel::bench::Numbers(orders) + " WHERE N.I < " +
                std::to_string(orders) + ") X");
        t.Commit();
        // After the commit, so that the statistics cover the new rows.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// Each iteration builds a new form, opens it for the unit and asks the grid model for the text of
// each cell. The library's own clock is used here, so destroying the form at the end of an
// iteration counts as well.
void office_planned_visits(benchmark::State& state)
{
    App();
    // Fills the database ahead of the loop, so that the inserts stay out of the time.
    DayDatabase();
    qel::TdmSystem system(DayDatabase().Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    qel::TQelParamList params, formats;
    formats.SetParamText("[Display]\r\nDateFormat=yyyy-mm-dd\r\n");
    std::size_t rows = 0, characters = 0;
    for (auto _ : state) {
        // The form gets a factory rather than a finished module. The context holds pointers to
        // params and formats, which are declared outside the loop and so outlive each form.
        qel::TskZleceniaDozodoru form([&] {
            qel::ZleceniaProgramContext c;
            c.Params = &params;
            c.Formats = &formats;
            return std::make_unique<qel::TdmZlecenia>(system, c);
        });
        // The arguments come before Install, which opens the list for them; the first is the
        // measured unit.
        form.SetArguments({qel::Arg(kOffice), qel::Arg(0), qel::Arg(0), qel::Arg(std::string()),
                           qel::Arg(std::string("P")), qel::Arg(false)});
        form.Install();
        qel::TQelGridModel& m = form.grdZlecenia->Model();
        rows = static_cast<std::size_t>(m.rowCount());
        // Goes through the model, not the painted grid, so rows that would be scrolled out of view
        // are read as well.
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                characters += m.DisplayText(r, c).size();
    }
    // Shows the row count of the last iteration beside the time, where a day of 300 visits can be
    // checked.
    state.counters["wiersze"] = static_cast<double>(rows);
    benchmark::DoNotOptimize(characters);
}
BENCHMARK(office_planned_visits)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Each goal is in milliseconds and bears the name of its benchmark function, so renaming one means
// renaming the other.
QEL_BENCH_GOAL(office_orders_list_open, 300);
QEL_BENCH_GOAL(office_planned_visits, 300);

QEL_BENCH_MAIN()
