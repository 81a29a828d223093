// The chart of accounts' and the document definitions' tables as the
// upgrades leave them: a database made before holds the rows of the small
// tables of the deletion test and keeps them; the chart's columns, key,
// indexes and key procedure come, and the tables the document symbols read
// are there; the definitions' and lines' columns, the automata table and
// their indexes come; the expressions' columns, key procedure, unique
// identifier, argument links and expression tables come; the tables and
// columns the generated dictionaries read come where missing, and a table
// or column already there keeps its form and rows.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace qel;
using qel::test::Exec;
using qel::test::IndexColumns;
using qel::test::PrimaryKey;
using qel::test::Rows;
namespace fs = std::filesystem;

namespace {

// Each name is used twice in its test: ScriptsBefore gets it to build the folder for the older
// state, and AddScript then puts that same script into the folder for the second upgrade.
constexpr const char* kSkrypt = "B17_63_64.sql";
constexpr const char* kSkryptDefinicji = "B17_66_67.sql";
constexpr const char* kSkryptWyrazen = "B17_68_69.sql";
constexpr const char* kSkryptSlownikow = "B17_79_80.sql";

// Name, type code, character length and required flag of each column.
std::vector<std::string> Columns(Connection& c, const std::string& table)
{
    // Rows joins a row's values with '|' and writes NULL as '-', so NAZWA|37|120|0 is a nullable
    // VARCHAR(120). Firebird's type codes here are 8 INTEGER, 27 DOUBLE PRECISION, 35 TIMESTAMP,
    // 37 VARCHAR and 261 BLOB. Types without a character length give 0 through COALESCE. Sorting
    // by name makes the result independent of column position, which may differ between an
    // upgraded and a fresh table. The table name must be in upper case, as the catalogue stores
    // it.
    return Rows(c, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                   "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                   "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '" +
                       table + "' ORDER BY 1");
}

// What every main database has after the upgrade, old or fresh.
void ExpectChartForm(Connection& c)
{
    // The whole list is compared, so a column added to this table, dropped from it or changed in
    // length fails here until the list follows. New entries go in at their alphabetical place.
    EXPECT_EQ(Columns(c, "SKLADNIKIKONT"),
              (std::vector<std::string>{"BILANS|37|1|0", "DOTYCZY|8|0|0", "KLUCZ|8|0|1", "NADRZEDNY|8|0|0",
                                        "NAZWA|37|120|0", "PODMIOT_FINANSOWY|8|0|0", "RODZAJ|37|1|0", "ROK|8|0|1",
                                        "SYMBOL|37|20|0", "TYP|37|1|0", "TYPPOZYCJI|37|1|0", "UTWORZONO|35|0|0",
                                        "UTWORZYL|8|0|0", "ZMIENIAL|8|0|0", "ZMIENIANO|35|0|0"}));
    // The order of the names counts as well: the year leads the key, and Firebird uses a compound
    // index from its leading columns on, so a search by ROK alone can still use it.
    EXPECT_EQ(PrimaryKey(c, "SKLADNIKIKONT"), (std::vector<std::string>{"ROK", "KLUCZ"}));
    EXPECT_EQ(IndexColumns(c, "SKLADNIKIKONT_ROK"), (std::vector<std::string>{"ROK", "PODMIOT_FINANSOWY", "TYP"}));
    EXPECT_EQ(IndexColumns(c, "SKLADNIKIKONT_NADRZEDNY"), (std::vector<std::string>{"NADRZEDNY"}));
    EXPECT_EQ(Columns(c, "WYKAZKONT"), (std::vector<std::string>{"PODMIOT_FINANSOWY|8|0|0", "ROK|8|0|0"}));
    EXPECT_EQ(Columns(c, "DEDARERE"), (std::vector<std::string>{"KLUCZ|8|0|1", "NUMER|37|20|0", "TYP|37|1|0"}));
    // The asset documents' table grows with its own subsystem; these two stay.
    std::vector<std::string> dokumentySrodkow;
    // rfind with position 0 matches only at the start of the text, and the '|' closes the name:
    // "KLUCZ|" takes KLUCZ|8|0|1 but would pass over a column such as KLUCZE|37|100|0. The kept
    // entries stay in name order because Columns sorts them.
    for (const std::string& kolumna : Columns(c, "DOKUMENTYSRODKOW"))
        if (kolumna.rfind("KLUCZ|", 0) == 0 || kolumna.rfind("NR_DOKUM|", 0) == 0)
            dokumentySrodkow.push_back(kolumna);
    EXPECT_EQ(dokumentySrodkow, (std::vector<std::string>{"KLUCZ|8|0|1", "NR_DOKUM|37|20|0"}));
    // So does the standing contracts' register table.
    std::vector<std::string> definicjeUmow;
    // The same prefix test; IDENT comes before KLUCZ in the expected list because of the sorting,
    // not because of the order of the conditions.
    for (const std::string& kolumna : Columns(c, "DEFINICJEUMOWSTALYCH"))
        if (kolumna.rfind("KLUCZ|", 0) == 0 || kolumna.rfind("IDENT|", 0) == 0)
            definicjeUmow.push_back(kolumna);
    EXPECT_EQ(definicjeUmow, (std::vector<std::string>{"IDENT|37|20|0", "KLUCZ|8|0|1"}));
    // Column names are unique within a table, so the count is 1 when the column is there and 0
    // when it or the table is missing. Its type is left to ExpectDefinitionsForm.
    EXPECT_EQ(Rows(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DEFINICJEDOKKSIEGOWYCH' "
                      "AND RDB$FIELD_NAME = 'PODMIOT_FINANSOWY'"),
              (std::vector<std::string>{"1"}));
    // The same key in the next year is a row of its own; twice in one year it is refused.
    Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ) VALUES (900, 2026, 'P', 'S')");
    Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ) VALUES (900, 2027, 'P', 'S')");
    // TYP differs from the row stored before, so only the pair (2027, 900) repeats. The two
    // inserts above use the same columns and succeed, which ties the refusal to the key and not to
    // the statement.
    EXPECT_THROW(Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ) VALUES (900, 2027, 'K', 'S')"),
                 std::exception);
    // A row written without a year (the deletion test's) gets year 0.
    Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, RODZAJ, DOTYCZY) VALUES (901, 'K', 2)");
    // ROK is required and part of the primary key, so an insert that leaves it out depends on the
    // column's default. Without a default of 0 the insert itself would fail before this query.
    EXPECT_EQ(Rows(c, "SELECT ROK FROM SKLADNIKIKONT WHERE KLUCZ = 901"), (std::vector<std::string>{"0"}));
}

