// The administration program on a fresh copy of the demo: the window as the
// entry block makes it, the login window answered by the user, the menus
// and their enabled entries for the demo's administrator, its clinic manager
// and SYSDBA, the user states of every right, the form states of the work
// windows and the forced password change.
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
#include "iICD9.h"
#include "fProcedury.h"
#include "fRysunki.h"
#include "dZmienneSystemu.h"
#include "QelSecret.h"
#include "QelSessions.h"
#include "prgAdministrator.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QBuffer>
#include <QImage>
#include <QRadioButton>

#include <fstream>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

class AdministratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::PrivateTempDir() + "/demo-admin";
        password_ = GenerateDemoPassword();
        const std::string made = test::MakeDemoCopy(folder_, password_);
        ASSERT_EQ(made, "");
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        window = std::make_unique<TprgAdministrator>();
        window->LoginOnFirstShow = false;
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        for (const std::string& name : registered_)
            UnregisterFormFactory(name);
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
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien d(w);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Logowanie"));
            EXPECT_TRUE(d.Type("Użytkownik", QString::fromStdString(login)));
            EXPECT_TRUE(d.Type("Hasło", QString::fromStdString(password_)));
            ok = static_cast<bool>(d.Click("OK"));
            if (!ok)
                w->close();
        });
        DriverOkien d;
        auto clicked = d.Click("Zaloguj", "QAbstractButton");
        if (!clicked)
            return clicked;
        if (!ok || !QTest::qWaitFor([&] { return window->FConnected; }, 20000))
            return ::testing::AssertionFailure() << "not logged in as " << login << ": " << Messages();
        return ::testing::AssertionSuccess();
    }
    // The login answered in code (the table tests log in many times).
    void Login(const std::string& login)
    {
        window->AskLogin = [this, login](const std::vector<DatabaseProfile>&, std::string& l, std::string& p,
                                         std::string& profile) {
            l = login;
            p = password_;
            profile = kDemoProfile;
            return true;
        };
        window->actLogin->trigger();
        ASSERT_TRUE(window->FConnected) << login << ": " << Messages();
    }
    void Logout()
    {
        window->actLogout->trigger();
        ASSERT_FALSE(window->FConnected) << Messages();
    }
    std::string Messages() const
    {
        std::string out;
        for (const auto& e : interaction->errors)
            out += "error: " + e + "\n";
        for (const auto& i : interaction->infos)
            out += "info: " + i + "\n";
        return out;
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    ConnectionOptions DemoOptions() const
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoMainFile;
        return o;
    }
    int ManagerKey() { return static_cast<int>(Value("SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoManagerLogin))}).AsInteger()); }
    // SYSDBA of the demo with the demo's password.
    void SysdbaPassword() { Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1", {Variant(HashPassword(password_))}); }
    void SetVariable(const std::string& section, const std::string& key, const std::string& value)
    {
        TQelParamList p;
        p.SetParamText(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
        p.WriteAsString(section, key, value);
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(p.GetParamText())});
    }
    // A bare work window under a name, bound to a right when one is given.
    void StandIn(const std::string& name, const std::string& tab = {}, const std::string& right = {},
                 const std::string& kind = {})
    {
        UnregisterFormFactory(name);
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
        registered_.push_back(name);
    }
    bool Enabled(const std::string& action)
    {
        TQelCustomAction* a = window->Akcja(action);
        EXPECT_NE(a, nullptr) << action;
        return a && a->isEnabled();
    }
    // The actions shown and enabled in the menus.
    std::set<std::string> EnabledShown()
    {
        std::set<std::string> out;
        window->ActionList()->UpdateFormState(true, false);
        for (TQelCustomAction* a : window->ActionList()->Actions()) {
            const std::string name = a->objectName().toStdString();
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
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
    std::vector<std::string> registered_;
};

TEST_F(AdministratorTest, TheMenusInTheirOrderAndWhatTheDemoUsersMayUse)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("S.TARVEL Administrowanie systemem"));
    std::vector<std::string> bar;
    for (QAction* a : window->menuBar()->actions())
        bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (V{"Kartoteki", "Słowniki", "System", "Drukowanie"}));
    EXPECT_EQ(Entries(window->MenuKartoteki()),
              (V{"Zaloguj", "Wylogowanie z systemu", "—", "Kartoteka osobowa", "Kartoteka firm",
                 "Kartoteka osób fizycznych", "Kartoteka jednostek organizacyjnych"}));
    EXPECT_EQ(Entries(window->MenuSlowniki()),
              (V{"Profile użytkowników", "—", "Procedury medyczne ICD-9", "Rozpoznania ICD-10", "—", "Numery recept",
                 "Import baz leków", "Import bazy Pharmindex", "Import produktów leczniczych", "—",
                 "Wzorcowy harmonogram szczepień", "Definicje kart pacjenta", "—", "Budynki, lokale, łóżka",
                 "Aparaty medyczne", "Numery ksiąg medycznych", "Pozostałe słowniki medyczne", "—", "Grafika i logo",
                 "Czas pracy", "Czas pracy lekarzy i pielęgniarek", "Słowniki różne", "Definiowanie formatek na dane"}));
    EXPECT_EQ(Entries(window->MenuSystem()),
              (V{"Zmienne systemowe", "Kopiowanie bazy danych", "Import z innej bazy danych", "Dane do importu",
                 "Konwersja bazy dokumentów", "—", "Bieżące działania użytkowników", "Historia działań użytkowników",
                 "Wymuszenie zmiany haseł", "—", "Import kartoteki osobowej", "Import danych o osobach fizycznych",
                 "Import kartoteki firm", "Import kodów terytorialnych GUS", "Import kodów miast",
                 "Import danych o ubezpieczycielach UE", "Import kodów specjalnego rozliczenia",
                 "Import wyrobów medycznych", "—", "Import wizyt w dozodorach",
                 "Import procedur wykonanych w dozodorach", "Import zlecen do dozodorow", "—", "Telemedycyna", "—",
                 "Przeniesienie danych firmy, osoby", "—", "Przenoszenie danych medycznych do archiwum",
                 "Przywracanie danych medycznych z archiwum", "Odtwarzanie haseł"}));
    EXPECT_EQ(Entries(window->MenuTelemedycyna()),
              (V{"Rejestracja firmy w portalu", "Firma w portalu Telemedycyny", "Umowa firmy w portalu Telemedycyny",
                 "Podsumowanie danych portalu - statystyka", "Wyrejestrowanie firmy z portalu",
                 "Obsługa telemedycyny", "Uzgadnianie rezerwacji z Serwisem pacjenta"}));
    EXPECT_EQ(Entries(window->MenuDrukowanie()), (V{"Raporty różne"}));

    // Before the login: the connected-only entries are hidden, nothing of the
    // program's own may be used.
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-przed-logowaniem.png"));
    EXPECT_EQ(EnabledShown(), std::set<std::string>{});
    for (const char* hidden : {"actProcedury", "actBazyLekow", "actKodyMiast", "actGrafiki", "actOdtwarzanieHasel",
                               "actWymuszenieZmianyHasla", "actKopiowanieBazy", "actZArchiwumMed"})
        EXPECT_FALSE(window->Pokazana(hidden)) << hidden;
    EXPECT_FALSE(window->MenuTelemedycyna()->menuAction()->isVisible());

    // The demo's administrator keeps its rights: the firms only here.
    ASSERT_TRUE(LoginThroughTheWindow(kDemoAdminLogin));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    EXPECT_EQ(EnabledShown(), (std::set<std::string>{"actFirmy"}));
    EXPECT_TRUE(window->Pokazana("actProcedury"));
    EXPECT_TRUE(window->MenuTelemedycyna()->menuAction()->isVisible());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-admin.png"));
    {
        DriverOkien d;
        // The login panel's button.
        ASSERT_TRUE(d.Click("Logowanie"));
        ASSERT_TRUE(d.Click("Wylogowanie z systemu", "QAbstractButton")) << Messages();
    }
    ASSERT_FALSE(window->FConnected);
    EXPECT_EQ(EnabledShown(), std::set<std::string>{});
    EXPECT_FALSE(window->Pokazana("actProcedury"));

    // The clinic manager: the firms, the patients and every import.
    ASSERT_TRUE(LoginThroughTheWindow(kDemoManagerLogin));
    const std::set<std::string> manager = {
        "actFirmy", "actPacjenci", "actImportOsob", "actImportPacjentow", "actImportFirm",
        "actImportKodowTerytorialnych", "actKodyMiast", "actImportUbezpUE", "actKodySpecRozl", "actWyrMed",
        "actImportRuchuPrzychodni", "actImportProcedurPrzychodni", "actImportZlecenPrzychodni"};
    EXPECT_EQ(EnabledShown(), manager);
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-kierownik.png"));
    DriverOkien d;
    // The firms open docked; the patients stay to be opened, then are open once.
    ASSERT_TRUE(d.Click("Firmy", "QAbstractButton")) << Messages();
    ASSERT_NE(window->FFirmy, nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FFirmy.data());
    EXPECT_FALSE(Enabled("actFirmy"));
    EXPECT_TRUE(Enabled("actPacjenci"));
    ASSERT_TRUE(d.Click("Osoby fizyczne", "QAbstractButton")) << Messages();
    ASSERT_NE(window->FPacjenci, nullptr) << Messages();
    EXPECT_FALSE(Enabled("actPacjenci"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    // An import not built yet answers with its caption.
    interaction->errors.clear();
    ASSERT_TRUE(d.Menu({"System", "Import kartoteki osobowej"}));
    EXPECT_EQ(interaction->errors, (V{"Funkcja jeszcze niedostępna : Import kartoteki osobowej"}));
}

TEST_F(AdministratorTest, EveryUserStateFollowsItsRight)
{
    const int manager = ManagerKey();
    ASSERT_GT(manager, 0);
    // Only the rights of the table below are held.
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(manager)});
    struct Case {
        const char* state;
        const char* tab;
        const char* right;
        const char* kind;
        const char* value;   // the lowest wanted value
        const char* action;  // an action needing only this user state
        const char* window;  // its window
    };
    const std::vector<Case> cases = {
        {"SYSTEM", "ADMINISTRACYJNE", "SYSTEM", "L", "YES", "actNumeryKsiag", "TfrmNumeryKsiag"},
        {"UZYTKOWNICY", "ADMINISTRACYJNE", "UZYTKOWNICY", "F", "SEEK", "actUzytkownicy", "TfrmUzytkownicy"},
        {"UPRAWNIENIA", "ADMINISTRACYJNE", "UPRAWNIENIA", "U", "SEEK", "actProfile", "TfrmUprawnienia"},
        {"FIRMY", "KARTOTEKI", "FIRMY", "F", "SEEK", "actFirmy", "TfrmFirmy"},
        {"ZAKLADY", "ADMINISTRACYJNE", "ZAKLADY", "F", "EDIT", "actZaklady", "TfrmZaklady"},
        {"PACJENCI", "KARTOTEKI", "PACJENCI", "F", "NEW", "actPacjenci", "TfrmPacjenci"},
        {"CZASPRACY", "KARTOTEKI", "CZASPRACY", "F", "SEEK", "actSwieta", "TfrmSlownikiCzasuPracy"},
        {"GRAFIKI", "MEDYCYNA", "GRAFIKI", "F", "SEEK", "actGrafiki", "TfrmCzasPracyLekarzyPiel"},
        {"INSTALACJENFZ", "NFZ", "INSTALACJENFZ", "F", "SEEK", "actInstalacjeNFZ", "TfrmInstalacjeNFZ"},
        {"PROCEDURY", "KARTOTEKI", "PROCEDURY", "F", "SEEK", "actProcedury", "TfrmProcedury"},
        {"ICD10", "KARTOTEKI", "ICD10", "F", "SEEK", "actRozpoznaniaICD10", "TfrmICD10"},
        {"KARTYPACJENTA", "KARTOTEKI", "KARTYPACJENTA", "F", "SEEK", "actDefinicjeKartPac", "TfrmDefinicjeKartPacjenta"},
        {"APARATYMEDYCZNE", "KARTOTEKI", "APARATYMEDYCZNE", "F", "SEEK", "actAparatyMedyczne", "TfrmAparaturaMedyczna"},
        {"SZKOLY_POZ", "KARTOTEKI", "SZKOLY_POZ", "F", "SEEK", "actSzkoly_POZ", "TfrmSzkoly_POZ"},
        {"NUMERYRECEPT", "KARTOTEKI", "NUMERYRECEPT", "F", "SEEK", "actNumeryRecept", "TfrmNumeryRecept"},
        {"BAZYLEKOW", "KARTOTEKI", "BAZYLEKOW", "F", "SEEK", "actPharmindex", "TwrkImportPharmindex"},
        {"IMPORTYROZNE", "ADMINISTRACYJNE", "IMPORTYROZNE", "L", "YES", "actWyrMed", "TwrkImportWyrMed"},
        {"PODMIANAFO", "ADMINISTRACYJNE", "PODMIANAFO", "L", "YES", "actPrzeniesienieDanychFirmyOsoby",
         "TdlgPodmianaFirmOsob"},
        {"RAPORTYROZNE", "RAPORTY", "ROZNE", "R", "SEEK", "actPrnRaportyRozne", "TprnRaportyRozne"},
    };
    auto grant = [&](const Case& c, const std::string& value) {
        Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(manager)});
        if (!value.empty())
            Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                 "VALUES (?, 'O', ?, 0, ?, ?, ?)",
                 {Variant(manager), Variant(std::string(c.kind)), Variant(std::string(c.tab)),
                  Variant(std::string(c.right)), Variant(value)});
    };
    // Opening the window by name: a window bound to the right, as each of
    // these windows is.
    auto open = [&](const Case& c) -> std::string {
        StandIn(c.window, c.tab, c.right, c.kind);
        FormRef<TqelForm> form;
        try {
            FormOptions o;
            o.floating = true;
            ExecuteFormByName(c.window, form, o);
        } catch (const Error& e) {
            return e.what();
        }
        const bool opened = form != nullptr;
        ReleaseForm(form);
        return opened ? "otwarte" : "nie otwarte";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        grant(c, c.value);
        Login(kDemoManagerLogin);
        EXPECT_TRUE(window->ActionList()->GetUserState(c.state));
        // One right gives one state.
        for (const AdministratorUserState& s : AdministratorUserStates()) {
            if (std::string(s.state) != c.state) {
                EXPECT_FALSE(window->ActionList()->GetUserState(s.state)) << s.state;
            }
        }
        window->ActionList()->UpdateFormState(true, false);
        EXPECT_TRUE(Enabled(c.action));
        EXPECT_EQ(open(c), "otwarte");
        Logout();
        // Taken away: the row deleted, or a value outside the wanted list.
        for (const std::string& taken : {std::string(), std::string(std::string(c.kind) == "L" ? "NOT" : "YES")}) {
            grant(c, taken);
            Login(kDemoManagerLogin);
            EXPECT_FALSE(window->ActionList()->GetUserState(c.state)) << "[" << taken << "]";
            EXPECT_FALSE(Enabled(c.action)) << "[" << taken << "]";
            if (std::string(c.kind) != "L") {
                EXPECT_EQ(open(c), "Brak uprawnień") << "[" << taken << "]";
            }
            Logout();
        }
    }
    // A stored part of a wanted value grants nothing.
    for (const char* part : {"E", "SEE"}) {
        grant(cases[1], part);
        Login(kDemoManagerLogin);
        EXPECT_FALSE(window->ActionList()->GetUserState("UZYTKOWNICY")) << part;
        Logout();
    }
    // SYSDBA holds every state, ARCHIWUM too; nobody else gets ARCHIWUM.
    grant(cases[0], "YES");
    Login(kDemoManagerLogin);
    EXPECT_FALSE(window->ActionList()->GetUserState("ARCHIWUM"));
    Logout();
    SysdbaPassword();
    Login("SYSDBA");
    for (const AdministratorUserState& s : AdministratorUserStates())
        EXPECT_TRUE(window->ActionList()->GetUserState(s.state)) << s.state;
    Logout();
    for (const AdministratorUserState& s : AdministratorUserStates())
        EXPECT_FALSE(window->ActionList()->GetUserState(s.state)) << s.state;
}

