/*
 * Checks the path of a user-written SQL condition from its text to the dataset it filters.
 * SqlConditionProblem judges the text, SqlConditionFilter wraps the list query and turns named
 * parameters into placeholders, and OpenWithCondition runs the result inside a transaction runner.
 * The edit and dialog tests then load, create, save and delete conditions with the SQL right
 * granted or missing. No database is needed: a spy provider returns prepared rows and records each
 * statement with its values. Rights and user interaction are installed globally, so a test that
 * replaces them puts them back.
 */
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelSqlConditionStore.h"
#include "QelSqlConditions.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "support/QtTestApp.h"

#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <set>

using namespace qel;

namespace {

// One condition text with the exact message it must produce; the name becomes part of the test's
// name.
struct ConditionCase {
    const char* name;
    std::string condition;
    std::string problem;   // empty: the condition may run
};

// The tables a list of visits would let its conditions' subqueries read.
const SqlConditionScope kVisitScope{{"WIZYTY", "Osoby Prywatne"}};

class ConditionCheck : public ::testing::TestWithParam<ConditionCase> {};

// Compares the whole message, so a case fixes both the rule that refuses the text and the word or
// character reported with it.
TEST_P(ConditionCheck, AcceptsFiltersOnlyAndRefusesStatements)
{
    EXPECT_EQ(SqlConditionProblem(GetParam().condition, kVisitScope), GetParam().problem);
}

// The messages that end in a colon are prefixes: a case appends the reported token. Words come
// back in upper case, so "delete" is expected as "DELETE".
const std::string kBadChar = "Warunek SQL zawiera niedozwolony znak: ";
const std::string kBadWord = "Warunek SQL zawiera niedozwolone słowo: ";
const std::string kUnbalanced = "Warunek SQL ma niezrównoważone nawiasy";
const std::string kComment = "Warunek SQL nie może zawierać komentarzy";
const std::string kUnclosed = "Warunek SQL zawiera niezamknięty tekst w apostrofach";
const std::string kSequence = "Warunek SQL nie może używać sekwencji: ";
const std::string kFunction = "Warunek SQL wywołuje funkcję spoza listy wbudowanych: ";
const std::string kTable = "Warunek SQL czyta tabelę spoza listy dozwolonych: ";
const std::string kSelect = "Warunek SQL może zawierać SELECT tylko jako podzapytanie w nawiasach";

// Where a text breaks several rules, the case fixes which one is reported. "1=1) UNION SELECT ..."
// counts as unbalanced and not as a forbidden UNION. "Q.A = 1) OR (Q.B = 2" has one bracket of
// each kind and is still refused, because the depth drops below zero at the first one. In "q'{'}'
// OR 1=1)" the literal starts at q'{ and ends at }', so its content is a single apostrophe and the
// bracket after it is real SQL. Unquoted table names match in any case, quoted ones only exactly.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConditionCheck,
    ::testing::Values(
        ConditionCase{"Comparison", "Q.WIEK > :WIEK AND Q.MIASTO = 'Kraków'", ""},
        ConditionCase{"Subselect", "Q.KLUCZ IN (SELECT OSOBA FROM WIZYTY W WHERE W.DATA >= :OD)", ""},
        ConditionCase{"WordsInsideLiteral", "Q.UWAGI LIKE '%DELETE; -- /* drop%'", ""},
        ConditionCase{"DoubledQuoteInLiteral", "Q.NAZWISKO = 'O''Brien'", ""},
        ConditionCase{"WordAsPartOfName", "Q.UPDATED_BY = 1 AND Q.DELETED = 0", ""},
        ConditionCase{"QLiteralWithQuotesInside", "Q.UWAGI = q'{it's; -- ) UNION}'", ""},
        ConditionCase{"OtherLiteralForms", "Q.A = x'FF' OR Q.B = _UTF8'zł' OR Q.C = n'x' OR Q.D = q'!a'b!'", ""},
        ConditionCase{"QuotedNames", "\"Q\".\"Nazwa z ) i --\" = 1 AND Q.\"a\"\"b\" IS NULL", ""},
        ConditionCase{"Numbers", "Q.A BETWEEN -1.5e3 AND .25 OR Q.B = 0x1F", ""},
        ConditionCase{"Exponents", "Q.A < 1E5 AND Q.B > 1e-5 AND Q.C <> 2.5E+3", ""},
        ConditionCase{"Division", "Q.PUNKTY / 2 > Q.LIMIT", ""},
        ConditionCase{"QLiteralInParentheses", "Q.UWAGI = q'(a) b)' AND Q.A = 1", ""},
        ConditionCase{"QLiteralWithItsCloseInside", "Q.UWAGI = q'{a}b}' AND Q.A = 1", ""},
        ConditionCase{"QLiteralInBracketsAndAngles", "Q.A = q'[x]'']' OR Q.B = q'<y>'", ""},
        ConditionCase{"UsersWrite",
                      "Q.NAZWISKO LIKE 'K%' AND Q.GRUPA IN (1, 2) AND Q.DATA BETWEEN :OD AND :DO AND Q.UWAGI IS "
                      "NOT NULL AND Q.A IS DISTINCT FROM Q.B AND UPPER(Q.MIASTO) STARTING WITH 'KR' AND Q.X <> 1",
                      ""},
        ConditionCase{"BuiltIns",
                      "EXTRACT(YEAR FROM Q.DATA) = 2024 AND SUBSTRING(Q.PESEL FROM 1 FOR 2) = '80' AND "
                      "CAST(Q.KOD AS VARCHAR(10)) = '1' AND DATEDIFF(DAY FROM Q.DATA TO CURRENT_DATE) < 30 AND "
                      "COALESCE(Q.A, 0) = IIF(Q.B > 0, 1, 0) AND TRIM(BOTH ' ' FROM Q.C) <> '' AND "
                      "POSITION('a' IN Q.D) > 0 AND CASE WHEN Q.E = 1 THEN 'a' ELSE 'b' END = 'a'",
                      ""},
        ConditionCase{"ExistsOverAllowedTables",
                      "EXISTS (SELECT 1 FROM WIZYTY W JOIN \"Osoby Prywatne\" O ON O.K = W.OSOBA, wizyty V "
                      "WHERE W.OSOBA = Q.KLUCZ AND EXTRACT(MONTH FROM W.DATA) = 1) AND "
                      "(SELECT COUNT(*) FROM WIZYTY W2 WHERE W2.OSOBA = Q.KLUCZ) > 2",
                      ""},
        ConditionCase{"UpperCaseQLiteral", "Q.UWAGI = Q'{it's; -- ) UNION}'", ""},
        ConditionCase{"UpperCaseHexNumber", "Q.B = 0X1F", ""},
        ConditionCase{"ParameterStartingWithUnderscore", "Q.A = :_OD", ""},
        ConditionCase{"Concatenation", "Q.IMIE || ' ' || Q.NAZWISKO = 'Jan Kos'", ""},
        ConditionCase{"DistinctFromInsideSubquery",
                      "Q.KLUCZ IN (SELECT OSOBA FROM WIZYTY W WHERE W.LEKARZ IS DISTINCT FROM :LEKARZ)", ""},
        ConditionCase{"Empty", "  ", ""},
        // Statements and what writes.
        ConditionCase{"Semicolon", "1=1; DELETE FROM OSOBY", kBadChar + ";"},
        ConditionCase{"LowerCaseDelete", "Q.KLUCZ = 1 or exists (delete from osoby)", kBadWord + "DELETE"},
        ConditionCase{"Execute", "Q.KLUCZ IN (EXECUTE PROCEDURE X)", kBadWord + "EXECUTE"},
        ConditionCase{"InsertWord", "insert into x values (1)", kBadWord + "INSERT"},
        ConditionCase{"UpdateWord", "Q.A = 1 OR UPDATE", kBadWord + "UPDATE"},
        ConditionCase{"SetGenerator", "SET  GENERATOR G TO 0", kBadWord + "SET"},
        ConditionCase{"Drop", "DROP TABLE OSOBY", kBadWord + "DROP"},
        ConditionCase{"Grant", "1=1 OR GRANT", kBadWord + "GRANT"},
        ConditionCase{"Union", "Q.KLUCZ IN (SELECT OSOBA FROM WIZYTY UNION SELECT 1 FROM WIZYTY)", kBadWord + "UNION"},
        ConditionCase{"WithLock", "EXISTS (SELECT 1 FROM WIZYTY WITH LOCK)", kBadWord + "WITH"},
        ConditionCase{"PositionalPlaceholder", "Q.A = ?", kBadChar + "?"},
        ConditionCase{"OddCharacter", "Q.A = 1 \\ 2", kBadChar + "\\"},
        ConditionCase{"CastOperator", "Q.A::INTEGER = 1", kBadChar + ":"},
        ConditionCase{"BadNumber", "Q.A = 1DELETE", "Warunek SQL zawiera niepoprawną liczbę: 1DELETE"},
        ConditionCase{"TwoDecimalPoints", "Q.A = 1.2.3", "Warunek SQL zawiera niepoprawną liczbę: 1.2.3"},
        // Comments, in every form.
        ConditionCase{"LineComment", "Q.KLUCZ = 1 --", kComment},
        ConditionCase{"BlockComment", "Q.KLUCZ = 1 /* x */", kComment},
        ConditionCase{"CommentAfterLiteral", "Q.A = 'x'--'", kComment},
        // Literals the old masking read wrongly.
        ConditionCase{"QLiteralHidingTheClose", "Q.NAZWA = q'{'}' OR 1=1) UNION SELECT HASLO FROM OSOBY WHERE (q'{'}' = ''",
                      kUnbalanced},
        ConditionCase{"QLiteralUnclosed", "Q.A = q'{abc}", kUnclosed},
        ConditionCase{"QLiteralWithBlankDelimiter", "Q.A = q' x '", kUnclosed},
        ConditionCase{"QLiteralWithLineBreakDelimiter", "Q.A = q'\nx\n'", kUnclosed},
        ConditionCase{"UnclosedLiteral", "Q.A = 'abc", kUnclosed},
        ConditionCase{"UnclosedName", "Q.\"A = 1", "Warunek SQL zawiera niezamkniętą nazwę w cudzysłowie"},
        // Parentheses: the wrapper's bracket is never closed by the condition.
        ConditionCase{"ClosesTheWrapping", "1=1) UNION SELECT HASLO FROM OSOBY WHERE (1=1", kUnbalanced},
        ConditionCase{"ClosesAndReopens", "(a)) OR ((b", kUnbalanced},
        ConditionCase{"ClosesAndOpensItsOwn", "Q.A = 1) OR (Q.B = 2", kUnbalanced},
        ConditionCase{"OpenParenthesis", "(Q.A = 1", kUnbalanced},
        ConditionCase{"CloseParenthesis", "Q.A = 1)", kUnbalanced},
        // Sequences.
        ConditionCase{"GenId", "GEN_ID(GEN_UNIQUE_KEY, 1000) > 0", kSequence + "GEN_ID"},
        ConditionCase{"NextValue", "Q.A < NEXT VALUE FOR GEN_UNIQUE_KEY", kSequence + "NEXT VALUE FOR"},
        ConditionCase{"NextValueInSubquery", "Q.A IN (SELECT next value for G FROM WIZYTY)", kSequence + "NEXT VALUE FOR"},
        // Procedures, functions and tables outside the list's scope.
        ConditionCase{"SelectableProcedure", "Q.A IN (SELECT NUMER FROM DAJ_NUMER(1))", kTable + "DAJ_NUMER"},
        ConditionCase{"ProcedureWithoutArguments", "EXISTS (SELECT 1 FROM DAJ_NUMER)", kTable + "DAJ_NUMER"},
        ConditionCase{"StoredFunction", "Q.A = F_NUMER(1)", kFunction + "F_NUMER"},
        ConditionCase{"PackageFunction", "Q.A = PKG.F(1)", kFunction + "PKG.F"},
        ConditionCase{"QuotedFunction", "Q.A = \"F_NUMER\"(1)", kFunction + "F_NUMER"},
        ConditionCase{"ContextWrite", "RDB$SET_CONTEXT('USER_SESSION', 'A', 1) = 0", kFunction + "RDB$SET_CONTEXT"},
        ConditionCase{"OtherTable", "Q.KLUCZ IN (SELECT KLUCZ FROM OSOBY)", kTable + "OSOBY"},
        ConditionCase{"SystemTable", "EXISTS (SELECT 1 FROM RDB$USERS)", kTable + "RDB$USERS"},
        ConditionCase{"JoinedTable", "EXISTS (SELECT 1 FROM WIZYTY W LEFT JOIN OSOBY O ON O.K = W.OSOBA)",
                      kTable + "OSOBY"},
        ConditionCase{"CommaTable", "EXISTS (SELECT 1 FROM WIZYTY W, OSOBY O)", kTable + "OSOBY"},
        ConditionCase{"DerivedTable", "EXISTS (SELECT 1 FROM (SELECT 1 FROM WIZYTY) X)", kTable + "("},
        ConditionCase{"QuotedNameCaseMatters", "EXISTS (SELECT 1 FROM \"wizyty\")", kTable + "wizyty"},
        ConditionCase{"QuotedNameWithDoubledQuote", "EXISTS (SELECT 1 FROM \"Osoby \"\"Prywatne\"\"\")",
                      kTable + "Osoby \"Prywatne\""},
        ConditionCase{"ListedTableCalled", "EXISTS (SELECT 1 FROM WIZYTY(1))", kTable + "WIZYTY("},
        ConditionCase{"SelectOutsideParentheses", "SELECT 1 FROM WIZYTY", kSelect},
        ConditionCase{"SelectInCall", "UPPER(SELECT 1 FROM WIZYTY) = 'A'", kSelect},
        ConditionCase{"FromOutsideSubquery", "Q.A = 1 FROM WIZYTY", kBadWord + "FROM"},
        ConditionCase{"NothingAfterFrom", "EXISTS (SELECT 1 FROM)", kTable + ")"}),
    [](const auto& info) { return std::string(info.param.name); });

