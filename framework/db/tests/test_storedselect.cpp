// A SELECT kept in the database (a computed auxiliary record and the like)
// runs only when it is one plain read: the whole-statement checks and the
// binding of its ":name" parameters.
#include "QelErrors.h"
#include "QelSqlCheck.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// One statement and the exact text SqlSelectProblem must return for it. The name becomes part of
// the test's name, so it may hold only letters, digits and underscores and must be unique in the
// list.
struct SelectCase {
    const char* name;
    std::string select;
    std::string problem;   // empty: the statement may run
};

// The user tables of a small database (the catalogue gives them in upper case).
const SqlConditionScope kTables{{"ZAKLADY", "OSOBY", "EWIDENCJAPOMOCNICZA"}};

// Needs no database: the check works on the text and the list of tables alone.
class StoredSelectCheck : public ::testing::TestWithParam<SelectCase> {};

TEST_P(StoredSelectCheck, AcceptsOnePlainReadOnly)
{
    // The whole message is compared, so a statement refused for the wrong reason fails as well.
    // When a statement breaks several rules, the expected text also fixes which one is reported.
    EXPECT_EQ(SqlSelectProblem(GetParam().select, kTables), GetParam().problem);
}

// Expected for whatever does not begin with SELECT. That takes in blank text, a query starting
// with WITH and even a SELECT wrapped in parentheses, although the engine could read from the last
// two.
const std::string kNotSelect = "Zapytanie SQL musi być jednym poleceniem SELECT";
// The character follows the colon. A semicolon is refused even as the last character, and "?" is
// refused because values are bound to ":name" parameters only. Inside a literal a semicolon is
// plain text: in 'x''; DELETE FROM OSOBY' the doubled quote keeps the literal open to its end.
const std::string kBadChar = "Zapytanie SQL zawiera niedozwolony znak: ";
// The word that caused the refusal follows: FOR UPDATE is reported as UPDATE and WITH LOCK as
// WITH. WITH is not refused everywhere, since STARTING WITH 'A' has to pass.
const std::string kBadWord = "Zapytanie SQL zawiera niedozwolone słowo: ";
// The name found where a table should stand follows. Nothing follows when the text ends after
// FROM, and "(" follows for a derived table. A procedure with arguments, DAJ_POBYT(1), is treated
// as an unlisted table. The check also reaches tables after a comma, after JOIN and inside
// subqueries.
const std::string kTable = "Zapytanie SQL czyta tabelę spoza listy dozwolonych: ";
// COUNT and SUM pass, while a function stored in the database is refused by name. RDB$SET_CONTEXT
// gets the same message although it belongs to the engine, because calling it changes state.
const std::string kFunction = "Zapytanie SQL wywołuje funkcję spoza listy wbudowanych: ";
// GEN_ID is written like a function call but must get this message and not the one about
// functions. The other form is reported as the whole phrase NEXT VALUE FOR.
const std::string kSequence = "Zapytanie SQL nie może używać sekwencji: ";
const std::string kUnbalanced = "Zapytanie SQL ma niezrównoważone nawiasy";

