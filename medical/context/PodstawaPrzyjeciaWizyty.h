#pragma once
// The admission basis's referral routines as the visit context runs them:
// the visit object clears the insurance document and the referral the way
// its settings say (PodstawaPrzyjecia.h holds the rest of the rules).
#include "PodstawaPrzyjecia.h"

namespace qel {

class TobjDaneWizyty;

// Takes the chosen earlier referral over (see PodstawaPrzyjecia.h), the
// insurance document cleared by the visit object.
void PrzejmijSkierowanie(TQelClientDataSet& wybrany, TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie,
                         TobjDaneWizyty& obiekt);

// Clears the referral of the basis (and of an insurance record of its own)
// with the visit object's referral clearing.
void UsunDaneSkierowania(TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie, TobjDaneWizyty& obiekt);

} // namespace qel
