#include "BadaniePACS.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

TEST(StudiesLookUp, ListsFromTheFirstDayOfTheMonthFifteenDaysBack)
{
    struct Przypadek {
        TDateTime dzis, od;
    };
    const std::vector<Przypadek> przypadki = {
        {EncodeDate(2026, 12, 10), EncodeDate(2026, 11, 1)},
        {EncodeDate(2026, 12, 20), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 16) + 0.75, EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 15) + 0.75, EncodeDate(2026, 11, 1)},
        {EncodeDate(2027, 1, 5), EncodeDate(2026, 12, 1)},
        {EncodeDate(2024, 3, 14), EncodeDate(2024, 2, 1)},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(hl7::PoczatekOkresuBadan(p.dzis), p.od) << p.dzis;
}

} // namespace
