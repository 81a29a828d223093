// Dozodor on a database made by the updater's scripts: login through the
// window, the units menu, the people register docked once, rights of a user
// without the visits right, and the three-step save with commit and rollback.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelSqlScript.h"
#include "QelControlLinks.h"
#include "QelLogin.h"
#include "QelMessages.h"
#include "QelParamList.h"
#include "QelReportForm.h"
#include "QelSchemaVersion.h"
#include "QelUserInteraction.h"
#include "UpdaterCore.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dlgWyborCertyfikatu.h"
#include "prgDozodor.h"
#include "support/QelTempDatabase.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace qel;
using qel::test::TempDatabase;

namespace {

const std::string& kScripts = qel::test::kUpdaterScripts;

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601, kEwa = 602, kOla = 603, kPatient = 610;

class Dozodor : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (502, 'P', 'Nieczynny', 'T', 'N')");
        AddUser(kJan, "JAN", "Jan", "Kowalski", "NEW");
        // The person opened from the list is edited in the persons' register.
        Grant(kJan, "KARTOTEKI", "OSOBY", 0, "NEW");
        AddUser(kEwa, "EWA", "Ewa", "Lis", "SEEK");
        AddUser(kOla, "OLA", "Ola", "Wrona", "NOT");
        AddPatient(kPatient);
        // As the entry block: the window, then the two data modules.
        StartWindow();
        window->show();
    }

    void AddUser(int key, const std::string& login, const std::string& first, const std::string& last,
                 const std::string& right)
    {
        AddLoginUser(key, login, first, last);
        Grant(key, "DOZODORY", "WIZYTY", kUnit, right);
    }
};

TEST_F(Dozodor, LoginBuildsTheUnitsMenuAndTheUnitDocksTheRegisterOnce)
{
    LoginAs("JAN");
    EXPECT_EQ(window->windowTitle(), QString("S.TARVEL Dozodor lekarza / pielęgniarki"));
    ASSERT_EQ(window->MenuZakladow()->actions().size(), 1) << "only the active unit";
    QAction* unit = window->MenuZakladow()->actions()[0];
    EXPECT_EQ(unit->text(), QString("Gabinet A"));
    unit->trigger();
    ASSERT_FALSE(window->frmOsoby.isNull());
    EXPECT_EQ(window->windowTitle(), QString("S.TARVEL Przychodnia, Gabinet A - Jan Kowalski"));
    EXPECT_EQ(window->GetFormPage(window->frmOsoby.data()), 0);
    unit->trigger();
    EXPECT_EQ(window->DockPageControl()->count(), 1);
    EXPECT_TRUE(window->frmOsoby->GetUserState("NEW"));
    EXPECT_TRUE(interaction->errors.empty());

    window->frmOsoby->SeekEdit()->setText("Ziel");
    window->frmOsoby->SeekEnter(window->frmOsoby->SeekEdit());
    EXPECT_EQ(window->frmOsoby->Grid()->rowCount(), 1);
    window->frmOsoby->SeekEdit()->setText("Brakujący");
    window->frmOsoby->SeekEnter(window->frmOsoby->SeekEdit());
    ASSERT_EQ(interaction->infos.size(), 1u);
    EXPECT_EQ(interaction->infos[0], "Brak danych dla : Brakujący");

    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_TRUE(window->frmOsoby.isNull());
    EXPECT_TRUE(window->MenuZakladow()->actions().isEmpty());
}

TEST_F(Dozodor, SaveCommitsOrRollsBackInOneTransaction)
{
    LoginAs("JAN");
    window->WybierzZaklad(kUnit, "Gabinet A");
    auto* list = window->frmOsoby.data();
    list->SeekEdit()->setText("Ziel");
    list->SeekEnter(list->SeekEdit());
    list->Grid()->setCurrentCell(0, 0);
    ASSERT_TRUE(list->actPopraw->isEnabled());
    ASSERT_TRUE(list->actPopraw->Execute());
    ASSERT_EQ(window->DockPageControl()->count(), 2);
    auto* edit = qobject_cast<TfrmOsoby*>(window->DockPageControl()->currentWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Klucz(), kPatient);
    EXPECT_EQ(edit->NazwiskoEdit()->text(), QString("Zieliński"));
    EXPECT_TRUE(edit->NazwiskoEdit()->isReadOnly());

    ASSERT_TRUE(edit->actPopraw->Execute());
    EXPECT_FALSE(edit->NazwiskoEdit()->isReadOnly());
    EXPECT_FALSE(edit->TryClose());
    EXPECT_EQ(interaction->errors.back(), "Najpierw proszę zakończyć lub anulować edycję");

    // The person register's own checks refuse what the form would allow.
    edit->NazwiskoEdit()->setText("Zielona");
    edit->ImieEdit()->setText("");
    try {
        edit->actZapisz->Execute();
        ADD_FAILURE() << "saved without a first name";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak nazwiska/imienia lub płci");
    }
    EXPECT_EQ(Surname(kPatient), "Zieliński");
    edit->ImieEdit()->setText("Adam");

    // A failure after the update inside the transaction undoes it.
    edit->AfterUpdate = [] { throw Error("Błąd po zapisie"); };
    EXPECT_THROW(edit->actZapisz->Execute(), Error);
    EXPECT_EQ(Surname(kPatient), "Zieliński");
    EXPECT_TRUE(edit->GetFormState("EDIT"));

    edit->AfterUpdate = nullptr;
    EXPECT_TRUE(edit->actZapisz->Execute());
    EXPECT_EQ(Surname(kPatient), "Zielona");
    EXPECT_FALSE(edit->GetFormState("EDIT"));
    EXPECT_TRUE(edit->TryClose());
}

