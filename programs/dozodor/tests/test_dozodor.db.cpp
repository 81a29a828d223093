// Dozodor on a database made by the updater's scripts: login through the
// window, the units menu, the people register docked once, rights of a user
// without the visits right, and the three-step save with commit and rollback.
#include "P1_func.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelSqlScript.h"
#include "QelControlLinks.h"
#include "QelLogin.h"
#include "QelControls.h"
#include "fDozodorFrame.h"
#include "prnZestawieniaDozodoru.h"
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
#include "oVovarevared.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "prgDozodor.h"
#include "support/QelTempDatabase.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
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
#include <tuple>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// A reference, not a copy: binding it needs no initialised string, and the text is first read when
// the version test runs, so the initialisation order of the source files does not matter.
const std::string& kScripts = qel::test::kUpdaterScripts;

// Registered while statics are initialised, thus before the test runner starts, as GoogleTest
// requires for a global environment. GoogleTest owns the object and deletes it, so nothing here
// may delete it. The pointer exists only to make the call happen, hence the unused mark.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// The one active unit most tests work in. Tests add units 502 and 503 themselves, so a new unit
// needs another key.
constexpr int kUnit = 501;
// Person keys share one table with those made inside tests: 604 and 605 are taken by the
// user-states test, and 611 and 612 serve as patients elsewhere. Pick a free number for a new
// person.
constexpr int kJan = 601, kEwa = 602, kOla = 603, kPatient = 610;

// Common ground of the window tests: one active and one inactive unit, a patient, and three users
// who differ in their right to visits (NEW, SEEK, NOT). GoogleTest builds a new fixture for each
// test, so a test may change rows or rights freely, but whatever lives outside the fixture it must
// restore itself.
class Dozodor : public qel::test::DozodorWindowTest {
protected:
    // The action's menu entry is shown (what the installation offers).
    bool Shown(QAction* action)
    {
        // The entry is looked up by the action's object name. An action with no entry counts as
        // not shown, so a false result does not tell a missing entry from a hidden one.
        QAction* entry = window->PozycjaMenu(action->objectName().toStdString());
        return entry && entry->isVisible();
    }
    // The rows are written before the window starts, and no login happens here: a test can still
    // add grants or change settings and have the login see them.
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        // The counterexample for the units menu: it differs from a usable unit in AKTYWNY = 'N',
        // so a menu with one entry proves that inactive units are left out.
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (502, 'P', 'Nieczynny', 'T', 'N')");
        AddUser(kJan, "JAN", "Jan", "Kowalski", "NEW");
        // The person opened from the list is edited in the persons' register.
        Grant(kJan, "KARTOTEKI", "OSOBY", 0, "NEW");
        // SEEK lets Ewa look without editing; NOT is a stored refusal for Ola, which is a
        // different case from having no row at all.
        AddUser(kEwa, "EWA", "Ewa", "Lis", "SEEK");
        AddUser(kOla, "OLA", "Ola", "Wrona", "NOT");
        AddPatient(kPatient);
        // As the entry block: the window, then the two data modules.
        StartWindow();
        window->show();
    }

    // Creates the login and grants the visits right for kUnit only. A test that adds another unit
    // must grant the right there separately, as the end-of-service test does for 503.
    void AddUser(int key, const std::string& login, const std::string& first, const std::string& last,
                 const std::string& right)
    {
        AddLoginUser(key, login, first, last);
        Grant(key, "DOZODORY", "WIZYTY", kUnit, right);
    }
};

TEST_F(Dozodor, LoginChoosesTheOnlyOfficeAndDocksTheOfficeFormsOnce)
{
    LoginAs("JAN");
    // ASSERT, not EXPECT, because the entry at index 0 is read below; with an empty menu the test
    // has to stop here.
    ASSERT_EQ(window->MenuZakladow()->actions().size(), 1) << "only the active unit";
    EXPECT_EQ(window->MenuZakladow()->title(), QString("Wybierz dozodor"));
    EXPECT_EQ(window->MenuZakladow()->actions()[0]->text(), QString("Gabinet A"));
    ASSERT_EQ(window->DozodorButton()->menu()->actions().size(), 1);
    EXPECT_TRUE(window->DozodorButton()->isEnabled());
    // One office: chosen at once, its visit, procedures, order-list and
    // patient forms docked.
    EXPECT_EQ(window->windowTitle(), QString("S.TARVEL Przychodnia, Gabinet A - Jan Kowalski"));
    ASSERT_FALSE(window->FDozodor.isNull());
    // The first collected error is streamed as the reason, since a form that failed to open leaves
    // its message there. The emptiness check is needed because this assertion can fail with no
    // error recorded.
    ASSERT_FALSE(window->FPacjenci.isNull()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    EXPECT_EQ(window->DockPageControl()->count(), 4);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FDozodor.data());
    EXPECT_EQ(window->FDozodor->FZakladOrg, kUnit);
    EXPECT_TRUE(window->ActionList()->GetFormState("JESTDOZODOR"));
    EXPECT_TRUE(window->ActionList()->GetFormState("P1"));
    EXPECT_EQ(window->ObiektPrzychodni()->Zaklad(), kUnit);
    EXPECT_EQ(window->ObiektPrzychodni()->FieldByName("NazwaDozodoru").AsString(), "Gabinet A");
    EXPECT_EQ(window->Program().OrgUnitKey(), kUnit);
    // The user states EDIT and NEW come from the visit form's right.
    EXPECT_TRUE(window->ActionList()->GetUserState("NEW"));
    // The streamed operand is evaluated only when the expectation fails, that is when the list is
    // not empty, so indexing element 0 is valid here.
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors[0];

    // Chosen again from the button: the same forms are pointed at it.
    TqelForm* wizyta = window->FDozodor.data();
    // The pointer taken before the second choice is compared with the one after it: equal pointers
    // and an unchanged count of 4 pages show that the forms were reused, not closed and docked
    // again.
    window->DozodorButton()->menu()->actions()[0]->trigger();
    EXPECT_EQ(window->FDozodor.data(), wizyta);
    EXPECT_EQ(window->DockPageControl()->count(), 4);

    // The people of the office from "Kartoteki".
    window->OsobyZakladu();
    ASSERT_FALSE(window->frmOsoby.isNull());
    EXPECT_EQ(window->DockPageControl()->count(), 5);
    EXPECT_TRUE(window->frmOsoby->GetUserState("NEW"));
    // A beginning of the surname is enough: "Ziel" finds Zieliński, the fixture's patient, and the
    // grid holds just that row.
    window->frmOsoby->SeekEdit()->setText("Ziel");
    window->frmOsoby->SeekEnter(window->frmOsoby->SeekEdit());
    EXPECT_EQ(window->frmOsoby->Grid()->rowCount(), 1);
    window->frmOsoby->SeekEdit()->setText("Brakujący");
    window->frmOsoby->SeekEnter(window->frmOsoby->SeekEdit());
    // The count covers both searches: exactly one message means the successful search said nothing
    // and the failed one spoke once.
    ASSERT_EQ(interaction->infos.size(), 1u);
    EXPECT_EQ(interaction->infos[0], "Brak danych dla : Brakujący");

    // Logout has to undo all that the login built: the docked forms, the session object, the units
    // menu and the button. The form pointers must read null afterwards, not point at freed forms.
    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_TRUE(window->frmOsoby.isNull());
    EXPECT_TRUE(window->FDozodor.isNull());
    EXPECT_TRUE(window->FPacjenci.isNull());
    EXPECT_EQ(window->ObiektPrzychodni(), nullptr);
    EXPECT_TRUE(window->MenuZakladow()->actions().isEmpty());
    EXPECT_FALSE(window->DozodorButton()->isEnabled());
}

