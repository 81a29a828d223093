/*
 * Computes Easter Sunday for a year and builds the list of that year's holidays around it.
 * SwietaRoku calls Wielkanoc once and derives the movable feasts from the result by adding days,
 * while the fixed feasts are encoded directly. The year alone decides the outcome, through a table
 * of constants by period and the first year of the Christmas Eve holiday.
 */
#include "SwietaRoku.h"

namespace qel {

namespace {

// A band begins where the previous row ends, so the rows must stay in ascending order of doRoku
// for the first match to be the right one.
struct StaleGaussa {
    int doRoku; // the last year of the band
    int m, n;
};

// Gauss's constants M and N by century; from 2500 on both are 0.
constexpr StaleGaussa kStale[] = {{1582, 15, 6}, {1699, 22, 2}, {1799, 23, 3}, {1899, 23, 4}, {2099, 24, 5},
                                  {2199, 24, 6}, {2299, 25, 0}, {2399, 26, 1}, {2499, 25, 1}};

// The year from which 24 December is a public holiday.
constexpr int kWigiliaOdRoku = 2025;

} // namespace

// For 2024 the band gives m = 24 and n = 5, so d = (19 * 10 + 24) % 30 = 4 and e = (0 + 4 + 24 +
// 5) % 7 = 5. The sum s = 31 is a day of March: 31 March.
TDateTime Wielkanoc(int rok)
{
    int m = 0, n = 0;
    for (const StaleGaussa& s : kStale)
        if (rok <= s.doRoku) {
            m = s.m;
            n = s.n;
            break;
        }
    int d = (19 * (rok % 19) + m) % 30;
    const int e = (2 * (rok % 4) + 4 * (rok % 7) + 6 * d + n) % 7;
    // The two exceptions of the algorithm move Easter a week earlier. In 1981 d = 29 and e = 6
    // would give 26 April; with d = 22 the sum is 50, and 50 % 31 gives 19 April.
    if ((d == 29 && e == 6) || (d == 28 && e == 6 && rok % 19 > 10))
        d -= 7;
    const int s = d + e + 22;
    return s <= 31 ? EncodeDate(rok, 3, s) : EncodeDate(rok, 4, s % 31);
}

std::vector<SwietoRoku> SwietaRoku(int rok)
{
    const TDateTime wielkanoc = Wielkanoc(rok);
    std::vector<SwietoRoku> swieta = {{EncodeDate(rok, 1, 1), "Nowy Rok"},
                                      {EncodeDate(rok, 1, 6), "Trzech Króli"},
                                      {wielkanoc, "Wielkanoc"},
                                      {wielkanoc + 1, "Poniedziałek Wielkanocny"},
                                      {EncodeDate(rok, 5, 1), "Święto Pracy"},
                                      {EncodeDate(rok, 5, 3), "Święto Konstytucji 3 Maja"},
                                      {wielkanoc + 60, "Boże Ciało"},
                                      {EncodeDate(rok, 8, 15), "Wniebowzięcie NMP"},
                                      {EncodeDate(rok, 11, 1), "Wszystkich Świętych"},
                                      {EncodeDate(rok, 11, 11), "Święto Niepodległości"}};
    // Appended between the fixed feasts so that the list stays in date order.
    if (rok >= kWigiliaOdRoku)
        swieta.push_back({EncodeDate(rok, 12, 24), "Wigilia Bożego Narodzenia"});
    swieta.push_back({EncodeDate(rok, 12, 25), "Boże Narodzenie"});
    swieta.push_back({EncodeDate(rok, 12, 26), "Boże narodzenie"});
    return swieta;
}

} // namespace qel