// The definitions, their lines and the automata, old database or fresh.
// rok: the year column as it stands then (required once the lines are
// keyed by year).
void ExpectDefinitionsForm(Connection& c, const std::string& rok = "ROK|8|0|0")
{
    // KLUCZ and ROK alone are required; the other columns must accept NULL, since definitions
    // stored earlier have no values for those that the upgrade adds.
    EXPECT_EQ(Columns(c, "DEFINICJEDOKKSIEGOWYCH"),
              (std::vector<std::string>{
                  "AUTOMATPK|8|0|0",        "BEZWYKSIEGOWANIA|37|1|0", "CZERWONY_VAT|37|1|0",  "DANE|261|0|0",
                  "DOTYCZY|8|0|0",          "DOTYCZY_DRK|8|0|0",       "DOTYCZY_URK|8|0|0",    "DOTYCZY_VAT|8|0|0",
                  "KLASYFIKACJA1|8|0|0",    "KLASYFIKACJA2|8|0|0",     "KLASYFIKACJA3|8|0|0",  "KLUCZ|8|0|1",
                  "KLUCZE|37|100|0",        "KLUCZE_DRK|37|100|0",     "KLUCZE_URK|37|100|0",  "KLUCZE_VAT|37|100|0",
                  "LP|8|0|0",               "NAZWA|37|120|0",          "ODEJMOWAC_VAT|37|1|0", "PODMIOT_FINANSOWY|8|0|0",
                  "PODRODZAJ|37|5|0",       "RODZAJ|37|5|0",           "ROK|8|0|1",            "STRONA|37|1|0",
                  "SZABLON|37|100|0",       "TYP|37|1|0",              "TYPDOTYCZY|37|1|0",    "TYPDOTYCZY_DRK|37|1|0",
                  "TYPDOTYCZY_URK|37|1|0",  "TYPDOTYCZY_VAT|37|1|0",   "UTWORZONO|35|0|0",     "UTWORZYL|8|0|0",
                  "WYMAGANE1|37|1|0",       "WYMAGANE2|37|1|0",        "WYMAGANE3|37|1|0",     "ZAKLAD|8|0|0",
                  "ZALICZKI|37|100|0",      "ZMIENIAL|8|0|0",          "ZMIENIANO|35|0|0"}));
    // rok is a complete entry in the form Columns returns, not just a flag. It stands between
    // PODMIOT_FINANSOWY and STRONA because the list is sorted by name.
    EXPECT_EQ(Columns(c, "POZDEFINICJIDOKKSIEGOWYCH"),
              (std::vector<std::string>{"DANE|261|0|0", "DEFINICJA|8|0|0", "DOTYCZY|8|0|0", "IDENT|37|20|0", "KLUCZ|8|0|1",
                                        "KLUCZE|37|100|0", "LP|8|0|0", "OPERACJA|37|10|0", "OPIS|37|120|0",
                                        "PODMIOT_FINANSOWY|8|0|0", rok, "STRONA|37|1|0", "SZABLON|37|100|0",
                                        "TYPDOTYCZY|37|1|0", "TYPPOZYCJI|37|1|0", "ZAKLAD|8|0|0"}));
    EXPECT_EQ(Columns(c, "AUTOMATYPK"),
              (std::vector<std::string>{"KLUCZ|8|0|1", "NAZWA|37|120|0", "PODMIOT_FINANSOWY|8|0|0", "ROK|8|0|1"}));
    EXPECT_EQ(IndexColumns(c, "DEFINICJEDOKKSIEG_ROK"),
              (std::vector<std::string>{"ROK", "TYP", "PODMIOT_FINANSOWY"}));
    // With AUTOMATPK first and LP second, the definitions of one automaton lie together in the
    // index and in LP order; swapping the two would lose that.
    EXPECT_EQ(IndexColumns(c, "DEFINICJEDOKKSIEG_AUTOMAT"), (std::vector<std::string>{"AUTOMATPK", "LP"}));
    EXPECT_EQ(IndexColumns(c, "POZDEFINICJIDOKKSIEG_IDENT"),
              (std::vector<std::string>{"DEFINICJA", "ROK", "IDENT", "LP"}));
    // One automaton per key and year.
    Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (1, 2026, 'Koszty')");
    Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (1, 2027, 'Koszty')");
    // The name differs from the stored 'Koszty', yet the row is refused: the pair (1, 2027)
    // decides, and NAZWA has no part in uniqueness.
    EXPECT_THROW(Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (1, 2027, 'Inne')"), std::exception);
}

// The expressions' table, their argument links and the expression tables.
void ExpectExpressionsForm(Connection& c, const std::string& rok = "ROK|8|0|0")
{
    // The list has OPERACJA and no OPR, so an OPR column left over from the older table would fail
    // the comparison. rok falls between RODZAJ_VAT and ROZL_VAT by name.
    EXPECT_EQ(Columns(c, "WYRAZENIA"),
              (std::vector<std::string>{
                  "DOTYCZY|8|0|0",      "EWIDENCJA|37|5|0",   "IDENT|37|30|0",      "KLUCZ|8|0|1",
                  "KLUCZE|37|106|0",    "KON_OKRESU|37|3|0",  "NAZWA|37|50|0",      "OPERACJA|37|5|0",
                  "POCZ_OKRESU|37|3|0", "PODMIOT_FINANSOWY|8|0|0", "REJESTRY|37|250|0", "RODZAJ_VAT|37|1|0",
                  rok,          "ROZL_VAT|37|25|0",   "STRONA|37|3|0",      "SZABLON|37|250|0",
                  "TYPDOTYCZY|37|1|0",  "UTWORZONO|35|0|0",   "UTWORZYL|8|0|0",     "WIERSZVAT7|37|2|0",
                  "WSPOLCZYNNIK|27|0|0", "ZAOKRAGLENIE|8|0|0", "ZMIENIAL|8|0|0",     "ZMIENIANO|35|0|0"}));
    // The index is computed from an expression, so its source text is compared, character for
    // character, after the unique flag 1. COALESCE makes a NULL entity count as 0; without it the
    // concatenation would be NULL and such rows would escape the check. The '|' keeps the parts
    // apart: entity 1 with '2X' and entity 12 with 'X' would otherwise both give 202612X.
    EXPECT_EQ(Rows(c, "SELECT RDB$UNIQUE_FLAG, TRIM(RDB$EXPRESSION_SOURCE) FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                      "'WYRAZENIA_IDENT'"),
              (std::vector<std::string>{
                  "1|(IIF(IDENT IS NULL, NULL, ROK || '|' || COALESCE(PODMIOT_FINANSOWY, 0) || '|' || IDENT))"}));
    EXPECT_EQ(Columns(c, "ARGUMENTY"),
              (std::vector<std::string>{"ARGUMENT|8|0|1", "LP|8|0|0", "PODMIOT_FINANSOWY|8|0|0", "ROK|8|0|1",
                                        "UTWORZONO|35|0|0", "UTWORZYL|8|0|0", "WYRAZENIE|8|0|1", "ZNAK|37|1|0"}));
    // An expression can name the same argument once per year; the same pair in another year is a
    // separate link.
    EXPECT_EQ(PrimaryKey(c, "ARGUMENTY"), (std::vector<std::string>{"ROK", "WYRAZENIE", "ARGUMENT"}));
    // This index serves the opposite direction, from an argument to the expressions using it. The
    // primary key has WYRAZENIE before ARGUMENT and so cannot narrow such a search beyond the
    // year.
    EXPECT_EQ(IndexColumns(c, "ARGUMENTY_ARGUMENT"), (std::vector<std::string>{"ROK", "ARGUMENT"}));
    EXPECT_EQ(PrimaryKey(c, "POZYCJETABLICWYRAZEN"), (std::vector<std::string>{"KLUCZ", "LP"}));
    // Only the number of columns is compared here, not their names or types. The u suffix keeps
    // both sides unsigned, as size() returns an unsigned value.
    EXPECT_EQ(Columns(c, "POZYCJETABLICWYRAZEN").size(), 12u);
    // One identifier per year and entity; rows without one stay outside.
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (900, 2026, 0, 'X')");
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (901, 2027, 0, 'X')");
    // The index values so far are 2026|0|X, 2027|0|X and now 2026|4|X: all differ, although the
    // identifier is the same.
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (902, 2026, 4, 'X')");
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, OPERACJA) VALUES (903, 2026, 0, '$KU')");
    // This row and the one before have no IDENT, so the expression is NULL for both. Firebird lets
    // a unique index hold many NULLs, and neither insert is refused.
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, OPERACJA) VALUES (904, 2026, 0, '$PRZ')");
    // KLUCZ 905 is unused, so the collision comes from the identifier alone: the row yields
    // 2026|0|X, the value row 900 already has.
    EXPECT_THROW(Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (905, 2026, 0, 'X')"),
                 std::exception);
}

} // namespace