TEST_F(AdministratorTest, FormStatesFollowTheWindows)
{
    SysdbaPassword();
    StandIn("TfrmUzytkownicy");
    StandIn("TimpBazyLekow");
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    // "Osoby" is disabled while the users window is open.
    ASSERT_TRUE(d.Click("Osoby", "QAbstractButton")) << Messages();
    ASSERT_NE(window->FUzytkownicy, nullptr);
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(Enabled("actUzytkownicy"));
    EXPECT_TRUE(window->FUzytkownicy->TryClose());
    QApplication::processEvents();
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(Enabled("actUzytkownicy"));
    // "Import baz leków" keeps the two other drug imports off until it closes.
    bool checked = false;
    qeltest::WhenModal([&](QWidget* w) {
        window->ActionList()->UpdateFormState(true, false);
        EXPECT_FALSE(Enabled("actPharmindex"));
        EXPECT_FALSE(Enabled("actProduktyMedyczne"));
        EXPECT_FALSE(Enabled("actBazyLekow"));
        checked = true;
        w->close();
    });
    ASSERT_TRUE(d.Menu({"Słowniki", "Import baz leków"})) << Messages();
    EXPECT_TRUE(checked);
    QApplication::processEvents();
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(Enabled("actPharmindex"));
    EXPECT_TRUE(Enabled("actProduktyMedyczne"));
    // The firms open leave the patients enabled.
    ASSERT_TRUE(d.Click("Firmy", "QAbstractButton")) << Messages();
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(Enabled("actFirmy"));
    EXPECT_TRUE(Enabled("actPacjenci"));
}

