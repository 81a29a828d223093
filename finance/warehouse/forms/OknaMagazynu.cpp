/*
 * Ties six form names to factories that build the matching window on the heap, so that a window
 * can be made from its name alone; nothing is constructed here, only when a factory is called.
 */
#include "OknaMagazynu.h"

#include "QelForms.h"
#include "fProduktyMagazynu.h"
#include "fStanyMagazynu.h"
#include "sDokumentyDlaMagazynuTypu.h"
#include "sIndeks.h"
#include "sProdukty.h"
#include "sStanyMagazynowe.h"

namespace qel {

void RejestrujOknaMagazynu()
{
    RegisterFormFactory("TskIndeks", [] { return new TskIndeks(); });
    RegisterFormFactory("TskProdukty", [] { return new TskProdukty(); });
    RegisterFormFactory("TskDokumentyDlaMagazynuTypu", [] { return new TskDokumentyDlaMagazynuTypu(); });
    RegisterFormFactory("TskStanyMagazynowe", [] { return new TskStanyMagazynowe(); });
    RegisterFormFactory("TfrmProduktyMagazynu", [] { return new TfrmProduktyMagazynu(); });
    RegisterFormFactory("TfrmStanyMagazynu", [] { return new TfrmStanyMagazynu(); });
}

} // namespace qel
