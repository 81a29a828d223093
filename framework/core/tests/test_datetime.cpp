#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

using namespace qel;

TEST(DateTime, SerialMatchesTheStoredEpoch)
{
    struct Case { int y, m, d; double serial; };
    const Case cases[] = {
        {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1970, 1, 1, 25569},
        {2000, 2, 29, 36585}, {2024, 3, 5, 45356}, {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(DateTime, InvalidDatesAndTimesAreRefused)
{
    TDateTime r = 123;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, r));
    EXPECT_FALSE(TryEncodeDate(2023, 13, 1, r));
    EXPECT_FALSE(TryEncodeDate(2023, 0, 1, r));
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29, r));
    EXPECT_THROW(EncodeDate(2023, 4, 31), Error);
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, r));
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), Error);
}

TEST(DateTime, TimeRoundsToTheMillisecondWithoutSlippingADay)
{
    const TDateTime v = EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999);
    int y, m, d, h, n, s, ms;
    DecodeDateTime(v, y, m, d, h, n, s, ms);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(n, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(ms, 999);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 31)), 3); // Tuesday
    EXPECT_EQ(DayOfWeek(0), 7);                         // Saturday
}
