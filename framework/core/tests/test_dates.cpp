#include "QelDates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace qel;

namespace {

TDateTime D(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

TDateTime DT(int y, int m, int d, int h, int n, int s = 0, int ms = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

std::string Show(TDateTime v)
{
    return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", v);
}

// Runs the tests of a suite in the Polish time zone, restoring the previous one.
class WarsawTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
    }
    void TearDown() override
    {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// Restores the process-wide formats a test changes.
class LocaleFormats : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetLocaleDateFormat("dd.mm.yyyy");
        SetLocaleTimeFormat("hh:nn:ss");
    }
};

} // namespace

TEST(Dates, BookkeepingPeriodBounds)
{
    struct Case { int year, month; TDateTime first, last; };
    const Case cases[] = {
        {2024, 0, D(2023, 12, 31), D(2023, 12, 31)},   // opening balance
        {2024, 1, D(2024, 1, 1), D(2024, 1, 31)},
        {2024, 2, D(2024, 2, 1), D(2024, 2, 29)},      // leap year
        {2023, 2, D(2023, 2, 1), D(2023, 2, 28)},
        {1900, 2, D(1900, 2, 1), D(1900, 2, 28)},      // century, not leap
        {2000, 2, D(2000, 2, 1), D(2000, 2, 29)},
        {2024, 12, D(2024, 12, 1), D(2024, 12, 31)},
        {2024, 13, D(2024, 12, 31), D(2024, 12, 31)},  // closing balance
        {2024, 14, 0, 0},
        {2024, -1, 0, 0},
        {1, 0, 0, 0},                                  // no year 0
        {10000, 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PeriodFirstDay(c.year, c.month), c.first) << c.year << "/" << c.month;
        EXPECT_EQ(PeriodLastDay(c.year, c.month), c.last) << c.year << "/" << c.month;
    }
}

TEST(Dates, MovingPeriodsCarriesIntoTheYear)
{
    struct Case { int year, month, count, toYear, toMonth; };
    const Case cases[] = {
        {2024, 1, 1, 2024, 2}, {2024, 12, 1, 2025, 1}, {2024, 1, -1, 2023, 12},
        {2024, 3, 24, 2026, 3}, {2024, 3, -27, 2021, 12}, {2024, 5, 0, 2024, 5},
    };
    for (const auto& c : cases) {
        int y = c.year, m = c.month;
        AddPeriodMonths(y, m, c.count);
        EXPECT_EQ(y, c.toYear) << c.year << "/" << c.month << " + " << c.count;
        EXPECT_EQ(m, c.toMonth) << c.year << "/" << c.month << " + " << c.count;
        SubtractPeriodMonths(y, m, c.count);
        EXPECT_EQ(y, c.year);
        EXPECT_EQ(m, c.month);
        EXPECT_EQ(MonthsBetweenPeriods(c.year, c.month, c.toYear, c.toMonth), c.count);
    }
}

