// The desk's action table, panels and main menu: every action is enabled as
// its states say for several situations, the menus read back in their order
// and every item reaches its action; a screen opens the way it is meant to,
// and one of a part not built yet tells so with the action's caption.
#include "QelForms.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "prnKolejkiOczekujacych.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "oFinanse.h"
#include "support/DeskWindowTest.h"
#include "support/EkranyTestowe.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QMenu>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QAbstractButton>

#include <algorithm>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Both constants are initialised during static initialisation in the order they stand here, so the
// screen is chosen before the environment is registered and before a test builds a window.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
// GoogleTest owns the environment from here on and deletes it itself.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// The tests put their rows in first and call Start afterwards, because rights, price lists and
// card definitions are taken at login. The last test uses this fixture too, although it stands
// after the unnamed namespace: the name stays visible to the rest of the same source.
class DeskMenu : public qel::test::DeskWindowTest {};

// The desk's actions with their SYSTEM, FORM and USER states, as the desk's
// table gives them (CONNECTED is needed by all).
struct Wiersz {
    const char* akcja;
    // The names in a list must all hold together, and an empty list sets no condition. A leading
    // "!" means that the state must be off.
    std::vector<std::string> system, form, user;
};
// The table is the expected side of the test, written out apart from the window's own rules. Take
// actUtworz: it needs a chosen unit, a patient, no stay, no edit going on and the user state NEW.
// With a patient and his stay, "!JESTPOBYT" fails and the action is off; take the stay away and it
// is on. An action added to the desk is not checked until it gets a row here.
const std::vector<Wiersz> kTabela = {
    {"actRejestracja", {}, {"!EDIT"}, {"REJESTRACJA"}},
    {"actNowyPacjent", {}, {"!EDIT"}, {"PACJENCINEW"}},
    {"actSzukajPacjenta", {}, {"!EDIT"}, {"PACJENCISEEK"}},
    {"actOsobowe", {}, {"JESTPACJENT"}, {"PACJENCISEEK"}},
    {"actPoprzednia", {}, {"!EDIT", "REJESTRACJA"}, {}},
    {"actUtworz", {}, {"REJESTRACJA", "JESTPACJENT", "!JESTPOBYT", "!EDIT"}, {"NEW"}},
    {"actZapisz", {}, {"POBYTEDIT"}, {"EDIT"}},
    {"actAnuluj", {}, {"POBYTEDIT"}, {}},
    {"actUsun", {"POBYTDOSTEPNY"}, {"REJESTRACJA", "JESTPOBYT", "!EDIT"}, {"NEW"}},
    {"actWyczysc", {}, {"JESTPACJENT", "!EDIT"}, {}},
    {"actHistoriaPobytow", {}, {"REJESTRACJA", "JESTPACJENT", "!EDIT"}, {"PACJENCISEEK"}},
    {"actDeklaracje", {}, {"JESTPACJENT", "!EDIT"}, {"PACJENCI", "DEKLARACJE"}},
    {"actEDeklaracje", {}, {"!EDIT", "REJESTRACJA"}, {"PACJENCI", "DEKLARACJE"}},
    {"actGrafik", {}, {"REJESTRACJA"}, {}},
    {"actWizyta", {}, {"REJESTRACJA"}, {}},
    {"actDrukuj", {}, {"!EDIT"}, {"PRNREJESTRACJA"}},
    {"actRezerwa", {}, {"REJESTRACJA", "!EDIT"}, {}},
    {"actZestawieniaDeklaracji", {}, {"!EDIT"}, {"PRNDEKLARACJE"}},
    {"actZestawieniaDozodoru", {}, {"!EDIT"}, {"ZESTDOZODOR"}},
    {"actWykazyZlecen", {}, {"!EDIT"}, {"ZESTREJESTRACJI"}},
    {"actKolejkiOczekujacych", {}, {}, {"PRNKOLEJKI"}},
    {"actPakiety", {}, {"JESTPACJENT"}, {"PACJENCISEEK"}},
    {"actKartyPacjenta", {}, {"JESTPACJENT", "REJESTRACJA"}, {}},
    {"actDataEnabled", {}, {"REJESTRACJA"}, {}},
    {"actDoLaboratorium", {"POBYTDOSTEPNY"}, {"DOLABORATORIUM", "REJESTRACJA", "JESTPACJENT", "!EDIT"}, {"NEW"}},
    {"actDokumenty", {}, {"JESTPACJENT", "JESTPOBYT", "!EDIT"}, {"PACJENCISEEK", "DOKUMENTY"}},
    {"actRozliczaniePacjenta", {"POBYTDOSTEPNY"}, {"REJESTRACJA", "JESTPACJENT", "!EDIT"}, {"NEW", "ROZLICZANIE"}},
    {"actFakturowanie", {}, {"REJESTRACJA", "!EDIT"}, {}},
    {"actUmowaZFirma", {"POBYTDOSTEPNY"}, {"REJESTRACJA", "JESTPACJENT", "!EDIT", "UMOWAZFIRMA"}, {}},
    {"actGrupowyEWUS", {}, {"!EDIT"}, {"PRAWODOEWUS"}},
    {"actGrupoweKolce", {}, {"!EDIT"}, {"PRAWODOEWUS"}},
    {"actSMSMail", {}, {"REJESTRACJA", "!EDIT"}, {"SMSMAIL"}},
    {"actOdbiorSMS", {}, {"REJESTRACJA", "!EDIT"}, {"SMSMAIL"}},
    {"actSlownikiCzasuPracy", {}, {"!EDIT"}, {"CZASPRACY"}},
    {"actGrafikiStandardowe", {}, {"!EDIT"}, {"CZASPRACY"}},
    {"actGrafikiLekPiel", {}, {"!EDIT"}, {"GRAFIKI"}},
    {"actZmianaOpiekuna", {}, {"!EDIT"}, {"DEKLARACJE"}},
    {"actZmianaRokuSzkolnego", {}, {"!EDIT"}, {"DEKLARACJE"}},
    {"actZmianaHaslaEwus", {}, {"!EDIT"}, {"USEREWUS"}},
    {"actZmianaHaslaKolce", {}, {"!EDIT"}, {"USERKOLCE"}},
    {"actZmianaHaslaDilo", {}, {"!EDIT"}, {"USERDILO"}},
    {"actSkierowanieZP1", {}, {"!EDIT", "P1"}, {"NEW"}},
    {"actSprawdzenieEWUS", {}, {"!EDIT"}, {"NEW", "PRAWODOEWUS"}},
    {"actCertyfikat", {}, {"!EDIT"}, {}},
    {"actHarmonogramSzczepien", {}, {"!JESTHARMONOGRAMSZCZEPIEN"}, {"KARTYPACJENTA"}},
    {"actDefinicjeKartPac", {}, {"!JESTDEFINICJAKARTPACJENTA"}, {"KARTYPACJENTA"}},
};