TEST(WyrazeniaUpgrade, TheStandInRowsStayUnderTheExpressionsColumns)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "wyrazenia.fdb").string();
    Connection c(o);
    const fs::path folder = qel::test::ScriptsBefore("skrypty-wyrazen", kSkryptWyrazen);
    CreateDatabaseWithScript(c, folder.string(), false);
    // This first upgrade has to come before the rows are stored: it brings the database to the
    // older state, and leaves the script added later as the one still to run when the second
    // upgrade is expected to return 1.
    UpgradeDatabase(c, folder.string());
    // The deletion test's row (no year, no entity) and a stored expression.
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'M', 4)");
    // The values are chosen to show conversion: an identifier in lower case with spaces around it,
    // a NULL entity, and a value in OPR, a column the upgraded table no longer has.
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, OPR, TYPDOTYCZY, DOTYCZY) VALUES "
            "(12, 2026, NULL, ' koszty ', 'x', 'K', 5)");

    qel::test::AddScript(folder, kSkryptWyrazen);
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // Row 1 keeps its missing year and identifier, while its entity becomes 0. In row 12 ' koszty
    // ' becomes KOSZTY, trimmed and in upper case, and the NULL entity becomes 0. The 'x' from OPR
    // is not carried into OPERACJA, which reads NULL.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, TYPDOTYCZY, DOTYCZY, OPERACJA FROM WYRAZENIA "
                      "ORDER BY KLUCZ"),
              (std::vector<std::string>{"1|-|0|-|M|4|-", "12|2026|0|KOSZTY|K|5|-"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ FROM DAJ_WYRAZENIA"), (std::vector<std::string>{"13"}));
    // Called with the default, nullable ROK, which row 1 with its NULL year needs. It comes last
    // because it stores rows of its own, which would show up in the query of the whole table
    // above.
    ExpectExpressionsForm(c);
}

TEST(WyrazeniaUpgrade, AFreshDatabaseHasTheSameForm)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    // The yearly copy keys the expressions by year.
    ExpectExpressionsForm(db.Db(), "ROK|8|0|1");
    // The form check has just stored keys 900 to 904, yet the procedure returns 1: the next key is
    // not worked out from the highest key in the table at the time of the call.
    EXPECT_EQ(Rows(db.Db(), "SELECT KLUCZ FROM DAJ_WYRAZENIA"), (std::vector<std::string>{"1"}));
}

