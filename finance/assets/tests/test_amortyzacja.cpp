// A month's write-off of an asset under a plan, and the split of a tax
// write-off into the KUP, NKUP and NKUP8 parts.
#include "Amortyzacja.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace qel;
using namespace qel::srodki;

namespace {

// A fixed asset worth 12 000 bought on 15 March 2026, linear at 20 % a year:
// 200 a month.
DaneAmortyzacji Srodek()
{
    // January to April matter in the cases: the start lies mid-month, so the first write-off falls
    // in March or April depending on odMiesiacaStartu. The base amount is 12000 * 20 / 100 / 12 =
    // 200.
    DaneAmortyzacji d;
    d.stan = "C";
    d.ksiegowosc = "0";
    d.plan = UstawieniaPlanu{"T", "L", "C", 0, 0, 20, 1};
    d.start = EncodeDate(2026, 3, 15);
    d.wartBiezaca = 12000;
    return d;
}

} // namespace

TEST(Amortyzacja, AMonthsWriteOffFollowsTheStartSeasonMethodRateAndWhatIsLeft)
{
    struct Przypadek {
        // The initialisers below follow this member order, with biezaca last, while
        // AmortyzacjaMiesiaca takes biezaca right after the month. A row ending in "false, 0, 0,
        // 500" therefore passes 500 as biezaca.
        const char* nazwa;
        std::function<void(DaneAmortyzacji&)> zmiana;
        int miesiac;
        double wynik;
        bool nastRok = false;
        double pWartOg = 0, pWartPRoku = 0;
        double biezaca = 0;
    };
    // A season of 4 months from May spreads the yearly 2400 over months 5 to 8, 600 in each of
    // them, and gives 0 in April and September.
    const Przypadek przypadki[] = {
        {"bought 15 March, starting in its month: March", [](auto& d) { d.odMiesiacaStartu = true; }, 3, 200},
        {"bought 15 March, starting the month after: March", [](auto&) {}, 3, 0},
        {"bought 15 March, starting the month after: April", [](auto&) {}, 4, 200},
        {"bought 1 March, starting in its month: March",
         [](auto& d) {
             d.start = EncodeDate(2026, 3, 1);
             d.odMiesiacaStartu = true;
         },
         3, 200},
        {"bought 1 March, starting the month after: March", [](auto& d) { d.start = EncodeDate(2026, 3, 1); }, 3, 0},
        {"bought 1 March, starting in its month: February",
         [](auto& d) {
             d.start = EncodeDate(2026, 3, 1);
             d.odMiesiacaStartu = true;
         },
         2, 0},
        {"seasonal from May for 4 months at 20 %: April", [](auto& d) { d.plan = {"T", "L", "S", 5, 4, 20, 1}; }, 4, 0},
        {"seasonal: May", [](auto& d) { d.plan = {"T", "L", "S", 5, 4, 20, 1}; }, 5, 600},
        {"seasonal: August", [](auto& d) { d.plan = {"T", "L", "S", 5, 4, 20, 1}; }, 8, 600},
        {"seasonal: September", [](auto& d) { d.plan = {"T", "L", "S", 5, 4, 20, 1}; }, 9, 0},
        {"a deferred cost over 24 months without a rate",
         [](auto& d) {
             // Without a rate the number of months decides: 12000 / 24 = 500.
             d.ksiegowosc = "3";
             d.plan = {"N", "L", "C", 0, 24, 0, 1};
         },
         6, 500},
        {"degressive: the accelerated amount on the year's opening value",
         [](auto& d) {
             // First year: 12000 * 20 % * 2 / 12 = 400. In the later-year rows below, an opening
             // value of 5000 gives 166.67, less than the linear 200, so 200 is taken; 7000 gives
             // 233.33, which stays.
             d.plan = {"T", "D", "C", 0, 0, 20, 2};
             d.wartPoczRoku = 12000;
         },
         6, 400},
        {"degressive in a later year: the linear amount once it is larger",
         [](auto& d) { d.plan = {"T", "D", "C", 0, 0, 20, 2}; }, 6, 200, true, 12000, 5000},
        {"degressive in a later year: the accelerated amount while it is larger",
         [](auto& d) { d.plan = {"T", "D", "C", 0, 0, 20, 2}; }, 6, 233.33, true, 12000, 7000},
        {"accelerated by 2", [](auto& d) { d.plan.amortyzacja = "P", d.plan.przyspieszenie = 2; }, 6, 400},
        {"an opening value is part of the linear base", [](auto& d) { d.wartBo = 6000; }, 6, 300},
        {"an explicit base", [](auto& d) { d.podstawaAmort = 6000; }, 6, 100},
        {"a rate of 100 writes off the whole remainder",
         [](auto& d) {
             // 12000 - 2000 = 10000 goes at once, not a twelfth of the year's amount.
             d.plan.stawka = 100;
             d.amortBiezaca = 2000;
         },
         6, 10000},
        {"a rate of 100 counts the part being recomputed as not written off",
         [](auto& d) {
             // The 500 passed as biezaca is already inside the 2000, so it is added back: 12000 -
             // 2000 + 500 = 10500.
             d.plan.stawka = 100;
             d.amortBiezaca = 2000;
         },
         6, 10500, false, 0, 0, 500},
        {"a rate of 100 past the value gives the negative remainder",
         [](auto& d) {
             // 12000 - 12500 = -500. At 20 % the same overrun gives 0, as the row "nothing is
             // left" shows, so the negative result belongs to the rate of 100.
             d.plan.stawka = 100;
             d.amortBiezaca = 12500;
         },
         6, -500},
        {"a rate of 99.99 is capped by the remainder",
         [](auto& d) {
             // A twelfth of 99.99 % would be 999.90, but 12000 - 11500 leaves 500. Just below 100
             // the monthly rule with its cap still applies.
             d.plan.stawka = 99.99;
             d.amortBiezaca = 11500;
         },
         6, 500},
        {"a rate of 99.99 with enough left", [](auto& d) { d.plan.stawka = 99.99; }, 6, 999.9},
        {"the last month takes only what is left", [](auto& d) { d.amortBiezaca = 11900; }, 6, 100},
        {"nothing is left", [](auto& d) { d.amortBiezaca = 12500; }, 6, 0},
        {"the month's own value change waits for the next month",
         [](auto& d) {
             // The base is 13200 - 1200 = 12000, hence 200; counting the increase already would
             // give 220.
             d.okresPrzetwarzany = true;
             d.wartBiezaca = 13200;
             d.wartBm = 1200;
         },
         6, 200},
        {"a month's increase on an asset already written off gives nothing",
         [](auto& d) {
             // Taking off the month's 1200 leaves 12000, and amortOgolem covers all of it.
             // amortBiezaca is not set by this case, so the 0 rests on amortOgolem.
             d.okresPrzetwarzany = true;
             d.wartBiezaca = 13200;
             d.wartBm = 1200;
             d.amortOgolem = 12000;
         },
         6, 0},
        {"an asset out of use", [](auto& d) { d.stan = "N"; }, 6, 0},
        {"a plan that does not depreciate", [](auto& d) { d.plan.bilansowy = "N"; }, 6, 0},
        {"a method that writes nothing off", [](auto& d) { d.plan.amortyzacja = "N"; }, 6, 0},
        {"an unknown method", [](auto& d) { d.plan.amortyzacja = "X"; }, 6, 0},
        {"an unknown season", [](auto& d) { d.plan.sezonowy = "X"; }, 6, 0},
        {"an empty season is year-round", [](auto& d) { d.plan.sezonowy = ""; }, 6, 200},
    };
    for (const Przypadek& p : przypadki) {
        // A fresh asset for each case keeps one case's change from reaching the next. The tight
        // comparison also demands an amount rounded to the grosz, such as 233.33.
        DaneAmortyzacji d = Srodek();
        p.zmiana(d);
        EXPECT_DOUBLE_EQ(AmortyzacjaMiesiaca(d, 2026, p.miesiac, p.biezaca, p.nastRok, p.pWartOg, p.pWartPRoku),
                         p.wynik)
            << p.nazwa;
    }
}

