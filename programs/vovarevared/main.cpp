// Vovarevared: the application, the main window, the database and system
// data modules, the event loop. The login runs from the window's first showing.
#include "OknaFinansowe.h"
#include "QelProgramMain.h"
#include "prgVovarevared.h"

int main(int argc, char** argv)
{
    // The finance windows the desk opens by name: "Rozliczenie pacjenta",
    // "Fakturowanie" and "Umowa z firmą" among them.
    qel::ZarejestrujOknaFinansowe();
    return qel::RunProgram<qel::TprgVovarevared>(argc, argv);
}