TEST_F(AdministratorTest, TheForcedPasswordChange)
{
    SysdbaPassword();
    SetVariable("Domyslne", "PowiadomZmHasla", "0");
    SetVariable("Domyslne", "WymuszZmHasla", "0");
    Login("SYSDBA");
    EXPECT_FALSE(window->Pokazana("actWymuszenieZmianyHasla"));
    Logout();
    SetVariable("Domyslne", "WymuszZmHasla", "30");
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    const Variant sysdbaBefore = Value("SELECT OSTATNIAZMHASLA FROM OSOBY WHERE KLUCZ = 1");
    EXPECT_TRUE(window->Pokazana("actWymuszenieZmianyHasla"));
    interaction->infos.clear();
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Wymuszenie zmiany haseł"})) << Messages();
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy wymusić zmianę hasła przez wszystkich użytkowników systemu ?"});
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{"Przy kolejnym logowaniu użytkownicy będą musieli zmienić hasło"});
    const TDateTime expected = Today() - 30 - 360;
    EXPECT_EQ(DataWymuszeniaZmianyHasla(Today(), 30), expected);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T'").AsInteger(),
              Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T' AND OSTATNIAZMHASLA = ?",
                    {Variant::FromDateTime(expected)})
                  .AsInteger());
    EXPECT_GE(Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T'").AsInteger(), 3);
    EXPECT_EQ(Value("SELECT OSTATNIAZMHASLA FROM OSOBY WHERE KLUCZ = 1").AsString(), sysdbaBefore.AsString());
    Logout();
    // The manager's next login asks for a new password.
    bool asked = false;
    window->AskNewPassword = [&](const std::string&, std::string& newPassword) {
        asked = true;
        newPassword = password_ + "Nowe1";
        return true;
    };
    Login(kDemoManagerLogin);
    EXPECT_TRUE(asked);
}

