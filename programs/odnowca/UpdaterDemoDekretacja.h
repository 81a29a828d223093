#pragma once
// The demonstration's posting of the drug kit: the patient's day of drugs
// given from the kit (its "RW"/"PLP" issue of the year) gets its accounting
// document under the year's warehouse definition ("E", "RW"), posted, so
// the office shows that day as posted (its month kept open for the kit
// when the demo is made in a later month). Runs after the year's chart and
// definitions; an issue that has its accounting document is left alone.
#include "QelFirebird.h"

namespace qel {

void AddDemoDrugKitPosting(Connection& connection, Transaction& tr, int year);

// The year of the patient's day of drugs from the kit (its last "RW"/"PLP"
// issue), 0 without one. The demo's visits keep their own dates, so on a
// new year's demo that day falls in the year before.
int DemoDrugKitYear(Transaction& tr);

} // namespace qel
