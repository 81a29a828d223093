#pragma once
// The finance windows the programs open by name (the sales invoice form and
// the patient settlement form over it, the invoice forms' VAT re-posting,
// the account picker with the accounting documents look-up, the buyer's
// standing contracts, the invoice printout and the sales statements, the
// warehouse's look-ups and cards the invoice forms open), registered as a
// program starts: the office, the desk and the treatment room register them
// alike.

namespace qel {

void ZarejestrujOknaFinansowe();

} // namespace qel
