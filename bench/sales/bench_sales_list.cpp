// The statement list of sales of a register year: 5 000 documents of a
// sales register with three lines each, opened as the register printouts'
// statement with every calculated field of every row read to the last row.
// Printed: milliseconds of the open and the walk.
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kDokumenty = 5000;
constexpr int kLinie = 3;

// Writes only what the list needs: one definition, one firm, the documents and their lines. The
// documents carry no totals of their own.
void Wypelnij(qel::test::TempDatabase& db)
{
    qel::Transaction t(db.Db());
    qel::ExecuteSql(t, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) "
                       "VALUES (1, 2026, 'F', 'FV', 'Sprzedaż')", {});
    qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, ADRMIEJSCOWOSC) VALUES (1, 'Firma', '1', 'Łódź')", {});
    const qel::Variant data = qel::Variant::FromDateTime(qel::EncodeDate(2026, 3, 10));
    for (int d = 1; d <= kDokumenty; ++d) {
        const std::string numer = std::to_string(d);
        // The months go round the year: document 1 is in month 2, document 11 in month 12 and
        // document 12 in month 1. Odd documents belong to firm 1 and even ones to 0, which has no
        // row in FIRMY, so the list meets both a firm that exists and one that does not.
        qel::ExecuteSql(t,
                        "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, "
                        "TYP_DOKUM, NR_DOKUM, DATA_REJ, FIRMA, TYPDOTYCZY, DANE) "
                        "VALUES (?, 1, 2026, ?, 2026, ?, 'F', 'FV', ?, ?, ?, 'K', ?)",
                        {qel::Variant(d), qel::Variant(1 + d % 12), qel::Variant(1 + d % 12),
                         qel::Variant(std::string(15 - numer.size(), ' ') + numer), data,
                         qel::Variant(d % 2 ? 1 : 0), qel::Variant("[Ogolne]\nTypPlatnosci=G\n")});
        for (int l = 1; l <= kLinie; ++l)
            qel::ExecuteSql(t,
                            "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, ILOSC, CENA, TYPCENY, "
                            "TYPVAT, NETTO, VAT, BRUTTO, LPORYGINALU) "
                            "VALUES (?, ?, 2026, 3, 2, 50, 'N', 'A', 100, 23, 123, ?)",
                            {qel::Variant(d), qel::Variant(l), l == 3 ? qel::Variant(1) : qel::Variant()});
    }
    t.Commit();
}

void BM_SalesStatementList(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    Wypelnij(db);
    qel::TdmSystem system(db.Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    qel::TQelParamList parametry;
    parametry.WriteAsString("2026:ProcentyVat", "A", "23");
    // Gives a name to payment type G, the one written in DANE of each document.
    parametry.WriteAsString("TypyPlatnosci", "G", "Gotówka");
    qel::KontekstSprzedazy k;
    k.Parametry = &parametry;
    double ms = 0;
    int wiersze = 0;
    for (auto _ : state) {
        // A new module for each iteration, so no list opened earlier is reused.
        qel::TdmSprzedazZakupy m(system, k);
        qel::TQelOpenDataObject o;
        o.SetState("ZESTAWIENIASPRZEDAZYZAKUPU");
        // Only the year is set, without a month, so documents of all twelve months are wanted.
        o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
        const auto od = std::chrono::steady_clock::now();
        m.WykazDokumentowOtworz(o);
        qel::TQelClientDataSet& w = m.WykazDokumentow;
        wiersze = 0;
        double suma = 0;
        for (w.First(); !w.Eof(); w.Next()) {
            // Stored fields are skipped; what is left is calculated for the row. DoNotOptimize
            // keeps the reads, whose values are used nowhere else, from being removed by the
            // compiler.
            for (int i = 0; i < w.FieldCount(); ++i)
                if (w.Fields(i).FieldKind() != qel::TFieldKind::fkData)
                    benchmark::DoNotOptimize(w.Fields(i).Value());
            // Read by name on each row, so the cost of finding the field is also part of the
            // measured walk.
            suma += w.FieldByName("SP_brutto").AsFloat();
            ++wiersze;
        }
        benchmark::DoNotOptimize(suma);
        // The time is taken after the last row, so calculations put off until a field is read are
        // included as well.
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
    }
    // One row for each invoice line is expected, 5000 times 3, so 15000. A list with one row a
    // document would fail.
    if (wiersze != kDokumenty * kLinie)
        state.SkipWithError("the list does not hold every line");
    state.counters["ms"] = ms;
    std::printf("ms for the statement list of %d documents with %d lines each, every calculated field: %.0f "
                "(goal: under 2000)\n",
                kDokumenty, kLinie, ms);
}
BENCHMARK(BM_SalesStatementList)->Unit(benchmark::kMillisecond)->Iterations(1);
// In milliseconds, the same 2000 as in the printed text; the two are written separately and have
// to be changed together.
QEL_BENCH_GOAL(BM_SalesStatementList, 2000);

} // namespace

QEL_BENCH_MAIN()
