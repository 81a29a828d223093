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
#include <functional>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Reads one value in a read-only transaction of its own, opened for this call. It therefore sees
// what earlier calls committed, and nothing that another transaction still holds uncommitted.
Variant Value(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, sql, params);
}

// Runs one statement in its own transaction and commits it. The commit is what makes the change
// visible to Value and Rows, which open separate transactions. If the statement is refused, the
// exception leaves before Commit, and that is what the EXPECT_THROW checks rely on.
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
            // NULL is written as "-", so a missing value differs from an empty text, which leaves
            // nothing between the bars. A record without a book number reads "2|501|2|O|-|-|-|-".
            // A "|" or a lone "-" inside a value is not escaped, so the test data must avoid them.
            row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.AsString());
        }
        rows.push_back(row);
    }
    return rows;
}

// Reads the column names from Firebird's system tables, sorted by name. TRIM is needed because
// system names come padded with spaces and would not compare equal to the literals. The table name
// goes into the statement as text and must be in the upper case the catalogue stores; an unknown
// table gives an empty list, not an error.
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

// Gives the columns of a table's constraint in key order, by joining the constraint to the
// segments of the index that backs it. Constraints of the same type on one table are not told
// apart: a second UNIQUE on the table would mix its columns into the result, so comparing with one
// exact list also checks that there is just one such constraint.
std::vector<std::string> KeyColumns(Connection& c, const std::string& table, const std::string& type)
{
    return Rows(c, "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON "
                   "S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME = '" + table +
                       "' AND RC.RDB$CONSTRAINT_TYPE = '" + type + "' ORDER BY S.RDB$FIELD_POSITION");
}

