/*
 * Converts between calendar fields and day serials stored as doubles. Dates pass through a day
 * count from 1970-01-01, shifted by kUnixEpochSerial; times are a fraction of kMSecsPerDay. The
 * Try functions report bad input by returning false, and the Encode functions wrap them and throw.
 */
#include "QelDateTime.h"
#include "QelErrors.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace qel {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the previous one and the
    // leap day falls at the end. For 2000-01-01 this gives year 1999, day 306 of that year, and
    // finally 10957 days.
    y -= m <= 2;
    // Division rounds towards zero, so negative years are shifted first to land in the right
    // 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    // Exact inverse of DaysFromCivil, using the same March-based years and eras of 146097 days.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // The result is left untouched on refusal.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // 2000-01-01 becomes 10957 + 25569 = 36526.
    result = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochSerial);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r))
        throw Error("Niepoprawna data");
    return r;
}

TDateTime DateOf(TDateTime value)
{
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value)
{
    // The fraction of a negative serial still counts forward from midnight: -1.25 gives 0.25,
    // which is 06:00.
    return std::fabs(value - std::trunc(value));
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    // Round to the millisecond first so 23:59:59.9999 does not land a day early.
    const double ms = std::round(value * kMSecsPerDay);
    const long long days = static_cast<long long>(std::trunc(ms / kMSecsPerDay));
    CivilFromDays(days - kUnixEpochSerial, year, month, day);
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime r = 0;
    if (!TryEncodeTime(hour, minute, second, msec, r))
        throw Error("Niepoprawny czas");
    return r;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    long long total = static_cast<long long>(std::llround(std::fabs(value) * kMSecsPerDay));
    // Drops the whole days, and also turns a time rounded up to 24:00 into 00:00, matching the
    // next day that DecodeDate gives for it.
    total %= static_cast<long long>(kMSecsPerDay);
    msec = static_cast<int>(total % 1000);
    total /= 1000;
    second = static_cast<int>(total % 60);
    total /= 60;
    minute = static_cast<int>(total % 60);
    hour = static_cast<int>(total / 60);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day,
                    int& hour, int& minute, int& second, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
}

int DayOfWeek(TDateTime value)
{
    // 30 Dec 1899 was a Saturday.
    long long d = static_cast<long long>(std::floor(value));
    // Serial 0 gives 6, returned as 7 for Saturday; serial 1 gives 0, returned as 1 for Sunday.
    long long r = (d + 6) % 7;
    // The remainder of a negative number is negative or zero in C++, so bring it back into 0-6.
    if (r < 0)
        r += 7;
    return static_cast<int>(r) + 1;
}

TDateTime Now()
{
    using namespace std::chrono;
    // The clock is read once, so the seconds and milliseconds belong to the same instant.
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    // Fills a local structure instead of a shared static one, so threads do not overwrite each
    // other's result.
    localtime_r(&t, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    TDateTime d = 0, tm = 0;
    TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, d);
    TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms, tm);
    return d + tm;
}

TDateTime Today()
{
    return DateOf(Now());
}

} // namespace qel
