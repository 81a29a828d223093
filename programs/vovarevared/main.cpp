// Vovarevared: the application, the main window, the database and system
// data modules, the event loop. The login runs from the window's first showing.
#include "QelProgramMain.h"
#include "gUmowaZFirma.h"
#include "prgVovarevared.h"

int main(int argc, char** argv)
{
    // The view of the stay's referring firm's contracts, opened by name
    // from the menu "Umowa z firmą".
    qel::ZarejestrujUmoweZFirma();
    return qel::RunProgram<qel::TprgVovarevared>(argc, argv);
}