// This list has to hold each form state that kTabela names. The test sets or clears exactly these,
// so a state left out would keep its value from the login or the situation before, while the
// expectation would count it as off.
const std::vector<std::string> kStanyFormy = {"EDIT",          "REJESTRACJA",       "JESTPACJENT",
                                              "JESTPOBYT",     "POBYTEDIT",         "DOLABORATORIUM",
                                              "P1",            "UMOWAZFIRMA",       "JESTHARMONOGRAMSZCZEPIEN",
                                              "JESTDEFINICJAKARTPACJENTA"};
// The same rule holds for user states. REJESTRACJA and EDIT occur here and among the form states
// and are separate there: actZapisz asks for the form state POBYTEDIT and the user state EDIT.
const std::vector<std::string> kStanyUzytkownika = {
    "REJESTRACJA", "PACJENCINEW", "PACJENCISEEK", "PACJENCI", "DEKLARACJE", "NEW", "EDIT", "PRNREJESTRACJA",
    "PRNDEKLARACJE", "ZESTDOZODOR", "ZESTREJESTRACJI", "PRNKOLEJKI", "DOKUMENTY", "ROZLICZANIE", "PRAWODOEWUS",
    "SMSMAIL", "CZASPRACY", "GRAFIKI", "USEREWUS", "USERKOLCE", "USERDILO", "KARTYPACJENTA"};

// Hidden on this database: the standard schedules, the two other password
// actions, the settlement without the desk's price lists, the declarations
// outside primary care, the documents without their database.
const std::set<std::string> kUkryte = {"actGrafikiStandardowe", "actZmianaHaslaKolce",    "actZmianaHaslaDilo",
                                       "actRozliczaniePacjenta", "actDeklaracje",         "actDokumenty"};

// One setting of the whole desk. States not named in form or user are switched off, so a situation
// does not depend on the one run before it.
struct Sytuacja {
    const char* opis;
    // These become the system states CONNECTED and POBYTDOSTEPNY; the second is false when another
    // user holds the stay.
    bool polaczony, dostepny;
    std::vector<std::string> form, user;
};

using Otwarcie = qel::test::OtwarcieEkranu;
using qel::test::ZarejestrujEkran;
// Returns the shared log itself, keyed by form class name, so clear() on the result empties it for
// everybody. Indexing with a form that was not opened adds an empty list, which is why the tests
// can ask for its size without looking it up first.
std::map<std::string, std::vector<Otwarcie>>& Otwarcia() { return qel::test::OtwarciaEkranow(); }

