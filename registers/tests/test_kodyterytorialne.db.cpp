// The territorial dictionaries on a database made by the updater's scripts:
// code descriptions, the tree rows and their filter, the city and EU-insurer
// searches and writing through the module's datasets.
#include "dKodyTerytorialne.h"

#include "JednostkiTerytorialne.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UpdaterCore.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// Gives each test the same small set of counties and communes, and the expected texts, codes and
// row counts below are worked out from it. A row added here also changes the tree's code list and
// the totals 3 and 8 in the dataset test.
class KodyTerytorialne : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the inserts need the database it prepares.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA, DODNAZWA) "
             "VALUES ('14', '65', 'Warszawa', 'miasto stołeczne')");
        Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '12', 'miński')");
        Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('02', '01', 'bolesławiecki')");
        // A commune's full code is its first four columns joined, 2 + 2 + 2 + 1 characters: '14',
        // '12', '02', '4' is 1412024. Mrozy appears with kinds 3, 4 and 5 under one number, so
        // that look-ups have to use the kind as well.
        for (const char* row : {"'14', '65', '01', '1', 'Warszawa'", "'14', '12', '01', '1', 'Mińsk Mazowiecki'",
                                "'14', '12', '02', '3', 'Mrozy'", "'14', '12', '02', '4', 'Mrozy - miasto'",
                                "'14', '12', '02', '5', 'Mrozy - obszar wiejski'",
                                "'02', '01', '01', '1', 'Bolesławiec'",
                                // a commune whose county is missing from POWIATY
                                "'14', '99', '01', '2', 'Sierota'"})
            Exec(std::string("INSERT INTO GMINY (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) VALUES (") + row +
                 ")");
    }

    // Returns one field of every row in the dataset's own order, so comparing the result checks
    // sorting as well as content. An empty dataset gives an empty vector. The cursor is left at
    // the end.
    static std::vector<std::string> Column(TQelClientDataSet& ds, const std::string& field)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName(field).AsString());
        return out;
    }
};

TEST_F(KodyTerytorialne, UpgradeScriptMakesTheTablesAndVersion)
{
    // Later scripts move the version on; this one must have been applied.
    EXPECT_GE(ReadDatabaseVersion(db_->Db()).wersja, 17.03 - 1e-9);
    // RDB$RELATIONS is Firebird's own list of tables and views. It holds unquoted names in upper
    // case, so the names compared here must be written that way.
    for (const char* table : {"POWIATY", "GMINY", "KODY_MIAST", "UBEZPIECZYCIELE_UE"})
        EXPECT_EQ(Value(std::string("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '") + table + "'")
                      .AsInteger(),
                  1)
            << table;
    // The kind belongs to the code: two kinds of one commune number coexist,
    // the same code twice does not.
    EXPECT_THROW(Exec("INSERT INTO GMINY (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY) VALUES ('14', '12', '02', '4')"),
                 std::exception);
    // The row has a KOD_INST but no ID, KRAJ or NAZWA. The opposite case, those three without
    // KOD_INST, is stored in DataSetsWriteTheirTables.
    EXPECT_THROW(Exec("INSERT INTO UBEZPIECZYCIELE_UE (KOD_INST) VALUES ('X')"), std::exception);
}

