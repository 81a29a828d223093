// Two workstations on one embedded demo database, each a program process of
// its own: the doctor's office holds an open visit; the second workstation
// (this test program started again as a second process) logs in, opens the
// same visit, is told who holds it and may not edit it; once the doctor
// leaves the visit the second one may.
#include "fDozodor.h"
#include "prgDozodor.h"
#include "oDaneWizytyPrzychodni.h"
#include "dRuchPrzychodni.h"

#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "support/ChildProgram.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr const char* kFolderVariable = "QEL_STANOWISKO_DEMO";

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// One workstation: the real main window with its two data modules, logged
// in as the given demo user.
struct Workstation {
    Workstation(const std::string& folder, const std::string& login, const std::string& password)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous = SetUserInteraction(interaction);
        window = std::make_unique<TprgDozodor>();
        window->LoginOnFirstShow = false;
        window->FormCreate({folder + "/system.ini"});
        dataBase = std::make_unique<TdmDataBase>();
        system = std::make_unique<TdmSystem>(*dataBase);
        SetDmSystem(system.get());
        window->AskLogin = [login, password](const std::vector<DatabaseProfile>&, std::string& l, std::string& p,
                                             std::string&) {
            l = login;
            p = password;
            return true;
        };
        window->resize(1200, 800);
        window->show();
    }
    ~Workstation()
    {
        if (window && window->FConnected) {
            if (auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data()); visit && visit->GetFormState("EDIT"))
                visit->AnulujZmiany();
            window->actLogout->Execute();
        }
        window.reset();
        SetDmSystem(nullptr);
        system.reset();
        dataBase.reset();
        SetUserInteraction(previous);
    }
    TobjPrzychodni* obj() { return window->ObiektPrzychodni(); }
    TfrmDozodor* visit() { return qobject_cast<TfrmDozodor*>(window->FDozodor.data()); }
    std::string Value(const std::string& sql)
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql);
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }

    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    std::unique_ptr<TprgDozodor> window;
    std::unique_ptr<TdmDataBase> dataBase;
    std::unique_ptr<TdmSystem> system;
};

// What the second workstation saw, one line: available|holder|status panel|editable.
std::string SecondWorkstationSees(const std::string& folder, const std::string& password, std::int64_t patient,
                                  std::int64_t stay, std::int64_t visitNumber, std::int64_t unit)
{
    qel::test::ChildProgram second("/proc/self/exe", {"--gtest_filter=DrugieStanowisko.*"},
                                   {{kFolderVariable, folder},
                                    {"QEL_STANOWISKO_HASLO", password},
                                    {"QEL_STANOWISKO_WIZYTA", std::to_string(patient) + " " + std::to_string(stay) +
                                                                  " " + std::to_string(visitNumber) + " " +
                                                                  std::to_string(unit)},
                                    // The second program finds the suite's engine root itself.
                                    {"FIREBIRD", ""}});
    std::string seen;
    while (auto line = second.ReadLine(std::chrono::seconds(120))) {
        if (line->rfind("widzi: ", 0) == 0)
            seen = line->substr(7);
    }
    EXPECT_EQ(second.End(std::chrono::seconds(60)), 0) << "the second workstation's own checks failed";
    return seen;
}

} // namespace

