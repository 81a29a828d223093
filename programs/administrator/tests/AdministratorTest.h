#pragma once
// The administration program's window tests share this fixture: a fresh copy
// of the demo, the program's main window as the entry block makes it, the
// login through the login window or in code, and plain SQL helpers.
#include "QelControls.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelPasswordHash.h"
#include "QelProgramSession.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoAdministrator.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "fZmienneSystemu.h"
#include "fICD10.h"
#include "fUprawnienia.h"
#include "fUzytkownicy.h"
#include "QelRightsCatalogue.h"
#include "fLozka.h"
#include "dlgKopiowanieBazy.h"
#include "gDaneDoImportu.h"
#include "QelCodePages.h"
#include "QelDBGrid.h"
#include "wImportZInnejBazy.h"
#include "iICD9.h"
#include "fProcedury.h"
#include "fRysunki.h"
#include "fSlownikiSystemu.h"
#include "fNumeryKsiag.h"
#include "fAparaturaMedyczna.h"
#include "fSzkoly_POZ.h"
#include "iKodyTerytorialne.h"
#include "dZmienneSystemu.h"
#include "QelSecret.h"
#include "QelSessions.h"
#include "prgAdministrator.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>
#include <QTimer>
#include <QBuffer>
#include <QImage>
#include <QRadioButton>

#include <fstream>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;