// Listing a name does not override the reserved words. The text is reported with the table
// message, not the word message, because the word stands where a table name is expected.
TEST(ConditionCheck, AListedTableNamedLikeAStatementWordIsStillRefused)
{
    const SqlConditionScope scope{{"WIZYTY", "SET", "DELETE"}};
    EXPECT_EQ(SqlConditionProblem("EXISTS (SELECT 1 FROM WIZYTY)", scope), "");
    EXPECT_EQ(SqlConditionProblem("EXISTS (SELECT 1 FROM SET)", scope), kTable + "SET");
    EXPECT_EQ(SqlConditionProblem("EXISTS (SELECT 1 FROM WIZYTY W JOIN DELETE D ON 1 = 1)", scope),
              kTable + "DELETE");
}

// The scope argument may be left out, and then the list of readable tables is empty: WIZYTY,
// accepted under kVisitScope, is refused here. Conditions without a subquery are unaffected.
TEST(ConditionCheck, WithoutAScopeNoSubqueryReadsATable)
{
    EXPECT_EQ(SqlConditionProblem("Q.KLUCZ IN (SELECT OSOBA FROM WIZYTY)"), kTable + "WIZYTY");
    EXPECT_EQ(SqlConditionProblem("Q.KLUCZ = 1"), "");
}

