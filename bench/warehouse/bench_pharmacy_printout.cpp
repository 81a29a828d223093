// The pharmacy stock printout's "Wykaz dokumentów" ("WDP") as a unit's
// nurse waits for it from the products form: a drug with 10 000 movements
// over three years, printed to a PDF with its 36 month groups.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "BenchRuchyProduktu.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "prnStanyMagazynoweApteczne.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_pharmacy_printout"); }

void BM_PharmacyPrintoutWdpToPdf(benchmark::State& state)
{
    App();
    qel::bench::RuchyProduktu& dane = qel::bench::DaneRuchowProduktu();
    // The month groups are headed by the program's dictionary "Miesiace".
    qel::TQelProgram program("DOZODOR", "Dozodor", 17.07, 17.07);
    const char* miesiace[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",      "Czerwiec",
                              "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    for (int m = 1; m <= 12; ++m)
        program.ProgramParams().WriteAsString("Miesiace", std::to_string(m), miesiace[m - 1]);
    qel::TobjFinanse finanse(*dane.system, nullptr, qel::bench::kZakladRuchow);
    qel::TobjMagazynu magazyn(*dane.system, &finanse);
    magazyn.SetTypMaterialu("L");
    magazyn.OtworzProduktMagazynu(qel::bench::kProduktRuchow);
    qel::bench::WykazDokumentowDoPdf<qel::TprnStanyMagazynoweApteczne>(state, magazyn);
}
BENCHMARK(BM_PharmacyPrintoutWdpToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_PharmacyPrintoutWdpToPdf, 3000);

} // namespace

QEL_BENCH_MAIN()
