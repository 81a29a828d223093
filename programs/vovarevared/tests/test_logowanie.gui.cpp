// The desk window's start-up on a database made by the updater's scripts:
// the user states of the login step from the rights rows, the menu of
// registration units, the unit chosen at once, the forms asked for in order,
// the caption, the registration date's limit and the refused logout.
#include "QelFirebird.h"
#include "QelPasswordHash.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "support/DeskWindowTest.h"

#include <QDateEdit>
#include <QLabel>
#include <QToolBox>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// GoogleTest takes ownership of the environment and runs its SetUp before the first test, so the
// pointer must not be deleted here. The constant exists to make the registration happen during
// static initialisation.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// The tests keep one order: units, users and rights go into the database first, then Start logs
// the user in and builds the window from them. Rows the login is meant to see have to be in place
// before it.
class DeskLogin : public qel::test::DeskWindowTest {};

// The names serve both as keys of the expected maps and as the list given to UserStates. A name
// added here is expected to be false for both users until a case sets it to true.
const std::vector<std::string> kRightStates = {
    "PACJENCISEEK", "PACJENCIEDIT", "PACJENCINEW", "PACJENCI", "DEKLARACJESEEK", "DEKLARACJEEDIT", "DEKLARACJENEW",
    "DEKLARACJE", "DOKUMENTY", "KARTYPACJENTA", "ROZLICZANIE", "SMSMAIL", "CZASPRACY", "GRAFIKI", "PRNSEEK", "PRNEDIT",
    "PRNNEW", "PRNREJESTRACJA", "PRNDEKLARACJE", "ZESTDOZODOR", "ZESTREJESTRACJI", "PRNKOLEJKI"};

std::map<std::string, bool> AllStates(bool value)
{
    std::map<std::string, bool> m;
    for (const std::string& n : kRightStates)
        m[n] = value;
    return m;
}