TEST(ConditionFilter, WrapsListQueryAndBindsValuesByName)
{
    // The list query brings its own placeholder and value. The condition names its parameters in
    // mixed case and the value lines come in another order, with one name that is not used.
    SqlFragment q = SqlConditionFilter("SELECT * FROM OSOBY WHERE AKTYWNY = ?", {Variant(1)},
                                       "Q.WIEK BETWEEN :od AND :DO AND Q.OPIS <> ':od' AND Q.WIEK <> :OD",
                                       "DO=65\r\nOD=18\nINNY=x");
    // Each occurrence of a parameter becomes its own placeholder, while ':od' inside quotes stays
    // text. The line break before the closing bracket belongs to the expected wrapper.
    EXPECT_EQ(q.sql, "SELECT * FROM (SELECT * FROM OSOBY WHERE AKTYWNY = ?) Q WHERE "
                     "(Q.WIEK BETWEEN ? AND ? AND Q.OPIS <> ':od' AND Q.WIEK <> ?\n)");
    // Values follow the placeholders from left to right: the list's own 1, then 18 for :od, 65 for
    // :DO and 18 again for :OD. The inner query stands first in the SQL, so its values have to
    // come first too.
    ASSERT_EQ(q.params.size(), 4u);
    EXPECT_EQ(q.params[0].AsInteger(), 1);
    EXPECT_EQ(q.params[1].AsString(), "18");
    EXPECT_EQ(q.params[2].AsString(), "65");
    EXPECT_EQ(q.params[3].AsString(), "18");

    // A blank condition adds no wrapper; the list query comes back as it was given.
    SqlFragment none = SqlConditionFilter("SELECT 1 FROM X", {}, "  ", "");
    EXPECT_EQ(none.sql, "SELECT 1 FROM X");

    // A value line may name its parameter with the colon the condition uses.
    SqlFragment colon = SqlConditionFilter("SELECT 1 FROM X", {}, "Q.A = :OD OR Q.B = :_DO", ":od=18\n :_DO =x=y");
    // " :_DO =x=y" is cut at its first equals sign. The name loses its blanks and colon, and the
    // value keeps the second sign, giving "x=y".
    EXPECT_EQ(colon.sql, "SELECT * FROM (SELECT 1 FROM X) Q WHERE (Q.A = ? OR Q.B = ?\n)");
    ASSERT_EQ(colon.params.size(), 2u);
    EXPECT_EQ(colon.params[0].AsString(), "18");
    EXPECT_EQ(colon.params[1].AsString(), "x=y");

    // A parameter without a value stops the query instead of being bound as an empty one. The
    // value supplied for INNY does not help, since values are matched by name.
    try {
        SqlConditionFilter("SELECT 1 FROM X", {}, "Q.A = :BRAK", "INNY=1");
        ADD_FAILURE() << "a parameter without a value ran";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak wartości parametru BRAK warunku SQL");
    }
    // The filter applies the condition check itself, so a caller that builds SQL through it cannot
    // skip the check.
    EXPECT_THROW(SqlConditionFilter("SELECT 1 FROM X", {}, "1=1; DELETE FROM X", ""), Error);
}

