#pragma once
// The warehouse windows as their callers (the sales and purchase invoices)
// will open them: a fresh demonstration database made by the updater (a
// copy of the one the test program made, support/QelDemoDatabase.h), the
// demo administrator logged in through the program's session, a finance
// context on the demo office's drug kit, and the windows opened by name.
#include "OknaMagazynu.h"
#include "QelForms.h"
#include "QelLogin.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace qel::test {

class HostMagazynu : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = PrivateTempDir() + "/magazyn-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        const std::string haslo = GenerateDemoPassword();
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
        Transaction tr(*program_->Database(), {TransactionMode::ReadOnly});
        apteczka = static_cast<int>(
            QueryValue(tr, "SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'GLR'").AsInteger());
        tr.Commit();
        program_->SetOrgUnitKey(apteczka);
        finanse = std::make_unique<TobjFinanse>(*system_, nullptr, apteczka);
        RejestrujOknaMagazynu();
    }
    void TearDown() override
    {
        for (FormRef<TqelForm>* f : {&okno, &okno2})
            ReleaseForm(*f);
        finanse.reset();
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
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(*program_->Database(), {TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // Opens a window by name as an invoice will: the finance context (or
    // the given object) as parameter object and the office as its unit.
    bool Otworz(const std::string& nazwa, Args args, bool modal = false, TQelOpenDataObject* parametr = nullptr,
                FormRef<TqelForm>* cel = nullptr)
    {
        FormOptions o;
        o.args = std::move(args);
        o.modal = modal;
        o.paramObject = parametr ? parametr : finanse.get();
        o.unitKey = apteczka;
        o.unitName = "Gabinet lekarza rodzinnego";
        return ExecuteFormByName(nazwa, cel ? *cel : okno, o);
    }

    int apteczka = 0;
    std::unique_ptr<TobjFinanse> finanse;
    std::shared_ptr<ScriptedInteraction> interaction;
    FormRef<TqelForm> okno, okno2;
    std::unique_ptr<TQelProgram> program_;

private:
    std::string folder_;
    std::shared_ptr<ProgramSession> session_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

} // namespace qel::test