TEST(SkladnikiKontUpgrade, TheStandInRowsStayAndTheChartsFormComes)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "plan.fdb").string();
    Connection c(o);
    const fs::path folder = qel::test::ScriptsBefore("skrypty-planu", kSkrypt);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // The small table's rows: one without a year, two with.
    Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, RODZAJ, DOTYCZY, SYMBOL, NAZWA) VALUES (1, 'K', 2, NULL, NULL)");
    // This symbol is exactly 20 characters long, the full width of SYMBOL after the upgrade, so a
    // narrower column could not hold it unchanged.
    Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, RODZAJ, DOTYCZY, SYMBOL, NAZWA) VALUES (7, 2025, 'S', NULL, "
            "'201-01-0001-ABCDEFGH', 'Rozrachunki z odbiorcami krajowymi i zagranicznymi')");
    Exec(c, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, RODZAJ, DOTYCZY) VALUES (40, 2026, 'C', 12)");

    qel::test::AddScript(folder, kSkrypt);
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // Row 1, stored without a year, must read 0, since a primary key column cannot be NULL. The
    // years 2025 and 2026 stay as they were stored, and so do the symbol and name in full.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK, RODZAJ, DOTYCZY, SYMBOL, NAZWA FROM SKLADNIKIKONT ORDER BY KLUCZ"),
              (std::vector<std::string>{"1|0|K|2|-|-",
                                        "7|2025|S|-|201-01-0001-ABCDEFGH|Rozrachunki z odbiorcami krajowymi i "
                                        "zagranicznymi",
                                        "40|2026|C|12|-|-"}));
    // The key procedure draws above the keys there.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ FROM DAJ_SKLADNIKIKONT"), (std::vector<std::string>{"41"}));
    // This stores keys 900 and 901, so it has to follow the comparison of all rows above.
    ExpectChartForm(c);
}

