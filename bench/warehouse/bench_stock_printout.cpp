// The stock printout's "WDP" as a warehouse keeper waits for it: a product
// with 10 000 movements over three years, printed to a PDF.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "BenchRuchyProduktu.h"
#include "QelControls.h"
#include "QelDates.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_stock_printout"); }

void BM_StockPrintoutWdpToPdf(benchmark::State& state)
{
    App();
    qel::bench::RuchyProduktu& dane = qel::bench::DaneRuchowProduktu();
    qel::TobjFinanse finanse(*dane.system, nullptr, qel::bench::kZakladRuchow);
    qel::TobjMagazynu magazyn(*dane.system, &finanse);
    magazyn.SetTypMaterialu("L");
    magazyn.OtworzProduktMagazynu(qel::bench::kProduktRuchow);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        auto prn = std::make_unique<qel::TprnStanyMagazynoweTemplate>();
        prn->SetArguments({std::string("WDP;SPP")});
        prn->SetParamObject(&magazyn);
        prn->SetUserState("SEEK", true);
        prn->Install();
        prn->OkresOd->SetDate(qel::EncodeDate(2023, 1, 1));
        prn->OkresDo->SetDate(qel::EncodeDate(2025, 12, 31));
        prn->SelectReport("WDP");
        prn->ExportPdf(dir.filePath("wdp.pdf").toStdString());
        pages = prn->Prepared().PageCount();
        prn.reset();
    }
    state.counters["movements"] = qel::bench::kRuchyProduktu;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_StockPrintoutWdpToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StockPrintoutWdpToPdf, 3000);

} // namespace

QEL_BENCH_MAIN()