TEST_F(AdministratorTest, TheSystemVariablesUnderTheSystemLock)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // Another attachment holds the system lock: the window is refused.
    Connection other(DemoOptions());
    other.Connect();
    int otherId = 0;
    {
        Transaction tr(other, TransactionOptions{TransactionMode::ReadOnly});
        otherId = static_cast<int>(QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
        tr.Commit();
    }
    ASSERT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    DriverOkien d;
    interaction->errors.clear();
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kDaneSystemoweNiedostepne});
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});

    // Free again: the window opens, its tabs fit the screen, the ZUS
    // channel's password is typed and saved.
    std::vector<std::string> tabs;
    bool ownLockRefused = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zmiene systemu"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "zmienne-systemu.png"));
        auto* pages = w->findChild<QTabWidget*>("pcZmienne");
        ASSERT_NE(pages, nullptr);
        for (int i = 0; i < pages->count(); ++i) {
            tabs.push_back(pages->tabText(i).toStdString());
            EXPECT_TRUE(m.Click(pages->tabText(i))) << tabs.back();
            EXPECT_EQ(qeltest::OffScreen(w), QStringList()) << tabs.back();
            EXPECT_TRUE(qeltest::SaveScreenshot(w, QStringLiteral("zmienne-systemu-%1.png").arg(i + 1)));
        }
        // While it is open the lock is held for this connection alone.
        Connection third(DemoOptions());
        third.Connect();
        ownLockRefused = !ResourceAssign(third, 1, otherId + 1000, {"SYSTEM=1"});
        EXPECT_TRUE(m.Click("Systemy zewnętrzne"));
        EXPECT_TRUE(m.Type("Użytkownik ZUS", "zus-uzytkownik"));
        EXPECT_TRUE(m.Type("Hasło ZUS", "zus-tajne-haslo"));
        EXPECT_TRUE(m.Click("Instalacyjne"));
        EXPECT_TRUE(m.Type("Minimalna długość hasła", "9"));
        // The user scrolls down to a field below the page's fold.
        auto scrollTo = [w](const char* caption) {
            for (auto* area : w->findChildren<QScrollArea*>())
                for (auto* label : area->findChildren<QLabel*>())
                    if (label->text() == QString::fromUtf8(caption) && label->isVisible())
                        area->ensureWidgetVisible(label, 0, 80);
            QApplication::processEvents();
        };
        scrollTo("Typ e-WUŚ");
        EXPECT_TRUE(m.Choose("Typ e-WUŚ", "Świadczeniodawca"));
        EXPECT_TRUE(m.Click("Wskaźniki medyczne"));
        EXPECT_TRUE(m.Choose("Domyślny typ bazy leków dla recept", "KS-BLOZ"));
        // Closing with the changes waiting is refused; they stay.
        interaction->errors.clear();
        EXPECT_TRUE(m.Key(Qt::Key_Escape));
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Dane w trakcie edycji", "Dane w trakcie edycji"}));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    // Opened again with nothing changed, it closes at once.
    bool closed = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        interaction->errors.clear();
        EXPECT_TRUE(m.Key(Qt::Key_Escape));
        QApplication::processEvents();
        closed = !w->isVisible();
        EXPECT_EQ(interaction->errors, std::vector<std::string>());
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ownLockRefused);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Instalacyjne", "Systemy zewnętrzne", "Wskaźniki medyczne",
                                              "Powiadomienia", "Adresy e-mail", "Formaty", "Zmienne tekstowo",
                                              "Słowniki"}));
    const std::string stored = Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString();
    EXPECT_EQ(stored.find("zus-tajne-haslo"), std::string::npos) << stored;
    const TQelParamList variables(stored);
    EXPECT_TRUE(IsProtectedSecret(variables.ReadAsString("ZUS", "Haslo"))) << stored;
    EXPECT_EQ(variables.ReadAsString("ZUS", "Uzytkownik"), "zus-uzytkownik");
    EXPECT_EQ(variables.ReadAsInteger("Domyslne", "MinDlHasla"), 9);
    EXPECT_EQ(variables.ReadAsString("Firma", "EWUS_TYP"), "SWD");
    EXPECT_EQ(variables.ReadAsString("Domyslne", "TypBazyLekow"), "1");
    // The program reads it back in clear; the lock is free after closing.
    EXPECT_EQ(RevealSecret(variables.ReadAsString("ZUS", "Haslo"), "ZUS.Haslo", LoadSecretKey(window->IniFile())),
              "zus-tajne-haslo");
    EXPECT_EQ(window->Program().ProgramVariables().ReadAsInteger("Domyslne", "MinDlHasla"), 9);
    EXPECT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});
}

// "Rozpoznania ICD-10" from the menu: the table replaced from a file after
// the question, then a row typed, saved and deleted, all through the window.
TEST_F(AdministratorTest, TheIcd10DictionaryWindow)
{
    const std::string plik = folder_ + "/icd10.xml";
    std::ofstream(plik) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hcd><nodes>"
                           "<node code=\"A00-B99\"><name>Choroby [zakaźne]</name><nodes>"
                           "<node code=\"A00-A09\"><name>Jelitowe</name><nodes><node code=\"A01\"><name>P</name><nodes>"
                           "<node><nodes><node code=\"A01\"><name>Dur</name></node></nodes></node></nodes></node></nodes>"
                           "</node></nodes></node></nodes></hcd>\n";
    // The nodes above put the code under a depth-4 node without a code.
    const auto previous = TfrmICD10::WybierzPlik();
    TfrmICD10::WybierzPlik() = [plik] { return plik; };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Rozpoznania ICD-10"})) << Messages();
    auto* form = window->findChild<TfrmICD10*>();
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(qeltest::OffScreen(window.get()), QStringList());
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Import wykazu ICD-10"));
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy zastąpić cały słownik ICD-10 zawartością pliku ?"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Słownik ICD-10 odczytano"}) << Messages();
    EXPECT_EQ(4, Value("SELECT COUNT(*) FROM ICD_10").AsInteger());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-icd10.png"));
    // A new row from the current one's codes (the code searched for); without
    // a name it is refused and what was typed stays.
    // A column title opens the column dialog.
    QString kolumny;
    qeltest::WhenModal([&](QWidget* w) {
        kolumny = w->windowTitle();
        w->close();
    });
    {
        auto* grid = form->findChild<QTableView*>("grdICD10");
        ASSERT_NE(grid, nullptr);
        QHeaderView* header = grid->horizontalHeader();
        int section = -1;
        for (int i = 0; i < header->count(); ++i)
            if (header->model()->headerData(i, Qt::Horizontal).toString() == QStringLiteral("Nazwa rozpoznania"))
                section = i;
        ASSERT_GE(section, 0);
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(kolumny, QStringLiteral("Obsługa kolumny grida"));
    // "Szukaj" through the tree look-up: the code typed and taken.
    auto wyszukaj = [&d](const char* kod) {
        QString tytul;
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien m(w);
            tytul = w->windowTitle();
            if (!m.Type("Kod", QString::fromUtf8(kod)) || !m.Key(Qt::Key_Return))
                w->close();
        });
        EXPECT_TRUE(d.Click("Szukaj"));
        EXPECT_EQ(tytul, QStringLiteral("Wybór rozpoznania ICD-10"));
    };
    wyszukaj("A01");
    EXPECT_EQ(d.Text("ICD-10"), QStringLiteral("A01"));
    ASSERT_TRUE(d.Click("Nowe"));
    ASSERT_TRUE(d.Type("Rozszerzenie", "7"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak nazwy"});
    ASSERT_TRUE(d.Type("Nazwa", "Dur siódmy"));
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ("Dur siódmy",
              Value("SELECT ETYKIETA FROM ICD_10 WHERE KOD = 'A01' AND KOD4 = '7'").AsString());
    // The search by code and the deletion after its question.
    wyszukaj("A01.7");
    EXPECT_EQ(d.Text("Rozszerzenie"), QStringLiteral("7"));
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć rozpoznanie (rozdział, ...) ?"});
    EXPECT_EQ(4, Value("SELECT COUNT(*) FROM ICD_10").AsInteger());
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM ICD_10 WHERE KOD4 = '7'").AsInteger());
    TfrmICD10::WybierzPlik() = previous;
}

// "Import wykazu procedur ICD-9" opened by its name: the file chosen, its
// version shown, the import confirmed and counted.
TEST_F(AdministratorTest, TheIcd9ImportDialog)
{
    const std::string plik = folder_ + "/icd9.xml";
    std::ofstream(plik) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat edycja=\"900\">\n"
                           "<pozycja_slownika kod=\"89.951\" nazwa=\"Porada z wykazu\" status=\"A\"/>\n"
                           "<pozycja_slownika kod=\"89.952\" nazwa=\"Druga porada\" status=\"N\"/>\n"
                           "</komunikat>\n";
    const auto previous = TimpICD9::WybierzPlik();
    TimpICD9::WybierzPlik() = [plik] { return plik; };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    std::string wersja, odczytano, zapisano;
    bool importDisabledBefore = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import wykazu procedur ICD-9"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        importDisabledBefore = !m.Click("Importuj");
        EXPECT_TRUE(m.Click("Plik danych"));
        wersja = w->findChild<QLineEdit*>("edWersja")->text().toStdString();
        EXPECT_TRUE(m.Click("Importuj")) << Messages();
        odczytano = w->findChild<QLabel*>("lblOdczytano")->text().toStdString();
        zapisano = w->findChild<QLabel*>("lblZapisano")->text().toStdString();
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "import-icd9.png"));
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    interaction->questions.clear();
    ExecuteDialogByName("TimpICD9", {});
    EXPECT_TRUE(importDisabledBefore);
    EXPECT_EQ("900", wersja);
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy importować plik z wykazem procedur"});
    EXPECT_EQ("Odczytano 2", odczytano);
    EXPECT_EQ("Zapisano 2", zapisano);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ("Porada z wykazu|T|T|900",
              Value("SELECT NAZWA || '|' || AKTYWNA || '|' || NFZ || '|' || WERSJA FROM PROCEDURY WHERE MKPM = ?",
                    {Variant(std::string("89.951"))})
                  .AsString());
    TimpICD9::WybierzPlik() = previous;
}

