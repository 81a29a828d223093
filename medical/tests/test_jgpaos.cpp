// The qualification of a visit for a homogeneous patient group: the counts
// per procedure list and the AND/OR rule over a group's condition lines.
#include "JgpAOS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Alternatives: 1 = list A at least 2; 2 = list B at least 1 AND diagnosis
// list D.
const char* kGrupa = "1;ICD9;A;2\n2;ICD9;B;1\n2;ICD10;D;";

struct QualifyCase {
    const char* name;
    const char* aosParam;
    IlosciListJGP ilosci;
    const char* rozpoznanie;
    bool expected;
};

class JgpQualify : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(JgpQualify, FollowsTheAndOrRule)
{
    const QualifyCase& c = GetParam();
    const ListyRozpoznanJGP listy = {{"D", "K30"}, {"E", "J01"}};
    EXPECT_EQ(c.expected, GrupaDoPobrania(WarunkiJGP(c.aosParam), c.ilosci, c.rozpoznanie, listy));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JgpQualify,
    ::testing::Values(QualifyCase{"NoConditionRows", "", {}, "", true},
                      QualifyCase{"TwoOfListAAlone", kGrupa, {{"A", 2}}, "", true},
                      QualifyCase{"OneOfListANotEnough", kGrupa, {{"A", 1}}, "K30", false},
                      QualifyCase{"BWithDiagnosisOnD", kGrupa, {{"B", 1}}, "K30", true},
                      QualifyCase{"BWithDiagnosisOnOtherList", kGrupa, {{"B", 1}}, "J01", false},
                      QualifyCase{"BWithEmptyDiagnosis", kGrupa, {{"B", 1}}, "  ", false},
                      QualifyCase{"DiagnosisWithoutB", kGrupa, {}, "K30", false},
                      QualifyCase{"MissingCountIsZero", "1;ICD9;A;", {}, "", true},
                      QualifyCase{"NonNumericCountIsZero", "1;ICD9;A;x", {}, "", true},
                      QualifyCase{"DiagnosisListOnlyEmpty", "1;ICD10;D;", {{"A", 9}}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JgpCounts, RankFourCountsQuantityOtherRanksOnce)
{
    const std::vector<ProceduraNaLiscieJGP> wiersze = {
        {"A", "89.00", "4"}, {"B", "89.00", "4"}, {"A", "88.01", "2"}, {"C", "88.01", ""}, {"C", "99.99", "4"}};
    const IlosciListJGP n = PoliczListyJGP(wiersze, {{"89.00", 3}, {"88.01", 3}});
    // The same code in two lists counts in both; a code the visit lacks counts 0.
    EXPECT_EQ((IlosciListJGP{{"A", 4}, {"B", 3}, {"C", 1}}), n);
    EXPECT_EQ("Lista A  ilosc procedur 4\nLista B  ilosc procedur 3\nLista C  ilosc procedur 1", OpisIlosciListJGP(n));
}

TEST(JgpDescription, AlternativesAreJoinedByOrazAndLub)
{
    EXPECT_EQ("zgodnie z definicją świadczenia", OpisWarunkowJGP({}));
    EXPECT_EQ("a\nLUB\nb   ORAZ   c\nLUB\nd", OpisWarunkowJGP({{"1", "a"}, {"2", "b"}, {"2", "c"}, {"3", "d"}}));
    const std::vector<WarunekJGP> w = WarunkiJGP("1;ICD9;A;2\r\n\n 2 ; ICD10 ; D ;");
    ASSERT_EQ(2u, w.size());
    EXPECT_EQ("2;ICD10;D;", LiniaWarunkuJGP(w[1]));
}

} // namespace
