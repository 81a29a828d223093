// The administrator waits for the download of the drug base: a generated
// base of 60 000 packages (about 45 MB of reply) taken from the loopback
// fake of the vendor's services over HTTPS and written into PHI_DrugForms
// of the embedded engine, record by record in one transaction, from the
// first call to the commit (goal: under 5 minutes).
#include "BenchReporter.h"
#include "QelHttpClient.h"
#include "UslugiBazyLekow.h"
#include "dPharmindexDownload.h"
#include "support/FakeBazaLekow.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kPackages = 60000;

void BM_PharmindexDownload(benchmark::State& state)
{
    qel::test::TestCa ca;
    qel::test::FakeVendor vendor(ca);
    vendor.AnswerGenerated("getDrugFormsByDate", kPackages, qel::test::GeneratedPackage);
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    qel::UstawieniaBazyLekow u;
    u.Host = vendor.Host();
    u.CaFile = ca.CaFile();
    qel::UslugiBazyLekow uslugi(u);
    uslugi.UstawKodDostepu("0123456789abcdefghijklmnopqrstuvwxyz");
    for (auto _ : state) {
        qel::TdmPharmindex_v7_4 dm(uslugi);
        if (!qel::ImportujPharmindex(db.Db(), dm, true, 1))
            state.SkipWithError(dm.FLastError.c_str());
    }
}

} // namespace

BENCHMARK(BM_PharmindexDownload)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

QEL_BENCH_GOAL(BM_PharmindexDownload, 300000);

QEL_BENCH_MAIN()