TEST_F(Dozodor, SaveCommitsOrRollsBackInOneTransaction)
{
    LoginAs("JAN");
    window->OsobyZakladu();
    // The list and the editor are two instances of the same class: this one stays the list, and
    // the editor opens as a page of its own.
    auto* list = window->frmOsoby.data();
    list->SeekEdit()->setText("Ziel");
    list->SeekEnter(list->SeekEdit());
    // The edit action works on the current row, so a row is made current before the action is
    // checked and run.
    list->Grid()->setCurrentCell(0, 0);
    ASSERT_TRUE(list->actPopraw->isEnabled());
    // The count is taken before the action, so the check for one more page holds however many
    // pages the login docked.
    const int pages = window->DockPageControl()->count();
    ASSERT_TRUE(list->actPopraw->Execute());
    ASSERT_EQ(window->DockPageControl()->count(), pages + 1);
    // The new page must also be the current one. The cast gives null for any other kind of page,
    // and the assertion below then stops the test before the pointer is used.
    auto* edit = qobject_cast<TfrmOsoby*>(window->DockPageControl()->currentWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Klucz(), kPatient);
    EXPECT_EQ(edit->NazwiskoEdit()->text(), QString("Zieliński"));
    EXPECT_TRUE(edit->NazwiskoEdit()->isReadOnly());

    // The first actPopraw, on the list, only opened the person for reading; this one, on the
    // editor, starts the edit and unlocks the fields.
    ASSERT_TRUE(edit->actPopraw->Execute());
    EXPECT_FALSE(edit->NazwiskoEdit()->isReadOnly());
    // A refused close returns false and tells its reason through the interaction object. A refused
    // save, further down, throws instead, so the two are checked in different ways.
    EXPECT_FALSE(edit->TryClose());
    EXPECT_EQ(interaction->errors.back(), "Najpierw proszę zakończyć lub anulować edycję");

    // The person register's own checks refuse what the form would allow.
    edit->NazwiskoEdit()->setText("Zielona");
    edit->ImieEdit()->setText("");
    try {
        edit->actZapisz->Execute();
        // ADD_FAILURE records the failure and goes on, whereas FAIL would leave the test at once;
        // the check that the stored surname is unchanged still runs.
        ADD_FAILURE() << "saved without a first name";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak nazwiska/imienia lub płci");
    }
    // Surname gives the stored value: the edit field already says "Zielona" while the expected
    // answer is still "Zieliński".
    EXPECT_EQ(Surname(kPatient), "Zieliński");
    edit->ImieEdit()->setText("Adam");

    // A failure after the update inside the transaction undoes it.
    edit->AfterUpdate = [] { throw Error("Błąd po zapisie"); };
    EXPECT_THROW(edit->actZapisz->Execute(), Error);
    EXPECT_EQ(Surname(kPatient), "Zieliński");
    // After the rollback the form is still in edit, with the typed text kept. That is why the save
    // below succeeds without the fields being filled again.
    EXPECT_TRUE(edit->GetFormState("EDIT"));

    // The hook has to go first, or the repeated save would throw in the same way.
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
    // With no number stored the register has something to ask about; with the number in place the
    // question would not come up and the test would check nothing.
    Exec("UPDATE OSOBY SET NUMER = NULL WHERE KLUCZ = ?", {Variant(kPatient)});
    // A scripted interaction that also reports the moment of each question. The base class still
    // records the text and gives the prepared answer.
    class Answerer : public ScriptedInteraction {
    public:
        using ScriptedInteraction::ScriptedInteraction;
        std::function<void()> onAsk;
        bool AskYesNo(const std::string& text) override
        {
            // The callback runs before the answer is given, so it sees the program exactly as it
            // stands while the user is being asked.
            if (onAsk) onAsk();
            return ScriptedInteraction::AskYesNo(text);
        }
    };
    LoginAs("JAN");
    window->OsobyZakladu();
    auto* list = window->frmOsoby.data();
    list->SeekEdit()->setText("Ziel");
    list->SeekEnter(list->SeekEdit());
    list->Grid()->setCurrentCell(0, 0);
    ASSERT_TRUE(list->actPopraw->Execute());
    auto* edit = qobject_cast<TfrmOsoby*>(window->DockPageControl()->currentWidget());
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->actPopraw->Execute());
    // Set by the hook inside the write transaction, so it tells whether the save got that far. It
    // is not reset between the cases: declined must leave it false, and accepted then turns it
    // true.
    bool inside = false;
    edit->AfterUpdate = [&] { inside = true; };

    struct Case {
        const char* name;
        bool answer;
        bool saved;
    };
    // The order matters. A declined save leaves the form in edit and the row untouched, so the
    // second case can go on from there; an accepted save ends the edit, and no case could follow
    // it.
    const Case cases[] = {{"declined", false, false}, {"accepted", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answerer = std::make_shared<Answerer>(std::vector<bool>{c.answer});
        std::vector<bool> inTransactionAtQuestion;
        // Adds one entry for each question: false means that no transaction was open. The expected
        // vector with a single false therefore checks the count and the moment together.
        answerer->onAsk = [&] { inTransactionAtQuestion.push_back(dataBase->InTransaction()); };
        // The call returns the interaction that was in force, kept here to be put back after the
        // save.
        auto before = SetUserInteraction(answerer);
        edit->NazwiskoEdit()->setText("Zielona");
        const bool done = edit->actZapisz->Execute();
        // Restored before any assertion, because a failing ASSERT leaves the test at once and
        // would otherwise leave the answerer installed, with a callback that refers to a local
        // vector of this loop.
        SetUserInteraction(before);
        EXPECT_EQ(done, c.saved);
        ASSERT_EQ(answerer->questions.size(), 1u) << "asked once, never again inside the save";
        EXPECT_NE(answerer->questions[0].find("Brak danych identyfikacyjnych osoby"), std::string::npos);
        EXPECT_EQ(inTransactionAtQuestion, std::vector<bool>{false});
        EXPECT_EQ(inside, c.saved) << "the write transaction runs only after a yes";
        EXPECT_FALSE(dataBase->InTransaction());
        EXPECT_EQ(Surname(kPatient), c.saved ? "Zielona" : "Zieliński");
        // A declined save is not a cancelled edit: the state stays EDIT with the typed surname
        // still in the field, while the accepted save ends it.
        EXPECT_EQ(edit->GetFormState("EDIT"), !c.saved);
    }
    // The hook refers to a local variable of this test, while the form belongs to a window that
    // outlives the test body, so it is removed here.
    edit->AfterUpdate = nullptr;
}

