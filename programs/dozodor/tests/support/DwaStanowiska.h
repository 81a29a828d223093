#pragma once
// Two office workstations on one database, each a program process of its
// own: the test is the first workstation; the second is the same test
// program started again (filter DrugieStanowisko.*), which logs in, opens the
// visit the first one holds and prints what it sees. Each test program that
// uses this defines that second test with DrugieStanowiskoWidzi().
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fDozodor.h"
#include "oDaneWizytyPrzychodni.h"
#include "prgDozodor.h"

#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "support/ChildProgram.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace qel::test {

inline constexpr const char* kStanowiskoFolder = "QEL_STANOWISKO_DEMO";
inline constexpr const char* kStanowiskoLogin = "QEL_STANOWISKO_LOGIN";
inline constexpr const char* kStanowiskoHaslo = "QEL_STANOWISKO_HASLO";
inline constexpr const char* kStanowiskoWizyta = "QEL_STANOWISKO_WIZYTA";

inline std::string StanowiskoEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The visit the first workstation holds.
struct HeldVisit {
    std::int64_t patient = 0, stay = 0, visit = 0, unit = 0;
};

// One workstation: the real main window with its two data modules, logged
// in (by actLogin) as the given user with the folder's system.ini.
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
    std::string LastError() const { return interaction->errors.empty() ? std::string() : interaction->errors.back(); }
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

// The first workstation, logged in: patient `patient` (made here) gets a
// visit created and saved in the window; the workstation then holds it.
// Nothing (with the failures reported) when any step fails.
inline std::optional<HeldVisit> HoldASavedVisit(Workstation& doctor, int patient)
{
    EXPECT_TRUE(doctor.window->actLogin->Execute()) << doctor.LastError();
    if (!doctor.window->FConnected)
        return std::nullopt;
    TobjPrzychodni* obj = doctor.obj();
    if (!obj || obj->Zaklad() <= 0) {
        ADD_FAILURE() << "the doctor's office is not chosen";
        return std::nullopt;
    }
    {
        Transaction tr(dmDataBase()->Connection());
        ExecuteSql(tr, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (?, 'Wrona', 'Ewa', "
                       "'85030512352', 'K')",
                   {Variant(patient)});
        tr.Commit();
    }
    obj->PacjentDozodoru(patient, 0, 0, 0, 0, false);
    doctor.window->OdswiezStany();
    if (obj->Pacjent() != patient) {
        ADD_FAILURE() << "the patient is not current";
        return std::nullopt;
    }
    if (!doctor.window->Akcja("actUtworzWizyte")->Execute()) {
        ADD_FAILURE() << "no visit: " << doctor.LastError();
        return std::nullopt;
    }
    if (obj->dmRuchPrzychodni().RuchPrzychodni.State() != TDataSetState::dsBrowse) {
        doctor.visit()->UpdateFormState();
        if (!doctor.visit()->Akcja("actZapisz")->Execute()) {
            ADD_FAILURE() << "the visit is not saved: " << doctor.LastError();
            return std::nullopt;
        }
    }
    EXPECT_TRUE(obj->WizytaDostepna());
    if (obj->Pobyt() <= 0 || obj->Wizyta() <= 0) {
        ADD_FAILURE() << "no stay or visit number";
        return std::nullopt;
    }
    return HeldVisit{obj->Pacjent(), obj->Pobyt(), obj->Wizyta(), obj->Zaklad()};
}

// What the second workstation saw, one line: available|holder|status panel|editable.
inline std::string SecondWorkstationSees(const std::string& folder, const std::string& login,
                                         const std::string& password, const HeldVisit& held)
{
    ChildProgram second("/proc/self/exe", {"--gtest_filter=DrugieStanowisko.*"},
                        {{kStanowiskoFolder, folder},
                         {kStanowiskoLogin, login},
                         {kStanowiskoHaslo, password},
                         {kStanowiskoWizyta, std::to_string(held.patient) + " " + std::to_string(held.stay) + " " +
                                                 std::to_string(held.visit) + " " + std::to_string(held.unit)},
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

// The second workstation's part: logs in, chooses the first one's office,
// opens its visit and prints "widzi: " and what it sees. Skips unless the
// first workstation started it.
inline void DrugieStanowiskoWidzi()
{
    const std::string folder = StanowiskoEnv(kStanowiskoFolder);
    if (folder.empty())
        GTEST_SKIP() << "run by the first workstation as the second program";
    std::int64_t patient = 0, stay = 0, visitNumber = 0, unit = 0;
    {
        std::istringstream in(StanowiskoEnv(kStanowiskoWizyta));
        in >> patient >> stay >> visitNumber >> unit;
    }
    Workstation desk(folder, StanowiskoEnv(kStanowiskoLogin), StanowiskoEnv(kStanowiskoHaslo));
    ASSERT_TRUE(desk.window->actLogin->Execute()) << desk.LastError();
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
    const TQelCustomAction* canEdit = visit->Akcja("actCanEdit");
    const bool editable = canEdit && canEdit->QelActionActive();
    std::cout << "widzi: " << (obj->WizytaDostepna() ? "wolna" : "zajeta") << "|" << obj->BlokujeWizyte() << "|"
              << desk.window->PanelStanu(2)->text().toStdString() << "|" << (editable ? "edycja" : "tylko odczyt")
              << std::endl;
}

} // namespace qel::test
