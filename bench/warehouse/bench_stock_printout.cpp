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
    qel::bench::WykazDokumentowDoPdf<qel::TprnStanyMagazynoweTemplate>(state, magazyn);
}
BENCHMARK(BM_StockPrintoutWdpToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StockPrintoutWdpToPdf, 3000);

} // namespace

QEL_BENCH_MAIN()
