// The schools of primary-care declarations on a database made by the
// updater's scripts: the checks before a school is stored, the key from the
// firms' key procedure, the activity filter, and the upgrade that keys the
// stand-in's rows.
#include "dSzkoly_POZ.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "UpdaterCore.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Gives each test the unit that a school's PLACOWKA points to, a way to fill in a complete school,
// and a reader for the stored row.
class Szkoly : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, POZ, POZ_TYP) VALUES (10, 'Przychodnia POZ', 'T', 'P')");
    }
    // The fields of a school that passes every check.
    static void Wypelnij(TQelClientDataSet& ds, const std::string& regon)
    {
        // This is the valid starting point that each refused case spoils in one field. The key is
        // not set here, because SetKluczSzkoly draws it.
        ds.FieldByName("NAZWA").SetAsString("Szkoła Podstawowa nr 3");
        ds.FieldByName("SZKOLA_TYP").SetAsString("00003");
        ds.FieldByName("SZKOLA_TYP_PLAT").SetAsString("1");
        ds.FieldByName("PLACOWKA").SetAsInteger(10);
        ds.FieldByName("REGON").SetAsString(regon);
        ds.FieldByName("ADRKODPOCZTOWY").SetAsString("00-950");
        ds.FieldByName("ADRMIEJSCOWOSC").SetAsString("Warszawa");
        ds.FieldByName("ADRULICA").SetAsString("Szkolna");
        ds.FieldByName("ADRDOM").SetAsString("5");
    }
    std::vector<std::string> Szkola(std::int64_t klucz)
    {
        // A transaction of its own reads the stored row, not the data set, so an edit that has not
        // been saved does not show.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        // In SQL a NULL operand makes the whole || chain NULL. A row with one of the five columns
        // NULL therefore gives the same empty result as no row.
        const Variant v = QueryValue(t, "SELECT NAZWA || '|' || REGON || '|' || SZKOLA_TYP || '|' || SZKOLA_TYP_PLAT "
                                        "|| '|' || PLACOWKA FROM SZKOLY_POZ WHERE KLUCZ = ?",
                                     {Variant(klucz)});
        return v.IsNull() ? std::vector<std::string>{} : std::vector<std::string>{v.AsString()};
    }
};