TEST(SkladnikiKontUpgrade, AFreshDatabaseHasTheSameForm)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectChartForm(db.Db());
    // Keys 900 and 901 are in the table by now, but a database that began empty still draws 1. In
    // the upgraded one the start was 41, one above the stored 40.
    EXPECT_EQ(Rows(db.Db(), "SELECT KLUCZ FROM DAJ_SKLADNIKIKONT"), (std::vector<std::string>{"1"}));
}

TEST(DefinicjeUpgrade, TheStandInRowsStayAndTheDefinitionsFormComes)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "definicje.fdb").string();
    Connection c(o);
    const fs::path folder = qel::test::ScriptsBefore("skrypty-definicji", kSkryptDefinicji);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // The compiler turns \r\n into a real line break inside the SQL literal, so the blob holds two
    // lines. The query after the upgrade expects the same bytes back.
    Exec(c, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, TYPDOTYCZY, DOTYCZY, DANE) "
            "VALUES (5, 2026, 'K', 'KR', 'Raport kasowy', 'K', 2, '[Domyslne]\r\nNumeracjaRoczna=T')");
    // DEFINICJA 5 points to the definition just stored. IDENT is left out, so the line must come
    // through the upgrade with a NULL there.
    Exec(c, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY) "
            "VALUES (1, 5, 2026, 1, ';000100;', 'K', 2)");

    qel::test::AddScript(folder, kSkryptDefinicji);
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK, TYP, RODZAJ, NAZWA, TYPDOTYCZY, DOTYCZY, DANE, ZAKLAD FROM "
                      "DEFINICJEDOKKSIEGOWYCH"),
              (std::vector<std::string>{"5|2026|K|KR|Raport kasowy|K|2|[Domyslne]\r\nNumeracjaRoczna=T|-"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, DEFINICJA, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, IDENT FROM "
                      "POZDEFINICJIDOKKSIEGOWYCH"),
              (std::vector<std::string>{"1|5|2026|1|;000100;|K|2|-"}));
    // The lines' ROK is still nullable after this script, hence the default argument; the fresh
    // database passes the required form instead.
    ExpectDefinitionsForm(c);
}

