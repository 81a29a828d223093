#pragma once
// Date, time and bookkeeping-period helpers on the day serial TDateTime.
// Texts are UTF-8. Local time means the C library's time zone (TZ).
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// ---- bookkeeping periods ------------------------------------------------------
// Months 1-12 are calendar months; month 0 is the opening balance and month
// 13 the closing balance of the year.

// Month 0: the last day of the previous year; 13: 31 December; 0 when invalid.
TDateTime PeriodFirstDay(int year, int month);
TDateTime PeriodLastDay(int year, int month);

// (year2 * 12 + month2) - (year1 * 12 + month1).
int MonthsBetweenPeriods(int year1, int month1, int year2, int month2);
// Moves a (year, month 1-12) pair by count months, carrying into the year.
void AddPeriodMonths(int& year, int& month, int count);
void SubtractPeriodMonths(int& year, int& month, int count);

// The first / last day of the date's month, time of day dropped.
TDateTime FirstDayOfMonth(TDateTime date);
TDateTime LastDayOfMonth(TDateTime date);

// "Styczeń" ... "Grudzień" for 1-12, "Bilans otwarcia" for 0,
// "Bilans zamknięcia" for 13, empty otherwise.
std::string AccountingMonthName(int month);

// Full years of age and the current month of life (full months + 1), both
// counted on the calendar: a year or month is complete on the same day of
// the month as the birth (or the month's last day when it has no such day).
// Nothing is counted when today is before the birth date.
void AgeYearsMonths(TDateTime today, TDateTime birthDate, int& years, int& months);

// ---- the workstation's formats ------------------------------------------------
// Process-wide date and time formats in display notation, used where a text
// is read "in the locale's format". Defaults "dd.mm.yyyy" and "hh:nn:ss".
void SetLocaleDateFormat(std::string_view format);
std::string LocaleDateFormat();
void SetLocaleTimeFormat(std::string_view format);
std::string LocaleTimeFormat();

// ---- reading dates and times ----------------------------------------------------

// Mode 0: the locale's date format, then the year-first shapes, then the
// day-first shapes; 1: year-first only; 2: day-first only. Blank or
// unreadable text gives 0; never fails. A two-digit year in the locale's
// format lies within 50 years either side of the current year.
TDateTime TextToDate(std::string_view text, int mode = 0);

// Year-first shapes "yymmdd" (day 00 = the month's last day), "yy-mm-dd"
// (separator "-", "/" or "." at position 3 and 6), "yyyymmdd", "yyyy-mm-dd".
// Two-digit years take their century from the month as a PESEL number does:
// month 81-92 is 1800-1899 (month - 80), 01-12 is 1900-1999, 21-32 is
// 2000-2099 (month - 20); any other month is unreadable. When that fails and
// tryDayFirst is set, the same four shapes are read day first ("ddmmyy",
// "dd-mm-yy", "ddmmyyyy", "dd-mm-yyyy"). 0 when unreadable.
TDateTime TextToDateYMD(std::string_view text, bool tryDayFirst = false);

// The locale's time format (hours and minutes, optional seconds), else hours,
// minutes, seconds and milliseconds from characters 1-2, 4-5, 7-8 and 10-12
// (missing parts count 0). 0 when blank or invalid.
TDateTime TextToTime(std::string_view text);

// "yyyy-mm-dd" with optional "T" and "hh:nn[:ss]", optional fraction and
// optional offset ("Z", "+hh", "+hhmm" or "+hh:mm"). With an offset the moment
// is converted to local time; without one the text is local time already.
// The default when unreadable.
TDateTime IsoToDateTime(std::string_view text, TDateTime def);

// Local date-time converted to UTC with the zone's offset at that moment:
// "yyyy-mm-ddThh" sep "nn" sep "ss" sign "00" sep "00" (callers pass "+" and
// ":" for "+00:00"). Milliseconds are dropped.
std::string DateTimeToIsoUtc(std::string_view sign, std::string_view separator, TDateTime value);
// The current moment in UTC as "yyyy-mm-ddThh:nn:ssZ".
std::string NowIsoUtc();
// Whole seconds since 1970-01-01 00:00 UTC of a local date-time.
std::int64_t DateTimeToUnixSeconds(TDateTime localValue);

// "H godz M min S sek", hours and minutes only when non-zero; hours go past 24.
std::string DurationText(TDateTime duration);

// ---- writing dates ----------------------------------------------------------------

// A date-time in display notation: d dd ddd dddd (Polish day names), m mm mmm
// mmmm (Polish month names), yy yyyy, h hh (also H HH), n nn, s ss, z zzz;
// "m" right after an hour means minutes; "/" is the locale's date separator;
// text in '...' or "..." is copied; any other character is copied.
std::string FormatDateTime(std::string_view format, TDateTime value);

} // namespace qel
