// The document sums of the sales statements over a year: 5 000 documents of
// two sales registers with three lines each, listed as the statement lists
// them and summed by registration month, register and firm. Printed:
// seconds of the list and the sums.
#include "BenchReporter.h"
#include "QelDataSumDataSet.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "ZestawieniaSprzedazy.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kDokumenty = 5000;
constexpr int kLinie = 3;
// Fewer firms than documents, so each firm has 125 of them and the sums have something to add up.
constexpr int kFirmy = 40;

void Wypelnij(qel::test::TempDatabase& db)
{
    qel::Transaction t(db.Db());
    for (const char* d : {"(1, 2026, 'F', 'FV', 'Sprzedaż')", "(2, 2026, 'F', 'FS', 'Sprzedaż usług')"})
        qel::ExecuteSql(t, std::string("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES ") + d,
                        {});
    for (int f = 1; f <= kFirmy; ++f)
        qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (?, ?)",
                        {qel::Variant(f), qel::Variant("Firma " + std::to_string(f))});
    // Register, month and firm all follow from d. Document 1 gets register 2, month 2 and firm 2;
    // document 40 gets register 1, month 5 and firm 1. The pattern repeats every 120 documents, so
    // there are 120 different combinations. An even d always gives an odd month and register 1, so
    // each month holds documents of one register only.
    for (int d = 1; d <= kDokumenty; ++d) {
        const std::string numer = std::to_string(d);
        const int miesiac = 1 + d % 12;
        // The registration date lies in the document's own month, so that date and MIESIAC agree.
        const qel::Variant data = qel::Variant::FromDateTime(qel::EncodeDate(2026, miesiac, 10));
        qel::ExecuteSql(t,
                        "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, "
                        "TYP_DOKUM, NR_DOKUM, DATA_REJ, FIRMA, TYPDOTYCZY, DANE) "
                        "VALUES (?, ?, 2026, ?, 2026, ?, 'F', 'FV', ?, ?, ?, 'K', ?)",
                        {qel::Variant(d), qel::Variant(1 + d % 2), qel::Variant(miesiac), qel::Variant(miesiac),
                         qel::Variant(std::string(15 - numer.size(), ' ') + numer), data,
                         qel::Variant(1 + d % kFirmy), qel::Variant("[Ogolne]\nTypPlatnosci=G\n")});
        // The lines repeat the month of their document and have the same amounts throughout, which
        // makes the expected total a plain product.
        for (int l = 1; l <= kLinie; ++l)
            qel::ExecuteSql(t,
                            "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, ILOSC, CENA, TYPCENY, "
                            "TYPVAT, NETTO, VAT, BRUTTO) VALUES (?, ?, 2026, ?, 2, 50, 'N', 'A', 100, 23, 123)",
                            {qel::Variant(d), qel::Variant(l), qel::Variant(miesiac)});
    }
    t.Commit();
}

void BM_SalesStatementSums(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    Wypelnij(db);
    qel::TdmSystem system(db.Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    qel::TQelParamList parametry;
    parametry.WriteAsString("2026:ProcentyVat", "A", "23");
    parametry.WriteAsString("TypyPlatnosci", "G", "Gotówka");
    qel::KontekstSprzedazy k;
    k.Parametry = &parametry;
    double s = 0;
    int grupy = 0;
    double brutto = 0;
    for (auto _ : state) {
        qel::TdmSprzedazZakupy m(system, k);
        qel::TQelOpenDataObject o;
        o.SetState("ZESTAWIENIASPRZEDAZYZAKUPU");
        o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
        qel::TQelClientDataSet& w = m.WykazDokumentow;
        // Set on the list before it is opened, so that the calculation is already switched on when
        // the rows are loaded.
        w.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SPRZEDAZZAKUPY", true);
        qel::TQelDataSumDataSet sumy;
        const auto od = std::chrono::steady_clock::now();
        m.WykazDokumentowOtworz(o);
        // The three levels from the outside in: year with month, then register, then firm. It
        // reads the list just opened, so the order of these two calls cannot be changed.
        qel::SumujDokumenty(w, sumy, "Rok;Miesiac", "Definicja", "Firma", &parametry);
        // Covers opening the list and summing it; counting the groups and adding them up for the
        // check come after.
        s = std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
        grupy = sumy.RecordCount();
        brutto = 0;
        // Adds the gross of all the rows of sums. The check holds only if each invoice line is
        // counted once over these rows; a line lost, or counted again at another level, changes
        // the total.
        for (sumy.First(); !sumy.Eof(); sumy.Next())
            brutto += sumy.FieldByName("SP_brutto").AsFloat();
    }
    // 5000 documents with 3 lines of 123 give 1845000. The sum is kept in floating point, so half
    // a unit either way is allowed, far less than the 123 of a single line.
    if (brutto < kDokumenty * kLinie * 123.0 - 0.5 || brutto > kDokumenty * kLinie * 123.0 + 0.5)
        state.SkipWithError("the sums do not hold every line");
    state.counters["s"] = s;
    std::printf("s for the sums of %d documents with %d lines each at three levels (%d groups): %.2f "
                "(goal: under 5)\n",
                kDokumenty, kLinie, grupy, s);
}
BENCHMARK(BM_SalesStatementSums)->Unit(benchmark::kMillisecond)->Iterations(1);
// 5000 milliseconds, the 5 seconds of the printed text.
QEL_BENCH_GOAL(BM_SalesStatementSums, 5000);

} // namespace

QEL_BENCH_MAIN()
