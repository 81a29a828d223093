// The working-time dictionary tables as the upgrade leaves them: the rows of
// the small tables made before stay, the dictionaries' columns come, and a
// fresh database has the same columns.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

using namespace qel;
using qel::test::Exec;
using qel::test::Rows;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// Every column the dictionaries read and write, by table.
void ExpectDictionaryColumns(Connection& c)
{
    // Tables and the columns within each stand in alphabetical order, because the result is
    // compared as one ordered list with a query sorted by table and then column. A new column has
    // to go in its sorted place. The comparison is exact, so an extra column in the database fails
    // as well as a missing one.
    const std::pair<const char*, const char*> tabele[] = {
        {"RODZAJE_NIEOBECNOSCI", "BIEZACY_MIESIAC DNI_FIRMA DNI_FIRMA_50 DNI_NIEPLATNE DNI_NIEPLATNE_DO GODZ_Z_KARTY "
                                 "IDENT MIESIACE NAZWA PROCENT RODZAJ TYP_DNI TYP_MIESIECY UTWORZONO UTWORZYL "
                                 "ZMIENIAL ZMIENIANO"},
        {"SLOWNIKI_PLACOWE", "IDENT INNY KOLOR NAZWA PLATNIK TYP UTWORZONO UTWORZYL ZMIENIAL ZMIENIANO"},
        {"SWIETA", "DATA NAZWA TYP UTWORZONO UTWORZYL ZMIENIAL ZMIENIANO"},
        {"TYPY_TYGODNIA", "KLUCZ NAZWA OD_DNIA TYP UTWORZONO UTWORZYL WARUNKI ZMIENIAL ZMIENIANO"}};
    V expected;
    for (const auto& [tabela, kolumny] : tabele) {
        std::istringstream in(kolumny);
        // Splits on whitespace, so each literal that continues on a further source line needs its
        // trailing space. Without it two names would fuse into one.
        for (std::string k; in >> k;)
            expected.push_back(std::string(tabela) + "|" + k);
    }
    // TRIM is needed because Firebird pads its system names with blanks.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                      "WHERE RDB$RELATION_NAME IN ('TYPY_TYGODNIA', 'SWIETA', 'SLOWNIKI_PLACOWE', "
                      "'RODZAJE_NIEOBECNOSCI') ORDER BY 1, 2"),
              expected);
}

TEST(SlownikiCzasuPracyUpgrade, TheSmallTablesRowsStayAndTheColumnsCome)
{
    // The script is found by a fragment of its text, so the test does not depend on a file name or
    // number. If that fragment changes, the assertion below stops the test before a database is
    // made.
    const std::string script = qel::test::UpdaterScriptContaining("'RODZAJE_NIEOBECNOSCI', 'DNI_FIRMA_50'");
    ASSERT_FALSE(script.empty());
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "slowniki.fdb").string();
    Connection c(o);
    const fs::path folder = qel::test::ScriptsBefore("skrypty-slownikow", script);
    // Brings the database to the state before the script under test. The inserts below may
    // therefore name just the columns that exist at that point.
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    Exec(c, "INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA) VALUES (7, 'Tydzień A')");
    Exec(c, "INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('2027-01-01', 'S', 'Nowy Rok')");
    Exec(c, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY, KOLOR, PLATNIK) "
            "VALUES ('TDZ', 'POR', 'Porada', 'E', 255, 'N')");
    Exec(c, "INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop', 'U.UWP')");

    qel::test::AddScript(folder, script);
    // One script was added since the last upgrade, so exactly one may run now.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    ExpectDictionaryColumns(c);
    // TYP and OD_DNIA were not given by the insert, and an unfilled column reads as "-".
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, NAZWA, TYP, OD_DNIA FROM TYPY_TYGODNIA"), (V{"7|Tydzień A|-|-"}));
    EXPECT_EQ(Rows(c, "SELECT CAST(DATA AS DATE), TYP, NAZWA, UTWORZYL FROM SWIETA"), (V{"2027-01-01|S|Nowy Rok|-"}));
    EXPECT_EQ(Rows(c, "SELECT TYP, IDENT, NAZWA, INNY, KOLOR, PLATNIK FROM SLOWNIKI_PLACOWE"),
              (V{"TDZ|POR|Porada|E|255|N"}));
    EXPECT_EQ(Rows(c, "SELECT IDENT, NAZWA, RODZAJ, TYP_DNI, MIESIACE FROM RODZAJE_NIEOBECNOSCI"),
              (V{"UW|Urlop|U.UWP|-|-"}));
}

TEST(SlownikiCzasuPracyUpgrade, AFreshDatabaseHasTheSameColumns)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    // The same expectation as after the upgrade, so both ways to a database must end in identical
    // columns.
    ExpectDictionaryColumns(db.Db());
}

} // namespace
