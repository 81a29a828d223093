// What the doctor waits for when a patient is made current in the office: a
// patient with 500 earlier visits, 2 000 procedures and 200 measurements is
// bound through the clinic visit controller until the visit form shows its
// side lines and the previous visit's texts. Printed in milliseconds with the
// ratio to the bare queries the same screen needs (the day's visit, the stay,
// the examination record, the previous visit and the procedure codes),
// among 5 000 other patients with their own visits.
#include "BenchOkna.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelFirebirdStatement.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fDozodor.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::bench::Numbers;

// Patient keys run from 1 to kOthers + 1: key 1 is kPatient and 2 to 5001 are the others. The
// inserts below rely on that split when they turn a row number into a patient key.
constexpr std::int64_t kOthers = 5000;
constexpr std::int64_t kEarlier = 500;
constexpr std::int64_t kProcedures = 2000;
constexpr std::int64_t kMeasurements = 200;
constexpr std::int64_t kPatient = 1;
constexpr std::int64_t kUnit = 1;
// The day is fixed so that a run does not depend on the calendar. The inserts in Database() repeat
// it as the text '2024-12-02 09:00', and the measurements start from the day before, so a change
// here has to be made there too.
const qel::TDateTime kToday = qel::EncodeDate(2024, 12, 2);
// A qel::TDateTime counts in days, so 10.0 / 24 puts the clock at 10:00 on kToday.
const qel::TDateTime kNow = kToday + 10.0 / 24;

QApplication& App() { return qel::bench::OffscreenApp("bench_office_visit"); }

using Environment = qel::bench::SysdbaEnvironment;

