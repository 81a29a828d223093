// What the doctor waits for in the patient history browser: a patient with
// 500 visits in 50 stays, each visit with its examination record (half named
// by the visit, half found by the query), and 2 000 procedures, among 1 000
// other patients with visits and procedures of their own. Printed: the time
// to install the browser with all its lists open, and the mean time of one
// step through the visits (the stays list kept in step, the examination
// record and the visit's pages refreshed).
#include "BenchNumbers.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "HistoriaPacjenta.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelFirebirdStatement.h"
#include "QelForms.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fHistoriaPacjenta.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::bench::Numbers;

// Measures the browser form against a seeded database that both benchmarks share. Office supplies
// the data modules the form works on, Otworz installs the form, Otwarte checks that its lists hold
// the seeded counts, and Zamknij takes it down. The first benchmark repeats the whole
// installation; the second keeps one form open and moves the visits dataset. The checks depend on
// the key arithmetic of the fill, so a changed count or offset has to be followed in both places.
constexpr std::int64_t kVisits = 500;
// The SQL below puts ten visits in a stay with a literal 10, so kVisits must stay ten times
// kStays.
constexpr std::int64_t kStays = 50;
constexpr std::int64_t kProcedures = 2000;
constexpr std::int64_t kOthers = 1000;
constexpr std::int64_t kPatient = 1;

QApplication& App() { return qel::bench::OffscreenApp("bench_history_browser"); }