// One user has rights rows and the other has none, which separates what a row grants from what
// holds by default. Levels build up: the EDIT row for PRNREJESTRACJA gives PRNSEEK and PRNEDIT but
// leaves PRNNEW false.
TEST_F(DeskLogin, RightsRowsBecomeUserStates)
{
    User(501, "SZUKA");
    User(502, "BEZPRAW");
    Grant(501, "MEDYCYNA", "PACJENCI", 0, "SEEK");
    Grant(501, "MEDYCYNA", "PRNREJESTRACJA", 0, "EDIT");
    // A NOT row takes away a state that is on without a row: ZESTDOZODOR is expected false for
    // SZUKA and true for BEZPRAW.
    Grant(501, "MEDYCYNA", "ZESTDOZODOR", 0, "NOT");
    Grant(501, "ADMINISTRACYJNE", "IHASLA", 0, "YES");
    Grant(501, "MEDYCYNA", "ROZLICZANIE", 0, "YES");
    struct Case {
        std::string login;
        std::map<std::string, bool> expected;
        bool ipacjent;
    };
    std::map<std::string, bool> seek = AllStates(false);
    for (const char* s : {"PACJENCISEEK", "PACJENCI", "PRNSEEK", "PRNEDIT", "PRNREJESTRACJA", "PRNDEKLARACJE",
                          "ZESTREJESTRACJI", "ROZLICZANIE"})
        seek[s] = true;
    // These five states hold without a row; PRNKOLEJKI does not, so it needs a grant.
    std::map<std::string, bool> none = AllStates(false);
    for (const char* s : {"PRNSEEK", "PRNREJESTRACJA", "PRNDEKLARACJE", "ZESTDOZODOR", "ZESTREJESTRACJI"})
        none[s] = true;
    const std::vector<Case> cases = {
        {"SZUKA", seek, true},
        {"BEZPRAW", none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        Start(c.login);
        EXPECT_EQ(UserStates(kRightStates), c.expected);
        EXPECT_EQ(window->ObiektPrzychodni()->dmPacjenci().Pacjenci.QelDataSetCustomState().ReadAsBoolean(
                      "PRAWA", "IPACJENT", false),
                  c.ipacjent);
        // The waiting-list services follow eWUŚ.
        const auto al = window->ActionList();
        EXPECT_EQ(al->GetUserState("PRAWODOKOLCE"), al->GetUserState("PRAWODOEWUS"));
        EXPECT_EQ(al->GetUserState("PRAWODODILO"), al->GetUserState("PRAWODOEWUS"));
        EXPECT_EQ(al->GetUserState("USERKOLCE"), al->GetUserState("USEREWUS"));
        EXPECT_EQ(al->GetUserState("USERDILO"), al->GetUserState("USEREWUS"));
        EXPECT_EQ(window->ObiektPrzychodni()->TypInstalacji, "R");
        EXPECT_EQ(window->ObiektPrzychodni()->dmPobyty().TypWizyty, "R");
        // Ends this user's session before the next Start. GoogleTest calls TearDown again after
        // the body, so the clean-up has to bear a repeated call.
        TearDown();
    }
}

// The units differ in one condition at a time: 11 has a null flag and a SEEK right and is listed,
// 12 is not granted, 13 is granted NEW but flagged "N", 14 has both flag and grant. Two units
// remain, which keeps the login from choosing one.
TEST_F(DeskLogin, UnitMenuListsActiveUnitsTheUserMayWorkIn)
{
    Unit(11, "Rejestracja C", nullptr);
    Unit(12, "Rejestracja A", "T");
    Unit(13, "Rejestracja B", "N");
    Unit(14, "Rejestracja D", "T");
    User(501, "ANNA");
    Grant(501, "REJESTRACJA", "WIZYTY", 11, "SEEK");
    Grant(501, "REJESTRACJA", "WIZYTY", 13, "NEW");
    Grant(501, "REJESTRACJA", "WIZYTY", 14, "NEW");
    struct Case {
        std::string login;
        std::vector<std::string> units;
    };
    for (const Case& c : std::vector<Case>{{"ANNA", {"Rejestracja C", "Rejestracja D"}}}) {
        SCOPED_TRACE(c.login);
        Start(c.login);
        EXPECT_EQ(Units(), c.units);
        // Several units: the menu waits for the choice.
        EXPECT_EQ(window->Program().OrgUnitKey(), 0);
        // The form state waits for a chosen unit, while the user state already tells that the user
        // may register.
        EXPECT_FALSE(window->ActionList()->GetFormState("REJESTRACJA"));
        EXPECT_TRUE(window->ActionList()->GetUserState("REJESTRACJA"));
        TearDown();
    }
}

// With a single permitted unit Start makes the choice itself. The second half calls the choice
// directly for another unit and expects the same form objects with the new unit's key and name.
TEST_F(DeskLogin, TheOnlyUnitIsChosenAtOnceAndASecondChoiceRetargets)
{
    Unit(12, "Rejestracja A", "T");
    User(501, "ANNA");
    Grant(501, "REJESTRACJA", "WIZYTY", 12, "NEW");
    Grant(501, "MEDYCYNA", "PACJENCI", 0, "NEW");
    Start("ANNA");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    EXPECT_EQ(window->Program().OrgUnitKey(), 12);
    EXPECT_EQ(obj->Zaklad(), 12);
    EXPECT_EQ(obj->IntOf("Rejestracja"), 12);
    EXPECT_EQ(obj->TextOf("NazwaRejestracji"), "Rejestracja A");
    EXPECT_EQ(window->windowTitle().toStdString(), "S.TARVEL Przychodnia, Rejestracja A - Anna Rejestratorka");
    // Forms are recorded in the order they were asked for; the page indexes 0 to 3 below confirm
    // that order in the dock.
    EXPECT_EQ(window->OtwieraneOkna(), (std::vector<std::string>{"TfrmGrafikPracyPrzychodni", "TfrmRejestracja",
                                                                   "TfrmPacjenci", "TfrmCentralaTel"}));
    // The schedule board docked first and shown, the visit form and the
    // patient form docked behind it.
    ASSERT_TRUE(window->FGrafikPracyPrzychodni && window->FRejestracja && window->FPacjenci);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FGrafikPracyPrzychodni.data());
    EXPECT_EQ(window->DockPageControl()->indexOf(window->FGrafikPracyPrzychodni.data()), 0);
    EXPECT_EQ(window->DockPageControl()->indexOf(window->FRejestracja.data()), 1);
    EXPECT_EQ(window->DockPageControl()->indexOf(window->FPacjenci.data()), 2);
    EXPECT_EQ(window->FRejestracja->FZakladOrg, 12);
    EXPECT_EQ(window->FGrafikPracyPrzychodni->FZakladOrg, 12);
    // Every form of the unit choice is built: nothing is told missing; the
    // telephone panel docked last.
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(), "");
    ASSERT_TRUE(window->FCentralaTel);
    EXPECT_EQ(window->DockPageControl()->indexOf(window->FCentralaTel.data()), 3);
    EXPECT_TRUE(interaction->errors.empty());
    EXPECT_TRUE(window->ActionList()->GetFormState("REJESTRACJA"));
    EXPECT_TRUE(window->ActionList()->GetUserState("NEW"));

    // A second choice keeps the patient form and changes the unit's name.
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (15, 'R', 'Rejestracja E', 'T', 'T')");
    // QPointer turns null when its form is deleted, so a form closed and built anew would not
    // compare equal to the one remembered here.
    QPointer<TqelForm> pacjenci = window->FPacjenci;
    QPointer<TqelForm> wizyta = window->FRejestracja;
    QPointer<TqelForm> grafik = window->FGrafikPracyPrzychodni;
    // Unit 15 has no rights row and came after the login, so the choice is called directly instead
    // of through the menu. The name carries a menu mnemonic; forms and title must show it without
    // the ampersand.
    window->WyborRejestracji(15, "Rejestracja &E");
    EXPECT_EQ(window->FPacjenci, pacjenci);
    EXPECT_EQ(window->FRejestracja, wizyta);
    // The board is retargeted, not opened again.
    EXPECT_EQ(window->FGrafikPracyPrzychodni, grafik);
    EXPECT_EQ(grafik->FZakladOrg, 15);
    EXPECT_EQ(grafik->FNazwaZakladuOrg, "Rejestracja E");
    EXPECT_EQ(wizyta->FZakladOrg, 15);
    EXPECT_EQ(wizyta->FNazwaZakladuOrg, "Rejestracja E");
    EXPECT_EQ(obj->Zaklad(), 15);
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_EQ(window->windowTitle().toStdString(), "S.TARVEL Przychodnia, Rejestracja E - Anna Rejestratorka");
    // The visit form keeps the rights it read when it was opened.
    EXPECT_TRUE(window->ActionList()->GetUserState("NEW"));
}