// Tells whether the states that are set meet a condition list. With {"!EDIT", "REJESTRACJA"}
// against {"REJESTRACJA"}, EDIT is rightly absent and REJESTRACJA rightly present, so the result
// is true; with EDIT also set the first name already ends it with false. An empty list gives true.
bool Spelnia(const std::vector<std::string>& lista, const std::vector<std::string>& ustawione)
{
    for (const std::string& s : lista) {
        const bool nie = s[0] == '!';
        const std::string nazwa = nie ? s.substr(1) : s;
        const bool jest = std::find(ustawione.begin(), ustawione.end(), nazwa) != ustawione.end();
        // Equal flags mean a contradiction: either a forbidden state is set (both true) or a
        // required one is not (both false).
        if (jest == nie)
            return false;
    }
    return true;
}

// Sets the states by hand for each situation, refreshes the actions and compares them with the
// table. The window is started normally first, because visibility comes from the login and the
// database and is not changed by the states set here.
TEST_F(DeskMenu, EveryActionIsEnabledAsItsStatesSay)
{
    ReceptionistWithAPatient();
    Start("ANNA");
    const std::vector<std::string> wszyscy = kStanyUzytkownika;
    const std::vector<std::string> tylkoSzukanie = {"REJESTRACJA", "PACJENCISEEK", "SEEK"};
    // The situations move one thing at a time where they can: the stay, the edit, the rights, the
    // lock by another user, the connection. In the last one the user has full rights, yet each
    // action must be off because CONNECTED is missing.
    const std::vector<Sytuacja> sytuacje = {
        {"a full user with a patient and his stay", true, true,
         {"REJESTRACJA", "JESTPACJENT", "JESTPOBYT", "DOLABORATORIUM", "P1", "UMOWAZFIRMA"}, wszyscy},
        {"a full user editing the stay", true, true,
         {"EDIT", "POBYTEDIT", "REJESTRACJA", "JESTPACJENT", "JESTPOBYT", "DOLABORATORIUM", "P1"}, wszyscy},
        {"a full user with a patient without a stay", true, true, {"REJESTRACJA", "JESTPACJENT"}, wszyscy},
        {"a full user with the model forms open", true, true,
         {"REJESTRACJA", "JESTHARMONOGRAMSZCZEPIEN", "JESTDEFINICJAKARTPACJENTA"}, wszyscy},
        {"a SEEK-only user with a patient", true, true, {"REJESTRACJA", "JESTPACJENT", "JESTPOBYT"}, tylkoSzukanie},
        {"a user without rights rows", true, true, {"REJESTRACJA", "JESTPACJENT", "JESTPOBYT"}, {}},
        {"a stay another user holds", true, false, {"REJESTRACJA", "JESTPACJENT", "JESTPOBYT", "DOLABORATORIUM"},
         wszyscy},
        {"not connected", false, true, {"REJESTRACJA", "JESTPACJENT", "JESTPOBYT"}, wszyscy},
    };
    TQelActionList* al = window->ActionList();
    for (const Sytuacja& s : sytuacje) {
        SCOPED_TRACE(s.opis);
        al->SetSystemState("CONNECTED", s.polaczony);
        al->SetSystemState("POBYTDOSTEPNY", s.dostepny);
        for (const std::string& n : kStanyFormy)
            al->SetFormState(n, std::find(s.form.begin(), s.form.end(), n) != s.form.end());
        for (const std::string& n : kStanyUzytkownika)
            al->SetUserState(n, std::find(s.user.begin(), s.user.end(), n) != s.user.end());
        // The refresh comes after system, form and user states are all in place, so that the
        // actions are judged on the complete situation and not on a mixture with the one before.
        al->UpdateFormState(false, true);
        // Mirrors the two flags as a list of names, so that Spelnia can judge system states in the
        // same way as the others.
        std::vector<std::string> system;
        if (s.polaczony)
            system.push_back("CONNECTED");
        if (s.dostepny)
            system.push_back("POBYTDOSTEPNY");
        std::map<std::string, bool> oczekiwane, jest;
        for (const Wiersz& w : kTabela) {
            std::vector<std::string> sys = w.system;
            // CONNECTED is added to a copy of the row's list, which saves writing it in each row
            // of the table.
            sys.push_back("CONNECTED");
            // A hidden action is never enabled.
            oczekiwane[w.akcja] = Spelnia(sys, system) && Spelnia(w.form, s.form) && Spelnia(w.user, s.user) &&
                                  !kUkryte.count(w.akcja);
            // A name in the table that the window does not know must stop the test here, since the
            // next line uses the pointer.
            TQelCustomAction* a = window->Akcja(w.akcja);
            ASSERT_NE(a, nullptr) << w.akcja;
            jest[w.akcja] = a->isEnabled();
        }
        // Comparing whole maps shows all actions that differ in a situation at once, with their
        // names, instead of one bare true or false.
        EXPECT_EQ(jest, oczekiwane);
    }
    // Hidden whatever the states: the standard schedules, the two other
    // password actions, the settlement without the desk's price lists, the
    // declarations outside primary care, the documents without their
    // database.
    std::map<std::string, bool> widoczne;
    // actZmianaHaslaEwus is in the list as the counter-example: it must be visible, so a window in
    // which nothing is visible would not pass.
    for (const char* a : {"actGrafikiStandardowe", "actZmianaHaslaKolce", "actZmianaHaslaDilo",
                          "actRozliczaniePacjenta", "actDeklaracje", "actDokumenty", "actZmianaHaslaEwus"})
        widoczne[a] = window->Akcja(a)->isVisible();
    EXPECT_EQ(widoczne, (std::map<std::string, bool>{{"actGrafikiStandardowe", false},
                                                       {"actZmianaHaslaKolce", false},
                                                       {"actZmianaHaslaDilo", false},
                                                       {"actRozliczaniePacjenta", false},
                                                       {"actDeklaracje", false},
                                                       {"actDokumenty", false},
                                                       {"actZmianaHaslaEwus", true}}));
}

