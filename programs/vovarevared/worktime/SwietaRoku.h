#pragma once
// The public holidays of a year as the holiday generator writes them, and
// Easter Sunday by Gauss's algorithm.
#include "QelDateTime.h"

#include <string>
#include <vector>

namespace qel {

struct SwietoRoku {
    TDateTime Data = 0;
    std::string Nazwa;
    friend bool operator==(const SwietoRoku&, const SwietoRoku&) = default;
};

// Easter Sunday of the year (Julian up to 1582, Gregorian after).
TDateTime Wielkanoc(int rok);

// The holidays of type "S" of the year in the order they are written: the
// twelve fixed and movable feasts, and from 2025 Christmas Eve, a public
// holiday by law since that year, before Christmas Day.
std::vector<SwietoRoku> SwietaRoku(int rok);

} // namespace qel