TEST_F(Dozodor, UserWithSeekRightOnlyLooks)
{
    LoginAs("EWA");
    ASSERT_EQ(window->MenuZakladow()->actions().size(), 1);
    EXPECT_FALSE(window->FDozodor.isNull());
    // The office opens for a SEEK user as it does for others, but the EDIT state, which follows
    // the right to visits, stays off.
    EXPECT_FALSE(window->ActionList()->GetUserState("EDIT"));
    window->OsobyZakladu();
    ASSERT_FALSE(window->frmOsoby.isNull());
    EXPECT_TRUE(window->frmOsoby->GetUserState("SEEK"));
    EXPECT_FALSE(window->frmOsoby->GetUserState("EDIT"));
    // The list is filled without a search text, so the disabled edit action below is due to the
    // right and not to an empty grid.
    window->frmOsoby->RefreshData();
    EXPECT_GT(window->frmOsoby->Grid()->rowCount(), 0);
    EXPECT_FALSE(window->frmOsoby->actPopraw->isEnabled());
}

TEST_F(Dozodor, UserWithoutTheRightIsRefused)
{
    LoginAs("OLA");
    EXPECT_TRUE(window->MenuZakladow()->actions().isEmpty());
    EXPECT_FALSE(window->ActionList()->GetUserState("DOZODOR"));
    EXPECT_FALSE(window->DozodorButton()->isEnabled());
    EXPECT_FALSE(window->ActionList()->GetFormState("JESTDOZODOR"));
    try {
        // Called directly, past the empty menu, to show that the choice checks the right itself
        // and does not rely on the menu having hidden the unit.
        window->WybierzDozodor(kUnit, "Gabinet A");
        FAIL() << "opened without the right";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak uprawnień - Gabinet A");
    }
    // The refusal must come before anything is docked: no visit form and no page may be left
    // behind by the failed choice.
    EXPECT_TRUE(window->FDozodor.isNull());
    EXPECT_EQ(window->DockPageControl()->count(), 0);
}

