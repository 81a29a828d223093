// Zuzuzed: the application, the main window, the database and system data
// modules, the event loop. The login runs from the window's first showing.
#include "OknaFinansowe.h"
#include "QelProgramMain.h"
#include "prgZuzuzed.h"

int main(int argc, char** argv)
{
    // The finance windows the room opens by name: "Rozliczenie pacjenta"
    // and "Fakturowanie" among them.
    qel::ZarejestrujOknaFinansowe();
    return qel::RunProgram<qel::TprgZuzuzed>(argc, argv);
}
