/*
 * Calls the registration routines of the finance and warehouse windows one after another, so that
 * a single call at program start makes them all available by name.
 */
#include "OknaFinansowe.h"
#include "OknaMagazynu.h"
#include "fFaktury.h"
#include "fRozliczaniePacjenta.h"
#include "gPrzeksiegowanieVat.h"
#include "gUmowaZFirma.h"
#include "prnFaktury.h"
#include "prnSprzedazZakupy.h"
#include "sWyborKonta.h"

namespace qel {

void ZarejestrujOknaFinansowe()
{
    ZarejestrujPrzeksiegowanieVat();
    ZainstalujWyborKonta();
    ZarejestrujUmoweZFirma();
    ZarejestrujDrukowanieFaktur();
    ZarejestrujZestawieniaSprzedazy();
    ZarejestrujFaktury();
    ZarejestrujRozliczaniePacjenta();
    RejestrujOknaMagazynu();
}

} // namespace qel
