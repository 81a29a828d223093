// What the doctor waits for on the office's procedures page: the list
// "Wszystko" of a patient with 5 000 procedure rows (among the rows of
// 5 000 other patients), and the copy of 50 marked rows onto today's visit
// with the list shown again. Printed in milliseconds.
#include "BenchOkna.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fProceduryDozodoru.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::bench::Numbers;

// Patients besides kPatient. Each of them gets 5 procedure rows, so the history table holds 5000 +
// 5000 * 5 = 30 000 rows.
constexpr std::int64_t kOthers = 5000;
constexpr std::int64_t kRows = 5000;
constexpr int kMarked = 50;
constexpr std::int64_t kPatient = 1;
constexpr std::int64_t kUnit = 1;
// The history INSERT repeats this day as a TIMESTAMP literal, so both have to move together.
const qel::TDateTime kToday = qel::EncodeDate(2024, 12, 2);
// A date value counts in days, so 10.0 / 24 adds ten hours and gives 10:00.
const qel::TDateTime kNow = kToday + 10.0 / 24;

QApplication& App() { return qel::bench::OffscreenApp("bench_office_procedures"); }

using Environment = qel::bench::SysdbaEnvironment;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (1, 'Gabinet', 'P', ?)",
                        {qel::Variant(std::string("[Domyslne]\r\nBezKontroliDaty=T\r\n"))});
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (2, 'Pracownia', 'D')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (101, 'Lekarz', 'Jan')");
        // Keys run from 1 to 5001: kPatient and the 5000 others. The key padded to 11 digits
        // serves as a unique PESEL.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) SELECT I, 'Nazwisko' || "
                           "I, 'Imie', LPAD(I, 11, '0'), '07' FROM " +
                               Numbers(kOthers + 1) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kOthers + 1)});
        // The type is one letter cut from 'BLGZO' at MOD(I, 5) + 1: procedure 1 takes the second
        // letter, 'L', and procedure 5 the first, 'B'.
        qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) SELECT I, 'Procedura ' || I, '89.' || "
                           "LPAD(I, 3, '0'), SUBSTRING('BLGZO' FROM MOD(I, 5) + 1 FOR 1) FROM " +
                               Numbers(200) + " WHERE I BETWEEN 1 AND 200");
        // The patient's 5 000 rows over 500 earlier stays in two units, then
        // 5 rows of each other patient.
        const std::int64_t all = kRows + kOthers * 5;
        // The parameters are positional: the patient's row limit, the divisor for the others, the
        // row limit again for the stay, and the total. I = 4999 is patient 1 in stay 500; I = 5000
        // is patient 2 in stay 6000; I = 29999 is patient 5001. Dates lie 1 to 700 days before the
        // fixed day, so no seeded row falls on today's visit.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, RODZAJ, "
                           "OSOBA) SELECT I + 1, IIF(I < ?, 1, MOD(I, ?) + 2), IIF(I < ?, MOD(I, 500) + 1, 1000 + I), "
                           "MOD(I, 2) + 1, 1, MOD(I, 200) + 1, MOD(I, 3), DATEADD(-(MOD(I, 700) + 1) DAY TO "
                           "TIMESTAMP '2024-12-02 09:00'), 'B', 101 FROM " +
                               Numbers(all) + " WHERE I < ?",
                        {qel::Variant(kRows), qel::Variant(kOthers), qel::Variant(kRows), qel::Variant(all)});
        // New keys must start above the seeded ones. Stays reach 1000 + 29999 = 30999, well under
        // 200000, and history keys reach 30000, so that sequence restarts at 30010.
        qel::ExecuteSql(t, "ALTER SEQUENCE GEN_POBYTY RESTART WITH 200000");
        qel::ExecuteSql(t, "ALTER SEQUENCE GEN_HISTORIA RESTART WITH " + std::to_string(all + 10));
        t.Commit();
        // Firebird doesn't refresh index selectivity as rows are inserted, and its optimizer
        // chooses plans by it. It is recomputed after the bulk load is committed, so that the
        // timings don't rest on the figures of empty tables.
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("patient with %lld procedure rows; %lld other patients; made in %.1f s\n",
                    static_cast<long long>(kRows), static_cast<long long>(kOthers), seconds);
        return made;
    }();
    return *db;
}

