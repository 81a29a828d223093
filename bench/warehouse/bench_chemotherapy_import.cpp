// The NFZ chemotherapy import a pharmacy user waits for: a dictionary of 300
// substance groups and a drug list of 5 000 drugs, each with three
// catalogues of two tariffs, over 20 000 products of which 3 000 carry an
// NFZ code of the list; the whole import in one transaction.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the filled database, the modules that work on it and the two XML files the import reads.
// The constructor does all the preparation, so the benchmark only has to call the import.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        for (const char* s : {
                 "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (1, 'L', 'ANT', 'Lek', 'mg')",
                 "ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 100000",
                 "ALTER SEQUENCE GEN_INDEKS RESTART WITH 100000",
                 // 3 000 products of the list's codes 1 .. 3 000 (every tenth
                 // already marked), 17 000 of other codes.
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
                 "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_NFZ, CHEMIOTERAPIA, GR_SUBST_LECZ, "
                 "JM_EWID, JM_OPAK, ILOSC_W_OPAK) VALUES (:I, 1, 'Produkt', IIF(:I <= 3000, :I, 100000 + :I), "
                 "IIF(MOD(:I, 10) = 0, 'T', NULL), '1', 'mg', 'Opk', 1); I = I + 1; END END",
             }) {
            qel::Statement st(tr, s, false);
            st.Execute();
        }
        // The rows are committed before the modules are built, so that transactions other than
        // this one can see them.
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        dm = std::make_unique<qel::TdmProduktyMagazynu>(*system);
        dm->SetTypMaterialu("L");

        const char* tmp = std::getenv("TMPDIR");
        folder = std::filesystem::path(tmp ? tmp : "/tmp") / "bench_chemotherapy_import";
        std::filesystem::create_directories(folder);
        std::string slownik = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"CZS\" kod_slow=\"GRS\">"
                              "<slow_jedn_miar><jedn_miary kod=\"1\" nazwa=\"mg\" status=\"A\"/>"
                              "<jedn_miary kod=\"2\" nazwa=\"ml\" status=\"A\"/></slow_jedn_miar>\n";
        // Groups alternate between the two units declared above: g = 1 gives unit 2 (ml), g = 2
        // gives unit 1 (mg).
        for (int g = 1; g <= 300; ++g)
            slownik += "<poz_slow kod=\"" + std::to_string(g) + "\" nazwa=\"Substancja " + std::to_string(g) +
                       "\" jednostka=\"" + std::to_string(1 + g % 2) + "\" status=\"A\"/>\n";
        slownik += "</komunikat>\n";
        std::string lista = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"PRH\">"
                            "<slow_nadrz kod_slownika=\"GRS\"/>\n";
        // The group code 1 + d % 300 stays within 1 to 300, so every drug refers to a group of the
        // dictionary: d = 299 gives 300 and d = 300 gives 1. The ean is "590" and ten digits, 13
        // characters in all.
        for (int d = 1; d <= 5000; ++d) {
            lista += "<pozycja kod=\"" + std::to_string(d) + "\" ean=\"590" + std::to_string(1000000000 + d) +
                     "\" grupa-substancji-kod=\"" + std::to_string(1 + d % 300) + "\" nazwa=\"Lek " +
                     std::to_string(d) +
                     "\" postac=\"koncentrat\" dawka=\"1 mg/ml\" opak=\"1 fiol. 50 ml\" podm-odp=\"Wytwórca\" "
                     "ilosc-subst=\"50\" lb-sztuk=\"1\" status=\"A\">";
            // Three catalogues of two tariffs for 5000 drugs make 30000 tariff elements in the
            // file.
            for (int k = 1; k <= 3; ++k) {
                lista += "<katalog kod-katalogu=\"5.08.09.000000" + std::to_string(k) + "\">";
                lista += "<taryfa data-od=\"2026-01-01\" data-do=\"2026-06-30\" lb-roz-jednostek=\"50\" "
                         "taryfa-bazowa=\"0,52\"/>";
                // The second tariff starts the day after the first one ends and has no data-do,
                // which leaves its period open.
                lista += "<taryfa data-od=\"2026-07-01\" lb-roz-jednostek=\"50\" taryfa-bazowa=\"0,55\"/>";
                lista += "</katalog>";
            }
            lista += "</pozycja>\n";
        }
        lista += "</komunikat>\n";
        plikSlownika = (folder / "slownik.xml").string();
        plikListy = (folder / "leki.xml").string();
        // Each stream is a temporary that is closed at the end of its statement, so both files are
        // complete on disk before the import opens them. Binary mode keeps the line ends as
        // composed above.
        std::ofstream(plikSlownika, std::ios::binary) << slownik;
        std::ofstream(plikListy, std::ios::binary) << lista;
    }
    ~Baza()
    {
        // The error_code overload reports a failed removal instead of throwing it; an exception
        // leaving a destructor would end the program.
        std::error_code e;
        std::filesystem::remove_all(folder, e);
    }
    // Members are destroyed in reverse order, so dm goes before the system it was built on, and
    // system before the database. Keep this order when adding members.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TdmProduktyMagazynu> dm;
    std::filesystem::path folder;
    std::string plikSlownika, plikListy;
};

void BM_ChemotherapyImport(benchmark::State& state)
{
    // Built on the first call and before the loop, so neither filling the database nor writing the
    // files is timed.
    static Baza baza;
    for (auto _ : state)
        baza.dm->OdczytChemioterapii(baza.plikSlownika, baza.plikListy);
    // The counts are read after the loop has ended, outside the measured time and in a read-only
    // transaction of their own.
    qel::Transaction tr(baza.db->Db(), {qel::TransactionMode::ReadOnly});
    state.counters["products"] =
        static_cast<double>(qel::QueryValue(tr, "SELECT COUNT(*) FROM PRODUKTY").AsInteger());
    state.counters["tariffs"] =
        static_cast<double>(qel::QueryValue(tr, "SELECT COUNT(*) FROM TARYFY_PRODUKTOW").AsInteger());
}
// One iteration, because the import changes the shared database and a second pass would start from
// what the first one left there.
BENCHMARK(BM_ChemotherapyImport)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_ChemotherapyImport, 20000);

} // namespace

QEL_BENCH_MAIN()
