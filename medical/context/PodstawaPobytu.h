#pragma once
// Rules of a stay's insurance basis shared by the clinic and the hospital
// visit objects.
#include "QelDateTime.h"
#include "QelKwoty.h"

#include <string>

namespace qel {

class TQelClientDataSet;

// Refuses a stay dated before the day of its referral (SKR_DATA):
// "Data skierowania późniejsza od daty wizyty".
void TestDatySkierowania(TQelClientDataSet& APobyt, TDateTime AData);

// An empty visit type (TYPWIZYTY) takes the NFZ one for a payer other than
// "P", else the given default.
void DomyslnyTypPobytu(TQelClientDataSet& APobyt, const std::string& ATypDlaNFZ, const std::string& ADomyslny);

// Before a stay row is saved: its visit type as above, then the insurance
// document's fields put in order for its institution and document type.
void PrzedZapisemPodstawy(TQelClientDataSet& APobyt, const std::string& ATypDlaNFZ, const std::string& ADomyslny,
                          const DokumentUbezpieczeniaZrodla& AZrodla);

} // namespace qel
