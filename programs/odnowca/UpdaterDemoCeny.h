#pragma once
// The demonstration's prices: a price list with the family doctor's
// consultation and an ECG, a firm with a standing contract pricing both, the
// demo doctor's commission group (a percentage and a fixed amount for the
// ECG), a promotion on Mondays, and one of the doctor's visits paid by the
// firm, so that the office's visit list shows its amounts.
#include "QelFirebird.h"

namespace qel {

void AddDemoPrices(Transaction& tr, int office, int doctor);

} // namespace qel
