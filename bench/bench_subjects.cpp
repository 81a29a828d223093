// The deletion test of a firm against 200 000 postings and 100 000 orders
// (none of them of that firm, so every check runs), and the settlement
// balance over 100 000 settlement items; milliseconds each.
#include "QelIndexStatistics.h"
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelPodmioty.h"
#include "QelSalda.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Counts the fill loops below derive their key ranges from. Documents number a quarter of the
// postings, 50 000, so kPostings has to stay a multiple of 4 for each document to get exactly four
// postings.
constexpr int kPostings = 200000;
constexpr int kOrders = 100000;
constexpr int kItems = 100000;

// The first caller pays for the fill and the other benchmark reuses the same register. Both call
// it ahead of their timing loop, so the fill is not in the measured time.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::Statement doc(t, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, DATA_REJ, FIRMA) "
                              "VALUES (?, 2024, ?, '2024-01-15', ?)");
        for (int i = 1; i <= kPostings / 4; ++i) {
            doc.SetParam(0u, i);
            doc.SetParam(1u, 1 + i % 12);
            // Firms run from 1000 to 5999: i = 4999 gives 5999 and i = 5000 starts again at 1000.
            // The deletion test relies on this range leaving out its firm 999999.
            doc.SetParam(2u, 1000 + i % 5000);
            doc.Execute();
        }
        qel::Statement pos(t, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, "
                              "DOTYCZY, WINIEN, MA) VALUES (?, ?, 2024, 1, ';000200;', 'K', ?, ?, ?)");
        for (int i = 1; i <= kPostings; ++i) {
            pos.SetParam(0u, i);
            // Gives document keys 1 to 50 000, the keys inserted above: i = 49 999 gives 50 000
            // and i = 50 000 wraps to 1.
            pos.SetParam(1u, 1 + i % (kPostings / 4));
            pos.SetParam(2u, 1000 + i % 5000);
            // One side of a posting is always zero: odd keys carry 10 in WINIEN, even keys 10 in
            // MA, so the two columns total the same.
            pos.SetParam(3u, i % 2 ? 10.0 : 0.0);
            pos.SetParam(4u, i % 2 ? 0.0 : 10.0);
            pos.Execute();
        }
        qel::Statement zlc(t, "INSERT INTO ZLECENIA (KLUCZ, SKR_FIRMA, ZLC_OSOBA) VALUES (?, ?, ?)");
        for (int i = 1; i <= kOrders; ++i) {
            zlc.SetParam(0u, i);
            zlc.SetParam(1u, 1000 + i % 5000);
            zlc.SetParam(2u, i % 300);
            zlc.Execute();
        }
        qel::Statement sld(t, "INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, "
                              "DOTYCZY, WINIEN, MA) VALUES (?, ?, ?, 2024, 1, ';000200;', 'K', ?, ?, ?)");
        for (int i = 1; i <= kItems; ++i) {
            sld.SetParam(0u, i);
            // Integer division puts three consecutive items under one SALDO. Items 3, 4 and 5 get
            // SALDO 1 with MA 40, WINIEN 25 and WINIEN 25, which leaves 10 open. SALDO 0 has only
            // items 1 and 2.
            sld.SetParam(1u, i / 3);
            sld.SetParam(2u, 1 + i % (kPostings / 4));
            sld.SetParam(3u, 1000 + i % 5000);
            sld.SetParam(4u, i % 3 ? 25.0 : 0.0);
            sld.SetParam(5u, i % 3 ? 0.0 : 40.0);
            sld.Execute();
        }
        // Rows have to be committed first, because other transactions cannot see them before that.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_FirmDeletionTest(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TQelClientDataSet query;
    // The query borrows the provider from system, so system is declared first and outlives it.
    query.SetProvider(&system.GeneralProvider());
    bool free = false;
    for (auto _ : state) {
        std::string komunikat;
        // No generated row carries 999999, so no match can end the test early.
        free = qel::TestUsunieciaPodmiotu(query, "K", 999999, "Firma", komunikat);
        benchmark::DoNotOptimize(free);
    }
    query.SetProvider(nullptr);
    state.counters["postings"] = kPostings;
    state.counters["orders"] = kOrders;
}
BENCHMARK(BM_FirmDeletionTest)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_FirmDeletionTest, 300);

void BM_SettlementBalance(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TQelClientDataSet query;
    query.SetProvider(&system.GeneralProvider());
    double wn = 0, ma = 0;
    for (auto _ : state) {
        // The key string and the year 2024 are those the items were inserted with, so the filter
        // does not rule them out.
        qel::SaldoRozrachunkow(query, 0, ";000200;", "", 0, 2024, qel::EncodeDate(2025, 1, 1), 12, wn, ma, false, 0,
                               "");
        benchmark::DoNotOptimize(wn);
    }
    query.SetProvider(nullptr);
    state.counters["items"] = kItems;
}
BENCHMARK(BM_SettlementBalance)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_SettlementBalance, 1000);

} // namespace

QEL_BENCH_MAIN()