TEST(DwaStanowiska, TheSecondIsToldWhoHoldsTheVisitAndMayNotEditIt)
{
    test::UnregisterOfficeFormStandIns();
    const std::string folder = test::PrivateTempDir() + "/demo-dwa-stanowiska";
    const std::string password = GenerateDemoPassword();
    ASSERT_TRUE(test::MakeDemoDatabase(folder, password));

    Workstation doctor(folder, kDemoDoctorLogin, password);
    ASSERT_TRUE(doctor.window->actLogin->Execute());
    ASSERT_TRUE(doctor.window->FConnected);
    TobjPrzychodni* obj = doctor.obj();
    ASSERT_NE(obj, nullptr);
    ASSERT_GT(obj->Zaklad(), 0);
    {
        Transaction tr(dmDataBase()->Connection());
        ExecuteSql(tr, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (9701, 'Wrona', 'Ewa', "
                       "'85030512352', 'K')");
        tr.Commit();
    }
    obj->PacjentDozodoru(9701, 0, 0, 0, 0, false);
    doctor.window->OdswiezStany();
    ASSERT_EQ(obj->Pacjent(), 9701);
    ASSERT_TRUE(doctor.window->Akcja("actUtworzWizyte")->Execute())
        << (doctor.interaction->errors.empty() ? "" : doctor.interaction->errors.back());
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    if (rp.State() != TDataSetState::dsBrowse) {
        doctor.visit()->UpdateFormState();
        ASSERT_TRUE(doctor.visit()->actZapisz->Execute())
            << (doctor.interaction->errors.empty() ? "" : doctor.interaction->errors.back());
    }
    const std::int64_t stay = obj->Pobyt();
    const std::int64_t visitNumber = obj->Wizyta();
    ASSERT_GT(stay, 0);
    ASSERT_GT(visitNumber, 0);
    ASSERT_TRUE(obj->WizytaDostepna());
    const std::string holder = doctor.Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM OSOBY WHERE NAZWA = 'LEKARZ'");
    ASSERT_FALSE(holder.empty());

    // The doctor holds the visit: the other workstation sees it locked.
    EXPECT_EQ(SecondWorkstationSees(folder, password, 9701, stay, visitNumber, obj->Zaklad()),
              "zajeta|" + holder + "|Zablokowane przez : " + holder + "|tylko odczyt");

    // The doctor leaves the visit: the other workstation may edit it.
    obj->UstawPacjentaPobytWizyte(9701, 0, 0);
    EXPECT_EQ(SecondWorkstationSees(folder, password, 9701, stay, visitNumber, obj->Zaklad()),
              "wolna|||edycja");
}

// The second workstation: runs only when the first one starts it.
TEST(DrugieStanowisko, OpensTheVisitOfTheFirst)
{
    const std::string folder = Env(kFolderVariable);
    if (folder.empty())
        GTEST_SKIP() << "run by DwaStanowiska as the second program";
    test::UnregisterOfficeFormStandIns();
    std::int64_t patient = 0, stay = 0, visitNumber = 0, unit = 0;
    {
        std::istringstream in(Env("QEL_STANOWISKO_WIZYTA"));
        in >> patient >> stay >> visitNumber >> unit;
    }
    Workstation desk(folder, kDemoAdminLogin, Env("QEL_STANOWISKO_HASLO"));
    ASSERT_TRUE(desk.window->actLogin->Execute())
        << (desk.interaction->errors.empty() ? "" : desk.interaction->errors.back());
    ASSERT_TRUE(desk.window->FConnected);
    if (!desk.obj() || desk.obj()->Zaklad() != unit)
        desk.window->WybierzDozodor(static_cast<int>(unit),
                                    desk.Value("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = " + std::to_string(unit)));
    TobjPrzychodni* obj = desk.obj();
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(obj->Zaklad(), unit);
    obj->PacjentDozodoru(patient, stay, visitNumber, 0, 0, false);
    desk.window->OdswiezStany();
    ASSERT_EQ(obj->Pobyt(), stay);
    ASSERT_EQ(obj->Wizyta(), visitNumber);
    TfrmDozodor* visit = desk.visit();
    ASSERT_NE(visit, nullptr);
    visit->UpdateFormState();
    // The visit's data controls follow the action CanEdit (read-only while
    // it is not active).
    const bool editable = visit->actCanEdit && visit->actCanEdit->QelActionActive();
    std::cout << "widzi: " << (obj->WizytaDostepna() ? "wolna" : "zajeta") << "|" << obj->BlokujeWizyte() << "|"
              << desk.window->PanelStanu(2)->text().toStdString() << "|" << (editable ? "edycja" : "tylko odczyt")
              << std::endl;
}
