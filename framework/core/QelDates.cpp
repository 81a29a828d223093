/*
 * Turns text into day serials and day serials back into text, and does calendar arithmetic on
 * dates and bookkeeping periods. The readers split trimmed text into numbers and leave it to
 * TryEncodeDate and TryEncodeTime to decide whether those form a real date or time. Zone
 * conversions go through whole milliseconds since 1970, so that offsets and rounding are integer
 * work and only the last step makes a floating-point serial again. The two locale formats are the
 * only mutable shared state; a mutex guards them and they are handed out as copies, so a reader
 * works on a snapshot even if a setter runs meanwhile.
 */
#include "QelDates.h"

#include "QelText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace qel {

namespace {

// Indexed directly by the bookkeeping month, so the order and the 14 entries must match months 0
// to 13. The calendar tables below start at January and are indexed with month - 1.
constexpr const char* kAccountingMonths[] = {
    "Bilans otwarcia", "Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec",
    "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień", "Bilans zamknięcia",
};
constexpr const char* kLongMonths[] = {
    "styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
    "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień",
};
constexpr const char* kShortMonths[] = {
    "sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru",
};
// Starts with Sunday, because FormatDateTime indexes it with DayOfWeek(value) - 1. kShortDays must
// keep the same order.
constexpr const char* kLongDays[] = {
    "niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota",
};
constexpr const char* kShortDays[] = {"niedz.", "pon.", "wt.", "śr.", "czw.", "pt.", "sob."};

// Guards both format strings below. Go through the getters and setters rather than reading the
// strings directly.
std::mutex gFormatMutex;
std::string gDateFormat = "dd.mm.yyyy";
std::string gTimeFormat = "hh:nn:ss";

constexpr std::int64_t kMsPerDay = 86400000;

// Division rounded towards minus infinity, where C++ rounds towards zero. Moments before 1970
// depend on it: FloorDiv(-1, 1000) is -1, which leaves a remainder of 999 ms, while -1 / 1000
// would give 0 and a negative remainder. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Reads a run of exactly `count` digits at pos; false when any is not a digit.
bool ReadDigits(std::string_view s, std::size_t pos, std::size_t count, int& value)
{
    // The range is checked first, so callers may pass positions past the end of short text. On
    // this exit value is left untouched.
    if (pos + count > s.size() || count == 0) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!IsDigitChar(s[i])) return false;
        // Callers ask for at most four digits, so the int cannot overflow. A much longer run would
        // need its own limit.
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

bool IsDateSeparator(char c)
{
    return c == '-' || c == '/' || c == '.';
}

// A two-digit year whose century the month carries, as in a PESEL number.
bool ExpandPeselYear(int yy, int& month, int& year)
{
    if (month >= 81 && month <= 92) {
        year = 1800 + yy;
        month -= 80;
    } else if (month >= 1 && month <= 12) {
        year = 1900 + yy;
    } else if (month >= 21 && month <= 32) {
        year = 2000 + yy;
        month -= 20;
    } else {
        return false;
    }
    return true;
}

// Splits one of the four shapes into its three numbers; yearFirst chooses
// which end holds the year. Day 00 means the last day only in "yymmdd".
TDateTime ReadFourShapes(std::string_view t, bool yearFirst)
{
    int a = 0, b = 0, c = 0;
    std::size_t yearDigits = 0;
    bool compactShort = false;
    // Both separators must be the same character, so "24-01/15" is not accepted. The size tests
    // before each call keep p1 and p2 inside the text.
    const auto sepAt = [&](std::size_t p1, std::size_t p2) {
        return IsDateSeparator(t[p1]) && t[p2] == t[p1];
    };
    if (t.size() == 6) {
        if (!ReadDigits(t, 0, 2, a) || !ReadDigits(t, 2, 2, b) || !ReadDigits(t, 4, 2, c)) return 0;
        yearDigits = 2;
        compactShort = true;
    } else if (t.size() == 8 && sepAt(2, 5)) {
        if (!ReadDigits(t, 0, 2, a) || !ReadDigits(t, 3, 2, b) || !ReadDigits(t, 6, 2, c)) return 0;
        yearDigits = 2;
    } else if (t.size() == 8) {
        // The year's width moves the other fields: year first reads 4+2+2 digits, day first reads
        // 2+2+4.
        const std::size_t yl = yearFirst ? 4 : 2;
        if (!ReadDigits(t, 0, yl, a) || !ReadDigits(t, yl, 2, b) || !ReadDigits(t, yl + 2, yearFirst ? 2 : 4, c))
            return 0;
        yearDigits = 4;
    } else if (t.size() == 10 && (yearFirst ? sepAt(4, 7) : sepAt(2, 5))) {
        if (yearFirst) {
            if (!ReadDigits(t, 0, 4, a) || !ReadDigits(t, 5, 2, b) || !ReadDigits(t, 8, 2, c)) return 0;
        } else {
            if (!ReadDigits(t, 0, 2, a) || !ReadDigits(t, 3, 2, b) || !ReadDigits(t, 6, 4, c)) return 0;
        }
        yearDigits = 4;
    } else {
        return 0;
    }
    int year = yearFirst ? a : c;
    int month = b;
    int day = yearFirst ? c : a;
    // Needs to run before the day is worked out, since until then month may still carry the
    // century, such as 24 for April.
    if (yearDigits == 2 && !ExpandPeselYear(year, month, year)) return 0;
    // With the century removed the month's length is known: "052400" becomes year 2005, month 4,
    // day 30.
    if (compactShort && yearFirst && day == 0) day = DaysInMonth(year, month);
    TDateTime result = 0;
    // Impossible dates such as 31 April are refused here rather than in the shape tests, and come
    // back as 0 like any unreadable text.
    return TryEncodeDate(year, month, day, result) ? result : 0;
}

// The first character of a format that is not a letter: its separator.
char FormatSeparator(std::string_view format, char fallback)
{
    for (char c : format)
        if (!IsLatinLetter(c)) return c;
    return fallback;
}

// All or nothing: one empty, overlong or non-digit part empties the whole result, so callers only
// need to check the number of fields. maxDigits also keeps each number well within int.
std::vector<int> ReadNumberFields(std::string_view text, char separator, std::size_t maxDigits)
{
    std::vector<int> fields;
    for (const auto& part : SplitString(text, std::string_view(&separator, 1))) {
        int v = 0;
        if (part.empty() || part.size() > maxDigits || !ReadDigits(part, 0, part.size(), v)) return {};
        fields.push_back(v);
    }
    return fields;
}

// Reads the date in the field order and with the separator of the locale format. With "dd.mm.yyyy"
// the order string becomes "dmy" and "5.3.2024" is 5 March 2024. The format is fetched once, so
// order and separator belong to the same setting.
TDateTime ReadLocaleDate(std::string_view text)
{
    const std::string format = LocaleDateFormat();
    // Order of day, month and year as their first letters appear.
    std::string order;
    for (char c : LowerCase(format))
        if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos) order += c;
    // A format that lacks a day, month or year cannot be read back; TextToDate in mode 0 then goes
    // on to the fixed shapes.
    if (order.size() != 3) return 0;
    const auto fields = ReadNumberFields(text, FormatSeparator(format, '.'), 4);
    if (fields.size() != 3) return 0;
    int day = 0, month = 0, year = 0;
    std::size_t yearLen = 0;
    // Split again because the numbers have lost their leading zeros: the year's length as typed is
    // what tells "05" from "0005".
    const auto parts = SplitString(text, std::string(1, FormatSeparator(format, '.')));
    for (std::size_t i = 0; i < 3; ++i) {
        if (order[i] == 'd') day = fields[i];
        if (order[i] == 'm') month = fields[i];
        if (order[i] == 'y') { year = fields[i]; yearLen = parts[i].size(); }
    }
    if (yearLen <= 2) {
        int nowYear = 0, m = 0, d = 0;
        DecodeDate(Today(), nowYear, m, d);
        // Places a short year in the hundred years that start 50 years ago. If the current year is
        // 2025 the pivot is 1975: 75 becomes 1975, while 74 first becomes 1974, lies below the
        // pivot and moves on to 2074.
        const int pivot = nowYear - 50;
        year += pivot / 100 * 100;
        if (year < pivot) year += 100;
    }
    TDateTime result = 0;
    return TryEncodeDate(year, month, day, result) ? result : 0;
}

