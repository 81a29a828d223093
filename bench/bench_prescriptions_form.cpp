// The prescriptions form over a patient with 300 prescriptions and 1 200
// items: opening it (all prescriptions listed), moving through every header
// with its items following, and copying seven marked items to new
// prescriptions (five and two). Printed: the milliseconds of each (goal:
// under 500 ms each).
#include "QelIndexStatistics.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dE_recepta.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "fRecepty.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"
#include "support/WorkRunner.h"

#include <QApplication>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// With kPozycji this gives 300 x 4 = 1200 items. The text printed in main repeats 300 and 1200 as
// literals.
constexpr int kRecept = 300;
constexpr int kPozycji = 4;
// Above the keys the key procedure hands out to the copies.
constexpr int kBaza = 100000;

// Called before the form environment is replaced, since the form made later needs a living
// QApplication.
QApplication& App() { return qel::bench::OffscreenApp("bench_prescriptions_form"); }

// Fills one base on the first call and keeps it for all iterations. The seeded headers have the
// keys 100001 to 100300, and the cleanup after each iteration relies on that range to tell them
// from the copies.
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
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) VALUES (1, 'Nowak', "
                           "'Jan', '80010100001', '07')");
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (10, 1, 3, "
                           "TIMESTAMP '2026-05-04 08:00', 'A')");
        // KLUCZ is shifted by kBaza while LP is not: the first header has key 100001 and LP 1.
        for (int r = 1; r <= kRecept; ++r) {
            qel::ExecuteSql(t,
                            "INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, "
                            "TYPRECEPTY, DATAWYSTAWIENIA, DOKUMENT, KOORDYNACJA, KASACHORYCH, UPRAWNIENIA) VALUES "
                            "(?, ?, 1, 10, 3, 1, 7, '8', TIMESTAMP '2026-05-04 09:00', '80010100001', 'P', '07', 'X')",
                            {qel::Variant(kBaza + r), qel::Variant(r)});
            // The items refer to their header by the shifted key, four to each.
            for (int p = 1; p <= kPozycji; ++p)
                qel::ExecuteSql(t,
                                "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, "
                                "ODPLATNOSC, KOD_KRESKOWY, OPAK, DAWKA, POSTAC, WOPAKOWANIU) VALUES (?, ?, 10, ?, "
                                "'1', 'op.', '1 tabl. 3 x dziennie', '100', '5909990000011', '20 tabl.', '500 mg', "
                                "'tabl.', '20')",
                                {qel::Variant(kBaza + r), qel::Variant(p),
                                 qel::Variant("Lek " + std::to_string(p) + " 500 mg, 20 tabl.")});
        }
        // The statistics below are computed through the database and not through t, so the rows
        // must be committed first to be counted.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// The bench's workstation: every right, the writes in one transaction of
// its connection.
class Stanowisko : public qel::bench::SysdbaEnvironment {
public:
    // Shares ownership of the runner, so it lives as long as this environment does.
    explicit Stanowisko(std::shared_ptr<qel::TransactionRunner> runner) : runner_(std::move(runner)) {}
    // Every caller gets the same runner, which keeps the form's writes together in one
    // transaction.
    std::shared_ptr<qel::TransactionRunner> Runner() override { return runner_; }

private:
    std::shared_ptr<qel::TransactionRunner> runner_;
};

// Times and counts of the last iteration only, since each one overwrites them. They stay 0 if the
// benchmark does not run.
struct Figures {
    double openMs = 0, moveMs = 0, copyMs = 0;
    int headers = 0, copiedHeaders = 0;
};
Figures& Results()
{
    static Figures f;
    return f;
}