namespace {


// Initialised while the program loads, so the call is made before main creates anything.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class MainSchema : public ::testing::Environment {
public:
    // GoogleTest runs this once before the first test, so the demo copies made in the fixture find
    // the schema already chosen.
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

class AdministratorTest : public ::testing::Test {
protected:
    // The order matters: the demo files must exist before the window reads their system.ini, and
    // the scripted interaction is in place before the window is created, so that early messages
    // are recorded as well.
    void SetUp() override
    {
        folder_ = test::PrivateTempDir() + "/demo-admin";
        password_ = GenerateDemoPassword();
        const std::string made = test::MakeDemoCopy(folder_, password_);
        // A failure here skips the test body but not TearDown, which therefore has to cope with
        // members that were never set.
        ASSERT_EQ(made, "");
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        window = std::make_unique<TprgAdministrator>();
        // Must be off before show, as the tests choose themselves when and how to log in.
        window->LoginOnFirstShow = false;
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        // Published globally because the windows reach the system module through dmSystem() and
        // refuse to open without it.
        SetDmSystem(system_.get());
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Taken down against the order of construction: the window first, while the modules still
        // exist, then the global pointer before the module it points to, and the database module
        // last, since the system module was built on it.
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        for (const std::string& name : registered_)
            UnregisterFormFactory(name);
        // Empty when SetUp stopped before replacing the interaction.
        if (previous_)
            SetUserInteraction(previous_);
    }
    // The login as the user does it: the login window's fields and OK.
    ::testing::AssertionResult LoginThroughTheWindow(const std::string& login)
    {
        bool ok = false;
        // A refused login would ask again: the second asking ends it.
        int asked = 0;
        window->AskLogin = [&asked](const std::vector<DatabaseProfile>& profiles, std::string& l, std::string& p,
                                    std::string& profile) {
            return ++asked == 1 && RunLoginDialog(profiles, l, p, profile);
        };
        // Armed before the click, because the click on "Zaloguj" doesn't return until the modal
        // dialog has closed.
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien d(w);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Logowanie"));
            EXPECT_TRUE(d.Type("Użytkownik", QString::fromStdString(login)));
            EXPECT_TRUE(d.Type("Hasło", QString::fromStdString(password_)));
            ok = static_cast<bool>(d.Click("OK"));
            // If OK couldn't be clicked, the dialog is closed so that the test fails instead of
            // hanging.
            if (!ok)
                w->close();
        });
        DriverOkien d;
        auto clicked = d.Click("Zaloguj", "QAbstractButton");
        if (!clicked)
            return clicked;
        // The connection may come up after the dialog has closed, so events are processed for up
        // to 20 seconds until FConnected is set.
        if (!ok || !QTest::qWaitFor([&] { return window->FConnected; }, 20000))
            return ::testing::AssertionFailure() << "not logged in as " << login << ": " << Messages();
        return ::testing::AssertionSuccess();
    }
    // The login answered in code (the table tests log in many times).
    void Login(const std::string& login)
    {
        // login is captured by value, since the window keeps this callback after the method has
        // returned.
        window->AskLogin = [this, login](const std::vector<DatabaseProfile>&, std::string& l, std::string& p,
                                         std::string& profile) {
            l = login;
            p = password_;
            profile = kDemoProfile;
            return true;
        };
        window->actLogin->trigger();
        // A fatal assertion leaves only this helper; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(window->FConnected) << login << ": " << Messages();
    }
    void Logout()
    {
        window->actLogout->trigger();
        ASSERT_FALSE(window->FConnected) << Messages();
    }
    // Collects what the program told the user, for use in failure texts.
    std::string Messages() const
    {
        std::string out;
        for (const auto& e : interaction->errors)
            out += "error: " + e + "\n";
        for (const auto& i : interaction->infos)
            out += "info: " + i + "\n";
        return out;
    }
    // Uses its own connection and commits before returning, so transactions the program starts
    // later can see the change.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // Reads over a separate connection and so sees committed data only: a change the program still
    // holds in an open transaction won't show up.
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // The attachment's id, as the resource locks name their holder.
    static int AttachmentId(Connection& connection)
    {
        // Asked over the connection passed in, because CURRENT_CONNECTION differs for each
        // attachment; a new connection would give its own number.
        Transaction tr(connection, TransactionOptions{TransactionMode::ReadOnly});
        const int id = static_cast<int>(QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
        tr.Commit();
        return id;
    }
    ConnectionOptions DemoOptions() const
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoMainFile;
        return o;
    }
    int ManagerKey() { return static_cast<int>(Value("SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoManagerLogin))}).AsInteger()); }
    // The manager's own rights replaced by one right of that value (none
    // when the value is empty).
    void GrantManagerOnly(const std::string& kind, const std::string& tab, const std::string& right,
                          const std::string& value)
    {
        const int manager = ManagerKey();
        // Removes just the rows marked 'O' for this person; rows with another KTO stay. The delete
        // is committed before the insert runs on a connection of its own.
        Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(manager)});
        if (!value.empty())
            Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                 "VALUES (?, 'O', ?, 0, ?, ?, ?)",
                 {Variant(manager), Variant(kind), Variant(tab), Variant(right), Variant(value)});
    }
    // SYSDBA of the demo with the demo's password.
    void SysdbaPassword() { Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1", {Variant(HashPassword(password_))}); }
    void SetVariable(const std::string& section, const std::string& key, const std::string& value)
    {
        // Variables are stored as one text, so it is read whole, changed in one key and written
        // back, which keeps the others. The UPDATE has no condition and applies to the whole
        // table.
        TQelParamList p;
        p.SetParamText(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
        p.WriteAsString(section, key, value);
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(p.GetParamText())});
    }
    // A bare work window under a name, bound to a right when one is given.
    void StandIn(const std::string& name, const std::string& tab = {}, const std::string& right = {},
                 const std::string& kind = {})
    {
        // Drops a factory already held under the name, so that the bare window takes its place.
        UnregisterFormFactory(name);
        // The strings are captured by value because the factory runs long after this method has
        // returned.
        RegisterFormFactory(name, [tab, right, kind] {
            auto* f = new TqelForm();
            f->setWindowTitle("Okno próbne");
            if (!tab.empty()) {
                auto& p = f->ActionList()->Params();
                p.WriteAsString("USERRIGHTS", "ZAKLADKA", tab);
                p.WriteAsString("USERRIGHTS", "PRAWO", right);
                p.WriteAsString("USERRIGHTS", "RODZAJ", kind);
            }
            return f;
        });
        // Remembered so that TearDown can remove the factory again.
        registered_.push_back(name);
    }
    bool Enabled(const std::string& action)
    {
        TQelCustomAction* a = window->Akcja(action);
        // An unknown name is recorded as a failure and answered with false, so the null pointer is
        // not used.
        EXPECT_NE(a, nullptr) << action;
        return a && a->isEnabled();
    }
    // The actions shown and enabled in the menus.
    std::set<std::string> EnabledShown()
    {
        std::set<std::string> out;
        // Brings the actions up to date with the current login and rights before their state is
        // read.
        window->ActionList()->UpdateFormState(true, false);
        for (TQelCustomAction* a : window->ActionList()->Actions()) {
            const std::string name = a->objectName().toStdString();
            // rfind with position 0 tests for a prefix: "actLogin" passes, "btOtworz" does not.
            // The set sorts the names, so comparisons don't depend on the order of the actions.
            if (name.rfind("act", 0) == 0 && window->Pokazana(name) && a->isEnabled())
                out.insert(name);
        }
        return out;
    }
    // A menu's entries as the user reads them, "—" for a separator.
    static std::vector<std::string> Entries(QMenu* menu)
    {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->isSeparator() ? "—" : a->text().toStdString());
        return out;
    }

    std::unique_ptr<TprgAdministrator> window;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::string folder_, password_;

private:
    std::shared_ptr<UserInteraction> previous_;
    // Declared before system_, so that even without TearDown the system module would be destroyed
    // first.
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    std::vector<std::string> registered_;
};

} // namespace
