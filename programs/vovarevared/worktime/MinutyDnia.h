#pragma once
// A time of day as whole minutes and back, as the working-time module
// stores the hours of duties and their definitions.
#include "QelDateTime.h"
#include "QelWeekCalendar.h"

#include <cmath>

namespace qel {

inline int MinutyCzasu(TDateTime czas)
{
    return static_cast<int>(std::lround(TimeOf(czas) * kMinutesOfDay)) % kMinutesOfDay;
}

inline TDateTime CzasMinut(int minuty)
{
    return static_cast<double>(minuty) / kMinutesOfDay;
}

} // namespace qel
