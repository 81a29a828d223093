// The entry block every program of the suite shares: termination handling,
// the application, the main window with its command line, the database and
// system data modules, the event loop. The login runs from the window's first
// showing; a session still open logs out while the data modules live.
#pragma once

#include "QelProg.h"
#include "QelTermination.h"
#include "dDataBase.h"
#include "dSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

template <class TMainWindow>
int RunProgram(int argc, char** argv)
{
    InstallProgramTermination();
    QelApplication app(argc, argv);
    auto window = std::make_unique<TMainWindow>();
    window->LastLoginStore = LastLoginFile();
    window->FormCreate(std::vector<std::string>(argv + 1, argv + argc));
    window->show();
    TdmDataBase dataBase;
    TdmSystem system(dataBase);
    SetDmSystem(&system);
    const int result = app.exec();
    window.reset();
    return TerminationRequested() ? TerminationExitCode() : result;
}

} // namespace qel
