// The prescription printouts through their form: "RC1" of five
// prescriptions of five items each, and "PST" of 100 blank prescriptions
// taken from a pool, each prepared and exported to PDF. Printed: the
// milliseconds of each (goal: under 2 s).
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelReportForm.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "prnRecepty.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Setup calls this before it installs anything else, because Qt allows no widget to be made before
// a QApplication exists.
QApplication& App() { return qel::bench::OffscreenApp("bench_prescription_print"); }

// Builds and fills the base on the first call and hands out the same one afterwards, so both
// benchmarks share its rows. The keys written here return as plain literals below: unit 3, doctor
// 7, patient 1 and stay 10 must change in both places.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, REGON) VALUES (1, 'Przychodnia', '123456785')");
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, FIRMA) VALUES (3, 'Poradnia', 'P', 1)");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (7, 'Lekarska', 'Anna', "
                           "'1234567', 'L')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Nowak', 'Jan', "
                           "'80010100001')");
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (10, 1, 3, "
                           "TIMESTAMP '2026-05-04 08:00', 'A')");
        // Five headers with the keys 1 to 5, all of stay 10 and visit 1, which is what the RC1
        // benchmark selects.
        for (int r = 1; r <= 5; ++r) {
            // NUMER takes the text that TekstNumeruRecepty makes and NR_NFZ the bare number it is
            // made from. For r = 3 both come from 103.
            qel::ExecuteSql(t,
                            "INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, "
                            "TYPRECEPTY, DATAWYSTAWIENIA, DOKUMENT, KOORDYNACJA, KASACHORYCH, UPRAWNIENIA, NUMER, "
                            "NR_NFZ) VALUES (?, ?, 1, 10, 3, 1, 7, '8', TIMESTAMP '2026-05-04 09:00', '80010100001', "
                            "'P', '07', 'X', ?, ?)",
                            {qel::Variant(r), qel::Variant(r),
                             qel::Variant(qel::TekstNumeruRecepty("01", "07", 100 + r, "8")), qel::Variant(100 + r)});
            // RECEPTA repeats the header's key, so each header has the positions 1 to 5, 25 items
            // in all.
            for (int p = 1; p <= 5; ++p)
                qel::ExecuteSql(t,
                                "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, "
                                "ODPLATNOSC) VALUES (?, ?, 10, ?, '1', 'op.', '1 tabl. 3 x dziennie', '100')",
                                {qel::Variant(r), qel::Variant(p),
                                 qel::Variant("Lek " + std::to_string(p) + " 500 mg, 20 tabl.")});
        }
        // The benchmarks reach the base through other transactions, which see these rows only once
        // they are committed.
        t.Commit();
        return made;
    }();
    return *db;
}

// Each iteration overwrites its pair of fields, so main prints the last iteration and not a mean.
// A pair stays 0 when a filter on the command line leaves its benchmark out.
struct Figures {
    double rc1Ms = 0, pstMs = 0;
    int rc1Pages = 0, pstPages = 0;
};
Figures& Results()
{
    static Figures f;
    return f;
}

// Installs the global form environment, user interaction and system module for one benchmark and
// puts the earlier state back when it goes out of scope. Declare it before the objects that use
// them, so that it is destroyed after them.
struct Setup {
    // Stays null in both benchmarks, so the callback given to TdmSystem returns null.
    std::unique_ptr<qel::Transaction> work;
    std::unique_ptr<qel::TdmSystem> system;
    // KCh has the same value 07 as KASACHORYCH in the header and pool rows. Context() hands out a
    // pointer to this member.
    qel::TQelParamList variables{"[Domyslne]\nKCh=07\n"};
    std::shared_ptr<qel::UserInteraction> previousUi;
    std::shared_ptr<qel::FormEnvironment> previousForms;
    Setup()
    {
        App();
        previousForms = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
        previousUi = qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
        // The callback holds this, so the Setup object must stay at one address for as long as the
        // system module lives.
        system = std::make_unique<qel::TdmSystem>(Database().Db(), [this] { return work.get(); });
        qel::SetDmSystem(system.get());
    }
    // The form goes first, while the module and environments it was opened with are still in
    // place. The benchmarks also release it themselves, so this call matters when one is left
    // early by an exception. The global module pointer is cleared before the member it points to
    // is destroyed.
    ~Setup()
    {
        qel::ReleaseForm(qel::OknoDrukowaniaRecept());
        qel::SetDmSystem(nullptr);
        qel::SetUserInteraction(previousUi);
        qel::SetFormEnvironment(previousForms);
    }
    // The result points into this Setup and must not outlive it.
    qel::ReceptyContext Context()
    {
        qel::ReceptyContext c;
        c.Variables = &variables;
        c.Zaklad = 3;
        return c;
    }
};