TEST(DefinicjeUpgrade, AFreshDatabaseHasTheSameForm)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    // The yearly copy keys the definition lines by year.
    ExpectDefinitionsForm(db.Db(), "ROK|8|0|1");
}

namespace {

// Each column the generated dictionaries read, by table.
void ExpectDictionaryColumns(Connection& c)
{
    // The names in each inner list must be in alphabetical order, because they are compared
    // directly with a query sorted by name. A new column put at the end out of order would fail
    // even when the table has it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> czytane = {
        {"DEF_ANGAZY", {"KLUCZ", "NAZWA"}},
        {"DEF_LIST_PLAC", {"KLUCZ", "NAZWA", "WERSJA"}},
        {"ELEM_DEF_LISTY_PLAC", {"IDENT", "NAZWA"}},
        {"ELEM_ANGAZY", {"IDENT", "NAZWA"}},
        {"ELEM_KART_PRACY", {"IDENT", "NAZWA"}},
        {"PARAMETRY_PLACOWE", {"IDENT", "NAZWA"}},
        {"RODZAJE_DODATKOW", {"IDENT", "NAZWA", "TYP"}},
        {"RODZAJE_POTRACEN", {"IDENT", "NAZWA", "TYP", "WERSJA"}},
        {"RODZAJE_KURSOW", {"IDENT", "NAZWA"}},
        {"RODZAJE_BADAN", {"IDENT", "NAZWA"}},
        {"TABLICEWYRAZEN", {"KLUCZ", "NAZWA", "PODMIOT_FINANSOWY"}},
        {"OSIEDLA", {"IDENT", "KLUCZ", "NAZWA"}},
        {"BUDOWLE", {"ADRDOM", "ADRMIEJSCOWOSC", "ADRULICA", "IDENT", "KLUCZ", "NIERUCHOMOSC"}},
        {"POMIESZCZENIA", {"BUDOWLA", "KLUCZ", "RODZAJ_WLASNOSCI"}},
        {"INNE_OPLATY_CZYNSZU", {"IDENT", "KLUCZ", "NAZWA"}},
        {"POJEMNIKI_NA_SMIECI", {"KLUCZ", "NAZWA", "RODZAJ"}},
        {"DEFINICJEKASYBANKU", {"ID", "KLUCZ", "NAZWA", "PODMIOT_FINANSOWY", "TYP"}},
        {"DOKUMENTYPOZACZYNSZOWE", {"ID", "NAZWA", "RODZAJ", "TYP"}},
        {"NIERUCHOMOSCI", {"ADRDOM", "ADRMIEJSCOWOSC", "ADRULICA", "IDENT", "KLUCZ", "OSIEDLE", "WSPOLNOTA"}},
        {"GRAFIK", {"INDYWIDUALNY", "KLUCZ", "NAZWA"}},
        {"DEFEWIDENCJIPOMOCNICZEJ", {"AKTYWNA", "IDENT", "NAZWA"}},
        {"SLOWNIKI_PLACOWE", {"IDENT", "INNY", "NAZWA", "TYP"}},
        {"RODZAJE_NIEOBECNOSCI", {"IDENT", "NAZWA", "RODZAJ"}},
        {"FIRMY", {"BANK", "KLUCZ", "KONTO"}},
    };
    for (const auto& [tabela, kolumny] : czytane) {
        std::string lista;
        // Builds the quoted list for IN, for example 'KLUCZ', 'NAZWA'. A table needs at least one
        // column here, as an empty IN () is not valid SQL.
        for (const std::string& k : kolumny)
            lista += (lista.empty() ? "'" : ", '") + k + "'";
        // The IN filter passes over columns that are not listed, so a wider table still matches. A
        // missing column shortens the result and a missing table gives no rows, and either one
        // fails. The table name is added to the message because all tables share this one check.
        EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + tabela +
                              "' AND RDB$FIELD_NAME IN (" + lista + ") ORDER BY 1"),
                  kolumny)
            << tabela;
    }
}

} // namespace

