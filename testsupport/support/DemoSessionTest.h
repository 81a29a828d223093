#pragma once
// A window test over a fresh demonstration database made by the updater (a
// copy of the one the test program made, support/QelDemoDatabase.h), with
// the demo administrator logged in through the program's session as
// Dozodor logs in: the session's form environment, the program's
// dictionaries for the controls, and the scripted answers (yes unless told).
// Hosts of a subsystem's windows derive from it. Header only: the test
// links the program, window and database layers.
#include "QelControlsProgram.h"
#include "QelForms.h"
#include "QelLogin.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

class DemoSessionTest : public ::testing::Test {
protected:
    // prefix: the folder's name before the test's; slowniki: the controls
    // read the program's dictionaries, as after a program's login.
    explicit DemoSessionTest(std::string prefix, bool slowniki = true)
        : prefix_(std::move(prefix)), slowniki_(slowniki)
    {
    }

    void SetUp() override
    {
        folder_ = PrivateTempDir() + "/" + prefix_ + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        haslo_ = GenerateDemoPassword();
        const std::string& haslo = haslo_;
        ASSERT_EQ(MakeDemoCopy(folder_, haslo), "");
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previousInteraction_ = SetUserInteraction(interaction);
        program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.99, 17.0);
        program_->LoadIniFile(folder_ + "/system.ini");
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        session_ = std::make_shared<ProgramSession>(*program_);
        session_->Login(kDemoProfile, kDemoAdminLogin, haslo, {});
        previousEnvironment_ = SetFormEnvironment(session_->Forms());
        if (slowniki_)
            sources_ = std::make_unique<ProgramControlSources>(*program_);
    }
    // A host releases its windows and modules first, then calls this.
    void TearDown() override
    {
        sources_.reset();
        if (session_)
            session_->Logout();
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        session_.reset();
        program_.reset();
        SetUserInteraction(previousInteraction_);
    }
    // The administrator logged out and in again, so that the program reads
    // anew what the test changed (the portal flag of SYSTEMU_DANE, say).
    void ZalogujPonownie()
    {
        sources_.reset();
        SetFormEnvironment(previousEnvironment_);
        session_->Logout();
        session_->Login(kDemoProfile, kDemoAdminLogin, haslo_, {});
        SetFormEnvironment(session_->Forms());
        if (slowniki_)
            sources_ = std::make_unique<ProgramControlSources>(*program_);
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(*program_->Database(), {TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(*program_->Database());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }

    std::shared_ptr<ScriptedInteraction> interaction;
    std::unique_ptr<TQelProgram> program_;
    std::unique_ptr<TdmSystem> system_;

private:
    std::string prefix_;
    bool slowniki_ = true;
    std::string folder_;
    std::string haslo_;
    std::shared_ptr<ProgramSession> session_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<ProgramControlSources> sources_;
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

} // namespace qel::test
