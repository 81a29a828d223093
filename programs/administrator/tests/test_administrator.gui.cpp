// The administration program on a fresh copy of the demo: the window as the
// entry block makes it, the login window answered by the user, the menus
// and their enabled entries for the demo's administrator, its clinic manager
// and SYSDBA, the user states of every right, the form states of the work
// windows and the forced password change.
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
#include "fLozka.h"
#include "dlgKopiowanieBazy.h"
#include "gDaneDoImportu.h"
#include "QelCodePages.h"
#include "QelDBGrid.h"
#include "wImportZInnejBazy.h"
#include "iICD9.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>
#include <shapefil.h>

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
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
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
    ASSERT_TRUE(d.Type("Kod do wyszukania", "A01"));
    ASSERT_TRUE(d.Click("Szukaj"));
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
    ASSERT_TRUE(d.Type("Kod do wyszukania", "A01.7"));
    ASSERT_TRUE(d.Click("Szukaj"));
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

// "Budynki, lokale, łóżka" from the menu on the demo's ward: the tree with
// the placed patient's bed taken, a new bed refused under a number the room
// has and saved under a free one, a new building cancelled, the bed of the
// patient kept and the new bed deleted, all through the window.
TEST_F(AdministratorTest, TheBuildingsRoomsAndBedsWindow)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Budynki, lokale, łóżka"})) << Messages();
    QApplication::processEvents();
    QPointer<TfrmLozka> form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmLozka*>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Budynki, lokale, łóżka"));
    EXPECT_EQ(qeltest::OffScreen(form), QStringList());
    auto* wykaz = form->findChild<QTreeWidget*>("Wykaz");
    ASSERT_NE(wykaz, nullptr);
    auto* opisWezla = form->findChild<QLabel*>("OpisWezla");
    ASSERT_NE(opisWezla, nullptr);
    auto drzewo = [wykaz] {
        QStringList out;
        for (QTreeWidgetItemIterator it(wykaz); *it; ++it) {
            QString wciecie;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                wciecie += "  ";
            out << wciecie + (*it)->text(0);
        }
        return out;
    };
    const QString ward = QStringLiteral("Oddział chorób wewnętrznych");
    EXPECT_EQ(drzewo(), (QStringList{"A : Budynek główny", "  12 : Sala 12 (" + ward + ")",
                                     "    Łóżko nr 1, Odziałowe, Wolne (" + ward + "), Żeńskie",
                                     "    Łóżko nr 2, Odziałowe, Zajęte (" + ward + "), Żeńskie",
                                     "    Łóżko nr 3, Odziałowe, Wolne (" + ward + "), Męskie",
                                     "    Łóżko nr 4, Odziałowe, Wolne (" + ward + "), Męskie",
                                     "  14 : Sala 14 (" + ward + ")",
                                     "    Łóżko nr 1, Intensywna terapia, Wolne (" + ward + ")"}));
    EXPECT_EQ(opisWezla->text(), QStringLiteral("A : Budynek główny"));
    // A building with rooms and the bed of the patient cannot be deleted.
    EXPECT_FALSE(d.Click("Usuń"));
    ASSERT_TRUE(d.ClickTreeItem(QStringLiteral("Łóżko nr 2, Odziałowe, Zajęte")));
    EXPECT_EQ(d.Text("Numer"), QStringLiteral("2"));
    EXPECT_EQ(d.Text("Stan"), QStringLiteral("Zajęte"));
    EXPECT_FALSE(d.Click("Usuń"));
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-lozka.png"));
    // A new bed in room 14: its number taken, then a free one.
    ASSERT_TRUE(d.ClickTreeItem("14 : Sala 14"));
    ASSERT_TRUE(d.ClickAndPick("Nowy", QStringLiteral("Nowe łóżko"))) << Messages();
    EXPECT_EQ(d.Text("Stan"), QStringLiteral("Wolne"));
    ASSERT_TRUE(d.Type("Numer", "1"));
    ASSERT_TRUE(d.Choose("Rodzaj", "Dostawka")) << Messages();
    ASSERT_TRUE(d.Type("Nr ewidencyjny", "L/2026/014"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Istnieje już podane łóżko"});
    EXPECT_FALSE(d.ClickTreeItem("12 : Sala 12")) << "the tree follows no click while a bed is edited";
    ASSERT_TRUE(d.Type("Numer", "2"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Istnieje już podany numer inwentarzowy"});
    ASSERT_TRUE(d.Type("Nr ewidencyjny", "L/2026/015"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT RODZAJ || '/' || STAN || '/' || NR_INWENT FROM LOZKA WHERE LOKAL = '14' AND NUMER = '2'")
                  .AsString(),
              "D/W/L/2026/015");
    EXPECT_EQ(drzewo().last(), QStringLiteral("    Łóżko nr 2, Dostawka, Wolne"));
    // A new building cancelled leaves the tree as it was, the previous
    // building selected.
    ASSERT_TRUE(d.ClickAndPick("Nowy", QStringLiteral("Nowy budynek / piętro")));
    EXPECT_EQ(drzewo().last(), QStringLiteral("Nowy budynek"));
    ASSERT_TRUE(d.Type("Identyfikator", "B"));
    ASSERT_TRUE(d.Click("Nazwa"));
    EXPECT_EQ(d.Text("Nazwa"), QStringLiteral("Budynek B"));
    ASSERT_TRUE(d.Click("Anuluj"));
    EXPECT_EQ(drzewo().last(), QStringLiteral("    Łóżko nr 2, Dostawka, Wolne"));
    EXPECT_EQ(opisWezla->text(), QStringLiteral("A : Budynek główny"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM BUDYNKI").AsInteger(), 1);
    // The saved building's identifier stays as it is.
    auto* ident = form->findChild<QLineEdit*>("edIdentBudynku");
    ASSERT_NE(ident, nullptr);
    EXPECT_TRUE(ident->isReadOnly());
    // The new bed deleted after the question: the previous bed is selected.
    ASSERT_TRUE(d.ClickTreeItem(QStringLiteral("Łóżko nr 2, Dostawka, Wolne")));
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć łóżko ?"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOZKA WHERE LOKAL = '14'").AsInteger(), 1);
    EXPECT_EQ(opisWezla->text(), QStringLiteral("Łóżko nr 1, Intensywna terapia, Wolne (") + ward + ")");
    // The room's unit chosen in the look-up, then cleared; each saved.
    ASSERT_TRUE(d.ClickTreeItem("14 : Sala 14"));
    bool lookedUp = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        lookedUp = w->windowTitle() == QStringLiteral("Wybór jednostki organizacyjnej");
        EXPECT_TRUE(m.ClickCell("Nazwa jednostki organizacyjnej", QStringLiteral("Izba przyjęć")));
        EXPECT_TRUE(m.Click("Pobierz")) << Messages();
    });
    ASSERT_TRUE(d.ClickBeside("Oddział", "...")) << Messages();
    EXPECT_TRUE(lookedUp);
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ(Value("SELECT Z.NAZWA FROM LOKALE L JOIN ZAKLADY Z ON Z.KLUCZ = L.ZAKLAD WHERE L.IDENT = '14'").AsString(),
              "Izba przyjęć");
    EXPECT_EQ(opisWezla->text(), QStringLiteral("A : Budynek główny, 14 : Sala 14 (Izba przyjęć)"));
    ASSERT_TRUE(d.ClickBeside("Oddział", "X"));
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_TRUE(Value("SELECT ZAKLAD FROM LOKALE WHERE IDENT = '14'").IsNull());
    EXPECT_FALSE(d.ClickBeside("Oddział", "X")) << "no unit to clear";
    ASSERT_TRUE(d.Click("Zamknij"));
    QApplication::processEvents();
    EXPECT_FALSE(form && form->isVisible());
}

// "Kopiowanie bazy danych - konwersja do ISO8859_2" opened by its name: a
// script loaded, converted and saved over an existing file after the
// question; the demo copied into a new database made by the updater's
// scripts, the tables the new one already fills skipped.
TEST_F(AdministratorTest, TheDatabaseCopyDialog)
{
    const std::string wejscie = folder_ + "/schemat.sql", wyjscie = folder_ + "/schemat-iso.sql";
    std::ofstream(wejscie) << "CREATE DATABASE 'x' DEFAULT CHARACTER SET DOS852;\n"
                              "CREATE TABLE T (A VARCHAR(5) CHARACTER SET DOS852 COLLATE PDOX_PLK,\n"
                              "  B VARCHAR(31) CHARACTER SET UNICODE_FSS);\n";
    std::ofstream(wyjscie) << "stary";
    const auto previousLoad = TdlgKopiowanieBazy::WybierzSkrypt();
    const auto previousSave = TdlgKopiowanieBazy::WybierzPlikZapisu();
    TdlgKopiowanieBazy::WybierzSkrypt() = [wejscie] { return wejscie; };
    TdlgKopiowanieBazy::WybierzPlikZapisu() = [wyjscie] { return wyjscie; };
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase cel(test::DbTarget::Embedded, options);
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    QString bazaDocelowa, uzytkownik;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kopiowanie bazy danych - konwersja do ISO8859_2"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_FALSE(m.Click("Konwertuj skrypt do ISO8859_2")) << "nothing to convert yet";
        EXPECT_TRUE(m.Click("Pobierz skrypt"));
        EXPECT_TRUE(m.Click("Konwertuj skrypt do ISO8859_2"));
        EXPECT_TRUE(m.Click("Zapisz skrypt"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "kopiowanie-bazy-skrypt.png"));
        EXPECT_TRUE(m.Click("Kopiowanie bazy"));
        bazaDocelowa = m.Text("Baza docelowa");
        uzytkownik = m.Text("Użytkownik");
        EXPECT_FALSE(m.Click("Przerwij"));
        EXPECT_TRUE(m.Type("Baza docelowa", QString::fromStdString(cel.Path())));
        EXPECT_TRUE(m.Type("Hasło", "nieistotne"));
        EXPECT_TRUE(m.Click("Kopiuj")) << Messages();
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "kopiowanie-bazy-kopia.png"));
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    interaction->questions.clear();
    interaction->infos.clear();
    ExecuteDialogByName("TdlgKopiowanieBazy", {});
    EXPECT_TRUE(bazaDocelowa.endsWith("_kopia.fdb")) << bazaDocelowa.toStdString();
    EXPECT_EQ(uzytkownik, QStringLiteral("SYSDBA"));
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Plik już istnieje\n\rCzy nadpisać jego zawartość ?",
                                                                "Czy rozpocząć kopiowanie ?"}));
    EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Konwersja wykonana", "KOPIOWANIE ZAKOŃCZONE"}))
        << Messages();
    std::ifstream zapisany(wyjscie);
    const std::string tekst((std::istreambuf_iterator<char>(zapisany)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tekst, "CREATE DATABASE 'x' DEFAULT CHARACTER SET ISO8859_2;\n"
                     "CREATE TABLE T (A VARCHAR(5) CHARACTER SET ISO8859_2 COLLATE ISO_PLK,\n"
                     "  B VARCHAR(31) CHARACTER SET UTF8);\n");
    Transaction t(cel.Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM PACJENCI").AsInteger(),
              Value("SELECT COUNT(*) FROM PACJENCI").AsInteger());
    EXPECT_GT(QueryValue(t, "SELECT COUNT(*) FROM PACJENCI").AsInteger(), 0);
    EXPECT_EQ(QueryValue(t, "SELECT KODOWANIE FROM BAZA").AsString(), "ISO");
    t.Commit();
    TdlgKopiowanieBazy::WybierzSkrypt() = previousLoad;
    TdlgKopiowanieBazy::WybierzPlikZapisu() = previousSave;
}

} // namespace