// The office session with today's visit of the patient current and the
// procedures page docked on it.
struct Office {
    // The callback reads work at the moment it is called, so giving work a value later redirects
    // the same system to that transaction. It gives null while no transaction is set. The callback
    // holds this, so the object has to stay where it was built.
    explicit Office(qel::test::TempDatabase& db) : system(db.Db(), [this] { return work.get(); })
    {
        qel::KontekstWizyty k;
        k.Variables = &variables;
        // A fixed clock keeps the visit on kToday whatever the machine's date is.
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = "L";
        object = std::make_unique<qel::TobjPrzychodni>(system, k);
        object->SetState("DOZODORLEKARSKI");
        object->SetOsoba(101);
        object->UserKey = 101;
        object->SetZaklad(kUnit);
        object->FieldByName("Dozodor").SetAsInteger(kUnit);
        object->FieldByName("DataPrzyjecia").SetValue(qel::Variant::FromDateTime(kToday));
        object->FieldByName("OsobaPrzyjmujaca").SetAsInteger(101);
        object->UstawBadanie(std::make_unique<qel::TdmHistoria>(system));
        // The unit, the persons and the admission date are set before the visit is created. The
        // visit is then saved, and the page is opened last, on a session object that already has
        // its visit.
        object->UtworzWizyteDozodoru(kPatient, true, 0, 0, false);
        object->ZapiszPobytDozodoru(true);
        form = new qel::TfrmProceduryDozodoru();
        qel::FormOptions options;
        options.paramObject = object.get();
        options.dockSite = &dock;
        qel::ExecuteFormInstance(form.data(), options);
    }
    // The page points to the session object and sits in the dock, so it is closed and deleted in
    // the body, while those members still exist. The pointer is fetched again after the close, and
    // deleting null does nothing.
    ~Office()
    {
        qel::TqelForm::CloseExternally(form.data());
        delete form.data();
    }
    // Does what a user's choice in the radio group would do: the control and the object's field
    // get the same index 1, the restriction to the current visit is lifted, and the handler is
    // called directly.
    void Wszystko()
    {
        form->rgWarunki->SetItemIndex(1);
        object->FieldByName("WarunkiProcedurDozodoru").SetAsInteger(1);
        object->FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(false);
        form->WarunkiProcedurClick();
    }
    // Set only during a run of the copy benchmark. It is declared before system, whose callback
    // reads it, so it is built earlier and destroyed later.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system;
    qel::TQelParamList variables;
    std::unique_ptr<qel::TobjPrzychodni> object;
    QTabWidget dock;
    qel::FormRef<qel::TfrmProceduryDozodoru> form;
};

void BM_ListaWszystko(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    auto previous = qel::SetFormEnvironment(std::make_shared<Environment>());
    {
        // Building the session and docking the page stay outside the loop and aren't timed. The
        // block ends before the form environment is put back, so the page closes under the
        // environment it was opened in.
        Office office(db);
        std::int64_t rows = 0;
        for (auto _ : state) {
            office.Wszystko();
            rows = office.object->dmHistoria().Historia.RecordCount();
        }
        // Tests for at least kRows rows, in the last iteration.
        if (rows < kRows)
            state.SkipWithError("the list did not show every row of the patient");
    }
    qel::SetFormEnvironment(previous);
}

// 50 rows marked in the list, copied onto today's visit in one transaction
// (rolled back after each run) and the list shown again.
void BM_KopiaZaznaczonych(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    auto previous = qel::SetFormEnvironment(std::make_shared<Environment>());
    {
        Office office(db);
        bool ok = true;
        for (auto _ : state) {
            // Showing the list, marking the rows and opening the transaction are preparation, so
            // the timer stands still for them.
            state.PauseTiming();
            office.Wszystko();
            auto* sel = office.form->grProcedury->selectionModel();
            // Marks rows 0, 7, 14 and so on up to 343, which is 50 separate rows. Select without a
            // clearing flag adds to the marks already made, and Rows widens each index to its
            // whole row.
            for (int row = 0; row < kMarked; ++row)
                sel->select(office.form->grProcedury->model()->index(row * 7, 0),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // Counted on the list just shown, before the copy; the check after the copy expects
            // exactly kMarked more.
            const int przed = office.object->dmHistoria().Historia.RecordCount();
            // From here the system's callback returns this transaction. The rollback below relies
            // on the copy being written in it, so that each run starts from the same rows.
            office.work = std::make_unique<qel::Transaction>(db.Db());
            state.ResumeTiming();
            // The list has to be taken before the marks are cleared, since it is built from them.
            const std::string lista = office.form->ListaZaznaczonych();
            office.form->WyczyscZaznaczone();
            office.system.RunTransaction([&] { qel::DodajProcedury(*office.object, lista); });
            office.Wszystko();
            state.PauseTiming();
            // Once false, ok stays false, so a single bad run out of the ten fails the benchmark.
            // The second condition requires that the list shown again has no marks left.
            ok = ok && office.object->dmHistoria().Historia.RecordCount() == przed + kMarked &&
                 office.form->grProcedury->SelectedCount() == 0;
            // The dataset is cleared while the transaction is still alive. Only then is the
            // transaction rolled back and work set to null, so the next pass prepares its list in
            // the same state as the first.
            office.object->dmHistoria().HistoriaWyczysc();
            office.work->Rollback();
            office.work.reset();
            // The pass has to end with the timer running, because the next one begins by pausing
            // it.
            state.ResumeTiming();
        }
        if (!ok)
            state.SkipWithError("the copies were not listed");
    }
    qel::SetFormEnvironment(previous);
}

} // namespace

BENCHMARK(BM_ListaWszystko)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_ListaWszystko, 1000);
BENCHMARK(BM_KopiaZaznaczonych)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_KopiaZaznaczonych, 500);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are looked up by the names of the benchmark functions, so renaming a function
    // means changing its string here. The lookup comes after the run that fills the reporter.
    struct {
        double list, copy;
    } f{reporter.Time("BM_ListaWszystko"), reporter.Time("BM_KopiaZaznaczonych")};
    std::printf("list \"Wszystko\" of %lld rows: %.1f ms; copy of %d marked rows with the list again: %.1f ms\n",
                static_cast<long long>(kRows), f.list, kMarked, f.copy);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