TEST(Dates, MonthBoundsOfADate)
{
    EXPECT_EQ(FirstDayOfMonth(DT(2024, 2, 17, 13, 45)), D(2024, 2, 1));
    EXPECT_EQ(LastDayOfMonth(DT(2024, 2, 17, 13, 45)), D(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonth(D(2023, 2, 1)), D(2023, 2, 28));
    EXPECT_EQ(LastDayOfMonth(D(2023, 12, 31)), D(2023, 12, 31));
}

TEST(Dates, AccountingMonthNames)
{
    EXPECT_EQ(AccountingMonthName(0), "Bilans otwarcia");
    EXPECT_EQ(AccountingMonthName(1), "Styczeń");
    EXPECT_EQ(AccountingMonthName(9), "Wrzesień");
    EXPECT_EQ(AccountingMonthName(12), "Grudzień");
    EXPECT_EQ(AccountingMonthName(13), "Bilans zamknięcia");
    EXPECT_EQ(AccountingMonthName(14), "");
    EXPECT_EQ(AccountingMonthName(-1), "");
}

TEST(Dates, AgeAroundBirthdays)
{
    struct Case { TDateTime today, birth; int years, months; };
    const Case cases[] = {
        {D(2001, 3, 14), D(2000, 3, 15), 0, 12},
        {D(2001, 3, 15), D(2000, 3, 15), 1, 13},     // first birthday (365 days: not 365.25)
        {D(2024, 3, 14), D(2000, 3, 15), 23, 288},
        {D(2024, 3, 15), D(2000, 3, 15), 24, 289},
        {D(2000, 3, 15), D(2000, 3, 15), 0, 1},      // day of birth: first month of life
        {D(2000, 4, 14), D(2000, 3, 15), 0, 1},
        {D(2000, 4, 15), D(2000, 3, 15), 0, 2},
        {D(2001, 2, 28), D(2000, 2, 29), 1, 13},     // born 29 February
        {D(2004, 2, 28), D(2000, 2, 29), 3, 48},     // leap year: the day itself exists
        {D(2004, 2, 29), D(2000, 2, 29), 4, 49},
        {D(2000, 2, 29), D(2000, 1, 31), 0, 2},      // no 31st in February
        {D(2000, 2, 28), D(2000, 1, 31), 0, 1},
        {DT(2024, 3, 15, 8, 0), DT(2000, 3, 15, 23, 0), 24, 289},   // time of day ignored
        {D(1999, 1, 1), D(2000, 3, 15), 0, 0},       // not born yet
    };
    for (const auto& c : cases) {
        int years = -1, months = -1;
        AgeYearsMonths(c.today, c.birth, years, months);
        EXPECT_EQ(years, c.years) << Show(c.birth) << " at " << Show(c.today);
        EXPECT_EQ(months, c.months) << Show(c.birth) << " at " << Show(c.today);
    }
}

TEST(Dates, TextToDateYMDShapesAndCenturies)
{
    struct Case { const char* text; bool dayFirst; TDateTime expected; };
    const Case cases[] = {
        {"20240315", false, D(2024, 3, 15)},
        {"2024-03-15", false, D(2024, 3, 15)},
        {"2024/03/15", false, D(2024, 3, 15)},
        {"2024.03.15", false, D(2024, 3, 15)},
        {" 2024-03-15 ", false, D(2024, 3, 15)},
        {"240315", false, D(1924, 3, 15)},           // months 01-12: 1900s
        {"242315", false, D(2024, 3, 15)},           // months 21-32: 2000s
        {"508131", false, D(1850, 1, 31)},           // months 81-92: 1800s
        {"244315", false, 0},                        // months 41-52: no century we read
        {"241315", false, 0},
        {"24-03-15", false, D(1924, 3, 15)},
        {"04/22/29", false, D(2004, 2, 29)},
        {"03/22/29", false, 0},                      // 2003 is not leap
        {"240200", false, D(1924, 2, 29)},           // day 00: the month's last day
        {"242200", false, D(2024, 2, 29)},
        {"232200", false, D(2023, 2, 28)},
        {"24-02-00", false, 0},                      // only the compact shape knows day 00
        {"2024-03-32", false, 0},
        {"2024-03/15", false, 0},                    // mixed separators
        {"2024-3-15", false, 0},
        {"15032024", false, 0},
        {"15032024", true, D(2024, 3, 15)},          // day-first fallback
        {"15-03-2024", true, D(2024, 3, 15)},
        {"15.03.2024", true, D(2024, 3, 15)},
        {"150324", true, D(1915, 3, 24)},            // a valid year-first reading wins
        {"311299", true, D(1999, 12, 31)},
        {"152299", true, D(2099, 2, 15)},
                {"31-22-24", true, D(2031, 2, 24)},
        {"32-12-24", true, D(1932, 12, 24)},
        {"40-13-24", true, 0},
        {"", true, 0},
        {"abc", true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToDateYMD(c.text, c.dayFirst), c.expected)
            << "[" << c.text << "] got " << Show(TextToDateYMD(c.text, c.dayFirst));
}

TEST_F(LocaleFormats, TextToDateModes)
{
    struct Case { const char* text; int mode; TDateTime expected; };
    const Case cases[] = {
        {"15.03.2024", 0, D(2024, 3, 15)},       // the locale's format
        {"5.3.2024", 0, D(2024, 3, 5)},
        {"2024-03-15", 0, D(2024, 3, 15)},       // then year first
        {"15-03-2024", 0, D(2024, 3, 15)},       // then day first
        {"31.02.2024", 0, 0},
        {"  ", 0, 0},
        {"jutro", 0, 0},
        {"2024-03-15", 1, D(2024, 3, 15)},
        {"15.03.2024", 1, 0},
        {"240315", 1, D(1924, 3, 15)},
        {"15.03.2024", 2, D(2024, 3, 15)},
        {"2024-03-15", 2, 0},
        {"2024-03-15", 7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToDate(c.text, c.mode), c.expected) << c.text << " mode " << c.mode;

    SetLocaleDateFormat("yyyy-mm-dd");
    EXPECT_EQ(TextToDate("2024-3-5"), D(2024, 3, 5));
    SetLocaleDateFormat("mm/dd/yyyy");
    EXPECT_EQ(TextToDate("03/15/2024"), D(2024, 3, 15));
    EXPECT_EQ(TextToDate("15/03/2024"), D(2024, 3, 15));   // month 15 refused, the day-first shape reads it
}

TEST_F(LocaleFormats, TwoDigitYearInTheLocaleFormatStaysNearToday)
{
    int year, m, d;
    DecodeDate(Today(), year, m, d);
    const int yy = year % 100;
    int y2, m2, d2;
    DecodeDate(TextToDate("01.01." + std::to_string(yy)), y2, m2, d2);
    EXPECT_EQ(y2, year);
    DecodeDate(TextToDate("01.01." + std::to_string((yy + 60) % 100)), y2, m2, d2);
    EXPECT_EQ(y2, year - 40);
}

TEST_F(LocaleFormats, TextToTimeReadsTheLocaleFormatThenFixedPositions)
{
    struct Case { const char* text; TDateTime expected; };
    const Case cases[] = {
        {"12:30:45", EncodeTime(12, 30, 45, 0)},
        {"7:05", EncodeTime(7, 5, 0, 0)},
        {" 23:59 ", EncodeTime(23, 59, 0, 0)},
        {"12:30:45.123", EncodeTime(12, 30, 45, 123)},   // positions 10-12
        {"12-30-45", EncodeTime(12, 30, 45, 0)},
        {"12", EncodeTime(12, 0, 0, 0)},
        {"24:00", 0},
        {"12:61", 0},
        {"ab:cd", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToTime(c.text), c.expected) << c.text;
    SetLocaleTimeFormat("hh.nn");
    EXPECT_DOUBLE_EQ(TextToTime("8.15"), EncodeTime(8, 15, 0, 0));
}

TEST_F(WarsawTime, IsoToDateTimeAppliesTheOffsetAcrossDaylightSaving)
{
    struct Case { const char* text; TDateTime expected; };
    const Case cases[] = {
        {"2024-03-31T00:30:00Z", DT(2024, 3, 31, 1, 30)},        // winter time, +1
        {"2024-03-31T01:30:00Z", DT(2024, 3, 31, 3, 30)},        // after the spring change, +2
        {"2024-03-31T03:30:00+02:00", DT(2024, 3, 31, 3, 30)},
        {"2024-10-27T00:30:00+00:00", DT(2024, 10, 27, 2, 30)},  // still summer time
        {"2024-10-27T01:30:00+00:00", DT(2024, 10, 27, 2, 30)},  // the repeated hour, winter
        {"2024-07-01T12:00:00-05:00", DT(2024, 7, 1, 19, 0)},
        {"2024-07-01T12:00:00+0530", DT(2024, 7, 1, 8, 30)},
        {"2024-07-01T12:00:00+05", DT(2024, 7, 1, 9, 0)},
        {"2024-01-01T00:30:00+02:00", DT(2023, 12, 31, 23, 30)}, // across the year
        {"2024-07-01T12:00:00.250Z", DT(2024, 7, 1, 14, 0, 0, 250)},
        {"2024-07-01T12:00:00.9996Z", DT(2024, 7, 1, 14, 0, 1)},
        {"2024-07-01T12:00:00", DT(2024, 7, 1, 12, 0)},          // no offset: local already
        {"2024-07-01T12:00", DT(2024, 7, 1, 12, 0)},
        {"2024-07-01", D(2024, 7, 1)},
    };
    for (const auto& c : cases) {
        const TDateTime got = IsoToDateTime(c.text, -1);
        EXPECT_NEAR(got, c.expected, 0.5 / kMSecsPerDay) << c.text << " got " << Show(got);
    }
    const char* unreadable[] = {"", "2024-13-01", "2024-02-30", "2024-07-01X12:00", "2024-07-01T25:00:00",
                                "2024-07-01T12:00:00+", "2024-07-01T12:00:00Zx", "2024-07-01T12:00:00.",
                                "01.07.2024", "2024-07-01T12:00:00+24:00"};
    for (const char* t : unreadable) EXPECT_EQ(IsoToDateTime(t, -7), -7) << t;
}

TEST_F(WarsawTime, IsoUtcTextRoundTrip)
{
    struct Case { TDateTime local; const char* iso; };
    const Case cases[] = {
        {DT(2024, 7, 1, 12, 0, 5), "2024-07-01T10:00:05+00:00"},
        {DT(2024, 1, 15, 0, 30), "2024-01-14T23:30:00+00:00"},
        {DT(2024, 3, 31, 3, 30), "2024-03-31T01:30:00+00:00"},
        {DT(2024, 3, 31, 1, 59, 59), "2024-03-31T00:59:59+00:00"},
        {DT(2024, 10, 27, 4, 0), "2024-10-27T03:00:00+00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeToIsoUtc("+", ":", c.local), c.iso);
        EXPECT_NEAR(IsoToDateTime(c.iso, 0), c.local, 0.5 / kMSecsPerDay) << c.iso;
    }
    EXPECT_EQ(DateTimeToIsoUtc("+", "", DT(2024, 7, 1, 12, 0, 5, 900)), "2024-07-01T100005+0000");
    EXPECT_EQ(DateTimeToUnixSeconds(DT(1970, 1, 1, 1, 0)), 0);
    EXPECT_EQ(DateTimeToUnixSeconds(DT(2024, 7, 1, 12, 0)), 1719828000);
    EXPECT_EQ(DateTimeToUnixSeconds(DT(1969, 12, 31, 23, 59, 59)), -3601);
}

TEST(Dates, NowIsoUtcShapeAndMoment)
{
    const std::string now = NowIsoUtc();
    ASSERT_EQ(now.size(), 20u) << now;
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now.back(), 'Z');
    std::tm tm{};
    const std::time_t t = std::time(nullptr);
    gmtime_r(&t, &tm);
    EXPECT_EQ(now.substr(0, 4), std::to_string(tm.tm_year + 1900));
}

TEST(Dates, DurationText)
{
    struct Case { TDateTime duration; const char* expected; };
    const Case cases[] = {
        {0, "0 sek"},
        {EncodeTime(0, 0, 59, 0), "59 sek"},
        {EncodeTime(0, 1, 0, 0), "1 min 0 sek"},
        {EncodeTime(1, 0, 7, 0), "1 godz 7 sek"},
        {EncodeTime(2, 3, 4, 0), "2 godz 3 min 4 sek"},
        {1.0 + EncodeTime(1, 0, 0, 0), "25 godz 0 sek"},   // past one day
        {DT(2024, 1, 1, 10, 0, 30) - DT(2024, 1, 1, 9, 59, 45), "45 sek"},
    };
    for (const auto& c : cases) EXPECT_EQ(DurationText(c.duration), c.expected);
}

TEST_F(LocaleFormats, FormatDateTimeDisplayNotation)
{
    const TDateTime v = DT(2024, 3, 5, 7, 8, 9, 45);
    struct Case { const char* format; const char* expected; };
    const Case cases[] = {
        {"dd-mm-yyyy HH:nn", "05-03-2024 07:08"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 07:08:09"},
        {"d.m.yy h:n:s", "5.3.24 7:8:9"},
        {"hh:mm", "07:08"},                       // minutes right after hours
        {"dd/mm/yyyy", "05.03.2024"},             // "/" is the locale's separator
        {"dddd, d mmmm yyyy", "wtorek, 5 marzec 2024"},
        {"ddd d mmm", "wt. 5 mar"},
        {"hh:nn:ss.zzz", "07:08:09.045"},
        {"'dnia' dd \"o\" hh", "dnia 05 o 07"},
        {"yyyy-mm-ddThh:nn", "2024-03-05T07:08"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, v), c.expected) << c.format;
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy", 0), "30-12-1899");
    SetLocaleDateFormat("yyyy-mm-dd");
    EXPECT_EQ(FormatDateTime("dd/mm", v), "05-03");
}