// Texts are returned with their mnemonic ampersands, so a moved shortcut letter shows up as a
// difference too. QMenu::actions() also returns hidden actions, which keeps the list the same
// whatever the user or the database hides.
std::vector<std::string> Pozycje(QMenu* menu)
{
    std::vector<std::string> wynik;
    for (QAction* a : menu->actions())
        wynik.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return wynik;
}

// Looks for a title in the menu bar by its exact text, ampersands included, and passes over
// actions without a menu. Returns null when nothing matches, so callers have to check before
// reading the items.
QMenu* MenuGlowne(TprgVovarevared& okno, const char* tytul)
{
    for (QAction* a : okno.menuBar()->actions())
        if (a->menu() && a->text() == QString::fromUtf8(tytul))
            return a->menu();
    return nullptr;
}

TEST_F(DeskMenu, TheMenusAndPanelsReadInTheirOrder)
{
    ReceptionistWithAPatient();
    Start("ANNA");
    // The first menu is taken by its place in the bar and not by its title, so a menu put in front
    // of it would break the comparison below.
    QMenu* pierwsze = window->menuBar()->actions().front()->menu();
    ASSERT_NE(pierwsze, nullptr);
    EXPECT_EQ(Pozycje(pierwsze),
              (std::vector<std::string>{"Wybierz rejestrację",
                                        "-",
                                        "poprze&Dnia wizyta",
                                        "&Utwórz wizytę",
                                        "Pokaż wizytę",
                                        "&Zapisz zmiany",
                                        "Anuluj zmiany",
                                        "Usuń wizytę",
                                        "Wyczyść zawartość formatki",
                                        "Umowa z firmą kierującą",
                                        "-",
                                        "&Nowy pacjent",
                                        "&Szukaj pacjenta",
                                        "Dane osobowe",
                                        "Historia pobytów w rejestracji",
                                        "Pakiety pacjenta",
                                        "Dokumenty",
                                        "Karty pacjenta",
                                        "Deklaracje",
                                        "e-Deklaracje",
                                        "-",
                                        "&Grafik",
                                        "Rezerwa",
                                        "Sprawdzenie e-WUŚ",
                                        "e-Skierowanie",
                                        "Do laboratorium",
                                        "Rozliczenie pacjenta",
                                        "Fakturowanie",
                                        "&Drukuj",
                                        "-",
                                        "Grupowa obsługa systemu e-WUŚ",
                                        "Grupowa obsługa systemu AP-KOLCE",
                                        "Zmiana hasła do e-WUŚ, ...",
                                        "Powiadomienia SMS i e-mail",
                                        "Odbiór SMS",
                                        "Zapamiętanie/usunięcie certyfikatu"}));
    // The submenu is found by object name, which therefore has to stay the same even if its
    // caption changes.
    QMenu* hasla = pierwsze->findChild<QMenu*>("mnZmianaHasla");
    ASSERT_NE(hasla, nullptr);
    EXPECT_EQ(Pozycje(hasla), (std::vector<std::string>{"Zmiana hasła do systemu e-WUŚ, ...",
                                                        "Zmiana hasła do AP-KOLCE", "Zmiana hasła do DILO"}));
    ASSERT_NE(MenuGlowne(*window, "Słowniki"), nullptr);
    EXPECT_EQ(Pozycje(MenuGlowne(*window, "Słowniki")),
              (std::vector<std::string>{"Słowniki czasu pracy", "Czas pracy lekarzy i pielęgniarek", "-",
                                        "Wzorcowy harmonogram szczepień", "Definicje kart pacjenta"}));
    ASSERT_NE(MenuGlowne(*window, "System"), nullptr);
    EXPECT_EQ(Pozycje(MenuGlowne(*window, "System")),
              (std::vector<std::string>{"Grupowa zmiana opiekuna dla deklaracji",
                                        "Zmiana roku szkolnego dla medycyny szkolnej"}));
    ASSERT_NE(MenuGlowne(*window, "Drukowanie zestawień"), nullptr);
    EXPECT_EQ(Pozycje(MenuGlowne(*window, "Drukowanie zestawień")),
              (std::vector<std::string>{"Wykazy i zestawienia deklaracji NFZ",
                                        "Pacjenci i zestawienia ruchu chorych przychodni",
                                        "Zlecenia i grafiki pracy lekarzy", "Kolejki oczekujących"}));
    // Reads the captions of buttons that are direct children of the panel; buttons nested in other
    // widgets are left out. The order is that of the child list, usually the order of creation,
    // and not the position on the screen.
    auto przyciski = [](QWidget* panel) {
        std::vector<std::string> wynik;
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            wynik.push_back(b->text().toStdString());
        return wynik;
    };
    EXPECT_EQ(przyciski(window->PanelPacjenta()),
              (std::vector<std::string>{"&Nowy", "&Szukaj", "Osobowe", "Historia", "Pakiety pacjenta", "Dokumenty",
                                        "Karty pacjenta", "Deklaracje"}));
    EXPECT_EQ(przyciski(window->PanelRejestracji()),
              (std::vector<std::string>{"&Grafik", "Rezerwa", "Sprawdzenie e-WUŚ", "e-Skierowanie", "Do laboratorium",
                                        "Rozliczenie", "&Drukuj"}));
}

