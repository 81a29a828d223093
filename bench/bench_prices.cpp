// Current prices of a sales price list of 5 000 items for a firm, a day and
// a margin, as the price choice shows them: the list opened by conditions
// and every row's current price computed (firm price, procedure price,
// promotion rules, margin). Prints milliseconds per 100 rows.
#include "QelIndexStatistics.h"
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dCennikiSprzedazy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Also the divisor behind the goal: 3000 ms for a pass over 5000 rows is 60 ms per 100 rows.
constexpr int kItems = 5000;

// Fills the base once, on the first call. The rows are mixed so that one pass meets several ways
// of pricing: 500 of the items take their price from a procedure, 1666 have a firm price and 166
// of these have both.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA) VALUES (1, 'D', 'USL', 'Usługi')");
        // Firm 7 is the one the benchmark asks for. The contract starts before the day asked for,
        // 3 June 2024.
        qel::ExecuteSql(t, "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 1, 7, '2024-01-01')");
        qel::ExecuteSql(t, "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'A', 'Pakiet A')");
        qel::ExecuteSql(t, "INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (1, 'P', 'Promocje')");
        // The two promotion rules differ in DOTYCZY, SADNI and PROCENT, and the second leaves
        // DNITYGODNIA null.
        qel::ExecuteSql(t, "INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DLAZAKLADU, SADNI, DNITYGODNIA, "
                           "PROCENT) VALUES (1, 1, '2024-01-01', '5', '2', '1', '6;7', 90)");
        qel::ExecuteSql(t, "INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DLAZAKLADU, SADNI, PROCENT) "
                           "VALUES (2, 1, '2024-01-01', '3', '2', '2', 95)");
        // The four statements are prepared once and executed with new parameters for each row,
        // which spares parsing the same text thousands of times. Parameters count from 0 in the
        // order of the question marks.
        qel::Statement item(t, "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, IDENT, NAZWA, CENA, VAT) "
                               "VALUES (?, 1, 'D', ?, ?, ?, ?, 'Z')");
        qel::Statement firm(t, "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) "
                               "VALUES (1, 1, ?, 'A', ' ', ?)");
        qel::Statement proc(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, CENA) VALUES (?, ?, ?)");
        qel::Statement comp(t, "INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, ?, 'R')");
        for (int i = 1; i <= kItems; ++i) {
            // True for the items 10, 20, 30 and so on.
            const bool zProcedury = i % 10 == 0;
            item.SetParam(0u, i);
            item.SetParam(1u, std::string(zProcedury ? "R" : "W"));
            item.SetParam(2u, "U" + std::to_string(i));
            item.SetParam(3u, "Usługa numer " + std::to_string(i));
            // An item priced by its procedure has 0 of its own. The others run from 11 to 509 and
            // repeat after 500: item 3 costs 13, and so does item 503.
            item.SetParam(4u, zProcedury ? 0.0 : 10.0 + i % 500);
            item.Execute();
            // Every third item also has a price for the firm, independent of its kind. Item 3
            // costs 13 on the list and 11 for the firm; item 30 has 0 on the list, 38 for the firm
            // and 35.5 in its procedure.
            if (i % 3 == 0) {
                firm.SetParam(0u, i);
                firm.SetParam(1u, 8.0 + i % 400);
                firm.Execute();
            }
            if (zProcedury) {
                proc.SetParam(0u, i);
                proc.SetParam(1u, "Procedura " + std::to_string(i));
                proc.SetParam(2u, 35.5);
                proc.Execute();
                // Price item and procedure have the same key i, so the link carries it twice.
                comp.SetParam(0u, i);
                comp.SetParam(1u, i);
                comp.Execute();
            }
        }
        // Must come before the statistics, which are computed outside this transaction.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// Opens the list and walks through all its rows in every iteration, adding up time and rows over
// the whole run.
void BM_CurrentPrices(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    // Stays null, as this benchmark only reads.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmCennikiSprzedazy dm(system);
    double ms = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        // The clock starts before the conditions are set, so filling them in and opening the list
        // both count.
        const auto start = std::chrono::steady_clock::now();
        qel::TQelOpenDataObject o;
        // A fresh object each time, so no condition is carried over from the previous pass.
        o.FieldByName("CSCennik").SetAsInteger(1);
        o.FieldByName("CSAktualne").SetAsString("T");
        o.FieldByName("CSRokVAT").SetAsInteger(2024);
        o.FieldByName("CSFirma").SetAsInteger(7);
        o.FieldByName("CSData").SetAsDateTime(qel::EncodeDate(2024, 6, 3));
        o.FieldByName("CSMarza").SetAsFloat(12.5);
        dm.CenyOtworz(o);
        qel::TQelClientDataSet& ceny = dm.CenySprzedazy;
        for (ceny.First(); !ceny.Eof(); ceny.Next()) {
            // The price is not used otherwise, and this keeps the compiler from dropping the read.
            benchmark::DoNotOptimize(ceny.FieldByName("BiezacaCena").Value());
            ++rows;
        }
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The number of seeded items, not of rows read.
    state.counters["items"] = kItems;
    // A mean over all iterations: 1500 ms for 3 x 5000 rows would give 10. With no rows the result
    // is 0 instead of a division by zero.
    state.counters["ms_per_100_rows"] = rows > 0 ? ms * 100.0 / static_cast<double>(rows) : 0;
}
BENCHMARK(BM_CurrentPrices)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_CurrentPrices, 3000);

} // namespace

// Stands outside the unnamed namespace because main has to be a global function.
QEL_BENCH_MAIN()