// User states of the login and of the chosen office from the stored
// rights: a doctor (group "L") gets the office's record rights without any
// stored right, a nurse only what is stored for her.
TEST_F(Dozodor, UserStatesFollowTheStoredRights)
{
    constexpr int kDoc = 604, kNur = 605;
    // Both get the right to visits, because without it the office would not open at login and its
    // states could not be compared.
    AddUser(kDoc, "DOC", "Anna", "Lekarska", "NEW");
    AddUser(kNur, "NUR", "Ewa", "Pielęgniarska", "NEW");
    Exec("UPDATE OSOBY SET GRUPA = 'L' WHERE KLUCZ = ?", {Variant(kDoc)});
    Exec("UPDATE OSOBY SET GRUPA = 'P' WHERE KLUCZ = ?", {Variant(kNur)});
    // The first element fixes the tuple type and the braced ones convert to it. The last grant is
    // for subject 999, not for kUnit, so the nurse's PRNDOZODOR must stay off: a right for another
    // unit does not count here.
    for (auto [tab, right, subject, value] :
         {std::tuple{"MEDYCYNA", "EDM", 0, "YES"}, {"MEDYCYNA", "ROZLICZANIE", 0, "YES"},
          {"MEDYCYNA", "ZESTREJESTRACJI", 0, "NOT"}, {"MEDYCYNA", "PACJENCI", 0, "SEEK"},
          {"ADMINISTRACYJNE", "IHASLA", 0, "YES"}, {"DOZODORY", "HISTORIACHOROBY", kUnit, "YES"},
          {"DOZODORY", "RECEPTY", kUnit, "SEEK"}, {"DOZODORY", "ZMIANYPODPISU", kUnit, "YES"},
          {"DOZODORY", "RECEPTARIUSZ", kUnit, "EDIT"}, {"DOZODORY", "PRNDOZODOR", 999, "NEW"}})
        Grant(kNur, tab, right, subject, value);
    // The states expected on and off after one user's login, and the flags that follow from them.
    struct Case {
        const char* login;
        std::vector<std::string> on, off;
        bool lekarz, przyjmuje, zmianyPoPodpisie, iPacjent;
    };
    // Three sources of a state are told apart. ZESTREJESTRACJI is on for Jan, who has nothing
    // stored for it, and off for the nurse with a stored NOT. RECEPTY is on for the doctor through
    // the group, for the nurse through a stored SEEK, and off for Jan. A stored SEEK on PACJENCI
    // switches on PACJENCISEEK but not PACJENCIEDIT.
    const Case cases[] = {
        {"DOC",
         {"EDM", "ZGODYPAC", "ZESTREJESTRACJI", "HISTORIACHOROBY", "PRNDOZODOR", "RECEPTY", "DOKUMENTY", "DOZODOR"},
         {"ROZLICZANIE", "SMSMAIL", "RECEPTARIUSZ", "ZESTDOZODOR", "PACJENCI"},
         true, true, true, false},
        {"NUR",
         {"EDM", "ROZLICZANIE", "PACJENCI", "PACJENCISEEK", "HISTORIACHOROBY", "RECEPTY", "RECEPTARIUSZ", "DOZODOR"},
         {"ZGODYPAC", "SMSMAIL", "ZESTREJESTRACJI", "PRNDOZODOR", "DOKUMENTY", "PACJENCIEDIT"},
         false, true, true, true},
        {"JAN", {"ZESTREJESTRACJI", "DOZODOR"}, {"EDM", "ZGODYPAC", "HISTORIACHOROBY", "RECEPTY"}, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        // Every round starts disconnected, because the previous one ends with a logout; rights
        // left over from one user would spoil the off list of the next.
        LoginAs(c.login);
        TQelActionList* al = window->ActionList();
        for (const auto& state : c.on)
            EXPECT_TRUE(al->GetUserState(state)) << state;
        for (const auto& state : c.off)
            EXPECT_FALSE(al->GetUserState(state)) << state;
        // The user states are set by the login, while the form states are worked out from the
        // current situation, so they are refreshed before being read.
        window->OdswiezStany();
        EXPECT_EQ(al->GetFormState("LEKARZ"), c.lekarz);
        EXPECT_TRUE(al->GetFormState("JESTDOZODOR"));
        EXPECT_EQ(al->GetFormState("JESTLEKARZPIEL"), c.przyjmuje);
        TobjPrzychodni* obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->ZmianyPoPodpisie, c.zmianyPoPodpisie);
        EXPECT_FALSE(obj->ZmianyPoWysylceNFZ);
        EXPECT_EQ(obj->dmPacjenci().Pacjenci.QelDataSetCustomState().ReadAsBoolean("PRAWA", "IPACJENT", false),
                  c.iPacjent);
        // The button names the logged-in user only if that user is a doctor or nurse. For Jan it
        // keeps its general caption, and the key in the session object, checked below, stays 0.
        EXPECT_EQ(window->OsobaPrzyjmujacaButton()->text().toStdString(),
                  c.przyjmuje ? window->Program().UserName() : std::string("Lekarz / pielęgniarka"));
        EXPECT_EQ(obj->FieldByName("OsobaPrzyjmujaca").AsInteger(), c.przyjmuje ? window->Program().UserKey() : 0);
        ASSERT_TRUE(window->actLogout->Execute());
    }
}

// While a shared dataset is edited the red label shows, and neither logout
// nor closing the window goes through; after the cancel both do.
TEST_F(Dozodor, ClosingOrLoggingOutWhileEditingIsRefused)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (611, 'Zielińska', 'Ewa', '80010112345')");
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    // The patient is set straight in the shared data module, without a visit, which is enough for
    // the JESTPACJENT state.
    obj->dmPacjenci().SetKluczPacjenta(611);
    window->OdswiezStany();
    EXPECT_TRUE(window->ActionList()->GetFormState("JESTPACJENT"));
    EXPECT_FALSE(window->ActionList()->GetFormState("EDIT"));
    // isHidden reads the widget's own flag, whereas isVisible would also depend on whether all its
    // parents are shown.
    EXPECT_TRUE(window->LEdycja()->isHidden());
    // The edit starts on the dataset and not through a form. The window notices it when the states
    // are refreshed, which is why the refresh follows.
    obj->dmPacjenci().Pacjenci.Edit();
    window->OdswiezStany();
    EXPECT_TRUE(window->ActionList()->GetFormState("EDIT"));
    EXPECT_TRUE(window->ActionList()->GetFormState("EDYCJAINNA"));
    EXPECT_TRUE(window->ActionList()->GetFormState("PACJENTEDIT"));
    EXPECT_FALSE(window->LEdycja()->isHidden());

    // The logout action throws its refusal to the caller, while closing the window, checked below,
    // reports the same text through the interaction and returns false. FConnected is checked after
    // both, since a refusal must leave the session whole.
    try {
        window->actLogout->Execute();
        ADD_FAILURE() << "logged out while editing";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Najpierw proszę zakończyć lub anulować edycję");
    }
    EXPECT_TRUE(window->FConnected);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->FConnected);
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Najpierw proszę zakończyć lub anulować edycję");
    EXPECT_NE(window->ObiektPrzychodni(), nullptr);

    // Cancelling the dataset is enough to free the logout: no refresh comes between, so the logout
    // looks at the present state of the data and not at the label.
    obj->dmPacjenci().Pacjenci.Cancel();
    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_FALSE(window->FConnected);
    EXPECT_TRUE(window->LEdycja()->isHidden());
}

// Without the visit form built in, choosing the office makes it current and
// tells the one stand-in message.
TEST_F(Dozodor, OfficeChoiceWithoutTheVisitFormTellsTheStandIn)
{
    // Must come before the login, because the login chooses the only office at once and opens its
    // forms then.
    test::UnregisterOfficeFormStandIns();
    LoginAs("JAN");
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Funkcja jeszcze niedostępna : Wizyta");
    EXPECT_TRUE(window->FDozodor.isNull());
    // The missing form does not undo the choice: the program and the session object both hold the
    // unit although nothing was docked for the visit.
    EXPECT_EQ(window->Program().OrgUnitKey(), kUnit);
    EXPECT_EQ(window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger(), kUnit);
}