// What every main database has after the upgrade, old or fresh.
void ExpectFullForm(Connection& c)
{
    // The column counts are checked both on a database stopped at 17.49 and on a fresh one made by
    // the full set of scripts. A later script that adds a column to DANERUCHUSZPITALNEGO or
    // RUCHODDZIALOWY would therefore make the fresh test fail while the upgrade test still passes,
    // and one shared count would no longer do.
    const std::vector<std::string> dane = Columns(c, "DANERUCHUSZPITALNEGO");
    EXPECT_EQ(dane.size(), 53u);
    EXPECT_TRUE(Has(dane, "KLUCZ"));
    // The old key and the book number must be gone from the record, not just copied. The year,
    // number and newborn mark live in NUMERYRUCHUSZPITALNEGO, where KLUCZDANYCH now points at the
    // record's KLUCZ.
    for (const char* gone : {"KLUCZDANYCH", "ROK", "NUMER", "NOWORODEK"})
        EXPECT_FALSE(Has(dane, gone)) << gone;
    EXPECT_EQ(Columns(c, "RUCHODDZIALOWY").size(), 73u);
    EXPECT_EQ(KeyColumns(c, "DANERUCHUSZPITALNEGO", "PRIMARY KEY"), (std::vector<std::string>{"KLUCZ"}));
    EXPECT_EQ(KeyColumns(c, "NUMERYRUCHUSZPITALNEGO", "PRIMARY KEY"),
              (std::vector<std::string>{"KLUCZDANYCH", "ROK"}));
    // NOWORODEK is part of the unique key so that a newborn's entry can carry the same year, ward
    // and number as another entry. POWROT does the same for the ward book below.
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

// Adds nothing to the base fixture and only gives these tests their suite name. Inside its tests
// the fixture's own Exec and Value, which take no connection, hide the functions of the same name
// above; a test that needs to name a connection has to write ::Exec.
class RuchSzpitalnyBaza : public qel::test::RegisterDatabaseTest {};

TEST_F(RuchSzpitalnyBaza, FreshDatabaseHasTheFullFormAndRefusesANumberGivenTwice)
{
    ExpectFullForm(db_->Db());
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2021, 40, 15)");
    // A stay has one entry per book year; the newborn's entry shares the number.
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2022, 40, 3)");
    // Repeats 2021/40/15 of record 1, but with NOWORODEK 2, so the unique key differs and the row
    // is accepted.
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (2, 2021, 40, 15, 2)");
    // Record 3 asks for 2021/40/15, which record 1 already holds, so the unique key refuses it.
    EXPECT_THROW(Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (3, 2021, 40, 15)"),
                 std::exception);
    // Number 16 at 41 is free, so here it is the primary key that refuses: record 1 already has
    // its entry for 2021.
    EXPECT_THROW(Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2021, 41, 16)"),
                 std::exception);
    // The ward book: one number per ward and year unless the return tells apart.
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, PACJENT) VALUES (10, 1, 2021, 40, 7, 1)");
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT) VALUES (10, 2, 2021, 40, 7, 1, 1)");
    // A different stay takes number 7 of ward 40 in 2021 without a return mark. The row of stay
    // 10, visit 1 has the same four values, so the insert is refused even though its primary key
    // (11, 1) is new.
    EXPECT_THROW(Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, PACJENT) VALUES (11, 1, 2021, 40, 7, 2)"),
                 std::exception);
    // The refused inserts must leave nothing behind: three accepted entries in the hospital book
    // and two in the ward book.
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
        // Leaves out scripts whose name starts with "B1" and sorts at or after "B17_48_49.sql";
        // other regular files, such as the creation script, are copied whatever their name. The
        // comparison is of plain text, so it follows the version order only while the version
        // numbers have the same count of digits.
        if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= "B17_48_49.sql"))
            fs::copy_file(e.path(), folder / name);
    }
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "stara.fdb").string();
    Connection c(o);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // Stops the test at once if the starting form is wrong, because the inserts below use columns
    // that exist only in the old form, such as KLUCZDANYCH and NUMER in the record.
    ASSERT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.48");

    // A discharged stay numbered in its record, a current one without a
    // number, and one whose number already has its entry.
    Exec(c, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (500, 1, 'S', 40, '2024-02-10')");
    // The record carries its number 125/2022 and newborn mark 2, but this insert names no ward.
    // The entry expected after the upgrade has ward 40, the same as the stay's ZGL_ZAKLAD.
    Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZDANYCH, POBYT, PACJENT, ROK, NUMER, NOWORODEK, PRZ_DATA, WYP_DATA, "
            "STAN) VALUES (1, 500, 1, 2022, 125, 2, '2024-02-10', '2024-02-23', 'Z')");
    Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZDANYCH, POBYT, PACJENT, PRZ_DATA, STAN) VALUES (2, 501, 2, "
            "'2024-03-01', 'O')");
    // This record says number 8, while the entry added below says 9 at ward 41 for the same year.
    // The existing entry must win: the upgrade may neither overwrite it nor add a second one for
    // record 7 in 2024.
    Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZDANYCH, POBYT, PACJENT, ROK, NUMER, PRZ_DATA, STAN) VALUES (7, 502, "
            "3, 2024, 8, '2024-03-02', 'O')");
    Exec(c, "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (7, 2024, 41, 9)");
    Exec(c, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, STAN) VALUES (501, 1, 40, 'O')");
    // The pass has the highest key in the data, 30 against records 1, 2 and 7. That is why the
    // first key handed out after the upgrade is expected to be 31 and not 8.
    Exec(c, "INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD) VALUES (30, 501, 40, 1, "
            "'2024-03-05')");

    // The script under test is added only now, after the old data is in. The second upgrade
    // therefore has one new step to take, reports 1 and moves the database from 17.48 to 17.49.
    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_48_49.sql", folder / "B17_48_49.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.49");
    ExpectFullForm(c);

    // Three records give two entries: record 2 had no number and must not get an empty one.
    EXPECT_EQ(Rows(c, "SELECT KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK FROM NUMERYRUCHUSZPITALNEGO ORDER BY "
                      "KLUCZDANYCH"),
              (std::vector<std::string>{"1|2022|40|125|2", "7|2024|41|9|0"}));
    // The view must keep a record that has no book entry, showing NULL for the number columns, as
    // for stay 501. An inner join to the entries would lose that current stay from the list.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, POBYT, PACJENT, STAN, ROK, NUMER, ZAKLAD, NOWORODEK FROM OSTATNIRUCHSZPITALNY "
                      "ORDER BY POBYT"),
              (std::vector<std::string>{"1|500|1|Z|2022|125|40|2", "2|501|2|O|-|-|-|-", "7|502|3|O|2024|9|41|0"}));
    // The ward row was written before the upgrade without a return mark and must read 0
    // afterwards.
    EXPECT_EQ(Rows(c, "SELECT POBYT, WIZYTA, POWROT FROM RUCHODDZIALOWY"), (std::vector<std::string>{"501|1|0"}));
    // New keys start above the records and passes made before.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_RUCHSZPITALNY").AsInteger(), 31);

    // The stays module describes the old stay from its moved entry.
    SetLocaleDateFormat("yyyy-mm-dd");
    TdmSystem system(c, [] { return static_cast<Transaction*>(nullptr); });
    TdmPobyty pobyty(system);
    pobyty.PobytyOtworz(500);
    // The text is built from number 125, year 2022 and newborn mark 2. Those columns have left the
    // record by now, so it can be right only if the module reads the moved entry.
    EXPECT_EQ(pobyty.Pobyty.FieldByName("Ksiega").AsString(), "125/2022/N2");
    EXPECT_EQ(pobyty.Pobyty.FieldByName("OpisPobytu").AsString(), "W szpitalu od  2024-02-10  do  2024-02-23");
}

