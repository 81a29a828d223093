// Polish alphabetical order of texts.
#include "QelCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qel;

namespace {

struct OrderCase {
    const char* before;
    const char* after;
};

TEST(PolishCollation, PairsInOrder) {
    const OrderCase cases[] = {
        {"A", "Ą"},           {"Azja", "Ąb"},       {"ą", "b"},          {"C", "Ć"},         {"Ćma", "Dom"},
        {"e", "ę"},           {"Ewa", "Ęk"},        {"L", "Ł"},          {"Lwów", "Łąka"},   {"Łódź", "Maj"},
        {"N", "Ń"},           {"O", "Ó"},           {"Ozorków", "Ósemka"}, {"Ó", "P"},       {"S", "Ś"},
        {"Szczecin", "Śląsk"}, {"Z", "Ź"},          {"Ź", "Ż"},          {"Zyta", "Źrebię"}, {"Źródło", "Żabka"},
        {"Żmuda", "Ω"},       {"kot", "kotek"},     {"kot", "Kot"},      {"Kot", "kota"},    {"ąb", "Ąc"},
        {"ł", "Ł"},           {"", "a"},            {" a", "a"},         {"9", "a"},         {"-", "0"},
        {"Nowak-Kowalska", "Nowakowska"},          {"Zając", "Żak"},    {"Ab", "ac"},       {"ż", "\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " < " + c.after);
        EXPECT_LT(PolishCompare(c.before, c.after), 0);
        EXPECT_GT(PolishCompare(c.after, c.before), 0);
        EXPECT_LT(PolishSortKey(c.before), PolishSortKey(c.after));
    }
}

TEST(PolishCollation, EqualOnlyForTheSameText) {
    for (const char* s : {"", "Źdźbło", "ŻÓŁW", "a\xff"}) EXPECT_EQ(PolishCompare(s, s), 0) << s;
    EXPECT_NE(PolishCompare("zolw", "żółw"), 0) << "diacritics are letters of their own";
}

struct FoldCase {
    const char* a;
    const char* b;
    bool equal;
};

TEST(PolishCollation, FoldKeyIgnoresOnlyLetterCase) {
    const FoldCase cases[] = {
        {"żółw", "ŻÓŁW", true},   {"Ąę", "ąĘ", true},       {"ŹdŹbŁo", "źdźbło", true}, {"Ńś", "ńŚ", true},
        {"Ćma", "ćMA", true},     {"łza", "lza", false},    {"ą", "a", false},          {"ż", "ź", false},
        {"o", "ó", false},        {"a b", "ab", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(PolishFoldKey(c.a) == PolishFoldKey(c.b), c.equal);
        EXPECT_EQ(PolishFoldMatches(c.a, c.b, false), c.equal);
    }
    std::string whole = PolishFoldKey("Łódź Kaliska");
    std::string start = PolishFoldKey("łÓDŹ");
    EXPECT_EQ(whole.compare(0, start.size(), start), 0) << "a prefix stays a prefix";
    EXPECT_TRUE(PolishFoldMatches("Łódź Kaliska", "łÓDŹ", true));
    EXPECT_FALSE(PolishFoldMatches("Łódź Kaliska", "łÓDŹ", false));
    EXPECT_FALSE(PolishFoldMatches("Łódź", "Łódź Kaliska", true)) << "the wanted text is longer";
    EXPECT_FALSE(PolishFoldMatches("Lodz", "Łódź", true));
}

TEST(PolishCollation, SortsAListOfNames) {
    std::vector<std::string> names = {"Żak", "Źrebiec", "Zieliński", "Łukasik", "Lis", "Ćwik", "Cichy",
                                      "Ślusarz", "Sowa", "Ąbek", "Adamczyk", "Ołtarz", "Ósmy", "Nowak", "Ńdo",
                                      "ęp", "Ewa", "eZ"};
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return PolishCompare(a, b) < 0; });
    const std::vector<std::string> expected = {"Adamczyk", "Ąbek", "Cichy", "Ćwik", "Ewa", "eZ", "ęp",
                                               "Lis", "Łukasik", "Nowak", "Ńdo", "Ołtarz", "Ósmy", "Sowa",
                                               "Ślusarz", "Zieliński", "Źrebiec", "Żak"};
    EXPECT_EQ(names, expected);
}

} // namespace