// The static local fills the database on the first call and hands the same one to later callers.
// Rows that one benchmark commits are therefore there for the next.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (1, 'Gabinet', 'P', ?)",
                        {qel::Variant(std::string("[Domyslne]\r\nBezKontroliDaty=T\r\n[ICF]\r\n.b280 - Ból\r\n"))});
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (101, 'Lekarz', 'Jan')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) SELECT I, 'Nazwisko' || "
                           "I, 'Imie', LPAD(I, 11, '0'), '07' FROM " +
                               Numbers(kOthers + 1) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kOthers + 1)});
        // The patient's earlier visits (one a week back from yesterday),
        // then five visits of every other patient, each in a stay of its own.
        const std::int64_t visits = kEarlier + kOthers * 5;
        // Rows 1 to 500 go to patient 1, the rest to MOD(I, 5000) + 2, which is 2 to 5001; 25 000
        // consecutive numbers hit each remainder five times. Row 1 lies 1 * 7 - 6 = 1 day back, on
        // 1 December, and row 500 lies 3494 days back. The others lie 1 to 694 days back, so no
        // stay falls on kToday and that day is left for TodaysVisit.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) SELECT I, "
                           "IIF(I <= ?, 1, MOD(I, ?) + 2), 'A', DATEADD(-(IIF(I <= ?, I * 7 - 6, MOD(I * 7, 700) + 1)) "
                           "DAY TO TIMESTAMP '2024-12-02 09:00'), 2024, 1 FROM " +
                               Numbers(visits) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kEarlier), qel::Variant(kOthers), qel::Variant(kEarlier), qel::Variant(visits)});
        // Each stay yields one visit whose ID_NFZ equals the stay's KLUCZ and whose WIZYTA is 1,
        // so the stays must be inserted first. DANE must hold a non-empty text under
        // Inne.WywiadLekarski, because the form benchmark fails when the previous visit's
        // interview box is empty.
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                           "PRZ_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI, CHOROBAZAS1, CHOROBAWSP1, DANE) SELECT P.KLUCZ, "
                           "P.KLUCZ, 1, P.PACJENT, 1, EXTRACT(YEAR FROM P.ZGL_DATA), P.KLUCZ, P.ZGL_DATA, 101, 'N', "
                           "'J06', 'I10', ? FROM POBYTY P",
                        {qel::Variant(std::string("[Inne.WywiadLekarski]\r\n.Kaszel od tygodnia\r\n"
                                                  "[Inne.BadanieLekarskie]\r\n.Osłuchowo szmer pęcherzykowy\r\n"))});
        // The codes run from 89.01 to 89.40, padded to two digits. TodaysVisit uses the first
        // three, and the form benchmark compares them as literal text.
        qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) SELECT I, 'Procedura ' || I, '89.' || LPAD(I, "
                           "2, '0') FROM " +
                               Numbers(40) + " WHERE I BETWEEN 1 AND 40");
        // 2 000 procedures over the patient's visits, among 4 a visit of the others.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, PROCEDURA) SELECT I + 1, "
                           "IIF(I < ?, 1, (MOD(I, ?) + 2)), IIF(I < ?, MOD(I, ?) + 1, ? + MOD(I, ?) + 1), 1, "
                           "MOD(I, 40) + 1 FROM " +
                               Numbers(kProcedures + kOthers * 4) + " WHERE I < ?",
                        {qel::Variant(kProcedures), qel::Variant(kOthers), qel::Variant(kProcedures),
                         qel::Variant(kEarlier), qel::Variant(kEarlier), qel::Variant(kOthers * 5),
                         qel::Variant(kProcedures + kOthers * 4)});
        // One measurement a day going back from 1 December 2024, so 200 rows reach 16 May 2024.
        // They all belong to patient 1.
        qel::ExecuteSql(t, "INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE) SELECT I + "
                           "1, I + 1, 1, DATEADD(-I DAY TO TIMESTAMP '2024-12-01 10:00'), 'RR', '{\"skurczowe\":120}' "
                           "FROM " +
                               Numbers(kMeasurements) + " WHERE I < ?",
                        {qel::Variant(kMeasurements)});
        // The rows above carry explicit keys, which do not move a sequence. Restarting at 25 510
        // here and at 22 010 below keeps keys drawn later from meeting the inserted ones.
        qel::ExecuteSql(t, "ALTER SEQUENCE GEN_POBYTY RESTART WITH " + std::to_string(visits + 10));
        qel::ExecuteSql(t, "ALTER SEQUENCE GEN_HISTORIA RESTART WITH " +
                               std::to_string(kProcedures + kOthers * 4 + 10));
        t.Commit();
        // Firebird does not refresh index selectivity as rows are added, so the optimizer would
        // plan with figures from before the fill. It comes after the commit so that the loaded
        // rows are counted.
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("patient with %lld earlier visits, %lld procedures, %lld measurements; %lld other patients; "
                    "made in %.1f s\n",
                    static_cast<long long>(kEarlier), static_cast<long long>(kProcedures),
                    static_cast<long long>(kMeasurements), static_cast<long long>(kOthers), seconds);
        return made;
    }();
    return *db;
}

// Today's visit of the patient, with procedures of its own, saved once.
struct Office {
    // The callback captures this, so an Office must stay where it was built. It returns
    // work.get(), which is null as long as nobody sets work.
    explicit Office(qel::test::TempDatabase& db) : system(db.Db(), [this] { return work.get(); })
    {
        qel::KontekstWizyty k;
        k.Variables = &variables;
        // The controller gets the fixed clock in place of the system time, in step with the
        // DataPrzyjecia set below.
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = "L";
        object = std::make_unique<qel::TobjPrzychodni>(system, k);
        object->SetState("DOZODORLEKARSKI");
        object->SetOsoba(101);
        object->SetZaklad(kUnit);
        object->FieldByName("Dozodor").SetAsInteger(kUnit);
        object->FieldByName("DataPrzyjecia").SetValue(qel::Variant::FromDateTime(kToday));
        object->FieldByName("OsobaPrzyjmujaca").SetAsInteger(101);
        object->UstawBadanie(std::make_unique<qel::TdmHistoria>(system));
    }
    // Members are destroyed from the bottom up: object goes first, while the variables it was
    // given by pointer and the system it was built on still exist. Keep object last.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system;
    qel::TQelParamList variables;
    std::unique_ptr<qel::TobjPrzychodni> object;
};

