// What the user waits for with the NFZ contract products: the products
// look-up of an invoice line opened over a catalogue of 5 000 rows of five
// years and filtered by name for its year, and the summary of a contract of
// 60 products with the settlement figures on over 15 000 patient services
// with their settlement rows and invoice lines. Times in ms.
#include "BenchNumbers.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelControls.h"
#include "QelForms.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dProduktyUmowy.h"
#include "dSystem.h"
#include "sProduktyNFZ.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// QEL_BENCH_CONTRACT_SCALE (default 1) shrinks the sizes for a quick run.
const double kScale = qel::bench::Scale("QEL_BENCH_CONTRACT_SCALE", 1.0);
// The scale shrinks only the catalogue and the services: 0.1 gives 500 and 1500 rows. The 60
// products stay, because the plan, settlement and invoice rows are all numbered from them.
const int kCatalogue = static_cast<int>(5000 * kScale);
const int kServices = static_cast<int>(15000 * kScale);
constexpr int kProducts = 60;
constexpr int kRok = 2026;
constexpr int kUmowa = 40;
using qel::bench::Numbers;

void Exec(qel::Transaction& t, const std::string& sql, const std::vector<qel::Variant>& params = {})
{
    qel::ExecuteSql(t, sql, params);
}

// Makes and fills the database on the first call and returns the same one afterwards. The order of
// the inserts counts: the department rows are selected from the plan, and the settlement rows from
// the services.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        // The WHERE cuts the number source to I = 0 to kCatalogue - 1. I / 60 modulo 5 picks the
        // year: rows 0-59 are 2026, 60-119 are 2025, and 300-359 are 2026 again. Every fourth name
        // starts with "Porada", which the look-up benchmark searches for, and every tenth row has
        // status N.
        const std::string n = Numbers(kCatalogue) + " WHERE I < " + std::to_string(kCatalogue);
        // The catalogue: five years, the contract's 60 products first (keys 1-60 of this year).
        Exec(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD, STATUS_AKT) SELECT I + 1, "
                "MOD(I, 3) + 1, " + std::to_string(kRok) + " - MOD(I / " + std::to_string(kProducts) +
                    ", 5), '5.' || LPAD(I, 6, '0'), IIF(MOD(I, 4) = 0, 'Porada specjalistyczna ', 'Badanie ') || I, "
                    "IIF(MOD(I, 10) = 9, 'N', 'A') FROM " + n);
        Exec(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (?, 0, '06-26-001', ?)",
             {qel::Variant(kUmowa), qel::Variant(kRok)});
        // Its plan: every product, every month, in one unit.
        const std::string plan = Numbers(kProducts * 12) + " WHERE I < " + std::to_string(kProducts * 12);
        // 60 x 12 = 720 rows, the remainder giving the product and the quotient the month. I = 125
        // is product 6 in month 3 with WYROZNIK MOD(5, 3) + 1 = 3, the same value catalogue row 6
        // has, so product and WYROZNIK match as a pair.
        Exec(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
                "SELECT I + 1, " + std::to_string(kUmowa) + ", 0, MOD(I, " + std::to_string(kProducts) + ") + 1, "
                "MOD(MOD(I, " + std::to_string(kProducts) + "), 3) + 1, I / " + std::to_string(kProducts) +
                    " + 1, 100, 1, 1 FROM " + plan);
        // Every plan row gets department 5, the one the services below are entered under.
        Exec(t, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) SELECT KLUCZ, 5, 100 FROM PRODUKTY_UMOWY");
        // The services of the year, a settlement row each, simplified
        // settlement rows and invoice lines of the products.
        const std::string s = Numbers(kServices) + " WHERE I < " + std::to_string(kServices);
        // I = 12345 becomes patient 346, product 46, 26 points and 16 April, 105 days after 1
        // January. Taking the days modulo 360 ends at 26 December, so the services touch all
        // twelve months and stay within the year.
        Exec(t, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, UMOWA_NFZ, DOKASY, "
                "ILOSC_ROZL, PUNKTY, DATA_DO) SELECT I + 1, MOD(I, 3000) + 1, 5, MOD(I, " + std::to_string(kProducts) +
                    ") + 1, 1, " + std::to_string(kUmowa) + ", 'T', 1, MOD(I, 40) + 1, DATEADD(DAY, MOD(I, 360), "
                    "DATE '" + std::to_string(kRok) + "-01-01') FROM " + s);
        // One settlement per service, sharing its key. Quantity and points are copied, so
        // performed and settled figures start from the same numbers, and the month of DATA_DO
        // serves as both settlement month and bill template.
        Exec(t, "INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
                "ILOSC_ROZL, PUNKTY_ROZL) SELECT KLUCZ, KLUCZ, UMOWA_NFZ, EXTRACT(MONTH FROM DATA_DO), "
                "EXTRACT(MONTH FROM DATA_DO), ILOSC_ROZL, PUNKTY FROM SWIADCZENIA_PACJENTA");
        // Uses the same numbering as the plan, one row per product and month. All of these rows
        // carry template 100, apart from the templates 1 to 12 of the ordinary settlements, with
        // quantity 2 and 10 points.
        Exec(t, "INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, "
                "ILOSC_ROZL, PUNKTY_ROZL) SELECT I + 1, " + std::to_string(kUmowa) + ", MOD(I, " +
                    std::to_string(kProducts) + ") + 1, MOD(MOD(I, " + std::to_string(kProducts) + "), 3) + 1, I / " +
                    std::to_string(kProducts) + " + 1, 100, 2, 10 FROM " + plan);
        // Twelve invoices whose key, month and template are the same number. The lines below find
        // their invoice by I / 60 + 1, 60 lines to each.
        Exec(t, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, MIESIAC_ROZL_NFZ, SZABLON_RACH_NFZ) SELECT I + 1, " +
                    std::to_string(kUmowa) + ", I + 1, I + 1 FROM " + Numbers(12) + " WHERE I < 12");
        Exec(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, ILOSC, BRUTTO) SELECT I / " +
                    std::to_string(kProducts) + " + 1, MOD(I, " + std::to_string(kProducts) + ") + 1, MOD(I, " +
                    std::to_string(kProducts) + ") + 1, 50, 50 FROM " + plan);
        t.Commit();
        // Run after the commit so that the statistics cover the loaded rows. Firebird does not
        // refresh index selectivity by itself on insert, and the optimiser would otherwise plan
        // with the values of near-empty tables.
        qel::RecomputeIndexStatistics(made->Db());
        std::printf("%d catalogue rows of 5 years, %d services of %d products; made in %.1f s\n", kCatalogue,
                    kServices, kProducts,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return made;
    }();
    return *db;
}

