// Odnowca: brings a database of the system to the current structure version.
// With --create, --upgrade or --demo it works without a window (and without a
// display); otherwise it opens the updater's window, the first argument being
// the configuration file.
#include <iostream>
#include <string>
#include <vector>

#include "QelSystemIni.h"
#include "QelTermination.h"
#include "UpdaterCommandLine.h"
#include "UpdaterDemo.h"

#ifdef QEL_ODNOWCA_WINDOW
#include <QApplication>

#include <memory>

#include "QelDialogs.h"
#include "QelUserInteraction.h"
#include "TfrmAktualizator.h"
#endif

namespace {

bool CommandLineMode(const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (arg.rfind("--", 0) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Told to end, the running script statement is cancelled and rolled back.
    qel::InstallTerminationHandler([](int signal) {
#ifdef QEL_ODNOWCA_WINDOW
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [signal] { QCoreApplication::exit(128 + signal); }, Qt::QueuedConnection);
#else
        (void)signal;
#endif
    });
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string programFolder = qel::ProgramFolder();
    if (!args.empty() && args[0] == "--demo") {
        if (args.size() != 2) {
            std::cerr << "Użycie: odnowca --demo <katalog>\n";
            return 2;
        }
        const int rc = qel::RunDemoSetup(args[1], programFolder, std::cout, std::cerr);
        return qel::TerminationRequested() ? qel::TerminationExitCode() : rc;
    }
#ifdef QEL_ODNOWCA_WINDOW
    if (!CommandLineMode(args)) {
        QApplication app(argc, argv);
        qel::SetUserInteraction(std::make_shared<qel::WidgetUserInteraction>());
        qel::TfrmAktualizator window(qel::SystemIniPath(args, programFolder), programFolder);
        window.show();
        const int rc = app.exec();
        return qel::TerminationRequested() ? qel::TerminationExitCode() : rc;
    }
#else
    (void)CommandLineMode;
#endif
    const int rc = qel::RunUpdaterCommandLine(args, programFolder, std::cout, std::cerr);
    return qel::TerminationRequested() ? qel::TerminationExitCode() : rc;
}
