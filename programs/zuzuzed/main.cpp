// Zuzuzed: the application, the main window, the database and system data
// modules, the event loop. The login runs from the window's first showing.
#include "dDataBase.h"
#include "dSystem.h"
#include "QelTermination.h"
#include "prgZuzuzed.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    qel::InstallProgramTermination();
    qel::QelApplication app(argc, argv);
    auto window = std::make_unique<qel::TprgZuzuzed>();
    window->FormCreate(std::vector<std::string>(argv + 1, argv + argc));
    window->show();
    qel::TdmDataBase dataBase;
    qel::TdmSystem system(dataBase);
    qel::SetDmSystem(&system);
    const int result = app.exec();
    // A session still open logs out while the data modules live.
    window.reset();
    return qel::TerminationRequested() ? qel::TerminationExitCode() : result;
}