// With no unit to work in, the REJESTRACJA user state stays off and the right to patient records
// decides the first screen.
TEST_F(DeskLogin, WithoutUnitsThePatientRegisterOpens)
{
    User(501, "ANNA");
    Grant(501, "MEDYCYNA", "PACJENCI", 0, "EDIT");
    Start("ANNA");
    EXPECT_TRUE(Units().empty());
    EXPECT_FALSE(window->ActionList()->GetUserState("REJESTRACJA"));
    ASSERT_TRUE(window->FPacjenci);
    EXPECT_TRUE(window->FPacjenci->isVisible());
    EXPECT_EQ(window->CategoryPanels()->currentWidget(), window->PanelPacjenta());
}

TEST_F(DeskLogin, RegistrationDateStopsAtTodayAndFollowsIntoTheController)
{
    Unit(12, "Rejestracja A", "T");
    Unit(14, "Rejestracja D", "T");
    User(501, "ANNA");
    Grant(501, "REJESTRACJA", "WIZYTY", 12, "NEW");
    Grant(501, "REJESTRACJA", "WIZYTY", 14, "NEW");
    Start("ANNA");
    QDateEdit* data = window->DataRejestracji();
    // Today is read from the field's own upper limit instead of the clock, so the comparisons
    // agree even if midnight passes during the test.
    const QDate today = data->maximumDate();
    EXPECT_EQ(data->date(), today);
    // QDateEdit bounds a value beyond its maximum, so three days ahead ends as today.
    data->setDate(today.addDays(3));
    EXPECT_EQ(data->date(), today);
    data->setDate(today.addDays(-2));
    // TDateTime counts days from 30 December 1899; 1 January 2000, for example, is 36526. Nothing
    // is called between the two lines, so the date field itself has to pass the change on.
    EXPECT_EQ(window->ObiektPrzychodni()->FieldByName("DataPrzyjecia").AsDateTime(),
              static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(today.addDays(-2))));
}