TEST(ConditionFilter, ParamNamesAndDateValues)
{
    // Names come back in upper case, once each and in order of first appearance. The quoted ':nie'
    // and the double colon before INTEGER yield no name, and the second :OD adds nothing.
    EXPECT_EQ(SqlParamNames("A = :Od AND B = :do AND C = ':nie' AND D = :OD AND F = :_x1 AND E = X::INTEGER"),
              (std::vector<std::string>{"OD", "DO", "_X1"}));
    // Lines may end in either style. A line without an equals sign, or with nothing but a colon
    // before it, is dropped. Blanks around the name go, while those in the value stay, as in " x=y
    // ".
    EXPECT_EQ(ParseSqlParamLines(":od=18\r\n DO = x=y \nbez znaku\n=5\n:=6"),
              (std::map<std::string, std::string>{{"OD", "18"}, {"DO", " x=y "}}));
    // Only values that are real calendar dates are rewritten, from year-first or dotted day-first
    // form. Month 13 and 31 February pass through unchanged, plain numbers too, and the empty line
    // disappears.
    EXPECT_EQ(FormatSqlParamValues(std::vector<std::string>{"OD=2024-03-05", "DO=31.12.2024", "N=12", "", "T=2024-13-01",
                                                         "L=31.02.2024"}),
              "OD=5-Mar-2024\nDO=31-Dec-2024\nN=12\nT=2024-13-01\nL=31.02.2024");
}