// Returns -1 for unreadable text because 0 is a valid result here, midnight.
TDateTime ReadLocaleTime(std::string_view text)
{
    const auto fields = ReadNumberFields(text, FormatSeparator(LocaleTimeFormat(), ':'), 2);
    if (fields.size() != 2 && fields.size() != 3) return -1;
    TDateTime result = 0;
    if (!TryEncodeTime(fields[0], fields[1], fields.size() == 3 ? fields[2] : 0, 0, result)) return -1;
    return result;
}

// Milliseconds since 1970 of a serial read as a wall clock in UTC.
std::int64_t SerialToWallMs(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    // EncodeDate gives a whole day; rounding it to an integer keeps the rest of the sum free of
    // floating-point error.
    const auto days = static_cast<std::int64_t>(std::llround(EncodeDate(y, mo, d))) - kUnixEpochSerial;
    return days * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + ms;
}

TDateTime WallMsToSerial(std::int64_t ms)
{
    // Rounding down keeps rest between 0 and 86399999 before 1970 too: -1 ms is day -1 plus
    // 86399999 ms.
    const std::int64_t days = FloorDiv(ms, kMsPerDay);
    const std::int64_t rest = ms - days * kMsPerDay;
    return static_cast<double>(days + kUnixEpochSerial) + static_cast<double>(rest) / kMSecsPerDay;
}

