#pragma once
// Rules of a stay's insurance basis shared by the clinic and the hospital
// visit objects.
#include "QelDateTime.h"

namespace qel {

class TQelClientDataSet;

// Refuses a stay dated before the day of its referral (SKR_DATA):
// "Data skierowania późniejsza od daty wizyty".
void TestDatySkierowania(TQelClientDataSet& APobyt, TDateTime AData);

} // namespace qel
