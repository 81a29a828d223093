// The definitions' tables as the upgrade leaves them: a database made before
// holds the rows of the small tables and keeps them; the definitions' and
// lines' columns, the automata table and the indexes come.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Used both as the limit for the scripts copied first and as the name of the one script added
// afterwards, so the two steps of the upgrade test cannot drift apart.
constexpr const char* kSkrypt = "B17_64_65.sql";

// Commits each statement separately, so later reads and the upgrade see it. When the statement
// throws, the commit is never reached, which the duplicate-key check relies on.
void Exec(Connection& c, const std::string& sql)
{
    Transaction t(c);
    ExecuteSql(t, sql, {});
    t.Commit();
}

// Flattens each row to one string, with "|" between values and "-" for NULL, so whole results
// compare as lists. A stored "-" would look the same as NULL, so test data should avoid it.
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
    rs.Close();
    t.Commit();
    return rows;
}

// Name, type code and character length of each column.
std::vector<std::string> Columns(Connection& c, const std::string& table)
{
    // Sorting by name makes the result independent of the order in which columns were added, so an
    // upgraded table and a newly created one can match. Columns without a character length show 0,
    // as in "KLUCZ|8|0".
    return Rows(c, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                   "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "WHERE RF.RDB$RELATION_NAME = '" +
                       table + "' ORDER BY 1");
}

// Keeps the columns in index order, so a swapped pair fails the comparison. A missing index gives
// an empty list, not an error.
std::vector<std::string> IndexColumns(Connection& c, const std::string& index)
{
    return Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = '" + index +
                       "' ORDER BY RDB$FIELD_POSITION");
}

// Both tests use this one list of expectations, which holds the upgraded and the fresh database to
// the same form. It also inserts rows, so it can run only once per database: a second call would
// repeat key 1 of 2026 and throw.
void ExpectDefinitionsForm(Connection& c)
{
    EXPECT_EQ(Columns(c, "DEFINICJEDOKKSIEGOWYCH"),
              (std::vector<std::string>{
                  "AUTOMATPK|8|0",        "BEZWYKSIEGOWANIA|37|1", "CZERWONY_VAT|37|1",  "DANE|261|0",
                  "DOTYCZY|8|0",          "DOTYCZY_DRK|8|0",       "DOTYCZY_URK|8|0",    "DOTYCZY_VAT|8|0",
                  "KLASYFIKACJA1|8|0",    "KLASYFIKACJA2|8|0",     "KLASYFIKACJA3|8|0",  "KLUCZ|8|0",
                  "KLUCZE|37|100",        "KLUCZE_DRK|37|100",     "KLUCZE_URK|37|100",  "KLUCZE_VAT|37|100",
                  "LP|8|0",               "NAZWA|37|120",          "ODEJMOWAC_VAT|37|1", "PODMIOT_FINANSOWY|8|0",
                  "PODRODZAJ|37|5",       "RODZAJ|37|5",           "ROK|8|0",            "STRONA|37|1",
                  "SZABLON|37|100",       "TYP|37|1",              "TYPDOTYCZY|37|1",    "TYPDOTYCZY_DRK|37|1",
                  "TYPDOTYCZY_URK|37|1",  "TYPDOTYCZY_VAT|37|1",   "UTWORZONO|35|0",     "UTWORZYL|8|0",
                  "WYMAGANE1|37|1",       "WYMAGANE2|37|1",        "WYMAGANE3|37|1",     "ZAKLAD|8|0",
                  "ZALICZKI|37|100",      "ZMIENIAL|8|0",          "ZMIENIANO|35|0"}));
    EXPECT_EQ(Columns(c, "POZDEFINICJIDOKKSIEGOWYCH"),
              (std::vector<std::string>{"DANE|261|0", "DEFINICJA|8|0", "DOTYCZY|8|0", "IDENT|37|20", "KLUCZ|8|0",
                                        "KLUCZE|37|100", "LP|8|0", "OPERACJA|37|10", "OPIS|37|120",
                                        "PODMIOT_FINANSOWY|8|0", "ROK|8|0", "STRONA|37|1", "SZABLON|37|100",
                                        "TYPDOTYCZY|37|1", "TYPPOZYCJI|37|1", "ZAKLAD|8|0"}));
    EXPECT_EQ(Columns(c, "AUTOMATYPK"),
              (std::vector<std::string>{"KLUCZ|8|0", "NAZWA|37|120", "PODMIOT_FINANSOWY|8|0", "ROK|8|0"}));
    EXPECT_EQ(IndexColumns(c, "DEFINICJEDOKKSIEG_ROK"),
              (std::vector<std::string>{"ROK", "TYP", "PODMIOT_FINANSOWY"}));
    EXPECT_EQ(IndexColumns(c, "DEFINICJEDOKKSIEG_AUTOMAT"), (std::vector<std::string>{"AUTOMATPK", "LP"}));
    EXPECT_EQ(IndexColumns(c, "POZDEFINICJIDOKKSIEG_IDENT"),
              (std::vector<std::string>{"DEFINICJA", "ROK", "IDENT", "LP"}));
    // One automaton per key and year.
    Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (1, 2026, 'Koszty')");
    Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (1, 2027, 'Koszty')");
    // Key 1 was accepted for both 2026 and 2027, so the key alone is not unique. Here only the
    // name differs from the stored 2027 row, and the insert has to fail.
    EXPECT_THROW(Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (1, 2027, 'Inne')"), std::exception);
}

} // namespace