// A database of the scripts before the given one.
void BazaPrzed(Connection& c, const fs::path& folder, const std::string& skrypt)
{
    // Creates the database of an unopened connection and brings it up to the version just before
    // the given script. The caller then copies that script into the same folder and upgrades
    // again. Each caller needs its own folder and database file, since a script left there by
    // another test would be run as well.
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(qel::test::UpdaterScriptFolder())) {
        const std::string name = e.path().filename().string();
        // With "B17_54_55.sql" given, "B17_48_49.sql" is copied while "B17_54_55.sql" itself and
        // "B17_60_61.sql" are left out.
        if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= skrypt))
            fs::copy_file(e.path(), folder / name);
    }
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
}

// The grouper's groups: a product code has one group per grouper version;
// the portal's errors indexed by stay.
void ExpectJgpForm(Connection& c)
{
    // Besides checking the form, this function adds two rows to JGP_GRUPY, so it can run only once
    // on a database: a second call would be refused at the first insert.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = "
                      "'BLEDY_PORTALU_POBYT' ORDER BY RDB$FIELD_POSITION"),
              (std::vector<std::string>{"POBYT", "WIZYTA"}));
    EXPECT_EQ(KeyColumns(c, "JGP_GRUPY", "PRIMARY KEY"), (std::vector<std::string>{"KOD_PROD", "WERSJA"}));
    // Each row reads name, field type, length in characters and not-null flag. "GRUPA|37|5|0" is a
    // column of 5 characters that may be NULL; a field with no character length shows 0. The two
    // key columns carry flag 1.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                      "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                      "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'JGP_GRUPY' ORDER BY 1"),
              (std::vector<std::string>{"GRUPA|37|5|0", "KOD_PROD|37|20|1", "NAZWA|37|250|0", "WERSJA|8|0|1"}));
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA) VALUES ('5.51.01.0005001', 2, 'E53', "
            "'Niewydolność serca')");
    // The same code under versions 2 and 3 must be accepted, while a second row for version 3 is
    // refused although its group differs. After the upgrade test a version 0 row of this code is
    // there too, so three versions stand side by side.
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
    // Only the code is given, as the rows made before have no version. The upgrade must supply
    // WERSJA 0, which the new primary key needs, and leave GRUPA and NAZWA empty.
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD) VALUES ('5.51.01.0001001')");
    Exec(c, "INSERT INTO JGP_GRUPY (KOD_PROD) VALUES ('5.51.01.0005001')");

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_54_55.sql", folder / "B17_54_55.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.55");
    // This must come before ExpectJgpForm, whose own inserts would otherwise appear in the list.
    EXPECT_EQ(Rows(c, "SELECT KOD_PROD, WERSJA, GRUPA, NAZWA FROM JGP_GRUPY ORDER BY KOD_PROD"),
              (std::vector<std::string>{"5.51.01.0001001|0|-|-", "5.51.01.0005001|0|-|-"}));
    ExpectJgpForm(c);
}

