#pragma once
// The demonstration's standing contract: a register of contracts and a firm
// with a contract of two versions (the second from the first of the month),
// two standing items and two packages with their contract prices, so that
// the contract view and the invoices of the firm show them.
#include "QelFirebird.h"

namespace qel {

void AddDemoContracts(Transaction& tr, int office, int year, int month);

} // namespace qel