TEST_F(DeskMenu, AScreenOpensAsItIsMeantToOrTellsItIsNotThereYet)
{
    ReceptionistWithAPatient();
    // Without this row the PRNKOLEJKI state is off and the menu item would stay disabled.
    Grant(501, "NFZ", "PRNKOLEJKI", 0, "SEEK");
    Grant(501, "MEDYCYNA", "ZESTREJESTRACJI", 0, "SEEK");
    Start("ANNA");
    // A form not registered: the stand-in with the caption, the desk as it
    // was.
    UnregisterFormFactory("TprnKolejkiOczekujacych");
    QMenu* druki = MenuGlowne(*window, "Drukowanie zestawień");
    ASSERT_NE(druki, nullptr);
    const int strony = window->DockPageControl()->count();
    // Items are reached by position: 3 is the waiting lists and 2, further down, the orders and
    // schedules. The order test above lists the same four captions, so a new item in front has to
    // be followed up in both places.
    QAction* kolejki = druki->actions().at(3);
    ASSERT_TRUE(window->ActionList()->GetUserState("PRNKOLEJKI"));
    ASSERT_TRUE(window->Akcja("actKolejkiOczekujacych")->isEnabled());
    // QAction::trigger() does nothing on a disabled action. Checking first keeps a rights problem
    // apart from a screen that fails to open.
    ASSERT_TRUE(kolejki->isEnabled());
    kolejki->trigger();
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Funkcja jeszcze niedostępna : Kolejki oczekujących"}));
    // The refused call must leave no empty page behind.
    EXPECT_EQ(window->DockPageControl()->count(), strony);
    EXPECT_EQ(window->OknoFormy("TprnKolejkiOczekujacych"), nullptr);
    // A registered one is docked with its argument once; a second call
    // brings it forward.
    ZarejestrujEkran("TprnKolejkiOczekujacych");
    kolejki->trigger();
    kolejki->trigger();
    // The test form gives way to the program's own one before the checks start. A failed ASSERT
    // leaves the test at once, and later tests would otherwise still find the test form
    // registered.
    UnregisterFormFactory("TprnKolejkiOczekujacych");
    ZarejestrujKolejkiOczekujacych();
    ASSERT_EQ(Otwarcia()["TprnKolejkiOczekujacych"].size(), 1u);
    const Otwarcie& o = Otwarcia()["TprnKolejkiOczekujacych"][0];
    EXPECT_EQ(o.args, (Args{Arg(std::string("PRZ"))}));
    // This screen is opened without a parameter object, unlike the settlement, which gets the
    // finance object.
    EXPECT_EQ(o.parametry, nullptr);
    EXPECT_FALSE(o.modalna);
    EXPECT_TRUE(o.dokowana);
    EXPECT_EQ(o.master, window.get());
    QWidget* forma = window->OknoFormy("TprnKolejkiOczekujacych");
    ASSERT_NE(forma, nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), forma);
    // The one error is the message from the first, refused call, so neither of the two later calls
    // added another.
    EXPECT_EQ(interaction->errors.size(), 1u);
    // The office's order and schedule lists open docked at the desk too.
    ASSERT_TRUE(druki->actions().at(2)->isEnabled());
    druki->actions().at(2)->trigger();
    EXPECT_EQ(interaction->errors.size(), 1u);
    QWidget* wykazy = window->OknoFormy("TprnWykazyZlecen");
    ASSERT_NE(wykazy, nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), wykazy);
}

