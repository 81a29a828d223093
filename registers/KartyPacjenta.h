#pragma once
// Dates and texts of patient cards and the vaccination schedule: a plan
// item is due a number of years, months and days after the start of its
// card (or after birth), moved on to the next working day that is no
// holiday.
#include "QelDateTime.h"

#include <functional>
#include <string>

namespace qel {

// Start + rok × 12 months + miesiac months (calendar months, the day clipped
// to the month's end) + dzien days; the time of day is dropped.
TDateTime DodajOkresPlanu(TDateTime start, int rok, int miesiac, int dzien);
// The day itself, or the first later one that is neither a Saturday, a
// Sunday nor a holiday (`swieto` answers for a day; null: no holidays).
TDateTime PierwszyDzienRoboczy(TDateTime dzien, const std::function<bool(TDateTime)>& swieto);
// "Badanie lekarskie", "Diagnostyka", "Laboratorium", "Zabieg", "Inne" for
// the action kinds DB, DG, DL, DA, DI; empty otherwise.
std::string OpisTypuDzialania(const std::string& typ);
// The unit group the unit look-up offers for an action kind: P for DB, D
// for DG, Z for DA; empty (every unit) otherwise.
std::string GrupaJednostkiDzialania(const std::string& typ);
// The age a vaccination is due at, in words: "3 dzień życia" (1-7 days),
// "6 tydzień życia" (more days), "4 miesiąc życia", "2 rok życia"; empty
// when all are 0.
std::string OpisTerminuSzczepienia(int rok, int miesiac, int dzien);

} // namespace qel
