#pragma once
// The demonstration's chart of accounts: the own books of a clinic for one
// year, and the chart's dictionaries where the installation has none.
#include "QelFirebird.h"

namespace qel {

void AddDemoChartOfAccounts(Transaction& tr, int year);

} // namespace qel