TEST_F(Szkoly, ASchoolIsCheckedBeforeItIsStoredAndKeptInEditWhenRefused)
{
    TdmSzkoly_POZ dm(*system_);
    // The key 0 asks for a new school: the table goes into insert state with a key already drawn,
    // before anything is stored.
    dm.SetKluczSzkoly(0);
    const std::int64_t klucz = dm.KluczSzkoly();
    // A step of 0 reads the generator without moving it, so it still shows the number just drawn.
    EXPECT_EQ(klucz, Value("SELECT GEN_ID(GEN_FIRMY, 0) FROM RDB$DATABASE").AsInteger())
        << "the key comes from the firms' key procedure";
    TQelClientDataSet& ds = dm.Szkoly_POZ;
    Wypelnij(ds, "12345678901234");
    // Both values are there before any save: the address is put together from its four fields, and
    // the unit's name is found through PLACOWKA 10.
    EXPECT_EQ(ds.FieldByName("Adres").AsString(), "00-950 Warszawa Szkolna 5");
    EXPECT_EQ(ds.FieldByName("NAZWAZAKLADU").AsString(), "Przychodnia POZ");
    struct Przypadek {
        const char* pole;
        Variant wartosc;
        const char* komunikat;
    };
    // A blank name counts as missing, and so does unit 0, just like NULL. A REGON of 9 or 13
    // digits is refused, while 14 digits pass.
    const Przypadek przypadki[] = {
        {"NAZWA", Variant(std::string(" ")), "Brak nazwy, typu szkoły lub placówki"},
        {"SZKOLA_TYP", Variant(), "Brak nazwy, typu szkoły lub placówki"},
        {"SZKOLA_TYP_PLAT", Variant(), "Brak nazwy, typu szkoły lub placówki"},
        {"PLACOWKA", Variant(std::int64_t(0)), "Brak nazwy, typu szkoły lub placówki"},
        {"PLACOWKA", Variant(), "Brak nazwy, typu szkoły lub placówki"},
        {"REGON", Variant(std::string("123456789")), "Brak lub niepełny REGON"},
        {"REGON", Variant(), "Brak lub niepełny REGON"},
        {"REGON", Variant(std::string("1234567890123")), "Brak lub niepełny REGON"},
    };
    for (const Przypadek& p : przypadki) {
        // Remembered and put back after the attempt, so that each case has exactly one wrong
        // field. A name left blank would still be refused in the REGON cases and hide which check
        // answered.
        const Variant przedtem = ds.FieldByName(p.pole).Value();
        ds.FieldByName(p.pole).SetValue(p.wartosc);
        EXPECT_EQ(test::ErrorMessage([&] { dm.SzkolyZapisz(); }), p.komunikat) << p.pole;
        // The refusal leaves the insert open with its values, so the user can correct one field
        // and save again. The loop itself depends on this.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << p.pole << ": kept in edit";
        EXPECT_EQ(Szkola(klucz), std::vector<std::string>{}) << p.pole;
        ds.FieldByName(p.pole).SetValue(przedtem);
    }
    // Blanks around the REGON do not count.
    ds.FieldByName("REGON").SetAsString(" 12345678901234 ");
    EXPECT_EQ(test::ErrorMessage([&] { dm.SzkolyZapisz(); }), "");
    // The blanks are also gone from the stored REGON, not just ignored by the length check.
    EXPECT_EQ(Szkola(klucz), std::vector<std::string>{"Szkoła Podstawowa nr 3|12345678901234|00003|1|10"});
    // The same school saved again is accepted.
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("Szkoła Podstawowa nr 3 im. Kopernika");
    EXPECT_EQ(test::ErrorMessage([&] { dm.SzkolyZapisz(); }), "");
    EXPECT_EQ(Szkola(klucz),
              std::vector<std::string>{"Szkoła Podstawowa nr 3 im. Kopernika|12345678901234|00003|1|10"});

    // Another school of the same REGON is refused; cancelled, nothing stays.
    dm.SetKluczSzkoly(0);
    const std::int64_t druga = dm.KluczSzkoly();
    EXPECT_NE(druga, klucz);
    Wypelnij(ds, "12345678901234");
    EXPECT_EQ(test::ErrorMessage([&] { dm.SzkolyZapisz(); }), "Istnieje już szkoła dla podanego nr-u REGON");
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    // The refused school is still in insert state, so it has to be cancelled before the module
    // opens another.
    dm.SzkolyAnuluj();
    EXPECT_FALSE(ds.Active()) << "a cancelled new school closes the table";
    // One row is left, the first school: neither the refused save nor the cancel stored or removed
    // anything.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SZKOLY_POZ").AsInteger(), 1);

    // Opened by its key and deleted.
    dm.SzkolyOtworz(klucz);
    EXPECT_EQ(dm.KluczSzkoly(), klucz);
    dm.SzkolyUsun();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SZKOLY_POZ").AsInteger(), 0);
}

TEST_F(Szkoly, TheListByActivity)
{
    // The activity is written into the statement as a literal, so that one row can hold NULL. The
    // other values are bound as parameters.
    for (const auto& [klucz, nazwa, regon, aktywna] :
         {std::tuple{1, "Liceum", "11111111111111", "NULL"}, std::tuple{2, "Gimnazjum", "22222222222222", "'T'"},
          std::tuple{3, "Zespół szkół", "33333333333333", "'N'"}})
        Exec(std::string("INSERT INTO SZKOLY_POZ (KLUCZ, NAZWA, REGON, AKTYWNA) VALUES (?, ?, ?, ") + aktywna + ")",
             {Variant(klucz), Variant(std::string(nazwa)), Variant(std::string(regon))});
    TdmSzkoly_POZ dm(*system_);
    auto nazwy = [&](const std::string& aktywna) {
        TQelOpenDataObject warunki;
        warunki.FieldByName("Aktywna").SetValue(Variant(aktywna));
        // One module is opened again for each filter, so every call has to replace the list of the
        // call before.
        dm.SzkolyOtworz(warunki);
        std::vector<std::string> out;
        for (dm.Szkoly_POZ.First(); !dm.Szkoly_POZ.Eof(); dm.Szkoly_POZ.Next())
            out.push_back(dm.Szkoly_POZ.FieldByName("NAZWA").AsString());
        return out;
    };
    // The school whose activity is NULL counts as active. Gimnazjum has key 2 and Liceum key 1, so
    // the order comes from the name and not from the key.
    EXPECT_EQ(nazwy("T"), (std::vector<std::string>{"Gimnazjum", "Liceum"}));
    EXPECT_EQ(nazwy("N"), (std::vector<std::string>{"Zespół szkół"}));
    // An empty activity sets no condition, so all three schools are listed.
    EXPECT_EQ(nazwy(""), (std::vector<std::string>{"Gimnazjum", "Liceum", "Zespół szkół"}));
}

