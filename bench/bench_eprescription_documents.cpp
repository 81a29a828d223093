// What the doctor waits for between "Wyślij" and the signing of an
// e-prescription: the five items of a prescription each loaded (with the
// GTIN look-up in a register of 100 000 medicinal products, one item found
// only with a leading "0"), built as its CDA document with the parties and
// finished as the text to sign. Milliseconds per document (goal: under 20).
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelIndexStatistics.h"
#include "support/ReceptaDatabase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using qel::Variant;

qel::test::ReceptaDatabase& Database()
{
    static qel::test::ReceptaDatabase* db = [] {
        auto* made = new qel::test::ReceptaDatabase();
        made->db.Exec("INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, WIELKOSC, JM) SELECT "
                      "'2' || LPAD(I, 8, '0'), '1', '59' || LPAD(I, 11, '0'), 'P', MOD(I, 100) + 1, 'tabl.' FROM " +
                      qel::bench::Numbers(100000) + " WHERE I BETWEEN 1 AND 100000");
        made->Produkt("100000002", "1", "05909990000018", 60, "kaps.");
        const char* const gtins[] = {"5900000000500", "5909990000018", "5900000077777", "5909999999999"};
        for (int i = 0; i < 4; ++i)
            made->db.Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, PRODUKT, KOD, KOD_KRESKOWY, NAZWAIOPIS, "
                          "NAZWA, DAWKA, WOPAKOWANIU, ILOSC, JM, DAWKOWANIE, ODPLATNOSC) VALUES (500, ?, 1, 1, '1', ?, "
                          "'Lek', 'Lek', '10 mg', '30 tabl.', '1', 'op', '1 x 1', '50')",
                          {Variant(i + 2), Variant(std::string(gtins[i]))});
        qel::RecomputeIndexStatistics(made->db.db->Db());
        return made;
    }();
    return *db;
}

void BM_EPrescriptionDocuments(benchmark::State& state)
{
    qel::test::ReceptaDatabase& db = Database();
    std::size_t bytes = 0;
    int item = 0;
    // One document per iteration, the five items in turn.
    for (auto _ : state) {
        item = item % 5 + 1;
        state.PauseTiming();
        qel::TdmE_recepta& m = db.Modul(item);
        state.ResumeTiming();
        bytes = m.DokumentPozycji().size();
        benchmark::DoNotOptimize(bytes);
    }
    if (bytes < 5000)
        state.SkipWithError("the document is too short");
}

} // namespace

QEL_BENCH_GOAL(BM_EPrescriptionDocuments, 20);
BENCHMARK(BM_EPrescriptionDocuments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

QEL_BENCH_MAIN()
