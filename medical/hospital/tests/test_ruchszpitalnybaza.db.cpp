// The hospital movement tables as the upgrade leaves them: a database made by
// the earlier scripts with a stay record in the old form (key KLUCZDANYCH,
// book number in the record) keeps its stays readable through the view and
// the stays' descriptions; a fresh database has the same form; the books
// refuse a number given twice; the grouper's groups keyed by code and
// version, those made before kept under version 0; each stay naming its
// latest record.
#include "QelDates.h"
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

Variant Value(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, sql, params);
}

void Exec(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c);
    ExecuteSql(t, sql, params);
    t.Commit();
}

// The rows of a statement, each as its values joined by "|".
std::vector<std::string> Rows(Connection& c, const std::string& sql)
{
    Transaction t(c, {TransactionMode::ReadOnly});
    Statement s(t, sql);
    ResultSet rs = s.Open();
    std::vector<std::string> rows;
    while (rs.Next()) {
        std::string row;
        for (unsigned i = 0; i < rs.Columns().size(); ++i) {
            const Variant v = rs.Value(i);
            row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.AsString());
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Columns(Connection& c, const std::string& table)
{
    std::vector<std::string> names;
    for (const std::string& row : Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                          "RDB$RELATION_NAME = '" + table + "' ORDER BY RDB$FIELD_NAME"))
        names.push_back(row);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> KeyColumns(Connection& c, const std::string& table, const std::string& type)
{
    return Rows(c, "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON "
                   "S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME = '" + table +
                       "' AND RC.RDB$CONSTRAINT_TYPE = '" + type + "' ORDER BY S.RDB$FIELD_POSITION");
}

// What every main database has after the upgrade, old or fresh.
void ExpectFullForm(Connection& c)
{
    const std::vector<std::string> dane = Columns(c, "DANERUCHUSZPITALNEGO");
    EXPECT_EQ(dane.size(), 53u);
    EXPECT_TRUE(Has(dane, "KLUCZ"));
    for (const char* gone : {"KLUCZDANYCH", "ROK", "NUMER", "NOWORODEK"})
        EXPECT_FALSE(Has(dane, gone)) << gone;
    EXPECT_EQ(Columns(c, "RUCHODDZIALOWY").size(), 73u);
    EXPECT_EQ(KeyColumns(c, "DANERUCHUSZPITALNEGO", "PRIMARY KEY"), (std::vector<std::string>{"KLUCZ"}));
    EXPECT_EQ(KeyColumns(c, "NUMERYRUCHUSZPITALNEGO", "PRIMARY KEY"),
              (std::vector<std::string>{"KLUCZDANYCH", "ROK"}));
    EXPECT_EQ(KeyColumns(c, "NUMERYRUCHUSZPITALNEGO", "UNIQUE"),
              (std::vector<std::string>{"ROK", "ZAKLAD", "NUMER", "NOWORODEK"}));
    EXPECT_EQ(KeyColumns(c, "RUCHODDZIALOWY", "PRIMARY KEY"), (std::vector<std::string>{"POBYT", "WIZYTA"}));
    EXPECT_EQ(KeyColumns(c, "RUCHODDZIALOWY", "UNIQUE"),
              (std::vector<std::string>{"ROK", "ZAKLAD", "NUMER", "POWROT"}));
    for (const char* table : {"SKL_WYK_PROD_MED", "NAGLOWEKRECEPTY", "ZWOLNIENIA"})
        for (const char* column : {"POBYT", "ZAKLAD", "WIZYTA"})
            EXPECT_TRUE(Has(Columns(c, table), column)) << table << "." << column;
    EXPECT_TRUE(Has(Columns(c, "ZDARZENIA_MEDYCZNE"), "GLOWNY_TYP"));
    EXPECT_TRUE(Has(Columns(c, "ZDARZENIA_MEDYCZNE"), "GLOWNY_KLUCZ"));
}

class RuchSzpitalnyBaza : public qel::test::RegisterDatabaseTest {};

TEST_F(RuchSzpitalnyBaza, FreshDatabaseHasTheFullFormAndRefusesANumberGivenTwice)
{
    ExpectFullForm(db_->Db());
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2021, 40, 15)");
    // A stay has one entry per book year; the newborn's entry shares the number.
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2022, 40, 3)");
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (2, 2021, 40, 15, 2)");
    EXPECT_THROW(Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (3, 2021, 40, 15)"),
                 std::exception);
    EXPECT_THROW(Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2021, 41, 16)"),
                 std::exception);
    // The ward book: one number per ward and year unless the return tells apart.
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, PACJENT) VALUES (10, 1, 2021, 40, 7, 1)");
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT) VALUES (10, 2, 2021, 40, 7, 1, 1)");
    EXPECT_THROW(Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, PACJENT) VALUES (11, 1, 2021, 40, 7, 2)"),
                 std::exception);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM NUMERYRUCHUSZPITALNEGO").AsInteger(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHODDZIALOWY").AsInteger(), 2);
}

