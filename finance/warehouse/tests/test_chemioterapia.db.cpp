// The NFZ chemotherapy import on a database made by the updater's scripts:
// the products marked, cleared and created with their material index rows,
// the tariffs with the 90-day rule, the dictionary lists, the progress, the
// refusals and hostile files (nothing written, nothing left beside an
// archive, the module restored), and an administrator saving another list
// while the import runs.
#include "dProduktyMagazynu.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelXmlBinding.h"
#include "QelZip.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

using qel::test::Raised;

// The trailing slash belongs to the value, because the tests append bare file names to it.
const std::string kDane = std::string(QEL_TEST_DATA_DIR) + "/chemioterapia/";
// The lists before an import hold the unit mg but neither ml, mg/ and --- nor the group CHM, so an
// import has something to add. The section [Inne] is one the import has no business with, and its
// line A=B must come through unchanged.
const char* kWykazy = "[JednostkiMiaryLekow]\nmg=miligram\n[GrupyLeku]\nANT=Antybiotyki\n[Inne]\nA=B\n";

// Reads in binary, so the parser gets the very bytes that lie on disk. A file that cannot be
// opened gives an empty text and no error.
std::string Czytaj(const std::string& plik)
{
    std::ifstream in(plik, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A drug of the list; tariffs: the children of the drug as written.
std::string Lek(const std::string& kod, const std::string& ean, const std::string& grupa, const std::string& status,
                const std::string& taryfy = "", const std::string& reszta = "")
{
    // The values are pasted in without escaping, so a caller must not pass quotes, ampersands or
    // angle brackets in them.
    std::string out = "<pozycja kod=\"" + kod + "\"";
    // An empty EAN leaves the attribute out altogether, which is how the tests describe a drug
    // without a barcode.
    if (!ean.empty())
        out += " ean=\"" + ean + "\"";
    // reszta goes straight after the closing quote of status, so it has to begin with a blank, as
    // in " dawka=\"2 mg/ml\"".
    out += " grupa-substancji-kod=\"" + grupa + "\" nazwa=\"Lek " + kod + "\" status=\"" + status + "\"" + reszta;
    return taryfy.empty() ? out + "/>" : out + ">" + taryfy + "</pozycja>";
}

// Wraps the drugs in a root with typ PRH in capitals, since the import refuses a list whose typ is
// written "prh". With an empty argument it still gives a well-formed list without drugs.
std::string Lista(const std::string& leki)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"PRH\"><slow_nadrz kod_slownika=\"GRS\"/>" +
           leki + "</komunikat>";
}

// Fixture shared by the table of cases and the single tests. It keeps one module for the whole
// test, a folder of its own for the files, and a counter of how often the module asked for the
// system data to be reloaded.
class Chemioterapia : public test::RegisterDatabaseTest {
protected:
    // The base class comes first because the statements below need its database. The module is
    // made last, when the lists and the material row are already stored.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Both sequences are set to a known point so that the expected rows can name their keys:
        // the first new product and the first new index row both get 1001.
        Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 1000");
        Exec("ALTER SEQUENCE GEN_INDEKS RESTART WITH 1000");
        Exec("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(std::string(kWykazy))});
        // Index row 1 is the material which Produkt() gives to its rows, so it must exist before a
        // product is stored. Being of group ANT, it also shows that the import leaves other
        // material rows alone.
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', '', 'Stary', 'mg')");
        // The clock reading in the name keeps the folders of separate tests apart, so a listing of
        // the folder holds just the files of the running test.
        folder_ = fs::path(testing::TempDir()) /
                  ("chemia_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(folder_);
        dm_ = Modul(*system_);
    }
    // The module goes before the base class takes down what it works on. The folder is removed
    // with an error code, so a file that cannot be deleted does not raise out of the clean-up.
    void TearDown() override
    {
        dm_.reset();
        std::error_code e;
        fs::remove_all(folder_, e);
        RegisterDatabaseTest::TearDown();
    }
    // Builds a module with a fixed day and a counted reload. The reload callback keeps a pointer
    // to the fixture, so the module must not outlive it.
    std::unique_ptr<TdmProduktyMagazynu> Modul(TdmSystem& system)
    {
        ProduktyProgramContext c;
        // The tariff rule counts back from this day. Ninety days before 2026-12-19 is 2026-09-20
        // (19 days of December, 30 of November, 31 of October and 10 of September), so a tariff
        // ending on 2026-09-20 stays and one ending on 2026-09-19 is dropped. Changing the day
        // means new dates in the table of cases.
        c.Today = [] { return EncodeDate(2026, 12, 19); };
        c.ReloadSystemData = [this] { ++przeladowania_; };
        auto dm = std::make_unique<TdmProduktyMagazynu>(system, c);
        dm->SetTypMaterialu("L");
        return dm;
    }
    // Writes the text byte for byte and returns the full path, ready to be passed to Import().
    std::string Zapisz(const std::string& nazwa, const std::string& tekst)
    {
        const std::string plik = (folder_ / nazwa).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(plik, std::ios::binary) << tekst;
        return plik;
    }
    // A stored product.
    void Produkt(int klucz, int kodNfz, const std::string& znak, const std::string& ean, const std::string& grupa)
    {
        // Empty mark, EAN and group are stored as NULL and not as empty text. The material is
        // index row 1 for every product made here.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_NFZ, CHEMIOTERAPIA, KOD_KRESKOWY, "
             "GR_SUBST_LECZ, JM_EWID, JM_OPAK, ILOSC_W_OPAK) VALUES (?, 1, 'Stary', ?, ?, ?, ?, 'mg', 'Opk', 1)",
             {Variant(klucz), Variant(kodNfz), znak.empty() ? Variant() : Variant(znak),
              ean.empty() ? Variant() : Variant(ean), grupa.empty() ? Variant() : Variant(grupa)});
    }
    // Stores a tariff without dates, unit count, barcode or group. After an import such a row
    // tells at once whether the old tariffs of a product were replaced or left.
    void Taryfa(int produkt, const std::string& katalog)
    {
        Exec("INSERT INTO TARYFY_PRODUKTOW (PRODUKT, KOD_KATALOGU, TARYFA_BAZOWA) VALUES (?, ?, 1)",
             {Variant(produkt), Variant(katalog)});
    }
    // The import in one transaction of the test, committed when it ends well.
    std::string Import(const std::string& slownik, const std::string& lista, std::vector<std::string>* postep = nullptr)
    {
        // The transaction is opened here and closed below by the test, since the import itself
        // does not commit. Without the rollback in the error branch, the tests of refusals could
        // not compare the database before and after.
        work_ = std::make_unique<Transaction>(db_->Db());
        // Raised gives the text of the error, or an empty text when the call ends well, so an
        // expected "" means success.
        const std::string blad = Raised([&] {
            dm_->OdczytChemioterapii(slownik, lista, [&](const std::string& t) {
                if (postep)
                    postep->push_back(t);
            });
        });
        // Committing before the rows are read matters: Wiersze() reads in a transaction of its own
        // and would not see uncommitted work.
        if (blad.empty())
            work_->Commit();
        else
            work_->Rollback();
        work_.reset();
        return blad;
    }
    // Turns each row of a query into one line with the columns joined by bars, so a mismatch
    // prints readably. A NULL comes out as nothing between two bars: index row 1, which has no
    // NAZWA_MNAR, reads "1|L|ANT|Stary||mg". The query should carry an ORDER BY, because the lines
    // are compared in sequence.
    std::vector<std::string> Wiersze(const std::string& sql)
    {
        // A fresh read-only transaction for each query, so it shows what is committed at that
        // moment.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, sql);
        std::vector<std::string> out;
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string linia;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                linia += (i ? "|" : "") + rs.Value(i).AsString();
            out.push_back(linia);
        }
        return out;
    }
    std::vector<std::string> ProduktyBazy()
    {
        return Wiersze("SELECT KLUCZ, MATERIAL, KOD_NFZ, CHEMIOTERAPIA, KOD_KRESKOWY, GR_SUBST_LECZ FROM PRODUKTY "
                       "ORDER BY KLUCZ");
    }
    std::vector<std::string> IndeksBazy()
    {
        return Wiersze("SELECT KLUCZ, TYP, GRUPA, NAZWA, NAZWA_MNAR, JM FROM INDEKS ORDER BY KLUCZ");
    }
    // The casts cut the time from the two dates, so the expected rows can hold plain days such as
    // 2026-01-01.
    std::vector<std::string> TaryfyBazy()
    {
        return Wiersze("SELECT PRODUKT, KOD_KATALOGU, CAST(DATA_OD AS DATE), CAST(DATA_DO AS DATE), "
                       "LB_ROZ_JEDNOSTEK, TARYFA_BAZOWA, KOD_KRESKOWY, GR_SUBST_LECZ FROM TARYFY_PRODUKTOW "
                       "ORDER BY PRODUKT, KOD_KATALOGU, DATA_OD");
    }
    std::string WykazyBazy() { return Value("SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString(); }
    // A picture of all that the import may write: products, index rows, tariffs and the dictionary
    // lists. Two equal pictures mean that nothing was changed.
    std::vector<std::string> Obraz()
    {
        std::vector<std::string> out = ProduktyBazy();
        for (const std::vector<std::string>& v : {IndeksBazy(), TaryfyBazy()}) {
            // The divider keeps the tables apart, so a row missing from the end of one cannot be
            // made up by a row at the start of the next.
            out.push_back("--");
            out.insert(out.end(), v.begin(), v.end());
        }
        out.push_back(WykazyBazy());
        return out;
    }
    // Collects names without their folders, from subfolders too. An unpacked file left anywhere
    // under the folder adds its name to the set.
    std::set<std::string> PlikiFolderu()
    {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            out.insert(e.path().filename().string());
        return out;
    }
    // The module as the import must leave it, whatever its end.
    void ModulOdtworzony()
    {
        // The flag, the closed datasets, the calculation handlers and the enabled controls are
        // checked together, because an import that ends in an error has to undo them just like one
        // that ends well.
        EXPECT_FALSE(dm_->WCzasieImportu);
        EXPECT_FALSE(dm_->Indeks.Active());
        EXPECT_FALSE(dm_->Produkty.Active());
        EXPECT_FALSE(dm_->TaryfyProduktow.Active());
        EXPECT_TRUE(static_cast<bool>(dm_->Indeks.OnCalcFields));
        EXPECT_TRUE(static_cast<bool>(dm_->Produkty.OnCalcFields));
        EXPECT_FALSE(dm_->Indeks.ControlsDisabled());
        EXPECT_FALSE(dm_->Produkty.ControlsDisabled());
    }

    fs::path folder_;
    int przeladowania_ = 0;
    std::unique_ptr<TdmProduktyMagazynu> dm_;
};

// ---------------------------------------------------------------------------
// Products, material index rows and tariffs

struct ImportCase {
    const char* nazwa;
    // The texts stand in the order of the arguments of Produkt(). The key and the NFZ code are
    // converted with std::stoi and must be numbers, while the last three may be empty.
    std::vector<std::vector<std::string>> produkty;   // klucz, kod NFZ, mark, EAN, group
    std::vector<std::pair<int, std::string>> taryfy; // product, catalogue
    std::string leki;
    std::vector<std::string> produktyPo;
    std::vector<std::string> indeksPo;   // the rows after the one made by the fixture
    std::vector<std::string> taryfyPo;
};

class ImportTabela : public Chemioterapia, public testing::WithParamInterface<ImportCase> {};

// Stores the rows of the case, runs one import and compares the three tables in full, so a row too
// many fails just like a row missing.
TEST_P(ImportTabela, WritesWhatTheRulesSay)
{
    const ImportCase& c = GetParam();
    // Products go in before tariffs, as a tariff names the key of its product.
    for (const auto& p : c.produkty)
        Produkt(std::stoi(p[0]), std::stoi(p[1]), p[2], p[3], p[4]);
    for (const auto& [produkt, katalog] : c.taryfy)
        Taryfa(produkt, katalog);
    ASSERT_EQ(Import(kDane + "slownik.xml", Zapisz("leki.xml", Lista(c.leki))), "");
    EXPECT_EQ(ProduktyBazy(), c.produktyPo);
    std::vector<std::string> indeks = {"1|L|ANT|Stary||mg"};
    indeks.insert(indeks.end(), c.indeksPo.begin(), c.indeksPo.end());
    // New products of one group share an index row: 2001 and 2002, both of group 10, point to row
    // 1001. With groups 12, 99, 10, 99 and 13 the five products get four rows, the two of group 99
    // sharing row 1002. Group 12 has status "a" in the dictionary and yields empty names, although
    // a drug with status "a" counts as active.
    EXPECT_EQ(IndeksBazy(), indeks);
    // A matched product gives up its old tariffs, so STARA on product 70 is gone. When two
    // products share a code, only the lower key receives the new ones: 60 gets them and 61 keeps
    // STARA.
    EXPECT_EQ(TaryfyBazy(), c.taryfyPo);
    ModulOdtworzony();
}

// The rate is written with a decimal comma on purpose: "2,5" has to be stored as 2.5000.
const std::string kKatalog = "<katalog kod-katalogu=\"5.08.09.01\"><taryfa data-od=\"2026-01-01\" "
                             "lb-roz-jednostek=\"10\" taryfa-bazowa=\"2,5\"/></katalog>";

// In the tariff case the rows K1 with rate 0 and K2 with rate "x" are dropped, as is the one that
// ended 91 days ago. "20260103" is read as 2026-01-03, and an unreadable start date is stored as
// none while the tariff itself stays. A drug whose code is 0, negative or no number is skipped, so
// the stored product with code 0 keeps its mark. The name of a case becomes part of the test name,
// so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Przypadki, ImportTabela,
    testing::Values(
        ImportCase{"NewDrugMakesProductAndOneChmRowSharedByItsGroup",
                   {},
                   {},
                   Lek("2001", "5909990000011", "10", "A") + Lek("2002", "5909990000028", "10", "a"),
                   {"1001|1001|2001|T|5909990000011|10", "1002|1001|2002|T|5909990000028|10"},
                   {"1001|L|CHM|Lek 2001|Cisplatinum|mg"},
                   {}},
        ImportCase{"ActiveDrugWithoutEanMakesProductWithoutMarkOrBarcode",
                   {},
                   {},
                   Lek("2003", "", "11", "A"),
                   {"1001|1001|2003|||11"},
                   {"1001|L|CHM|Lek 2003|Doxorubicinum|mg/"},
                   {}},
        ImportCase{"MarksClearedRefreshedOrKept",
                   {{"50", "3001", "I", "111", "10"},
                    {"51", "3002", "I", "222", "10"},
                    {"52", "3003", "I", "333", "10"},
                    {"53", "3004", "T", "444", "10"},
                    {"54", "3005", "", "", ""}},
                   {},
                   Lek("3001", "5900000000001", "10", "N") + Lek("3002", "", "10", "A") +
                       Lek("3003", "5900000000003", "11", "A") + Lek("3004", "5900000000004", "10", "A") +
                       Lek("3005", "5900000000005", "13", "A"),
                   {"50|1|3001||111|10", "51|1|3002||222|10", "52|1|3003|T|5900000000003|11", "53|1|3004|T|444|10",
                    "54|1|3005|T|5900000000005|13"},
                   {},
                   {}},
        ImportCase{"NfzCodeZeroOrUnreadableChangesAndCreatesNothing",
                   {{"55", "0", "T", "555", "10"}},
                   {},
                   Lek("0", "5900000000006", "10", "N") + Lek("x", "5900000000007", "10", "A") +
                       Lek("-4", "5900000000008", "10", "A"),
                   {"55|1|0|T|555|10"},
                   {},
                   {}},
        ImportCase{"ProductsSharingACodeAllMarkedTariffsToTheLowestKey",
                   {{"61", "4001", "", "", ""}, {"60", "4001", "", "", ""}},
                   {{61, "STARA"}},
                   Lek("4001", "5900000000009", "10", "A", kKatalog),
                   {"60|1|4001|T|5900000000009|10", "61|1|4001|T|5900000000009|10"},
                   {},
                   {"60|5.08.09.01|2026-01-01||10|2.5000|5900000000009|10", "61|STARA||||1.0000||"}},
        ImportCase{"TariffsKeptByTheNinetyDayRule",
                   {{"70", "5001", "T", "777", "10"}},
                   {{70, "STARA"}},
                   Lek("5001", "777", "10", "A",
                       "<k1 kod-katalogu=\"K1\">"
                       "<t data-od=\"2026-01-01\" data-do=\"2026-09-20\" lb-roz-jednostek=\"1\" taryfa-bazowa=\"1.5\"/>"
                       "<t data-od=\"2026-01-02\" data-do=\"2026-09-19\" lb-roz-jednostek=\"2\" taryfa-bazowa=\"1.5\"/>"
                       "<t data-od=\"20260103\" lb-roz-jednostek=\"3\" taryfa-bazowa=\"3\"/>"
                       "<t data-od=\"2026-01-04\" lb-roz-jednostek=\"4\" taryfa-bazowa=\"0\"/>"
                       "</k1><k2 kod-katalogu=\"K2\"><t data-do=\"2027-01-31\" taryfa-bazowa=\"x\"/>"
                       "<t data-od=\"bzdura\" data-do=\"2027-01-31\" lb-roz-jednostek=\"5\" taryfa-bazowa=\"7,25\"/>"
                       "</k2>"),
                   {"70|1|5001|T|777|10"},
                   {},
                   {"70|K1|2026-01-01|2026-09-20|1|1.5000|777|10", "70|K1|2026-01-03||3|3.0000|777|10",
                    "70|K2||2027-01-31|5|7.2500|777|10"}},
        ImportCase{"InactiveMatchedDrugLeavesItsProductWithoutTariffs",
                   {{"71", "5002", "", "", ""}},
                   {{71, "STARA"}},
                   Lek("5002", "5900000000010", "10", "N", kKatalog),
                   {"71|1|5002|||"},
                   {},
                   {}},
        ImportCase{"GroupMissingOrInactiveGetsEmptyNamesAndARowOfItsOwnPerCode",
                   {},
                   {},
                   Lek("6001", "5900000000011", "12", "A") + Lek("6002", "5900000000012", "99", "A") +
                       Lek("6003", "5900000000013", "10", "A") + Lek("6004", "5900000000014", "99", "A") +
                       Lek("6005", "5900000000015", "13", "A"),
                   {"1001|1001|6001|T|5900000000011|12", "1002|1002|6002|T|5900000000012|99",
                    "1003|1003|6003|T|5900000000013|10", "1004|1002|6004|T|5900000000014|99",
                    "1005|1004|6005|T|5900000000015|13"},
                   {"1001|L|CHM|Lek 6001||", "1002|L|CHM|Lek 6002||", "1003|L|CHM|Lek 6003|Cisplatinum|mg",
                    // an active group whose unit the dictionary does not list
                    "1004|L|CHM|Lek 6005|Paclitaxelum|"},
                   {}}),
    [](const testing::TestParamInfo<ImportCase>& i) { return std::string(i.param.nazwa); });

TEST_F(Chemioterapia, NewProductTakesDoseFormPackageAndDescription)
{
    // The dose is the amount of substance divided by the number of pieces: "50,5" over 2 gives
    // 25.25, and 1 over 3 is stored as 0.33333. Lek 7002 has 0 pieces, where the division must be
    // avoided and the dose is 0.
    const std::string leki =
        Lek("7001", "5900000000016", "11", "A", "",
            " postac=\"koncentrat\" dawka=\"2 mg/ml\" opak=\"1 fiol. 25 ml\" podm-odp=\"Sandoz\" ilosc-subst=\"50,5\" "
            "lb-sztuk=\"2\"") +
        Lek("7002", "", "11", "A", "", " ilosc-subst=\"50\" lb-sztuk=\"0\"") +
        Lek("7003", "5900000000017", "11", "A", "",
            " postac=\"" + std::string(70, 'p') + "\" dawka=\"" + std::string(40, 'd') + "\" opak=\"" +
                std::string(40, 'o') + "\" ilosc-subst=\"1\" lb-sztuk=\"3\"");
    ASSERT_EQ(Import(kDane + "slownik.xml", Zapisz("leki.xml", Lista(leki))), "");
    // In the third row the description is 70 letters p, then ", dawka " with 8 characters, then 6
    // of the 40 letters d, which makes the 84 that fit. A text too long must be cut and not fail
    // the insert.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, NAZWA_HANDLOWA, PRODUCENT, OPIS, POSTAC, JM_EWID, JM_OPAK, DAWKA, "
                      "ILOSC_DAWEK, ILOSC_J_MIARY, ILOSC_W_OPAK, VAT, ILOSC_W_STAT FROM PRODUKTY ORDER BY KLUCZ"),
              std::vector<std::string>(
                  {"1001|Lek 7001|Sandoz|koncentrat, dawka 2 mg/ml, opak 1 fiol. 25 ml|koncentrat|---|OPK|25.25|1|"
                   "25.25|2|A|1",
                   // the column keeps no trailing blank
                   "1002|Lek 7002||, dawka , opak||---|OPK|0|1|0|0|A|1",
                   // OPIS and POSTAC cut to their columns (84 and 60 characters)
                   "1003|Lek 7003||" + (std::string(70, 'p') + ", dawka " + std::string(6, 'd')) + "|" +
                       std::string(60, 'p') + "|---|OPK|0.33333|1|0.33333|3|A|1"}));
}