TEST_F(Dozodor, StatusBarHasItsThreePanelsAndTheAdmissionDate)
{
    LoginAs("JAN");
    EXPECT_EQ(window->PanelStanu(0)->width(), 400);
    EXPECT_EQ(window->PanelStanu(1)->width(), 300);
    EXPECT_EQ(window->PanelStanu(2)->width(), 400);
    // The admission date: today at most, copied into the session object,
    // shown in the program's date format whatever the locale.
    EXPECT_EQ(window->DataPrzyjecia()->date(), QDate::currentDate());
    EXPECT_EQ(window->DataPrzyjecia()->displayFormat().toStdString(), "dd-MM-yyyy");
    EXPECT_EQ(window->DataPrzyjecia()->text(), QDate::currentDate().toString("dd-MM-yyyy"));
    window->OdswiezStany();
    EXPECT_TRUE(window->DataPrzyjecia()->isEnabled()) << "office chosen, no visit";
    window->DataPrzyjecia()->setDate(QDate::currentDate().addDays(-3));
    // A date-time counts days in its whole part, so cutting the fraction compares days only and
    // ignores any time of day. Three days back must give today's number less 3.
    EXPECT_EQ(static_cast<int>(window->ObiektPrzychodni()->FieldByName("DataPrzyjecia").AsDateTime()),
              static_cast<int>(Today()) - 3);
    EXPECT_TRUE(interaction->errors.empty());
    // A later day (typed or picked in the calendar) is refused with its
    // reason, never swallowed: the date goes back to today.
    const QDate jutro = QDate::currentDate().addDays(1);
    window->DataPrzyjecia()->setDate(jutro);
    // The whole list is compared, so the refusal must be the only message: putting the date back
    // to today must not raise a second one.
    EXPECT_EQ(interaction->errors,
              (std::vector<std::string>{"Data przyjęcia " + jutro.toString("dd-MM-yyyy").toStdString() +
                                        " jest późniejsza od dzisiejszej." + kMessageLineBreak +
                                        "Pacjentów przyjmuje się najpóźniej w dniu dzisiejszym (" +
                                        QDate::currentDate().toString("dd-MM-yyyy").toStdString() + ")."}));
    EXPECT_EQ(window->DataPrzyjecia()->date(), QDate::currentDate());
    // The correction has to reach the session object too; a check of the widget alone would miss a
    // rejected day left in the data.
    EXPECT_EQ(static_cast<int>(window->ObiektPrzychodni()->FieldByName("DataPrzyjecia").AsDateTime()),
              static_cast<int>(Today()));
}

// What the login shows of the office's other screens: settlement only with
// a price list of type 'D', the booking portal only when configured; each
// screen tells the stand-in message until it is built.
TEST_F(Dozodor, LoginShowsTheOfficeScreensTheInstallationHas)
{
    struct Case {
        const char* name;
        bool priceListD;
        const char* facility;
        bool rozliczenie, znanyLekarz;
    };
    // The middle case holds the near misses: a price list of a type other than 'D', and a facility
    // made of spaces, which has to count as not configured.
    const Case cases[] = {
        {"neither", false, "", false, false},
        {"other price lists, blank facility", false, "  ", false, false},
        {"both", true, "12345", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so exactly one price list exists and its fixed key 1 can be used
        // again.
        Exec("DELETE FROM CENNIKISPRZEDAZY");
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (1, ?, 'Cennik')",
             {Variant(c.priceListD ? "D" : "S")});
        {
            // The settings are one text in one row: it is read, a single value is changed and the
            // whole is written back, which keeps the other settings. The commit comes before the
            // login, which has to see the new value.
            Transaction tr(db->Db());
            TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
            variables.WriteAsString("ZnanyLekarz", "ZN_Facility", c.facility);
            ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
            tr.Commit();
        }
        // Checked before each login. From the second case on it also shows that the previous
        // logout left nothing visible.
        EXPECT_FALSE(Shown(window->Akcja("actRozliczaniaPacjenta")));
        LoginAs("JAN");
        EXPECT_EQ(Shown(window->Akcja("actRozliczaniaPacjenta")), c.rozliczenie);
        EXPECT_EQ(Shown(window->Akcja("actZnanyLekarz")), c.znanyLekarz);
        EXPECT_EQ(window->JestZnanyLekarz(), c.znanyLekarz);
        EXPECT_TRUE(Shown(window->Akcja("actSwiadczenia")));
        EXPECT_TRUE(Shown(window->Akcja("actPacjentSzpitala")));
        EXPECT_FALSE(Shown(window->Akcja("actDokumenty"))) << "no documents database here";
        // The services need a patient's stay first.
        window->OdswiezStany();
        // Recalculates whether the actions are enabled. The services action is shown for this
        // office, yet must be disabled while no patient's stay is open: shown and enabled are
        // separate matters.
        window->ActionList()->UpdateFormState(false, false);
        EXPECT_FALSE(window->Akcja("actSwiadczenia")->isEnabled());
        ASSERT_TRUE(window->actLogout->Execute());
        // The portal belongs to the installation that was logged in to, so after the logout both
        // its entry and its flag must be gone.
        EXPECT_FALSE(Shown(window->Akcja("actZnanyLekarz")));
        EXPECT_FALSE(window->JestZnanyLekarz());
    }
}

