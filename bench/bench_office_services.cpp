// What the office waits for when it settles a visit with NFZ: the services
// look-up over 20 000 services of three packages (a unit's list with points
// and contract products, and the same narrowed by a typed symbol), and the
// JGP dialog's data over 1 000 groups of the unit (version, the visit's
// procedures counted per list, every group read and marked); and the same
// two as the user sees them: the look-up window opened over the unit's
// services and the JGP dialog installed with its grids filled. Times in ms.
#include "BenchReporter.h"
#include "BenchOkna.h"
#include "BenchNumbers.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dJgpAOS.h"
#include "dSwiadczenia.h"
#include "dSystem.h"
#include "QelForms.h"
#include "dSwiadczeniaPacjenta.h"
#include "jgpAOS.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "sSwiadczenia.h"
#include "support/QelTempDatabase.h"
#include "support/NullVisit.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// QEL_BENCH_OFFICE_SCALE (default 1) shrinks both sizes for a quick run.
const int kServices = static_cast<int>(20000 * qel::bench::Scale("QEL_BENCH_OFFICE_SCALE", 1.0));
// The cast cuts off fractions: a scale of 0.1 gives 2000 services and 100 groups. The goals below
// are fixed numbers and don't shrink with the data.
const int kGroups = static_cast<int>(1000 * qel::bench::Scale("QEL_BENCH_OFFICE_SCALE", 1.0));
using qel::bench::Numbers;

void Exec(qel::Transaction& t, const std::string& sql, const std::vector<qel::Variant>& params = {})
{
    qel::ExecuteSql(t, sql, params);
}

qel::test::TempDatabase& Database()
{
    // Filled on the first call and shared by the benchmarks of this program, so the filling falls
    // before the timed loop of whichever benchmark asks first.
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        Exec(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (5, 'Poradnia', 'K1')");
        // Three contract products, one per package, with their March month rows.
        for (int p = 1; p <= 3; ++p) {
            // The number p serves as product key, contract product key and package id at once. The
            // formulas MOD(I, 3) + 1 further down count on this. Month 3 in the next INSERT fits
            // the date 2024-03-15 that the benchmarks ask for.
            Exec(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) "
                    "VALUES (?, 1, 2024, 'A', ?, ?, 'K1')",
                 {qel::Variant(p), qel::Variant("P" + std::to_string(p)),
                  qel::Variant("Porady pakietu " + std::to_string(p))});
            Exec(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES "
                    "(?, 9, ?, 1, 3, 0, ?)",
                 {qel::Variant(p), qel::Variant(p), qel::Variant(p)});
            Exec(t, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 5)", {qel::Variant(p)});
        }
        // The row source together with its WHERE clause, appended as it stands to each INSERT ...
        // SELECT for the plain services.
        const std::string n = Numbers(kServices) + " WHERE I BETWEEN 1 AND " + std::to_string(kServices);
        Exec(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, AKTYWNE) SELECT I, 'S' || LPAD(I, 6, '0'), "
                "'Świadczenie numer ' || I, 'T' FROM " + n);
        Exec(t, "INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) SELECT I, 5, I FROM " + n);
        // Service 4 goes to package MOD(4, 3) + 1 = 2 with MOD(4, 50) + 1 = 5 points. The product
        // INSERT that follows uses the same package formula, so a service's points and its product
        // belong to one package; change the two together.
        Exec(t, "INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, STATUS_AKT, PUNKTY, NAZWA) "
                "SELECT I, I, 2024, MOD(I, 3) + 1, '2024-01-01', 'A', MOD(I, 50) + 1, 'Pozycja ' || I FROM " + n);
        Exec(t, "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) SELECT I, MOD(I, 3) + 1 FROM " + n);
        // The JGP groups of version 3: services of their own with a product of
        // package 1, two condition rows each over ten procedure lists.
        const std::string g = Numbers(kGroups) + " WHERE I BETWEEN 1 AND " + std::to_string(kGroups);
        // The offset of 100000 keeps these keys apart from the plain services. That holds up to
        // 100 000 plain services, a scale of 5; beyond it the keys would collide.
        Exec(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, AKTYWNE) SELECT 100000 + I, '5.01.' || LPAD(I, 6, "
                "'0'), 'Grupa ' || I, 'T' FROM " + g);
        Exec(t, "INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) SELECT 100000 + I, 5, 100000 + I FROM " + g);
        Exec(t, "INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, STATUS_AKT, PUNKTY) SELECT "
                "100000 + I, 100000 + I, 2024, 1, '2024-01-01', 'A', 1 FROM " + g);
        Exec(t, "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) SELECT 100000 + I, 1 FROM " + g);
        // KOD_PROD is built by the same expression as the symbol of the group's service, for
        // instance '5.01.000014' for I = 14. That shared text ties group G0014 to service 100014.
        Exec(t, "INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) SELECT '5.01.' || LPAD(I, 6, '0'), "
                "'3', 'G' || LPAD(I, 4, '0'), 'Grupa ' || I, I FROM " + g);
        // The first condition of a group names a procedure list and a quantity from 0 to 2: group
        // G0014 asks for list L4 and quantity 2.
        Exec(t, "INSERT INTO JGP_AOS_PARAM (WERSJA, GRUPA, LP, TYP_LISTY, KOD_LISTY, ILOSC) SELECT 3, 'G' || LPAD(I, 4, "
                "'0'), '1', 'ICD9', 'L' || MOD(I, 10), '' || MOD(I, 3) FROM " + g);
        // The second condition names one of the diagnosis lists D0 to D4: group G0014 gets D4.
        Exec(t, "INSERT INTO JGP_AOS_PARAM (WERSJA, GRUPA, LP, TYP_LISTY, KOD_LISTY, ILOSC) SELECT 3, 'G' || LPAD(I, 4, "
                "'0'), '2', 'ICD10', 'D' || MOD(I, 5), '1' FROM " + g);
        // One procedure code per list, with the same last digit: L4 holds 89.04.
        Exec(t, "INSERT INTO JGP_AOS_LPROC (WERSJA, KOD_LISTY, KOD_ICD9, RANGA_ICD9) SELECT 3, 'L' || MOD(I, 10), "
                "'89.0' || MOD(I, 10), '4' FROM " + Numbers(10) + " WHERE I < 10");
        // The visit's diagnosis K25 comes from I = 5 and so lies in list D0, the list named by
        // groups whose number divides by 5. The other four diagnosis lists don't contain it.
        Exec(t, "INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) SELECT 3, 'D' || MOD(I, 5), 'K' || (20 + I) "
                "FROM " + Numbers(50) + " WHERE I < 50");
        Exec(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        // Patient 1, stay 100, unit 5 and visit 1 identify this visit. The JGP benchmarks pass the
        // same four numbers, so they have to change together.
        Exec(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
                "VALUES (1, 1, 100, 5, 1, 2024, 1, '2024-03-15 10:00', 'K25')");
        // The visit has procedures 89.01 to 89.04 with quantity 2 each, which are the codes of
        // lists L1 to L4. The remaining lists find nothing in this visit, so the groups differ in
        // how their conditions turn out.
        for (int p = 1; p <= 4; ++p) {
            Exec(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, NFZ) VALUES (?, ?, ?, 'T')",
                 {qel::Variant(p), qel::Variant("Procedura " + std::to_string(p)),
                  qel::Variant("89.0" + std::to_string(p))});
            Exec(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, DOKASY) "
                    "VALUES (?, 1, 100, 5, 1, ?, 2, '2024-03-15', 'T')",
                 {qel::Variant(p), qel::Variant(p)});
        }
        t.Commit();
        // Index selectivity in Firebird goes stale under a bulk load, and the optimizer plans by
        // it, so it is brought up to date once the rows are committed.
        qel::RecomputeIndexStatistics(made->Db());
        std::printf("%d services in 3 packages, %d JGP groups; made in %.1f s\n", kServices, kGroups,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return made;
    }();
    return *db;
}