// "Procedury medyczne" from the menu: a procedure typed and saved, found
// again through the look-up, a unit linked (a second time refused) and
// unlinked, the procedure deleted, and the ICD-9 import reached from it.
TEST_F(AdministratorTest, TheProceduresWindow)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Procedury medyczne ICD-9"})) << Messages();
    auto* form = window->findChild<TfrmProcedury*>();
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(qeltest::OffScreen(window.get()), QStringList());
    // Nothing current: only a new one, the search and the import.
    ASSERT_TRUE(d.Click("Jednostki wykonujące"));
    EXPECT_FALSE(d.Click("Dołącz zakład wykonujący"));
    ASSERT_TRUE(d.Click("Nowa")) << Messages();
    ASSERT_TRUE(d.Type("ICD-9 / wersja / dla NFZ", "99.991"));
    ASSERT_TRUE(d.Type("Symbol procedury", "PRB1"));
    ASSERT_TRUE(d.Type("Nazwa procedury", "Próba procedury"));
    ASSERT_TRUE(d.Tick("NFZ"));
    ASSERT_TRUE(d.Tick("Aktywna"));
    ASSERT_TRUE(d.Tick("Główna"));
    ASSERT_TRUE(d.Choose("W internecie", "Ankieta"));
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-procedury.png"));
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const std::string wiersz = "SELECT TRIM(SYMBOL) || '|' || NAZWA || '|' || NFZ || '|' || AKTYWNA || '|' || GLOWNA || "
                               "'|' || INTERNET FROM PROCEDURY WHERE MKPM = '99.991'";
    EXPECT_EQ("PRB1|Próba procedury|T|T|G|A", Value(wiersz).AsString());
    // Cleared, then found again through the look-up.
    ASSERT_TRUE(d.Click("Wyczyść"));
    EXPECT_EQ(d.Text("Nazwa procedury"), QString());
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór procedury"));
        EXPECT_TRUE(m.ClickCell("Nazwa procedury", QStringLiteral("Próba procedury")));
        EXPECT_TRUE(m.Click("Pobierz"));
    });
    ASSERT_TRUE(d.Click("Szukaj")) << Messages();
    EXPECT_EQ(d.Text("Nazwa procedury"), QStringLiteral("Próba procedury"));
    // A unit linked; the same one again is refused.
    ASSERT_TRUE(d.Click("Jednostki wykonujące"));
    auto wybierzJednostke = [](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór jednostki organizacyjnej"));
        EXPECT_TRUE(m.ClickCell("Nazwa jednostki organizacyjnej", QStringLiteral("Pracownia hematologii")));
        EXPECT_TRUE(m.Click("Pobierz"));
    };
    qeltest::WhenModal(wybierzJednostke);
    ASSERT_TRUE(d.Click("Dołącz zakład wykonujący")) << Messages();
    const std::string linki = "SELECT LIST(Z.NAZWA, ';') FROM PROCEDURYZAKLADU PZ JOIN ZAKLADY Z ON Z.KLUCZ = PZ.ZAKLAD "
                              "JOIN PROCEDURY P ON P.KLUCZ = PZ.PROCEDURA WHERE P.MKPM = '99.991'";
    EXPECT_EQ("Pracownia hematologii", Value(linki).AsString()) << Messages();
    EXPECT_TRUE(d.ClickCell("Nazwa jednostki", QStringLiteral("Pracownia hematologii")));
    interaction->errors.clear();
    qeltest::WhenModal(wybierzJednostke);
    ASSERT_TRUE(d.Click("Dołącz zakład wykonujący"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Zakład występuje w wykazie jednostek kierujących"});
    EXPECT_EQ("Pracownia hematologii", Value(linki).AsString());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-procedury-jednostki.png"));
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Odłącz zakład wykonujący"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć zakład z wykazu wykonawców procedury ?"});
    EXPECT_TRUE(Value(linki).IsNull());
    // Deleted after its question; then the import opens from the window.
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć procedurę z systemu ?"});
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM PROCEDURY WHERE MKPM = '99.991'").AsInteger());
    QString tytul;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        EXPECT_TRUE(DriverOkien(w).Click("Zamknij"));
    });
    ASSERT_TRUE(d.Click("Import procedur")) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Import wykazu procedur ICD-9"));
}

