#pragma once
// The demonstration's working-time schedules.
#include "QelFirebird.h"

namespace qel {

// The week types "Tydzień standardowy" and "Tydzień nieparzysty"; the shared
// schedule "Poradnia - tydzień standardowy" (Monday to Friday 08:00-12:00 in
// the family practice, visits of 15 minutes, one patient each) assigned to
// the demo doctor, whose office hours the rosters hold; the internal-medicine
// doctor's own schedule (mornings, and afternoons 13:00-17:00 in odd weeks)
// and the nurse's own (mornings, 07:30-14:30), both without employment. The
// desk's receptionist may keep the working-time dictionaries and schedules.
void AddDemoSchedules(Transaction& tr, int family, int internal, int doctor);

} // namespace qel
