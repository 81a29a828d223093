#include "OknaSzpitala.h"

#include "QelForms.h"
#include "dlgPodpisHistoriiChoroby.h"
#include "prnSzpitalnaHistoriaChoroby.h"
#include "sProcedury.h"

namespace qel {

void ZarejestrujOknaSzpitala()
{
    // The admission room's and the ward's history records are signed in the
    // office's dialog, which reads the record from the hospital visit object.
    if (!DialogFactoryRegistered("TdlgPodpisHistoriiChoroby"))
        RegisterDialogFactory("TdlgPodpisHistoriiChoroby", [] { return new TdlgPodpisHistoriiChoroby(); });
    // The stay's printouts, over the hospital visit object.
    if (!FormFactoryRegistered("TprnSzpitalnaHistoriaChoroby"))
        RegisterFormFactory("TprnSzpitalnaHistoriaChoroby", [] { return new TprnSzpitalnaHistoriaChoroby(); });
    // The procedure look-up of the printout's procedure picker.
    if (!FormFactoryRegistered("TskProcedury"))
        RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
}

} // namespace qel