// Opened for one procedure (as the units' window does): that procedure is
// current and only its own editing is offered.
TEST_F(AdministratorTest, TheProceduresWindowForOneProcedure)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    const auto klucz = Value("SELECT MIN(KLUCZ) FROM PROCEDURY").AsInteger();
    const std::string nazwa = Value("SELECT TRIM(NAZWA) FROM PROCEDURY WHERE KLUCZ = ?", {Variant(klucz)}).AsString();
    ASSERT_GT(klucz, 0);
    std::map<std::string, bool> dostepne;
    QString pokazana;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        pokazana = m.Text("Nazwa procedury");
        auto sprawdz = [&](std::initializer_list<const char*> przyciski) {
            for (const char* c : przyciski) {
                QWidget* b = m.Find(QString::fromUtf8(c));
                dostepne[c] = b && b->isEnabled();
            }
        };
        sprawdz({"Nowa", "Szukaj", "Usuń", "Wyczyść", "Import procedur"});
        EXPECT_TRUE(m.Click("Jednostki wykonujące"));
        sprawdz({"Dołącz zakład wykonujący"});
        EXPECT_TRUE(m.Click("Dane ogólne"));
        EXPECT_TRUE(m.Type("Stara nazwa", "Nazwa dawna"));
        EXPECT_TRUE(m.Click("Zapisz"));
        EXPECT_TRUE(m.Click("OK"));
    });
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.releaseAfterClose = true;
    o.args = {Arg(static_cast<int>(klucz))};
    ASSERT_TRUE(ExecuteFormByName("TfrmProcedury", okno, o, "Procedury medyczne")) << Messages();
    EXPECT_EQ(pokazana.toStdString(), nazwa);
    EXPECT_EQ(dostepne, (std::map<std::string, bool>{{"Dołącz zakład wykonujący", false},
                                                     {"Import procedur", false},
                                                     {"Nowa", false},
                                                     {"Szukaj", false},
                                                     {"Usuń", false},
                                                     {"Wyczyść", false}}));
    EXPECT_EQ("Nazwa dawna", Value("SELECT STARA_NAZWA FROM PROCEDURY WHERE KLUCZ = ?", {Variant(klucz)}).AsString());
}

// The certificates and the P1 style sheet are loaded in the window but kept
// until "Zapisz zmiany" (a cancel stores nothing); "Pokaż hasło" shows the
// clear password while held; the SMS gateway's fields follow the provider.
TEST_F(AdministratorTest, TheCertificatesAreStoredAtTheSave)
{
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    const std::string jpk = std::string("JPK\0\x01\xff certyfikat", 17);
    const std::string xsl = "<xsl:stylesheet version=\"1.0\"/>";
    std::ofstream(folder_ + "/p1.pem", std::ios::binary) << pem;
    std::ofstream(folder_ + "/jpk.cer", std::ios::binary) << jpk;
    std::ofstream(folder_ + "/p1.xsl", std::ios::binary) << xsl;
    std::string plik;
    const auto previous = TfrmZmienneSystemu::WybierzPlikCertyfikatu();
    const auto previousXsl = TfrmZmienneSystemu::WybierzArkuszStylow();
    TfrmZmienneSystemu::WybierzPlikCertyfikatu() = [&plik] { return plik; };
    TfrmZmienneSystemu::WybierzArkuszStylow() = [this] { return folder_ + "/p1.xsl"; };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    std::string przedZapisem;
    QString pokazane, poPuszczeniu;
    std::map<std::string, bool> plus, csv;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_TRUE(m.Click("Systemy zewnętrzne"));
        EXPECT_TRUE(m.Type("Hasło certyfikatu", "tajne-p1"));
        plik = folder_ + "/p1.pem";
        EXPECT_TRUE(m.Click("Pobierz certyfikat P1"));
        plik = folder_ + "/jpk.cer";
        EXPECT_TRUE(m.Click("Pobierz certyfikat JPK"));
        EXPECT_TRUE(m.Click("Pobierz arkusz stylów P1"));
        EXPECT_EQ(m.Text("Arkusz stylów"), QStringLiteral("p1.xsl"));
        EXPECT_NE(m.Find("Usuń certyfikat P1"), nullptr);
        EXPECT_NE(m.Find("Usuń certyfikat JPK"), nullptr);
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "zmienne-systemu-certyfikaty.png"));
        przedZapisem = Value("SELECT COALESCE(P1_CERT_P1, '') || COALESCE(P1_HASLO, '') || "
                             "COALESCE(P1_TNAZWAPLIKU, '') FROM SYSTEMU_DANE")
                           .AsString();
        // "Pokaż hasło" beside the certificate's password, held and let go.
        auto* haslo = qobject_cast<QLineEdit*>(m.Find("Hasło certyfikatu"));
        ASSERT_NE(haslo, nullptr);
        QPushButton* pokaz = nullptr;
        for (auto* b : haslo->parentWidget()->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Pokaż hasło"))
                pokaz = b;
        ASSERT_NE(pokaz, nullptr);
        QTest::mousePress(pokaz, Qt::LeftButton);
        pokazane = haslo->echoMode() == QLineEdit::Normal ? haslo->placeholderText() + haslo->text() : QString();
        QTest::mouseRelease(pokaz, Qt::LeftButton);
        poPuszczeniu = haslo->echoMode() == QLineEdit::Password ? QStringLiteral("ukryte") : QStringLiteral("jawne");
        // The SMS gateway's fields of each provider.
        EXPECT_TRUE(m.Click("Powiadomienia"));
        auto widoczne = [&m](std::map<std::string, bool>& out) {
            for (const char* c : {"Użytkownik", "Szyfrowanie SSL", "Certyfikat własny", "Identyfikator",
                                  "Wysyłaj polskie znaki diaktryczne"})
                out[c] = m.Find(QString::fromUtf8(c)) != nullptr;
        };
        EXPECT_TRUE(m.Choose("Dostawca", "Polkomtel Multiinfo"));
        widoczne(plus);
        EXPECT_TRUE(m.Choose("Dostawca", "Do pliku CSV"));
        widoczne(csv);
        EXPECT_TRUE(m.Choose("Dostawca", "Polkomtel Multiinfo"));
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(przedZapisem, "");
    EXPECT_EQ(pokazane.toStdString(), "tajne-p1");
    EXPECT_EQ(poPuszczeniu.toStdString(), "ukryte");
    EXPECT_EQ(plus, (std::map<std::string, bool>{{"Certyfikat własny", true},
                                                 {"Identyfikator", true},
                                                 {"Szyfrowanie SSL", false},
                                                 {"Użytkownik", true},
                                                 {"Wysyłaj polskie znaki diaktryczne", true}}));
    EXPECT_EQ(csv, (std::map<std::string, bool>{{"Certyfikat własny", false},
                                                {"Identyfikator", false},
                                                {"Szyfrowanie SSL", false},
                                                {"Użytkownik", false},
                                                {"Wysyłaj polskie znaki diaktryczne", false}}));
    const SecretKey key = LoadSecretKey(window->IniFile());
    const std::string cert = Value("SELECT P1_CERT_P1 FROM SYSTEMU_DANE").AsString();
    const std::string haslo = Value("SELECT P1_HASLO FROM SYSTEMU_DANE").AsString();
    EXPECT_TRUE(IsProtectedSecret(cert));
    EXPECT_TRUE(IsProtectedSecret(haslo));
    EXPECT_EQ(RevealSecret(cert, "SYSTEMU_DANE.P1_CERT_P1", key), pem);
    EXPECT_EQ(RevealSecret(haslo, "SYSTEMU_DANE.P1_HASLO", key), "tajne-p1");
    EXPECT_EQ(Value("SELECT JPK_CERT_JPK FROM SYSTEMU_DANE").AsString(), jpk);
    EXPECT_EQ(Value("SELECT P1_TRANSFORMATA FROM SYSTEMU_DANE").AsString(), xsl);
    EXPECT_EQ(Value("SELECT P1_TNAZWAPLIKU FROM SYSTEMU_DANE").AsString(), "p1.xsl");
    EXPECT_EQ(TQelParamList(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString())
                  .ReadAsString("Powiadomienia", "PowSMSDostawca"),
              "PLUS");

    // "Usuń" then "Anuluj zmiany": the stored certificate stays.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_TRUE(m.Click("Systemy zewnętrzne"));
        EXPECT_TRUE(m.Click("Usuń certyfikat JPK"));
        EXPECT_NE(m.Find("Pobierz certyfikat JPK"), nullptr);
        EXPECT_TRUE(m.Click("Anuluj zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(Value("SELECT JPK_CERT_JPK FROM SYSTEMU_DANE").AsString(), jpk);
    TfrmZmienneSystemu::WybierzPlikCertyfikatu() = previous;
    TfrmZmienneSystemu::WybierzArkuszStylow() = previousXsl;
}

// The owner, the tax office and the NFZ branch are firms of the register:
// shown by name and address, chosen through the firm look-up, the office's
// and the branch's cleared by their button (the owner's cannot be).
TEST_F(AdministratorTest, TheInstallationsFirmsAreChosenFromTheRegister)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, AKTYWNA, UTWORZYL, "
         "UTWORZONO) VALUES (9901, 'Oddział Wojewódzki NFZ', '00-001', 'Warszawa', 'Grójecka', '186', 'T', 1, "
         "CURRENT_TIMESTAMP)");
    const auto wlasciciel = Value("SELECT KLUCZ FROM FIRMY WHERE KLUCZ <> 9901 ORDER BY KLUCZ").AsInteger();
    SetVariable("Firma", "Klucz", std::to_string(wlasciciel));
    SetVariable("Firma", "UrzadSkarbowy", std::to_string(wlasciciel));
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    QString oddzial;
    bool czyszczenieWlasciciela = true, czyszczenieUrzedu = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        auto* firma = qobject_cast<TQelButtonedEdit*>(m.Find("Właściciel programu"));
        auto* urzad = qobject_cast<TQelButtonedEdit*>(m.Find("Urząd skarbowy"));
        auto* nfz = qobject_cast<TQelButtonedEdit*>(m.Find("Oddział NFZ", nullptr, "qel::TQelButtonedEdit"));
        ASSERT_NE(firma, nullptr);
        ASSERT_NE(urzad, nullptr);
        ASSERT_NE(nfz, nullptr);
        EXPECT_FALSE(firma->text().isEmpty());
        czyszczenieWlasciciela = firma->RightButtonVisible();
        czyszczenieUrzedu = urzad->RightButtonVisible();
        EXPECT_FALSE(nfz->RightButtonVisible());
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien l(look);
            EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór firmy"));
            EXPECT_TRUE(l.ClickCell("Nazwa firmy", QStringLiteral("Oddział Wojewódzki NFZ")));
            EXPECT_TRUE(l.Click("Pobierz"));
        });
        nfz->LeftClick();
        oddzial = nfz->text();
        EXPECT_TRUE(nfz->RightButtonVisible());
        urzad->RightClick();
        EXPECT_EQ(urzad->text(), QString());
        // The branch's code from the data list of the NFZ branches.
        auto* kch = qobject_cast<QComboBox*>(m.Find("Oddział NFZ", nullptr, "QComboBox"));
        ASSERT_NE(kch, nullptr);
        EXPECT_EQ(kch->currentText(), QStringLiteral("06 - Małopolski OW NFZ"));
        EXPECT_EQ(kch->count(), 17);
        EXPECT_TRUE(m.Choose("Oddział NFZ", "07 - Mazowiecki OW NFZ"));
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_FALSE(czyszczenieWlasciciela);
    EXPECT_TRUE(czyszczenieUrzedu);
    EXPECT_EQ(oddzial.toStdString(), "Oddział Wojewódzki NFZ, 00-001 Warszawa Grójecka 186");
    const TQelParamList variables(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(variables.ReadAsString("Firma", "OddzialNFZ"), "9901");
    EXPECT_FALSE(variables.IsKey("Firma", "UrzadSkarbowy"));
    EXPECT_EQ(variables.ReadAsInteger("Firma", "Klucz"), wlasciciel);
    EXPECT_EQ(variables.ReadAsString("Domyslne", "KCh"), "07");
}

