#pragma once
// The finance windows the office opens by name (the sales invoice form, the
// invoice forms' VAT re-posting, the account picker with the accounting documents look-up, the
// buyer's standing contracts, the invoice printout and the sales statements),
// registered as the program starts.
#include "fFaktury.h"
#include "gPrzeksiegowanieVat.h"
#include "gUmowaZFirma.h"
#include "prnFaktury.h"
#include "prnSprzedazZakupy.h"
#include "sWyborKonta.h"

namespace qel {

inline void ZarejestrujOknaFinansowe()
{
    ZarejestrujPrzeksiegowanieVat();
    ZainstalujWyborKonta();
    ZarejestrujUmoweZFirma();
    ZarejestrujDrukowanieFaktur();
    ZarejestrujZestawieniaSprzedazy();
    ZarejestrujFaktury();
}

} // namespace qel