// Local wall-clock serial -> true milliseconds since 1970 (the zone's offset
// at that moment, DST included).
std::int64_t LocalToUtcMs(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value makes mktime work out for itself whether daylight saving time applies at
    // that moment. Leaving 0 would declare standard time and shift summer times by the DST
    // difference.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // std::tm has no milliseconds, so they bypass mktime and are added afterwards.
    return static_cast<std::int64_t>(t) * 1000 + ms;
}

TDateTime UtcMsToLocal(std::int64_t utcMs)
{
    // Rounding down keeps the split-off milliseconds between 0 and 999 for moments before 1970 as
    // well.
    const std::int64_t secs = FloorDiv(utcMs, 1000);
    const auto ms = static_cast<int>(utcMs - secs * 1000);
    const auto t = static_cast<std::time_t>(secs);
    std::tm tm{};
    // Unlike localtime, localtime_r fills the caller's own struct instead of a buffer shared by
    // the whole process.
    localtime_r(&t, &tm);
    TDateTime d = 0, tt = 0;
    TryEncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, d);
    TryEncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, ms, tt);
    return d + tt;
}

std::string Two(int v)
{
    return PadLeftTo(std::to_string(v), 2, '0');
}

// Writes the moment without a zone suffix, which the callers append. sep goes between hours,
// minutes and seconds only; the date always uses "-".
std::string IsoUtcText(std::int64_t utcMs, std::string_view sep)
{
    // Cuts to the whole second before the conversion to a serial, so 12:00:00.999 is written as
    // 12:00:00.
    const TDateTime wall = WallMsToSerial(FloorDiv(utcMs, 1000) * 1000);
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(wall, y, mo, d, h, mi, s, ms);
    std::string out = PadLeftTo(std::to_string(y), 4, '0') + "-" + Two(mo) + "-" + Two(d) + "T" + Two(h);
    out.append(sep).append(Two(mi)).append(sep).append(Two(s));
    return out;
}

} // namespace

// ---- bookkeeping periods ------------------------------------------------------

TDateTime PeriodFirstDay(int year, int month)
{
    TDateTime result = 0;
    bool ok = false;
    if (month == 0) ok = TryEncodeDate(year - 1, 12, 31, result);
    else if (month == 13) ok = TryEncodeDate(year, 12, 31, result);
    else ok = TryEncodeDate(year, month, 1, result);
    return ok ? result : 0;
}

TDateTime PeriodLastDay(int year, int month)
{
    if (month == 0 || month == 13) return PeriodFirstDay(year, month);
    TDateTime result = 0;
    return TryEncodeDate(year, month, DaysInMonth(year, month), result) ? result : 0;
}