TEST_F(KodyTerytorialne, DescriptionOfCode)
{
    TdmKodyTerytorialne dm(*system_);
    // A code is read as voivodeship, county, then commune with its kind: 1412024 splits into 14,
    // 12 and 024. 1499012 loses both names although its commune exists, because its county does
    // not; 1412021 does so because commune 02 has no kind 1. Unknown parts keep their commas, and
    // only the empty code gives an empty text.
    const struct {
        const char* kod;
        const char* opis;
    } cases[] = {
        {"1465011", "Mazowieckie, Warszawa, Warszawa"},
        {"1412024", "Mazowieckie, miński, Mrozy - miasto"},
        {"0201011", "Dolnośląskie, bolesławiecki, Bolesławiec"},
        // county and commune come from one joined look-up
        {"1412099", "Mazowieckie, , "},
        {"1499012", "Mazowieckie, , "},
        {"1412021", "Mazowieckie, , "},
        {"9965011", ", , "},
        {"14", "Mazowieckie, , "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.OpisKoduTer(c.kod), c.opis) << c.kod;
}

TEST_F(KodyTerytorialne, VoivodeshipNamesFromProgramParameters)
{
    // The list is declared before the module that receives its address, so it outlives the module.
    TQelParamList params("[Wojewodztwa]\n14=MAZOWSZE\n");
    TdmKodyTerytorialne dm(*system_, &params);
    EXPECT_EQ(dm.OpisKoduTer("1465011"), "MAZOWSZE, Warszawa, Warszawa");
    // The parameters' section replaces the built-in names whole.
    EXPECT_EQ(dm.OpisKoduTer("0201011"), ", bolesławiecki, Bolesławiec");

    // A list without the Wojewodztwa section leaves the built-in names in force, just as a null
    // list does. A number with no built-in name, such as 11, gives an empty text.
    TQelParamList other("[Inne]\nx=1\n");
    EXPECT_EQ(VoivodeshipName(&other, "32"), "Zachodniopomorskie");
    EXPECT_EQ(VoivodeshipName(nullptr, "10"), "Łódzkie");
    EXPECT_EQ(VoivodeshipName(nullptr, "11"), "");
}

TEST_F(KodyTerytorialne, TreeLeavesOutUrbanRuralCommunesAndUnknownCounties)
{
    TdmKodyTerytorialne dm(*system_);
    const auto rows = dm.TerritorialTree();
    std::vector<std::string> codes;
    for (const auto& r : rows)
        codes.push_back(r.Result);
    // Five of the seven communes remain, in code order: 1412023 is dropped for its kind 3 and
    // 1499012 for its missing county.
    EXPECT_EQ(codes, (std::vector<std::string>{"0201011", "1412011", "1412024", "1412025", "1465011"}));

    // Index 2 relies on the order checked just above, where 1412024 comes third.
    const TerritorialTreeRow& mrozy = rows[2];
    EXPECT_EQ(mrozy.Wojewodztwo, "14");
    EXPECT_EQ(mrozy.Key1, "12");
    // The second key joins commune number and kind, 02 and 4, because the number alone would be
    // shared by several rows.
    EXPECT_EQ(mrozy.Key2, "024");
    EXPECT_EQ(mrozy.Name1, "miński");
    EXPECT_EQ(mrozy.Name2, "Mrozy - miasto");
    EXPECT_EQ(mrozy.Opis, "Mazowieckie, miński, Mrozy - miasto");
}

// The filter works on a row in memory, so this test needs neither the fixture nor a database.
TEST(TerritorialFilter, VoivodeshipAndWordsInAnyOrder)
{
    // Fields are filled by position, with the values the tree test expects for code 1412024.
    const TerritorialTreeRow row{"14", "12", "024", "1412024", "miński", "Mrozy - miasto",
                                 "Mazowieckie, miński, Mrozy - miasto"};
    // Both conditions must hold, and every word must be found: "mrozy wiejski" fails although
    // "mrozy" alone passes. A name made of spaces filters nothing, like an empty one.
    const struct {
        const char* woj;
        const char* name;
        bool passes;
    } cases[] = {
        {"", "", true},
        {"14", "", true},
        {"02", "", false},
        {"", "   ", true},
        {"", "mrozy", true},
        {"", "MIASTO mińsk", true},     // both words, any order, any letter case
        {"14", "mrozy MIŃSKI", true},
        {"02", "mrozy", false},
        {"", "mrozy wiejski", false},
        {"", "warszawa", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerritorialRowPasses(row, c.woj, c.name), c.passes) << c.woj << " '" << c.name << "'";
}

TEST_F(KodyTerytorialne, CitySearchInAnySpelling)
{
    Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0918123', '1465011', 'Warszawa')");
    Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000001', '1412024', 'Mrozy')");
    Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000002', '0201011', 'Bolesławiec')");
    Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000003', '1412099', 'Nowa Wieś')");
    // This name serves two cases: its percent sign must be matched literally, and its capitals
    // must be found from lower-case text.
    Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000004', '1412024', 'WOLA 100%')");
    TdmKodyTerytorialne dm(*system_);

    // The lists are in result order. WOLA 100% stands before Warszawa because a capital O sorts
    // before a small a, so a change to a case-blind or Polish sort order would alter the first
    // case.
    const struct {
        const char* text;
        std::vector<std::string> cities;
    } cases[] = {
        {"", {"Bolesławiec", "Mrozy", "Nowa Wieś", "WOLA 100%", "Warszawa"}},
        {"wars", {"Warszawa"}},        // first letter capitalised
        {"arsz", {"Warszawa"}},        // as typed
        {"WARSZ", {"Warszawa"}},       // upper case against the upper-cased name
        {"bolesławiec", {"Bolesławiec"}},
        {"wieś", {"Nowa Wieś"}},
        {"wola", {"WOLA 100%"}},       // upper-cased text against the stored name
        {"%", {"WOLA 100%"}},          // typed text is no pattern
        {"_", {}},
        {"xyz", {}},
    };
    for (const auto& c : cases) {
        dm.SearchCities(c.text);
        EXPECT_EQ(Column(dm.KodyMiast, "MIASTO"), c.cities) << c.text;
    }

    dm.SearchCities("mrozy");
    // An assertion that stops the test, since the field read below needs exactly this one row.
    ASSERT_EQ(dm.KodyMiast.RecordCount(), 1);
    EXPECT_EQ(dm.KodyMiast.FieldByName("OpisKoduTer").AsString(), "Mazowieckie, miński, Mrozy - miasto");
    // Nowa Wieś points to 1412099, which is not among the communes. The city is still found, but
    // its description loses the county name too.
    dm.SearchCities("wieś");
    EXPECT_EQ(dm.KodyMiast.FieldByName("OpisKoduTer").AsString(), "Mazowieckie, , ");

    // Descriptions are read afresh at each opening.
    Exec("UPDATE GMINY SET NAZWA = 'Mrozy (miasto)' WHERE GMINA = '02' AND RODZAJGMINY = '4'");
    // The same module searches again on purpose: a new one could not show that descriptions from
    // the earlier search were dropped.
    dm.SearchCities("mrozy");
    EXPECT_EQ(dm.KodyMiast.FieldByName("OpisKoduTer").AsString(), "Mazowieckie, miński, Mrozy (miasto)");
}

TEST_F(KodyTerytorialne, EuInsurerSearchCombinesFilledParts)
{
    // The fourth row is a Czech insurer whose code has DE0 in the middle, which shows that a code
    // part matches anywhere and does not imply a country.
    const char* rows[] = {
        "1, 'DE001', 'DE', 'AOK Bayern', 'München'",
        "2, 'DE002', 'DE', 'Techniker Krankenkasse', 'Hamburg'",
        "3, 'AT001', 'AT', 'Österreichische Gesundheitskasse', 'Wien'",
        "4, 'XDE00', 'CZ', 'Všeobecná zdravotní pojišťovna', 'Praha'",
    };
    for (const char* row : rows)
        Exec(std::string("INSERT INTO UBEZPIECZYCIELE_UE (ID, KOD_INST, KRAJ, NAZWA, MIASTO) VALUES (") + row + ")");
    TdmKodyTerytorialne dm(*system_);

    // Empty parts do not filter, and filled ones must all match: AT with code part DE finds
    // nothing, as AT001 has no DE in it. Rows come by country, not by ID: AT, CZ, DE, DE gives 3,
    // 4, 1, 2.
    const struct {
        const char* kraj;
        const char* nazwa;
        const char* kod;
        std::vector<std::string> ids;
    } cases[] = {
        {"", "", "", {"3", "4", "1", "2"}},
        {"DE", "", "", {"1", "2"}},
        {"", "krankenkasse", "", {"2"}},
        {"", "KASSE", "", {"3", "2"}},
        {"", "", "DE0", {"4", "1", "2"}},     // the code part alone searches every country
        {"DE", "aok", "DE0", {"1"}},
        {"AT", "", "DE", {}},
        {"D", "", "", {}},                  // the country is compared whole
    };
    for (const auto& c : cases) {
        dm.SearchEuInsurers(c.kraj, c.nazwa, c.kod);
        EXPECT_EQ(Column(dm.Ubezp_UE, "ID"), c.ids) << c.kraj << "/" << c.nazwa << "/" << c.kod;
    }
}

TEST_F(KodyTerytorialne, DataSetsWriteTheirTables)
{
    {
        // The inner block frees this module before the checks below, so they see only what reached
        // the database.
        TdmKodyTerytorialne dm(*system_);
        dm.Powiaty.Open();
        EXPECT_EQ(dm.Powiaty.RecordCount(), 3);
        dm.Powiaty.Append();
        dm.Powiaty.FieldByName("WOJEWODZTWO").SetAsString("32");
        dm.Powiaty.FieldByName("POWIAT").SetAsString("62");
        dm.Powiaty.FieldByName("NAZWA").SetAsString("Szczecin");
        dm.Powiaty.Post();
        // Post leaves the new row in the client dataset; ApplyUpdates sends it to the table, here
        // inside a transaction. The result 0 means that no row failed.
        system_->RunTransaction([&] { EXPECT_EQ(dm.Powiaty.ApplyUpdates(0), 0); });

        dm.Gminy.Open();
        dm.Gminy.Append();
        dm.Gminy.FieldByName("WOJEWODZTWO").SetAsString("32");
        dm.Gminy.FieldByName("POWIAT").SetAsString("62");
        dm.Gminy.FieldByName("GMINA").SetAsString("01");
        dm.Gminy.FieldByName("RODZAJGMINY").SetAsString("1");
        dm.Gminy.FieldByName("NAZWA").SetAsString("Szczecin");
        dm.Gminy.Post();
        system_->RunTransaction([&] { EXPECT_EQ(dm.Gminy.ApplyUpdates(0), 0); });

        dm.Ubezp_UE.Open();
        dm.Ubezp_UE.Append();
        dm.Ubezp_UE.FieldByName("ID").SetAsInteger(77);
        dm.Ubezp_UE.FieldByName("KRAJ").SetAsString("SK");
        dm.Ubezp_UE.FieldByName("NAZWA").SetAsString("Dôvera");
        dm.Ubezp_UE.Post();
        system_->RunTransaction([&] { EXPECT_EQ(dm.Ubezp_UE.ApplyUpdates(0), 0); });
        // The county and the commune were written through two datasets; the joined look-up finds
        // both under 32, 62 and 011.
        EXPECT_EQ(dm.OpisKoduTer("3262011"), "Zachodniopomorskie, Szczecin, Szczecin");
    }
    EXPECT_EQ(Value("SELECT NAZWA FROM UBEZPIECZYCIELE_UE WHERE ID = 77").AsString(), "Dôvera");
    // A module made after the first one was freed works as well.
    TdmKodyTerytorialne again(*system_);
    again.Gminy.Open();
    // Seven communes from SetUp and the one added in the block above.
    EXPECT_EQ(again.Gminy.RecordCount(), 8);
}

// The accounting's routines read the same tables: the description on the
// session's own query is the module's text, and the three names apart each
// come from a look-up of their own.
TEST_F(KodyTerytorialne, TerritorialNamesOfTheAccounting)
{
    // The accounting's functions take no module argument, so the system module is registered
    // globally for them.
    SetDmSystem(system_.get());
    TdmKodyTerytorialne dm(*system_);
    for (const char* kod : {"1465011", "1412024", "1499012", "9965011", ""})
        EXPECT_EQ(OpisKoduTerytorialnego(kod, nullptr), dm.OpisKoduTer(kod)) << kod;
    // Compare 1499012 with the joined description: there both names are empty, while here the
    // commune Sierota is found without its county.
    struct Case {
        const char* kod;
        NazwyJednostek nazwy;
    } cases[] = {
        {"1465011", {"Mazowieckie", "Warszawa", "Warszawa"}},
        {"1412099", {"Mazowieckie", "miński", ""}},       // no such commune
        {"1499012", {"Mazowieckie", "", "Sierota"}},      // no such county
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        const NazwyJednostek n = NazwyJednostekTerytorialnych(c.kod, nullptr);
        // The comparison yields only true or false, so the three names are written into the
        // message by hand.
        EXPECT_TRUE(n == c.nazwy) << c.kod << ": " << n.Wojewodztwo << "|" << n.Powiat << "|" << n.Gmina;
    }
    TQelParamList params("[Wojewodztwa]\n14=MAZOWSZE\n");
    EXPECT_EQ(NazwyJednostekTerytorialnych("1465011", &params).Wojewodztwo, "MAZOWSZE");
    // The registration must not outlast the fixture's system module. The checks above are EXPECT
    // ones, which do not leave the test early, so a failed comparison still reaches this line.
    SetDmSystem(nullptr);
}

} // namespace
