// The monthly waiting-list report counted from the orders, where a user
// waits: one month over 50 000 queue orders of 20 units (statistics with
// the two earlier months, admissions and person lists) on the embedded
// database. Prints the seconds of the count (goal: under 10 s).
#include "BenchPesel.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dKolejkiOczekujacych.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Builds a new database inside the iteration, fills it through Fill in one transaction, then times
// a single KolejkiOtworz call for December 2026. The year, month and preparation date travel to
// the call in an open data object, and the result is read back from two datasets of the module.
// The database, the system module and the report module are made in that order because each takes
// the one before it.
constexpr int kUnits = 20;
constexpr int kPatients = 2500;
constexpr int kOrders = 50000;

void Fill(qel::Connection& db)
{
    qel::Transaction t(db);
    for (int u = 1; u <= kUnits; ++u)
        qel::ExecuteSql(t,
                        "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, NRJEDNOSTKI, KOD_ODDZ_NFZ, KOLEJKI_OCZ) VALUES "
                        "(?, ?, ?, '001', ?, ?)",
                        {qel::Variant(u), qel::Variant("Poradnia " + std::to_string(u)),
                         qel::Variant(std::to_string(1000 + u)), qel::Variant(std::to_string(2000 + u)),
                         qel::Variant(u % 4 == 0 ? "B" : "T")});
    for (int p = 1; p <= kPatients; ++p)
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, PESEL, IMIE, NAZWISKO) VALUES (?, ?, 'Jan', 'Nowak')",
                        {qel::Variant(p), qel::Variant(qel::bench::Pesel(p))});
    // The dates below are offsets from the first day of the reported month, so this date has to
    // move together with Rok and Miesiac in the benchmark.
    const qel::TDateTime m0 = qel::EncodeDate(2026, 12, 1);
    const char* states[] = {"D", "W", "D", "R", "W"};
    for (int i = 0; i < kOrders; ++i) {
        // Entered up to three months back, planned within the month or after.
        const qel::TDateTime data = m0 - 90 + (i % 100);
        // With m0 on 1 December, i % 50 = 0 gives 11 November and i % 50 = 49 gives 30 December.
        const qel::TDateTime naKiedy = m0 - 20 + (i % 50);
        const char* stan = states[i % 5];
        // The comparison goes through std::string because == on two char pointers would compare
        // addresses. An order in state D gets a null execution date, the others were executed on
        // the planned day.
        const qel::Variant wyk = std::string(stan) == "D" ? qel::Variant() : qel::Variant::FromDateTime(naKiedy);
        // 2500 patients is a multiple of 20, 5, 50 and 100, so all 20 orders of one patient share
        // their unit, state and dates and differ in the key and in the case from i % 3. Patient 1
        // has orders 1, 2501, 5001 and so on, all in unit 1 and state D.
        qel::ExecuteSql(t,
                        "INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, "
                        "PRZYPADEK, W_KOLEJCE, ANULOWANO) VALUES (?, 'B', ?, ?, ?, ?, ?, ?, ?, 'T', 'N')",
                        {qel::Variant(i + 1), qel::Variant(stan), qel::Variant(i % kPatients + 1),
                         qel::Variant(i % kUnits + 1), qel::Variant::FromDateTime(data),
                         qel::Variant::FromDateTime(naKiedy), wyk, qel::Variant(i % 3 == 0 ? "2" : "1")});
    }
    t.Commit();
}

void BM_WaitingListCount(benchmark::State& state)
{
    double seconds = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
        Fill(db.Db());
        qel::TdmSystem system(db.Db(), [] { return nullptr; });
        qel::TdmKolejkiOczekujacych dm(system);
        qel::TQelOpenDataObject o;
        o.FieldByName("Rok").SetAsInteger(2026);
        o.FieldByName("Miesiac").SetAsInteger(12);
        o.FieldByName("DataPrzygotowania").SetAsDateTime(qel::EncodeDate(2027, 1, 5));
        std::string pesele;
        state.ResumeTiming();

        // This clock surrounds the call alone. The benchmark's own timer also runs while the
        // iteration's objects, the database among them, are destroyed at the end of the loop body.
        const auto start = std::chrono::steady_clock::now();
        dm.KolejkiOtworz(pesele, o, {}, 1, "");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rows = dm.Kolejki.RecordCount() + dm.KolejkiWykazOsob.RecordCount();
    }
    state.counters["orders"] = kOrders;
    std::printf("waiting-list count: one month over %d orders of %d units (%d list and person rows): %.2f s\n",
                kOrders, kUnits, rows, seconds);
}
BENCHMARK(BM_WaitingListCount)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_WaitingListCount, 10000);

} // namespace

QEL_BENCH_MAIN()