// A dialog that may clear the desk: it clears it as its cancel would, then
// fails.
class SkierowanieTestowe : public TqelForm {
public:
    // The reference is kept for the life of the form, so the window has to outlive it.
    explicit SkierowanieTestowe(TprgVovarevared& okno) : okno_(okno) {}
    void Install() override
    {
        // The base class is installed first, then the desk is cleared and the failure thrown, so
        // the exception leaves a form that has already taken effect on the desk.
        TqelForm::Install();
        // Calling an empty std::function would throw an exception of its own and hide the real
        // cause. A failed ASSERT returns from Install only, not from the test.
        ASSERT_TRUE(okno_.OnNotModalCancel);
        okno_.OnNotModalCancel();
        throw Error("Usługa P1 nie odpowiada");
    }

private:
    TprgVovarevared& okno_;
};

// Follows one visit through the screens that depend on it. The date goes back a day, the patient
// is found and a visit made; then settlement is refused and accepted, invoicing replaces it, the
// cards report their lack of definitions, and at last the referral clears the desk. The steps
// build on one another: the argument check relies on the chosen day and patient, and clearing
// comes last because it takes the patient away.
TEST_F(DeskMenu, SettlementOfAnEarlierDayAsksInvoicingNeverAndTheReferralMayClearTheDesk)
{
    ReceptionistWithAPatient();
    Grant(501, "MEDYCYNA", "ROZLICZANIE", 0, "YES");
    // The price list of type 'D' has to be there before Start; without one found at login the
    // settlement action is hidden and its button could not be clicked.
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (2, 'D', 'Rozliczenia')");
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    qeltest::DriverOkien d;
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    // The log may still hold openings from earlier tests, and the counts below expect to start
    // from nothing.
    Otwarcia().clear();
    ZarejestrujEkran("TfrmRozliczaniePacjenta");
    ZarejestrujEkran("TfrmFaktury");
    // Installs a fresh interaction with the given answers. Its questions and errors begin empty,
    // so the checks after each call see just what happened since then. SetUserInteraction is
    // needed as well, because replacing the fixture's pointer alone would not reach the program.
    auto odpowiedz = [this](std::vector<bool> odpowiedzi) {
        interaction = std::make_shared<ScriptedInteraction>(std::move(odpowiedzi), false);
        SetUserInteraction(interaction);
    };
    // A visit of yesterday.
    const int wczoraj = static_cast<int>(Today()) - 1;
    // The day is changed before the patient is found and the visit made, so that both belong to
    // yesterday.
    window->DataRejestracji()->setDate(window->DataRejestracji()->date().addDays(-1));
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "80010112345"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    window->OdswiezStany();
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Utwórz"));
    window->OdswiezStany();
    ASSERT_GT(obj->Pobyt(), 0);
    // Built with the same line break constant as the program's messages, because the question is
    // compared as a whole text.
    const std::string pytanie = std::string("UWAGA") + kMessageLineBreak +
                                "Aktualne dane pacjenta nie pochodzą z dzisiejszego dnia" + kMessageLineBreak +
                                "Czy kontynuować pracę ?";
    // "No" ends it silently.
    odpowiedz({false});
    ASSERT_TRUE(d.Click("Rejestracja", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Rozliczenie"));
    // The question was asked exactly once, and the empty error list shows that "No" is not treated
    // as a failure.
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{pytanie}));
    EXPECT_TRUE(interaction->errors.empty());
    EXPECT_TRUE(Otwarcia()["TfrmRozliczaniePacjenta"].empty());
    // "Yes": docked on the finance object with the five arguments.
    odpowiedz({true});
    ASSERT_TRUE(d.Click("Rozliczenie"));
    ASSERT_EQ(Otwarcia()["TfrmRozliczaniePacjenta"].size(), 1u);
    const Otwarcie rozliczenie = Otwarcia()["TfrmRozliczaniePacjenta"][0];
    // The first two arguments are the visit's day, as a whole day number, and the patient's key
    // 612. Invoicing must receive the same five values, so the list is reused below.
    const Args argumenty = {Arg(wczoraj), Arg(612), Arg(std::string()), Arg(std::string()), Arg(true)};
    EXPECT_EQ(rozliczenie.args, argumenty);
    // Compares addresses: the form has to work on the controller's own finance object and not on a
    // copy.
    EXPECT_EQ(rozliczenie.parametry, &obj->objFinanse());
    EXPECT_TRUE(rozliczenie.dokowana);
    // Invoicing never asks, closes the settlement and floats.
    odpowiedz({});
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Fakturowanie"}));
    EXPECT_TRUE(interaction->questions.empty());
    // Invoicing takes the place of the settlement, so the docked settlement form must be gone by
    // now.
    EXPECT_EQ(window->OknoFormy("TfrmRozliczaniePacjenta"), nullptr);
    ASSERT_EQ(Otwarcia()["TfrmFaktury"].size(), 1u);
    EXPECT_EQ(Otwarcia()["TfrmFaktury"][0].args, argumenty);
    EXPECT_EQ(Otwarcia()["TfrmFaktury"][0].parametry, &obj->objFinanse());
    EXPECT_FALSE(Otwarcia()["TfrmFaktury"][0].dokowana);
    // The invoice form floats outside the dock, so the test closes it itself before taking its
    // factory away.
    TqelForm::CloseExternally(window->OknoFormy("TfrmFaktury"));
    UnregisterFormFactory("TfrmRozliczaniePacjenta");
    UnregisterFormFactory("TfrmFaktury");

    // No card definition for the desk.
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Karty pacjenta"));
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak definicji kart pacjenta"}));

    // The e-referral dialog clears the desk through the window's cancel
    // event, which is gone again after it failed.
    RegisterFormFactory("TDlgPobranieSkierowaniaZP1", [this] { return new SkierowanieTestowe(*window); });
    odpowiedz({});
    ASSERT_TRUE(d.Click("Rejestracja", "QAbstractButton"));
    ASSERT_TRUE(d.Click("e-Skierowanie"));
    UnregisterFormFactory("TDlgPobranieSkierowaniaZP1");
    // The exception thrown in Install does not reach the click; it ends as a message in the
    // interaction.
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Usługa P1 nie odpowiada"}));
    EXPECT_EQ(obj->Pacjent(), 0);
    // The window sets this event for the time of the dialog. It has to be empty again after a
    // failure too, otherwise a later cancel elsewhere could still clear the desk.
    EXPECT_FALSE(window->OnNotModalCancel);
}