TEST(DefinicjeUpgrade, TheStandInRowsStayAndTheDefinitionsFormComes)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "definicje.fdb").string();
    Connection c(o);
    const fs::path folder = fs::path(qel::test::PrivateTempDir()) / "skrypty-definicji";
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(qel::test::UpdaterScriptFolder())) {
        const std::string name = e.path().filename().string();
        // Leaves out the tested script and the "B17_" scripts sorting after it, so the database
        // stops just before it. The comparison is textual: "B17_63_64.sql" is copied,
        // "B17_64_65.sql" is not.
        if (e.is_regular_file() && !(name.rfind("B17_", 0) == 0 && name >= kSkrypt))
            fs::copy_file(e.path(), folder / name);
    }
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // These rows go in before the tested script runs, using only columns that exist at that point.
    // The line refers to definition 5 of 2026, and the text with a line break shows whether DANE
    // survives unchanged.
    Exec(c, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, TYPDOTYCZY, DOTYCZY, DANE) "
            "VALUES (5, 2026, 'K', 'KR', 'Raport kasowy', 'K', 2, '[Domyslne]\r\nNumeracjaRoczna=T')");
    Exec(c, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY) "
            "VALUES (1, 5, 2026, 1, ';000100;', 'K', 2)");

    fs::copy_file(fs::path(qel::test::UpdaterScriptFolder()) / kSkrypt, folder / kSkrypt);
    // Exactly one script was added to the folder, so the count has to be 1; another number would
    // mean that earlier scripts ran again or that the new one was passed over.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // The old values have to come back as written, while ZAKLAD, which the insert did not fill,
    // reads "-" for NULL.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK, TYP, RODZAJ, NAZWA, TYPDOTYCZY, DOTYCZY, DANE, ZAKLAD FROM "
                      "DEFINICJEDOKKSIEGOWYCH"),
              (std::vector<std::string>{"5|2026|K|KR|Raport kasowy|K|2|[Domyslne]\r\nNumeracjaRoczna=T|-"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, DEFINICJA, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, IDENT FROM "
                      "POZDEFINICJIDOKKSIEGOWYCH"),
              (std::vector<std::string>{"1|5|2026|1|;000100;|K|2|-"}));
    ExpectDefinitionsForm(c);
}

// Starts from a newly made database instead of an upgraded one, so a column or index that reaches
// only one of the two paths is noticed.
TEST(DefinicjeUpgrade, AFreshDatabaseHasTheSameForm)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectDefinitionsForm(db.Db());
}
