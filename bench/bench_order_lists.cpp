// The order lists a user waits for: the desk's orders of one patient, a
// unit's NFZ waiting list of a month with the multiple-booking test, and a
// two-word laboratory search, over 500 000 orders of 100 000 patients.
// QEL_BENCH_ORDERS_SCALE (default 1) shrinks both; the sizes are printed.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

double Scale() { return qel::bench::Scale("QEL_BENCH_ORDERS_SCALE", 1.0); }

// The product is cut to a whole number: a scale of 0.5 gives 50 000 patients. The scale must leave
// at least one, since this count is a divisor in the fill and in the desk benchmark.
std::int64_t Patients() { return static_cast<std::int64_t>(100000 * Scale()); }
// Derived from Patients() so that each patient gets exactly five orders. The fill takes the
// patient as MOD(I - 1, patients) + 1 and J as the whole part of (I - 1) / patients. At full scale
// order 250 001 belongs to patient 50 001 with J = 2, a 'G' order in unit 13.
std::int64_t Orders() { return Patients() * 5; }
constexpr int kUnits = 20;
// The laboratory is the last unit, so the outpatient units are 1 to 19. That is why the fill and
// the waiting list take remainders by kUnits - 1: it keeps them off the laboratory.
constexpr int kLaboratory = 20;

using qel::bench::Numbers;

// Filled on the first call and shared by the benchmarks below, which only open lists on it.
// Planned dates start on 1 January 2025 and spread over at most 693 + 12 days, so they run into
// December 2026 and cover the months the waiting list asks for.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        for (int u = 1; u <= kUnits; ++u)
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, ?)",
                            {qel::Variant(u), qel::Variant("Poradnia " + std::to_string(u)),
                             qel::Variant(u == kLaboratory ? "L" : "P")});
        // Surnames repeat every 5000 patients and first names every 300, so at full scale 20
        // patients share a surname. This gives the two-word search many near matches to tell
        // apart.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRULICA) SELECT I, 'Nazwisko' || "
                           "MOD(I, 5000), 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), 'Ulica ' || MOD(I, 900) FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients())});
        // Five orders a patient (J = 0 .. 4): bookings (J 0 and 4, twelve days
        // apart in the patient's unit), laboratory, diagnostics, procedures;
        // a third of the patients in the NFZ queue.
        qel::ExecuteSql(
            t,
            "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZAKLAD, WYK_ZAKLAD, NA_KIEDY, DATA, W_KOLEJCE, "
            "DOK_UBEZP_TYP_INSTYTUCJI, RODZAJ) SELECT I, PAC, DECODE(MOD(J, 4), 0, 'B', 1, 'L', 2, 'G', 'A'), "
            "IIF(MOD(I, 7) = 0, 'W', 'D'), MOD(PAC, ?) + 1, IIF(MOD(J, 4) = 1, ?, MOD(PAC, ?) + 1), "
            "DATEADD(MOD(PAC * 7, 700) + J * 3 DAY TO TIMESTAMP '2025-01-01 08:00') + MOD(I, 600) / 1440.0, "
            "DATEADD(MOD(PAC * 7, 700) + J * 3 - 10 DAY TO TIMESTAMP '2025-01-01 08:00'), "
            "IIF(MOD(PAC, 3) = 1, 'T', NULL), IIF(MOD(I, 9) = 0, 'P', 'N'), 'J' FROM (SELECT I, MOD(I - 1, ?) + 1 AS "
            "PAC, (I - 1) / CAST(? AS INTEGER) AS J FROM " +
                Numbers(Orders()) + " WHERE I BETWEEN 1 AND ?) X",
            {qel::Variant(kUnits - 1), qel::Variant(kLaboratory), qel::Variant(kUnits - 1), qel::Variant(Patients()),
             qel::Variant(Patients()), qel::Variant(Orders())});
        t.Commit();
        qel::bench::IndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("scale %.3g: %lld patients, %lld orders, %d units; made in %.1f s\n", Scale(),
                    static_cast<long long>(Patients()), static_cast<long long>(Orders()), kUnits, seconds);
        return made;
    }();
    return *db;
}