// The stand-in's schools get keys and keep their REGON, which stays unique;
// a school written by REGON alone gets a key.
TEST(SzkolyUpgrade, TheStandInsSchoolsGetKeysAndKeepTheirRegon)
{
    // The script is found by a statement it contains, so the test does not depend on its file
    // name. Everything below needs it, hence the assertion that stops the test.
    const std::string skrypt = test::UpdaterScriptContaining("CREATE OR ALTER TRIGGER SZKOLY_POZ_KLUCZ");
    ASSERT_FALSE(skrypt.empty());
    ConnectionOptions o;
    // A database of its own, because the test needs the schema as it was before this script.
    o.database = (std::filesystem::path(test::PrivateTempDir()) / "szkoly.fdb").string();
    Connection c(o);
    // The folder holds just the scripts that come before the tested one, so the first upgrade
    // stops right in front of it.
    const std::filesystem::path folder = test::ScriptsBefore("skrypty-szkol", skrypt);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // Both rows are written without a key, as the table was used before the upgrade. The second
    // also leaves out AKTYWNA, which has to stay NULL and shows as "-" below.
    test::Exec(c, "INSERT INTO SZKOLY_POZ (REGON, NAZWA, AKTYWNA) VALUES ('12345678901234', 'Szkoła nr 1', 'T')");
    test::Exec(c, "INSERT INTO SZKOLY_POZ (REGON, NAZWA) VALUES ('43210987654321', 'Szkoła nr 2')");
    test::AddScript(folder, skrypt);
    // The result 1 says that only the newly added script was run and the earlier ones were not
    // repeated.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(test::PrimaryKey(c, "SZKOLY_POZ"), std::vector<std::string>{"KLUCZ"});
    EXPECT_EQ(test::IndexColumns(c, "SZKOLY_POZ_REGON"), std::vector<std::string>{"REGON"});
    // Equal keys would give 1 and missing keys 0, so 2 means that each old row got a positive key
    // of its own.
    EXPECT_EQ(test::Rows(c, "SELECT COUNT(DISTINCT KLUCZ) FROM SZKOLY_POZ WHERE KLUCZ > 0"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(test::Rows(c, "SELECT REGON, NAZWA, AKTYWNA FROM SZKOLY_POZ ORDER BY REGON"),
              (std::vector<std::string>{"12345678901234|Szkoła nr 1|T", "43210987654321|Szkoła nr 2|-"}));
    test::Exec(c, "INSERT INTO SZKOLY_POZ (REGON, NAZWA) VALUES ('55555555555555', 'Szkoła nr 3')");
    EXPECT_EQ(test::Rows(c, "SELECT COUNT(*) FROM SZKOLY_POZ WHERE REGON = '55555555555555' AND KLUCZ > 0"),
              std::vector<std::string>{"1"});
    // KLUCZ is now the primary key, so the repeated REGON has to be stopped by a rule of its own.
    EXPECT_THROW(test::Exec(c, "INSERT INTO SZKOLY_POZ (REGON, NAZWA) VALUES ('55555555555555', 'Kopia')"),
                 std::exception);
    // The system table has one row for each column, so this counts the columns of SZKOLY_POZ after
    // the upgrade. A column lost or added by the script changes the number.
    EXPECT_EQ(test::Rows(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SZKOLY_POZ'"),
              std::vector<std::string>{"23"});
}

} // namespace