// Each stay names its latest hospital record: the highest record key of the
// stay, whatever added, removed or moved the records.
std::vector<std::string> OstatnieRekordy(Connection& c)
{
    // Counts the stays whose kept key differs from the highest key computed afresh. IS DISTINCT
    // FROM treats two NULLs as equal, so a stay without records passes, and it still catches a
    // NULL kept where a record exists; with <> that comparison would be unknown and the stay would
    // go uncounted.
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
    // Stay 700 has records 5 and 9, stay 701 has record 3, stay 702 none. All are there before the
    // script runs, so the first check shows that the upgrade fills in existing stays: 9, 3 and
    // NULL.
    for (const auto& [klucz, pobyt] : std::vector<std::pair<int, int>>{{5, 700}, {9, 700}, {3, 701}})
        Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (?, ?, 1)",
             {Variant(klucz), Variant(pobyt)});

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_60_61.sql", folder / "B17_60_61.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.61");
    EXPECT_EQ(OstatnieRekordy(c), (std::vector<std::string>{"700|9", "701|3", "702|-"}));

    // One change, with the text that names it in a failure and the state of all stays expected
    // after it.
    struct Krok {
        const char* co;
        const char* sql;
        std::vector<std::string> stan;
    };
    // The steps build on one another, so each expected state holds only in this order. Removing
    // record 9 takes stay 700 back to 5; moving 5 to stay 702 then leaves 700 with none. Record 20
    // is added before stay 703 exists, so the list does not change until the stay itself is
    // inserted and picks the record up. The 3 written by hand into stay 701 must give way to 12.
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
        // The checks inside OstatnieRekordy would report the same place for each step; the trace
        // adds which change led there.
        SCOPED_TRACE(k.co);
        Exec(c, k.sql);
        EXPECT_EQ(OstatnieRekordy(c), k.stan);
    }
}

// What each stay keeps for the hospital lists, as its sources give it: the
// latest book year of its latest record, its ward rows on wards not blocked
// for NFZ, the billable services of the record's patient and the contract
// all of them name. Every stay is checked against the sources (an empty
// count is none: a stay the upgrade found without a record or ward row keeps
// its counts empty until it is next touched); the rows are returned as
// KLUCZ|ROK_KSIEGI|ODDZIALY_NFZ|SWIADCZENIA_NFZ|UMOWA_SWIADCZEN_NFZ.
const char* const kPoliczone =
    "SELECT B.KLUCZ, B.ROK_KSIEGI, B.ODDZIALY_NFZ, B.SWIADCZENIA_NFZ, B.UMOWA_SWIADCZEN_NFZ, "
    "(SELECT MAX(N.ROK) FROM NUMERYRUCHUSZPITALNEGO N WHERE N.KLUCZDANYCH = (SELECT MAX(D.KLUCZ) FROM "
    "DANERUCHUSZPITALNEGO D WHERE D.POBYT = B.KLUCZ)) AS ROK, "
    "(SELECT COUNT(*) FROM RUCHODDZIALOWY RO JOIN ZAKLADY Z ON Z.KLUCZ = RO.ZAKLAD WHERE RO.POBYT = B.KLUCZ AND "
    "COALESCE(Z.BLOKADANFZ, '') <> 'T') AS ODDZIALY, "
    "(SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA S WHERE S.POBYT = B.KLUCZ AND S.DOKASY = 'T' AND "
    "COALESCE(S.BLOKADANFZ, '') <> 'T' AND S.PACJENT = (SELECT D.PACJENT FROM DANERUCHUSZPITALNEGO D WHERE D.KLUCZ "
    "= (SELECT MAX(D2.KLUCZ) FROM DANERUCHUSZPITALNEGO D2 WHERE D2.POBYT = B.KLUCZ))) AS SWIADCZENIA, "
    "(SELECT IIF(COUNT(DISTINCT COALESCE(S.UMOWA_NFZ, 0)) = 1 AND MIN(COALESCE(S.UMOWA_NFZ, 0)) > 0, "
    "MIN(S.UMOWA_NFZ), NULL) FROM SWIADCZENIA_PACJENTA S WHERE S.POBYT = B.KLUCZ AND S.DOKASY = 'T' AND "
    "COALESCE(S.BLOKADANFZ, '') <> 'T' AND S.PACJENT = (SELECT D.PACJENT FROM DANERUCHUSZPITALNEGO D WHERE D.KLUCZ "
    "= (SELECT MAX(D2.KLUCZ) FROM DANERUCHUSZPITALNEGO D2 WHERE D2.POBYT = B.KLUCZ))) AS UMOWA "
    "FROM POBYTY B";

