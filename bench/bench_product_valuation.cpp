// The valuation of a patient's performed products: 200 composite products
// of 10 components each (4 procedures, 3 ward stays, 3 drugs from stock),
// opened in patient mode with every calculated field of every row read, as
// the settlement form's product list shows them. Milliseconds per opening.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dRozliczaniePacjenta.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times opening one patient's performed products through the settlement module and reading every
// field of every row. Database() seeds an embedded Firebird database on its first call and returns
// the same one later, so seeding stays outside the timed loop. The row count and the value total
// of the last opening are reported as counters, which also shows whether the seeded rows were
// found. The seeded keys are literals that refer to one another across tables, so a key changed in
// one insert has to be changed in the others.
constexpr int kProdukty = 200;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        const auto exec = [&](const std::string& sql, const std::vector<qel::Variant>& p = {}) {
            qel::ExecuteSql(t, sql, p);
        };
        using qel::Variant;
        exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Nowak', 'Jan', '80010112345')");
        exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (40, 'Oddział wewnętrzny')");
        exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY) VALUES (10, 'Cennik', 'B')");
        exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) VALUES "
             "(100, 10, 'Pakiet szpitalny', 'W', 'S', 'Z', 0)");
        // The day price carries a range of days, 0 to 30. The stays seeded below last 1 to 9 days
        // and so fall inside it.
        exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA, MIN_DNI, MAX_DNI) "
             "VALUES (101, 10, 'Osobodzień', 'O', 'S', 'Z', 250, 0, 30)");
        exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA) VALUES "
             "(102, 10, 'Zabieg', 'R', 'S', 'Z', 40)");
        exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (70, 70, 'Lek')");
        exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (80, 40, 70)");
        for (int p = 1; p <= 5; ++p)
            exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, NAZWA, CENA, PUNKTY) VALUES (?, ?, ?, 30, 2)",
                 {Variant(p), Variant("P" + std::to_string(p)), Variant("Procedura " + std::to_string(p))});
        const qel::TDateTime dzien = qel::EncodeDate(2026, 3, 1);
        // These counters supply keys, so they run on across products and are not reset. One
        // product takes seven HISTORIA keys, four for procedures and three for drugs: product 1
        // uses 1 to 7, product 2 starts at 8.
        int historia = 0, wizyta = 0, pozycja = 0;
        for (int k = 1; k <= kProdukty; ++k) {
            const int pobyt = 1000 + k;
            exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ) VALUES (?, 1, 'I')", {Variant(pobyt)});
            exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, DATA, POBYT, ETAP, CENASPRZEDAZY) VALUES "
                 "(?, 1, ?, ?, 'Z', 100)",
                 {Variant(k), Variant::FromDateTime(dzien), Variant(pobyt)});
            // What SKLADNIK holds depends on TYP: the HISTORIA key for R, the visit number for O
            // and the product key 70 for L. The product and the stay come from the enclosing
            // round.
            const auto skladnik = [&](const char* typ, int s, int cena, int w) {
                exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, TYP, SKLADNIK, CENASPRZEDAZY, POBYT, ZAKLAD, WIZYTA) "
                     "VALUES (?, ?, ?, ?, ?, 40, ?)",
                     {Variant(k), Variant(typ), Variant(s), Variant(cena), Variant(pobyt), Variant(w)});
            };
            for (int i = 0; i < 4; ++i) {
                ++historia;
                exec("INSERT INTO HISTORIA (KLUCZ, PROCEDURA, ILOSC, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (?, ?, 1, ?, "
                     "?, 40, 1)",
                     {Variant(historia), Variant(1 + historia % 5), Variant::FromDateTime(dzien), Variant(pobyt)});
                skladnik("R", historia, 102, 1);
            }
            for (int i = 0; i < 3; ++i) {
                ++wizyta;
                // WYP_DATA falls 1 + wizyta % 9 days after PRZ_DATA: visit 1 lasts two days, visit
                // 8 nine days and visit 9 one day.
                exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PRZ_DATA, WYP_DATA, WYP_TRYB) "
                     "VALUES (?, ?, 40, 2026, ?, ?, ?, '1')",
                     {Variant(pobyt), Variant(wizyta), Variant(wizyta), Variant::FromDateTime(dzien),
                      Variant::FromDateTime(dzien + 1 + wizyta % 9)});
                skladnik("O", wizyta, 101, wizyta);
            }
            // Here wizyta holds the last of this product's three visits, so wizyta - i gives one
            // drug to each: visits 3, 2 and 1 for product 1. The loop therefore has to follow the
            // one that makes the visits.
            for (int i = 0; i < 3; ++i) {
                ++pozycja;
                ++historia;
                exec("INSERT INTO HISTORIA (KLUCZ, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (?, ?, ?, 40, ?)",
                     {Variant(historia), Variant::FromDateTime(dzien), Variant(pobyt), Variant(wizyta - i)});
                exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, "
                     "ILOSC, ORYGILOSC, WARTOSC, ORYGWARTOSC, POBYT, HISTORIA) VALUES (?, 1, ?, '-', 80, 70, 3, 0, "
                     "12.5, 0, ?, ?)",
                     {Variant(pozycja), Variant(pozycja), Variant(pobyt), Variant(historia)});
                skladnik("L", 70, 100, wizyta - i);
            }
        }
        t.Commit();
        // Firebird keeps an index's selectivity as it was last computed, so it is renewed once the
        // bulk insert is committed. The planner would otherwise judge by figures from before the
        // rows existed.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_ProductValuation(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmRozliczaniePacjenta dm(system);
    double suma = 0;
    int rows = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject warunki;
        warunki.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(1);
        dm.WykonaniaProdMedOtworz(warunki);
        qel::TQelClientDataSet& w = dm.WykonaniaProdMed;
        // Reset in each round, so the counters describe one opening and not the sum of five.
        suma = 0;
        rows = 0;
        for (w.First(); !w.Eof(); w.Next()) {
            // Asking for each field as text brings the calculated ones into the time;
            // DoNotOptimize keeps the compiler from dropping the unused results.
            for (int i = 0; i < w.FieldCount(); ++i)
                benchmark::DoNotOptimize(w.Fields(i).AsString());
            suma += w.FieldByName("Wartosc").AsFloat();
            ++rows;
        }
    }
    state.counters["products"] = rows;
    state.counters["value"] = suma;
}
BENCHMARK(BM_ProductValuation)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ProductValuation, 1000);

} // namespace

QEL_BENCH_MAIN()
