// Easter by Gauss's algorithm across the bands of its table, and the
// holidays a year's generation writes.
#include "SwietaRoku.h"
#include "dSlownikiCzasuPracy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace qel;

namespace {

struct Wielkanocny {
    int rok, miesiac, dzien;
};

class WielkanocRoku : public ::testing::TestWithParam<Wielkanocny> {};

TEST_P(WielkanocRoku, FallsOnItsSunday)
{
    const Wielkanocny& w = GetParam();
    // Compares whole date values, so the result must carry no time of day.
    EXPECT_EQ(Wielkanoc(w.rok), EncodeDate(w.rok, w.miesiac, w.dzien));
}

// One year of each band, the rule of step 3 (1981: d = 29, e = 6; 1954:
// d = 28, e = 6 with Y mod 19 > 10), and the Julian date before 1583.
INSTANTIATE_TEST_SUITE_P(Cases, WielkanocRoku,
                         ::testing::Values(Wielkanocny{2024, 3, 31}, Wielkanocny{2025, 4, 20},
                                           Wielkanocny{1750, 3, 29}, Wielkanocny{1818, 3, 22},
                                           Wielkanocny{1954, 4, 18}, Wielkanocny{1981, 4, 19},
                                           Wielkanocny{2038, 4, 25}, Wielkanocny{2150, 4, 12},
                                           Wielkanocny{1500, 4, 19}),
                         [](const auto& info) { return std::to_string(info.param.rok); });

// The list is compared element by element, so order and names count as much as dates. Easter falls
// between 22 March and 25 April. Its Monday thus comes before 1 May, and the day 60 days after it
// lies between 21 May and 24 June, so these fixed places stay chronological in any year.
std::vector<SwietoRoku> Oczekiwane(int rok, TDateTime wielkanoc, bool wigilia)
{
    std::vector<SwietoRoku> s = {{EncodeDate(rok, 1, 1), "Nowy Rok"},
                                 {EncodeDate(rok, 1, 6), "Trzech Króli"},
                                 {wielkanoc, "Wielkanoc"},
                                 {wielkanoc + 1, "Poniedziałek Wielkanocny"},
                                 {EncodeDate(rok, 5, 1), "Święto Pracy"},
                                 {EncodeDate(rok, 5, 3), "Święto Konstytucji 3 Maja"},
                                 {wielkanoc + 60, "Boże Ciało"},
                                 {EncodeDate(rok, 8, 15), "Wniebowzięcie NMP"},
                                 {EncodeDate(rok, 11, 1), "Wszystkich Świętych"},
                                 {EncodeDate(rok, 11, 11), "Święto Niepodległości"}};
    // Christmas Eve goes in before the 25th to keep the order by date; it makes 13 entries instead
    // of 12.
    if (wigilia)
        s.push_back({EncodeDate(rok, 12, 24), "Wigilia Bożego Narodzenia"});
    s.push_back({EncodeDate(rok, 12, 25), "Boże Narodzenie"});
    s.push_back({EncodeDate(rok, 12, 26), "Boże narodzenie"});
    return s;
}

TEST(SwietaRoku, BeforeChristmasEveBecameAHolidayTheYearHasTwelve)
{
    EXPECT_EQ(SwietaRoku(2024), Oczekiwane(2024, EncodeDate(2024, 3, 31), false));
    // Ties the offset of 60 used in the expected list to a calendar date, so the list is not
    // checked merely against its own arithmetic.
    EXPECT_EQ(EncodeDate(2024, 5, 30), EncodeDate(2024, 3, 31) + 60);
}

TEST(SwietaRoku, FromTwentyTwentyFiveChristmasEveIsAHoliday)
{
    EXPECT_EQ(SwietaRoku(2025), Oczekiwane(2025, EncodeDate(2025, 4, 20), true));
    EXPECT_EQ(EncodeDate(2025, 6, 19), EncodeDate(2025, 4, 20) + 60);
}

// A kind code and the complete set of defaults it must give.
struct Domyslne {
    const char* rodzaj;
    DomyslneNieobecnosci wynik;
};

class DomyslneKodu : public ::testing::TestWithParam<Domyslne> {};

TEST_P(DomyslneKodu, FillTheSettlementFields)
{
    // Compares the whole result, so a field filled without need fails just as a wrong value does.
    EXPECT_EQ(DomyslneRodzajuNieobecnosci(GetParam().rodzaj), GetParam().wynik);
}

// The values are positional and must follow the field order of DomyslneNieobecnosci. The two zeros
// are set values, which differ from the empty fields that Dni leaves.
DomyslneNieobecnosci Zasilek(int firma, int firma50, double procent)
{
    return {"K", 0, 0, firma, firma50, 12, procent};
}

// Only the way of counting days, and the months of the average when given.
DomyslneNieobecnosci Dni(const char* typ, std::optional<int> miesiace = {})
{
    // The months take the sixth place, the one where Zasilek puts 12; all other fields after the
    // type stay empty.
    return {typ, {}, {}, {}, {}, miesiace, {}};
}

// C.313 is the one code here with company days, 33 and 14, and 80 percent. The last codes check
// the fallback: the shortened C.31, the unknown U.XYZ and the empty code get "K" and nothing else.
INSTANTIATE_TEST_SUITE_P(
    Cases, DomyslneKodu,
    ::testing::Values(Domyslne{"C.311", Zasilek(0, 0, 100)}, Domyslne{"C.319", Zasilek(0, 0, 100)},
                      Domyslne{"C.325", Zasilek(0, 0, 100)}, Domyslne{"C.327", Zasilek(0, 0, 100)},
                      Domyslne{"C.312", Zasilek(0, 0, 100)}, Domyslne{"C.313", Zasilek(33, 14, 80)},
                      Domyslne{"C.314", Zasilek(0, 0, 100)}, Domyslne{"C.321", Zasilek(0, 0, 80)},
                      Domyslne{"C.322", Zasilek(0, 0, 100)},
                      Domyslne{"U.UWP", Dni("R", 3)}, Domyslne{"U.UOK", Dni("R", 3)},
                      Domyslne{"U.USK", Dni("R", 3)}, Domyslne{"Z.151", Dni("R")},
                      Domyslne{"Z.112", Dni("R")}, Domyslne{"C.31", Dni("K")}, Domyslne{"U.XYZ", Dni("K")},
                      Domyslne{"", Dni("K")}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name and refuses an
        // empty one, so C.311 becomes C_311 and the empty code gets a word.
        std::string n = info.param.rodzaj;
        for (char& c : n)
            if (c == '.')
                c = '_';
        return n.empty() ? std::string("Empty") : n;
    });

TEST(LataGeneratora, TheSystemsYearsAndTenAfterTheLast)
{
    // The last given year is 2025, so the list runs on to 2035. The given years stay at the front
    // and are not repeated.
    EXPECT_EQ(LataGeneratora({"2024", "2025"}, 2026),
              (std::vector<std::string>{"2024", "2025", "2026", "2027", "2028", "2029", "2030", "2031", "2032",
                                        "2033", "2034", "2035"}));
    const std::vector<std::string> poBiezacym = {"2026", "2027", "2028", "2029", "2030",
                                                 "2031", "2032", "2033", "2034", "2035"};
    // With no years given, the list is ten years long and starts with the current one, 2026 to
    // 2035.
    EXPECT_EQ(LataGeneratora({}, 2026), poBiezacym);
    std::vector<std::string> zNazwa = {"Rok"};
    zNazwa.insert(zNazwa.end(), poBiezacym.begin(), poBiezacym.end());
    // An entry that is not a year keeps its place but does not serve as the last year, so the rest
    // equals the list for no years.
    EXPECT_EQ(LataGeneratora({"Rok"}, 2026), zNazwa);
}

TEST(RokGeneratora, TheLatestHolidaysYearButNotBeforeTheCurrent)
{
    // The later of the two years wins; 0, a year below any current one, gives the current year.
    EXPECT_EQ(RokGeneratora(2028, 2026), 2028);
    EXPECT_EQ(RokGeneratora(2025, 2026), 2026);
    EXPECT_EQ(RokGeneratora(0, 2026), 2026);
}

TEST(ZawieraPolskieZnaki, RefusesTheNineLettersInEitherCase)
{
    // The letters stand at the start, at the end and alone, so the whole identifier has to be
    // searched. Plain Latin letters and digits must pass.
    const std::vector<std::pair<std::string, bool>> przypadki = {
        {"ŁA", true}, {"Lź", true}, {"LA", false}, {"ąb", true}, {"XÓ", true}, {"abc1", false}, {"ę", true}};
    for (const auto& [ident, wynik] : przypadki)
        EXPECT_EQ(ZawieraPolskieZnaki(ident), wynik) << ident;
}

} // namespace