// Two imports in a row over the same database: the first fills the lists, the second must find
// everything in place and leave the text as it is.
TEST_F(Chemioterapia, DictionaryListsGetTheUnitsAndTheGroupOnceAndAReimportWritesNothing)
{
    ASSERT_EQ(Import(kDane + "slownik.xml", Zapisz("leki.xml", Lista(Lek("8001", "5900000000018", "10", "A")))),
              "");
    const std::string poPierwszym = WykazyBazy();
    // The unit mg is there already and is not doubled. ml and mg/kg are added, the latter under
    // the key "mg/" cut to three characters. mg/m2 starts with the same three and gets no line,
    // and neither does the inactive µg.
    EXPECT_EQ(poPierwszym, "[JednostkiMiaryLekow]\nmg=miligram\nml=ml\nmg/=mg/kg\n---=brak\n[GrupyLeku]\n"
                           "ANT=Antybiotyki\nCHM=Chemioterapia\n[Inne]\nA=B\n");
    // The lists changed, so the reload was asked for once. The second import below changes nothing
    // in them, and the counter has to stay at 1.
    EXPECT_EQ(przeladowania_, 1);

    // The same files again, and a new drug of the group: a further index row.
    ASSERT_EQ(Import(kDane + "slownik_pub.xml",
                     Zapisz("leki2.xml", Lista(Lek("8001", "5900000000018", "10", "A") +
                                               Lek("8002", "5900000000019", "10", "A")))),
              "");
    EXPECT_EQ(WykazyBazy(), poPierwszym);
    EXPECT_EQ(przeladowania_, 1);
    // Sharing an index row works within one import. Drug 8002 is of the same group as 8001, but
    // comes in a later run and gets row 1002.
    EXPECT_EQ(IndeksBazy(), std::vector<std::string>({"1|L|ANT|Stary||mg", "1001|L|CHM|Lek 8001|Cisplatinum|mg",
                                                      "1002|L|CHM|Lek 8002|Cisplatinum|mg"}));
    EXPECT_EQ(ProduktyBazy(), std::vector<std::string>(
                                  {"1001|1001|8001|T|5900000000018|10", "1002|1002|8002|T|5900000000019|10"}));
}

