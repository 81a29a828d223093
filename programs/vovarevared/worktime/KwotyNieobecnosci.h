#pragma once
// The money of an absence: its two roundings, the pricing of paid days and
// the split of days between the employer and the social insurer, and the
// names of the payroll definitions and law years the pay bases follow.
// Headless and without a database.
#include "QelDecimal.h"

#include <cstdint>
#include <string>

namespace qel {

// Money everywhere but the final daily rate: halves away from zero.
Decimal ZaokraglijKwote(const Decimal& dokladna, int cyfry);
// The final daily rate of an average: halves to even.
Decimal ZaokraglijStawke(const Decimal& dokladna, int cyfry);

// A rate times a factor (the percentage paid / 100), rounded to cyfry.
Decimal StawkaZCzynnikiem(const Decimal& stawka, double czynnik, int cyfry);
// dni × (stawka × czynnik rounded to cyfry), rounded to two decimals.
Decimal KwotaDni(std::int64_t dni, const Decimal& stawka, double czynnik, int cyfry);
// godziny × stawka × czynnik, rounded to two decimals once.
Decimal KwotaGodzin(double godziny, const Decimal& stawka, double czynnik);

// Days paid by the employer under the yearly limit: with a limit, or for a
// sickness, the smaller of the days and what is left of the limit (0 when
// nothing is left); otherwise every day.
std::int64_t DniFirmy(std::int64_t dni, std::int64_t limit, std::int64_t wykorzystane, bool choroba);

// Payroll definition codes the pay bases leave out of the monthly base and
// count as quarterly or annual bonuses instead.
inline constexpr const char* kPremieKwartalne[] = {"WYPLATY;22;REGULAMINOWA", "WYPLATY;22;UZNANIOWA",
                                                   "SUMY;SUMY;KWARTALNE"};
inline constexpr const char* kPremieRoczne[] = {"WYPLATY;31;NAGRODA", "WYPLATY;31;13KA", "WYPLATY;31;14KA",
                                                "SUMY;SUMY;ROCZNE"};
// Kinds of absence that do not take a person away from work (a business
// trip, an excused absence kept in the records).
inline constexpr const char* kNieobecnosciObecne[] = {"I.DLG", "I.NUS"};
// Kinds of leave that do not shorten the time present in a sickness base.
inline constexpr const char* kUrlopyWPodstawieChorobowej[] = {"U.UWP", "U.USK", "U.URH", "U.UDD", "U.UOK"};
// The sickness rate of a previous absence is offered again after a break
// shorter than 30 days when the new one starts after this year; up to it,
// after a break of at most 3 months.
inline constexpr int kOstatniRokRegulyTrzechMiesiecy = 2021;
inline constexpr int kDniPrzerwyPoprzedniejStawki = 30;
inline constexpr int kMiesiacePrzerwyPoprzedniejStawki = 3;

} // namespace qel