// The P1 values of the installation's system variables are the ones its P1
// documents are written with from the login on; a key it does not set keeps
// the published value.
TEST_F(Dozodor, LoginTakesTheInstallationsP1Values)
{
    {
        Transaction tr(db->Db());
        TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        // Only these two values are set; the PESEL root is left out on purpose, as the case of a
        // key the installation does not give.
        variables.WriteAsString("P1", "PrzestrzenExtPL", "https://p1.test");
        variables.WriteAsString("P1", "OddzialNFZ", "1.2.3.4");
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
        tr.Commit();
    }
    // These values are kept outside the window and the fixture, so the test starts from the
    // defaults and cannot pass on something set before it.
    SetP1Wire(P1WireValues());
    LoginAs("JAN");
    EXPECT_EQ(P1Wire().ExtPLNamespace("1.3.1"), "https://p1.test/xsd/extPL/r2");
    EXPECT_EQ(P1Root(P1Oid::NfzBranch), "1.2.3.4");
    EXPECT_EQ(P1Root(P1Oid::Pesel), P1PublishedOid(P1Oid::Pesel));
    ASSERT_TRUE(window->actLogout->Execute());
    // Put back by hand, because these values outlive the window and a later test in the same
    // process would otherwise get this installation's values.
    SetP1Wire(P1WireValues());
}

// Every change of office ends the patient's service first: a No keeps the
// office and the patient; a logout with the visit open asks only once,
// although the visit form's close test ends the service again.
TEST_F(Dozodor, EndOfServiceQuestionsGuardTheOfficeChoiceAndTheLogout)
{
    // The unit's own settings, stored as ini text in its row. WymaganaKontynuacja=T makes a
    // missing continuation note raise the question; the check after the first visit is opened
    // confirms that the setting was read.
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
         {Variant(std::string("[Domyslne]\r\nWymaganaKontynuacja=T\r\n")), Variant(kUnit)});
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (503, 'P', 'Gabinet B', 'T', 'T')");
    Grant(kJan, "DOZODORY", "WIZYTY", 503, "NEW");
    PatientWithVisit(kUnit, "R");
    LoginAs("JAN");
    ASSERT_EQ(window->MenuZakladow()->actions().size(), 2);
    EXPECT_TRUE(window->FDozodor.isNull()) << "two offices: none chosen by itself";
    window->WybierzDozodor(kUnit, "Gabinet A");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    // The visit is opened twice, since changing the office ends the service. A failed ASSERT
    // inside leaves only the lambda, not the test.
    auto openVisit = [&] {
        obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
        window->OdswiezStany();
        ASSERT_TRUE(window->ActionList()->GetFormState("JESTPOBYT"));
    };
    openVisit();
    ASSERT_TRUE(UstawienieZakladu(obj, "WymaganaKontynuacja"));
    ASSERT_EQ(obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("PACJENT").AsInteger(), 612);
    const std::string question =
        std::string("Brak opisu kontynuacji leczenia") + kMessageLineBreak + "czy na pewno zakończyć obsługę wizyty pacjenta ?";

    // One prepared No. The dialogs are replaced by a new object for each step, so the questions
    // counted below belong to that step alone.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(answers);
    // Entry 1 is "Gabinet B" (503); the office in use is "Gabinet A". After the No neither the
    // unit nor the patient may have changed, so the question has to come before the switch begins.
    window->MenuZakladow()->actions()[1]->trigger();
    EXPECT_EQ(answers->questions, std::vector<std::string>{question});
    EXPECT_TRUE(answers->errors.empty()) << "a No aborts silently";
    EXPECT_EQ(window->Program().OrgUnitKey(), kUnit);
    EXPECT_EQ(obj->Pacjent(), 612);

    answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    window->MenuZakladow()->actions()[1]->trigger();
    EXPECT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(window->Program().OrgUnitKey(), 503);
    window->OdswiezStany();
    EXPECT_FALSE(window->ActionList()->GetFormState("JESTPACJENT"));

    window->WybierzDozodor(kUnit, "Gabinet A");
    openVisit();
    // Two answers are prepared although one question is expected: a repeated question would also
    // be answered, and would then show in the list compared below.
    answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, true});
    SetUserInteraction(answers);
    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_EQ(answers->questions, std::vector<std::string>{question}) << "asked once";
    EXPECT_FALSE(window->FConnected);
    // The fixture's own interaction goes back in force, so that whatever the clean-up reports does
    // not land in this step's script.
    SetUserInteraction(interaction);
}

// A wrong password is told and the login dialog comes back (with the name
// and the profile, without the password); Cancel leaves the window
// disconnected, the right password logs in.
TEST_F(Dozodor, WrongPasswordAsksAgain)
{
    struct Case {
        const char* name;
        std::vector<std::string> passwords;   // typed each time; after the last one Cancel
        bool connected;
        std::size_t errors;
    };
    for (const Case& c : {Case{"then cancel", {"zle"}, false, 1}, Case{"then right", {"zle", "Haslo123"}, true, 1},
                          Case{"twice wrong", {"zle", "zle2", "Haslo123"}, true, 2}}) {
        SCOPED_TRACE(c.name);
        interaction->errors.clear();
        // Counts the passwords handed out so far, and so also picks the next one.
        std::size_t asked = 0;
        std::vector<std::string> given;
        window->AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& password,
                               std::string& profile) {
            // Noted before the fields are overwritten, so it records what the dialog was opened
            // with and not what is typed into it.
            given.push_back(login + "/" + password + "/" + profile);
            // No password left in the script stands for Cancel: returning false ends the login
            // attempt.
            if (asked >= c.passwords.size())
                return false;
            login = "JAN";
            password = c.passwords[asked++];
            profile = "Przychodnia";
            return true;
        };
        window->actLogin->trigger();
        EXPECT_EQ(window->FConnected, c.connected);
        EXPECT_EQ(interaction->errors,
                  std::vector<std::string>(c.errors, "Nieprawidłowa nazwa użytkownika lub hasło"));
        // The first opening is empty ("//"), and each error adds one with the name and profile
        // kept and the password blank. For "twice wrong" this gives "//", "JAN//Przychodnia",
        // "JAN//Przychodnia". In "then cancel" the second opening is the one that is cancelled.
        std::vector<std::string> expected{"//"};
        for (std::size_t i = 0; i < c.errors; ++i)
            expected.push_back("JAN//Przychodnia");
        EXPECT_EQ(given, expected);
        // Only a successful case has to be ended; the next one must start disconnected.
        if (window->FConnected) {
            ASSERT_TRUE(window->actLogout->Execute());
        }
    }
}

