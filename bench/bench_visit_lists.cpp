// What a user waits for in the office's statements: a month's visit list of
// a 20-doctor clinic with the first-visit and age filters, and the month's
// procedures list with the procedures of orders carried out elsewhere, over
// a year of visits (about 180 000, each with a procedure, one in ten with an
// order done in the X-ray room). QEL_BENCH_VISIT_LISTS_SCALE (default 1)
// shrinks the data; the scale and the sizes are printed with the figures.
// Goal: each list opened and read through, with its calculated names, in
// under a second.
#include "QelIndexStatistics.h"
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times three month lists over one generated Firebird database. Database() fills it on the first
// call and the benchmarks share it afterwards, so whichever runs first waits for the data before
// its loop starts. A benchmark puts its filters in an open-data object, opens the list through the
// visits module and walks it with ReadThrough, which reads a name from each row. The benchmarks
// only open and read, with the year and month fixed to June 2024, so the generated dates have to
// cover that month.
double Scale() { return qel::bench::Scale("QEL_BENCH_VISIT_LISTS_SCALE", 1.0); }

std::int64_t Visits() { return static_cast<std::int64_t>(180000 * Scale()); }
// About six visits a patient: 180000 visits give 30001 patients. The added one keeps the count
// above zero at small scales, where the stays still take a remainder by it.
std::int64_t Patients() { return Visits() / 6 + 1; }
// Unit keys run from 1 to this number, so it must stay below kXRay, or two rows of ZAKLADY would
// get the same KLUCZ. Doctor u has the key 100 + u and belongs to unit u.
constexpr int kDoctors = 20;
constexpr int kXRay = 99;

using qel::bench::Numbers;

// The static pointer is initialised once by the lambda and owns the database until the program
// exits; callers only borrow the reference.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        for (int u = 1; u <= kDoctors; ++u) {
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'P')",
                            {qel::Variant(u), qel::Variant("Gabinet " + std::to_string(u))});
            qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Jan')",
                            {qel::Variant(100 + u), qel::Variant("Lekarz " + std::to_string(u))});
        }
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, 'Pracownia RTG', 'D')",
                        {qel::Variant(kXRay)});
        qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (1, 'Porada', '89.00', "
                           "'POR', 'Z')");
        qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (2, 'RTG', '87.0', 'RTG', "
                           "'G')");
        // Births are spread over the 32000 days (some 87 years) before 2024, so about a fifth of
        // the patients are under 18 and the age filter has rows to drop. LPAD makes the PESEL
        // column unique and eleven characters long, but it is only the padded key.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) SELECT I, 'Nazwisko' "
                           "|| MOD(I, 5000), 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), DATEADD(-MOD(I * 37, 32000) DAY "
                           "TO DATE '2024-01-01') FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients())});
        // The parameters are bound in the order of the question marks: patients, doctors, visits.
        // Adding 1 to each remainder keeps the keys within 1 to the count, so they point to rows
        // made above. Days run from 0 to 359, that is to 25 December; June is days 152 to 181,
        // which at full scale gives 30 * 500 = 15000 visits.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD, ZGL_ROK) SELECT I, "
                           "MOD(I * 7, ?) + 1, 'A', DATEADD(MOD(I, 360) DAY TO TIMESTAMP '2024-01-01 08:00'), "
                           "MOD(I, ?) + 1, 2024 FROM " +
                               Numbers(Visits()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients()), qel::Variant(kDoctors), qel::Variant(Visits())});
        // One visit per stay, with the stay's key reused as ID_NFZ and NUMER. The added minutes
        // stay below 480, so a visit keeps the day of its stay, between 08:00 and 15:59. Stay 512,
        // for example, falls on day 152, so its visit is on 1 June at 08:32 in unit 13 with doctor
        // 113, and it gets 'N' because 512 does not divide by 7.
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                           "PRZ_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI, CHOROBAZAS1) SELECT PB.KLUCZ, PB.KLUCZ, 1, "
                           "PB.PACJENT, PB.ZGL_ZAKLAD, 2024, PB.KLUCZ, DATEADD(MOD(PB.KLUCZ, 480) MINUTE TO "
                           "PB.ZGL_DATA), PB.ZGL_ZAKLAD + 100, IIF(MOD(PB.KLUCZ, 7) = 0, 'P', 'N'), 'J06' FROM POBYTY PB");
        // The visit's own procedure takes the visit's key, so these rows occupy 1 to Visits() in
        // HISTORIA.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, PROCEDURA, ILOSC) "
                           "SELECT RP.ID_NFZ, RP.PACJENT, RP.POBYT, 1, RP.ZAKLAD, RP.PRZ_OSOBA, DATEADD(10 MINUTE TO "
                           "RP.PRZ_DATA), 1, 1 FROM RUCHPRZYCHODNI RP");
        // One visit in ten orders an X-ray done in the X-ray room a day later.
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, STAN, RODZAJ, WYK_ZAKLAD, "
                           "PROCEDURA, DATA) SELECT RP.ID_NFZ, RP.PACJENT, RP.POBYT, 1, RP.ZAKLAD, 'G', 'W', 'J', ?, 2, "
                           "RP.PRZ_DATA FROM RUCHPRZYCHODNI RP WHERE MOD(RP.ID_NFZ, 10) = 0",
                        {qel::Variant(kXRay)});
        // The offset of 10000000 keeps these keys clear of the visits' own procedures as long as
        // there are no more than that many visits. The shifted POBYT matches no row of
        // RUCHPRZYCHODNI, so only ZLECENIE leads from the X-ray back to the ordering visit. Visit
        // 520 on 9 June at 08:40 gives the row 10000520, dated 10 June at 08:40.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, PROCEDURA, ILOSC, "
                           "ZLECENIE) SELECT ZL.KLUCZ + 10000000, ZL.PACJENT, ZL.POBYT + 10000000, 1, ?, 101, "
                           "DATEADD(1 DAY TO ZL.DATA), 2, 1, ZL.KLUCZ FROM ZLECENIA ZL",
                        {qel::Variant(kXRay)});
        // The commit comes before the statistics so that they are computed over the loaded rows.
        // Firebird does not refresh index selectivity on inserts, and without the recomputation
        // the optimizer would plan from the figures of the tables before the load.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("scale %.3g: %lld visits, %lld patients, %d doctors; made in %.1f s\n", Scale(),
                    static_cast<long long>(Visits()), static_cast<long long>(Patients()), kDoctors, seconds);
        return made;
    }();
    return *db;
}

