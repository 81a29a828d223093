#pragma once
// The statements of the medical-history cuts each screen shows. Every builder
// is a pure function: the condition object in, the statement with the values
// of its "?" placeholders out; an empty statement means the screen's
// condition opens nothing and the dataset stays closed.
#include "QelSqlText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class TQelOpenDataObject;

// The procedure types of the kind selector of the screens: the editable
// history takes 0-9, the list 0-5. The condition on `column` (the procedure's
// type); none for a value outside the table (the caller opens nothing).
std::optional<SqlFragment> RodzajProcedurDozodoru(int rodzaj, bool wykaz, const std::string& column);

// The editable history dataset, by the screen state of the condition.
SqlFragment HistoriaOtworzSQL(const TQelOpenDataObject& warunki);
SqlFragment ObserwacjeOtworzSQL(const TQelOpenDataObject& warunki);
SqlFragment PielegniarkeOtworzSQL(const TQelOpenDataObject& warunki);

// The read-only list joined with patient, unit, person and procedure. The
// order is the condition's `Order`, a list of the list's own columns; any
// other text raises "Niedozwolona kolejność sortowania: " + the text.
SqlFragment WykazHistoriiOtworzSQL(const TQelOpenDataObject& warunki);
SqlFragment WykazHistoriiWizytySQL(std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta);
SqlFragment WykazHistoriiZleceniaSQL(std::int64_t zlecenie);
SqlFragment WykazHistoriiKluczaSQL(std::int64_t klucz);

// The ORDER BY list of the history list from the screen's choice ("" gives
// the entry date, then the stay).
std::string KolejnoscWykazuHistorii(const std::string& order);

} // namespace qel
