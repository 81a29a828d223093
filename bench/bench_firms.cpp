// Name search of the firm register over 100 000 firms: milliseconds per
// search as the firm look-up runs it (a fragment anywhere in the four name
// lines, the search list's calculated fields only).
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dFirmy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kFirms = 100000;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::Statement ins(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NIP, NIPBEZKRESEK, ADRMIEJSCOWOSC, ADRULICA) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)");
        const char* kinds[] = {"Apteka", "Przychodnia", "Hurtownia", "Laboratorium", "Szpital"};
        for (int i = 1; i <= kFirms; ++i) {
            const std::string nip = std::to_string(1000000000LL + i);
            ins.SetParam(0u, i);
            ins.SetParam(1u, std::string(kinds[i % 5]) + " numer " + std::to_string(i));
            ins.SetParam(2u, std::string(kinds[i % 5]) + " " + std::to_string(i) + " Sp. z o.o.");
            ins.SetParam(3u, nip);
            ins.SetParam(4u, nip);
            ins.SetParam(5u, std::string("Miasto ") + std::to_string(i % 300));
            ins.SetParam(6u, std::string("Ulica ") + std::to_string(i % 1000));
            ins.Execute();
        }
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_FirmNameSearch(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmFirmy dm(system);
    const char* words[] = {"numer 4242", "laboratorium 77", "hurt", "nie ma takiej"};
    int rows = 0;
    int i = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        warunki.FieldByName("Nazwa").SetValue(qel::Variant(std::string(words[i++ % 4])));
        warunki.FieldByName("Aktywna").SetValue(qel::Variant(std::string("T")));
        dm.FirmyOtworz(warunki);
        rows += dm.Firmy.RecordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["firms"] = kFirms;
}
BENCHMARK(BM_FirmNameSearch)->Unit(benchmark::kMillisecond)->Iterations(8);
QEL_BENCH_GOAL(BM_FirmNameSearch, 300);

} // namespace

QEL_BENCH_MAIN()