// "Podmioty finansowe": a firm made a financial entity through the firm
// look-up, listed with its plan of accounts and registers; its deletion
// refused while a unit hangs on it, done after the question once none does.
TEST_F(AdministratorTest, TheFinancialEntitiesOfTheSystemVariables)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC, AKTYWNA, UTWORZYL, UTWORZONO) VALUES (9902, "
         "'Wspólnota Lipowa', 'Kraków', 'T', 1, CURRENT_TIMESTAMP)");
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    std::vector<std::string> wiersz;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien l(look);
            EXPECT_TRUE(l.ClickCell("Nazwa firmy", QStringLiteral("Wspólnota Lipowa")));
            EXPECT_TRUE(l.Click("Pobierz"));
        });
        EXPECT_TRUE(m.Click("Dodaj podmiot finansowy")) << Messages();
        auto* grid = w->findChild<QTableWidget*>("grdPodmiotyFinansowe");
        ASSERT_NE(grid, nullptr);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().startsWith(QStringLiteral("Wspólnota Lipowa")))
                for (int c = 0; c < grid->columnCount(); ++c)
                    wiersz.push_back(grid->item(r, c)->text().toStdString());
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // A unit of the entity stands in the way of its deletion.
        const auto podmiot = Value("SELECT KLUCZ FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger();
        Exec("UPDATE ZAKLADY SET PODMIOT_FINANSOWY = ? WHERE KLUCZ = (SELECT MIN(KLUCZ) FROM ZAKLADY)",
             {Variant(podmiot)});
        EXPECT_TRUE(m.ClickCell("Firma", QStringLiteral("Wspólnota Lipowa, Kraków")));
        interaction->errors.clear();
        EXPECT_TRUE(m.Click("Usuń podmiot finansowy"));
        EXPECT_EQ(interaction->errors, std::vector<std::string>{"Do podmiotu podłączone są ośrodki kosztów"});
        Exec("UPDATE ZAKLADY SET PODMIOT_FINANSOWY = NULL WHERE PODMIOT_FINANSOWY = ?", {Variant(podmiot)});
        interaction->questions.clear();
        EXPECT_TRUE(m.Click("Usuń podmiot finansowy"));
        EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć podmiot finansowy ?"});
        EXPECT_EQ(grid->rowCount(), static_cast<int>(Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE").AsInteger()));
        EXPECT_TRUE(m.Click("Anuluj zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(wiersz, (std::vector<std::string>{"Wspólnota Lipowa, Kraków", "Brak planu kont",
                                                "Brak rejestrów rozrachunkowych"}));
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger());
}

