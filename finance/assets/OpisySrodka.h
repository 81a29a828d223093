#pragma once
// The descriptions of an asset record that do not come from subject names:
// its kind or group, its KST class, and the set it belongs to.
#include "QelClientDataSet.h"
#include "QelParamList.h"

#include <string>

namespace qel::srodki {

// OpisRodzaju: for kind "0" the group's text of "GrupySrodkow", otherwise the
// kind's text of "PodzialSrodkowKsiegowy", both from the given dictionaries.
std::string OpisRodzaju(const TQelParamList& slowniki, const std::string& ksiegowosc, const std::string& grupa);

// OpisKlasyfikacji: the class name of the item's group and KST symbol (kind
// "0" with a symbol only; empty otherwise or when the class is missing).
std::string OpisKlasyfikacji(TQelClientDataSet& query, const std::string& ksiegowosc, const std::string& grupa,
                             const std::string& sww);

// OpisZestawu: the set's item name, ", " and the set's inventory number;
// empty for a record that is not a component.
std::string OpisZestawu(TQelClientDataSet& query, int zestaw);

} // namespace qel::srodki