TEST(RuchSzpitalnyUpgrade, OldRecordsKeepTheirStaysReadable)
{
    // A database of the scripts before this form.
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "skrypty";
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(qel::test::UpdaterScriptFolder())) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && !(name.rfind("B17_", 0) == 0 && name >= "B17_48_49.sql"))
            fs::copy_file(e.path(), folder / name);
    }
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "stara.fdb").string();
    Connection c(o);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    ASSERT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.48");

    // A discharged stay numbered in its record, a current one without a
    // number, and one whose number already has its entry.
    Exec(c, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (500, 1, 'S', 40, '2024-02-10')");
    Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZDANYCH, POBYT, PACJENT, ROK, NUMER, NOWORODEK, PRZ_DATA, WYP_DATA, "
            "STAN) VALUES (1, 500, 1, 2022, 125, 2, '2024-02-10', '2024-02-23', 'Z')");
    Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZDANYCH, POBYT, PACJENT, PRZ_DATA, STAN) VALUES (2, 501, 2, "
            "'2024-03-01', 'O')");
    Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZDANYCH, POBYT, PACJENT, ROK, NUMER, PRZ_DATA, STAN) VALUES (7, 502, "
            "3, 2024, 8, '2024-03-02', 'O')");
    Exec(c, "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (7, 2024, 41, 9)");
    Exec(c, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, STAN) VALUES (501, 1, 40, 'O')");
    Exec(c, "INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD) VALUES (30, 501, 40, 1, "
            "'2024-03-05')");

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_48_49.sql", folder / "B17_48_49.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.49");
    ExpectFullForm(c);

    EXPECT_EQ(Rows(c, "SELECT KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK FROM NUMERYRUCHUSZPITALNEGO ORDER BY "
                      "KLUCZDANYCH"),
              (std::vector<std::string>{"1|2022|40|125|2", "7|2024|41|9|0"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, POBYT, PACJENT, STAN, ROK, NUMER, ZAKLAD, NOWORODEK FROM OSTATNIRUCHSZPITALNY "
                      "ORDER BY POBYT"),
              (std::vector<std::string>{"1|500|1|Z|2022|125|40|2", "2|501|2|O|-|-|-|-", "7|502|3|O|2024|9|41|0"}));
    EXPECT_EQ(Rows(c, "SELECT POBYT, WIZYTA, POWROT FROM RUCHODDZIALOWY"), (std::vector<std::string>{"501|1|0"}));
    // New keys start above the records and passes made before.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_RUCHSZPITALNY").AsInteger(), 31);

    // The stays module describes the old stay from its moved entry.
    SetLocaleDateFormat("yyyy-mm-dd");
    TdmSystem system(c, [] { return static_cast<Transaction*>(nullptr); });
    TdmPobyty pobyty(system);
    pobyty.PobytyOtworz(500);
    EXPECT_EQ(pobyty.Pobyty.FieldByName("Ksiega").AsString(), "125/2022/N2");
    EXPECT_EQ(pobyty.Pobyty.FieldByName("OpisPobytu").AsString(), "W szpitalu od  2024-02-10  do  2024-02-23");
}

// A database of the scripts before the given one.
void BazaPrzed(Connection& c, const fs::path& folder, const std::string& skrypt)
{
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(qel::test::UpdaterScriptFolder())) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && !(name.rfind("B17_", 0) == 0 && name >= skrypt))
            fs::copy_file(e.path(), folder / name);
    }
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
}

// The grouper's groups: a product code has one group per grouper version;
// the portal's errors indexed by stay.
void ExpectJgpForm(Connection& c)
{
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = "
                      "'BLEDY_PORTALU_POBYT' ORDER BY RDB$FIELD_POSITION"),
              (std::vector<std::string>{"POBYT", "WIZYTA"}));
    EXPECT_EQ(KeyColumns(c, "JGP_GRUPY", "PRIMARY KEY"), (std::vector<std::string>{"KOD_PROD", "WERSJA"}));
    EXPECT_EQ(Rows(c, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                      "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                      "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'JGP_GRUPY' ORDER BY 1"),
              (std::vector<std::string>{"GRUPA|37|5|0", "KOD_PROD|37|20|1", "NAZWA|37|250|0", "WERSJA|8|0|1"}));
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA) VALUES ('5.51.01.0005001', 2, 'E53', "
            "'Niewydolność serca')");
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA) VALUES ('5.51.01.0005001', 3, 'E53', "
            "'Niewydolność krążenia')");
    EXPECT_THROW(Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA) VALUES ('5.51.01.0005001', 3, 'E54')"),
                 std::exception);
}