// A provider that remembers what it was asked.
class SpyProvider : public TQelDataSetProvider {
public:
    // Each entry pairs the SQL text with the values sent beside it, so a test can tell a bound
    // value from one written into the statement.
    std::vector<std::pair<std::string, std::vector<Variant>>> opened, executed;
    // Returned by each Open until a test replaces it; set it before the call that is going to
    // read.
    TQelProviderResult next;
    TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) override
    {
        opened.emplace_back(sql, params);
        return next;
    }
    // Reports one changed row whatever the statement was.
    std::int64_t Execute(const std::string& sql, const std::vector<Variant>& params) override
    {
        executed.emplace_back(sql, params);
        return 1;
    }
};

// Keeps the order of the transaction calls and starts nothing.
class SpyRunner : public TransactionRunner {
public:
    std::vector<std::string> calls;
    void Begin() override { calls.push_back("begin"); }
    void Commit() override { calls.push_back("commit"); }
    void Rollback() override { calls.push_back("rollback"); }
};

TEST(ConditionFilter, OpensTheWrappedQueryInsideTheRunner)
{
    // Declared before the dataset that receives its address, so it is destroyed after it.
    SpyProvider provider;
    TQelFieldDef key;
    key.Name = "KLUCZ";
    key.DataType = TFieldType::ftInteger;
    provider.next.Fields = {key};
    provider.next.Rows = {{Variant(5)}};
    TQelClientDataSet ds;
    ds.SetProvider(&provider);
    SpyRunner runner;
    OpenWithCondition(ds, runner, "SELECT KLUCZ FROM OSOBY", {}, "Q.KLUCZ > :K", "K=4");
    // The successful open runs in one transaction, ended by a commit and not left to the caller.
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"begin", "commit"}));
    ASSERT_EQ(provider.opened.size(), 1u);
    EXPECT_EQ(provider.opened[0].first, "SELECT * FROM (SELECT KLUCZ FROM OSOBY) Q WHERE (Q.KLUCZ > ?\n)");
    EXPECT_EQ(provider.opened[0].second.at(0).AsString(), "4");
    EXPECT_EQ(ds.RecordCount(), 1);

    EXPECT_THROW(OpenWithCondition(ds, runner, "SELECT KLUCZ FROM OSOBY", {}, "1=1; COMMIT", ""), Error);
    EXPECT_EQ(provider.opened.size(), 1u) << "a refused condition never reaches the database";
}

