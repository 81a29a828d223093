#pragma once
// The demonstration's laboratory and a patient's results.
#include "QelFirebird.h"

namespace qel {

// A laboratory with its workshop, the blood count and glucose with their
// result forms, and a patient's results of both on two days of March and
// three recent days, so the laboratory printouts and the information card's
// results show real tables.
void AddDemoLaboratory(Transaction& tr);

} // namespace qel