// Returns the number of rows, 0 for an empty list, and leaves the set at its end. Reading the
// field in each row makes the cost of producing the name part of the figure; DoNotOptimize keeps
// the compiler from dropping the unused result.
std::int64_t ReadThrough(qel::TQelClientDataSet& ds)
{
    std::int64_t rows = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        benchmark::DoNotOptimize(ds.FieldByName("NazwImie").AsString());
        ++rows;
    }
    return rows;
}

// June's statement: first visits of adult patients.
void BM_MonthStatementFirstVisitsAndAge(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    // Stays empty, so the callback below hands the system a null transaction. The lambda captures
    // it by reference, which is why it is declared before the system and outlives it.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRuchPrzychodni visits(system);
    qel::TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    w.FieldByName("rok").SetAsInteger(2024);
    w.FieldByName("miesiac").SetAsInteger(6);
    w.FieldByName("KtoraWizyta").SetAsInteger(1);
    w.FieldByName("WiekWCzasieWizyty").SetAsBoolean(true);
    w.FieldByName("WiekOd").SetAsInteger(18);
    std::int64_t rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        visits.WykazRuchuPrzychodniOtworz(w);
        const auto t1 = std::chrono::steady_clock::now();
        rows = ReadThrough(visits.WykazRuchuPrzychodni);
        // Overwritten in each pass, so the counter shows the opening time of the last one, while
        // the benchmark's own time covers opening and reading together.
        state.counters["open_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["visits"] = static_cast<double>(Visits());
}
BENCHMARK(BM_MonthStatementFirstVisitsAndAge)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_MonthStatementFirstVisitsAndAge, 1000);

// June's procedures of the clinic with the ordered X-rays.
void BM_MonthProceduresWithOrders(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRuchPrzychodni visits(system);
    qel::TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    w.FieldByName("rok").SetAsInteger(2024);
    w.FieldByName("miesiac").SetAsInteger(6);
    // The only setting that differs from BM_MonthProceduresOfRecords, so the difference between
    // the two figures is the cost of adding the ordered procedures.
    w.FieldByName("DolaczajProceduryZlecone").SetAsBoolean(true);
    std::int64_t rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        visits.RuchPrzychodniIProceduryOtworz(w, "");
        const auto t1 = std::chrono::steady_clock::now();
        rows = ReadThrough(visits.RuchPrzychodniIProcedury);
        state.counters["open_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["visits"] = static_cast<double>(Visits());
}
BENCHMARK(BM_MonthProceduresWithOrders)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_MonthProceduresWithOrders, 1000);

// The same month from the records alone, for comparison.
void BM_MonthProceduresOfRecords(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRuchPrzychodni visits(system);
    qel::TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    w.FieldByName("rok").SetAsInteger(2024);
    w.FieldByName("miesiac").SetAsInteger(6);
    std::int64_t rows = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        visits.RuchPrzychodniIProceduryOtworz(w, "");
        const auto t1 = std::chrono::steady_clock::now();
        rows = ReadThrough(visits.RuchPrzychodniIProcedury);
        state.counters["open_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MonthProceduresOfRecords)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_MonthProceduresOfRecords, 1000);

} // namespace

QEL_BENCH_MAIN()