// The accepted cases come first, then the refusals grouped by reason. MonthlyWithParameters writes
// EwidencjaPomocnicza in mixed case and passes against the upper-case list, so table names are
// compared without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredSelectCheck,
    ::testing::Values(
        // What a computed record is written as.
        SelectCase{"UnitAndValue", "SELECT KLUCZ, 5 FROM ZAKLADY", ""},
        SelectCase{"MonthlyWithParameters",
                   "select zaklad, sum(ilosc) from EwidencjaPomocnicza\nwhere rok = :rok and miesiac between :od "
                   "and :do\ngroup by zaklad order by 1",
                   ""},
        SelectCase{"JoinsAndAliases",
                   "SELECT Z.KLUCZ, COUNT(O.KLUCZ) FROM ZAKLADY Z LEFT JOIN OSOBY O ON O.ZAKLAD = Z.KLUCZ "
                   "GROUP BY Z.KLUCZ HAVING COUNT(O.KLUCZ) > 0",
                   ""},
        SelectCase{"CommaJoinAndSubquery",
                   "SELECT FIRST 10 DISTINCT Z.KLUCZ, (SELECT COUNT(*) FROM OSOBY O WHERE O.ZAKLAD = Z.KLUCZ) "
                   "FROM ZAKLADY Z, EWIDENCJAPOMOCNICZA E WHERE E.ZAKLAD = Z.KLUCZ AND Z.NAZWA STARTING WITH 'A'",
                   ""},
        SelectCase{"WordsInsideLiteral", "SELECT KLUCZ, 1 FROM ZAKLADY WHERE NAZWA = 'x''; DELETE FROM OSOBY'", ""},
        SelectCase{"DatesAsParameters", "SELECT ZAKLAD, COUNT(*) FROM OSOBY WHERE DATA >= :OD AND DATA < :DO "
                                        "GROUP BY ZAKLAD ROWS 100",
                   ""},
        // Not one SELECT.
        SelectCase{"Empty", "  ", kNotSelect},
        SelectCase{"Delete", "DELETE FROM OSOBY", kNotSelect},
        SelectCase{"Update", "update ZAKLADY set NAZWA = ''", kNotSelect},
        SelectCase{"ExecuteProcedure", "EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM", kNotSelect},
        SelectCase{"ExecuteBlock", "EXECUTE BLOCK RETURNS (A INTEGER) AS BEGIN SUSPEND END", kNotSelect},
        SelectCase{"CommonTableExpression", "WITH X AS (SELECT KLUCZ FROM ZAKLADY) SELECT KLUCZ, 1 FROM X",
                   kNotSelect},
        SelectCase{"Parenthesised", "(SELECT KLUCZ, 1 FROM ZAKLADY)", kNotSelect},
        SelectCase{"SecondStatement", "SELECT KLUCZ, 1 FROM ZAKLADY; DELETE FROM OSOBY", kBadChar + ";"},
        SelectCase{"TrailingSemicolon", "SELECT KLUCZ, 1 FROM ZAKLADY;", kBadChar + ";"},
        SelectCase{"PositionalMark", "SELECT KLUCZ, 1 FROM ZAKLADY WHERE KLUCZ = ?", kBadChar + "?"},
        SelectCase{"Comment", "SELECT KLUCZ, 1 FROM ZAKLADY -- x", "Zapytanie SQL nie może zawierać komentarzy"},
        SelectCase{"Union", "SELECT KLUCZ, 1 FROM ZAKLADY UNION SELECT KLUCZ, 2 FROM OSOBY", kBadWord + "UNION"},
        SelectCase{"Into", "SELECT KLUCZ INTO :X FROM ZAKLADY", kBadWord + "INTO"},
        SelectCase{"ForUpdate", "SELECT KLUCZ, 1 FROM ZAKLADY FOR UPDATE", kBadWord + "UPDATE"},
        SelectCase{"WithLock", "SELECT KLUCZ, 1 FROM ZAKLADY WITH LOCK", kBadWord + "WITH"},
        SelectCase{"ClosesTooEarly", "SELECT KLUCZ, 1 FROM ZAKLADY)", kUnbalanced},
        // What it may read.
        SelectCase{"SystemTable", "SELECT 1, RDB$RELATION_NAME FROM RDB$RELATIONS", kTable + "RDB$RELATIONS"},
        SelectCase{"MonitoringInSubquery",
                   "SELECT KLUCZ, (SELECT COUNT(*) FROM MON$ATTACHMENTS) FROM ZAKLADY", kTable + "MON$ATTACHMENTS"},
        SelectCase{"JoinedSystemTable", "SELECT Z.KLUCZ, 1 FROM ZAKLADY Z JOIN SEC$USERS U ON 1 = 1",
                   kTable + "SEC$USERS"},
        SelectCase{"UnlistedTable", "SELECT KLUCZ, 1 FROM ZAKLADY, HASLA", kTable + "HASLA"},
        SelectCase{"ProcedureWithArguments", "SELECT * FROM DAJ_POBYT(1)", kTable + "DAJ_POBYT"},
        SelectCase{"NoTableAfterFrom", "SELECT KLUCZ, 1 FROM", kTable},
        SelectCase{"DerivedTable", "SELECT * FROM (SELECT KLUCZ FROM ZAKLADY) X", kTable + "("},
        // What has effects even when it only reads.
        SelectCase{"Sequence", "SELECT GEN_ID(G_KLUCZ, 1), 1 FROM ZAKLADY", kSequence + "GEN_ID"},
        SelectCase{"NextValue", "SELECT NEXT VALUE FOR G_KLUCZ, 1 FROM ZAKLADY", kSequence + "NEXT VALUE FOR"},
        SelectCase{"ContextWrite", "SELECT RDB$SET_CONTEXT('USER_SESSION', 'A', 'B'), 1 FROM ZAKLADY",
                   kFunction + "RDB$SET_CONTEXT"},
        SelectCase{"StoredFunction", "SELECT KLUCZ, LICZ_ETATY(KLUCZ) FROM ZAKLADY", kFunction + "LICZ_ETATY"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three values serve four placeholders. The names are numbered rok, od, do, and the later :ROK is
// the same name as :rok, so it takes 2024 again. The ':od' inside quotes is a literal and must
// stay as written.
TEST(StoredSelectValues, NamesBecomePlaceholdersInOrderOfFirstAppearance)
{
    const SqlFragment q = SqlSelectWithValues(
        "SELECT ZAKLAD, SUM(ILOSC) FROM EWIDENCJAPOMOCNICZA WHERE ROK = :rok AND MIESIAC BETWEEN :od AND :do "
        "AND (ROK > :ROK OR NAZWA = ':od')",
        {Variant(2024), Variant(1), Variant(3)}, kTables);
    EXPECT_EQ(q.sql, "SELECT ZAKLAD, SUM(ILOSC) FROM EWIDENCJAPOMOCNICZA WHERE ROK = ? AND MIESIAC BETWEEN ? AND ? "
                     "AND (ROK > ? OR NAZWA = ':od')");
    // One parameter for each "?", not for each name, because the engine binds by position. ASSERT
    // stops the test before the indexing below could run past the end.
    ASSERT_EQ(q.params.size(), 4u);
    EXPECT_EQ(q.params[0].AsInteger(), 2024);
    EXPECT_EQ(q.params[1].AsInteger(), 1);
    EXPECT_EQ(q.params[2].AsInteger(), 3);
    EXPECT_EQ(q.params[3].AsInteger(), 2024) << "a repeated name takes its first value";
}

// The number of values must equal the number of different names. Too few and too many both raise,
// with both counts in the message.
TEST(StoredSelectValues, ACountThatDiffersOrARefusedStatementRaises)
{
    struct Case {
        const char* select;
        std::vector<Variant> values;
        std::string message;
    } cases[] = {
        {"SELECT KLUCZ, 1 FROM ZAKLADY WHERE KLUCZ = :K", {},
         "Zapytanie SQL ma inną liczbę parametrów (1) niż podanych wartości (0)"},
        {"SELECT KLUCZ, 1 FROM ZAKLADY", {Variant(1)},
         "Zapytanie SQL ma inną liczbę parametrów (0) niż podanych wartości (1)"},
    };
    for (const Case& c : cases) {
        try {
            SqlSelectWithValues(c.select, c.values, kTables);
            // Reached only when nothing was raised. An exception of a type other than Error is not
            // caught here and fails the test too.
            ADD_FAILURE() << c.select;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    try {
        // The counts agree here, none and none, so the error can come only from the check of the
        // statement. Its message must be the one SqlSelectProblem gives.
        SqlSelectWithValues("SELECT KLUCZ, 1 FROM ZAKLADY; COMMIT", {}, kTables);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kBadChar + ";");
    }
}

TEST(StoredSelectValues, ConditionsKeepTheirOwnMessages)
{
    // A condition is checked by a different function, and its messages start with "Warunek SQL"
    // where those of a whole statement start with "Zapytanie SQL".
    EXPECT_EQ(SqlConditionProblem("1=1; COMMIT"), "Warunek SQL zawiera niedozwolony znak: ;");
    // ZAKLADY is a listed table, so the refusal is about where SELECT stands and not about what it
    // reads.
    EXPECT_EQ(SqlConditionProblem("SELECT 1 FROM ZAKLADY", kTables),
              "Warunek SQL może zawierać SELECT tylko jako podzapytanie w nawiasach");
}

} // namespace
