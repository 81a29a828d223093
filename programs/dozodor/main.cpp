// Dozodor: the application, the main window, the database and system data
// modules, the event loop. The login runs from the window's first showing.
#include "QelProgramMain.h"
#include "gPrzeksiegowanieVat.h"
#include "gUmowaZFirma.h"
#include "sWyborKonta.h"
#include "prgDozodor.h"

int main(int argc, char** argv)
{
    // The VAT re-posting of a purchase's register item, which the invoice
    // forms open by name.
    qel::ZarejestrujPrzeksiegowanieVat();
    qel::ZainstalujWyborKonta();
    // The view of the buyer's standing contracts, which the sales invoice
    // form opens by name.
    qel::ZarejestrujUmoweZFirma();
    return qel::RunProgram<qel::TprgDozodor>(argc, argv);
}