// The balance months count as the neighbouring calendar months: month 0 equals the December before
// it and month 13 the January after it, so from month 12 of 2023 to month 0 of 2024 the distance
// is 0.
int MonthsBetweenPeriods(int year1, int month1, int year2, int month2)
{
    return (year2 * 12 + month2) - (year1 * 12 + month1);
}

void AddPeriodMonths(int& year, int& month, int count)
{
    // Counts months from zero so that division gives the year: November 2024 plus 3 is 2024 * 12 +
    // 10 + 3 = 24301, which is year 2025, remainder 1, hence February. Rounding down makes
    // negative counts work too: January minus 1 is December of the previous year.
    const std::int64_t index = static_cast<std::int64_t>(year) * 12 + (month - 1) + count;
    year = static_cast<int>(FloorDiv(index, 12));
    month = static_cast<int>(index - static_cast<std::int64_t>(year) * 12) + 1;
}

void SubtractPeriodMonths(int& year, int& month, int count)
{
    AddPeriodMonths(year, month, -count);
}

TDateTime FirstDayOfMonth(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime LastDayOfMonth(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    return EncodeDate(y, m, DaysInMonth(y, m));
}

std::string AccountingMonthName(int month)
{
    if (month < 0 || month > 13) return {};
    return kAccountingMonths[month];
}

// months counts from birth and is not the remainder after the years. Born 31 January 2000 and seen
// on 30 April 2001, full is 15, so years is 1 and months is 16. On the day of birth the results
// are 0 and 1.
void AgeYearsMonths(TDateTime today, TDateTime birthDate, int& years, int& months)
{
    years = 0;
    months = 0;
    // Leaves both outputs at 0, and also guarantees that full below cannot become negative. Only
    // the dates are compared, so the time of day has no influence.
    if (DateOf(today) < DateOf(birthDate)) return;
    int ty, tm, td, by, bm, bd;
    DecodeDate(today, ty, tm, td);
    DecodeDate(birthDate, by, bm, bd);
    int full = (ty - by) * 12 + (tm - bm);
    // A birth day the current month lacks (31st, 29 February) falls on its last day.
    const int anniversaryDay = std::min(bd, DaysInMonth(ty, tm));
    if (td < anniversaryDay) --full;
    years = full / 12;
    months = full + 1;
}

// ---- the workstation's formats ------------------------------------------------

void SetLocaleDateFormat(std::string_view format)
{
    std::lock_guard lock(gFormatMutex);
    gDateFormat = std::string(format);
}

std::string LocaleDateFormat()
{
    std::lock_guard lock(gFormatMutex);
    return gDateFormat;
}

void SetLocaleTimeFormat(std::string_view format)
{
    std::lock_guard lock(gFormatMutex);
    gTimeFormat = std::string(format);
}

std::string LocaleTimeFormat()
{
    std::lock_guard lock(gFormatMutex);
    return gTimeFormat;
}

// ---- reading dates and times ----------------------------------------------------

TDateTime TextToDate(std::string_view text, int mode)
{
    const std::string t = Trim(text);
    if (t.empty()) return 0;
    switch (mode) {
    // The order decides how ambiguous text is read, and the first reader with a result wins.
    // "311299" has no locale separator, fails year first because day 99 does not exist, and is
    // then read day first as 31 December 1999.
    case 0:
        if (const TDateTime d = ReadLocaleDate(t); d != 0) return d;
        if (const TDateTime d = ReadFourShapes(t, true); d != 0) return d;
        return ReadFourShapes(t, false);
    case 1:
        return ReadFourShapes(t, true);
    case 2:
        return ReadFourShapes(t, false);
    default:
        return 0;
    }
}

TDateTime TextToDateYMD(std::string_view text, bool tryDayFirst)
{
    const std::string t = Trim(text);
    if (t.empty()) return 0;
    if (const TDateTime d = ReadFourShapes(t, true); d != 0) return d;
    return tryDayFirst ? ReadFourShapes(t, false) : 0;
}

TDateTime TextToTime(std::string_view text)
{
    const std::string t = Trim(text);
    if (t.empty()) return 0;
    // Tests for >= 0, not != 0 as the date readers do, so that midnight in the locale's format is
    // accepted.
    if (const TDateTime v = ReadLocaleTime(t); v >= 0) return v;
    // Reads by fixed position and ignores what stands between the parts, so "08-15-30" is
    // 08:15:30. Text that ends early leaves the remaining parts at 0.
    int part[4] = {0, 0, 0, 0};
    const std::size_t starts[4] = {0, 3, 6, 9};
    const std::size_t lengths[4] = {2, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        if (starts[i] >= t.size()) break;
        const std::size_t len = std::min(lengths[i], t.size() - starts[i]);
        if (!ReadDigits(t, starts[i], len, part[i])) return 0;
    }
    TDateTime result = 0;
    return TryEncodeTime(part[0], part[1], part[2], part[3], result) ? result : 0;
}

TDateTime IsoToDateTime(std::string_view text, TDateTime def)
{
    const std::string t = Trim(text);
    int y, mo, d;
    // Evaluated from left to right: the length test makes t[4] and t[7] valid, and each ReadDigits
    // has filled its variable before that variable is used.
    if (t.size() < 10 || !ReadDigits(t, 0, 4, y) || t[4] != '-' || !ReadDigits(t, 5, 2, mo) || t[7] != '-' ||
        !ReadDigits(t, 8, 2, d))
        return def;
    TDateTime date = 0;
    if (!TryEncodeDate(y, mo, d, date)) return def;
    // From here p is the next unread character. Each optional part moves it on, and anything left
    // over at the end yields def.
    std::size_t p = 10;
    if (p == t.size()) return date;
    if (t[p] != 'T' && t[p] != 't') return def;
    ++p;
    int h, mi, s = 0;
    if (!ReadDigits(t, p, 2, h) || p + 2 >= t.size() || t[p + 2] != ':' || !ReadDigits(t, p + 3, 2, mi))
        return def;
    p += 5;
    if (p < t.size() && t[p] == ':') {
        if (!ReadDigits(t, p + 1, 2, s)) return def;
        p += 3;
    }
    double fraction = 0;
    if (p < t.size() && (t[p] == '.' || t[p] == ',')) {
        ++p;
        double scale = 0.1;
        const std::size_t start = p;
        // Adds each digit at its decimal place, so any number of digits is accepted: ".125" is 0.1
        // + 0.02 + 0.005.
        for (; p < t.size() && IsDigitChar(t[p]); ++p, scale /= 10) fraction += (t[p] - '0') * scale;
        if (p == start) return def;
    }
    TDateTime time = 0;
    if (!TryEncodeTime(h, mi, s, 0, time)) return def;
    // The fraction is added as milliseconds to the whole moment, so that rounding can carry:
    // ".9996" becomes 1000 ms and moves on to the next second.
    const std::int64_t wallMs =
        SerialToWallMs(date + time) + static_cast<std::int64_t>(std::llround(fraction * 1000));
    if (p == t.size()) return WallMsToSerial(wallMs);

    int offsetMinutes = 0;
    if (t[p] == 'Z' || t[p] == 'z') {
        if (p + 1 != t.size()) return def;
    } else if (t[p] == '+' || t[p] == '-') {
        const int sign = t[p] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        std::size_t q = p + 1;
        if (!ReadDigits(t, q, 2, oh)) return def;
        q += 2;
        if (q < t.size() && t[q] == ':') ++q;
        if (q < t.size()) {
            if (!ReadDigits(t, q, 2, om)) return def;
            q += 2;
        }
        if (q != t.size() || oh > 23 || om > 59) return def;
        // The sign covers hours and minutes together: "-05:30" is -330.
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        return def;
    }
    // Text with an offset runs ahead of UTC by that offset, so it is subtracted: 12:00+02:00 is
    // 10:00 UTC, which is then shown in local time.
    return UtcMsToLocal(wallMs - offsetMinutes * 60000LL);
}

std::string DateTimeToIsoUtc(std::string_view sign, std::string_view separator, TDateTime value)
{
    std::string out = IsoUtcText(LocalToUtcMs(value), separator);
    // The time is already UTC, so the appended offset is always zero and sign only sets its
    // notation.
    out.append(sign).append("00").append(separator).append("00");
    return out;
}

std::string NowIsoUtc()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return IsoUtcText(static_cast<std::int64_t>(ms), ":") + "Z";
}

