// What the user waits for when the invoice form writes the refund bill: the
// REF of an NFZ invoice with 2 000 lines over 80 products (40 by services,
// 40 by capitation over 40 services), and of its correction restating every
// line and changing one in eleven of them. Milliseconds printed (goal: under 1 s each).
#include "BenchFakturyNFZ.h"
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "HostFakturyNFZ.h"
#include "QelFirebird.h"
#include "QelXmlBinding.h"
#include "RachunekREF.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace qel;

namespace {

// QEL_BENCH_REF_SCALE (default 1) shrinks the sizes for a quick run.
const double kScale = bench::Scale("QEL_BENCH_REF_SCALE", 1.0);
const int kLines = static_cast<int>(2000 * kScale);
constexpr int kProducts = 80;

double Milisekundy(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase db(test::DbTarget::Embedded, options);
    bench::FakturaNFZDoPomiaru(db, kLines, kProducts);
    std::unique_ptr<Transaction> work;
    TdmSystem system(db.Db(), [&] { return work.get(); });
    HostFakturyNFZ host(system, 2026, 4);
    TXMLDocument xml;
    const std::string plik = (std::filesystem::temp_directory_path() / "bench_nfz_ref.xml").string();
    double czasy[2] = {0, 0};
    std::uintmax_t rozmiary[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {},
                                              {Variant(std::int64_t{100 + i})});
        const auto start = std::chrono::steady_clock::now();
        if (i == 0)
            ZapiszFaktureDoXMLNFZ_2_2(system, host, xml, plik);
        else
            ZapiszFaktureDoXMLNFZKorekta_2_2(system, host, xml, plik);
        czasy[i] = Milisekundy(start);
        rozmiary[i] = std::filesystem::file_size(plik);
    }
    std::filesystem::remove(plik);
    std::printf("%d lines over %d products and 40 services\n", kLines, kProducts);
    std::printf("REF of the invoice: %.0f ms (%ju bytes)\n", czasy[0], rozmiary[0]);
    std::printf("REF of its correction (%d lines): %.0f ms (%ju bytes)\n", 2 * kLines, czasy[1], rozmiary[1]);
    qel::bench::RegisterGoal("nfz_ref_invoice", 1000);
    qel::bench::RegisterGoal("nfz_ref_correction", 1000);
    qel::bench::PrintFigure("nfz_ref_invoice", czasy[0]);
    qel::bench::PrintFigure("nfz_ref_correction", czasy[1]);
    return 0;
}