TEST(SlownikiUpgrade, ATableOfTheProductLinesKeepsItsFormAndRows)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "slowniki.fdb").string();
    Connection c(o);
    const fs::path folder = qel::test::ScriptsBefore("skrypty-slownikow", kSkryptSlownikow);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // The housing product line's estates, wider than the dictionaries read,
    // and a work schedule stored before its individual mark existed.
    Exec(c, "CREATE TABLE OSIEDLA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(80), KOD VARCHAR(5))");
    // The table made here has KOD, which the dictionaries do not read, and lacks IDENT, which they
    // do, so the upgrade meets a table that is both wider and incomplete.
    Exec(c, "INSERT INTO OSIEDLA (KLUCZ, NAZWA, KOD) VALUES (1, 'Osiedle Stare', 'K1')");
    Exec(c, "INSERT INTO GRAFIK (KLUCZ, NAZWA) VALUES (4, 'Grafik zmianowy')");

    qel::test::AddScript(folder, kSkryptSlownikow);
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // IDENT is added, while KOD stays and NAZWA keeps its 80 characters instead of the 60 a fresh
    // database gets: the script fills gaps and does not rebuild the table.
    EXPECT_EQ(Columns(c, "OSIEDLA"),
              (std::vector<std::string>{"IDENT|37|10|0", "KLUCZ|8|0|1", "KOD|37|5|0", "NAZWA|37|80|0"}));
    // The added column is NULL in the row stored before, and the other values are unchanged.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, IDENT, NAZWA, KOD FROM OSIEDLA"),
              (std::vector<std::string>{"1|-|Osiedle Stare|K1"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, NAZWA, INDYWIDUALNY FROM GRAFIK"),
              (std::vector<std::string>{"4|Grafik zmianowy|-"}));
    ExpectDictionaryColumns(c);
}

TEST(SlownikiUpgrade, AFreshDatabaseHasTheTablesRead)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectDictionaryColumns(db.Db());
    // Here the script makes the table itself, so there is no KOD and NAZWA has 60 characters.
    // ExpectDictionaryColumns looks at names only, so the types are checked separately.
    EXPECT_EQ(Columns(db.Db(), "OSIEDLA"), (std::vector<std::string>{"IDENT|37|10|0", "KLUCZ|8|0|1", "NAZWA|37|60|0"}));
}