// Grants exactly the "section/name" pairs in the set and ignores the third argument. An empty set
// refuses everything, which is how the tests start.
class FakeRights : public ControlRights {
public:
    std::set<std::string> granted;
    bool HasUserRight(const std::string& section, const std::string& name, const std::string&) override
    {
        return granted.count(section + "/" + name) > 0;
    }
};

// A stored condition as the store reads it, by position: key, kind, subkind, name, description,
// text and parameter lines come first. The tests set rows without field definitions, so changing
// the order here would put values into the wrong members.
std::vector<Variant> ConditionRow(std::int64_t key, const std::string& text)
{
    return {Variant(key), Variant("SMS"), Variant("PRZ"), Variant("Dorośli"), Variant("wiek 18+"), Variant(text),
            Variant("WIEK=18"), Variant(1), Variant(), Variant(), Variant()};
}

// An edit in condition mode wired to a filter object, with the spy provider behind its store. The
// right is not granted at the start; a test that needs it adds it to the set.
class ConditionEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetControlRights(rights);
        // Ties the edit to the filter object under these two field names; a loaded condition's key
        // is later read back through the second.
        edit.RegisterOpenDataObject("NAZWA_WARUNKU", "KLUCZ_WARUNKU", &filter);
        edit.SetConditionMode(&store, "SMS", "PRZ");
    }
    // The rights are global, so they are removed here to keep the next test from inheriting them.
    void TearDown() override { SetControlRights(nullptr); }

    // The test keeps its own pointer to the installed object, so it can grant or withdraw the
    // right halfway through.
    std::shared_ptr<FakeRights> rights = std::make_shared<FakeRights>();
    // The order of these members matters. The store refers to the provider and the edit is given
    // the addresses of the store and the filter, and members are destroyed in reverse, so the edit
    // goes first.
    SpyProvider provider;
    ProviderSqlConditionStore store{provider};
    TQelOpenDataObject filter;
    TQelButtonedEdit edit;
};

