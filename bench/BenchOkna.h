#pragma once
// What the window benchmarks share: the offscreen application, made once,
// and the logged-in program's stand-in (SYSDBA, no stored rights, no form
// memory, the database session's own transactions).
#include "QelForms.h"

#include <QApplication>

#include <memory>
#include <string>

namespace qel::bench {

// The application is never destroyed: destroyed among the exit handlers it
// would run after Qt's own globals made since (the input devices among
// them) are gone, and crash the program after its last figure.
inline QApplication& OffscreenApp(const char* name)
{
    static std::string programName = name;
    static int argc = 1;
    static char* argv[] = {programName.data(), nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class SysdbaEnvironment : public qel::FormEnvironment {
public:
    std::optional<std::string> UserRightValue(const std::string&, const std::string&, int) override { return {}; }
    bool IsSysdba() override { return true; }
    std::string LoadFormMemory() override { return {}; }
    void StoreFormMemory(const std::string&) override {}
    std::shared_ptr<qel::TransactionRunner> Runner() override { return nullptr; }
};

} // namespace qel::bench
