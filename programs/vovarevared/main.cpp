// Vovarevared: the application, the main window, the database and system
// data modules, the event loop. The login runs from the window's first showing.
#include "QelProgramMain.h"
#include "prgVovarevared.h"

int main(int argc, char** argv)
{
    return qel::RunProgram<qel::TprgVovarevared>(argc, argv);
}
