// The medical-device orders form opened for a patient with 200 order
// versions (100 orders of two versions) and 1 000 exchange log rows of the
// version it opens on: the form made and installed for the visit, the
// patient's orders opened, and every calculated field of both grids read.
// Printed: the milliseconds (goal: under 300 ms).
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dBrokerWyrMed.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fWyrobyMed.h"
#include "oDaneWizyty.h"
#include "support/QelTempDatabase.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// Fills a database with one patient's orders and log, then opens the form on it offscreen and
// reads the calculated fields through the form's own data module. The time of an opening travels
// to main through OpeningMs, beside the times the benchmark library takes itself. The form
// environment, the user interaction and the system module are process-wide settings, installed
// before the form is made and put back or cleared afterwards.
constexpr int kZlecen = 100;
constexpr int kWersji = 2;
constexpr int kLogow = 1000;

QApplication& App() { return qel::bench::OffscreenApp("bench_device_orders_form"); }

qel::test::TempDatabase& Database()
{
    // The lambda runs on the first call only, so filling the tables happens before the timed loop
    // and once per process.
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (1, 'Przychodnia', '060/123456')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (11, 'Kowalska', 'Anna', "
                           "'80010112345')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NUMER, SYMBOL, TYP_PERSONELU) VALUES (5, "
                           "'Lekarski', 'Jan', '5', '1234567', 'LEK')");
        // The benchmark repeats these keys as plain numbers: patient 11, stay 22, visit 33 and
        // ID_NFZ 1. Change them in both places together.
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_OSOBA) "
                           "VALUES (1, 22, 33, 11, 1, 2026, 1, 5)");
        // Orders get the keys 1001 to 1100, each with versions 1 and 2. Version 1 is stored with
        // status + and WYSLANY T, version 2 with - and N; odd orders are of kind W and even ones
        // of kind O.
        for (int z = 1; z <= kZlecen; ++z)
            for (int w = 1; w <= kWersji; ++w)
                qel::ExecuteSql(t,
                                "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, DATA_WYST, STATUS, "
                                "STATUSDOK, WYSLANY, RODZAJ, W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_ICD10, W_KRYTERIUM) "
                                "VALUES (?, ?, 11, 22, 1, '2026-03-02', ?, 'P', ?, ?, 'P.104.01', 'Worek stomijny', "
                                "'K63.2', '3=Stomia')",
                                {qel::Variant(1000 + z), qel::Variant(w), qel::Variant(w == 1 ? "+" : "-"),
                                 qel::Variant(w == 1 ? "T" : "N"), qel::Variant(z % 2 ? "W" : "O")});
        // The log of the version the form opens on (the last one).
        for (int lp = 1; lp <= kLogow; ++lp)
            qel::ExecuteSql(t,
                            "INSERT INTO WYROBY_MEDYCZNE_KOM (KLUCZ, WERSJA, LP, DATA_GEN, POPRAWNOSC_KOM, "
                            "POPRAWNOSC_DOK, OPERACJA, ANULOWANIE, STATUS) VALUES (?, ?, ?, '2026-03-02 10:00', "
                            "'T', ?, ?, 'N', 'P')",
                            {qel::Variant(1000 + kZlecen), qel::Variant(kWersji), qel::Variant(lp),
                             qel::Variant(lp % 3 ? "T" : "N"),
                             qel::Variant(lp % 2 ? "getDocumentStat" : "putDocument")});
        // Committed before the database is handed out, because the form reads through other
        // transactions, which would not see uncommitted rows.
        t.Commit();
        return made;
    }();
    return *db;
}

// Holds the milliseconds of the latest opening. Each iteration overwrites the value, so main
// prints the last one, or 0 when a filter keeps the benchmark from running.
double& OpeningMs()
{
    static double ms = 0;
    return ms;
}

