#pragma once
// The demonstration's invoice register month: in the sales register "FS" of
// the year, in the month, an invoice to a firm, an invoice to a person and
// a correction of the firm's invoice, each with its lines, for the invoice
// printout and the sales statements.
#include "QelFirebird.h"

namespace qel {

void AddDemoInvoiceMonth(Transaction& tr, int year, int month);

} // namespace qel