TEST_F(Chemioterapia, SampleDrugListPlainAndPackedGiveTheSameResult)
{
    ASSERT_EQ(Import(kDane + "slownik.xml", kDane + "leki.xml"), "");
    // The picture after the plain file is the yardstick for the packed one, so the database must
    // be put back exactly to the state of SetUp() in between.
    const std::vector<std::string> zwyklej = Obraz();
    // Tariffs go first, then products, then index rows, so no row is deleted while another still
    // refers to it. Index row 1 stays, as it came from the fixture.
    Exec("DELETE FROM TARYFY_PRODUKTOW");
    Exec("DELETE FROM PRODUKTY");
    Exec("DELETE FROM INDEKS WHERE KLUCZ <> 1");
    Exec("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(std::string(kWykazy))});
    // Without restarting the sequences, the second run would hand out other keys and the pictures
    // would differ for that reason alone.
    Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 1000");
    Exec("ALTER SEQUENCE GEN_INDEKS RESTART WITH 1000");
    const std::string archiwum = (folder_ / "leki.prh").string();
    // The archive is copied into the test's folder, so that a file unpacked beside it would show
    // in the listing. The listing is taken after the copy and therefore includes the archive.
    fs::copy_file(kDane + "leki.prh", archiwum);
    const std::set<std::string> pliki = PlikiFolderu();
    ASSERT_EQ(Import(kDane + "slownik.xml", archiwum), "");
    EXPECT_EQ(Obraz(), zwyklej);
    EXPECT_EQ(PlikiFolderu(), pliki);
    // 1001 active with EAN, 1002 active ("a" upper-cased) of another group,
    // 1003 inactive: two products, two material rows.
    EXPECT_EQ(ProduktyBazy(), std::vector<std::string>(
                                  {"1001|1001|1001|T|5909990000011|10", "1002|1002|1002|T|5909990000028|11"}));
    EXPECT_EQ(TaryfyBazy(), std::vector<std::string>({"1001|5.08.09.0000001|2026-01-01|2026-12-31|50|0.5200|"
                                                      "5909990000011|10",
                                                      "1001|5.08.09.0000001|2027-01-01||50|0.5500|5909990000011|10"}));
}

TEST_F(Chemioterapia, ProgressEveryFiftyRowsOfEachPassThenCleared)
{
    std::string leki;
    // The drugs are inactive and match no product, so nothing is written for them. They are
    // counted all the same, in both passes.
    for (int i = 1; i <= 120; ++i)
        leki += Lek(std::to_string(9000 + i), "", "10", "N");
    std::vector<std::string> postep;
    ASSERT_EQ(Import(kDane + "slownik.xml", Zapisz("leki.xml", Lista(leki)), &postep), "");
    // 120 drugs give a message at 50 and at 100 in each pass, and none for the remaining 20. The
    // empty text at the end clears the display.
    EXPECT_EQ(postep, std::vector<std::string>({"Odczyt pliku", "Produktów : 50", "Produktów : 100",
                                                "Taryfy produktów : 50", "Taryfy produktów : 100", ""}));
}

// ---------------------------------------------------------------------------
// Refusals and hostile files

std::string BladParsera(const std::string& tekst, std::size_t limit)
{
    // Gets the parser's own message for a text under the given limit. The cases compare the
    // import's error with it, so the wording of the parser need not be copied here. The limit has
    // to be set before loading.
    return Raised([&] {
        TXMLDocument doc;
        doc.LoadLimits().maxBytes = limit;
        doc.LoadFromXML(tekst);
    });
}

TEST_F(Chemioterapia, RefusalsComeBeforeAnythingIsWrittenAndLeaveNoFileBesideTheArchive)
{
    Produkt(50, 1001, "I", "111", "10");
    const std::string slownik = kDane + "slownik.xml";
    const std::string lista = kDane + "leki.xml";
    // One file with a wrong typ and below one with a wrong kod_slow, so that each half of the
    // recognition is tested alone.
    const std::string zlySlownik = Zapisz("zly.xml", "<komunikat typ=\"CZX\" kod_slow=\"GRS\"/>");
    const std::string grx = Zapisz("grx.xml", "<komunikat typ=\"CZS\" kod_slow=\"GRX\"/>");
    const std::string pusty = Zapisz("pusty.xml", "");
    const std::string brak = (folder_ / "nie_ma.xml").string();
    const std::string uciety = Zapisz("uciety.xml", "<komunikat typ=\"CZS\" kod_slow=\"GRS\"><slow_jedn_miar>");
    const std::string malePrh = Zapisz("male.xml", "<komunikat typ=\"prh\"/>");
    // The attribute value by itself is as long as the limit, so with the markup around it the file
    // is certain to exceed it.
    const std::string duzy = Zapisz("duzy.xml", "<komunikat typ=\"CZS\" kod_slow=\"GRS\" x=\"" +
                                                    std::string(kLimitSlownikaChemioterapii, 'a') + "\"/>");
    // Blanks pack very well: the archive stays small, and only the size after unpacking goes over
    // the limit.
    const std::string bomba =
        Zapisz("bomba.prh", PackBytes("slownik.xml", "<komunikat typ=\"CZS\" kod_slow=\"GRS\">" +
                                                         std::string(kLimitSlownikaChemioterapii, ' ') +
                                                         "</komunikat>"));
    const std::string dwa = kDane + "leki_dwa_pliki.prh";
    struct Przypadek {
        const char* nazwa;
        std::string slownik, lista, blad;
    };
    // Several cases fix the order of the checks by giving two bad files: the wrong dictionary is
    // reported before a cut-off list, but a list archive with two files before the wrong
    // dictionary.
    const std::vector<Przypadek> przypadki = {
        {"wrong dictionary before a list that is no XML", zlySlownik, kDane + "leki_uciete.xml",
         kNieSlownikChemioterapii + zlySlownik},
        {"list archive of two files before a dictionary of the wrong kind", zlySlownik, dwa,
         "Brak lub więcej niż 1 plików w archiwum"},
        {"kod_slow other than GRS with the right list", grx, lista, kNieSlownikChemioterapii + grx},
        {"empty dictionary file", pusty, lista, kNieSlownikChemioterapii + pusty},
        {"missing dictionary file", brak, lista, kNieSlownikChemioterapii + brak},
        {"dictionary that is no XML", uciety, lista, BladParsera(Czytaj(uciety), kLimitSlownikaChemioterapii)},
        {"dictionary given as the list", slownik, slownik, kNieListaChemioterapii + slownik},
        {"empty list file", slownik, pusty, kNieListaChemioterapii + pusty},
        {"list typ in lower case", slownik, malePrh, kNieListaChemioterapii + malePrh},
        {"list root other than komunikat", slownik, kDane + "leki_inny_korzen.xml",
         "Plik leków chemioterapii nie jest komunikatem NFZ (element główny: \"wiadomosc\")"},
        {"list with internal entities", slownik, kDane + "leki_dtd.xml",
         BladParsera(Czytaj(kDane + "leki_dtd.xml"), kLimitListyChemioterapii)},
        {"list with an external entity", slownik, kDane + "leki_encja.xml",
         BladParsera(Czytaj(kDane + "leki_encja.xml"), kLimitListyChemioterapii)},
        // refused before it is read whole, so before parsing
        {"dictionary above the size limit", duzy, lista, Raised([&] {
             // The expected text is taken from the reader itself, called with the limit the import
             // uses.
             ZipLimits l;
             l.maxEntrySize = kLimitSlownikaChemioterapii;
             ReadPackedTextFile(duzy, true, true, l);
         })},
        {"list archive without a file", slownik, kDane + "leki_pusty.prh", "Brak lub więcej niż 1 plików w archiwum"},
        {"dictionary archive inflating past the limit", bomba, lista,
         Raised([&] {
             ZipLimits l;
             l.maxEntrySize = kLimitSlownikaChemioterapii;
             ReadPackedTextFile(bomba, true, true, l);
         })},
    };
    // Both pictures are taken after all the files above were written, otherwise those files would
    // count as left behind.
    const std::vector<std::string> przed = Obraz();
    const std::set<std::string> pliki = PlikiFolderu();
    for (const auto& p : przypadki) {
        // An empty expected text would match an import that succeeded, so a case whose message
        // could not be obtained stops the test.
        ASSERT_FALSE(p.blad.empty()) << p.nazwa;
        EXPECT_EQ(Import(p.slownik, p.lista), p.blad) << p.nazwa;
        EXPECT_EQ(Obraz(), przed) << p.nazwa;
        EXPECT_EQ(PlikiFolderu(), pliki) << p.nazwa;
        // One module serves all the cases, so a refusal that left it in a changed state would also
        // disturb the next one.
        ModulOdtworzony();
    }
    EXPECT_EQ(przeladowania_, 0);
    // Sanity of the fixtures: the parser's refusals are refusals.
    EXPECT_NE(BladParsera(Czytaj(kDane + "leki_encja.xml"), kLimitListyChemioterapii), "");
}

TEST_F(Chemioterapia, ArchiveEntryNamedWithAPathIsReadWithoutWritingIt)
{
    // The archive lies two folders down, so an entry whose path climbs by up to two levels would
    // still land inside the test's folder, where the checks below can see it.
    const fs::path archiwum = folder_ / "a" / "b" / "leki.prh";
    fs::create_directories(archiwum.parent_path());
    fs::copy_file(kDane + "leki_sciezka.prh", archiwum);
    const std::set<std::string> pliki = PlikiFolderu();
    ASSERT_EQ(Import(kDane + "slownik.xml", archiwum.string()), "");
    EXPECT_EQ(PlikiFolderu(), pliki);
    EXPECT_FALSE(fs::exists(folder_ / "leki_sciezka.xml"));
    EXPECT_EQ(ProduktyBazy(), std::vector<std::string>(
                                  {"1001|1001|1001|T|5909990000011|10", "1002|1002|1002|T|5909990000028|11"}));
}

TEST_F(Chemioterapia, ErrorWhileWritingRollsBackTheWholeImport)
{
    // A product key already taken: the second new product cannot be stored.
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, ILOSC_W_OPAK) VALUES (1002, 1, 'Zajety', "
         "'mg', 1)");
    const std::vector<std::string> przed = Obraz();
    // The message comes from the database, so the test asks only that there is one.
    EXPECT_NE(Import(kDane + "slownik.xml",
                     Zapisz("leki.xml", Lista(Lek("2001", "5900000000020", "10", "A", kKatalog) +
                                              Lek("2002", "5900000000021", "11", "A")))),
              "");
    EXPECT_EQ(Obraz(), przed);
    EXPECT_EQ(przeladowania_, 0);
    ModulOdtworzony();
}

