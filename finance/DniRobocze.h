#pragma once
// Working days of a period: neither Saturday, Sunday nor a holiday of the
// table Swieta.
#include "QelDateTime.h"

namespace qel {

class TQelClientDataSet;

// The days from Od to Do (whole days, both included) that are working
// days; 0 when Od is after Do. The holidays are read on the given query.
int LiczbaDniRoboczych(TQelClientDataSet& Query, TDateTime Od, TDateTime Do);

} // namespace qel
