#pragma once
// The demonstration's notices: an SMS and a mail sent to the demo patient
// and her answer to the SMS, so that her notices show on both pages.
#include "QelFirebird.h"

namespace qel {

// One list of kind "G" for the unit with the two sent notices, and one
// received SMS matched to the patient with the SMS it answers.
void AddDemoNotices(Transaction& tr, int unit);

} // namespace qel
