#pragma once
// The current record of a dataset as a JSON object and back.
#include "QelClientDataSet.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qel {

// Member names are the lower-case field names. The lists name fields between
// commas (",a,b,"); with an include list only those fields are written. Texts
// and integers become strings, Booleans true/false, floating and money values
// numbers, dates and times ISO 8601 in UTC ("yyyy-mm-ddThh:nn:ss+00:00"),
// empty fields null. Blob fields are left out.
nlohmann::json DataSetToJSON(TQelClientDataSet& dataSet, const std::string& include = {},
                             const std::string& exclude = {});

// Puts the current record into edit when it is not and writes every member
// into the field of the same name (letter case ignored). Excluded names,
// names of no field, calculated and read-only fields are skipped; null clears
// a field; integers are read from text (0 when unreadable).
void JSONToDataSet(const nlohmann::json& object, TQelClientDataSet& dataSet, const std::string& exclude = {});

} // namespace qel
