// The schedule rules of drug items without a database: hour codes and
// administrations a day, the hours text as it is saved, the filters' code
// lists, the next day of an enteral-nutrition plan, the e-referral
// operation texts.
#include "ZleceniaLeki.h"
#include "dZlecenia.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// godziny is the stored hours text and pora the time-of-day code; expected is the number of
// administrations a day.
struct PerDayCase {
    const char* name;
    const char* godziny;
    const char* pora;
    int expected;
};

class PerDay : public ::testing::TestWithParam<PerDayCase> {};

TEST_P(PerDay, HoursFirstThenTimeOfDay)
{
    const PerDayCase& c = GetParam();
    EXPECT_EQ(PodaniaNaDobe(c.godziny, c.pora), c.expected);
}

// Hours decide as soon as they yield a code: "8;20" gives 2 although code 4 alone means four. A
// lone ";" yields none, so R decides and gives 1. One leading separator is skipped, but an empty
// code further on ends the count, so "8;;20" gives 1. Case names become test names and must be
// unique, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PerDay,
    ::testing::Values(PerDayCase{"ThreeHoursAfterALeadingSeparator", ";8;14;20", "", 3},
                      PerDayCase{"HoursOutweighTheTimeOfDay", "8;20", "4", 2},
                      PerDayCase{"StoredEmptyCodeStopsTheCount", "8;;20", "", 1},
                      PerDayCase{"LoneSeparatorCountsNothing", ";", "R", 1},
                      PerDayCase{"MorningAndEvening", "", "O", 2},
                      PerDayCase{"Other", "", "I", 0},
                      PerDayCase{"Morning", "", "R", 1},
                      PerDayCase{"Noon", "", "P", 1},
                      PerDayCase{"Evening", "", "W", 1},
                      PerDayCase{"OnceADay", "", "1", 1},
                      PerDayCase{"TwiceADay", "", "2", 2},
                      PerDayCase{"ThreeTimes", "", "3", 3},
                      PerDayCase{"FourTimes", "", "4", 4},
                      PerDayCase{"Nothing", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HourCodes, ReadAsStoredAndSavedWithoutEmptyCodes)
{
    // Reading keeps to the stored form: the separator in front is skipped, and the first empty
    // code after that ends the list.
    EXPECT_EQ(KodyGodzinPodania(";8;14;20"), (std::vector<std::string>{"8", "14", "20"}));
    EXPECT_EQ(KodyGodzinPodania("8;;20"), (std::vector<std::string>{"8"}));
    EXPECT_TRUE(KodyGodzinPodania(";").empty());
    EXPECT_TRUE(KodyGodzinPodania("").empty());

    // Saving removes empty codes and the blanks around codes. A leading separator stays if a code
    // follows, a trailing one goes, and separators alone become an empty text.
    EXPECT_EQ(GodzinyBezPustychKodow("8;;20"), "8;20");
    EXPECT_EQ(GodzinyBezPustychKodow(";8;;20;"), ";8;20");
    EXPECT_EQ(GodzinyBezPustychKodow(" 8 ; 20 "), "8;20");
    EXPECT_EQ(GodzinyBezPustychKodow(";;"), "");
    // Once cleaned, the same hours count as 2 instead of 1, because no empty code stops the
    // reading any more.
    EXPECT_EQ(PodaniaNaDobe(GodzinyBezPustychKodow("8;;20"), ""), 2);

    // Filter lists are read differently: an empty code in the middle is passed over and the 10
    // after it still counts.
    EXPECT_EQ(KodyListy(";1;;10;"), (std::vector<std::string>{"1", "10"}));
}

struct DayCase {
    const char* name;
    int najwieksza;
    const char* expected;
};

class NextDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(NextDay, FollowsTheDictionaryLines)
{
    const DayCase& c = GetParam();
    // najwieksza is the highest day so far, as a number; the answer is the two-digit code of a
    // dictionary line.
    EXPECT_EQ(NastepnaDobaDojelit(c.najwieksza, DomyslnySlownikZlecen("DobaDojelit")), c.expected);
}

// With the built-in dictionary day 4 is followed by 99, which stands for each further day and has
// no successor. Day 7 has no line there, so the plan starts again at "00".
INSTANTIATE_TEST_SUITE_P(Cases, NextDay,
                         ::testing::Values(DayCase{"AfterTheFirst", 0, "01"}, DayCase{"AfterDayOne", 1, "02"},
                                           DayCase{"AfterTheLastNumbered", 4, "99"},
                                           DayCase{"AfterEveryNextDay", 99, ""},
                                           DayCase{"UnknownDayStartsAgain", 7, "00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NextDay, ProgramsOwnOrderOfDays)
{
    // The order of the lines decides, not the numbers: after 02 comes 05, because it is the next
    // line. An empty dictionary gives an empty text, not "00".
    EXPECT_EQ(NastepnaDobaDojelit(2, {"02=2 doba", "05=5 doba", "01=1 doba"}), "05");
    EXPECT_EQ(NastepnaDobaDojelit(1, {}), "");
}

TEST(OperationsP1, EveryCodeHasItsText)
{
    // An unknown code and an empty one both give an empty text, not an error or the code itself.
    const std::pair<const char*, const char*> cases[] = {
        {"WYS", "Wysłano do P1"},
        {"PBL", "Odczyt danych po błędzie"},
        {"ODC", "Odczyt statusu w P1"},
        {"ANL", "Anulowanie w P1"},
        {"ODM", "Odmowa realizacji skierowania"},
        {"POB", "Przyjęcie do realizacji skierowania"},
        {"INF", "Informacja o brakach dokumentacji"},
        {"REZ", "Rezygnacja z realizacji"},
        {"ZRZ", "Zakończenie realizacji"},
        {"XYZ", ""},
        {"", ""},
    };
    for (const auto& [kod, opis] : cases)
        EXPECT_EQ(OpisOperacjiP1(kod), opis) << kod;
}

TEST(DrugDictionaries, BuiltInTexts)
{
    EXPECT_EQ(OpisKoduZlecenia("DrogaPodaniaLeku", "M"), "Domięśniowo");
    EXPECT_EQ(OpisKoduZlecenia("PoraPodaniaLeku", "O"), "Rano i wieczorem");
    EXPECT_EQ(OpisKoduZlecenia("DobaDojelit", "99"), "Każda następna");
    // The hours dictionary has no built-in lines, unlike the ones above.
    EXPECT_TRUE(DomyslnySlownikZlecen("GodzPodaniaLekow").empty());
}

} // namespace