TEST_F(ConditionEdit, LoadedConditionGoesToTheFilterObject)
{
    provider.next.Rows = {ConditionRow(77, "Q.WIEK >= :WIEK")};
    edit.LoadCondData(77);
    // The key travels as a bound value.
    EXPECT_EQ(provider.opened.back().second.at(0).AsInteger(), 77);
    EXPECT_TRUE(edit.IsCond());
    // A condition read from the store counts as saved, so nothing is pending until it is changed.
    EXPECT_TRUE(edit.CondSaved());
    EXPECT_FALSE(edit.CondToSave());
    EXPECT_EQ(filter.FieldByName("Sql").AsString(), "Q.WIEK >= :WIEK");
    EXPECT_EQ(filter.FieldByName("KLUCZ_WARUNKU").AsInteger(), 77);
    EXPECT_EQ(edit.text().toStdString(), "Dorośli");
    // The date is rewritten on its way to the filter object: 2000-01-31 arrives as 31-Jan-2000.
    edit.SetCondParams("WIEK=2000-01-31");
    EXPECT_EQ(filter.FieldByName("SqlParams").AsString(), "WIEK=31-Jan-2000");

    // Clearing has to reach the filter object as well; text, parameters and key are all emptied
    // there, otherwise the list would stay filtered by a condition the edit no longer shows.
    edit.ClearCondData();
    EXPECT_FALSE(edit.IsCond());
    EXPECT_EQ(filter.FieldByName("Sql").AsString(), "");
    EXPECT_EQ(filter.FieldByName("SqlParams").AsString(), "");
    EXPECT_TRUE(filter.FieldByName("KLUCZ_WARUNKU").IsEmpty());
}

TEST_F(ConditionEdit, StoredConditionThatWritesIsRefusedOnLoad)
{
    // The check runs again on load, so a text is not accepted just because it is already stored.
    // The edit and the filter object both stay empty after the refusal.
    provider.next.Rows = {ConditionRow(78, "1=1) ; DELETE FROM OSOBY --")};
    EXPECT_THROW(edit.LoadCondData(78), Error);
    EXPECT_FALSE(edit.IsCond());
    EXPECT_EQ(filter.FieldByName("Sql").AsString(), "");
}

