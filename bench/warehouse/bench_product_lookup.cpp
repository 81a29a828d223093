// "Wybór produktu" as an invoice's author waits for it: 50 000 products, a
// name typed, with the unit's current stock shown, until the look-up's first
// screen shows with its calculated fields.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "sProdukty.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_product_lookup"); }

constexpr int kProdukty = 50000;
constexpr int kJednostka = 5;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Gabinet zabiegowy', 'P')",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR, JM) VALUES (:I + 1, 'L', 'ANT', "
            "'S' || :I, 'Substancja ' || :I, 'Substantia ' || :I, 'tab'); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kProdukty) +
                ") DO BEGIN "
                "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, OPIS, JM_EWID, JM_OPAK, "
                "ILOSC_W_OPAK, KOD_KRESKOWY) VALUES (:I + 1, MOD(:I, 500) + 1, 'Produkt ' || :I, 'Wytwórca', "
                "'Opis ' || :I, 'tab', 'Opk', 20, '59099' || LPAD(:I, 8, '0')); I = I + 1; END END",
            // Every fifth product has a batch with stock in the unit.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kProdukty / 5) +
                ") DO BEGIN "
                "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC, CENA, DATA_WAZNOSCI) "
                "VALUES (:I + 100000, 5, 5 * :I + 1, MOD(5 * :I, 500) + 1, 'S' || :I, 40, 40, 1, DATE '2030-01-31'); "
                "I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            try {
                // The blocks' ":I" are their own variables, not parameters.
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

void BM_ProductLookupNameFirstScreen(benchmark::State& state)
{
    App();
    Dane();
    int rows = 0;
    for (auto _ : state) {
        // A new look-up each time, opened with the typed name as an invoice
        // opens it: the list is read for it with the unit's stock.
        auto look = std::make_unique<qel::TskProdukty>();
        look->SetArguments({std::string("L"), kJednostka, std::string("Gabinet zabiegowy"), true, 0,
                            std::string("produkt 123")});
        look->resize(1000, 600);
        look->Install();
        look->show();
        QApplication::processEvents();
        look->DataGrid()->viewport()->repaint();
        rows = look->DataSet()->RecordCount();
        look->close();
        look.reset();
    }
    state.counters["products"] = kProdukty;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ProductLookupNameFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ProductLookupNameFirstScreen, 300);

} // namespace

QEL_BENCH_MAIN()