// The register's identification question is put before the write
// transaction: declined, nothing is written and no transaction was opened;
// accepted, the save inside the transaction does not ask it again.
TEST_F(Dozodor, IdentificationQuestionComesBeforeTheWriteTransaction)
{
    Exec("UPDATE OSOBY SET NUMER = NULL WHERE KLUCZ = ?", {Variant(kPatient)});
    class Answerer : public ScriptedInteraction {
    public:
        using ScriptedInteraction::ScriptedInteraction;
        std::function<void()> onAsk;
        bool AskYesNo(const std::string& text) override
        {
            if (onAsk) onAsk();
            return ScriptedInteraction::AskYesNo(text);
        }
    };
    LoginAs("JAN");
    window->WybierzZaklad(kUnit, "Gabinet A");
    auto* list = window->frmOsoby.data();
    list->SeekEdit()->setText("Ziel");
    list->SeekEnter(list->SeekEdit());
    list->Grid()->setCurrentCell(0, 0);
    ASSERT_TRUE(list->actPopraw->Execute());
    auto* edit = qobject_cast<TfrmOsoby*>(window->DockPageControl()->currentWidget());
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->actPopraw->Execute());
    bool inside = false;
    edit->AfterUpdate = [&] { inside = true; };

    struct Case {
        const char* name;
        bool answer;
        bool saved;
    };
    const Case cases[] = {{"declined", false, false}, {"accepted", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answerer = std::make_shared<Answerer>(std::vector<bool>{c.answer});
        std::vector<bool> inTransactionAtQuestion;
        answerer->onAsk = [&] { inTransactionAtQuestion.push_back(dataBase->InTransaction()); };
        auto before = SetUserInteraction(answerer);
        edit->NazwiskoEdit()->setText("Zielona");
        const bool done = edit->actZapisz->Execute();
        SetUserInteraction(before);
        EXPECT_EQ(done, c.saved);
        ASSERT_EQ(answerer->questions.size(), 1u) << "asked once, never again inside the save";
        EXPECT_NE(answerer->questions[0].find("Brak danych identyfikacyjnych osoby"), std::string::npos);
        EXPECT_EQ(inTransactionAtQuestion, std::vector<bool>{false});
        EXPECT_EQ(inside, c.saved) << "the write transaction runs only after a yes";
        EXPECT_FALSE(dataBase->InTransaction());
        EXPECT_EQ(Surname(kPatient), c.saved ? "Zielona" : "Zieliński");
        EXPECT_EQ(edit->GetFormState("EDIT"), !c.saved);
    }
    edit->AfterUpdate = nullptr;
}

TEST_F(Dozodor, UserWithSeekRightOnlyLooks)
{
    LoginAs("EWA");
    ASSERT_EQ(window->MenuZakladow()->actions().size(), 1);
    window->MenuZakladow()->actions()[0]->trigger();
    ASSERT_FALSE(window->frmOsoby.isNull());
    EXPECT_TRUE(window->frmOsoby->GetUserState("SEEK"));
    EXPECT_FALSE(window->frmOsoby->GetUserState("EDIT"));
    window->frmOsoby->RefreshData();
    EXPECT_GT(window->frmOsoby->Grid()->rowCount(), 0);
    EXPECT_FALSE(window->frmOsoby->actPopraw->isEnabled());
}

TEST_F(Dozodor, UserWithoutTheRightIsRefused)
{
    LoginAs("OLA");
    EXPECT_TRUE(window->MenuZakladow()->actions().isEmpty());
    try {
        window->WybierzZaklad(kUnit, "Gabinet A");
        FAIL() << "opened without the right";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak uprawnień - Gabinet A");
    }
    EXPECT_TRUE(window->frmOsoby.isNull());
    EXPECT_EQ(window->DockPageControl()->count(), 0);
}

