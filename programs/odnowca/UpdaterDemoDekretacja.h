#pragma once
// The demonstration's posting of the drug kit: the patient's day of drugs
// given from the kit (its "RW"/"PLP" issue of the year) gets its accounting
// document under the year's warehouse definition ("E", "RW"), posted, so
// the office shows that day as posted. Runs after the year's chart and
// definitions; an issue that has its accounting document is left alone.
#include "QelFirebird.h"

namespace qel {

void AddDemoDrugKitPosting(Connection& connection, Transaction& tr, int year);

} // namespace qel
