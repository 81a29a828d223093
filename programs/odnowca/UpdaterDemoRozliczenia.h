#pragma once
// The demonstration's patient settlement: a settlement price list (type
// "D") with a lump-sum preventive package and a doctor's visit, both
// performed by the office; the package priced in the demo firm's standing
// contract under its package "PROF", which the first patient holds; her
// open order of the package; and the demo doctor's right to settle, so that
// the office's "Rozliczenie pacjenta" shows a product, proposes her visit
// the firm paid and turns the product into an invoice line.
#include "QelFirebird.h"

namespace qel {

void AddDemoPatientSettlement(Transaction& tr, int office, int doctor);

} // namespace qel