TEST_F(Dozodor, WrongPasswordLeavesTheWindowDisconnected)
{
    user = "JAN";
    window->AskLogin = [](const std::vector<DatabaseProfile>&, std::string& login, std::string& password,
                          std::string& profile) {
        login = "JAN";
        password = "zle";
        profile = "Przychodnia";
        return true;
    };
    window->actLogin->trigger();
    EXPECT_FALSE(window->FConnected);
    ASSERT_EQ(interaction->errors.size(), 1u);
    EXPECT_EQ(interaction->errors[0], "Nieprawidłowa nazwa użytkownika lub hasło");
}

Variant SessionValue(const std::string& sql)
{
    Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
    Variant value = QueryValue(tr, sql);
    tr.Commit();
    return value;
}

TEST_F(Dozodor, LoginConnectsThroughTheSessionWithTheRoleAndKeepsNoPassword)
{
    // The documents database of the firm's variables opens with the login.
    TempDatabase documents;
    {
        Transaction tr(db->Db());
        TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        variables.WriteAsString("Firma", "BazaDokumentow", documents.Path());
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
        tr.Commit();
    }
    LoginAs("JAN");
    ASSERT_TRUE(dataBase->Connected());
    EXPECT_EQ(window->Program().Database(), &dataBase->Connection());
    EXPECT_EQ(SessionValue("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").AsString(), "QEL_USER");
    EXPECT_EQ(dataBase->Connection().Options().role, "QEL_USER");
    EXPECT_EQ(dataBase->Connection().Options().password, "");
    ASSERT_TRUE(dataBase->DokumentyConnected());
    EXPECT_EQ(dataBase->DokumentyAddress(), documents.Path());
    EXPECT_EQ(dataBase->Connection(true).Options().password, "");

    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_FALSE(dataBase->Connected());
    EXPECT_FALSE(dataBase->DokumentyConnected());
}

TEST_F(Dozodor, LoginWiresTheFrameworkServicesAndLogoutTakesThemBack)
{
    EXPECT_EQ(CurrentMemoPromptStore(), nullptr);
    LoginAs("JAN");
    EXPECT_NE(CurrentMemoPromptStore(), nullptr);
    EXPECT_NE(CurrentRecordEvents(), nullptr);
    ASSERT_NE(CurrentReportEnvironment(), nullptr);
    EXPECT_EQ(CurrentReportEnvironment()->ProgramName(), "Dozodor lekarza / pielęgniarki");
    EXPECT_EQ(CurrentReportEnvironment()->UserName(), "Jan Kowalski");
    EXPECT_EQ(system->Trail.ProgramId, "DOZODOR");
    EXPECT_GT(system->Trail.OpenedAt, 0);
    // The built-in dictionaries reach the program's parameters.
    EXPECT_EQ(window->Program().ProgramParams().ReadAsString("Plec", "K"), "Kobieta");
    EXPECT_EQ(window->Program().ProgramParams().ReadAsString("RodzajeNumerowKsiag", "G"), "Wizyta w gabinecie");
    EXPECT_EQ(window->Program().ProgramParams().ReadAsString("DokUbezp_TypPlatnika", "P"), "Pełnopłatny");
    EXPECT_EQ(window->Program().ProgramParams().ReadAsString("PodstawaSwiadczeniaDozodoru", "B"),
              "Bez skierowania (kod NFZ: 5)");
    // The system module hands out providers over the session's connection.
    TQelSqlProvider* provider = system->NewProvider();
    ASSERT_NE(provider, nullptr);
    system->FreeProvider(provider);
    // The memo prompts reach the database through the user's connection.
    CurrentMemoPromptStore()->SavePromptTexts("OSOBY.UWAGI", {"Pierwsza", "Druga"});
    EXPECT_EQ(CurrentMemoPromptStore()->PromptTexts("OSOBY.UWAGI"), (std::vector<std::string>{"Pierwsza", "Druga"}));

    window->WybierzZaklad(kUnit, "Gabinet A");
    EXPECT_EQ(system->Trail.OrgUnitKey, kUnit);

    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_EQ(CurrentMemoPromptStore(), nullptr);
    EXPECT_EQ(CurrentRecordEvents(), nullptr);
    EXPECT_EQ(CurrentReportEnvironment(), nullptr);
    EXPECT_EQ(system->Trail.ProgramId, "");
    EXPECT_EQ(system->Trail.OrgUnitKey, 0);
}

