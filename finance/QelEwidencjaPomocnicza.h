#pragma once
// Values of auxiliary records (EWP, SEWP, PEWP): figures per unit entered
// by hand (EwidencjaPomocnicza) or computed by the definition's stored
// SELECT (DEFEWIDENCJIPOMOCNICZEJ.OPIS), whose rows are (unit, value). The
// stored SELECT runs only after the checks of a stored statement, in a
// read-only transaction of its own, its arguments bound as values: type "S"
// none, "M" (year, first month, last month), other types (first date, day
// after the last date). Period ends are exclusive.
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelClientDataSet;

// The value of one unit over a period within one year ("Ewidencja pomocnicza
// tylko w ramach roku" otherwise); 0 without a definition or a row. A
// monthly value of a period that does not cover whole months is prorated by
// days when Proporcjonalnie.
double WartoscEwidencjiPomocniczej(TQelClientDataSet& Zapytanie, const std::string& Ident, std::int64_t Zaklad,
                                   bool Proporcjonalnie, TDateTime DataOd, TDateTime DataDo);
// The same over all units; a monthly value is always prorated.
double SumaEwidencjiPomocniczej(TQelClientDataSet& Zapytanie, const std::string& Ident, TDateTime DataOd,
                                TDateTime DataDo);
// Opens the (unit, value) rows of a record of type "S" or "M" in the query:
// the entered ones, or, when there are none and the record may be computed,
// the rows of its stored SELECT. Without a definition, for other types, or
// with nothing to read the query stays closed.
void OtworzEwidencjePomocnicza(TQelClientDataSet& Zapytanie, const std::string& Ident, int Rok, int MiesiacOd,
                               int MiesiacDo);
// The same rows read into a list of (unit, quantity at 6 places), the
// first two columns whatever a stored SELECT names them; the query is
// closed after.
std::vector<std::pair<std::int64_t, Decimal>> WierszeEwidencjiPomocniczej(TQelClientDataSet& Zapytanie,
                                                                          const std::string& Ident, int Rok,
                                                                          int MiesiacOd, int MiesiacDo);

// The built-in texts of the auxiliary-record dictionaries (kind of record,
// where its values come from), as a parameter text the program's
// parameters start from.
std::string AuxiliaryRecordDictionariesText();

} // namespace qel
