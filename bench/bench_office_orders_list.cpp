// The office's order list opened for a patient with 2 000 orders of every
// kind: the list made and installed over the office session, the patient's
// orders opened, and every calculated field of the grid and of the detail
// panel read on every row. Printed: the milliseconds (goal: under 300 ms).
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fZleceniaDozodoru.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Used both for the seeded rows and for the check at the end of the benchmark. The text printed by
// main spells out 2000 by itself, so a new count has to be written there as well.
constexpr int kZlecen = 2000;

QApplication& App() { return qel::bench::OffscreenApp("bench_office_orders_list"); }

qel::test::TempDatabase& Database()
{
    // The lambda runs on the first call and the database then lives until the program ends. The
    // rows are committed before the pointer is handed out, because the session reads through other
    // transactions, which see committed rows only.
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
        // Parallel arrays, both indexed by k % 7, so an order type stays tied to its performing
        // unit. Order 1 gets "G" in unit 22, order 3 gets "L" in unit 60, and order 7 wraps round
        // to "B" in unit 20. An entry added to one array needs its partner in the other and a new
        // divisor.
        const char* typy[] = {"B", "G", "A", "L", "S", "T", "J"};
        const int gdzie[] = {20, 22, 20, 60, 20, 20, 20};
        // The state depends on k % 3: orders 1 and 2 get "D", order 3 gets "W", which makes 666
        // "W" rows among the 2000.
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

// Carries the time from the benchmark body to main. Each iteration overwrites it, so main prints
// the last opening, or 0 when the benchmark was filtered out on the command line.
double& OpeningMs()
{
    static double ms = 0;
    return ms;
}

void BM_ListaZlecenDozodoru(benchmark::State& state)
{
    // Qt needs the application object before the first widget is made.
    App();
    // Both process-wide settings are swapped here and put back after the inner block has ended, so
    // the session is destroyed while the substitutes are still in place.
    auto previousForms = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
    auto previousUi = qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
    {
        qel::TdmSystem system(Database().Db(), {});
        // The global pointer refers to a local object, hence the reset to null before the block
        // closes.
        qel::SetDmSystem(&system);
        qel::TQelParamList zmienne;
        qel::KontekstWizyty k;
        k.Variables = &zmienne;
        qel::TobjPrzychodni sesja(system, k);
        sesja.SetState("DOZODORLEKARSKI");
        // Unit 20, patient 11, stay 22 and visit 33 are the values written into the seeded orders.
        // Change them here and in the INSERT together, or the row check fails.
        sesja.SetZaklad(20);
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
            // Work the form has posted to the event loop runs here, inside the measured span.
            QApplication::processEvents();
            qel::TQelClientDataSet& z = sesja.dmZlecenia().Zlecenia;
            std::size_t dlugosc = 0;
            // Set back to zero on each pass, so the check after the loop looks at the last opening
            // alone.
            wiersze = 0;
            for (z.First(); !z.Eof(); z.Next(), ++wiersze)
                for (const char* pole : {"P1", "OpisSerii", "OpisZlecenia", "wyk_NazwaZakladu", "Do_OsobyNazwImie",
                                         "OpisSkierowania", "OpisTypu", "OpisStanu", "Zlc_OsobyNazwImie",
                                         "zlc_NazwaZakladu", "OpisChoroby", "OpisProcedury"})
                    dlugosc += z.FieldByName(pole).AsString().size();
            // The clock stops before the form is released. The printed figure leaves the release
            // out, while the benchmark library's own time for the iteration includes it.
            const auto t1 = std::chrono::steady_clock::now();
            // The summed text length is handed over so that the compiler can't drop the field
            // reads as unused.
            benchmark::DoNotOptimize(dlugosc);
            OpeningMs() = std::chrono::duration<double, std::milli>(t1 - t0).count();
            qel::ReleaseForm(okno);
        }
        if (wiersze != kZlecen)
            state.SkipWithError(("the list showed " + std::to_string(wiersze) + " orders").c_str());
        qel::SetDmSystem(nullptr);
    }
    qel::SetUserInteraction(previousUi);
    qel::SetFormEnvironment(previousForms);
}

} // namespace

BENCHMARK(BM_ListaZlecenDozodoru)->Unit(benchmark::kMillisecond)->Iterations(3);

QEL_BENCH_GOAL(office_orders_list_open, 300);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Opening the office's order list on a patient with 2000 orders, every calculated field of the grid "
                "read: %.0f ms (goal under 300 ms)\n",
                OpeningMs());
    // The same name as in QEL_BENCH_GOAL above; rename the two together.
    qel::bench::PrintFigure("office_orders_list_open", OpeningMs());
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
