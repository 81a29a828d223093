/*
 * Checks the helpers that turn user input into SQL. List items and search words must leave as
 * parameters, with only placeholders in the SQL text, so the tests look at both halves of an
 * SqlFragment. Column names and identifiers become part of the statement itself, so they are
 * checked against a strict form and refused with Error. Dates and string literals are compared as
 * finished text.
 */
#include "QelSqlText.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Returns the parameters as strings in placeholder order, so a whole fragment can be compared with
// one vector.
std::vector<std::string> Texts(const SqlFragment& f)
{
    std::vector<std::string> out;
    for (const auto& v : f.params) out.push_back(v.AsString());
    return out;
}

} // namespace

TEST(SqlText, DateTexts)
{
    struct Case { TDateTime value; const char* date; const char* dateTime; };
    // A TDateTime counts days from 30 December 1899 with the time as a fraction, which is why 0 is
    // that date and EncodeTime can simply be added. Day, hour, minute and second are not padded,
    // while the year has four digits and the milliseconds three: 14:05:00.005 becomes 14:5:0:005.
    const Case cases[] = {
        {0, "30-Dec-1899", "30-Dec-1899 0:0:0:000"},
        {EncodeDate(2022, 3, 5), "5-Mar-2022", "5-Mar-2022 0:0:0:000"},
        {EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999), "31-Dec-2024", "31-Dec-2024 23:59:59:999"},
        {EncodeDate(2024, 1, 10) + EncodeTime(14, 5, 0, 5), "10-Jan-2024", "10-Jan-2024 14:5:0:005"},
        {EncodeDate(987, 6, 1), "1-Jun-0987", "1-Jun-0987 0:0:0:000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlDateText(c.value), c.date);
        EXPECT_EQ(SqlDateTimeText(c.value), c.dateTime);
    }
}

TEST(SqlText, InListUsesPlaceholdersForQuotedValues)
{
    struct Case { const char* list; const char* sep; const char* sql; std::vector<std::string> values; };
    const Case cases[] = {
        {"A;B;C", ";", "(?, ?, ?)", {"A", "B", "C"}},
        {";A;B", ";", "(?, ?)", {"A", "B"}},          // leading separator skipped
        {"A;;B;", ";", "(?, ?)", {"A", "B"}},         // empty items skipped
        {"O'Brien", ";", "(?)", {"O'Brien"}},
        {"x') OR 1=1 --", ",", "(?)", {"x') OR 1=1 --"}},
        {" a , b ", ",", "(?, ?)", {" a ", " b "}},   // values kept as written
        {"", ";", "", {}},
        {";", ";", "", {}},
    };
    for (const auto& c : cases) {
        // False means the items are text. A list with no items gives an empty fragment instead of
        // "()", so the caller must leave the condition out.
        const SqlFragment f = SqlInList(c.list, false, c.sep);
        EXPECT_EQ(f.sql, c.sql) << c.list;
        EXPECT_EQ(Texts(f), c.values) << c.list;
        EXPECT_EQ(f.sql.find('\''), std::string::npos) << c.list;
    }
}

TEST(SqlText, PlainInListAcceptsIntegersOnly)
{
    // True means integers: blanks around an item are dropped, unlike in text lists, and the values
    // are bound as Integer.
    const SqlFragment f = SqlInList(",12, -3,4", true, ",");
    EXPECT_EQ(f.sql, "(?, ?, ?)");
    ASSERT_EQ(f.params.size(), 3u);
    EXPECT_EQ(f.params[0].Kind(), VariantKind::Integer);
    EXPECT_EQ(f.params[0].AsInteger(), 12);
    EXPECT_EQ(f.params[1].AsInteger(), -3);
    EXPECT_EQ(f.params[2].AsInteger(), 4);

    // One bad item refuses the whole list. "1;2" is a single item because the separator is a
    // comma, "-" has no digits, and the twenty-digit number exceeds the 64-bit range.
    const char* refused[] = {"1,2 OR 1=1", "1;2", "1.5", "0x10", "--1", "1e3", "12345678901234567890", "-"};
    for (const char* list : refused) EXPECT_THROW(SqlInList(list, true, ","), Error) << list;
    EXPECT_TRUE(SqlInList("", true, ",").sql.empty());
}