// Both benchmarks call this before their timed loops, so the visit exists whichever runs first,
// and the static keeps a second call from adding another one.
std::int64_t TodaysVisit(qel::test::TempDatabase& db)
{
    static std::int64_t id = [&] {
        Office office(db);
        office.object->UtworzWizyteDozodoru(kPatient, true, 0, 0, false);
        office.object->ZapiszPobytDozodoru(true);
        const std::int64_t visit = office.object->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
        qel::Transaction t(db.Db());
        // The keys 900000 to 900002 lie far above the 22 000 filled rows and the restarted
        // sequence. Procedures 1 to 3 give the codes 89.01, 89.02 and 89.03. POBYT and WIZYTA are
        // copied from the saved visit because the procedure query joins on that pair.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, PROCEDURA) SELECT 900000 + I, 1, "
                           "R.POBYT, R.WIZYTA, I + 1 FROM RUCHPRZYCHODNI R, " +
                               Numbers(3) + " WHERE R.ID_NFZ = ? AND I < 3",
                        {qel::Variant(visit)});
        t.Commit();
        office.object->ZamknijWszystko(true);
        return visit;
    }();
    return id;
}

// The patient made current; the form shows the side lines and the
// previous visit's texts.
void BM_WizytaNaFormatce(benchmark::State& state)
{
    // Qt needs the application object before the first widget, so this precedes the QTabWidget and
    // the form.
    App();
    qel::test::TempDatabase& db = Database();
    TodaysVisit(db);
    auto previous = qel::SetFormEnvironment(std::make_shared<Environment>());
    Office office(db);
    QTabWidget dock;
    // release() gives up the owning pointer, so the form lives until the explicit delete at the
    // end of this function.
    qel::FormRef<qel::TfrmDozodor> form = qel::UtworzTfrmDozodor().release();
    qel::FormOptions options;
    options.paramObject = office.object.get();
    options.dockSite = &dock;
    qel::ExecuteFormInstance(form.data(), options);
    bool ok = true;
    for (auto _ : state) {
        // The timed part is this call, the refresh after it and the check of the two controls.
        // Creating and docking the form stay outside the loop.
        office.object->PacjentDozodoru(kPatient, 0, 0, 0, 0, false);
        form->OdswiezBledyNFZ();
        // The result is gathered in ok and reported after the loop. Once a pass has failed, the
        // short circuit skips the later checks and the failure sticks.
        ok = ok && form->Kontrolka<QLineEdit>("edProcedury")->text() == "Procedury : 89.01, 89.02, 89.03" &&
             !form->findChild<QPlainTextEdit*>("mmPoprzWywiadLekarski")->toPlainText().isEmpty();
        // The visit is closed between passes so that the next one opens it again, and the clock is
        // stopped so that closing does not count.
        state.PauseTiming();
        office.object->ZamknijWszystko(true);
        state.ResumeTiming();
    }
    if (!ok) {
        std::printf("shown: '%s' / '%s'\n", form->Kontrolka<QLineEdit>("edProcedury")->text().toStdString().c_str(),
                    form->findChild<QPlainTextEdit*>("mmPoprzWywiadLekarski")->toPlainText().toStdString().c_str());
        state.SkipWithError("the form did not show the visit's lines and texts");
    }
    // The form was given office.object and dock as plain pointers, so it is closed and deleted
    // while both still exist. The former environment is put back after that.
    qel::TqelForm::CloseExternally(form.data());
    delete form.data();
    qel::SetFormEnvironment(previous);
}

