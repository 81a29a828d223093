// The settlement balances the database keeps from the booking lines:
// 10 000 lines over 2 000 subjects (an invoice and a part payment of each,
// a second invoice of every other subject) written in one transaction, each
// line making or finding its balance and marking it. Printed: milliseconds
// per line.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kLinie = 10000;
constexpr int kPodmioty = 2000;

void BM_SettlementUpkeep(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    double ms = 0;
    for (auto _ : state) {
        const auto od = std::chrono::steady_clock::now();
        qel::Transaction t(db.Db());
        for (int i = 0; i < kLinie; ++i) {
            const int podmiot = 1 + i % kPodmioty, kolej = i / kPodmioty;
            const bool wplata = kolej % 2 == 1;
            qel::ExecuteSql(t,
                            "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, "
                            "PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ) "
                            "VALUES (?, ?, ?, 2026, 3, 0, 'K', ?, ';000201;', ?, ?, ?, '')",
                            {qel::Variant(i + 1), qel::Variant(1 + i / 10), qel::Variant(1 + i % 10),
                             qel::Variant(podmiot), qel::Variant("FV " + std::to_string(kolej / 2)),
                             qel::Variant(qel::Decimal(wplata ? 0 : 10000, 2)),
                             qel::Variant(qel::Decimal(wplata ? 6000 : 0, 2))});
        }
        t.Commit();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
    }
    qel::Transaction r(db.Db(), {qel::TransactionMode::ReadOnly});
    if (qel::QueryValue(r, "SELECT COUNT(*) FROM SALDA", {}).AsInteger() != 3 * kPodmioty)
        state.SkipWithError("the lines do not make 6 000 balances");
    state.counters["ms_per_line"] = ms / kLinie;
    std::printf("ms per booking line with its balance: %.3f (goal: under 5)\n", ms / kLinie);
}
BENCHMARK(BM_SettlementUpkeep)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_SettlementUpkeep, 5 * kLinie);

} // namespace

QEL_BENCH_MAIN()