std::vector<std::string> ZachowaneDlaWykazow(Connection& c)
{
    // The query is wrapped as a derived table so that the WHERE can compare the kept columns with
    // the computed ones by name; it returns the keys of stays that disagree, and none may. In the
    // contract rule a missing contract counts as 0: contracts 12 and 13, or 12 and none, give two
    // distinct values and so NULL, while services all without a contract give one value that is
    // not above 0, also NULL.
    EXPECT_EQ(Rows(c, std::string("SELECT KLUCZ FROM (") + kPoliczone +
                          ") X WHERE ROK_KSIEGI IS DISTINCT FROM ROK OR COALESCE(ODDZIALY_NFZ, 0) <> ODDZIALY OR "
                          "COALESCE(SWIADCZENIA_NFZ, 0) <> SWIADCZENIA OR UMOWA_SWIADCZEN_NFZ IS DISTINCT FROM "
                          "UMOWA"),
              std::vector<std::string>{});
    return Rows(c, "SELECT KLUCZ, ROK_KSIEGI, ODDZIALY_NFZ, SWIADCZENIA_NFZ, UMOWA_SWIADCZEN_NFZ FROM POBYTY ORDER "
                   "BY KLUCZ");
}

// A null blokada stores NULL, which counts as not blocked, just as "N" does. The ward and visit
// are fixed at 940 and 1 because the counts look only at the stay, the patient, DOKASY, the block
// and the contract; no ward row has to match.
void Swiadczenie(Connection& c, int klucz, int pacjent, int pobyt, const char* doKasy, const char* blokada,
                 Variant umowa)
{
    Exec(c, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DOKASY, BLOKADANFZ, UMOWA_NFZ) "
            "VALUES (?, ?, ?, 940, 1, ?, ?, ?)",
         {Variant(klucz), Variant(pacjent), Variant(pobyt), Variant(std::string(doKasy)),
          blokada ? Variant(std::string(blokada)) : Variant(), umowa});
}

void WierszOddzialu(Connection& c, int pobyt, int wizyta, int zaklad)
{
    // The number is made from the stay and visit so that rows do not collide in the ward book:
    // stay 700, visit 2 gives 7002 and stay 702, visit 1 gives 7021. This holds while visits stay
    // below 10.
    Exec(c, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN) VALUES (?, ?, "
            "2026, ?, ?, 0, 1, 'Z')",
         {Variant(pobyt), Variant(wizyta), Variant(zaklad), Variant(pobyt * 10 + wizyta)});
}

