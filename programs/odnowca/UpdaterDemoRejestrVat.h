#pragma once
// The demonstration's VAT register: a sales invoice of the sales register to
// a patient at two rates and a purchase invoice from a firm with a share of
// its VAT charged to costs, each with its rate amounts and register, the
// purchase corrected once.
#include "QelFirebird.h"

namespace qel {

void AddDemoVatRegister(Transaction& tr, int year, int month);

} // namespace qel
