#pragma once
// The demonstration's drug registers and its small Pharmindex drug base.
#include "QelFirebird.h"

namespace qel {

// The drug registers as the administration program's imports leave them:
// a few codes of each register with their producers, a dozen medicinal
// products, and two saved recipes of compounded drugs.
void AddDemoDrugs(Transaction& tr, int family, int doctor, int internal, int admin);

// A small Pharmindex drug base: three drugs with their packages, substances
// and ATC codes, one package reimbursed under two indications, the safety
// and market rows of the packages, and the dictionaries they read.
void AddDemoPharmindex(Transaction& tr);

} // namespace qel