TEST_F(Dozodor, WaitingMessageLightsTheInfoLabel)
{
    auto session = window->DozodorSession();
    session->MessagePollInterval = std::chrono::milliseconds(50);
    window->FObslugaKomunikatow = true;
    LoginAs("JAN");
    EXPECT_FALSE(session->MessagesWaiting());
    {
        TdmSTarvel messages(db->Db(), kEwa);
        messages.NowyKomunikat("REJESTRACJA", "DOZODOR", "Pacjent czeka", "Proszę przyjąć pacjenta");
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (session->WaitingMessages() <= 0 && std::chrono::steady_clock::now() < until) {
        session->PollMessagesNow();
        QTest::qWait(20);
    }
    EXPECT_EQ(session->WaitingMessages(), 1);
    // The window's timer asks with the heartbeat.
    window->SetLastHeartbeat(std::chrono::steady_clock::now() - std::chrono::minutes(2));
    window->TimerTick();
    EXPECT_FALSE(window->LInfo()->isHidden());
    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_EQ(session->WaitingMessages(), -1);
    EXPECT_TRUE(window->LInfo()->isHidden());
}

TEST_F(Dozodor, OlderDatabaseIsRefused)
{
    Exec("UPDATE BAZA SET WERSJA = ?", {Variant(kSchemaVersion - 0.01)});
    user = "JAN";
    window->actLogin->trigger();
    EXPECT_FALSE(window->FConnected);
    ASSERT_EQ(interaction->errors.size(), 1u);
    EXPECT_EQ(interaction->errors[0], DatabaseTooOldMessage(kSchemaVersion - 0.01, kSchemaVersion));
}

TEST(DozodorVersion, RequiresTheVersionOfTheNewestScript)
{
    double newest = 0;
    for (const UpdateScript& script : LoadScriptsFromFolder(kScripts))
        newest = std::max(newest, script.Ver_kon);
    ASSERT_GT(newest, 17.0);
    EXPECT_EQ(VersionHundredths(kSchemaVersion), VersionHundredths(newest));
    EXPECT_EQ(std::string(kSchemaVersionText), FormatVersion(newest));
    TprgDozodor window;
    EXPECT_EQ(VersionHundredths(window.Program().RequiredDatabaseVersion()), VersionHundredths(newest));
}

TEST(DozodorDemo, AdministratorSeesTheDemoUnitsAndMayEdit)
{
    const std::string folder = test::PrivateTempDir() + "/demo";
    const std::string password = "Demo#Haslo1";
    ASSERT_TRUE(test::MakeDemoDatabase(folder, password));

    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    {
        TprgDozodor window;
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        std::string askedLogin, askedProfile;
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                              std::string& profile) {
            askedLogin = login;
            askedProfile = profile;
            typed = password;
            return true;
        };
        // The signing service starts with no windows of its own.
        UstawWyborCertyfikatu({});
        UstawPokazRaportu({});
        window.show();
        ASSERT_TRUE(window.actLogin->Execute());
        ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
        // The login installed the signing windows: the certificate choice is the dialog.
        const WyborCertyfikatu chooser = UstawWyborCertyfikatu({});
        using Okno = int (*)(const std::vector<WierszCertyfikatu>&);
        ASSERT_NE(chooser.target<Okno>(), nullptr);
        EXPECT_EQ(*chooser.target<Okno>(), &WybierzCertyfikatOkno);
        UstawWyborCertyfikatu(chooser);
        const PokazRaportu report = UstawPokazRaportu({});
        EXPECT_TRUE(report) << "the verification report has its window";
        UstawPokazRaportu(report);
        EXPECT_EQ(askedLogin, kDemoAdminLogin);
        EXPECT_EQ(askedProfile, kDemoProfile);
        EXPECT_EQ(SessionValue("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").AsString(), "QEL_USER");
        EXPECT_TRUE(dataBase.DokumentyConnected());

        const auto units = window.MenuZakladow()->actions();
        ASSERT_EQ(units.size(), 2);
        EXPECT_EQ(units[0]->text(), QString("Gabinet lekarza rodzinnego"));
        EXPECT_EQ(units[1]->text(), QString("Poradnia internistyczna"));
        units[0]->trigger();
        ASSERT_FALSE(window.frmOsoby.isNull());
        EXPECT_EQ(window.GetFormPage(window.frmOsoby.data()), 0);
        EXPECT_TRUE(window.frmOsoby->GetUserState("EDIT"));
        window.frmOsoby->RefreshData();
        EXPECT_GE(window.frmOsoby->Grid()->rowCount(), 4);
        EXPECT_TRUE(interaction->errors.empty());
        ASSERT_TRUE(window.actLogout->Execute());
    }
    SetUserInteraction(previous);
}

} // namespace
