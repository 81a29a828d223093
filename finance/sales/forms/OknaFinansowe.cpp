#include "OknaFinansowe.h"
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
}

} // namespace qel