QApplication& App() { return qel::bench::OffscreenApp("bench_contract_products"); }

// The look-up of an invoice line opened for its year, then the typed name.
void BM_ProductsLookUpByNameAndYear(benchmark::State& state)
{
    // Qt widgets need an application object, so this comes before any form is made.
    App();
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    // The global pointer refers to a local object. It is set back to null after the loop, before
    // system is destroyed, so nothing later can reach it.
    qel::SetDmSystem(&system);
    long long rows = 0;
    for (auto _ : state) {
        qel::FormRef<qel::TskProduktyNFZ> form;
        qel::FormOptions o;
        o.floating = true;
        o.args = {qel::Arg(kRok)};
        qel::ExecuteForm(form, o);
        form->Warunki.Nazwa->setText(QStringLiteral("porada"));
        form->SeekEnter(form->Warunki.Nazwa);
        // Lets events posted by the search run before the rows are counted; this is part of the
        // wait being timed.
        QApplication::processEvents();
        rows += form->Grid()->rowCount();
        state.PauseTiming();
        qel::ReleaseForm(form);
        state.ResumeTiming();
    }
    qel::SetDmSystem(nullptr);
    // Rows are summed over all rounds, so the division gives the rows of one search. A figure of 0
    // in the output would mean that the filter matched nothing.
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProductsLookUpByNameAndYear)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ProductsLookUpByNameAndYear, 300);

// The contract summary of its 60 products with every settlement figure read.
void BM_ContractSummaryWithSettlementFigures(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmProduktyUmowy dm(system);
    // Switched on once, before the first opening, and kept for every round. Without it the
    // benchmark would not cover the settlement figures.
    dm.OpisProduktowUmowy.QelDataSetCustomState().WriteAsBoolean("STAN", "ROZLICZENIA", true);
    double points = 0;
    long long products = 0;
    for (auto _ : state) {
        dm.OpisProduktowUmowyOtworz(kUmowa, 0);
        // Reads three figures from each row, so that any value worked out on access is paid for
        // inside the timed part. The sum is handed to DoNotOptimize below to keep the reads from
        // being dropped.
        for (dm.OpisProduktowUmowy.First(); !dm.OpisProduktowUmowy.Eof(); dm.OpisProduktowUmowy.Next())
            for (const char* f : {"WykonaniePunktyNarastajaco", "RozliczonoPunktyNarastajaco", "FakturyOgolem"})
                points += dm.OpisProduktowUmowy.FieldByName(f).AsFloat();
        products += dm.OpisProduktowUmowy.RecordCount();
        // The clearing is timed together with the opening, and each round then opens the summary
        // again.
        dm.OpisProduktowUmowyWyczysc();
    }
    benchmark::DoNotOptimize(points);
    state.counters["products"] = static_cast<double>(products) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContractSummaryWithSettlementFigures)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_ContractSummaryWithSettlementFigures, 1000);

} // namespace

QEL_BENCH_MAIN()