// The static is filled on the first call, which the benchmarks make before their timed loops. The
// printed creation time covers making the database, the inserts and the index statistics.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (1, 'Gabinet', 'P')");
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (2, 'Rehabilitacja', 'P', "
                           "'R')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (101, 'Lekarz', 'Jan')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) SELECT I, 'Nazwisko' || I, 'Imie', "
                           "LPAD(I, 11, '0') FROM " +
                               Numbers(kOthers + 1) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kOthers + 1)});
        // The patient's 50 stays, then one stay of each other patient.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) SELECT I, IIF(I <= ?, 1, "
                           "I - ? + 1), 'A', DATEADD(I * 7 DAY TO TIMESTAMP '2015-01-01 09:00'), 1 FROM " +
                               Numbers(kStays + kOthers) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kStays), qel::Variant(kStays), qel::Variant(kStays + kOthers)});
        // Ten visits a stay, every fifth in the rehabilitation unit; five
        // visits of every other patient.
        const std::int64_t others = kOthers * 5;
        // Visit 11 is the first of stay 2 of patient 1. Above 500 the count starts again in fives:
        // visit 501 is the first of stay 51 of patient 2, and visit 5500 the fifth of stay 1050 of
        // patient 1001. The parameters are bound by position, so the repeated kVisits values must
        // keep the order of the question marks.
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                           "PRZ_OSOBA, CHOROBAZAS1, INFORMACJADLAKIERUJACEGO, DANE) SELECT I, IIF(I <= ?, (I - 1) / "
                           "10 + 1, ? + (I - ? - 1) / 5 + 1), IIF(I <= ?, MOD(I - 1, 10) + 1, MOD(I - ? - 1, 5) + 1), "
                           "IIF(I <= ?, 1, (I - ? - 1) / 5 + 2), IIF(MOD(I, 5) = 0, 2, 1), 2024, I, DATEADD(I DAY TO "
                           "TIMESTAMP '2015-01-01 09:00'), 101, 'J06', IIF(MOD(I, 3) = 0, 'T', 'N'), ? FROM " +
                               Numbers(kVisits + others) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kVisits), qel::Variant(kStays), qel::Variant(kVisits), qel::Variant(kVisits),
                         qel::Variant(kVisits), qel::Variant(kVisits), qel::Variant(kVisits),
                         qel::Variant(std::string("[Inne.Rozpoznanie]\r\nOstre zapalenie gardła\r\n"
                                                  "[Inne.WywiadLekarski]\r\nKaszel od tygodnia\r\n"
                                                  "[LekKier]\r\nLK_skier_spec=1\r\n")),
                         qel::Variant(kVisits + others)});
        // The 40 keys match MOD(I, 40) + 1 in the procedure insert below, so each seeded procedure
        // entry finds its definition.
        qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) SELECT I, SUBSTRING('BLGZO' FROM MOD(I, "
                           "5) + 1 FOR 1), 'Procedura ' || I, '89.' || LPAD(I, 2, '0') FROM " +
                               Numbers(40) + " WHERE I BETWEEN 1 AND 40");
        // The examination record of every visit of the patient.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, TYP, RODZAJ, DATA, "
                           "DANE) SELECT 100000 + R.ID_NFZ, R.PACJENT, R.POBYT, R.WIZYTA, R.ZAKLAD, 101, 'B', 'B', "
                           "R.PRZ_DATA, '[Badanie]\r\nOpis=bez zmian\r\n' FROM RUCHPRZYCHODNI R WHERE R.PACJENT = ?",
                        {qel::Variant(kPatient)});
        // Even visits now name their record directly. Odd ones keep BADANIE unset, so the browser
        // has to find theirs by query, and a walk through the list meets both cases in turn.
        qel::ExecuteSql(t, "UPDATE RUCHPRZYCHODNI SET BADANIE = 100000 + ID_NFZ WHERE PACJENT = ? AND MOD(ID_NFZ, 2) "
                           "= 0",
                        {qel::Variant(kPatient)});
        // 2 000 procedures over the patient's visits, four a visit of the others.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, PROCEDURA, TYP, "
                           "RODZAJ, DATA, ILOSC) SELECT I + 1, R.PACJENT, R.POBYT, R.WIZYTA, R.ZAKLAD, 101, MOD(I, "
                           "40) + 1, 'B', 'B', R.PRZ_DATA, 1 FROM " +
                               Numbers(kProcedures + others * 4) +
                               " JOIN RUCHPRZYCHODNI R ON R.ID_NFZ = IIF(I < ?, MOD(I, ?) + 1, ? + MOD(I, ?) + 1) "
                               "WHERE I < ?",
                        {qel::Variant(kProcedures), qel::Variant(kVisits), qel::Variant(kVisits), qel::Variant(others),
                         qel::Variant(kProcedures + others * 4)});
        t.Commit();
        // Firebird does not refresh index selectivity as rows are inserted. Recomputing it after
        // the commit lets the optimizer choose plans for the filled tables instead of the empty
        // ones.
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("patient with %lld visits in %lld stays, each with its examination record, %lld procedures; "
                    "%lld other patients; made in %.1f s\n",
                    static_cast<long long>(kVisits), static_cast<long long>(kStays),
                    static_cast<long long>(kProcedures), static_cast<long long>(kOthers), seconds);
        return made;
    }();
    return *db;
}

