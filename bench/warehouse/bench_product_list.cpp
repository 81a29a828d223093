// The product look-up over a large formulary: a name search of 50 000
// products (10 stock batches each) with the current stock of one unit shown,
// until the first 50 rows have their calculated fields, and a barcode search.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kProdukty = 50000;
// Only sets how many batch rows are inserted; the SQL assigns them to products with a literal :I /
// 10, so the two have to change together.
constexpr int kPartieNaProdukt = 10;
constexpr int kPierwszeWiersze = 50;
// One of the units 1 to 5 that MOD(:I, 5) + 1 gives. With ten batches a product, each unit has two
// of them.
constexpr int kMagazyn = 5;

// Database, system module and dictionaries shared by both benchmarks, which only search in it.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // For unit 5, product 1 has the batches of I = 4 and I = 9. The first holds 4.5 and is
        // expired, since 4 is divisible by 4; the second holds 2 + 0.5 = 2.5 and is still valid.
        // Product I + 1 belongs to substance MOD(I, 500) + 1.
        qel::Transaction tr(db->Db());
        // 500 drug groups of 100 products; trade names repeat every 1 000
        // products, so "PRODUKT123" finds 50 of them. Batches in five units,
        // some expired.
        const std::vector<std::string> sql = {
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR, JM) VALUES (:I + 1, 'L', 'ANT', "
            "'S' || :I, 'Substancja ' || :I, 'Substantia ' || :I, 'mg'); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kProdukty) +
                ") DO BEGIN "
                "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, OPIS, JM_EWID, JM_OPAK, "
                "ILOSC_W_OPAK, DAWKA, ILOSC_DAWEK, ILOSC_J_MIARY, KOD_KRESKOWY) VALUES (:I + 1, MOD(:I, 500) + 1, "
                "'Produkt' || MOD(:I, 1000) || ' ' || :I, 'Producent ' || MOD(:I, 300), '500 mg, 20 tabl.', 'tab', "
                "'Opk', 20, 500, 1, 500, '590' || LPAD(:I, 10, '0')); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " +
                std::to_string(kProdukty * kPartieNaProdukt) +
                ") DO BEGIN "
                "INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC, DATA_WAZNOSCI) VALUES (:I + 100000, "
                ":I / 10 + 1, MOD(:I, 5) + 1, MOD(:I, 7) + 0.5, CASE WHEN MOD(:I, 4) = 0 THEN CURRENT_DATE - 30 "
                "ELSE CURRENT_DATE + 300 END); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            // Adds the start of the statement to the error, so a failure in one of the long blocks
            // can be told from the others.
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        tr.Commit();
        // The keys are the codes the rows above use: ANT as the group, tab as the record unit and
        // Opk as the package unit.
        params.SetParamText("[GrupyLeku]\nANT=Antybiotyki\n[JednostkiMiaryLekow]\ntab=tabletka\n"
                            "[Opakowania]\nOpk=opakowanie\n");
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    }
    // Destroyed after system, which is declared below it and works on this database.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    qel::TQelParamList params;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

// Gives each benchmark a module of its own over the shared database, set up but with no list
// opened yet.
std::unique_ptr<qel::TdmProduktyMagazynu> Modul()
{
    qel::ProduktyProgramContext c;
    // The module gets a pointer to the fixture's dictionaries; the fixture is static, so they
    // outlive every module made here.
    c.Params = &Dane().params;
    auto dm = std::make_unique<qel::TdmProduktyMagazynu>(*Dane().system, c);
    dm->SetTypMaterialu("L");
    // Names the unit whose current stock is to be shown, and is set before the list is opened.
    dm->WykazProduktow.GetQelDataSetCustomState().WriteAsInteger("CALCULATE", "MAGAZYN", kMagazyn);
    return dm;
}

// Reads seven fields of the first rows by row number, at most 50 * 7 = 350 values, and returns
// their total length so that the caller can keep the result in use.
std::size_t PierwszeWiersze(qel::TQelClientDataSet& ds)
{
    const char* const names[] = {"StanBiezacyZakladu", "StanBiezacyZakladuOpk", "OpisJM", "OpisJMOpk",
                                 "OpisGrupy", "OpisPelny", "WReceptariuszuOsoby"};
    std::size_t text = 0;
    // A shorter list is read to its end, and an empty one gives 0.
    for (int r = 0; r < std::min(ds.RecordCount(), kPierwszeWiersze); ++r)
        for (const char* name : names)
            text += ds.ValueAt(r, ds.FieldIndex(name)).AsString().size();
    return text;
}

void BM_ProductListNameSearch(benchmark::State& state)
{
    auto dm = Modul();
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("typ").SetAsString("L");
    // Trade names are built as 'Produkt' || MOD(:I, 1000) || ' ' || :I, so this text fits I = 123,
    // 1123 and so on up to 49123, which is 50 products. The search is expected to find them
    // despite the lower-case p.
    warunki.FieldByName("Nazwa_produktu").SetAsString("produkt123 ");
    int rows = 0;
    std::size_t text = 0;
    for (auto _ : state) {
        dm->WykazProduktowOtworz(warunki);
        rows = dm->WykazProduktow.RecordCount();
        text += PierwszeWiersze(dm->WykazProduktow);
    }
    // The divisor is the 1000 after which trade names repeat in the fixture; a different count
    // means the time belongs to another search.
    if (rows != kProdukty / 1000)
        state.SkipWithError("the search found another number of products");
    state.counters["products"] = kProdukty;
    state.counters["found"] = rows;
    benchmark::DoNotOptimize(text);
}
BENCHMARK(BM_ProductListNameSearch)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_ProductListNameSearch, 300);

void BM_ProductListBarcode(benchmark::State& state)
{
    auto dm = Modul();
    int rows = 0;
    std::size_t text = 0;
    // Moves each search to another product. i = 3 gives 111, padded to "05900000000111"; the
    // fixture stored it as "5900000000111", one leading zero shorter, for the product with key
    // 112. The step of 37 reaches 49 * 37 = 1813 in 50 iterations, so no barcode is repeated.
    int i = 0;
    for (auto _ : state) {
        // A GTIN-14 of a package, as a scanner reads it.
        const std::string kod = "0590" + std::string(10 - std::to_string(i * 37 % kProdukty).size(), '0') +
                                std::to_string(i * 37 % kProdukty);
        dm->WykazProduktowOtworz(kod);
        rows = dm->WykazProduktow.RecordCount();
        text += PierwszeWiersze(dm->WykazProduktow);
        ++i;
    }
    // Stored barcodes differ in their last ten digits, so a search has exactly one product to
    // find.
    if (rows != 1)
        state.SkipWithError("the barcode found no product");
    benchmark::DoNotOptimize(text);
}
BENCHMARK(BM_ProductListBarcode)->Unit(benchmark::kMillisecond)->Iterations(50);
QEL_BENCH_GOAL(BM_ProductListBarcode, 20);

} // namespace

QEL_BENCH_MAIN()
