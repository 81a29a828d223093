// "Wybór stanu" as a nurse waits for it: a kit of 20 000 batches with stock
// (and as many emptied ones the non-zero filter leaves out) until the
// look-up's first screen shows with its calculated fields.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "sStanyMagazynowe.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Qt widgets need a living QApplication, so a benchmark that shows a window calls this before it
// builds one.
QApplication& App() { return qel::bench::OffscreenApp("bench_stock_lookup"); }

// The batches with stock. The fill loop runs to 2 * kPartie, so 40 000 rows go in and the even
// half of them has a quantity.
constexpr int kPartie = 20000;
constexpr int kMagazyn = 5;

// The database and the system module, built once and shared by both benchmarks. Neither benchmark
// changes the seeded rows itself, so they can run in either order.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        // The statements run in this order, so the rows that later ones refer to by key are
        // already there. Batch I = 30 gets product 31, material 31, quantity 6, value 60 and
        // patient 1; I = 31 gets quantity 0 and no patient. Since 2000 is a multiple of 100, a
        // batch's material equals the material of its product. Multiples of ten are even, so the
        // patient's 4 000 batches all hold stock.
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Gabinet zabiegowy', 'P')",
            "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100) DO BEGIN "
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (:I + 1, 'L', 'ANT', 'S' || :I, "
            "'Substancja ' || :I, 'tab'); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000) DO BEGIN "
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, POSTAC, OPIS, JM_EWID, JM_OPAK, ILOSC_W_OPAK, "
            "KOD_KRESKOWY) VALUES (:I + 1, MOD(:I, 100) + 1, 'Produkt ' || :I, 'tabl.', 'Opis ' || :I, 'tab', 'Opk', "
            "20, '59099' || LPAD(:I, 8, '0')); I = I + 1; END END",
            // Half the batches hold stock, every tenth one a patient's.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(2 * kPartie) +
                ") DO BEGIN "
                "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC, CENA, DATA_WAZNOSCI, "
                "PACJENT) VALUES (:I + 100000, 5, MOD(:I, 2000) + 1, MOD(:I, 100) + 1, 'S' || :I, IIF(MOD(:I, 2) = 0, "
                "6, 0), IIF(MOD(:I, 2) = 0, 60, 0), 10, DATE '2030-01-31', IIF(MOD(:I, 10) = 0, 1, NULL)); "
                "I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            try {
                // The blocks' ":I" are their own variables, not parameters.
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                // The first 60 characters of the SQL tell which of the long fill statements
                // failed.
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        // The rows are committed before the modules are made, so transactions started later can
        // see them.
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        // The look-up is built with no system argument, so the module is registered here first.
        // The pointer is a plain one; the unique_ptr in this struct stays the owner.
        qel::SetDmSystem(system.get());
    }
    // Declared before the system that works on its connection, so it is destroyed after it.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    // Built on the first call, which the benchmarks make ahead of their timed loops, so the
    // filling is not measured.
    static Baza baza;
    return baza;
}

void BM_StockLookupFirstScreen(benchmark::State& state)
{
    App();
    // Declared outside the loop because each look-up is given its address and must not outlive it.
    qel::TobjMagazynu magazyn(*Dane().system, nullptr);
    qel::ArgumentyStanow a;
    a.TypMaterialu = "L";
    a.Magazyn = kMagazyn;
    a.TylkoNiezerowe = true;
    a.Pacjent = 1;
    a.NiezeroweDoZmiany = false;
    int rows = 0;
    for (auto _ : state) {
        // A new look-up each time: the list is read, as on the first opening.
        auto look = std::make_unique<qel::TskStanyMagazynowe>();
        look->SetArguments(qel::ArgumentyWyboruStanu(a));
        look->SetParamObject(&magazyn);
        look->resize(1000, 600);
        look->Install();
        look->show();
        QApplication::processEvents();
        // repaint() draws at once, where update() would only queue the drawing and leave it
        // outside the measured time.
        look->DataGrid()->viewport()->repaint();
        // Read while the look-up is still alive, because its data set is reached through it.
        rows = look->DataSet()->RecordCount();
        look->close();
        look.reset();
        // The list belongs to the stock object, which survives the look-up, so it is closed here
        // to make the next round open it afresh.
        magazyn.dmStanyMagazynowe().WykazStanow.Close();
    }
    state.counters["batches"] = 2 * kPartie;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StockLookupFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_StockLookupFirstScreen, 300);

// The look-up's list alone, as the stock module reads it for the look-up.
void BM_StockLookupListOnly(benchmark::State& state)
{
    // No widget is made here, so the time is that of the data module without the window and its
    // painting.
    qel::TobjMagazynu magazyn(*Dane().system, nullptr);
    qel::TQelOpenDataObject warunki;
    warunki.SetState("SZUKANIE");
    warunki.FieldByName("TypWykazuStanow").SetAsString("L");
    warunki.FieldByName("ZakladWykazuStanow").SetAsInteger(kMagazyn);
    warunki.FieldByName("PacjentWykazuStanow").SetAsInteger(1);
    warunki.FieldByName("NiezeroweWykazuStanow").SetAsBoolean(true);
    int rows = 0;
    for (auto _ : state) {
        magazyn.dmStanyMagazynowe().WykazStanowOtworz(warunki);
        rows = magazyn.dmStanyMagazynowe().WykazStanow.RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StockLookupListOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_StockLookupListOnly, 300);

} // namespace

QEL_BENCH_MAIN()
