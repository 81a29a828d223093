#pragma once
// The demonstration's cash report and bank transfer: one day of the year's
// cash report ("K"/"KR") with a patient's receipt (VAT taken off), a payment
// to the demonstration's firm and an advance to the demonstration doctor,
// each with its own booking lines, and a split-payment transfer to the firm
// paying its purchase invoice. Runs after the year's definitions and the VAT
// register; a cash report already there leaves everything alone. The
// report's definition takes the chart's advance account 234 by person as its
// advance template.
#include "QelFirebird.h"

namespace qel {

void AddDemoCashAndTransfers(Connection& connection, Transaction& tr, int year, int month, int doctor);

} // namespace qel