// The two hidden service tools: the import from another database and the
// browser of foreign data, opened through the program's action list as an
// installer's build shows them, on the demo and a second database.
TEST_F(AdministratorTest, TheImportFromAnotherDatabaseAndTheDataBrowser)
{
    test::TempDatabase obca;
    obca.Db().ExecuteImmediate("CREATE TABLE ZRODLO (KOD VARCHAR(3), ROZDZIAL VARCHAR(7), ETYKIETA VARCHAR(250), "
                               "OPIS BLOB SUB_TYPE TEXT)");
    obca.Db().ExecuteImmediate("CREATE VIEW WIDOK AS SELECT KOD FROM ZRODLO");
    {
        Transaction t(obca.Db());
        for (int i = 0; i < 3; ++i)
            ExecuteSql(t, "INSERT INTO ZRODLO VALUES (?, 'Q', ?, ?)",
                       {Variant("Q0" + std::to_string(i)), Variant("Żółć " + std::to_string(i)),
                        Variant("Opis łóżka " + std::to_string(i))});
        t.Commit();
    }
    const std::string dbf = folder_ + "/dbf";
    std::filesystem::create_directories(dbf + "/podfolder");
    {
        DBFHandle h = DBFCreateEx((dbf + "/osoby.dbf").c_str(), "LDID/87");
        DBFAddField(h, "NAZWISKO", FTString, 20, 0);
        DBFAddField(h, "WIEK", FTInteger, 3, 0);
        const char* nazwiska[] = {"Kowalski", "Nowak", "Zięba"};
        for (int i = 0; i < 3; ++i) {
            DBFWriteStringAttribute(h, i, 0, FromUtf8(nazwiska[i], kCodePageWindows1250).c_str());
            DBFWriteIntegerAttribute(h, i, 1, 30 + i);
        }
        DBFClose(h);
    }
    std::ofstream(dbf + "/zly.dbf") << "to nie jest tabela";
    TdlgDaneDoImportu::FolderPoczatkowy() = dbf;

    // Without the Administrator's top right both stay unusable, even shown,
    // and neither window opens by name.
    Login(kDemoManagerLogin);
    window->ActionList()->UpdateFormState(true, false);
    for (const char* a : {"actImportZInnejBazy", "actDaneDoImportu"}) {
        window->Akcja(a)->setVisible(true);
        EXPECT_FALSE(Enabled(a)) << a;
    }
    {
        FormRef<TqelForm> form;
        FormOptions o;
        o.floating = true;
        o.releaseAfterClose = true;
        EXPECT_THROW(ExecuteFormByName("TwrkImportZInnejBazy", form, o), Error);
        EXPECT_EQ(form, nullptr);
        try {
            ExecuteDialogByName("TdlgDaneDoImportu", {});
            ADD_FAILURE() << "the browser opened";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak uprawnień");
        }
    }
    Logout();

    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(Enabled("actImportZInnejBazy"));
    ASSERT_TRUE(Enabled("actDaneDoImportu"));
    const std::int64_t przed = Value("SELECT COUNT(*) FROM ICD_10").AsInteger();
    interaction->errors.clear();
    interaction->infos.clear();
    window->Akcja("actImportZInnejBazy")->trigger();
    QApplication::processEvents();
    TwrkImportZInnejBazy* import = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TwrkImportZInnejBazy*>(w); f && f->isVisible())
            import = f;
    ASSERT_NE(import, nullptr) << Messages();
    {
        DriverOkien m(import);
        EXPECT_EQ(import->windowTitle(), QStringLiteral("Import z innej bazy danych"));
        EXPECT_EQ(qeltest::OffScreen(import), QStringList());
        EXPECT_EQ(m.Text("Użytkownik"), QStringLiteral("SYSDBA"));
        EXPECT_EQ(m.Text("Hasło"), QString()) << "the login's password is never offered";
        EXPECT_TRUE(m.Type("Adres bazy", QString::fromStdString(obca.Path())));
        EXPECT_TRUE(m.Type("SQL otwierający tabelę wynikową", "SELECT * FROM ICD_10 WHERE 1 = 0"));
        EXPECT_TRUE(m.Type("SQL pobierający dane z tabeli źródłowej w zewnętrznej bazie", "SELECT * FROM ZRODLO"));
        EXPECT_FALSE(m.Click("Wykonaj")) << "no password yet";
        EXPECT_TRUE(m.Type("Hasło", "tajne"));
        EXPECT_TRUE(m.Click("Wykonaj")) << Messages();
        EXPECT_TRUE(qeltest::SaveScreenshot(import, "import-z-innej-bazy.png"));
    }
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"}) << Messages();
    EXPECT_EQ(import->Uwagi(), QStringLiteral("CZYTANIE DANYCH .....\n\nZAPIS DO BAZY .... (trochę potrwa) ...."));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ICD_10").AsInteger(), przed + 3);
    EXPECT_EQ(Value("SELECT LIST(KOD || ' ' || ETYKIETA, '|') FROM (SELECT KOD, ETYKIETA FROM ICD_10 "
                    "WHERE ROZDZIAL = 'Q' ORDER BY KOD)").AsString(),
              "Q00 Żółć 0|Q01 Żółć 1|Q02 Żółć 2");
    import->close();
    QApplication::processEvents();

    interaction->errors.clear();
    bool sprawdzone = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Przeglądanie danych do importu"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // dBase files: the folder's tables, one shown read-only and filtered.
        EXPECT_TRUE(m.ClickItem("zly.dbf", true));
        EXPECT_EQ(interaction->errors.size(), 1u) << Messages();
        EXPECT_TRUE(m.ClickItem("osoby.dbf", true));
        auto* grid = w->findChild<TQelDBGrid*>("gridDbf");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_TRUE(m.ClickCell("NAZWISKO", "Zięba"));
        auto* filtr = w->findChild<QLineEdit*>("edFiltr");
        ASSERT_NE(filtr, nullptr);
        filtr->setText("wiek > 30");
        EXPECT_TRUE(m.Tick("Filtrowanie"));
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "dane-do-importu-dbf.png"));
        filtr->setText("wiek >");
        EXPECT_TRUE(m.Tick("Filtrowanie", false));
        // An invalid expression is refused and the box cleared again.
        EXPECT_FALSE(m.Tick("Filtrowanie"));
        EXPECT_FALSE(w->findChild<QCheckBox*>("chkFiltrowanie")->isChecked());
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(interaction->errors.size(), 2u) << Messages();

        // Another Firebird database: its tables, a table's rows, a memo field.
        EXPECT_TRUE(m.Click("Firebird"));
        EXPECT_EQ(m.Text("Użytkownik"), QStringLiteral("sysdba"));
        EXPECT_FALSE(m.Click("Otwórz")) << "no password yet";
        EXPECT_TRUE(m.Type("Adres bazy", QString::fromStdString(obca.Path())));
        EXPECT_TRUE(m.Type("Hasło", "tajne"));
        EXPECT_TRUE(m.Click("Otwórz")) << Messages();
        EXPECT_TRUE(m.ClickItem("ZRODLO"));
        EXPECT_FALSE(m.ClickItem("WIDOK")) << "views are not listed";
        auto* sql = w->findChild<QPlainTextEdit*>("memSQL");
        ASSERT_NE(sql, nullptr);
        EXPECT_EQ(sql->toPlainText(), QStringLiteral("SELECT *\nFROM ZRODLO"));
        EXPECT_TRUE(m.ClickCell("ETYKIETA", "Żółć 1"));
        EXPECT_TRUE(m.Choose("Pola memo tabeli", "OPIS"));
        EXPECT_EQ(w->findChild<QPlainTextEdit*>("memPole")->toPlainText(), QStringLiteral("Opis łóżka 1"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "dane-do-importu-firebird.png"));
        // A statement that writes is refused by the read-only transaction.
        EXPECT_TRUE(m.Type("SQL", "UPDATE ZRODLO SET ETYKIETA = 'x'"));
        EXPECT_TRUE(m.Click("Wykonaj SQL"));
        EXPECT_EQ(interaction->errors.size(), 3u) << Messages();
        EXPECT_TRUE(m.Type("SQL", ""));
        EXPECT_TRUE(m.Click("Wykonaj SQL"));
        EXPECT_EQ(interaction->errors.back(), "Brak SQL");
        EXPECT_TRUE(m.Click("Zamknij"));
        EXPECT_FALSE(m.Click("Wykonaj SQL"));
        sprawdzone = true;
        EXPECT_TRUE(m.Click("Zamknij okno"));
    });
    window->Akcja("actDaneDoImportu")->trigger();
    EXPECT_TRUE(sprawdzone);
    Transaction t(obca.Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM ZRODLO WHERE ETYKIETA = 'x'").AsInteger(), 0);
}