TEST(RuchSzpitalnyUpgrade, EachStayKeepsWhatTheHospitalListsAskOfIt)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "zachowane.fdb").string();
    Connection c(o);
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "skrypty-zachowane";
    BazaPrzed(c, folder, "B17_62_63.sql");
    ASSERT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.62");
    // Wards: 940 open, 941 blocked for NFZ, 942 open ("N").
    for (const char* z : {"(940, 'Wewnętrzny', NULL)", "(941, 'Prywatny', 'T')", "(942, 'Chirurgia', 'N')"})
        Exec(c, std::string("INSERT INTO ZAKLADY (KLUCZ, NAZWA, BLOKADANFZ) VALUES ") + z);
    for (int pobyt : {700, 701, 702})
        Exec(c, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (?, 1, 'S', 940, "
                "'2026-02-10')",
             {Variant(pobyt)});
    // Stay 700: records 5 and 9, 9 in two book years; 701: record 3; 702 none.
    for (const auto& [klucz, pobyt] : std::vector<std::pair<int, int>>{{5, 700}, {9, 700}, {3, 701}})
        Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (?, ?, 1)",
             {Variant(klucz), Variant(pobyt)});
    // The counter is shared by reference with the steps below, so an entry added there continues
    // the numbering. With all entries in ward 0, distinct numbers let a step change an entry's
    // year without meeting the unique key.
    int numer = 0;
    auto wpis = [&](int rekord, int rok) {
        Exec(c, "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (?, ?, 0, ?)",
             {Variant(rekord), Variant(rok), Variant(++numer)});
    };
    wpis(9, 2025);
    wpis(9, 2026);
    // A later year than those of record 9, but on an earlier record of the same stay. It must not
    // count while record 9 exists, so stay 700 starts with 2026.
    wpis(5, 2027);
    wpis(3, 2026);
    WierszOddzialu(c, 700, 1, 940);
    WierszOddzialu(c, 700, 2, 941);
    WierszOddzialu(c, 701, 1, 941);
    // 700: two billable of contract 12, one not billable, one blocked; 701:
    // one without a contract and one of another patient; 702 one billable.
    Swiadczenie(c, 1, 1, 700, "T", nullptr, Variant(12));
    Swiadczenie(c, 2, 1, 700, "T", "N", Variant(12));
    Swiadczenie(c, 3, 1, 700, "N", nullptr, Variant(13));
    Swiadczenie(c, 4, 1, 700, "T", "T", Variant(13));
    Swiadczenie(c, 5, 1, 701, "T", nullptr, Variant());
    Swiadczenie(c, 6, 2, 701, "T", nullptr, Variant(14));
    Swiadczenie(c, 7, 1, 702, "T", nullptr, Variant(12));

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / "B17_62_63.sql", folder / "B17_62_63.sql");
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(FormatVersion(ReadDatabaseVersion(c).wersja), "17.63");
    // Stay 700 has one ward row on an open ward and two billable services of contract 12. Stay 701
    // has its only row on a blocked ward, and one service that counts but names no contract; the
    // other belongs to patient 2. Stay 702 has a service but no record whose patient could match,
    // and its counts are still NULL, not 0.
    EXPECT_EQ(ZachowaneDlaWykazow(c), (std::vector<std::string>{"700|2026|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}));

    // The change is a function here, not a text, because some steps go through the helpers with
    // their counter and parameters.
    struct Krok {
        const char* co;
        std::function<void()> zmiana;
        std::vector<std::string> stan;
    };
    // Wraps a statement to be run later, when its step comes. The pointer is captured by value
    // because the parameter is gone once this lambda returns; the literals it points to live on.
    auto sql = [&](const char* s) { return [&c, s] { Exec(c, s); }; };
    // The order matters for the data as well as for the expected states. The row of stay 702,
    // visit 1 can move to stay 700 only because the step before removed 700's own visit 1.
    // Removing record 9 makes record 5 the latest, and only then does its 2030 entry show. Giving
    // ward 940 the key 943 leaves 700's row without a ward, so the count falls from 2 to 1 until a
    // ward 940 is added again.
    const std::vector<Krok> kroki = {
        {"a book entry of a later year", [&] { wpis(9, 2027); }, {"700|2027|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}},
        {"a book entry of an earlier record", [&] { wpis(5, 2030); },
         {"700|2027|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}},
        {"the latest entry given another year",
         sql("UPDATE NUMERYRUCHUSZPITALNEGO SET ROK = 2024 WHERE KLUCZDANYCH = 9 AND ROK = 2027"),
         {"700|2026|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}},
        {"the latest entry removed", sql("DELETE FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH = 9 AND ROK = 2026"),
         {"700|2025|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}},
        {"an entry moved to another record",
         sql("UPDATE NUMERYRUCHUSZPITALNEGO SET KLUCZDANYCH = 3 WHERE KLUCZDANYCH = 9 AND ROK = 2025"),
         {"700|2024|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}},
        {"the latest record removed", sql("DELETE FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = 9"),
         {"700|2030|1|2|12", "701|2026|0|1|-", "702|-|-|-|-"}},
        {"the record given another patient", sql("UPDATE DANERUCHUSZPITALNEGO SET PACJENT = 2 WHERE KLUCZ = 3"),
         {"700|2030|1|2|12", "701|2026|0|1|14", "702|-|-|-|-"}},
        {"a ward row moved to an open ward", sql("UPDATE RUCHODDZIALOWY SET ZAKLAD = 942 WHERE POBYT = 701"),
         {"700|2030|1|2|12", "701|2026|1|1|14", "702|-|-|-|-"}},
        {"a ward row added", [&] { WierszOddzialu(c, 702, 1, 940); },
         {"700|2030|1|2|12", "701|2026|1|1|14", "702|-|1|0|-"}},
        {"a ward row removed", sql("DELETE FROM RUCHODDZIALOWY WHERE POBYT = 700 AND WIZYTA = 1"),
         {"700|2030|0|2|12", "701|2026|1|1|14", "702|-|1|0|-"}},
        {"a ward row moved to another stay", sql("UPDATE RUCHODDZIALOWY SET POBYT = 700 WHERE POBYT = 702"),
         {"700|2030|1|2|12", "701|2026|1|1|14", "702|-|0|0|-"}},
        {"a ward blocked for NFZ", sql("UPDATE ZAKLADY SET BLOKADANFZ = 'T' WHERE KLUCZ = 942"),
         {"700|2030|1|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a ward no longer blocked", sql("UPDATE ZAKLADY SET BLOKADANFZ = 'N' WHERE KLUCZ = 941"),
         {"700|2030|2|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a ward's other column changed", sql("UPDATE ZAKLADY SET NAZWA = 'Chirurgia ogólna' WHERE KLUCZ = 941"),
         {"700|2030|2|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a ward given another key", sql("UPDATE ZAKLADY SET KLUCZ = 943 WHERE KLUCZ = 940"),
         {"700|2030|1|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a ward added under the key its rows name", sql("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (940, 'Wewnętrzny')"),
         {"700|2030|2|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a ward removed", sql("DELETE FROM ZAKLADY WHERE KLUCZ = 941"),
         {"700|2030|1|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a billable service of another contract", [&] { Swiadczenie(c, 8, 1, 700, "T", nullptr, Variant(13)); },
         {"700|2030|1|3|-", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"its contract changed to the others'", sql("UPDATE SWIADCZENIA_PACJENTA SET UMOWA_NFZ = 12 WHERE KLUCZ = 8"),
         {"700|2030|1|3|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a service no longer billable", sql("UPDATE SWIADCZENIA_PACJENTA SET DOKASY = 'N' WHERE KLUCZ = 8"),
         {"700|2030|1|2|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a service blocked for NFZ", sql("UPDATE SWIADCZENIA_PACJENTA SET BLOKADANFZ = 'T' WHERE KLUCZ = 2"),
         {"700|2030|1|1|12", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a blocked service let through without a contract",
         sql("UPDATE SWIADCZENIA_PACJENTA SET BLOKADANFZ = NULL, UMOWA_NFZ = NULL WHERE KLUCZ = 4"),
         {"700|2030|1|2|-", "701|2026|0|1|14", "702|-|0|0|-"}},
        {"a service moved to another stay and patient",
         sql("UPDATE SWIADCZENIA_PACJENTA SET POBYT = 701, PACJENT = 2 WHERE KLUCZ = 1"),
         {"700|2030|1|1|-", "701|2026|0|2|-", "702|-|0|0|-"}},
        {"a service removed", sql("DELETE FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 6"),
         {"700|2030|1|1|-", "701|2026|0|1|12", "702|-|0|0|-"}},
        {"a service's other column changed", sql("UPDATE SWIADCZENIA_PACJENTA SET ILOSC = 3 WHERE KLUCZ = 1"),
         {"700|2030|1|1|-", "701|2026|0|1|12", "702|-|0|0|-"}},
        {"a service of a stay without a record", [&] { Swiadczenie(c, 9, 1, 702, "T", nullptr, Variant(12)); },
         {"700|2030|1|1|-", "701|2026|0|1|12", "702|-|0|0|-"}},
        {"values written by hand are computed again",
         sql("UPDATE POBYTY SET ROK_KSIEGI = 1, ODDZIALY_NFZ = 7, SWIADCZENIA_NFZ = 99, UMOWA_SWIADCZEN_NFZ = 5"),
         {"700|2030|1|1|-", "701|2026|0|1|12", "702|-|0|0|-"}},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.co);
        // The change is committed before the check, which compares each stay with its sources and
        // then the whole list with the expected one. A step with no effect on the values, such as
        // a new ILOSC, thus also proves that nothing else moved.
        k.zmiana();
        EXPECT_EQ(ZachowaneDlaWykazow(c), k.stan);
    }
}

// Two workstations changing the sources of one stay at once: the second
// waits for the stay row the first touched and is refused when the first
// commits, so what the stay keeps never misses either change.
TEST_F(RuchSzpitalnyBaza, TwoWorkstationsChangingOneStaysSourcesAtOnceKeepItRightOrTheSecondIsRefused)
{
    Connection& c = db_->Db();
    ::Exec(c, "INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (940, 'Wewnętrzny')");
    ::Exec(c, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'S', 940, "
            "'2026-02-10')");
    ::Exec(c, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT) VALUES (80, 800, 1)");
    // Two statements that touch the same stay, and the stay's kept values after the first alone
    // and after both.
    struct Przypadek {
        const char* co;
        const char* pierwsza;
        const char* druga;
        std::string poPierwszej, poObu;
    };
    // The cases share stay 800 and add up: the ward rows case starts with the two services of the
    // first, hence "800|-|1|2|-". The last case removes service 2 of contract 13, leaving contract
    // 12 alone, and service 3 then agrees with it. The year stays empty because the record has no
    // book entry.
    const std::vector<Przypadek> przypadki = {
        {"services",
         "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, DOKASY, UMOWA_NFZ) VALUES (1, 1, 800, 'T', 12)",
         "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, DOKASY, UMOWA_NFZ) VALUES (2, 1, 800, 'T', 13)",
         "800|-|0|1|12", "800|-|0|2|-"},
        {"ward rows",
         "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, PACJENT) VALUES (800, 1, 2026, 940, 1, 1)",
         "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, PACJENT) VALUES (800, 2, 2026, 940, 2, 1)",
         "800|-|1|2|-", "800|-|2|2|-"},
        {"a service removed while one is added",
         "DELETE FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 2",
         "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, DOKASY, UMOWA_NFZ) VALUES (3, 1, 800, 'T', 12)",
         "800|-|2|1|12", "800|-|2|2|12"},
    };
    // A second connection to the same database plays the other workstation.
    auto druga = db_->OpenAnother();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.co);
        // Left open on purpose until the second change has been tried, so that its hold on the
        // stay row is still in force.
        Transaction pierwsza(c);
        ExecuteSql(pierwsza, p.pierwsza);
        {
            // Both transactions run on one thread, so the first cannot commit while the second is
            // waiting. The wait has to end by itself, or the test would hang. The block ends this
            // transaction before the first one commits.
            Transaction t(*druga, {TransactionMode::ReadWrite, 1});
            // The two statements write different rows of the source table, so the refusal can come
            // only from what they share, the row of the stay.
            EXPECT_THROW(ExecuteSql(t, p.druga), std::exception);
        }
        pierwsza.Commit();
        // Only the first change may show here; the refused one must have left neither a source row
        // nor a count.
        EXPECT_EQ(ZachowaneDlaWykazow(c), std::vector<std::string>{p.poPierwszej});
        // Sent again, the second change is counted too.
        ::Exec(*druga, p.druga);
        // The repeat runs in a new transaction begun after the first commit, so it starts from the
        // new values: in the first case the count goes from 1 to 2 and contracts 12 and 13
        // together give none.
        EXPECT_EQ(ZachowaneDlaWykazow(c), std::vector<std::string>{p.poObu});
    }
}

} // namespace
