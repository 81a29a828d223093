#pragma once
// The host of the hospital's window tests until the hospital program exists:
// a fresh demonstration database (a copy of the test program's one), a main window logged in as the demo doctor,
// and the hospital visit object as the hospital program makes it (installation
// type "I" at the demo's admission room or "S" on its ward, the receiving
// person, the examination, observation and nurse modules, the choice of an
// admission order and the medical documentation's controller), with the
// hospital's windows opened by name over it.
#include "QelForms.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "QelSchemaVersion.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "OknaSzpitala.h"
#include "dlgWyborZleceniaPrzyjecia.h"
#include "oSzpitalEDM.h"
#include "oSzpitalEDMObiektu.h"
#include "oSzpitala.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace qel::test {

// Every test database is a copy of the build's main template, made by the
// updater's scripts (register before the first test).
class SzablonBazySzpitala : public ::testing::Environment {
public:
    void SetUp() override { SetDefaultSchema(DbSchema::Main); }
};

// The hospital program's main window: the framework's window with its own
// program object and session.
class OknoSzpitala : public TqelProg {
public:
    OknoSzpitala()
        : TqelProg("SZPITAL", "Szpital"),
          program_(std::make_unique<TQelProgram>("SZPITAL", "Szpital", kSchemaVersion, kSchemaVersion)),
          session_(std::make_shared<ProgramSession>(*program_))
    {
        SetSession(session_);
    }
    void FormCreate(const std::vector<std::string>& arguments) override
    {
        TqelProg::FormCreate(arguments);
        program_->LoadIniFile(IniPath());
    }
    TQelProgram& Program() { return *program_; }

private:
    std::unique_ptr<TQelProgram> program_;
    std::shared_ptr<ProgramSession> session_;
};

class HostSzpitala : public ::testing::Test {
protected:
    // typ "I": the admission room in mode "IZBAPRZYJEC"; "S": the ward in
    // mode "ODDZIAL".
    void Uruchom(const std::string& typ)
    {
        folder_ = PrivateTempDir() + "/szpital-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        haslo_ = GenerateDemoPassword();
        ASSERT_EQ(MakeDemoCopy(folder_, haslo_), "");
        Odpowiedzi({}, true);
        okno = std::make_unique<OknoSzpitala>();
        okno->LoginOnFirstShow = false;
        okno->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        okno->AskLogin = [this](const std::vector<DatabaseProfile>&, std::string& login, std::string& haslo,
                                std::string&) {
            login = kDemoDoctorLogin;
            haslo = haslo_;
            return true;
        };
        ASSERT_TRUE(okno->actLogin->Execute());
        ASSERT_TRUE(okno->FConnected);
        TQelProgram& p = okno->Program();
        kontekst_.Params = &p.GetParams();
        kontekst_.Formats = &p.ProgramFormats();
        kontekst_.Variables = &p.ProgramVariables();
        kontekst_.GrupaUzytkownika = p.UserGroup();
        szpital = std::make_unique<TobjSzpitala>(*system_, kontekst_);
        szpital->TypInstalacji = typ;
        szpital->UserKey = p.UserKey();
        szpital->ConnectionId = p.ConnectionId();
        szpital->UstawPolaczenie(p.Database());
        const bool izba = typ == "I";
        szpital->SetState(izba ? "IZBAPRZYJEC" : "ODDZIAL");
        jednostka = static_cast<int>(
            Wartosc("SELECT KLUCZ FROM ZAKLADY WHERE GRUPA = ? AND MODULOBSLUGI = 'T'", {Variant(izba ? "I" : "O")})
                .AsInteger());
        ASSERT_GT(jednostka, 0);
        szpital->SetZaklad(jednostka);
        szpital->SetOsoba(p.UserKey());
        szpital->FieldByName(izba ? "IzbaPrzyjec" : "OddzialSzpitala").SetAsInteger(jednostka);
        szpital->FieldByName("OsobaPrzyjmujaca").SetAsInteger(p.UserKey());
        szpital->UstawBadanie(std::make_unique<TdmHistoria>(*system_));
        szpital->dmObserwacje = std::make_unique<TdmHistoria>(*system_);
        szpital->dmPielegniarka = std::make_unique<TdmHistoria>(*system_);
        PodlaczWyborZleceniaPrzyjecia(*szpital);
        ZarejestrujOknaSzpitala();
        kontroler_ = std::make_unique<p1::KontrolerSzpitalaObiektu>(*szpital);
        p1::BiezacyKontrolerSzpitala() = kontroler_.get();
    }
    void TearDown() override
    {
        p1::BiezacyKontrolerSzpitala() = nullptr;
        kontroler_.reset();
        if (szpital) {
            szpital->AnulujRuchSzpitalny();
            szpital->ZamknijWszystko();
        }
        szpital.reset();
        if (okno && okno->FConnected)
            okno->actLogout->Execute();
        okno.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        if (poprzednie_)
            SetUserInteraction(poprzednie_);
    }
    // The answers to the next questions (then `inaczej`).
    void Odpowiedzi(std::vector<bool> odpowiedzi, bool inaczej)
    {
        pytania = std::make_shared<ScriptedInteraction>(std::move(odpowiedzi), inaczej);
        auto przed = SetUserInteraction(pytania);
        if (!poprzednie_)
            poprzednie_ = przed;
    }
    // A hospital window opened by name as the hospital program opens it:
    // over the hospital visit object, from the main window.
    bool OtworzDialog(const std::string& nazwa, Args argumenty, const std::string& tytul)
    {
        DialogOptions o;
        o.masterForm = okno.get();
        o.paramObject = szpital.get();
        o.args = std::move(argumenty);
        return ExecuteDialogByName(nazwa, o, tytul);
    }
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& parametry = {})
    {
        Transaction t(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, parametry);
    }
    // The demo patient of that PESEL.
    std::int64_t Pacjent(const std::string& pesel)
    {
        return Wartosc("SELECT KLUCZ FROM PACJENCI WHERE PESEL = ?", {Variant(pesel)}).AsInteger();
    }

    std::unique_ptr<OknoSzpitala> okno;
    std::unique_ptr<TobjSzpitala> szpital;
    std::shared_ptr<ScriptedInteraction> pytania;
    int jednostka = 0;

private:
    std::string folder_;
    std::string haslo_;
    KontekstWizyty kontekst_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<p1::KontrolerSzpitalaObiektu> kontroler_;
};

} // namespace qel::test
