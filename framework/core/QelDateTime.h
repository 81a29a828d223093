#pragma once
// The day-serial date-time kept in every stored text and database value:
// whole days since 30 December 1899, the fraction being the time of day.
// 0 stands for "no date".
#include <cstdint>

namespace qel {

using TDateTime = double;

inline constexpr double kMSecsPerDay = 86400000.0;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);   // 0 for a month outside 1-12

// Dates outside 1-9999 / 1-12 / 1-days-in-month are refused.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);   // throws qel::Error when invalid
void DecodeDate(TDateTime value, int& year, int& month, int& day);

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int msec);  // throws qel::Error when invalid
// Time of day rounded to the millisecond.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day,
                    int& hour, int& minute, int& second, int& msec);

// Whole-day part and time part, for positive and negative serials alike.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);

// Workstation clock, local time.
TDateTime Now();
TDateTime Today();

// Days since 1970-01-01 <-> serial (whole-day offset between the two epochs).
inline constexpr int kUnixEpochSerial = 25569;

} // namespace qel
