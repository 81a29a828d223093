#pragma once
// The common ground of the Dozodor window tests: the template database made
// by the updater's scripts, a fresh copy per test, and the main window with
// its two data modules started as the entry block starts them.
#include "QelActions.h"
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelSqlScript.h"
#include "QelUserInteraction.h"
#include "UpdaterCore.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fDozodor.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {

inline const std::string kUpdaterScripts = std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql";

// Register with ::testing::AddGlobalTestEnvironment before the first test:
// every test database of the program is then a copy of the build's main
// database template, made by the updater's scripts.
class UpdaterScriptsTemplate : public ::testing::Environment {
public:
    void SetUp() override { SetDefaultSchema(DbSchema::Main); }
};

// The demo database in `folder`, its administrator's and doctor's password
// `password`: a copy of the demonstration this test program made once
// (support/QelDemoDatabase.h), its two databases started as copies of the
// build's templates, made by the same scripts.
inline ::testing::AssertionResult MakeDemoDatabase(const std::string& folder, const std::string& password)
{
    const std::string failure = MakeDemoCopy(folder, password);
    if (failure.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
}

// Until the visit and patient forms are registered by the program, the
// tests stand bare forms in under their names: the visit form asks the
// office right as the real one does.
class OfficeFormStandIn : public TqelForm {
public:
    explicit OfficeFormStandIn(bool visitForm)
    {
        if (!visitForm)
            return;
        auto& p = ActionList()->Params();
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
        p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
        p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    }
};

// Names the stand-ins took (a real form registered first is kept).
inline std::vector<std::string>& OfficeFormStandInNames()
{
    static std::vector<std::string> names;
    return names;
}

inline void RegisterOfficeFormStandIns()
{
    for (const char* name : {"TfrmDozodor", "TfrmPacjenci"}) {
        if (FormFactoryRegistered(name))
            continue;
        const bool visitForm = std::string(name) == "TfrmDozodor";
        RegisterFormFactory(name, [visitForm] { return new OfficeFormStandIn(visitForm); });
        OfficeFormStandInNames().push_back(name);
    }
}

inline void UnregisterOfficeFormStandIns()
{
    for (const std::string& name : OfficeFormStandInNames())
        UnregisterFormFactory(name);
    OfficeFormStandInNames().clear();
}

class DozodorWindowTest : public ::testing::Test {
protected:
    // A fresh database with the active unit "Gabinet A".
    void OpenDatabaseWithUnit(int unitKey)
    {
        db = std::make_unique<TempDatabase>();
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (?, 'P', 'Gabinet A', 'T', 'T')",
             {Variant(unitKey)});
    }
    // A person who is not a program user, complete enough for the
    // register's checks (sex, personnel number).
    void AddPatient(int key)
    {
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, PLEC, NUMER) VALUES (?, 'Zieliński', 'Adam', 'P1', 'M', "
             "'101')",
             {Variant(key)});
    }
    // After the test's rows are in: system.ini naming the database, scripted
    // answers, then the window and the two data modules. The window logs in
    // as `user` with the common test password when asked.
    void StartWindow()
    {
        RegisterOfficeFormStandIns();
        ini = PrivateTempDir() + "/system.ini";
        std::ofstream(ini) << "[Przychodnia]\nSERVER NAME=" << db->Path() << "\n";
        interaction = std::make_shared<ScriptedInteraction>();
        previous = SetUserInteraction(interaction);
        window = std::make_unique<TprgDozodor>();
        dataBase = std::make_unique<TdmDataBase>();
        system = std::make_unique<TdmSystem>(*dataBase);
        SetDmSystem(system.get());
        window->LoginOnFirstShow = false;
        window->FormCreate({ini});
        window->AskLogin = [this](const std::vector<DatabaseProfile>&, std::string& login, std::string& password,
                                  std::string& profile) {
            login = user;
            password = "Haslo123";
            profile = "Przychodnia";
            return true;
        };
    }
    void TearDown() override
    {
        window.reset();
        UnregisterOfficeFormStandIns();
        SetDmSystem(nullptr);
        system.reset();
        dataBase.reset();
        SetActionErrorHandler({});
        SetUserInteraction(previous);
    }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db->Db());
        Statement st(tr, sql);
        st.SetParams(params);
        st.Execute();
        tr.Commit();
    }
    // An active program user with the common test password, reaching the
    // tables only through the programs' role.
    void AddLoginUser(int key, const std::string& login, const std::string& first, const std::string& last)
    {
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA)"
             " VALUES (?, ?, ?, ?, 'T', 'T', ?, CURRENT_TIMESTAMP)",
             {Variant(key), Variant(last), Variant(first), Variant(login), Variant(HashPassword("Haslo123"))});
        db->Db().ExecuteImmediate("GRANT QEL_USER TO USER \"" + login + "\"");
    }
    void Grant(int userKey, const std::string& tab, const std::string& right, int subject, const std::string& value)
    {
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC)"
             " VALUES (?, 'O', 'F', ?, ?, ?, ?)",
             {Variant(userKey), Variant(subject), Variant(tab), Variant(right), Variant(value)});
    }

    // The office's doctor Jan Kowalski (login "JAN"), allowed to open the
    // unit's visits.
    void AddOfficeDoctor(int key, int unitKey)
    {
        AddLoginUser(key, "JAN", "Jan", "Kowalski");
        Grant(key, "DOZODORY", "WIZYTY", unitKey, "NEW");
    }

    // The patient Ewa Zielińska (612) with a stay (900) of that kind in the
    // unit and its clinic visit (901), of that visit number or none (0).
    void PatientWithVisit(int unitKey, const char* rodzaj, int wizyta = 0)
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (612, 'Zielińska', 'Ewa', '80010112345')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (900, 612, ?, CURRENT_TIMESTAMP, ?)",
             {Variant(unitKey), Variant(std::string(rodzaj))});
        if (wizyta)
            Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES (901, "
                 "900, ?, 612, ?, 2026, 1, CURRENT_TIMESTAMP)",
                 {Variant(wizyta), Variant(unitKey)});
        else
            Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES (901, 900, "
                 "612, ?, 2026, 1, CURRENT_TIMESTAMP)",
                 {Variant(unitKey)});
    }

    // Logs in through the window's action; the login must succeed.
    void LoginAs(const std::string& name)
    {
        user = name;
        ASSERT_TRUE(window->actLogin->Execute());
        ASSERT_TRUE(window->FConnected);
    }
    // The stored surname, read in a transaction of its own.
    std::string Surname(int key)
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const std::string v = QueryValue(tr, "SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = ?", {Variant(key)}).AsString();
        tr.Commit();
        return v;
    }

    std::unique_ptr<TempDatabase> db;
    std::string ini;
    std::string user;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    std::unique_ptr<TprgDozodor> window;
    std::unique_ptr<TdmDataBase> dataBase;
    std::unique_ptr<TdmSystem> system;
};

