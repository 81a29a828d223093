// The absence and working-time summary tables as the upgrade leaves them:
// absences stored before keep their rows with their calendar days counted,
// an empty employment 0 and an empty disease code "", the new columns and the
// index come, the summary table is made with its key, and the worked hours
// keep their index.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qel;
using qel::test::Exec;
using qel::test::Rows;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// Both the upgraded and the fresh database go through this one check, so the two ways of getting
// the tables can't drift apart. Adding a column means changing the list here as well. Names are
// sorted, so the order of creation doesn't matter.
void ExpectColumns(Connection& c)
{
    EXPECT_EQ(Rows(c, "SELECT CAST(LIST(TRIM(RDB$FIELD_NAME), ' ') AS VARCHAR(800)) FROM (SELECT RDB$FIELD_NAME "
                      "FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NIEOBECNOSCI' ORDER BY RDB$FIELD_NAME)"),
              (V{"ANGAZ DNI_KAL KLUCZ KLUCZDZIECKA KOD_CHOROBY KOD_CHOROBY_1 KOD_CHOROBY_2 KONIEC MIESIACE "
                 "NA_ZADANIE OSOBA OTRZYMANO POCZATEK PROCENT STAWKA TYP UTWORZONO UTWORZYL WPORTALU ZL_BREAKS "
                 "ZMIENIAL ZMIENIANO"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "NIEOBECNOSCI_OSOBA_ANGAZ"), (V{"OSOBA", "ANGAZ", "POCZATEK"}));
    // The 1 after a name means NOT NULL. The six columns marked so are the same six that form the
    // primary key checked next.
    EXPECT_EQ(Rows(c, "SELECT TRIM(F.RDB$FIELD_NAME), COALESCE(F.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS F "
                      "WHERE F.RDB$RELATION_NAME = 'CZAS_PRACY' ORDER BY 1"),
              (V{"ANGAZ|1", "DATA|1", "GODZ_NAL|0", "GODZ_RZ|0", "OSOBA|1", "RODZAJ_NIEOBECNOSCI|1", "TYP_DYZURU|1",
                 "UTWORZONO|0", "UTWORZYL|0", "ZAKLAD|1", "ZMIENIAL|0", "ZMIENIANO|0"}));
    EXPECT_EQ(qel::test::PrimaryKey(c, "CZAS_PRACY"),
              (V{"DATA", "OSOBA", "ANGAZ", "ZAKLAD", "TYP_DYZURU", "RODZAJ_NIEOBECNOSCI"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "GODZ_PRACY_OSOBA_ANGAZ_DATA"), (V{"OSOBA", "ANGAZ", "DATA_OD"}));
}

TEST(NieobecnosciUpgrade, StoredAbsencesStayWithTheirDaysAndTheSummaryTableComes)
{
    // The script is found by a text inside it, not by its file name; an empty result means that no
    // script contains it.
    const std::string script = qel::test::UpdaterScriptContaining("NIEOBECNOSCI_OSOBA_ANGAZ");
    ASSERT_FALSE(script.empty());
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "nieobecnosci-upgrade.fdb").string();
    Connection c(o);
    // The order is the point of the test: build the database from the earlier scripts, store the
    // absences, and only then add the script. Rows stored after it would not show what it does to
    // existing data.
    const fs::path folder = qel::test::ScriptsBefore("skrypty-nieobecnosci", script);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    Exec(c, "INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
            "(1, 7, NULL, 'UW', '2027-05-10', '2027-05-14')");
    Exec(c, "INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
            "(2, 7, 3, 'CH', '2027-05-20', '2027-05-20')");

    qel::test::AddScript(folder, script);
    // The result counts the scripts run, and only the added one was outstanding.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    ExpectColumns(c);
    // Days count both ends, so 10 to 14 May gives 5 and a single day gives 1. The brackets tell an
    // empty disease code from a NULL one, which would make the whole expression NULL.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL, '[' || KOD_CHOROBY || ']' "
                      "FROM NIEOBECNOSCI ORDER BY KLUCZ"),
              (V{"1|7|0|UW|2027-05-10|2027-05-14|5|[]", "2|7|3|CH|2027-05-20|2027-05-20|1|[]"}));
}

TEST(NieobecnosciUpgrade, AFreshDatabaseHasTheSameColumns)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectColumns(db.Db());
}

} // namespace