TEST_F(RuchSzpitalnyBaza, FreshDatabaseKeysTheGrouperGroupsByCodeAndVersion)
{
    ExpectJgpForm(db_->Db());
}

TEST(JgpGrupyUpgrade, GroupsMadeBeforeKeepTheirCodeUnderVersionZero)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "jgp.fdb").string();
    Connection c(o);
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "skrypty-jgp";
    BazaPrzed(c, folder, "B17_54_55.sql");
    ASSERT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.54");
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD) VALUES ('5.51.01.0001001')");
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD) VALUES ('5.51.01.0005001')");

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_54_55.sql", folder / "B17_54_55.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.55");
    EXPECT_EQ(Rows(c, "SELECT KOD_PROD, WERSJA, GRUPA, NAZWA FROM JGP_GRUPY ORDER BY KOD_PROD"),
              (std::vector<std::string>{"5.51.01.0001001|0|-|-", "5.51.01.0005001|0|-|-"}));
    ExpectJgpForm(c);
}

// Each stay names its latest hospital record: the highest record key of the
// stay, whatever added, removed or moved the records.
std::vector<std::string> OstatnieRekordy(Connection& c)
{
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM POBYTY B WHERE B.RUCH_SZPITALNY IS DISTINCT FROM (SELECT MAX(D.KLUCZ) "
                       "FROM DANERUCHUSZPITALNEGO D WHERE D.POBYT = B.KLUCZ)")
                  .AsInteger(),
              0);
    return Rows(c, "SELECT KLUCZ, RUCH_SZPITALNY FROM POBYTY ORDER BY KLUCZ");
}

TEST(RuchSzpitalnyUpgrade, EachStayNamesItsLatestRecord)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "ostatni.fdb").string();
    Connection c(o);
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "skrypty-ostatni";
    BazaPrzed(c, folder, "B17_60_61.sql");
    ASSERT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.60");
    for (int pobyt : {700, 701, 702})
        Exec(c, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, 1, 'S', 40, "
                "'2026-02-10')",
             {Variant(pobyt)});
    for (const auto& [klucz, pobyt] : std::vector<std::pair<int, int>>{{5, 700}, {9, 700}, {3, 701}})
        Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (?, ?, 1)",
             {Variant(klucz), Variant(pobyt)});

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_60_61.sql", folder / "B17_60_61.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.61");
    EXPECT_EQ(OstatnieRekordy(c), (std::vector<std::string>{"700|9", "701|3", "702|-"}));

    struct Krok {
        const char* co;
        const char* sql;
        std::vector<std::string> stan;
    };
    const std::vector<Krok> kroki = {
        {"a later record", "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (12, 701, 1)",
         {"700|9", "701|12", "702|-"}},
        {"an earlier record", "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (2, 701, 1)",
         {"700|9", "701|12", "702|-"}},
        {"the latest removed", "DELETE FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 9", {"700|5", "701|12", "702|-"}},
        {"a record moved to another stay", "UPDATE DANERUCHUSZPITALNEGO SET POBYT = 702 WHERE KLUCZ = 5",
         {"700|-", "701|12", "702|5"}},
        {"a record changed in place", "UPDATE DANERUCHUSZPITALNEGO SET STAN = 'Z' WHERE KLUCZ = 12",
         {"700|-", "701|12", "702|5"}},
        {"a record before its stay", "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (20, 703, 1)",
         {"700|-", "701|12", "702|5"}},
        {"the stay after its record",
         "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (703, 1, 'S', 40, '2026-02-11')",
         {"700|-", "701|12", "702|5", "703|20"}},
        {"a stay's key written by hand is computed again", "UPDATE POBYTY SET RUCH_SZPITALNY = 3 WHERE KLUCZ = 701",
         {"700|-", "701|12", "702|5", "703|20"}},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.co);
        Exec(c, k.sql);
        EXPECT_EQ(OstatnieRekordy(c), k.stan);
    }
}

} // namespace