// Takes the earlier moment first; swapped arguments give a negative time.
double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Each iteration builds the office, the module and the form anew, so that opening starts from
// nothing. The moments t0 to t3 divide it into opening, moving and copying. The framework's own
// time also includes the preparation before t0 and the cleanup after t3, so it exceeds the sum of
// the three.
void BM_FormularzRecept(benchmark::State& state)
{
    App();
    // The runner and the system module's callback both refer to this variable, so both work with
    // whatever transaction is in it. It is declared ahead of them because it must outlive them.
    std::unique_ptr<qel::Transaction> work;
    auto previousForms = qel::SetFormEnvironment(
        std::make_shared<Stanowisko>(std::make_shared<qel::test::WorkRunner>(Database().Db(), work)));
    auto previousUi = qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
    {
        qel::TdmSystem system(Database().Db(), [&work] { return work.get(); });
        qel::SetDmSystem(&system);
        // A global setting, made before the form exists and taken back after the loop.
        qel::TfrmRecepty::FabrykaWymiany() = [] { return std::make_unique<qel::TdmE_recepta>(); };
        qel::TQelParamList variables{"[Domyslne]\nKCh=07\n"};
        qel::ReceptyContext c;
        c.Variables = &variables;
        c.Zaklad = 3;
        for (auto _ : state) {
            qel::KontekstWizyty k;
            k.GrupaUzytkownika = "L";
            qel::TobjPrzychodni office(system, k);
            // The unit, patient, stay and visit set here are those of the seeded headers, which is
            // how the form comes to list all 300.
            office.SetZaklad(3);
            office.dmPacjenci().SetKluczPacjenta(1);
            office.SetPacjent(1);
            office.FieldByName("Pobyt").SetAsInteger(10);
            office.FieldByName("Wizyta").SetAsInteger(1);
            office.FieldByName("WarunkiReceptPacjenta").SetAsInteger(1);
            office.dmPobyty().PobytyOtworz(10);
            qel::TdmRecepty recepty(system, c);
            recepty.Lekarz = 7;
            // Points into office. As recepty is declared later, it is destroyed first and the
            // pointer never dangles.
            recepty.Pacjenci = &office.dmPacjenci().Pacjenci;
            qel::ModulNazwany<qel::TdmRecepty> nazwany(&recepty);
            // Office only refers to the wrapper, which dies before it, so the entry is removed
            // again at the end of the iteration.
            office.SetQelObject("dmRecepty", &nazwany);

            const auto t0 = std::chrono::steady_clock::now();
            qel::FormRef<qel::TqelForm> okno = new qel::TfrmRecepty();
            qel::FormOptions o;
            // 3 and Poradnia are the key and name of the seeded unit.
            o.args = {qel::Arg(std::string("G")), qel::Arg(3), qel::Arg(std::string("Poradnia"))};
            o.paramObject = &office;
            o.floating = true;
            qel::ExecuteFormInstance(okno.data(), o);
            // Opening leaves events in Qt's queue. Handling them here charges that work to the
            // opening and not to the moving.
            QApplication::processEvents();
            auto* f = qobject_cast<qel::TfrmRecepty*>(okno.data());
            const auto t1 = std::chrono::steady_clock::now();
            qel::TQelClientDataSet& n = recepty.NaglowekRecepty;
            int naglowkow = 0;
            // Counts the headers by visiting them instead of asking for RecordCount, because the
            // visit is what is measured. The loop ends past the last record, so the position is
            // set anew before the copying.
            for (n.First(); !n.Eof(); n.Next())
                ++naglowkow;
            // Drains what the moves have queued, so that it falls before t2.
            QApplication::processEvents();
            const auto t2 = std::chrono::steady_clock::now();
            // Seven items of two prescriptions marked in the item list.
            recepty.Synchronizuj("P");
            // Drops any row marked by the form itself, so that exactly the seven below are copied.
            f->grdPozycje->ClearSelectedRows();
            // Select adds to the marks already made, and Rows widens the cell in column 0 to its
            // whole row. At four items a prescription, rows 0 to 6 take four of one and three of
            // the next.
            for (int r = 0; r < 7; ++r)
                f->grdPozycje->selectionModel()->select(f->grdPozycje->Model().index(r, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // The marks were made by code, so the form is told to bring its state up to date
            // before the action runs.
            f->UpdateFormState();
            // Taken before the action, so that the difference afterwards is the number of new
            // headers: seven items at five a prescription should give 2.
            const std::int64_t przed = recepty.NaglowekRecepty.RecordCount();
            f->Akcja("actKopiujDoNowej")->Execute();
            // Taken before the results are stored and the form is closed, so neither counts as
            // copying.
            const auto t3 = std::chrono::steady_clock::now();
            Results().openMs = Ms(t0, t1);
            Results().moveMs = Ms(t1, t2);
            Results().copyMs = Ms(t2, t3);
            Results().headers = naglowkow;
            Results().copiedHeaders = static_cast<int>(recepty.NaglowekRecepty.RecordCount() - przed);
            // The form goes before the objects it was opened on.
            qel::ReleaseForm(okno);
            office.SetQelObject("dmRecepty", nullptr);
            // The copies go, so that every run starts from the same patient.
            qel::Transaction t(Database().Db());
            // Seeded keys start at 100001, so everything below 100000 is a copy. Items go before
            // headers because they refer to them.
            qel::ExecuteSql(t, "DELETE FROM RECEPTY WHERE RECEPTA < ?", {qel::Variant(kBaza)});
            qel::ExecuteSql(t, "DELETE FROM NAGLOWEKRECEPTY WHERE KLUCZ < ?", {qel::Variant(kBaza)});
            t.Commit();
        }
        qel::TfrmRecepty::FabrykaWymiany() = nullptr;
        // The global pointer is cleared before the block ends and destroys the module it points
        // to.
        qel::SetDmSystem(nullptr);
    }
    // Both settings are restored before work is destroyed, as the installed environment holds a
    // runner that refers to it.
    qel::SetUserInteraction(previousUi);
    qel::SetFormEnvironment(previousForms);
}

} // namespace

BENCHMARK(BM_FormularzRecept)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_FormularzRecept, 500);

// Goals for the three phases. The names must be spelled as in the PrintFigure calls in main, since
// the phases are not benchmarks of their own.
QEL_BENCH_GOAL(prescriptions_open, 500);
QEL_BENCH_GOAL(prescriptions_move, 500);
QEL_BENCH_GOAL(prescriptions_copy, 500);

// Its own main is needed because the phase times lie in Results() and can be printed only after
// the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figures& f = Results();
    std::printf("Opening the prescriptions form on 300 prescriptions and 1200 items: %.0f ms (goal under 500 ms)\n",
                f.openMs);
    // The number of headers comes from the run, so a value other than 300 shows that the form
    // listed the wrong set.
    std::printf("Moving through the %d headers with their items: %.0f ms (goal under 500 ms)\n", f.headers, f.moveMs);
    std::printf("Copying seven marked items to new prescriptions (%d made): %.0f ms (goal under 500 ms)\n",
                f.copiedHeaders, f.copyMs);
    qel::bench::PrintFigure("prescriptions_open", f.openMs);
    qel::bench::PrintFigure("prescriptions_move", f.moveMs);
    qel::bench::PrintFigure("prescriptions_copy", f.copyMs);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
