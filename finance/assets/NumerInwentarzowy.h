#pragma once
// The inventory number's uniqueness, tested inside the saving transaction:
// the lock row of the number is held until that transaction ends, so two
// workstations saving the same number at once never both pass.
#include "QelClientDataSet.h"

#include <string>

namespace qel::srodki {

// Raises "Istnieje już środek o podanym numerze inwentarzowym" when another
// asset record (key other than `klucz`) has the number; for equipment (kind
// "2") only records of the same unit and location count (an empty location
// matching an empty or missing one) and "/położeniu" is appended. Runs
// through the module's query in the transaction that then writes the record.
void TestujNumerInwentarzowy(TQelClientDataSet& query, int klucz, const std::string& nrInwent,
                             const std::string& ksiegowosc, int zaklad, const std::string& polozenie);

} // namespace qel::srodki