// The bare queries of the same screen, each opened and read to its end.
void BM_ZapytaniaWizyty(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    const std::int64_t id = TodaysVisit(db);
    // Rows are fetched to the end because opening a cursor alone would leave out most of the
    // reading. DoNotOptimize keeps the compiler from dropping the value read.
    auto read = [](qel::Transaction& t, const std::string& sql, const std::vector<qel::Variant>& params) {
        qel::Statement s(t, sql);
        s.SetParams(params);
        auto rows = s.Open();
        int n = 0;
        while (rows.Next())
            benchmark::DoNotOptimize(rows.Value(0u)), ++n;
        return n;
    };
    // Each pass starts and commits its own read-only transaction, so that cost is part of the bare
    // figure.
    for (auto _ : state) {
        qel::Transaction t(db.Db(), {qel::TransactionMode::ReadOnly});
        read(t, "SELECT * FROM PACJENCI WHERE KLUCZ = ?", {qel::Variant(kPatient)});
        // The day is a half-open range, from kToday up to but not including kToday + 1, so a visit
        // at any hour of 2 December matches and midnight of the 3rd does not.
        read(t,
             "SELECT * FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZAKLAD = ? AND PRZ_DATA >= ? AND PRZ_DATA < ?",
             {qel::Variant(kPatient), qel::Variant(kUnit), qel::Variant::FromDateTime(kToday),
              qel::Variant::FromDateTime(kToday + 1)});
        read(t, "SELECT P.* FROM POBYTY P JOIN RUCHPRZYCHODNI R ON R.POBYT = P.KLUCZ WHERE R.ID_NFZ = ?",
             {qel::Variant(id)});
        read(t, "SELECT H.* FROM HISTORIA H JOIN RUCHPRZYCHODNI R ON R.BADANIE = H.KLUCZ WHERE R.ID_NFZ = ?",
             {qel::Variant(id)});
        // Newest first, with the higher ID_NFZ winning a tie. For this patient it finds visit 1 of
        // 1 December, the same earlier visit whose texts the form has to show.
        read(t,
             "SELECT FIRST 1 PRZ_DATA, PRZ_OSOBA, DANE FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZAKLAD = ? AND "
             "ID_NFZ <> ? AND PRZ_DATA < ? ORDER BY PRZ_DATA DESC, ID_NFZ DESC",
             {qel::Variant(kPatient), qel::Variant(kUnit), qel::Variant(id), qel::Variant::FromDateTime(kToday)});
        read(t,
             "SELECT P.MKPM FROM Procedury P, Historia H, RUCHPRZYCHODNI R WHERE R.ID_NFZ = ? AND H.pobyt = R.POBYT "
             "AND H.Wizyta = R.WIZYTA AND P.Klucz = H.Procedura AND P.MKPM IS NOT NULL AND P.MKPM <> '' ORDER BY "
             "P.MKPM",
             {qel::Variant(id)});
        t.Commit();
    }
}

} // namespace

BENCHMARK(BM_WizytaNaFormatce)->Unit(benchmark::kMillisecond)->Iterations(50);
QEL_BENCH_GOAL(BM_WizytaNaFormatce, 100);
BENCHMARK(BM_ZapytaniaWizyty)->Unit(benchmark::kMillisecond)->Iterations(50);
QEL_BENCH_GOAL(BM_ZapytaniaWizyty, 100);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are looked up by the registered function names, so renaming a benchmark means
    // changing the string here. They can be read only after the run above.
    struct {
        double form, bare;
    } f{reporter.Time("BM_WizytaNaFormatce"), reporter.Time("BM_ZapytaniaWizyty")};
    // The ratio needs both times, and the test also rules out a division by zero. With 30 ms and 6
    // ms it would print 5.0.
    if (f.form > 0 && f.bare > 0)
        std::printf("visit form shown: %.2f ms; bare queries: %.2f ms; ratio %.1f\n", f.form, f.bare,
                    f.form / f.bare);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
