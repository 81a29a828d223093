#pragma once
// The accounting windows as the accounting document forms will open them:
// a fresh demonstration database made by the updater (a copy of the one
// the test program made, support/QelDemoDatabase.h), the demo administrator
// logged in through the program's session, the demo's books of the current
// year in yearly data and an accounting module over them, and the windows
// registered by name as Dozodor registers them.
#include "QelControlsProgram.h"
#include "QelForms.h"
#include "QelLogin.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "UpdaterDemo.h"
#include "WyborDokumentu.h"
#include "dDataBase.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "sWyborKonta.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qel::test {

class HostKsiegowosci : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = PrivateTempDir() + "/ksiegowosc-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
        sources_ = std::make_unique<ProgramControlSources>(*program_);
        ZainstalujWyborKonta();
    }
    void TearDown() override
    {
        ReleaseForm(okno);
        modul.reset();
        roczne.reset();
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
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(*program_->Database(), {TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // The books of that year of entity 0 and a module over a register.
    void Ksiegi(int rok, std::int64_t rejestr, int miesiac)
    {
        roczne = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, rok, nullptr);
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        k.Parametry = &program_->ProgramParams();
        modul = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul->UstawObiektyModulu(rejestr, roczne.get());
        modul->SetMiesiac(miesiac);
        obiekt = std::make_unique<TObiektDokumentowKsiegowych>(*modul);
    }
    bool Otworz(const std::string& nazwa, Args args, bool modal, const FormEvent& wynik = {})
    {
        FormOptions o;
        o.args = std::move(args);
        o.modal = modal;
        o.paramObject = obiekt.get();
        o.onSetResult = wynik;
        return ExecuteFormByName(nazwa, okno, o);
    }

    std::shared_ptr<ScriptedInteraction> interaction;
    std::unique_ptr<TRoczneDaneFinansowe> roczne;
    std::unique_ptr<TdmDokumentyKsiegowe> modul;
    std::unique_ptr<TObiektDokumentowKsiegowych> obiekt;
    FormRef<TqelForm> okno;
    std::unique_ptr<TQelProgram> program_;
    std::unique_ptr<TdmSystem> system_;

private:
    std::string folder_;
    std::shared_ptr<ProgramSession> session_;
    std::unique_ptr<ProgramControlSources> sources_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

} // namespace qel::test
