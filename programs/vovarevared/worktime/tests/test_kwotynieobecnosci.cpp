// The two roundings of an absence's money and the employer's share of days,
// each rounding shown by a value where the two differ.
#include "KwotyNieobecnosci.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// The parse result is dereferenced without a check, so pass only well-formed decimal literals.
Decimal D(const char* tekst) { return *Decimal::Parse(tekst); }

TEST(KwotyNieobecnosci, MoneyRoundsHalvesAwayFromZeroAndTheFinalRateHalvesToEven)
{
    struct Przypadek {
        const char* wartosc;
        int cyfry;
        const char* kwota;
        const char* stawka;
    };
    // The halves split the two roundings: 50.025 becomes 50.03 as money but 50.02 as a rate,
    // because 2 is even. 50.035 goes to 50.04 both ways, 4 being even, and 50.0251 is past the
    // half, so both go up.
    const Przypadek przypadki[] = {
        {"50.025", 2, "50.03", "50.02"},
        {"50.035", 2, "50.04", "50.04"},
        {"50.0251", 2, "50.03", "50.03"},
        {"-50.025", 2, "-50.03", "-50.02"},
        {"100.5", 0, "101", "100"},
        {"7.12", 3, "7.120", "7.120"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wartosc);
        EXPECT_EQ(ZaokraglijKwote(D(p.wartosc), p.cyfry).ToString(), p.kwota);
        EXPECT_EQ(ZaokraglijStawke(D(p.wartosc), p.cyfry).ToString(), p.stawka);
    }
}

TEST(KwotyNieobecnosci, DaysArePricedAtTheRateRoundedFirstAndHoursOnce)
{
    // 100.05 × 50% = 50.025: 50.03 a day at two decimals, 50.0 at one.
    EXPECT_EQ(KwotaDni(3, D("100.05"), 0.5, 2).ToString(), "150.09");
    EXPECT_EQ(KwotaDni(3, D("100.05"), 0.5, 1).ToString(), "150.00");
    EXPECT_EQ(KwotaDni(5, D("200.00"), 1, 2).ToString(), "1000.00");
    // 33.33 × 0.8 is 26.664, and times 7.5 that is 199.98. Rounding the hourly rate to 26.66 first
    // would give 199.95.
    EXPECT_EQ(KwotaGodzin(7.5, D("33.33"), 0.8).ToString(), "199.98");
}

TEST(KwotyNieobecnosci, TheEmployerPaysUpToWhatIsLeftOfTheLimit)
{
    struct Przypadek {
        std::int64_t dni, limit, wykorzystane;
        bool choroba;
        std::int64_t firma;
    };
    // With 30 of 33 days used, 3 of the 10 fall to the employer; 40 used gives 0, not −7. A zero
    // limit gives 0 for a sickness but all 10 days otherwise.
    const Przypadek przypadki[] = {
        {10, 33, 30, true, 3}, {10, 33, 40, true, 0}, {10, 0, 0, true, 0}, {10, 0, 0, false, 10}, {5, 14, 0, true, 5},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(DniFirmy(p.dni, p.limit, p.wykorzystane, p.choroba), p.firma) << p.dni << " " << p.limit;
}

} // namespace
