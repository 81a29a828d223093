#pragma once
// The demonstration's books of next year: this year's chart of accounts and
// accounting definitions copied forward by the finance context, as the
// year-end preparation of the invoices does it.
#include "QelFirebird.h"

namespace qel {

void AddDemoNextYearChart(Connection& connection, Transaction& tr);

} // namespace qel
