// The administrator waits for the import of the register of medicinal
// products: a generated register of the published size (20 000 products,
// 40 000 packages, about 25 MB) imported into Produkty_lecznicze on the
// embedded engine, from the file's first node to the commit (goal: under
// 60 s).
#include "../programs/administrator/tests/GenerowanyRejestr.h"
#include "BenchReporter.h"
#include "dBazyLekow.h"
#include "dImportProdLecz.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::int64_t kProducts = 20000;

void BM_ImportRegisterOfMedicinalProducts(benchmark::State& state)
{
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    const std::string path = std::string(disk && *disk ? disk : "/tmp") + "/bench_rpl.xml";
    qel::test::ZapiszRejestrProduktow(path, kProducts);
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    qel::TdmSystem system(db.Db(), {});
    qel::TdmBazyLekow dm(system);
    for (auto _ : state) {
        qel::TImportProdLecz import(dm);
        system.RunTransaction([&] { import.Importuj(path); });
        if (import.Licznik() != 2 * kProducts)
            state.SkipWithError("not every package was stored");
    }
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_ImportRegisterOfMedicinalProducts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

QEL_BENCH_GOAL(BM_ImportRegisterOfMedicinalProducts, 60000);

QEL_BENCH_MAIN()
