#pragma once
// The demonstration's care plan and vaccination schedule: the patient-card
// definition "Opieka nad pacjentem z cukrzycą" used at the registration
// desk, with a doctor's check-up every three months, a laboratory test, an
// ultrasound in the diagnostic room and a foot-care talk; and a model
// vaccination schedule of five rows, one no longer current; the
// receptionist's right to keep them.
#include "QelFirebird.h"

namespace qel {

inline constexpr const char* kDemoDefinicjaKarty = "Opieka nad pacjentem z cukrzycą";

void AddDemoPatientCardPlans(Transaction& tr, int family);

} // namespace qel