std::int64_t DateTimeToUnixSeconds(TDateTime localValue)
{
    // Rounded down, so half a second before 1970 is second -1 and not 0.
    return FloorDiv(LocalToUtcMs(localValue), 1000);
}

std::string DurationText(TDateTime duration)
{
    // Rounding to whole milliseconds first absorbs floating-point error, which could otherwise
    // show 59 seconds in place of a full minute.
    std::int64_t totalMs = std::llround(duration * kMSecsPerDay);
    std::string out;
    if (totalMs < 0) {
        out = "-";
        // The sign is written once in front and the division works on a positive number. 1.5 days
        // gives "36 godz 0 sek".
        totalMs = -totalMs;
    }
    const std::int64_t secs = totalMs / 1000;
    const std::int64_t hours = secs / 3600;
    const std::int64_t minutes = secs / 60 % 60;
    if (hours != 0) out += std::to_string(hours) + " godz ";
    if (minutes != 0) out += std::to_string(minutes) + " min ";
    out += std::to_string(secs % 60) + " sek";
    return out;
}

// ---- writing dates ----------------------------------------------------------------

std::string FormatDateTime(std::string_view format, TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    const int dow = DayOfWeek(value) - 1;
    const char dateSep = FormatSeparator(LocaleDateFormat(), '.');
    std::string out;
    // Set by an hour and cleared by the other date and time fields, but not by separators or
    // quoted text. In "dd.mm.yyyy hh:mm" the first mm is therefore the month and the second the
    // minutes.
    bool afterHour = false;
    std::size_t i = 0;
    const auto runOf = [&](char lower) {
        std::size_t n = 0;
        while (i + n < format.size() && (format[i + n] | 0x20) == lower) ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lc = static_cast<char>(c | 0x20);
        if (c == '\'' || c == '"') {
            const std::size_t end = format.find(c, i + 1);
            // A quote that is never closed runs to the end of the format. The closing mark must be
            // the same character, so an apostrophe can stand inside double quotes.
            const std::size_t stop = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop == format.size() ? stop : stop + 1;
            continue;
        }
        if (!IsLatinLetter(c)) {
            out += c == '/' ? dateSep : c;
            ++i;
            continue;
        }
        std::size_t n = 0;
        switch (lc) {
        case 'd':
            n = runOf('d');
            if (n == 1) out += std::to_string(d);
            else if (n == 2) out += Two(d);
            else if (n == 3) out += kShortDays[dow];
            else { out += kLongDays[dow]; n = std::min<std::size_t>(n, 4); }
            afterHour = false;
            break;
        case 'm':
            n = std::min<std::size_t>(runOf('m'), 4);
            // Only one or two letters can mean minutes; "mmm" and "mmmm" are month names even
            // after an hour.
            if (afterHour && n <= 2) {
                out += n == 1 ? std::to_string(mi) : Two(mi);
            } else if (n == 1) out += std::to_string(mo);
            else if (n == 2) out += Two(mo);
            else if (n == 3) out += kShortMonths[mo - 1];
            else out += kLongMonths[mo - 1];
            afterHour = false;
            break;
        case 'y':
            n = std::min<std::size_t>(runOf('y'), 4);
            out += n <= 2 ? Two(y % 100) : PadLeftTo(std::to_string(y), 4, '0');
            afterHour = false;
            break;
        case 'h':
            n = std::min<std::size_t>(runOf('h'), 2);
            out += n == 1 ? std::to_string(h) : Two(h);
            afterHour = true;
            break;
        case 'n':
            n = std::min<std::size_t>(runOf('n'), 2);
            out += n == 1 ? std::to_string(mi) : Two(mi);
            afterHour = false;
            break;
        case 's':
            n = std::min<std::size_t>(runOf('s'), 2);
            out += n == 1 ? std::to_string(s) : Two(s);
            afterHour = false;
            break;
        case 'z':
            n = std::min<std::size_t>(runOf('z'), 3);
            out += n == 1 ? std::to_string(ms) : PadLeftTo(std::to_string(ms), 3, '0');
            afterHour = false;
            break;
        default:
            out += c;
            n = 1;
            break;
        }
        // n is the number of letters used, not always the full run. The rest starts a new field:
        // "ddddd" gives the day name followed by the day number.
        i += n;
    }
    return out;
}

} // namespace qel
