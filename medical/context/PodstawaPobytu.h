#pragma once
// Rules of a stay's insurance basis shared by the clinic and the hospital
// visit objects.
#include "QelDateTime.h"
#include "QelKwoty.h"

#include <string>

namespace qel {

class TQelClientDataSet;
class TdmPacjenci;
class TdmSystem;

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

// Whether a stay of payer APlatnik on day ADzienPobytu calls for an eWUŚ
// check of the patient: not for a private payer unless ADlaPrywatnych; not
// for a patient without PESEL unless a guardian's PESEL is known and the
// child is at most 180 days old; only on a stay of today whose patient has
// no check of today, and only with the user's eWUŚ login.
bool EwusDoSprawdzenia(TQelClientDataSet& APacjenci, const std::string& APlatnik, bool ADlaPrywatnych,
                       TDateTime ADzienPobytu, TDateTime ADzis, bool AJestLogin);

// The check itself: asked first unless automatic (a question, so refused
// inside a write transaction), then verified with the program's eWUŚ login,
// the answer shown unless automatic.
void SprawdzEwus(TdmPacjenci& APacjenci, TdmSystem& ASystem, bool AAutomat);

} // namespace qel
