// The week rule over an in-memory diagram: the week-of-month and ISO week
// numbers, July 2018 with every kind of row, a dated week winning, a
// schedule of the standard week only, a month starting on a Wednesday, a
// week no row matches, one search per week, and the holiday test.
#include "RegulaTygodnia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime Lipiec(int dzien)
{
    return EncodeDate(2018, 7, dzien);
}

// The week-row key each date of the range gets, one rule for the whole run
// as a generation uses it (0: none; a trailing "K" marks a dated week).
std::vector<std::string> Tygodnie(const std::vector<WierszDiagramu>& diagram, TDateTime od, TDateTime doDnia,
                                  RegulaTygodnia& regula)
{
    std::vector<std::string> wynik;
    for (TDateTime d = od; d <= doDnia; d += 1) {
        bool datowany = false;
        const int i = regula.WyznaczTydzien(diagram, PoniedzialekTygodnia(d), d, datowany);
        wynik.push_back(i < 0 ? "0" : std::to_string(diagram[static_cast<std::size_t>(i)].GrafikTyg) +
                                          (datowany ? "K" : ""));
    }
    return wynik;
}

const std::vector<WierszDiagramu> kWszystkie = {
    {1, "W", 0}, {1, "W", 0}, {2, "O", 0}, {3, "N", 0}, {4, "P", 0}, {5, "D", 0}};

} // namespace

TEST(RegulaTygodnia, WeekNumbers)
{
    struct Case {
        TDateTime data;
        int iso, miesiaca;
        TDateTime poniedzialek;
    };
    const Case cases[] = {
        {Lipiec(1), 26, 4, EncodeDate(2018, 6, 25)},    // a Sunday in June's fourth week
        {Lipiec(2), 27, 1, Lipiec(2)},
        {Lipiec(12), 28, 2, Lipiec(9)},
        {Lipiec(31), 31, 1, Lipiec(30)},                 // August's first week
        {EncodeDate(2021, 1, 3), 53, 5, EncodeDate(2020, 12, 28)},  // 2020's week 53
        {EncodeDate(2024, 12, 30), 1, 1, EncodeDate(2024, 12, 30)}, // 2025's week 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(TydzienISO(c.data), c.iso);
        EXPECT_EQ(TydzienMiesiaca(c.data), c.miesiaca);
        EXPECT_EQ(PoniedzialekTygodnia(c.data + 0.75), c.poniedzialek);
    }
}

TEST(RegulaTygodnia, July2018TakesTheWeekOfMonthThenTheIsoParity)
{
    RegulaTygodnia regula;
    // 1: June's week 4 like the 1st (W); 2-8: week 1 like the 31st (O);
    // 9-15 ISO 28 (P); 16-22 ISO 29 (N); 23-29: week 4 (W); 30-31: week 1 (O).
    std::vector<std::string> oczekiwane = {"1"};
    for (const auto& [ile, klucz] : std::vector<std::pair<int, const char*>>{
             {7, "2"}, {7, "4"}, {7, "3"}, {7, "1"}, {2, "2"}})
        oczekiwane.insert(oczekiwane.end(), static_cast<std::size_t>(ile), klucz);
    EXPECT_EQ(Tygodnie(kWszystkie, Lipiec(1), Lipiec(31), regula), oczekiwane);
    // One search per week: 1, 2-8, 9-15, 16-22, 23-29, 30-31.
    EXPECT_EQ(regula.Wyszukiwania(), 6);
}

TEST(RegulaTygodnia, ADatedWeekWinsAndOtherDiagramsTakeWhatTheyHave)
{
    struct Case {
        const char* nazwa;
        std::vector<WierszDiagramu> diagram;
        TDateTime od, doDnia;
        std::vector<std::string> oczekiwane;
    };
    std::vector<WierszDiagramu> zDatowanym = kWszystkie;
    zDatowanym.push_back({9, "K", Lipiec(9)});
    const std::vector<Case> cases = {
        {"dated week", zDatowanym, Lipiec(8), Lipiec(16), {"2", "9K", "9K", "9K", "9K", "9K", "9K", "9K", "3"}},
        {"standard week only", {{5, "D", 0}}, Lipiec(1), Lipiec(3), {"5", "5", "5"}},
        // August 2018 starts on a Wednesday: its first days take "W", the
        // days of July in that week were never processed first.
        {"month from a Wednesday", kWszystkie, EncodeDate(2018, 8, 1), EncodeDate(2018, 8, 6),
         {"1", "1", "1", "1", "1", "4"}},
        // No row for an even week without "D": all its dates get none, even
        // the later ones.
        {"no row", {{3, "N", 0}}, Lipiec(8), Lipiec(16), {"3", "0", "0", "0", "0", "0", "0", "0", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        RegulaTygodnia regula;
        EXPECT_EQ(Tygodnie(c.diagram, c.od, c.doDnia, regula), c.oczekiwane);
    }
}

TEST(RegulaTygodnia, ADateOfTheSameWeekCostsNoSearchAndAClearedRuleSearchesAgain)
{
    RegulaTygodnia regula;
    bool datowany = true;
    EXPECT_EQ(regula.WyznaczTydzien(kWszystkie, Lipiec(9), Lipiec(10), datowany), 4);
    EXPECT_FALSE(datowany);
    EXPECT_EQ(regula.WyznaczTydzien(kWszystkie, Lipiec(9), Lipiec(11), datowany), 4);
    EXPECT_EQ(regula.Wyszukiwania(), 1);
    EXPECT_EQ(regula.WyznaczTydzien(kWszystkie, Lipiec(16), Lipiec(16), datowany), 3);
    EXPECT_EQ(regula.Wyszukiwania(), 2);
    regula.Wyczysc();
    EXPECT_EQ(regula.WyznaczTydzien(kWszystkie, Lipiec(16), Lipiec(17), datowany), 3);
    EXPECT_EQ(regula.Wyszukiwania(), 3);
}

TEST(RegulaTygodnia, AHolidayIsFoundByItsDay)
{
    const std::vector<TDateTime> swieta = {EncodeDate(2018, 8, 15), EncodeDate(2018, 11, 1)};
    EXPECT_TRUE(DajSwieto(swieta, EncodeDate(2018, 11, 1) + 0.5));
    EXPECT_FALSE(DajSwieto(swieta, EncodeDate(2018, 11, 2)));
    EXPECT_FALSE(DajSwieto({}, EncodeDate(2018, 11, 1)));
}