// A query's first value and a statement on the program's own connection,
// each in a transaction of its own: the demo fixtures' reads and writes.
struct DemoDatabaseAccess {
    static Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    static void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
};

// The office window on a fresh demonstration database of the test's own,
// logged in with the demo's password under the login the profile offers: the
// fixture of the look-up and register tests. With standIns the office's forms
// are stood in first (and removed at the end); with familyOffice the family
// doctor's office is chosen from the units menu.
class DemoWindowTest : public ::testing::Test, protected DemoDatabaseAccess {
protected:
    void OpenDemoWindow(std::shared_ptr<ScriptedInteraction> interaction, bool standIns, bool familyOffice)
    {
        standIns_ = standIns;
        if (standIns)
            RegisterOfficeFormStandIns();
        const std::string folder =
            PrivateTempDir() + "/demo-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        password_ = GenerateDemoPassword();
        ASSERT_TRUE(MakeDemoDatabase(folder, password_));
        interaction_ = std::move(interaction);
        previous_ = SetUserInteraction(interaction_);
        window_ = std::make_unique<TprgDozodor>();
        window_->LoginOnFirstShow = false;
        window_->FormCreate({folder + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        window_->AskLogin = [this](const std::vector<DatabaseProfile>&, std::string&, std::string& typed,
                                   std::string&) {
            typed = password_;
            return true;
        };
        window_->resize(1100, 700);
        window_->show();
        ASSERT_TRUE(window_->actLogin->Execute());
        ASSERT_TRUE(window_->FConnected);
        if (!familyOffice)
            return;
        for (QAction* a : window_->MenuZakladow()->actions())
            if (a->text().contains(QStringLiteral("rodzinnego")))
                a->trigger();
        ASSERT_GT(window_->Program().OrgUnitKey(), 0);
    }
    void TearDown() override
    {
        if (standIns_)
            UnregisterOfficeFormStandIns();
        if (window_ && window_->FConnected)
            window_->actLogout->Execute();
        window_.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        SetUserInteraction(previous_);
    }

    std::string password_;
    std::shared_ptr<ScriptedInteraction> interaction_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TprgDozodor> window_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;

private:
    bool standIns_ = false;
};

// The office window on a fresh demonstration database, logged in as the
// demo doctor with the doctor's one office chosen, and the two data modules
// the entry block makes. BeforeWindow runs before the window is made (forms a
// test stands in under their names).
class DemoOfficeTest : public ::testing::Test, protected DemoDatabaseAccess {
protected:
    virtual void BeforeWindow() {}
    void SetUp() override
    {
        // The office's real forms: no stand-ins registered before the window.
        UnregisterOfficeFormStandIns();
        folder_ = PrivateTempDir() + "/demo-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string& folder = folder_;
        password_ = GenerateDemoPassword();
        ASSERT_TRUE(MakeDemoDatabase(folder, password_));
        Answer({}, true);
        BeforeWindow();
        window = std::make_unique<TprgDozodor>();
        window->LoginOnFirstShow = false;
        window->FormCreate({folder + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        window->AskLogin = [this](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                                  std::string&) {
            login = kDemoDoctorLogin;
            typed = password_;
            return true;
        };
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(window->actLogin->Execute());
        ASSERT_TRUE(window->FConnected);
        obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
        ASSERT_GT(obj->Zaklad(), 0) << "the doctor's one office is chosen at login";
    }
    void TearDown() override
    {
        if (window && window->FConnected) {
            Answer({}, true);
            auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
            if (visit && visit->GetFormState("EDIT"))
                visit->AnulujZmiany();
            window->actLogout->Execute();
        }
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        if (previous_)
            SetUserInteraction(previous_);
    }
    // The answers to the next questions (then `otherwise`).
    void Answer(std::vector<bool> answers, bool otherwise)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::move(answers), otherwise);
        auto before = SetUserInteraction(interaction);
        if (!previous_)
            previous_ = before;
    }
    std::string Errors() const { return interaction->errors.empty() ? std::string() : interaction->errors.back(); }
    // The PESEL typed into the window's search field and confirmed with
    // Enter, as the user finds a patient.
    void SzukajPesel(const QString& pesel)
    {
        window->PolePesel()->setText(pesel);
        QTest::keyClick(window->PolePesel(), Qt::Key_Return);
    }
    // With the patient current, the visit form's "new visit" makes a visit
    // of today and saves it; the window's states are recomputed.
    void UtworzZapiszWizyte()
    {
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
        auto* visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
        if (obj->dmRuchPrzychodni().RuchPrzychodni.State() != TDataSetState::dsBrowse) {
            visit->UpdateFormState();
            ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
        }
        ASSERT_GT(obj->Pobyt(), 0);
        window->ActionList()->UpdateFormState(true, false);
    }

    std::string folder_;   // the demo's folder (its system.ini and databases)
    std::string password_;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TprgDozodor> window;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    TobjPrzychodni* obj = nullptr;
};

} // namespace qel::test