// Body shared by the two look-up benchmarks, which differ only in the symbol. A pass covers
// setting the conditions, opening the list, reading the product text of each row and closing.
void LookUp(benchmark::State& state, const std::string& symbol)
{
    qel::test::TempDatabase& db = Database();
    // Stays null here, so the system's callback reports no current transaction. It is declared
    // before system, because the callback refers to it.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmSwiadczenia dm(system);
    long long rows = 0;
    for (auto _ : state) {
        // A new condition object on each pass, so nothing written into it by an earlier opening
        // carries over.
        qel::TQelOpenDataObject w;
        w.SetState("SZUKANIE");
        w.FieldByName("StanNa").SetValue(qel::Variant::FromDateTime(qel::EncodeDate(2024, 3, 15)));
        w.FieldByName("Aktywne").SetAsString("T");
        w.FieldByName("DlaZakladu").SetAsBoolean(true);
        w.FieldByName("zaklad").SetAsInteger(5);
        w.FieldByName("TylkoPunkty").SetAsBoolean(true);
        w.FieldByName("TypJGP").SetAsInteger(0);
        w.FieldByName("Symbol").SetAsString(symbol);
        dm.WykazSwiadczenOtworz(w);
        // What the grid shows: the calculated name and product of each row.
        for (dm.WykazSwiadczen.First(); !dm.WykazSwiadczen.Eof(); dm.WykazSwiadczen.Next())
            benchmark::DoNotOptimize(dm.WykazSwiadczen.FieldByName("OpisProduktu").AsString());
        // Rows are added up over the iterations; the counter at the end divides by their number
        // and shows the average for one opening.
        rows += dm.WykazSwiadczen.RecordCount();
        dm.WykazSwiadczen.Close();
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

void BM_ServicesLookUpWholeUnit(benchmark::State& state) { LookUp(state, ""); }
BENCHMARK(BM_ServicesLookUpWholeUnit)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ServicesLookUpWholeUnit, 1000);

// Symbols are an S and six digits, so "S0012" begins those from S001200 to S001299, which is 100
// of the 20 000 services at full scale.
void BM_ServicesLookUpTypedSymbol(benchmark::State& state) { LookUp(state, "S0012"); }
BENCHMARK(BM_ServicesLookUpTypedSymbol)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_JgpDialogData(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    long long marked = 0, groups = 0;
    for (auto _ : state) {
        // Made anew on each pass, so the time includes building the module, reading the visit and
        // reading the groups, with nothing kept from the pass before.
        qel::TdmJgpAOS dm(system);
        dm.Otworz(qel::CzytajWizyteJGP(system, 1, 100, 5, 1));
        groups += dm.WykazGrup.RecordCount();
        // The comparison yields 1 or 0, so marked counts the rows whose field holds "+". Both
        // counters are shown per iteration, which reveals a change in the result and not just in
        // the time.
        for (dm.WykazGrup.First(); !dm.WykazGrup.Eof(); dm.WykazGrup.Next())
            marked += dm.WykazGrup.FieldByName("DoPobrania").AsString() == "+";
    }
    state.counters["groups"] = static_cast<double>(groups) / static_cast<double>(state.iterations());
    state.counters["marked"] = static_cast<double>(marked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JgpDialogData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JgpRemarking(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmJgpAOS dm(system);
    // Groups and visit are loaded once, ahead of the loop, so the loop times the marking alone,
    // repeated on the same open data.
    dm.Otworz(qel::CzytajWizyteJGP(system, 1, 100, 5, 1));
    for (auto _ : state)
        dm.OznaczGrupy();
}
BENCHMARK(BM_JgpRemarking)->Unit(benchmark::kMillisecond)->Iterations(10);

QApplication& App() { return qel::bench::OffscreenApp("bench_office_services"); }

// The visit the JGP dialog works for: no guard questions.
using VisitObject = qel::test::NullVisit;

void BM_ServicesLookUpWindow(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    // The global pointer is set before the window opens and refers to a local object, so it is
    // cleared again after the loop, before system is destroyed.
    qel::SetDmSystem(&system);
    long long rows = 0;
    for (auto _ : state) {
        qel::FormRef<qel::TskSwiadczenia> form;
        qel::FormOptions o;
        o.floating = true;
        // The arguments go by position, so their order and types have to fit what the form reads.
        // The date is passed as a whole day number; the cast drops any time of day.
        o.args = {qel::Arg('G'), qel::Arg(5), qel::Arg(std::string("Poradnia")),
                  qel::Arg(static_cast<int>(qel::EncodeDate(2024, 3, 15))), qel::Arg(std::string()), qel::Arg(false)};
        qel::ExecuteForm(form, o);
        // Events posted during the opening are handled inside the timed part, before the grid's
        // rows are counted.
        QApplication::processEvents();
        rows += form->Grid()->rowCount();
        // Closing is not what the user waits for.
        state.PauseTiming();
        qel::ReleaseForm(form);
        state.ResumeTiming();
    }
    qel::SetDmSystem(nullptr);
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ServicesLookUpWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_ServicesLookUpWindow, 1000);

void BM_JgpDialogWindow(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::SetDmSystem(&system);
    // Holds the visit's four key numbers for the dialog, which receives the visit as its
    // ParamObject. They are the same numbers as those given to SwiadczeniaPacjentaOtworz below.
    VisitObject visit;
    visit.FieldByName("pacjent").SetAsInteger(1);
    visit.FieldByName("pobyt").SetAsInteger(100);
    visit.FieldByName("wizyta").SetAsInteger(1);
    visit.FieldByName("zaklad").SetAsInteger(5);
    qel::TdmSwiadczeniaPacjenta services(system);
    services.SetObjDaneWizyty(&visit);
    services.SwiadczeniaPacjentaOtworz(1, 100, 5, 1);
    // Wraps the patient's services so that the visit can hold them under a name. The wrapper is
    // declared after visit and so is destroyed first, which is why the name is set to null after
    // the loop.
    qel::SwiadczeniaPacjentaObiekt named(&services);
    visit.SetQelObject("dmSwiadczeniaPacjenta", &named);
    long long groups = 0;
    for (auto _ : state) {
        // The dialog is a local of the loop body, so its destruction is part of each iteration's
        // time, unlike in the look-up window benchmark, where the timer is paused for closing.
        qel::TjgpAOS dialog;
        dialog.ParamObject = &visit;
        dialog.Install();
        QApplication::processEvents();
        groups += dialog.grdGrupy->rowCount();
    }
    visit.SetQelObject("dmSwiadczeniaPacjenta", nullptr);
    qel::SetDmSystem(nullptr);
    state.counters["groups"] = static_cast<double>(groups) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JgpDialogWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

QEL_BENCH_MAIN()