// ---------------------------------------------------------------------------
// Two workstations

TEST_F(Chemioterapia, AdministratorSavingAnotherListWhileTheImportRunsKeepsBothChanges)
{
    // The administrator's save waits for the import's lock on the row and
    // then writes its own section into the text the import left.
    std::atomic<bool> importPoOdczycie{false};
    std::string bladAdministratora;
    std::thread administrator;
    std::vector<std::string> postep;
    std::string leki;
    // Exactly 50 drugs, the smallest number that brings the message the callback waits for.
    for (int i = 1; i <= 50; ++i)
        leki += Lek(std::to_string(9000 + i), "", "10", "N");
    // Import() is not used here because the callback has to start a thread, not just collect the
    // texts.
    work_ = std::make_unique<Transaction>(db_->Db());
    const std::string blad = Raised([&] {
        dm_->OdczytChemioterapii(kDane + "slownik.xml", Zapisz("leki.xml", Lista(leki)), [&](const std::string& t) {
            if (t != "Produktów : 50")
                return;
            // The import holds the row: the administrator starts now.
            administrator = std::thread([&] {
                // The error is caught inside the thread, since an exception leaving a thread
                // function ends the whole program. The text is read after the join, so it needs no
                // lock.
                bladAdministratora = Raised([&] {
                    // A connection of his own makes him a second workstation, whose transaction
                    // can wait for the import's.
                    auto polaczenie = db_->OpenAnother();
                    Transaction t(*polaczenie);
                    // The locked read is what keeps both changes: it returns when the import has
                    // committed and gives the text with the import's lines in it. Writing back a
                    // text read earlier would wipe them out.
                    TQelParamList wykazy(
                        QueryValue(t, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE WITH LOCK").AsString());
                    wykazy.GetSection("Inne").Add("C=D");
                    ExecuteSql(t, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(wykazy.GetParamText())});
                    t.Commit();
                });
            });
            // Gives the administrator time to reach the lock while the import still holds the row.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            importPoOdczycie = true;
        });
    });
    EXPECT_EQ(blad, "");
    // The commit has to come before the join. The administrator waits for this transaction, so
    // joining first would block both for good.
    work_->Commit();
    work_.reset();
    // Joining a thread that was not started raises an error, hence the question first.
    if (administrator.joinable())
        administrator.join();
    EXPECT_TRUE(importPoOdczycie);
    EXPECT_EQ(bladAdministratora, "");
    EXPECT_EQ(WykazyBazy(), "[JednostkiMiaryLekow]\nmg=miligram\nml=ml\nmg/=mg/kg\n---=brak\n[GrupyLeku]\n"
                            "ANT=Antybiotyki\nCHM=Chemioterapia\n[Inne]\nA=B\nC=D\n");
}

TEST_F(Chemioterapia, ImportStartedWhileAnAdministratorHoldsTheListsWaitsAndKeepsHisChange)
{
    auto polaczenie = db_->OpenAnother();
    Transaction administrator(*polaczenie);
    {
        // The reverse order: the administrator has locked and changed the row, but not committed,
        // when the import begins.
        TQelParamList wykazy(QueryValue(administrator, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE WITH LOCK").AsString());
        wykazy.GetSection("Inne").Add("C=D");
        ExecuteSql(administrator, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(wykazy.GetParamText())});
    }
    // The commit comes from another thread because this one will be waiting inside Import(). Half
    // a second lets the import run into the lock.
    std::thread zatwierdzenie([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        administrator.Commit();
    });
    const std::string blad =
        Import(kDane + "slownik.xml", Zapisz("leki.xml", Lista(Lek("2001", "5900000000020", "10", "A"))));
    // Joined before any check, as a thread object destroyed while still joinable ends the program,
    // and the thread uses the transaction declared above.
    zatwierdzenie.join();
    EXPECT_EQ(blad, "");
    // The import's own lines and the administrator's C=D stand side by side, so the import read
    // the text after getting the lock and not before.
    EXPECT_EQ(WykazyBazy(), "[JednostkiMiaryLekow]\nmg=miligram\nml=ml\nmg/=mg/kg\n---=brak\n[GrupyLeku]\n"
                            "ANT=Antybiotyki\nCHM=Chemioterapia\n[Inne]\nA=B\nC=D\n");
}

} // namespace