// Reads one value over the logged-in user's own connection, not the fixture's, so the answer shows
// that session's role. It needs an open login and uses a read-only transaction.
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
        // The address of the documents database is written and committed before the login, because
        // the login opens that database together with the main one.
        Transaction tr(db->Db());
        TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        variables.WriteAsString("Firma", "BazaDokumentow", documents.Path());
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
        tr.Commit();
    }
    LoginAs("JAN");
    ASSERT_TRUE(dataBase->Connected());
    // Addresses are compared, not contents: the program must work on the session's very
    // connection, or the role and the logout would not apply to it.
    EXPECT_EQ(window->Program().Database(), &dataBase->Connection());
    EXPECT_EQ(SessionValue("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").AsString(), "QEL_USER");
    EXPECT_EQ(dataBase->Connection().Options().role, "QEL_USER");
    // The password served to connect and must not stay in the options afterwards; the same is
    // checked below for the documents connection.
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
    // The services are reached through global pointers. Null before the login shows that a later
    // non-null value was set by it and is not left over from another test.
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
    // Those of the auxiliary records too, every text of both.
    struct Entry {
        const char* section;
        const char* code;
        const char* text;
    };
    for (const Entry& e : {Entry{"RodzajeEwidencjiPomocniczej", "M", "Miesięczna"},
                           Entry{"RodzajeEwidencjiPomocniczej", "S", "Stała"},
                           Entry{"PobieranieEwidencjiPomocniczej", "E", "Z wprowadzonej ewidencji"},
                           Entry{"PobieranieEwidencjiPomocniczej", "B", "Z bazy danych wyrażeniem SQL"},
                           Entry{"PobieranieEwidencjiPomocniczej", "/", "Z ewidencji lub bazy, gdy ewidencji brak"}}) {
        EXPECT_EQ(window->Program().ProgramParams().ReadAsString(e.section, e.code), e.text) << e.section << e.code;
    }
    // The system module hands out providers over the session's connection.
    TQelSqlProvider* provider = system->NewProvider();
    ASSERT_NE(provider, nullptr);
    system->FreeProvider(provider);
    // The memo prompts reach the database through the user's connection.
    CurrentMemoPromptStore()->SavePromptTexts("OSOBY.UWAGI", {"Pierwsza", "Druga"});
    EXPECT_EQ(CurrentMemoPromptStore()->PromptTexts("OSOBY.UWAGI"), (std::vector<std::string>{"Pierwsza", "Druga"}));

    // The only office was chosen at login.
    EXPECT_EQ(system->Trail.OrgUnitKey, kUnit);

    ASSERT_TRUE(window->actLogout->Execute());
    // The pointers must be null again: the services rest on the session that has just ended, and a
    // later caller would otherwise reach into it.
    EXPECT_EQ(CurrentMemoPromptStore(), nullptr);
    EXPECT_EQ(CurrentRecordEvents(), nullptr);
    EXPECT_EQ(CurrentReportEnvironment(), nullptr);
    EXPECT_EQ(system->Trail.ProgramId, "");
    EXPECT_EQ(system->Trail.OrgUnitKey, 0);
}

TEST_F(Dozodor, WaitingMessageLightsTheInfoLabel)
{
    auto session = window->DozodorSession();
    // Set before the login, when the session starts its work, and short so that the test does not
    // wait for the normal interval.
    session->MessagePollInterval = std::chrono::milliseconds(50);
    window->FObslugaKomunikatow = true;
    LoginAs("JAN");
    EXPECT_FALSE(session->MessagesWaiting());
    {
        // Sent under Ewa's key while Jan is logged in, over the fixture's connection. The inner
        // block ends the sending module before the waiting starts.
        TdmSTarvel messages(db->Db(), kEwa);
        messages.NowyKomunikat("REJESTRACJA", "DOZODOR", "Pacjent czeka", "Proszę przyjąć pacjenta");
    }
    // A steady clock is used because a change of the system time must not stretch or cut the
    // ten-second limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The count can be -1, as it is again after the logout, as well as 0, so the loop goes on
    // until it is positive. If the time runs out, the check after the loop fails instead of the
    // test hanging.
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
    // One hundredth below the required version, the smallest step that version numbers have, so
    // the refusal is tested right at its limit.
    Exec("UPDATE BAZA SET WERSJA = ?", {Variant(kSchemaVersion - 0.01)});
    user = "JAN";
    window->actLogin->trigger();
    EXPECT_FALSE(window->FConnected);
    ASSERT_EQ(interaction->errors.size(), 1u);
    // Built by the same function with both numbers, so the check holds when the required version
    // moves up.
    EXPECT_EQ(interaction->errors[0], DatabaseTooOldMessage(kSchemaVersion - 0.01, kSchemaVersion));
}

// Ties the version constant to the update scripts: adding a script with a higher final version
// makes this test fail until the constant and its text are raised too.
TEST(DozodorVersion, RequiresTheVersionOfTheNewestScript)
{
    double newest = 0;
    for (const UpdateScript& script : LoadScriptsFromFolder(kScripts))
        newest = std::max(newest, script.Ver_kon);
    // Without this floor a folder with no scripts would leave newest at 0, and the comparisons
    // below would fail without pointing at the real cause.
    ASSERT_GT(newest, 17.0);
    // Versions are doubles, so they are compared as whole hundredths and not by exact equality.
    EXPECT_EQ(VersionHundredths(kSchemaVersion), VersionHundredths(newest));
    EXPECT_EQ(std::string(kSchemaVersionText), FormatVersion(newest));
    TprgDozodor window;
    EXPECT_EQ(VersionHundredths(window.Program().RequiredDatabaseVersion()), VersionHundredths(newest));
}

