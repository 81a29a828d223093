#pragma once
// The demonstration's small hospital.
#include "QelFirebird.h"

namespace qel {

// A small hospital: an admission room (group I, with a book number of its
// own) and a ward (group O) with four beds; one patient discharged in
// October, another on the ward now, in bed 2, back from a pass.
void AddDemoHospital(Transaction& tr, int office, int doctor);

} // namespace qel
