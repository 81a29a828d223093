// Dozodor on a database made by the updater's scripts: login through the
// window, the units menu, the people register docked once, rights of a user
// without the visits right, and the three-step save with commit and rollback.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelSqlScript.h"
#include "QelUserInteraction.h"
#include "UpdaterCore.h"
#include "prgDozodor.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

using namespace qel;
using qel::test::TempDatabase;

namespace {

const std::string kScripts = std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql";

class ScriptedTemplate : public ::testing::Environment {
public:
    void SetUp() override
    {
        qel::test::SetTemplateInitializer([](Connection& c) {
            std::ifstream in(kScripts + "/" + kCreateMainScript, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            RunScriptText(c, kCreateMainScript, text.str());
            UpgradeDatabase(c, kScripts);
        });
    }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScriptedTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601, kEwa = 602, kOla = 603, kPatient = 610;

class Dozodor : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TempDatabase>();
        // The program's users work on the tables as themselves.
        {
            Transaction tr(db->Db());
            Statement grants(tr,
                             "EXECUTE BLOCK AS DECLARE n VARCHAR(63); BEGIN"
                             " FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 INTO :n DO"
                             " EXECUTE STATEMENT 'GRANT ALL ON \"' || n || '\" TO PUBLIC';"
                             " FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 INTO :n DO"
                             " EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || n || '\" TO PUBLIC';"
                             " END",
                             false);
            grants.Execute();
            tr.Commit();
        }
        Exec("UPDATE BAZA SET WERSJA = 17.64");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (?, 'P', 'Gabinet A', 'T', 'T')",
             {Variant(kUnit)});
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (502, 'P', 'Nieczynny', 'T', 'N')");
        AddUser(kJan, "JAN", "Jan", "Kowalski", "NEW");
        AddUser(kEwa, "EWA", "Ewa", "Lis", "SEEK");
        AddUser(kOla, "OLA", "Ola", "Wrona", "NOT");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA) VALUES (?, 'Zieliński', 'Adam', 'P1')",
             {Variant(kPatient)});
        ini = test::PrivateTempDir() + "/system.ini";
        std::ofstream(ini) << "[Przychodnia]\nSERVER NAME=" << db->Path() << "\n";
        interaction = std::make_shared<ScriptedInteraction>();
        previous = SetUserInteraction(interaction);
        window = std::make_unique<TprgDozodor>();
        window->LoginOnFirstShow = false;
        window->FormCreate({ini});
        window->AskLogin = [this](const std::vector<DatabaseProfile>&, std::string& login, std::string& password,
                                  std::string& profile) {
            login = user;
            password = "Haslo123";
            profile = "Przychodnia";
            return true;
        };
        window->show();
    }
    void TearDown() override
    {
        window.reset();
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
    std::string Surname(int key)
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, "SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = ?");
        st.SetParams({Variant(key)});
        auto rows = st.Open();
        std::string value = rows.Next() ? rows.Value(0u).AsString() : std::string();
        rows.Close();
        tr.Commit();
        return value;
    }
    void AddUser(int key, const std::string& login, const std::string& first, const std::string& last,
                 const std::string& right)
    {
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA)"
             " VALUES (?, ?, ?, ?, 'T', 'T', ?, CURRENT_TIMESTAMP)",
             {Variant(key), Variant(last), Variant(first), Variant(login), Variant(HashPassword("Haslo123"))});
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC)"
             " VALUES (?, 'O', 'F', ?, 'DOZODORY', 'WIZYTY', ?)",
             {Variant(key), Variant(kUnit), Variant(right)});
    }
    void LoginAs(const std::string& name)
    {
        user = name;
        ASSERT_TRUE(window->actLogin->Execute());
        ASSERT_TRUE(window->FConnected);
    }

    std::unique_ptr<TempDatabase> db;
    std::string ini;
    std::string user;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    std::unique_ptr<TprgDozodor> window;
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
    auto* edit = qobject_cast<PersonEditForm*>(window->DockPageControl()->currentWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Klucz(), kPatient);
    EXPECT_EQ(edit->NazwiskoEdit()->text(), QString("Zieliński"));
    EXPECT_TRUE(edit->NazwiskoEdit()->isReadOnly());

    ASSERT_TRUE(edit->actPopraw->Execute());
    EXPECT_FALSE(edit->NazwiskoEdit()->isReadOnly());
    EXPECT_FALSE(edit->TryClose());
    EXPECT_EQ(interaction->errors.back(), "Najpierw proszę zakończyć lub anulować edycję");

    // A failure after the update inside the transaction undoes it.
    edit->NazwiskoEdit()->setText("Zielona");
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

} // namespace
