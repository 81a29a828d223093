// Zuzuzed: the application, the main window, the database and system data
// modules, the event loop. The login runs from the window's first showing.
#include "QelProgramMain.h"
#include "prgZuzuzed.h"

int main(int argc, char** argv)
{
    return qel::RunProgram<qel::TprgZuzuzed>(argc, argv);
}