// The e-referral download and the certificate dialog are the office's own:
// from the panel and the menu they open over the desk's patient; cancelled,
// the desk keeps its patient and the window's cancel event is its own again.
TEST_F(DeskMenu, TheReferralDownloadAndTheCertificateDialogAreTheOfficesOwn)
{
    ReceptionistWithAPatient();
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    qeltest::DriverOkien d;
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "80010112345"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    window->OdswiezStany();
    const auto pacjent = obj->Pacjent();
    ASSERT_GT(pacjent, 0);
    std::vector<std::string> widziane;
    // The handler is set up before the click that opens the dialog, because a modal dialog holds
    // that click until it is closed. It has to press "Anuluj" itself, or the test would not go on.
    qeltest::WhenModal([&](QWidget* w) {
        qeltest::DriverOkien m(w);
        widziane.push_back(w->windowTitle().toStdString());
        widziane.push_back(m.Text("i Pesel").toStdString());
        // Each field is recorded as "pole" when found and "brak" when not, so the comparison names
        // the one that is absent.
        for (const char* pole : {"Klucz dostępu", "Kod dostępu"})
            widziane.push_back(m.Find(pole) ? std::string("pole ") + pole : std::string("brak ") + pole);
        EXPECT_TRUE(m.Click("Anuluj"));
    });
    ASSERT_TRUE(d.Click("Rejestracja", "QAbstractButton"));
    ASSERT_TRUE(d.Click("e-Skierowanie"));
    // Compared outside the handler on purpose: had no dialog opened, the list would be empty and
    // the test would fail here.
    EXPECT_EQ(widziane, (std::vector<std::string>{"Pobranie skierowania z P1", "80010112345", "pole Klucz dostępu",
                                                  "pole Kod dostępu"}));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    EXPECT_EQ(obj->Pacjent(), pacjent);
    EXPECT_FALSE(window->OnNotModalCancel);

    // Emptied so that the second dialog's entries are compared on their own.
    widziane.clear();
    qeltest::WhenModal([&](QWidget* w) {
        qeltest::DriverOkien m(w);
        widziane.push_back(w->windowTitle().toStdString());
        widziane.push_back(m.Find("Pobierz certyfikat") ? "Pobierz certyfikat" : "brak przycisku");
        EXPECT_TRUE(m.Click("Anuluj"));
    });
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Zapamiętanie/usunięcie certyfikatu"}));
    EXPECT_EQ(widziane, (std::vector<std::string>{"Zapamiętanie/usunięcie certyfikatu", "Pobierz certyfikat"}));
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
}

} // namespace