// Holds what the form needs for its whole life, so it must outlive the form. Member order matters:
// the callback in system reads work, and object uses both system and formats, so object is
// declared last and destroyed first.
struct Office {
    // The callback captures this and the context points at formats, so an Office has to stay where
    // it was built. Nothing here fills work, so the callback returns null. The global module
    // pointer is set last, when object is ready.
    explicit Office(qel::test::TempDatabase& db) : system(db.Db(), [this] { return work.get(); })
    {
        qel::KontekstWizyty k;
        k.Formats = &formats;
        object = std::make_unique<qel::TobjPrzychodni>(system, k);
        object->SetZaklad(1);
        object->SetPacjent(kPatient);
        object->dmPacjenci().SetKluczPacjenta(kPatient);
        qel::SetDmSystem(&system);
    }
    // Clears the global pointer before the members go, so it does not point at a destroyed system.
    ~Office() { qel::SetDmSystem(nullptr); }
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system;
    qel::TQelParamList formats{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::unique_ptr<qel::TobjPrzychodni> object;
};

qel::FormRef<qel::TfrmHistoriaPacjenta> Otworz(Office& office)
{
    qel::FormRef<qel::TfrmHistoriaPacjenta> form = new qel::TfrmHistoriaPacjenta();
    qel::FormOptions options;
    options.paramObject = office.object.get();
    options.floating = true;
    qel::ExecuteFormInstance(form.data(), options);
    return form;
}

// The history list is expected to hold the 2000 procedures without the 500 examination records,
// although both are rows of HISTORIA. A positive examination key shows that a record was found for
// the current visit.
bool Otwarte(qel::TfrmHistoriaPacjenta& f)
{
    qel::DaneHistoriiPacjenta& d = f.Dane();
    return d.dmPobyty().WykazPobytow.RecordCount() == kStays &&
           d.dmHistoria().WykazHistorii.RecordCount() == kProcedures &&
           d.dmRuchPrzychodni().WykazRuchuPrzychodni.RecordCount() == kVisits && d.dmBadanie().KluczHistorii() > 0;
}

// The pointer is read from the reference again for the delete, not saved before the close.
void Zamknij(qel::FormRef<qel::TfrmHistoriaPacjenta>& form)
{
    qel::TqelForm::CloseExternally(form.data());
    delete form.data();
}

// The browser installed with every list open.
void BM_OtwarcieHistorii(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    auto previous = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
    Office office(db);
    bool ok = true;
    for (auto _ : state) {
        qel::FormRef<qel::TfrmHistoriaPacjenta> form = Otworz(office);
        // Checking and closing are kept out of the time, so an iteration measures creating and
        // installing the form. One failed check keeps ok false for the rest of the run.
        state.PauseTiming();
        ok = ok && form && Otwarte(*form);
        Zamknij(form);
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("the browser did not open every list");
    qel::SetFormEnvironment(previous);
}

// One step to the next visit (back to the first after the last).
void BM_KrokPoWizytach(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    auto previous = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
    Office office(db);
    qel::FormRef<qel::TfrmHistoriaPacjenta> form = Otworz(office);
    qel::TQelClientDataSet& wizyty = form->Dane().dmRuchPrzychodni().WykazRuchuPrzychodni;
    qel::TQelClientDataSet& pobyty = form->Dane().dmPobyty().WykazPobytow;
    // Fixes the starting row, so the steps do not depend on where installing the form left the
    // cursor.
    wizyty.First();
    bool ok = true;
    for (auto _ : state) {
        wizyty.Next();
        // The step that runs off the end also pays for the jump back to the first visit.
        if (wizyty.Eof())
            wizyty.First();
        state.PauseTiming();
        // Compares the browser's state with the seeded keys: on visit 11 the stays list must be on
        // stay 2 and the examination key must be 100011.
        ok = ok && pobyty.FieldByName("KLUCZ").AsInteger() == wizyty.FieldByName("POBYT").AsInteger() &&
             form->Dane().dmBadanie().KluczHistorii() == 100000 + wizyty.FieldByName("ID_NFZ").AsInteger();
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("the stays or the examination did not follow the visit");
    Zamknij(form);
    qel::SetFormEnvironment(previous);
}

} // namespace

BENCHMARK(BM_OtwarcieHistorii)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_OtwarcieHistorii, 1000);
// As many iterations as the patient has visits, so the walk covers the whole list about once.
BENCHMARK(BM_KrokPoWizytach)->Unit(benchmark::kMillisecond)->Iterations(500);
QEL_BENCH_GOAL(BM_KrokPoWizytach, 300);

// Has its own main because the summary line needs the times of both benchmarks from the reporter.
// That line is left out unless both are positive.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double install = reporter.Time("BM_OtwarcieHistorii");
    const double step = reporter.Time("BM_KrokPoWizytach");
    if (install > 0 && step > 0)
        std::printf("history browser installed with all lists open: %.1f ms; one step through the visits: %.2f ms\n",
                    install, step);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