void BM_FormularzWyrobowMed(benchmark::State& state)
{
    // Qt needs the application object before any widget is constructed.
    App();
    auto previousForms = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
    auto previousUi = qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
    {
        // The objects of this block are destroyed at its closing brace, before the earlier
        // interaction and environment are put back.
        qel::TdmSystem system(Database().Db(), {});
        // The global pointer refers to a local object, so it is cleared again before the block
        // ends.
        qel::SetDmSystem(&system);
        qel::TobjDaneWizyty wizyta(system, qel::KontekstWizyty{});
        qel::TdmRuchPrzychodni ruch(system);
        wizyta.FRodzajObiektu = "P";
        wizyta.UstawPacjentaPobytWizyte(11, 22, 33);
        wizyta.SetQelObject("dmRuchPrzychodni", &ruch);
        ruch.RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
        int wiersze = 0, logi = 0;
        for (auto _ : state) {
            // The clock starts before the constructor, so making the form, installing it, opening
            // the orders and reading the fields all count.
            const auto t0 = std::chrono::steady_clock::now();
            qel::FormRef<qel::TqelForm> okno = new qel::TfrmWyrobyMed();
            qel::FormOptions o;
            o.paramObject = &wizyta;
            o.floating = true;
            qel::ExecuteFormInstance(okno.data(), o);
            auto* f = qobject_cast<qel::TfrmWyrobyMed*>(okno.data());
            f->OtwarcieDlaPacjenta("K63.2", qel::EncodeDate(2026, 3, 2));
            // Handles the events queued while opening, so that their work falls inside the
            // measured time.
            QApplication::processEvents();
            qel::TdmBrokerWyrMed& dm = f->Modul();
            // Sums the lengths of the texts read. Together with DoNotOptimize it gives the reads a
            // result the compiler has to keep.
            std::size_t dlugosc = 0;
            // Read as the grids read their rows: by position, the cursor
            // (and the log that follows it) left where the form put it.
            auto czytaj = [&](qel::TQelClientDataSet& ds, std::initializer_list<const char*> pola) {
                // Returns the number of rows visited, which is compared with the seeded counts
                // after the loop.
                int n = 0;
                for (int wiersz = 0; wiersz < ds.RecordCount(); ++wiersz, ++n)
                    for (const char* pole : pola)
                        dlugosc += ds.ValueAt(wiersz, ds.FieldIndex(pole)).AsString().size();
                return n;
            };
            wiersze = czytaj(dm.WyrobyMedyczne, {"OpisStatusu", "OpisStatusuDok", "OpisWyrobu", "OpisIcd10",
                                                 "OstatniaWersja"});
            // The seeded log rows all belong to order 1100, version 2. The log follows this
            // cursor, so the expected 1000 rows are there only while it stands on that version.
            dm.WyrobyMedyczne.Last();
            logi = czytaj(dm.WyrMedKom, {"OpisOperacji", "OpisPoprawnosci", "OpisStatusu"});
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(dlugosc);
            OpeningMs() = std::chrono::duration<double, std::milli>(t1 - t0).count();
            // Releasing the form comes after the second clock reading: it is left out of the
            // printed figure but counted in the library's own time for the iteration.
            qel::ReleaseForm(okno);
        }
        // Expects 200 versions and 1000 log rows, so a form that opened on the wrong patient or
        // version fails instead of giving a fast figure.
        if (wiersze != kZlecen * kWersji || logi != kLogow)
            state.SkipWithError(("the form listed " + std::to_string(wiersze) + " versions and " +
                                 std::to_string(logi) + " log rows")
                                    .c_str());
        // ruch is declared after wizyta and so destroyed before it; clearing the entry keeps
        // wizyta from holding a dangling pointer.
        wizyta.SetQelObject("dmRuchPrzychodni", nullptr);
        qel::SetDmSystem(nullptr);
    }
    qel::SetUserInteraction(previousUi);
    qel::SetFormEnvironment(previousForms);
}

} // namespace

BENCHMARK(BM_FormularzWyrobowMed)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two figures share the limit: the last opening, which main prints under this name, and the
// library's time for the benchmark.
QEL_BENCH_GOAL(device_orders_form_open, 300);
QEL_BENCH_GOAL(BM_FormularzWyrobowMed, 300);

int main(int argc, char** argv)
{
    // Takes the library's own flags out of the arguments, and so must come before the benchmarks
    // are run.
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Opening the device orders form on 200 order versions and 1000 log rows, every calculated field of "
                "both grids read: %.0f ms (goal under 300 ms)\n",
                OpeningMs());
    // Read only after the run, since the benchmark is what fills the value.
    qel::bench::PrintFigure("device_orders_form_open", OpeningMs());
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
