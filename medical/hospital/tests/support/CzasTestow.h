#pragma once
// Moments of the hospital tests and their text.
#include "QelDates.h"

#include <string>

namespace qel::test {

inline TDateTime At(int y, int m, int d, int h = 0, int n = 0)
{
    return EncodeDate(y, m, d) + (h * 60.0 + n) / (24 * 60.0);
}

// "yyyy-mm-dd hh:nn" (with seconds when asked); "-" for no date.
inline std::string Stamp(TDateTime t, bool sekundy = false)
{
    return t == 0 ? "-" : FormatDateTime(sekundy ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd hh:nn", t);
}

} // namespace qel::test
