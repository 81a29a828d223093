#pragma once
// The demonstration's absences and worked time.
#include "QelFirebird.h"

namespace qel {

// The internal-medicine doctor's leave ("U.UWP", Monday to Wednesday of next
// week) and sickness ("C.311", yesterday to tomorrow), without employment, as
// his schedule is; the desk matches absences without employment to duties.
// The demo doctor's worked hours of last month (working days 08:00-12:00 in
// the family practice) with the month's summary of them.
void AddDemoWorkedTime(Transaction& tr, int family, int doctor);

} // namespace qel
