#pragma once
// The demonstration's accounting expressions of one year's own books: the
// turnover of the 401 accounts by template, the debit balance of the
// clients' settlements (201-K), a constant, the sum of the first two with the
// balance taken away, and the share of the drug kit's costs. Runs after the
// year's chart of accounts; an installation holding expressions of the year
// gets none.
#include "QelFirebird.h"

namespace qel {

void AddDemoExpressions(Transaction& tr, int year);

} // namespace qel
