// Dozodor: the application, the main window, the database and system data
// modules, the event loop. The login runs from the window's first showing.
#include "OknaFinansowe.h"
#include "QelProgramMain.h"
#include "prgDozodor.h"

int main(int argc, char** argv)
{
    qel::ZarejestrujOknaFinansowe();
    return qel::RunProgram<qel::TprgDozodor>(argc, argv);
}
