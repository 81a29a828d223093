/*
 * Runs textual filter conditions against a four-record table and checks either which records
 * remain or which error is raised. The fixture builds the table anew for each test,
 * QelSetFilterExpression applies a condition, and Passing walks the dataset to collect what the
 * filter lets through. Accepted conditions follow one another on the same dataset, each replacing
 * the last, until QelClearFilterExpression brings all the records back.
 */
#include "QelErrors.h"
#include "QelFilterExpression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// POLE3 is a text column holding numbers, one of them with a decimal comma, so comparisons with
// numbers depend on conversion.
class FilterExpression : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.AddField("POLE1", TFieldType::ftString, 10);
        ds.AddField("POLE2", TFieldType::ftString, 10);
        ds.AddField("POLE3", TFieldType::ftString, 10);
        ds.CreateDataSet();
        Add("abc", "xyz", "7");
        Add("abc", "y", "3");
        Add("def", "x1", "10");
        Add("ąb", "", "5,5");
        ds.First();
    }
    void Add(const char* a, const char* b, const char* c)
    {
        ds.Append();
        ds.Fields(0).SetAsString(a);
        // An empty argument leaves the field unset. The last record thus has no POLE2 value, and
        // the cases expect it to pass both = '' and not like 'x%'.
        if (*b) ds.Fields(1).SetAsString(b);
        ds.Fields(2).SetAsString(c);
        ds.Post();
    }
    // The first column of the records that pass, in order.
    std::vector<std::string> Passing()
    {
        std::vector<std::string> keys;
        // POLE1 repeats "abc", so POLE3 is added to tell the records apart.
        for (ds.First(); !ds.Eof(); ds.Next()) keys.push_back(ds.Fields(0).AsString() + "/" + ds.Fields(2).AsString());
        return keys;
    }
    TQelClientDataSet ds;
};

TEST_F(FilterExpression, AcceptedExpressions)
{
    struct Case {
        std::string text;
        std::vector<std::string> passing;
    };
    // POLE3 compares as a number even against a quoted '5': as text, "10" would sort before "5"
    // and drop out. The pattern '_b' finds "ąb", so the underscore stands for a character, not a
    // byte. In "not (...) and pole3 < 6" the not covers only the parentheses; over the whole
    // condition it would also let abc/7 and def/10 through.
    const std::vector<Case> cases = {
        {"pole1 = 'abc' and (pole2 like 'x%' or pole3 > 5) ", {"abc/7"}},
        {"pole3 > 5", {"abc/7", "def/10", "ąb/5,5"}},
        {"pole3 > '5' and pole1 <> 'ąb'", {"abc/7", "def/10"}},
        {"not pole1 = 'abc'", {"def/10", "ąb/5,5"}},
        {"pole2 not like 'x%'", {"abc/3", "ąb/5,5"}},
        {"POLE1 != 'abc' OR pole3 <= 3", {"abc/3", "def/10", "ąb/5,5"}},
        {"pole1 like '_b'", {"ąb/5,5"}},
        {"pole2 = ''", {"ąb/5,5"}},
        {"pole1 = 'it''s' or pole3 >= 10", {"def/10"}},
        {"[Pole1] = \"def\"", {"def/10"}},
        {"not (pole1 = 'abc' or pole1 = 'def') and pole3 < 6", {"ąb/5,5"}},
        {"'abc' = pole1 and pole3 = -3 or pole3 = 3", {"abc/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QelSetFilterExpression(ds, c.text);
        EXPECT_EQ(Passing(), c.passing);
    }
    QelClearFilterExpression(ds);
    EXPECT_EQ(Passing(), (std::vector<std::string>{"abc/7", "abc/3", "def/10", "ąb/5,5"}));
}

TEST_F(FilterExpression, RefusedExpressionsLeaveTheDataSetUnfiltered)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // Positions count from 1, and a missing part is reported just past the end: "pole1 = " has 8
    // characters, so the error is at 9. The 200 nested parentheses are refused at character 22,
    // without descending through the rest.
    const std::vector<Case> cases = {
        {"pole1 = ", "Błędny warunek filtrowania (znak 9): niepełny warunek"},
        {"pole9 = 1", "Błędny warunek filtrowania (znak 1): brak pola pole9"},
        {"pole1 = 'abc", "Błędny warunek filtrowania (znak 13): niezamknięty tekst w apostrofach"},
        {"(pole1 = 'a'", "Błędny warunek filtrowania (znak 13): brak nawiasu zamykającego"},
        {"pole1 = 'a'; drop table pacjenci", "Błędny warunek filtrowania (znak 12): nieznany znak \";\""},
        {"pole1", "Błędny warunek filtrowania (znak 6): brak porównania"},
        {"pole1 = 'a' pole2 = 'b'", "Błędny warunek filtrowania (znak 13): nieoczekiwany tekst \"pole2\""},
        {"pole1 not = 'a'", "Błędny warunek filtrowania (znak 11): oczekiwano like po not"},
        {std::string(200, '(') + "pole1 = 'a'" + std::string(200, ')'),
         "Błędny warunek filtrowania (znak 22): zbyt głębokie zagnieżdżenie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            QelSetFilterExpression(ds, c.text);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refusal must leave no filter behind, so all four records from SetUp still count.
        EXPECT_FALSE(ds.Filtered());
        EXPECT_EQ(ds.RecordCount(), 4);
    }
}

} // namespace