// Selects the five seeded prescriptions through an office object, opens the print form on them
// once and then times only the export. Building the form lies before the loop and counts in
// neither clock.
void BM_RC1PieciuRecept(benchmark::State& state)
{
    Setup s;
    {
        qel::KontekstWizyty k;
        k.GrupaUzytkownika = "L";
        qel::TobjPrzychodni office(*s.system, k);
        // Unit, patient, stay and visit must equal those of the seeded headers, or the printout
        // has nothing to show.
        office.SetZaklad(3);
        office.dmPacjenci().SetKluczPacjenta(1);
        office.SetPacjent(1);
        office.FieldByName("Pobyt").SetAsInteger(10);
        office.FieldByName("Wizyta").SetAsInteger(1);
        qel::TdmRecepty recepty(*s.system, s.Context());
        qel::ModulNazwany<qel::TdmRecepty> nazwany(&recepty);
        office.SetQelObject("dmRecepty", &nazwany);
        qel::DrukujReceptyWizyty(nullptr, office);
        // The form is fetched from its global holder, since the printing call above is not used
        // for a result.
        auto* prn = qobject_cast<qel::TprnRecepty*>(qel::OknoDrukowaniaRecept().data());
        prn->SelectReport("RC1");
        // The directory and the PDF in it are removed when the block ends. Every iteration writes
        // to the same path.
        QTemporaryDir dir;
        const std::string pdf = dir.filePath("recepty.pdf").toStdString();
        for (auto _ : state) {
            // A second clock beside the framework's, around the export alone. Reading the page
            // count comes after it.
            const auto start = std::chrono::steady_clock::now();
            prn->ExportPdf(pdf);
            const auto done = std::chrono::steady_clock::now();
            Results().rc1Ms = std::chrono::duration<double, std::milli>(done - start).count();
            Results().rc1Pages = prn->Prepared().PageCount();
        }
        // Released while office and recepty still exist, because the form was opened on them.
        qel::ReleaseForm(qel::OknoDrukowaniaRecept());
    }
}

// Gives doctor 7 a single pool of numbers, opens the print form on that pool and times the export
// of the blanks.
void BM_PSTStuPustych(benchmark::State& state)
{
    Setup s;
    {
        // The block ends this transaction before the pool is opened through the module.
        qel::Transaction t(Database().Db());
        // Clearing the table leaves exactly one pool even if the framework runs this function
        // again, as it does with repetitions asked for on the command line.
        qel::ExecuteSql(t, "DELETE FROM NUMERYRECEPT");
        // 1000 to 999999 gives 999 000 numbers, far more than the 300 blanks of three iterations.
        qel::ExecuteSql(t, "INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, "
                           "TYPRECEPTY, POCZATEK) VALUES (1, '07', 7, 1000, 999999, 1000, '2026-01-01', '8', '01')");
        t.Commit();
    }
    qel::TdmRecepty pule(*s.system, s.Context());
    // The 7 is the doctor under whom the pool was stored. The pool has to be open before the
    // module goes to the print form.
    pule.NumeryReceptOtworz(0, 7);
    qel::DrukujPusteRecepty(nullptr, pule);
    auto* prn = qobject_cast<qel::TprnRecepty*>(qel::OknoDrukowaniaRecept().data());
    prn->SelectReport("PST");
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("puste.pdf").toStdString();
    for (auto _ : state) {
        // The number of blanks is entered before the inner clock starts, so it counts in the
        // framework's time but not in pstMs.
        prn->edIloscRecept->setText("100");
        const auto start = std::chrono::steady_clock::now();
        prn->ExportPdf(pdf);
        const auto done = std::chrono::steady_clock::now();
        Results().pstMs = std::chrono::duration<double, std::milli>(done - start).count();
        Results().pstPages = prn->Prepared().PageCount();
    }
    qel::ReleaseForm(qel::OknoDrukowaniaRecept());
}

} // namespace

// A fixed count keeps the framework from choosing its own number of runs.
BENCHMARK(BM_RC1PieciuRecept)->Unit(benchmark::kMillisecond)->Iterations(3);
// The limit also stands as text in the lines main prints, so change both together.
QEL_BENCH_GOAL(BM_RC1PieciuRecept, 2000);
BENCHMARK(BM_PSTStuPustych)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_PSTStuPustych, 2000);

// Written out instead of using QEL_BENCH_MAIN because the page counts and export times must be
// printed after the run. Initialize comes first, since it takes the framework's own options out of
// argv.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figures& f = Results();
    std::printf("RC1 of 5 prescriptions of 5 items: %.0f ms to PDF (%d pages; goal under 2000 ms)\n", f.rc1Ms,
                f.rc1Pages);
    std::printf("PST of 100 blank prescriptions taken from a pool: %.0f ms to PDF (%d pages; goal under 2000 ms)\n",
                f.pstMs, f.pstPages);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