TEST(SqlText, LikeAnyEscapesWildcardsIntoParameters)
{
    struct Case { const char* text; std::vector<std::string> values; };
    // The text is split at the separator and each word is wrapped in % signs. Wildcards and
    // backslashes typed by the user are escaped first, so 50%_off becomes 50\%\_off and matches
    // literally.
    const Case cases[] = {
        {"kow", {"%kow%"}},
        {"  kow   jan ", {"%kow%", "%jan%"}},
        {"50%_off", {"%50\\%\\_off%"}},
        {"a\\b", {"%a\\\\b%"}},
        {"O'Brien", {"%O'Brien%"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const SqlFragment f = SqlLikeAny(c.text, "P.NAZWISKO", " ");
        EXPECT_EQ(Texts(f), c.values) << c.text;
        EXPECT_EQ(f.sql.find("O'Brien"), std::string::npos);
        // The % signs belong in the parameters; one in the SQL would mean that search text had
        // leaked into the statement.
        EXPECT_EQ(f.sql.find("%"), std::string::npos) << f.sql;
        EXPECT_EQ(f.sql.find("kow"), std::string::npos) << f.sql;
    }
    // Each word gets its own LIKE with its own ESCAPE clause. The brackets keep the ORs together
    // when the caller adds further conditions with AND.
    EXPECT_EQ(SqlLikeAny("a;b", "NAZWA", ";").sql,
              "(NAZWA LIKE ? ESCAPE '\\' OR NAZWA LIKE ? ESCAPE '\\')");
    EXPECT_EQ(SqlLikeAny("", "NAZWA", ";").sql, "");
}

TEST(SqlText, LikeAnyRefusesAColumnThatIsNotAName)
{
    const char* bad[] = {"", "1COL", "NAZWA OR 1=1", "NAZWA--", "\"X\"", "N;DROP", "A B", "NAZWĄ"};
    for (const char* column : bad) EXPECT_THROW(SqlLikeAny("x", column, " "), Error) << column;
    // A table alias before a dot is accepted here, as are $ and a leading underscore.
    const char* good[] = {"NAZWA", "_x", "P.NAZWISKO", "RDB$RELATION_NAME"};
    for (const char* column : good) EXPECT_NO_THROW(SqlLikeAny("x", column, " ")) << column;
}

TEST(SqlText, IdentifiersAreValidatedBeforeQuoting)
{
    struct Case { std::string name; bool valid; };
    // The limit is 63 characters. $ may appear inside a name but not first, and a dot is refused,
    // so a qualified name has to be quoted part by part.
    const Case cases[] = {
        {"PACJENCI", true}, {"pacjenci_2", true}, {"_X", true}, {"GEN$KLUCZ", true},
        {std::string(63, 'A'), true}, {std::string(64, 'A'), false},
        {"", false}, {"2X", false}, {"$X", false}, {"A.B", false}, {"A B", false},
        {"X\"; DROP TABLE Y; --", false}, {"ŁÓDŹ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidSqlIdentifier(c.name), c.valid) << c.name;
        if (c.valid) EXPECT_NO_THROW(QuoteSqlIdentifier(c.name)) << c.name;
        else EXPECT_THROW(QuoteSqlIdentifier(c.name), Error) << c.name;
    }
    // The name is put in upper case before quoting, because quoted identifiers are case-sensitive.
    EXPECT_EQ(QuoteSqlIdentifier("Pacjenci"), "\"PACJENCI\"");
}

TEST(SqlText, StringLiteralDoublesEveryApostrophe)
{
    struct Case { const char* text; const char* literal; };
    // Two apostrophes double to four and the enclosing pair makes six.
    const Case cases[] = {
        {"", "''"}, {"haslo", "'haslo'"}, {"O'Brien", "'O''Brien'"},
        {"'; DROP USER SYSDBA; --", "'''; DROP USER SYSDBA; --'"}, {"''", "''''''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SqlStringLiteral(c.text), c.literal) << c.text;
}