// The user's own eWUŚ password: the dialog shows the user name read-only,
// keeps OK off until both passwords agree, and stores the password trimmed
// and protected, only that key of the rights text changed.
TEST_F(DeskMenu, TheEwusPasswordIsChangedInTheUserDataDialogAndStoredProtected)
{
    ReceptionistWithAPatient();
    const std::string klucz = qel::test::PrivateTempDir() + "/klucz.key";
    CreateSecretKeyFile(klucz);
    // The path of the key file goes into the settings before Start, so that the program has it
    // when the password is to be protected.
    iniExtra = "[PROGRAM]\nKluczSekretow=" + klucz + "\n";
    // The second section has nothing to do with the password; it is there to show that storing one
    // leaves other entries alone.
    const std::string prawa = "[EWUS]\r\nUSR=anna.ewus\r\n[Ogolne]\r\nTylkoWlasniPacjenci=F\r\n";
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 501", {Variant(prawa)});
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    std::vector<std::string> kroki;
    qeltest::WhenModal([&](QWidget* w) {
        qeltest::DriverOkien d(w);
        auto* ok = w->findChild<QPushButton*>("btnOK");
        // qobject_cast gives null for anything but a line edit, and the step is then recorded as
        // editable, which fails the comparison.
        auto* uzytkownik = qobject_cast<QLineEdit*>(d.Find("Użytkownik"));
        kroki.push_back(w->windowTitle().toStdString() + "|" + d.Text("Użytkownik").toStdString() + "|" +
                        (uzytkownik && uzytkownik->isReadOnly() ? "tylko do odczytu" : "edytowalny") + "|" +
                        (ok->isEnabled() ? "OK" : "bez OK"));
        qeltest::SaveScreenshot(w, "dlgUserData.png");
        // The blanks around the password are deliberate: the last check expects it back without
        // them.
        EXPECT_TRUE(d.Type("Hasło", " Nowe#Haslo1 "));
        // Differs from the first entry in its last character, so the two have equal length and OK
        // must depend on the content.
        EXPECT_TRUE(d.Type("Powtórzenie", " Nowe#Haslo2 "));
        kroki.push_back(std::string("różne ") + (ok->isEnabled() ? "OK" : "bez OK"));
        EXPECT_TRUE(d.Type("Powtórzenie", " Nowe#Haslo1 "));
        kroki.push_back(std::string("równe ") + (ok->isEnabled() ? "OK" : "bez OK"));
        EXPECT_TRUE(d.Click("OK"));
    });
    qeltest::DriverOkien d;
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Zmiana hasła do e-WUŚ, ...", "Zmiana hasła do systemu e-WUŚ, ..."}));
    EXPECT_EQ(kroki, (std::vector<std::string>{"Dane logowania do e-WUŚ|anna.ewus|tylko do odczytu|bez OK",
                                               "różne bez OK", "równe OK"}));
    EXPECT_TRUE(interaction->errors.empty());
    Transaction tr(db->Db());
    const std::string zapisane = QueryValue(tr, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = 501").AsString();
    tr.Commit();
    const std::string psw = TQelParamList(zapisane).ReadAsString("EWUS", "PSW");
    EXPECT_TRUE(IsProtectedSecret(psw));
    // The expected text is the original one with the stored protected value put in. The protected
    // form is taken from the database instead of being predicted, so this comparison covers
    // everything around it, while the read-back below covers the password itself.
    TQelParamList oczekiwane(prawa);
    oczekiwane.WriteAsString("EWUS", "PSW", psw);
    EXPECT_EQ(zapisane, oczekiwane.GetParamText());
    // The program reads the typed password back.
    window->Program().OdczytEwus(0, 501);
    EXPECT_EQ(window->Program().eWUS().usr, "anna.ewus");
    EXPECT_EQ(window->Program().eWUS().psw, "Nowe#Haslo1");
}
