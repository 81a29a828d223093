// The duty table as the upgrade leaves it: duties made before stay, those
// without an employment get 0, the columns and the month's index come, a
// duty written without an employment gets 0, the payroll's employment
// versions, the payroll lists and the worked hours are there, and a fresh database has the same columns.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::Exec;
using qel::test::Rows;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// Both tests call this, so an upgraded database and a fresh one are held to the same lists. It
// reads Firebird's system tables and looks only at structure, never at rows.
void ExpectDutyColumns(Connection& c)
{
    // Only the ten listed names are looked up, so other columns of DYZUR don't matter here. System
    // names come padded with blanks, hence TRIM, and the expected list has to be alphabetical to
    // match ORDER BY 1.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DYZUR' "
                      "AND RDB$FIELD_NAME IN ('ZAOKRAGLENIEMINUT', 'BLOKADA', 'DOPORTALU', 'VIDEO_LIVI', 'UTWORZYL', "
                      "'UTWORZONO', 'ZMIENIAL', 'ZMIENIANO', 'ZAJETE', 'ZAJETE_REZYGNACJE') ORDER BY 1"),
              (V{"BLOKADA", "DOPORTALU", "UTWORZONO", "UTWORZYL", "VIDEO_LIVI", "ZAJETE", "ZAJETE_REZYGNACJE",
                 "ZAOKRAGLENIEMINUT", "ZMIENIAL", "ZMIENIANO"}));
    // Of these three columns only ANGAZ may refuse null. A person or a start made mandatory would
    // show up here, and the upgrade test keeps a duty that has neither.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DYZUR' "
                      "AND RDB$NULL_FLAG = 1 AND RDB$FIELD_NAME IN ('ANGAZ', 'OSOBA', 'DATA_OD') ORDER BY 1"),
              (V{"ANGAZ"}));
    // The segments are read by position because their order matters: person, then employment, then
    // start, which suits a search for one employment's duties over a range of dates.
    EXPECT_EQ(Rows(c, "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = "
                      "'DYZUR_OSOBA_ANGAZ_DATA' ORDER BY S.RDB$FIELD_POSITION"),
              (V{"OSOBA", "ANGAZ", "DATA_OD"}));
    // There is no filter on names here, so a column added to ANGAZE or dropped from it fails the
    // check. LIST folds the names into one value, in the order the inner query gives them.
    EXPECT_EQ(Rows(c, "SELECT CAST(LIST(TRIM(RDB$FIELD_NAME), ' ') AS VARCHAR(800)) FROM (SELECT RDB$FIELD_NAME "
                      "FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ANGAZE' ORDER BY RDB$FIELD_NAME)"),
              (V{"DEF_ANGAZU DO_DNIA ETAT_LICZ ETAT_MIAN FUNKCJA GRUPA_STAN KLUCZ KOD_TYT_UBEZP KON_ANGAZU KON_PRACY "
                 "LISTA NA_CZAS OSOBA POCZ_ANGAZU POCZ_PRACY STANOWISKO WERSJA ZAKLAD"}));
    // Each entry is table and column joined by "|", the way Rows prints two columns, and the
    // entries must stay sorted by table, then column. The query leaves ANGAZ out for the payroll
    // tables and its last OR lets it back in for GODZ_PRACY alone.
    V tabele;
    for (const char* t : {"DEF_LIST_PLAC|KLUCZ", "DEF_LIST_PLAC|NAZWA", "DEF_LIST_PLAC|WERSJA", "GODZ_PRACY|ANGAZ",
                          "GODZ_PRACY|DATA_DO", "GODZ_PRACY|DATA_OD", "GODZ_PRACY|KLUCZ", "GODZ_PRACY|OSOBA",
                          "GODZ_PRACY|TYP_DYZURU", "GODZ_PRACY|UTWORZONO", "GODZ_PRACY|UTWORZYL", "GODZ_PRACY|ZAKLAD",
                          "GODZ_PRACY|ZMIENIAL", "GODZ_PRACY|ZMIENIANO", "LISTY_PLAC|KLUCZ",
                          "LISTY_PLAC|NAGLOWEK_LISTY_PLAC", "NAGLOWKI_LIST_PLAC|DATA_LISTY",
                          "NAGLOWKI_LIST_PLAC|DEF_LIST_PLAC", "NAGLOWKI_LIST_PLAC|KLUCZ", "NAGLOWKI_LIST_PLAC|NUMER",
                          "NAGLOWKI_LIST_PLAC|WERSJA"})
        tabele.push_back(t);
    // The payroll columns the pay bases read come later.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                      "RDB$RELATION_NAME IN ('GODZ_PRACY', 'LISTY_PLAC', 'NAGLOWKI_LIST_PLAC', 'DEF_LIST_PLAC') "
                      "AND RDB$FIELD_NAME NOT STARTING WITH 'ZUS_' AND RDB$FIELD_NAME NOT IN ('ANGAZ', 'ROK_LISTY', "
                      "'MIESIAC_LISTY', 'ROK_PODATKOWY', 'MIESIAC_PODATKOWY') OR (RDB$RELATION_NAME = 'GODZ_PRACY' "
                      "AND RDB$FIELD_NAME = 'ANGAZ') ORDER BY 1, 2"),
              tabele);
}

TEST(DyzuryUpgrade, TheDutiesStayWithTheirEmploymentAndTheColumnsCome)
{
    const std::string script = qel::test::UpdaterScriptContaining("DYZUR_OSOBA_ANGAZ_DATA");
    ASSERT_FALSE(script.empty());
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "dyzury-upgrade.fdb").string();
    Connection c(o);
    // The folder starts without the script under test, so the first upgrade stops at the older
    // table and the duties below are written under its rules.
    const fs::path folder = qel::test::ScriptsBefore("skrypty-dyzurow", script);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // Three older shapes go in: a null employment, employment 3, and a duty with neither person
    // nor start. They must be written before the script runs, as the null would be refused
    // afterwards.
    Exec(c, "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, DATA_OD) VALUES (1, 7, NULL, 5, '2027-01-12 08:00')");
    Exec(c, "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, DATA_OD) VALUES (2, 7, 3, 5, '2027-01-13 08:00')");
    Exec(c, "INSERT INTO DYZUR (KLUCZ, ZAKLAD) VALUES (3, 5)");

    qel::test::AddScript(folder, script);
    // The result 1 shows that only the added script ran and the earlier ones were not repeated.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    ExpectDutyColumns(c);
    // Duty 1 turns from null to 0, duty 2 keeps its 3, and duty 3 gets 0 while its person and
    // start stay null, printed as "-". ZAJETE reads 0 for rows older than the column.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, OSOBA, ANGAZ, ZAKLAD, DATA_OD, ZAJETE FROM DYZUR ORDER BY KLUCZ"),
              (V{"1|7|0|5|2027-01-12 08:00:00|0", "2|7|3|5|2027-01-13 08:00:00|0", "3|-|0|5|-|0"}));
    // A duty written as the rosters write it belongs to no employment.
    Exec(c, "INSERT INTO DYZUR (KLUCZ, OSOBA, DATA_OD) VALUES (4, 8, '2027-01-14 08:00')");
    // The insert leaves ANGAZ out, so the 0 comes from the column's default.
    EXPECT_EQ(Rows(c, "SELECT ANGAZ FROM DYZUR WHERE KLUCZ = 4"), (V{"0"}));
}

TEST(DyzuryFresh, AFreshDatabaseHasTheSameColumns)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectDutyColumns(db.Db());
}

} // namespace