// The refusal arrives in two ways: the logout action throws to its caller, while close() returns
// false and the text is found among the interaction's errors.
TEST_F(DeskLogin, LogoutAndCloseAreRefusedWhileAStayIsEdited)
{
    Unit(12, "Rejestracja A", "T");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (612, 'Zielińska', 'Ewa', '80010112345')");
    User(501, "ANNA");
    Grant(501, "REJESTRACJA", "WIZYTY", 12, "NEW");
    Grant(501, "MEDYCYNA", "PACJENCI", 0, "NEW");
    Start("ANNA");
    window->SzukajWgPesel("80010112345");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_EQ(obj->Pacjent(), 612);
    // The edit begins on the data set itself, so OdswiezStany must run before the window's label
    // is checked; the same holds after Cancel.
    obj->dmPacjenci().Pacjenci.Edit();
    window->OdswiezStany();
    EXPECT_TRUE(window->LEdycja()->isVisible());
    try {
        window->actLogout->Execute();
        // Reached only if Execute returns, so that a logout that went through cannot pass
        // unnoticed.
        ADD_FAILURE() << "logged out while editing";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Najpierw proszę zakończyć lub anulować edycję");
    }
    EXPECT_TRUE(window->FConnected);
    EXPECT_TRUE(window->ActionList()->GetFormState("REJESTRACJA"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->FConnected);
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Najpierw proszę zakończyć lub anulować edycję");
    obj->dmPacjenci().Pacjenci.Cancel();
    window->OdswiezStany();
    EXPECT_FALSE(window->LEdycja()->isVisible());
    ASSERT_TRUE(window->actLogout->Execute());
    EXPECT_FALSE(window->FConnected);
    // The controller is gone after the logout, so obj taken above must not be used from here on.
    EXPECT_EQ(window->ObiektPrzychodni(), nullptr);
    EXPECT_TRUE(window->MenuRejestracji()->actions().isEmpty());
}

// The settlement's price lists and the desk's patient cards, counted at
// login: only type 'D' lists, only type 'P' cards marked for the desk count.
TEST_F(DeskLogin, PriceListsAndPatientCardsOfTheDeskAreCountedAtLogin)
{
    Unit(12, "Rejestracja A", "T");
    User(501, "ANNA");
    Grant(501, "REJESTRACJA", "WIZYTY", 12, "NEW");
    // Each of the three rows fails one condition: the price list has type 'S', the 'P' card is not
    // marked for the desk, and the marked card has type 'Z'. Both flags must still be false.
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (1, 'S', 'Sprzedaż')");
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI) VALUES (1, 'Karta', 'P', 'N')");
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI) VALUES (2, 'Inna', 'Z', 'T')");
    EXPECT_EQ(PoliczDefinicjeRejestracji(db->Db()), (DefinicjeRejestracji{false, false}));
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (2, 'D', 'Rozliczenia')");
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI) VALUES (3, 'Rejestracji', 'P', 'T')");
    EXPECT_EQ(PoliczDefinicjeRejestracji(db->Db()), (DefinicjeRejestracji{true, true}));
    Start("ANNA");
    EXPECT_EQ(window->Definicje(), (DefinicjeRejestracji{true, true}));
    // Without the documents database the documents action stays hidden.
    EXPECT_FALSE(window->Akcja("actDokumenty")->isVisible());
}

} // namespace
