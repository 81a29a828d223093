#pragma once
// The desk logged in as the demonstration's receptionist on a fresh copy of
// the demonstration made for the test: the window at 1366x740 with its two
// data modules, the scripted answers in place; logged out and put back at
// the end.
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "prgVovarevared.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

class DemoDeskSession {
public:
    // Empty when the desk is logged in, else what failed.
    std::string Start(const std::string& name)
    {
        const std::string folder = PrivateTempDir() + "/" + name;
        const std::string password = GenerateDemoPassword();
        if (std::string failure = MakeDemoCopy(folder, password); !failure.empty())
            return failure;
        folder_ = folder;
        if (PrzedLogowaniem)
            PrzedLogowaniem(folder);
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        window = std::make_unique<TprgVovarevared>();
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        window->LoginOnFirstShow = false;
        window->FormCreate({folder + "/system.ini"});
        window->AskLogin = [password](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                                      std::string&) {
            login = kDemoReceptionistLogin;
            typed = password;
            return true;
        };
        window->move(0, 0);
        window->resize(1366, 740);
        window->show();
        if (!window->actLogin->Execute() || !window->FConnected)
            return interaction->errors.empty() ? std::string("not logged in") : interaction->errors[0];
        return {};
    }
    ~DemoDeskSession()
    {
        if (window && window->FConnected)
            window->actLogout->Execute();
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        if (previous_)
            SetUserInteraction(previous_);
    }

    // Runs on the copy before the desk starts (its system.ini, its data).
    std::function<void(const std::string& folder)> PrzedLogowaniem;
    // The copy's folder once made.
    const std::string& Folder() const { return folder_; }

    std::shared_ptr<ScriptedInteraction> interaction;
    std::unique_ptr<TprgVovarevared> window;

private:
    std::string folder_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
};

} // namespace qel::test