TEST(DozodorDemo, AdministratorSeesTheDemoUnitsAndMayEdit)
{
    test::RegisterOfficeFormStandIns();
    const std::string folder = test::PrivateTempDir() + "/demo";
    const std::string password = "Demo#Haslo1";
    ASSERT_TRUE(test::MakeDemoDatabase(folder, password));

    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    {
        TprgDozodor window;
        // Showing the window would otherwise start the login by itself; here the test starts it
        // once everything is in place.
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        // Declared before the system module, which keeps to it, so that it is destroyed after that
        // module.
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        std::string askedLogin, askedProfile;
        // Only the password is filled in. The name and profile are left as offered, so the login
        // works only if the demo's settings already propose the right ones.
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
        // target gives null unless the stored callable has exactly this function pointer type, so
        // it must be checked before it is dereferenced to compare the function.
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
        EXPECT_TRUE(window.FDozodor.isNull()) << "two offices: the user chooses";
        units[0]->trigger();
        EXPECT_FALSE(window.FDozodor.isNull());
        window.OsobyZakladu();
        ASSERT_FALSE(window.frmOsoby.isNull());
        // After the four pages of the office.
        EXPECT_EQ(window.GetFormPage(window.frmOsoby.data()), 4);
        EXPECT_TRUE(window.frmOsoby->GetUserState("EDIT"));
        window.frmOsoby->RefreshData();
        EXPECT_GE(window.frmOsoby->Grid()->rowCount(), 4);
        EXPECT_TRUE(interaction->errors.empty());
        ASSERT_TRUE(window.actLogout->Execute());
    }
    // The window and both data modules ended with the block above, so whatever they had to tell
    // still reached this test's interaction and not the previous one.
    SetUserInteraction(previous);
    test::UnregisterOfficeFormStandIns();
}

} // namespace

TEST_F(Dozodor, StatisticsPrintoutOpensDockedForTheCurrentOffice)
{
    // Granted before the login, because the user states are read from the stored rights at that
    // time.
    Grant(kJan, "DOZODORY", "ZESTDOZODOR", kUnit, "SEEK");
    LoginAs("JAN");
    ASSERT_FALSE(window->FDozodor.isNull());
    ASSERT_NE(window->Akcja("actZestawieniaDozodoru"), nullptr);
    EXPECT_EQ(window->Akcja("actZestawieniaDozodoru")->text(), QString("Pacjenci i zestawienia ruchu chorych"));
    window->Akcja("actZestawieniaDozodoru")->trigger();
    ASSERT_FALSE(window->prnZestawienia.isNull()) << (interaction->errors.empty() ? "" : interaction->errors.back());
    TprnZestawieniaDozodoru& f = *window->prnZestawienia;
    EXPECT_EQ(f.windowTitle(), QString("Pacjenci i zestawienia ruchu chorych w gabinecie"));
    EXPECT_EQ(f.DockSite.data(), window->DockPageControl());
    EXPECT_EQ(f.edZaklad->text(), QString("Gabinet A")) << (interaction->errors.empty() ? std::string() : interaction->errors.back());
    // isVisibleTo asks whether the group would be seen if the form were shown, so the answer does
    // not depend on the form's own visibility.
    EXPECT_FALSE(f.rgTypZakladu->isVisibleTo(&f));
    EXPECT_EQ(f.OfferedReports().size(), 8u);
    EXPECT_EQ(f.ActionList()->Params().ReadAsString("USERRIGHTS", "ZAKLADKA"), "DOZODORY");

    EXPECT_TRUE(f.CanPrint());
    // Ending the office's work closes the printout.
    window->ZakonczObslugeWizyty(true, false);
    QApplication::processEvents();
    EXPECT_TRUE(window->prnZestawienia.isNull());
}

TEST_F(Dozodor, AVisitPrintedForTheRegistrationDeskOpensInTheOfficeFrame)
{
    Grant(kJan, "DOZODORY", "ZESTDOZODOR", kUnit, "SEEK");
    Grant(kJan, "MEDYCYNA", "PACJENCI", 0, "SEEK");
    PatientWithVisit(kUnit, "A", 1);
    LoginAs("JAN");
    window->Akcja("actZestawieniaDozodoru")->trigger();
    ASSERT_FALSE(window->prnZestawienia.isNull());
    TprnZestawieniaDozodoru& f = *window->prnZestawienia;
    // Set before the click: with this group the visit opens in a frame of its own instead of in
    // the main window.
    f.GrupaZakladuProgramu = "R";
    // The clicked link carries its keys in one text: 612 is the patient and 900 the stay, as the
    // checks of the frame's session object show.
    f.KlikWizyty("612;900;1");
    QApplication::processEvents();
    TfrmDozodorFrame* ramka = nullptr;
    // The window keeps no pointer to the frame that this test could read, so it is found by its
    // type among the open forms.
    for (TqelForm* form : OpenForms())
        if (auto* r = qobject_cast<TfrmDozodorFrame*>(form))
            ramka = r;
    ASSERT_NE(ramka, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    // Activation starts the frame's work. Where the window system has not activated it, the test
    // does so, but only if it has not started yet, so that the start does not run twice.
    if (!ramka->Started())
        ramka->FormActivate();
    // The frame's own session object holds the visit; the window's keeps its own.
    TobjPrzychodni& o = ramka->ObiektPrzychodni();
    // Two separate objects are required: the frame holds patient 612 while the window's own stays
    // at 0, so work in the frame cannot change the patient of the office behind it.
    EXPECT_NE(&o, window->ObiektPrzychodni());
    EXPECT_EQ(o.Pacjent(), 612);
    EXPECT_EQ(o.Pobyt(), 900);
    EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), 0);
    // The class names of the docked pages, collected only to show in the failure message which
    // page is missing or extra.
    std::string strony;
    for (int i = 0; i < ramka->DockPageControl->count(); ++i)
        strony += std::string(ramka->DockPageControl->widget(i)->metaObject()->className()) + " ";
    EXPECT_EQ(ramka->DockPageControl->count(), 4) << strony << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_EQ(ramka->windowTitle(), QString("Gabinet A"));
    // Logging out frees the frame before the session object it was made from.
    QPointer<TfrmDozodorFrame> guard(ramka);
    ASSERT_TRUE(window->actLogout->Execute());
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
}
