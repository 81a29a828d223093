// Index order and case-insensitive Locate of texts follow the Polish alphabet.
#include "DataSetTestSupport.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::testing;

namespace {

class PolishOrderTest : public ::testing::Test {
protected:
    // Rows go in unsorted, with ID 1 to 10 in the order listed, so an alphabetical result can come
    // only from the index.
    void SetUp() override {
        ds.AddField("ID", TFieldType::ftInteger);
        ds.AddField("NAZWISKO", TFieldType::ftString, 30);
        ds.AddField("MIASTO", TFieldType::ftString, 30);
        ds.CreateDataSet();
        int id = 0;
        for (const auto& [name, town] : std::vector<std::pair<const char*, const char*>>{
                 {"Żak", "Łódź"}, {"Zieliński", "Lublin"}, {"Łukasik", "Łódź"}, {"Lis", "Łomża"},
                 {"Ąbek", "Opole"}, {"Adamczyk", "Ostróda"}, {"Śliwa", "Łódź"}, {"Sowa", "Lublin"},
                 {"ćwik", "Opole"}, {"Cichy", "Lublin"}}) {
            ds.Append();
            ds.FieldByName("ID").SetAsInteger(++id);
            ds.FieldByName("NAZWISKO").SetAsString(name);
            ds.FieldByName("MIASTO").SetAsString(town);
            ds.Post();
        }
        ds.MergeChangeLog();
    }
    TQelClientDataSet ds;
};

// Each Polish letter stands right after its plain one, Ą after A and Ł after L, and lower case
// does not move ćwik away from Cichy. Comparing UTF-8 bytes would put the names that start with a
// Polish letter behind Zieliński.
TEST_F(PolishOrderTest, IndexSortsByThePolishAlphabet) {
    ds.SetIndexFieldNames("NAZWISKO");
    EXPECT_EQ(Column(ds, "NAZWISKO"), (std::vector<std::string>{"Adamczyk", "Ąbek", "Cichy", "ćwik", "Lis", "Łukasik",
                                                                "Sowa", "Śliwa", "Zieliński", "Żak"}));
    // Towns decide first: Lublin, Łomża, Łódź (o before ó), Opole, Ostróda. Names order the rows
    // within one town only, which is why Adamczyk, first by name, comes last here.
    ds.SetIndexFieldNames("MIASTO;NAZWISKO");
    EXPECT_EQ(Column(ds, "NAZWISKO"), (std::vector<std::string>{"Cichy", "Sowa", "Zieliński", "Lis", "Łukasik", "Śliwa",
                                                                "Żak", "Ąbek", "ćwik", "Adamczyk"}));
}

// The cursor stays on the posted row while the index places it, so RecNo, counted from 1, tells
// its position. Five names sort before Łabędź; Aa then goes ahead of Adamczyk because a comes
// before d.
TEST_F(PolishOrderTest, PostedRowTakesItsPolishPlace) {
    ds.SetIndexFieldNames("NAZWISKO");
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(11);
    ds.FieldByName("NAZWISKO").SetAsString("Łabędź");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 6) << "after Lis, before Łukasik";
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("Aa");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 1);
}

// One search on NAZWISKO with its two options and the name of the row it should stop at.
struct LocateCase {
    const char* name;
    const char* wanted;
    bool caseInsensitive;
    bool partial;
    const char* found;   // nullptr: no row
};

class PolishLocateTest : public PolishOrderTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(PolishLocateTest, MatchesPolishLettersByTheirCase) {
    const auto& c = GetParam();
    // Starts on Cichy, the last row in insertion order and one that no case looks for, so a hit
    // proves that Locate moved the cursor and also looks at rows before it.
    ds.Last();
    bool found = ds.Locate("NAZWISKO", {Variant(c.wanted)}, TLocateOptions{c.caseInsensitive, c.partial});
    EXPECT_EQ(found, c.found != nullptr);
    if (c.found) {
        EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), c.found);
    }
}

// Ignoring case pairs Ż with ż but not with z, so zak and lukasik find nothing. A partial key must
// be the beginning of the value: ŁU finds Łukasik only with that option on, and Żaki is longer
// than Żak and fails even then.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolishLocateTest,
    ::testing::Values(LocateCase{"UpperPolishLetters", "ŻAK", true, false, "Żak"},
                      LocateCase{"LowerPolishLetters", "ąbek", true, false, "Ąbek"},
                      LocateCase{"LowerFirstLetter", "ĆWIK", true, false, "ćwik"},
                      LocateCase{"PlainLetterIsNotPolish", "lukasik", true, false, nullptr},
                      LocateCase{"PolishLetterIsNotPlain", "zak", true, false, nullptr},
                      LocateCase{"PartialKeyOfPolishLetters", "ŁU", true, true, "Łukasik"},
                      LocateCase{"PartialKeyInLowerCase", "śl", true, true, "Śliwa"},
                      LocateCase{"PartialKeyWithoutTheOption", "ŁU", true, false, nullptr},
                      LocateCase{"CaseMattersWithoutTheOption", "żak", false, false, nullptr},
                      LocateCase{"ExactWithoutTheOption", "Żak", false, false, "Żak"},
                      LocateCase{"LongerThanTheValue", "Żaki", true, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Three rows are in Łódź, with ID 1, 3 and 7, and only the last has the wanted name, so both
// values must match in the same row.
TEST_F(PolishOrderTest, LocateOnTwoFieldsIgnoresCaseInBoth) {
    ASSERT_TRUE(ds.Locate("MIASTO;NAZWISKO", {Variant("łÓDŹ"), Variant("ŚLIWA")}, TLocateOptions{true, false}));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 7);
}

} // namespace
