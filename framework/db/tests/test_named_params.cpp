// ":name" parameters rewritten to "?" outside literals, quoted names and comments.
#include "QelFirebird.h"

#include <gtest/gtest.h>

using qel::RewriteNamedParameters;

namespace {

// A case pairs a source text with its rewritten form. names has one entry for each "?" left active
// in expectedSql, in order, so a repeated name appears again and a "?" that was positional from
// the start gives an empty string.
struct RewriteCase {
    const char* label;
    const char* sql;
    const char* expectedSql;
    std::vector<std::string> names;
};

class NamedParams : public ::testing::TestWithParam<RewriteCase> {};

} // namespace

// Text and names are compared separately, because values are bound by position: correct SQL with a
// misplaced name would still send a value to the wrong "?".
TEST_P(NamedParams, Rewrite)
{
    const RewriteCase& c = GetParam();
    const auto r = RewriteNamedParameters(c.sql);
    EXPECT_EQ(r.sql, c.expectedSql);
    EXPECT_EQ(r.names, c.names);
}

// The label becomes part of the test name, so it must be unique here and made of letters, digits
// or underscores. For "(:a,:b_2)||:c$d" a name runs through digits, "_" and "$" and stops at ","
// ")" or the end, while ":9" starts no name and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParams,
    ::testing::Values(
        RewriteCase{"Plain", "SELECT * FROM T WHERE ID = :id", "SELECT * FROM T WHERE ID = ?", {"id"}},
        RewriteCase{"Repeated", "WHERE A = :x OR B = :x AND C = :y", "WHERE A = ? OR B = ? AND C = ?", {"x", "x", "y"}},
        RewriteCase{"Positional", "VALUES (?, :a, ?)", "VALUES (?, ?, ?)", {"", "a", ""}},
        RewriteCase{"NameEndsAtPunctuation", "(:a,:b_2)||:c$d", "(?,?)||?", {"a", "b_2", "c$d"}},
        RewriteCase{"StringLiteral", "WHERE S = ':no' AND T = :yes", "WHERE S = ':no' AND T = ?", {"yes"}},
        RewriteCase{"DoubledQuoteInLiteral", "WHERE S = 'it''s :no ?' AND T = :yes",
                    "WHERE S = 'it''s :no ?' AND T = ?", {"yes"}},
        RewriteCase{"QuotedIdentifier", "SELECT \"a:b\" FROM \"T\"\"x:y\" WHERE I = :i",
                    "SELECT \"a:b\" FROM \"T\"\"x:y\" WHERE I = ?", {"i"}},
        RewriteCase{"LineComment", "SELECT 1 -- :no ?\nFROM T WHERE A = :a", "SELECT 1 -- :no ?\nFROM T WHERE A = ?", {"a"}},
        RewriteCase{"LineCommentAtEnd", "SELECT :a -- :no", "SELECT ? -- :no", {"a"}},
        RewriteCase{"BlockComment", "SELECT /* :no ? \n :no */ :a", "SELECT /* :no ? \n :no */ ?", {"a"}},
        RewriteCase{"UnclosedComment", "SELECT :a /* :no", "SELECT ? /* :no", {"a"}},
        RewriteCase{"UnclosedLiteral", "SELECT :a, ':no", "SELECT ?, ':no", {"a"}},
        RewriteCase{"AlternativeLiteral", "SELECT q'{it's :no}', Q'#:no#' FROM T WHERE A = :a",
                    "SELECT q'{it's :no}', Q'#:no#' FROM T WHERE A = ?", {"a"}},
        RewriteCase{"IdentifierEndingInQ", "SELECT seq':no' FROM T", "SELECT seq':no' FROM T", {}},
        RewriteCase{"ColonNotFollowedByName", "SELECT ':' || 'x', a : 1, :9", "SELECT ':' || 'x', a : 1, :9", {}},
        RewriteCase{"PolishTextAround", "UPDATE T SET S = 'zażółć :x' WHERE N = :nazwa",
                    "UPDATE T SET S = 'zażółć :x' WHERE N = ?", {"nazwa"}},
        RewriteCase{"Empty", "", "", {}}),
    [](const ::testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.label); });

// Names placed into SQL text by code.
TEST(SqlIdentifier, OnlyPlainNamesAreQuoted)
{
    // Names are raised to upper case before quoting, since a quoted name is case-sensitive in
    // Firebird: Osoby must become "OSOBY" to match a table created without quotes. 63 characters
    // is the longest name accepted.
    const std::vector<std::pair<std::string, std::string>> good = {
        {"Osoby", "\"OSOBY\""},
        {"GET_UNIQUE_KEY_GEN", "\"GET_UNIQUE_KEY_GEN\""},
        {"_x$1", "\"_X$1\""},
        {std::string(63, 'a'), "\"" + std::string(63, 'A') + "\""},
    };
    for (const auto& [name, quoted] : good) {
        EXPECT_TRUE(qel::IsSqlIdentifier(name)) << name;
        EXPECT_EQ(qel::QuoteIdentifier(name), quoted);
    }
    // The near misses of the accepted names: "$" in first place, a non-ASCII letter, 64 characters
    // instead of 63, and an empty name.
    const std::vector<std::string> bad = {
        "", "1abc", "$x", "a b", "a;DROP TABLE X", "a\"b", "a'b", "a-b", "a.b", "Łódź", "tab\t",
        std::string(64, 'a'), "x--", "x/*",
    };
    for (const auto& name : bad) {
        EXPECT_FALSE(qel::IsSqlIdentifier(name)) << name;
        // Quoting refuses a bad name with an exception and does not try to escape it, so a"b never
        // reaches the SQL text.
        EXPECT_THROW(qel::QuoteIdentifier(name), qel::Error) << name;
    }
}