TEST(Amortyzacja, AWriteOffSplitsIntoPartsWithoutPassingTheirValues)
{
    struct Przypadek {
        const char* nazwa;
        double kwota;
        // Index 0 is KUP, 1 NKUP and 2 NKUP8 in all of these arrays; pozycji holds what this item
        // had put into the parts before, which is taken off umorzenia.
        std::array<double, 3> procenty, wartosci, umorzenia, pozycji;
        std::array<double, 3> wynik;
    };
    // With KUP full, 300 splits 30 : 20 into 180 and 120. If 150 of KUP's 6000 came from this
    // item, KUP has room for 150 again and the plain shares 150, 90, 60 fit. When NKUP8 has room
    // for 100, its 120 is cut and NKUP takes 200. Thirds of 100 round to 99.99, and the missing
    // 0.01 goes to the first part that still has room.
    const Przypadek przypadki[] = {
        {"by the percentages", 200, {75, 25, 0}, {9000, 3000, 0}, {0, 0, 0}, {0, 0, 0}, {150, 50, 0}},
        {"KUP written off: its share goes to the others in proportion", 300, {50, 30, 20}, {6000, 3600, 2400},
         {6000, 1000, 500}, {0, 0, 0}, {0, 180, 120}},
        {"this item's previous parts do not count as written off", 300, {50, 30, 20}, {6000, 3600, 2400},
         {6000, 1000, 500}, {150, 0, 0}, {150, 90, 60}},
        {"NKUP nearly written off takes only its room, NKUP8 the rest", 300, {50, 30, 20}, {6000, 3600, 2400},
         {6000, 3550, 500}, {0, 0, 0}, {0, 50, 250}},
        {"a part given more than its room is filled up to its value, the rest goes to one with room", 300, {50, 30, 20}, {6000, 3600, 2400},
         {6000, 1000, 2300}, {0, 0, 0}, {0, 200, 100}},
        {"the rounding remainder goes to the first part", 100, {100.0 / 3, 100.0 / 3, 100.0 / 3}, {900, 900, 900},
         {0, 0, 0}, {0, 0, 0}, {33.34, 33.33, 33.33}},
        {"a part at its value does not take the remainder", 100, {100.0 / 3, 100.0 / 3, 100.0 / 3},
         {33.33, 900, 900}, {0, 0, 0}, {0, 0, 0}, {33.33, 33.34, 33.33}},
    };
    for (const Przypadek& p : przypadki) {
        const CzesciAmortyzacji c = PodzialAmortyzacji(p.kwota, p.procenty, p.wartosci, p.umorzenia, p.pozycji);
        // The expected parts of each row add up to its amount, so a change to the rounding or the
        // redistribution must not lose a grosz.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(c.czesci[i], p.wynik[i]) << p.nazwa << " part " << i;
    }
}
