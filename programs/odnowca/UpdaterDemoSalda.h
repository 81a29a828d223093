#pragma once
// The demonstration's settlement balances: the booking lines of the sales
// and purchase invoices (the patient's and the supplier's settlements on
// 204 and 202, by the invoice's number) and a cash report whose receipt
// settles the patient's invoice. The database makes the balances from the
// lines.
#include "QelFirebird.h"

namespace qel {

void AddDemoSettlements(Transaction& tr, int year);

} // namespace qel