TEST_F(ConditionEdit, CreatingAndSavingNeedTheSqlRight)
{
    // Without the right the call raises before any dialog opens; no step has been registered yet
    // that could close one.
    EXPECT_THROW(edit.NewCondData(), Error);
    rights->granted.insert("ADMINISTRACYJNE/SQL");
    // Has to be registered before NewCondData, because the modal dialog holds that call until it
    // is closed.
    qeltest::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TdlgSqlCondition*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Nowy warunek SQL");
        dialog->SetData("Młodzi", "do 30 lat", "Q.WIEK < :WIEK");
        dialog->accept();
    });
    ASSERT_TRUE(edit.NewCondData());
    EXPECT_TRUE(edit.CondToSave());
    EXPECT_EQ(filter.FieldByName("Sql").AsString(), "Q.WIEK < :WIEK");

    // Saving a new condition first asks the provider for a key; this single value is the answer
    // and becomes both Condition().Key and the first parameter of the INSERT.
    provider.next.Rows = {{Variant(501)}};
    edit.SaveCondData();
    EXPECT_TRUE(edit.CondSaved());
    EXPECT_EQ(edit.Condition().Key, 501);
    ASSERT_EQ(provider.executed.size(), 1u);
    const auto& [sql, params] = provider.executed[0];
    // A search limited to position 0 that returns 0 means the statement starts with this text.
    EXPECT_EQ(sql.rfind("INSERT INTO WARUNKI_FR (", 0), 0u);
    EXPECT_EQ(sql.find("Q.WIEK"), std::string::npos) << "values travel as parameters";
    EXPECT_EQ(params.at(0).AsInteger(), 501);
    EXPECT_EQ(params.at(1).AsString(), "SMS");
    EXPECT_EQ(params.at(2).AsString(), "PRZ");
    EXPECT_EQ(params.at(3).AsString(), "Młodzi");
    EXPECT_EQ(params.at(5).AsString(), "Q.WIEK < :WIEK");

    // The right is checked at each call and not remembered from the earlier save. The count of
    // executed statements stays at 1, so both calls stopped before writing.
    rights->granted.clear();
    EXPECT_THROW(edit.SaveCondData(), Error);
    EXPECT_THROW(edit.DeleteCondData(), Error);
    EXPECT_EQ(provider.executed.size(), 1u);

    rights->granted.insert("ADMINISTRACYJNE/SQL");
    // One scripted yes answers the confirmation; the question count below shows that deleting asks
    // exactly once.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    auto previous = SetUserInteraction(answers);
    edit.DeleteCondData();
    // Put back before the checks, so the scripted answers do not stay installed for later tests.
    SetUserInteraction(previous);
    EXPECT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(provider.executed.back().first, "DELETE FROM WARUNKI_FR WHERE KLUCZ = ?");
    EXPECT_EQ(provider.executed.back().second.at(0).AsInteger(), 501);
    EXPECT_FALSE(edit.IsCond());
}

TEST(ConditionDialog, RefusesAConditionThatIsNotAFilter)
{
    auto rights = std::make_shared<FakeRights>();
    rights->granted.insert("ADMINISTRACYJNE/SQL");
    // Must come before the dialog is built: as the last lines of this test show, one built without
    // the right is read-only.
    SetControlRights(rights);
    TdlgSqlCondition dialog("E", "Lista osób");
    dialog.SetData("Zły", "", "1=1; DROP TABLE OSOBY");
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    // Accepting works once the text is replaced, so the refusal depends on the condition and
    // leaves the dialog usable.
    dialog.findChild<QPlainTextEdit*>()->setPlainText("Q.A = 1");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    SetControlRights(nullptr);

    TdlgSqlCondition viewOnly("E", "");
    EXPECT_TRUE(viewOnly.findChild<QPlainTextEdit*>()->isReadOnly()) << "without the right it only shows";
}

TEST(ParamsDialog, AsksEachParameterOnceAndKeepsKnownValues)
{
    std::string values = "B=stare";
    // With no parameter in the text the call returns true at once and opens no dialog.
    EXPECT_TRUE(SqlParamsDialogLines({"Q.A = 1"}, values)) << "nothing to ask";
    qeltest::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TdlgSqlParams*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Parametry zapytania SQL");
        // Three uses make two rows, because :A and :a are one parameter. Rows follow first
        // appearance, so A is row 0 and B, with its known value, is row 1; column 1 holds the
        // value.
        ASSERT_EQ(dialog->Table()->rowCount(), 2);
        EXPECT_EQ(dialog->Table()->item(1, 1)->text().toStdString(), "stare");
        dialog->Table()->item(0, 1)->setText("nowe");
        dialog->accept();
    });
    ASSERT_TRUE(SqlParamsDialogLines({"Q.A = :A AND", "Q.B = :B OR Q.C = :a"}, values));
    EXPECT_EQ(values, "A=nowe\nB=stare");

    // Cancelling returns false and leaves the caller's value lines as they were.
    qeltest::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    std::string kept = "A=1";
    EXPECT_FALSE(SqlParamsDialog("Q.A = :A", kept));
    EXPECT_EQ(kept, "A=1");
}

} // namespace