// "Grafika i logo": refused while another attachment holds the system
// lock; a picture row typed, loaded, refused without a name, saved; a new
// row cancelled; a renamed text file refused; a kind-less row shown as a
// bitmap; "Do pliku" preset by kind over an existing file; the logo stored
// at once and removed after its question.
TEST_F(AdministratorTest, TheGraphicsDictionaryUnderTheSystemLock)
{
    auto obraz = [](const char* format, QColor color) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes.toStdString();
    };
    const std::string bmp = obraz("BMP", Qt::red), jpeg = obraz("JPG", Qt::blue);
    auto zapisz = [this](const char* name, const std::string& bytes) {
        const std::string p = folder_ + "/" + name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    };
    const std::string plikBmp = zapisz("pieczatka.bmp", bmp), plikJpeg = zapisz("logo.jpg", jpeg),
                      plikTekst = zapisz("notatka.jpg", "To jest tekst, nie obraz"), cel = zapisz("cel.bmp", "stary");
    Exec("DELETE FROM RYSUNKI");
    Exec("INSERT INTO RYSUNKI (IDENT, NAZWA, RYSUNEK) VALUES ('A', 'Bez typu', ?)", {Variant::FromBlob(bmp)});
    std::string wybrany;
    const auto previousOpen = TfrmRysunki::WybierzPlikGrafiki();
    const auto previousSave = TfrmRysunki::WybierzPlikDoZapisu();
    TfrmRysunki::WybierzPlikGrafiki() = [&wybrany] { return wybrany; };
    std::vector<std::string> filtry;
    TfrmRysunki::WybierzPlikDoZapisu() = [&](const QString& filtr, const QString& rozszerzenie) {
        filtry.push_back((filtr + "|" + rozszerzenie).toStdString());
        return cel;
    };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    Connection other(DemoOptions());
    other.Connect();
    int otherId = 0;
    {
        Transaction tr(other, TransactionOptions{TransactionMode::ReadOnly});
        otherId = static_cast<int>(QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
        tr.Commit();
    }
    ASSERT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    DriverOkien d;
    interaction->errors.clear();
    ASSERT_TRUE(d.Menu({"Słowniki", "Grafika i logo"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kSlownikGrafikiNiedostepny});
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});

    bool lockHeld = false, shownAsBitmap = false;
    std::vector<std::string> errors;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Słownik grafiki"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        auto* picture = w->findChild<QLabel*>("imgRysunek");
        ASSERT_NE(picture, nullptr);
        // The kind-less row is current and shown as a bitmap.
        shownAsBitmap = !picture->pixmap().isNull();
        EXPECT_TRUE(m.Click("Do pliku"));
        interaction->errors.clear();
        EXPECT_TRUE(m.Click("Nowy rysunek"));
        EXPECT_TRUE(m.Type("Identyfikator", "PIECZ"));
        wybrany = plikBmp;
        EXPECT_TRUE(m.Click("Pobierz grafikę"));
        EXPECT_TRUE(m.Click("Zapisz"));
        errors.insert(errors.end(), interaction->errors.begin(), interaction->errors.end());
        EXPECT_EQ(m.Text("Identyfikator"), QStringLiteral("PIECZ"));
        EXPECT_TRUE(m.Type("Nazwa", "Pieczątka"));
        EXPECT_TRUE(m.Click("Zapisz"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-grafika.png"));
        // A new row cancelled leaves the table as it was.
        EXPECT_TRUE(m.Click("Nowy rysunek"));
        EXPECT_TRUE(m.Type("Identyfikator", "X"));
        EXPECT_TRUE(m.Type("Nazwa", "Y"));
        EXPECT_TRUE(m.Click("Anuluj"));
        // A text file named as a JPEG is refused.
        EXPECT_TRUE(m.ClickCell("ID", QStringLiteral("PIECZ")));
        interaction->errors.clear();
        wybrany = plikTekst;
        EXPECT_TRUE(m.Click("Pobierz grafikę"));
        errors.insert(errors.end(), interaction->errors.begin(), interaction->errors.end());
        // While it is open the lock is this connection's.
        Connection third(DemoOptions());
        third.Connect();
        lockHeld = !ResourceAssign(third, 1, otherId + 1000, {"SYSTEM=1"});
        // The logo: stored at once, then removed after its question.
        EXPECT_TRUE(m.Click("Logo"));
        wybrany = plikJpeg;
        EXPECT_TRUE(m.Click("Pobierz grafikę"));
        EXPECT_EQ(Value("SELECT TYPLOGO FROM SYSTEMU_DANE").AsString(), "G");
        EXPECT_EQ(Value("SELECT LOGO FROM SYSTEMU_DANE").AsString(), jpeg);
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-grafika-logo.png"));
        EXPECT_TRUE(m.Click("Do pliku"));
        interaction->questions.clear();
        EXPECT_TRUE(m.Click("Wyczyść"));
        EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć logo z systemu ?"});
        EXPECT_TRUE(Value("SELECT LOGO FROM SYSTEMU_DANE").IsNull());
        wybrany = plikJpeg;
        EXPECT_TRUE(m.Click("Pobierz grafikę"));
        w->close();
    });
    ASSERT_TRUE(d.Menu({"Słowniki", "Grafika i logo"})) << Messages();
    TfrmRysunki::WybierzPlikGrafiki() = previousOpen;
    TfrmRysunki::WybierzPlikDoZapisu() = previousSave;
    EXPECT_TRUE(shownAsBitmap);
    EXPECT_TRUE(lockHeld);
    EXPECT_EQ(errors, (std::vector<std::string>{"Brak identyfikatora lub nazwy", "Zapamiętywać można tylko pliki bmp i jpg"}));
    // Both saves went over an existing file after the question: the bitmap
    // of the kind-less row, then the JPEG logo.
    EXPECT_EQ(filtry, (std::vector<std::string>{"Bitmaps (*.bmp)|bmp", "JPEG Image File (*.jpg)|jpg"}));
    std::ifstream in(cel, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), jpeg);
    EXPECT_EQ(Value("SELECT LIST(IDENT || ':' || NAZWA || ':' || COALESCE(TYPRYSUNKU, '-'), ',') FROM "
                    "(SELECT * FROM RYSUNKI ORDER BY IDENT)").AsString(),
              "A:Bez typu:-,PIECZ:Pieczątka:B");
    EXPECT_EQ(Value("SELECT RYSUNEK FROM RYSUNKI WHERE IDENT = 'PIECZ'").AsString(), bmp);
    EXPECT_EQ(Value("SELECT TYPLOGO FROM SYSTEMU_DANE").AsString(), "G");
    // Free again after closing.
    EXPECT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});
}

} // namespace