// Members are built in the order declared: dm needs system, and the callback in system reads work.
// The callback captures this, so a Module must not be moved.
struct Module {
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system;
    qel::TdmZlecenia dm;
    // Calling Database() here means the first Module pays for the fill. The benchmarks create
    // theirs before the timed loop, which keeps it out of the figures.
    Module() : system(Database().Db(), [this] { return work.get(); }), dm(system)
    {
        // A fixed day inside the span of the planned dates keeps the lists from changing with the
        // calendar.
        dm.DataDzisiejsza = qel::EncodeDate(2026, 3, 15);
    }
};

void BM_DeskPatientOrders(benchmark::State& state)
{
    Module m;
    long long rows = 0;
    int i = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject w;
        w.SetState("REJESTRACJAPRZYCHODNI");
        // The step of 7919 scatters the patients so that passes do not read neighbouring rows. At
        // full scale the first keys are 1, 7920 and 15 839, and the remainder keeps them within 1
        // to Patients().
        w.FieldByName("Pacjent").SetAsInteger(1 + (i * 7919) % Patients());
        m.dm.ZleceniaOtworz(w, false);
        // The walk reads the state description of every row, so the time covers producing that
        // text as well as opening the list.
        for (m.dm.Zlecenia.First(); !m.dm.Zlecenia.Eof(); m.dm.Zlecenia.Next())
            benchmark::DoNotOptimize(m.dm.Zlecenia.FieldByName("OpisStanu").AsString());
        rows += m.dm.Zlecenia.RecordCount();
        ++i;
    }
    // The row total is divided by the passes, so the counter shows the average list length and an
    // empty list stands out beside a short time.
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DeskPatientOrders)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_DeskPatientOrders, 300);

void BM_UnitWaitingListOfAMonthWithMultipleBookings(benchmark::State& state)
{
    Module m;
    long long rows = 0;
    int i = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject w;
        w.SetState("KOLEJKIOCZEKUJACYCH");
        // Unit and month advance together: pass 0 asks unit 1 for January, pass 5 unit 6 for June.
        // The units wrap after 19 and the months after 12.
        w.FieldByName("JednostkaWykonujaca").SetAsInteger(1 + i % (kUnits - 1));
        w.FieldByName("KolejkiNFZ").SetAsInteger(1);
        w.FieldByName("StanKolejki").SetAsString("D");
        w.FieldByName("WielokrotneZapisy").SetAsBoolean(true);
        w.FieldByName("RealizacjaWOkresie").SetAsBoolean(true);
        w.FieldByName("RealizacjaOd").SetAsDateTime(qel::EncodeDate(2025, 1 + i % 12, 1));
        // Day 28 exists in every month, so one expression gives a valid end date for all twelve.
        w.FieldByName("RealizacjaDo").SetAsDateTime(qel::EncodeDate(2025, 1 + i % 12, 28));
        w.FieldByName("Order").SetAsString("NA_KIEDY");
        m.dm.WykazZlecenOtworz(w);
        // RecordCount is asked only of an open list; one left closed adds no rows.
        rows += m.dm.WykazZlecen.Active() ? m.dm.WykazZlecen.RecordCount() : 0;
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnitWaitingListOfAMonthWithMultipleBookings)->Unit(benchmark::kMillisecond)->Iterations(6);
QEL_BENCH_GOAL(BM_UnitWaitingListOfAMonthWithMultipleBookings, 1000);

void BM_LaboratoryTwoWordSearch(benchmark::State& state)
{
    Module m;
    long long rows = 0;
    int i = 0;
    for (auto _ : state) {
        // A new parameter object for each pass keeps conditions of the previous search from
        // carrying over.
        qel::TQelOpenDataObject w;
        w.SetState("ZLECENIALABORATORIUM");
        // The laboratory orders were filled with this unit as WYK_ZAKLAD, so the search has to
        // name the same one.
        w.FieldByName("Laboratorium").SetAsInteger(kLaboratory);
        // Each pass searches a different pair: pass 0 is "nazwisko1 imie0" and pass 2 is
        // "nazwisko75 imie2". The words are in lower case while the stored names begin with a
        // capital, so the search has to match regardless of case.
        w.FieldByName("NazwiskoImie")
            .SetAsString("nazwisko" + std::to_string(1 + (i * 37) % 5000) + " imie" + std::to_string(i % 300));
        m.dm.WykazZlecenOtworz(w);
        rows += m.dm.WykazZlecen.Active() ? m.dm.WykazZlecen.RecordCount() : 0;
        ++i;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaboratoryTwoWordSearch)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_LaboratoryTwoWordSearch, 300);

} // namespace

QEL_BENCH_MAIN_OVER_STATISTICS()
