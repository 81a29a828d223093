// Dozodor: the application, the main window, the database and system data
// modules, the event loop. The login runs from the window's first showing.
#include "QelProgramMain.h"
#include "gPrzeksiegowanieVat.h"
#include "sWyborKonta.h"
#include "prgDozodor.h"

int main(int argc, char** argv)
{
    // The VAT re-posting of a purchase's register item, which the invoice
    // forms open by name.
    qel::ZarejestrujPrzeksiegowanieVat();
    qel::ZainstalujWyborKonta();
    return qel::RunProgram<qel::TprgDozodor>(argc, argv);
}
