// The administration program on a fresh copy of the demo: the window as the
// entry block makes it, the login window answered by the user, the menus
// and their enabled entries for the demo's administrator, its clinic manager
// and SYSDBA, the user states of every right, the form states of the work
// windows and the forced password change.
#include "AdministratorTest.h"

namespace {

// Walks one window through four states: not logged in, administrator, logged out again, clinic
// manager. Each step compares the whole set from EnabledShown rather than single actions, so an
// entry that becomes usable by mistake fails the test just as a missing one does. The order
// matters, because the check after the logout shows that nothing of the administrator's session
// stays behind for the manager.
TEST_F(AdministratorTest, TheMenusInTheirOrderAndWhatTheDemoUsersMayUse)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("S.TARVEL Administrowanie systemem"));
    // The captions are collected into strings first, so that one comparison covers the names,
    // their order and their number, and a failure prints the whole bar.
    std::vector<std::string> bar;
    for (QAction* a : window->menuBar()->actions())
        bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (V{"Kartoteki", "Słowniki", "System", "Drukowanie"}));
    // Entries gives a menu as a list of captions in which a separator reads "—". Moving a
    // separator or an entry therefore changes the list and fails here, and a new menu entry has to
    // be added to these tables at its exact place.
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
    // An empty set is the strict form of this check: an entry that is both shown and enabled
    // without a login would appear in the set by name.
    EXPECT_EQ(EnabledShown(), std::set<std::string>{});
    // Being disabled is not enough for these actions; they must not be shown at all until somebody
    // is connected. The streamed name tells which of the eight failed, since the loop shares one
    // assertion line.
    for (const char* hidden : {"actProcedury", "actBazyLekow", "actKodyMiast", "actGrafiki", "actOdtwarzanieHasel",
                               "actWymuszenieZmianyHasla", "actKopiowanieBazy", "actZArchiwumMed"})
        EXPECT_FALSE(window->Pokazana(hidden)) << hidden;
    EXPECT_FALSE(window->MenuTelemedycyna()->menuAction()->isVisible());

    // The demo's administrator keeps its rights: the firms only here.
    ASSERT_TRUE(LoginThroughTheWindow(kDemoAdminLogin));
    // Logging in makes further controls appear, so the layout is measured again here; the list
    // names whatever reaches beyond the screen and must be empty.
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    EXPECT_EQ(EnabledShown(), (std::set<std::string>{"actFirmy"}));
    // The same action and the same submenu were hidden before the login. Shown and enabled are
    // separate: this one is visible now, yet it is absent from the set of usable actions compared
    // just above.
    EXPECT_TRUE(window->Pokazana("actProcedury"));
    EXPECT_TRUE(window->MenuTelemedycyna()->menuAction()->isVisible());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-admin.png"));
    {
        // The driver lives in its own block, so it is gone before the manager's session begins; a
        // second one named d is made further down for that session.
        DriverOkien d;
        // The login panel's button.
        ASSERT_TRUE(d.Click("Logowanie"));
        ASSERT_TRUE(d.Click("Wylogowanie z systemu", "QAbstractButton")) << Messages();
    }
    // An ASSERT rather than an EXPECT, because the following checks and the second login make
    // sense only once the connection is really closed.
    ASSERT_FALSE(window->FConnected);
    EXPECT_EQ(EnabledShown(), std::set<std::string>{});
    EXPECT_FALSE(window->Pokazana("actProcedury"));

    // The clinic manager: the firms, the patients and every import.
    ASSERT_TRUE(LoginThroughTheWindow(kDemoManagerLogin));
    // The set is compared as a whole, so thirteen actions are expected and no fourteenth. std::set
    // sorts its members, which makes the order written here irrelevant.
    const std::set<std::string> manager = {
        "actFirmy", "actPacjenci", "actImportOsob", "actImportPacjentow", "actImportFirm",
        "actImportKodowTerytorialnych", "actKodyMiast", "actImportUbezpUE", "actKodySpecRozl", "actWyrMed",
        "actImportRuchuPrzychodni", "actImportProcedurPrzychodni", "actImportZlecenPrzychodni"};
    EXPECT_EQ(EnabledShown(), manager);
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-kierownik.png"));
    DriverOkien d;
    // The firms open docked; the patients stay to be opened, then are open once.
    ASSERT_TRUE(d.Click("Firmy", "QAbstractButton")) << Messages();
    // The window pointer is tested before it is used in the next line. The page control's current
    // page must be this very form, which shows that it was docked as a tab and not opened as a
    // window of its own.
    ASSERT_NE(window->FFirmy, nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FFirmy.data());
    // An action whose window is open is switched off, so the same window cannot be opened twice;
    // the patients' action stays on because its own window is still closed. The second click below
    // then turns that one off too.
    EXPECT_FALSE(Enabled("actFirmy"));
    EXPECT_TRUE(Enabled("actPacjenci"));
    ASSERT_TRUE(d.Click("Osoby fizyczne", "QAbstractButton")) << Messages();
    ASSERT_NE(window->FPacjenci, nullptr) << Messages();
    EXPECT_FALSE(Enabled("actPacjenci"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    // The manager's imports open: the EU insurers' wizard is shown modal.
    interaction->errors.clear();
    // Declared outside the callback because the callback only records what it saw; the comparison
    // follows once the modal window has closed and control is back here.
    QString title;
    // The answer to a modal window must be registered before the click that opens it: the click
    // does not return until the window has closed, so code placed after it would come too late.
    // The callback therefore also has to close the window, or the test would hang. The other modal
    // windows in these tests are driven the same way.
    qeltest::WhenModal([&](QWidget* w) {
        title = w->windowTitle();
        w->close();
    });
    ASSERT_TRUE(d.Menu({"System", "Import danych o ubezpieczycielach UE"}));
    EXPECT_EQ(title, QStringLiteral("Import danych o ubezpieczycielach UE"));
    // The list was emptied just before the wizard was opened, so an empty list here speaks for the
    // wizard alone and not for messages of earlier steps.
    EXPECT_EQ(interaction->errors, V{});
}

// Takes the table row by row: grants one right, logs in, checks the state, the action and the
// window, logs out, then takes the right away in two ways and checks the refusal. The rights are
// changed between sessions and each change is followed by a fresh login, so a result comes from
// the stored rows and not from a state left over from the previous login.
TEST_F(AdministratorTest, EveryUserStateFollowsItsRight)
{
    // The key is used in the DELETE below; a value of 0 would match no person, the old rights
    // would stay and the checks for a single state would fail for the wrong reason, hence the
    // ASSERT.
    const int manager = ManagerKey();
    ASSERT_GT(manager, 0);
    // Only the rights of the table below are held.
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(manager)});
    // One line of the table joins the right as it is stored (tab, right, kind, value) with what it
    // should cause in the program (state, action, window). Plain char pointers suffice, since the
    // table is filled from literals.
    struct Case {
        const char* state;
        const char* tab;
        const char* right;
        const char* kind;
        const char* value;   // the lowest wanted value
        const char* action;  // an action needing only this user state
        const char* window;  // its window
    };
    // A state may appear more than once when several actions depend on it, as IMPORTYROZNE does
    // with five. The state and the right can also differ in name: RAPORTYROZNE comes from the
    // right ROZNE on the tab RAPORTY. The first two rows are used again by index after the loop,
    // so new rows belong below them.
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
        {"IMPORTYROZNE", "ADMINISTRACYJNE", "IMPORTYROZNE", "L", "YES", "actImportOsob", "TimpOsoby"},
        {"IMPORTYROZNE", "ADMINISTRACYJNE", "IMPORTYROZNE", "L", "YES", "actImportPacjentow", "TimpPacjenci"},
        {"IMPORTYROZNE", "ADMINISTRACYJNE", "IMPORTYROZNE", "L", "YES", "actImportFirm", "TimpFirmy"},
        {"IMPORTYROZNE", "ADMINISTRACYJNE", "IMPORTYROZNE", "L", "YES", "actKodyMiast", "TimpKodyMiast"},
        {"PODMIANAFO", "ADMINISTRACYJNE", "PODMIANAFO", "L", "YES", "actPrzeniesienieDanychFirmyOsoby",
         "TdlgPodmianaFirmOsob"},
        {"RAPORTYROZNE", "RAPORTY", "ROZNE", "R", "SEEK", "actPrnRaportyRozne", "TprnRaportyRozne"},
    };
    // Turns a table row into a stored right. The value is passed separately from the row, so the
    // same helper can grant the wanted value, an unsuitable one or, with an empty string, none.
    auto grant = [&](const Case& c, const std::string& value) { GrantManagerOnly(c.kind, c.tab, c.right, value); };
    // Opening the window by name: a window bound to the right, as each of
    // these windows is.
    auto open = [&](const Case& c) -> std::string {
        StandIn(c.window, c.tab, c.right, c.kind);
        FormRef<TqelForm> form;
        // A refusal arrives as an exception, whose text is returned as the result. The helper thus
        // has three outcomes: the refusal's text, "otwarte", or "nie otwarte" when the call
        // returned without a form.
        try {
            FormOptions o;
            o.floating = true;
            ExecuteFormByName(c.window, form, o);
        } catch (const Error& e) {
            return e.what();
        }
        // Whether a form was made is remembered before the release, because afterwards the
        // reference can no longer answer that question.
        const bool opened = form != nullptr;
        ReleaseForm(form);
        return opened ? "otwarte" : "nie otwarte";
    };
    // The trace adds the state's name to each failure inside the loop; without it the shared lines
    // would not tell which right was being tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        grant(c, c.value);
        Login(kDemoManagerLogin);
        EXPECT_TRUE(window->ActionList()->GetUserState(c.state));
        // One right gives one state.
        for (const AdministratorUserState& s : AdministratorUserStates()) {
            // With one right stored, the other states must all be off. This catches a state that
            // reads the wrong tab or right, which a check of the wanted state alone would miss.
            // Rows that share a state are skipped by comparing the names, not the positions.
            if (std::string(s.state) != c.state) {
                EXPECT_FALSE(window->ActionList()->GetUserState(s.state)) << s.state;
            }
        }
        // Enabled reads what the action list last worked out, so the list is recomputed first;
        // otherwise the check could see the state from before the login.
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
            // For the kinds other than L the opening itself has to be refused as well, so a window
            // cannot be reached by its name when the menu entry is off. For kind L only the state
            // and the action are checked here.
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
    // The manager logs in with SYSTEM set to "YES", the right of the table's first row, and still
    // does not get ARCHIWUM, so that state does not follow from holding the system right.
    Login(kDemoManagerLogin);
    EXPECT_FALSE(window->ActionList()->GetUserState("ARCHIWUM"));
    Logout();
    // SYSDBA's password has to be set up before the login that uses it. The same call precedes the
    // SYSDBA logins of the other tests.
    SysdbaPassword();
    Login("SYSDBA");
    for (const AdministratorUserState& s : AdministratorUserStates())
        EXPECT_TRUE(window->ActionList()->GetUserState(s.state)) << s.state;
    Logout();
    // The states are read once more after the logout, when nobody is connected. Even those SYSDBA
    // held a moment ago must be off, so they are tied to the session and not kept in the list.
    for (const AdministratorUserState& s : AdministratorUserStates())
        EXPECT_FALSE(window->ActionList()->GetUserState(s.state)) << s.state;
}

// Follows the enabled state of actions through the opening and closing of windows rather than
// through rights: SYSDBA is used so that no missing right can switch an action off. The state is
// recomputed by hand before each check.
TEST_F(AdministratorTest, FormStatesFollowTheWindows)
{
    SysdbaPassword();
    StandIn("TfrmUzytkownicy");
    StandIn("TimpBazyLekow");
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    // "Osoby" is disabled while the users window is open.
    ASSERT_TRUE(d.Click("Osoby", "QAbstractButton")) << Messages();
    // The pointer is the evidence that the click opened the window; the disabled action checked
    // next would otherwise prove little.
    ASSERT_NE(window->FUzytkownicy, nullptr);
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(Enabled("actUzytkownicy"));
    // TryClose asks the window to close and reports whether it agreed. The events are then
    // processed and the states recomputed, and only after that is the action expected back.
    EXPECT_TRUE(window->FUzytkownicy->TryClose());
    QApplication::processEvents();
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(Enabled("actUzytkownicy"));
    // "Import baz leków" keeps the two other drug imports off until it closes.
    bool checked = false;
    // The states can be checked only while the import is on screen, so the assertions sit inside
    // the callback. The flag is read after the menu call, because a callback that never ran would
    // otherwise leave the test green without a single check.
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
    // The two other imports must come back once the modal window is gone. Together with the checks
    // inside the callback this shows that the block belongs to the open window and not to the
    // login.
    QApplication::processEvents();
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(Enabled("actPharmindex"));
    EXPECT_TRUE(Enabled("actProduktyMedyczne"));
    // The firms open leave the patients enabled.
    ASSERT_TRUE(d.Click("Firmy", "QAbstractButton")) << Messages();
    // The counterpart to the drug imports: an open firms window turns off its own action and
    // leaves the neighbouring one alone.
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(Enabled("actFirmy"));
    EXPECT_TRUE(Enabled("actPacjenci"));
}

// Checks the whole path of the forced change: the entry appears only when an interval is set, the
// command moves back the date of the last change for the users, and the next login asks for a new
// password. SYSDBA, stored under key 1, is left out of the change.
TEST_F(AdministratorTest, TheForcedPasswordChange)
{
    SysdbaPassword();
    // Both variables are set to 0 explicitly, so the starting point does not depend on what the
    // demo stores. The entry must then be hidden even from SYSDBA.
    SetVariable("Domyslne", "PowiadomZmHasla", "0");
    SetVariable("Domyslne", "WymuszZmHasla", "0");
    Login("SYSDBA");
    EXPECT_FALSE(window->Pokazana("actWymuszenieZmianyHasla"));
    Logout();
    // The interval is changed between two sessions, and the entry is looked for after the
    // following login.
    SetVariable("Domyslne", "WymuszZmHasla", "30");
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // SYSDBA's date is read before the command runs, so that it can be compared with the value
    // afterwards, whatever the demo holds.
    const Variant sysdbaBefore = Value("SELECT OSTATNIAZMHASLA FROM OSOBY WHERE KLUCZ = 1");
    EXPECT_TRUE(window->Pokazana("actWymuszenieZmianyHasla"));
    // Messages of the login are dropped here, so that the comparison below sees just what the
    // command itself reported.
    interaction->infos.clear();
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Wymuszenie zmiany haseł"})) << Messages();
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy wymusić zmianę hasła przez wszystkich użytkowników systemu ?"});
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{"Przy kolejnym logowaniu użytkownicy będą musieli zmienić hasło"});
    // With an interval of 30 days the date written is 390 days before today: the interval plus a
    // further 360 days. Each user is then well past the interval, whenever he last changed his
    // password.
    const TDateTime expected = Today() - 30 - 360;
    EXPECT_EQ(DataWymuszeniaZmianyHasla(Today(), 30), expected);
    // Two counts are compared: the users other than SYSDBA, and those of them who carry exactly
    // the expected date. They are equal only if no user was skipped.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T'").AsInteger(),
              Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T' AND OSTATNIAZMHASLA = ?",
                    {Variant::FromDateTime(expected)})
                  .AsInteger());
    // Guards the comparison above: with no users at all both counts would be 0 and equal, and
    // nothing would have been shown.
    EXPECT_GE(Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ > 1 AND CZYUZYTKOWNIK = 'T'").AsInteger(), 3);
    EXPECT_EQ(Value("SELECT OSTATNIAZMHASLA FROM OSOBY WHERE KLUCZ = 1").AsString(), sysdbaBefore.AsString());
    Logout();
    // The manager's next login asks for a new password.
    bool asked = false;
    // The question for a new password is answered by a function set on the window. It receives the
    // new password through its reference parameter and returns true to accept; the flag records
    // that it was called at all.
    window->AskNewPassword = [&](const std::string&, std::string& newPassword) {
        asked = true;
        // The new password is built from the current one with more characters added, which makes
        // it different from the old one.
        newPassword = password_ + "Nowe1";
        return true;
    };
    Login(kDemoManagerLogin);
    EXPECT_TRUE(asked);
}

// Uses up to three database connections against each other. While another connection holds the
// SYSTEM resource the window is refused, while the window is open a third connection is refused,
// and after closing the first one can take the lock again. In between, values typed on several
// tabs are saved and read back both from the database and from the running program.
TEST_F(AdministratorTest, TheSystemVariablesUnderTheSystemLock)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // Another attachment holds the system lock: the window is refused.
    Connection other(DemoOptions());
    other.Connect();
    // The lock is taken under a number that identifies its holder. The attachment's own number is
    // used, and the same number has to be given again to release it.
    const int otherId = AttachmentId(other);
    ASSERT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    DriverOkien d;
    interaction->errors.clear();
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"}));
    // The menu call returns normally although no window came up; the refusal shows solely in the
    // list of errors, which is why that list was emptied first.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kDaneSystemoweNiedostepne});
    // Without this release the program would be refused again below and the callback would have no
    // window to work on.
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
        // Each tab is shown once, so that its content is laid out before it is measured. The
        // captions gathered on the way are compared with the expected order after the window has
        // closed. The pictures are numbered from 1.
        for (int i = 0; i < pages->count(); ++i) {
            tabs.push_back(pages->tabText(i).toStdString());
            EXPECT_TRUE(m.Click(pages->tabText(i))) << tabs.back();
            EXPECT_EQ(qeltest::OffScreen(w), QStringList()) << tabs.back();
            EXPECT_TRUE(qeltest::SaveScreenshot(w, QStringLiteral("zmienne-systemu-%1.png").arg(i + 1)));
        }
        // While it is open the lock is held for this connection alone.
        Connection third(DemoOptions());
        // The lock is tested from the outside, by a connection that is neither the program's nor
        // the earlier one. The holder number is moved by 1000 so that it is not the number used
        // before. The attempt must fail, hence the negation.
        third.Connect();
        ownLockRefused = !ResourceAssign(third, 1, otherId + 1000, {"SYSTEM=1"});
        // The values are typed on three different tabs before a single save, so the save has to
        // gather changes from pages that are no longer in front.
        EXPECT_TRUE(m.Click("Systemy zewnętrzne"));
        EXPECT_TRUE(m.Type("Użytkownik ZUS", "zus-uzytkownik"));
        EXPECT_TRUE(m.Type("Hasło ZUS", "zus-tajne-haslo"));
        EXPECT_TRUE(m.Click("Instalacyjne"));
        EXPECT_TRUE(m.Type("Minimalna długość hasła", "9"));
        // The user scrolls down to a field below the page's fold.
        auto scrollTo = [w](const char* caption) {
            // A label scrolled out of sight still counts as visible for Qt, whereas one on a tab
            // that is not in front does not; the test for visibility therefore picks the label of
            // the current page. The margin of 80 pixels below and above leaves room for the field
            // next to the label.
            for (auto* area : w->findChildren<QScrollArea*>())
                for (auto* label : area->findChildren<QLabel*>())
                    if (label->text() == QString::fromUtf8(caption) && label->isVisible())
                        area->ensureWidgetVisible(label, 0, 80);
            QApplication::processEvents();
        };
        scrollTo("Typ e-WUŚ");
        // The choice is made by its caption, but a code is stored: this caption becomes "SWD", and
        // the drug base chosen below becomes "1", as the reads at the end show.
        EXPECT_TRUE(m.Choose("Typ e-WUŚ", "Świadczeniodawca"));
        EXPECT_TRUE(m.Click("Wskaźniki medyczne"));
        EXPECT_TRUE(m.Choose("Domyślny typ bazy leków dla recept", "KS-BLOZ"));
        // Closing with the changes waiting is refused; they stay.
        interaction->errors.clear();
        // Two ways of closing are tried one after the other, the Escape key and the window's own
        // close. Each adds the same message, which is why it is expected twice.
        EXPECT_TRUE(m.Key(Qt::Key_Escape));
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Dane w trakcie edycji", "Dane w trakcie edycji"}));
        EXPECT_TRUE(w->isVisible());
        // The save also ends the modal window: nothing else in this callback closes it, and the
        // menu call below returns only when it has gone.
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
        // The flag is set from the window's visibility and not from the key press, so it proves
        // that Escape really closed the window when nothing had been changed.
        closed = !w->isVisible();
        EXPECT_EQ(interaction->errors, std::vector<std::string>());
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ownLockRefused);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Instalacyjne", "Systemy zewnętrzne", "Wskaźniki medyczne",
                                              "Powiadomienia", "Adresy e-mail", "Formaty", "Zmienne tekstowo",
                                              "Słowniki"}));
    // The database text is read directly, past the program's own reading, because the question is
    // what is stored and not what the program shows.
    const std::string stored = Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString();
    EXPECT_EQ(stored.find("zus-tajne-haslo"), std::string::npos) << stored;
    const TQelParamList variables(stored);
    // The password must be absent as plain text and present in protected form. Either check alone
    // would not do: the first would also pass if nothing had been saved at all.
    EXPECT_TRUE(IsProtectedSecret(variables.ReadAsString("ZUS", "Haslo"))) << stored;
    EXPECT_EQ(variables.ReadAsString("ZUS", "Uzytkownik"), "zus-uzytkownik");
    EXPECT_EQ(variables.ReadAsInteger("Domyslne", "MinDlHasla"), 9);
    EXPECT_EQ(variables.ReadAsString("Firma", "EWUS_TYP"), "SWD");
    EXPECT_EQ(variables.ReadAsString("Domyslne", "TypBazyLekow"), "1");
    // The program reads it back in clear; the lock is free after closing.
    EXPECT_EQ(RevealSecret(variables.ReadAsString("ZUS", "Haslo"), "ZUS.Haslo", LoadSecretKey(window->IniFile())),
              "zus-tajne-haslo");
    // The running program must know the new value without a new login, so the save has to refresh
    // its variables as well as the database.
    EXPECT_EQ(window->Program().ProgramVariables().ReadAsInteger("Domyslne", "MinDlHasla"), 9);
    // The first connection can take the lock again, which it could not do if the closed window
    // still held it. It is released at once to leave nothing behind.
    EXPECT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});
}

// "Rozpoznania ICD-10" from the menu: the table replaced from a file after
// the question, then a row typed, saved and deleted, all through the window.
TEST_F(AdministratorTest, TheIcd10DictionaryWindow)
{
    const std::string plik = folder_ + "/icd10.xml";
    // The file has five node elements, of which four carry a code. The fifth is a mere wrapper
    // around the last "A01", which is why four rows are expected after the import. The brackets in
    // the first name are part of the data.
    std::ofstream(plik) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hcd><nodes>"
                           "<node code=\"A00-B99\"><name>Choroby [zakaźne]</name><nodes>"
                           "<node code=\"A00-A09\"><name>Jelitowe</name><nodes><node code=\"A01\"><name>P</name><nodes>"
                           "<node><nodes><node code=\"A01\"><name>Dur</name></node></nodes></node></nodes></node></nodes>"
                           "</node></nodes></node></nodes></hcd>\n";
    // The nodes above put the code under a depth-4 node without a code.
    const auto previous = TfrmICD10::WybierzPlik();
    // The file dialog is replaced by a function that returns the prepared path at once. The hook
    // is static and outlives this test, so the previous one was kept and is put back at the end.
    TfrmICD10::WybierzPlik() = [plik] { return plik; };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Rozpoznania ICD-10"})) << Messages();
    // The form is docked, so it is found as a child of the main window and not among the top-level
    // windows.
    auto* form = window->findChild<TfrmICD10*>();
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(qeltest::OffScreen(window.get()), QStringList());
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Import wykazu ICD-10"));
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy zastąpić cały słownik ICD-10 zawartością pliku ?"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Słownik ICD-10 odczytano"}) << Messages();
    // The import replaces the table rather than adding to it, so the count equals the rows of the
    // file, whatever the demo held before.
    EXPECT_EQ(4, Value("SELECT COUNT(*) FROM ICD_10").AsInteger());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-icd10.png"));
    // A new row from the current one's codes (the code searched for); without
    // a name it is refused and what was typed stays.
    // A column title opens the column dialog.
    QString kolumny;
    // The answer for the column dialog is set up here, well ahead of the click on the header that
    // opens it further down.
    qeltest::WhenModal([&](QWidget* w) {
        kolumny = w->windowTitle();
        w->close();
    });
    {
        auto* grid = form->findChild<QTableView*>("grdICD10");
        ASSERT_NE(grid, nullptr);
        QHeaderView* header = grid->horizontalHeader();
        // The column is looked for by its title, since its position may change. The value -1
        // stands for "not found" and stops the test before a click is aimed at a wrong place.
        int section = -1;
        for (int i = 0; i < header->count(); ++i)
            if (header->model()->headerData(i, Qt::Horizontal).toString() == QStringLiteral("Nazwa rozpoznania"))
                section = i;
        ASSERT_GE(section, 0);
        // The click goes to the middle of the section. sectionViewportPosition takes scrolling
        // into account: a section that starts at 120 and is 200 wide is hit at 320 less 100, that
        // is 220.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        // The event is sent to the header's viewport, because in Qt's item views that child widget
        // is the one that receives the mouse.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(kolumny, QStringLiteral("Obsługa kolumny grida"));
    // "Szukaj" through the tree look-up: the code typed and taken.
    auto wyszukaj = [&d](const char* kod) {
        QString tytul;
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien m(w);
            tytul = w->windowTitle();
            // Return takes the typed code and closes the look-up. If either step fails the dialog
            // is closed by hand, so that a failure shows as a failed check and not as a test that
            // hangs.
            if (!m.Type("Kod", QString::fromUtf8(kod)) || !m.Key(Qt::Key_Return))
                w->close();
        });
        EXPECT_TRUE(d.Click("Szukaj"));
        EXPECT_EQ(tytul, QStringLiteral("Wybór rozpoznania ICD-10"));
    };
    wyszukaj("A01");
    EXPECT_EQ(d.Text("ICD-10"), QStringLiteral("A01"));
    ASSERT_TRUE(d.Click("Nowe"));
    // Only the extension is typed: the code itself comes from the row that was current when "Nowe"
    // was pressed, as the stored row with code A01 and extension 7 shows later.
    ASSERT_TRUE(d.Type("Rozszerzenie", "7"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz"));
    // The refused save must not clear the row. That is shown by the next steps, which add just the
    // name and still end with the extension typed before.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak nazwy"});
    ASSERT_TRUE(d.Type("Nazwa", "Dur siódmy"));
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ("Dur siódmy",
              Value("SELECT ETYKIETA FROM ICD_10 WHERE KOD = 'A01' AND KOD4 = '7'").AsString());
    // The search by code and the deletion after its question.
    wyszukaj("A01.7");
    // The code and the extension are joined by a dot for the search: "A01.7" leads to the row with
    // code A01 and extension 7. Seeing 7 in the field makes sure that the deletion below hits the
    // new row and not the imported A01.
    EXPECT_EQ(d.Text("Rozszerzenie"), QStringLiteral("7"));
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć rozpoznanie (rozdział, ...) ?"});
    // Four imported rows, one added and one deleted leave four again. The second count shows that
    // it was the right one that went.
    EXPECT_EQ(4, Value("SELECT COUNT(*) FROM ICD_10").AsInteger());
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM ICD_10 WHERE KOD4 = '7'").AsInteger());
    TfrmICD10::WybierzPlik() = previous;
}

// "Import wykazu procedur ICD-9" opened by its name: the file chosen, its
// version shown, the import confirmed and counted.
TEST_F(AdministratorTest, TheIcd9ImportDialog)
{
    const std::string plik = folder_ + "/icd9.xml";
    // The edition sits on the root element and the two positions differ in their status, "A" and
    // "N". Both are counted as read and as saved below, so the status does not filter the rows.
    std::ofstream(plik) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat edycja=\"900\">\n"
                           "<pozycja_slownika kod=\"89.951\" nazwa=\"Porada z wykazu\" status=\"A\"/>\n"
                           "<pozycja_slownika kod=\"89.952\" nazwa=\"Druga porada\" status=\"N\"/>\n"
                           "</komunikat>\n";
    const auto previous = TimpICD9::WybierzPlik();
    TimpICD9::WybierzPlik() = [plik] { return plik; };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    std::string wersja, odczytano, zapisano;
    // Starts as false while true is expected, so the check also fails if the callback never runs.
    bool importDisabledBefore = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import wykazu procedur ICD-9"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // Click reports false when the button cannot be pressed. Here that is the wanted result:
        // before a file is chosen there is nothing to import.
        importDisabledBefore = !m.Click("Importuj");
        EXPECT_TRUE(m.Click("Plik danych"));
        // The edition appears in its field once the file has been chosen, before the import is
        // started, so the user can see which version he is about to load.
        wersja = w->findChild<QLineEdit*>("edWersja")->text().toStdString();
        EXPECT_TRUE(m.Click("Importuj")) << Messages();
        // The counters are read from the labels while the dialog still exists; after "Zamknij" the
        // widgets may be gone, so the texts are copied out.
        odczytano = w->findChild<QLabel*>("lblOdczytano")->text().toStdString();
        zapisano = w->findChild<QLabel*>("lblZapisano")->text().toStdString();
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "import-icd9.png"));
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    interaction->questions.clear();
    // The dialog is opened through its registered name and not through a menu. The call returns
    // after the dialog has closed.
    ExecuteDialogByName("TimpICD9", {});
    EXPECT_TRUE(importDisabledBefore);
    EXPECT_EQ("900", wersja);
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy importować plik z wykazem procedur"});
    EXPECT_EQ("Odczytano 2", odczytano);
    EXPECT_EQ("Zapisano 2", zapisano);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The four columns are joined by bars so that one comparison covers them. The row with status
    // "A" ends up active and marked for the NFZ, and it carries the edition of the file, 900.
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
    // Linking a unit needs a current procedure. Without one the button must refuse the click,
    // although the tab itself can be opened.
    EXPECT_FALSE(d.Click("Dołącz zakład wykonujący"));
    ASSERT_TRUE(d.Click("Nowa")) << Messages();
    // The label stands for three fields in a row; the text typed goes to the procedure's code, as
    // the query by MKPM below confirms.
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
    // The query is kept as text because it is built once from several pieces. TRIM removes the
    // padding of the symbol; without it the comparison could fail on trailing blanks.
    const std::string wiersz = "SELECT TRIM(SYMBOL) || '|' || NAZWA || '|' || NFZ || '|' || AKTYWNA || '|' || GLOWNA || "
                               "'|' || INTERNET FROM PROCEDURY WHERE MKPM = '99.991'";
    // The ticks are stored as letters, and not the same one throughout: the first two become T,
    // while "Główna" becomes G. The choice "Ankieta" is stored as A.
    EXPECT_EQ("PRB1|Próba procedury|T|T|G|A", Value(wiersz).AsString());
    // Cleared, then found again through the look-up.
    ASSERT_TRUE(d.Click("Wyczyść"));
    // The field must be empty before the look-up, otherwise the text found afterwards could simply
    // be what was typed earlier.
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
    // The same answer serves two attempts, so it is a named function. It has to be registered anew
    // before each click, because an answer is good for one modal window.
    auto wybierzJednostke = [](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór jednostki organizacyjnej"));
        EXPECT_TRUE(m.ClickCell("Nazwa jednostki organizacyjnej", QStringLiteral("Pracownia hematologii")));
        EXPECT_TRUE(m.Click("Pobierz"));
    };
    qeltest::WhenModal(wybierzJednostke);
    ASSERT_TRUE(d.Click("Dołącz zakład wykonujący")) << Messages();
    // LIST joins the names of the linked units with a semicolon. One link gives the bare name, a
    // double link would give the name twice, and no link gives NULL, which is what the check after
    // the unlinking relies on.
    const std::string linki = "SELECT LIST(Z.NAZWA, ';') FROM PROCEDURYZAKLADU PZ JOIN ZAKLADY Z ON Z.KLUCZ = PZ.ZAKLAD "
                              "JOIN PROCEDURY P ON P.KLUCZ = PZ.PROCEDURA WHERE P.MKPM = '99.991'";
    EXPECT_EQ("Pracownia hematologii", Value(linki).AsString()) << Messages();
    // The linked unit's row is made current here. The unlink button further down works on the
    // current row, so this click matters beyond the check itself.
    EXPECT_TRUE(d.ClickCell("Nazwa jednostki", QStringLiteral("Pracownia hematologii")));
    interaction->errors.clear();
    qeltest::WhenModal(wybierzJednostke);
    ASSERT_TRUE(d.Click("Dołącz zakład wykonujący"));
    // The refusal comes after the choice in the look-up. The query in the next line shows that the
    // second attempt left no second link behind.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Zakład występuje w wykazie jednostek kierujących"});
    EXPECT_EQ("Pracownia hematologii", Value(linki).AsString());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-procedury-jednostki.png"));
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Odłącz zakład wykonujący"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć zakład z wykazu wykonawców procedury ?"});
    // NULL and not an empty string: LIST over no rows has no value.
    EXPECT_TRUE(Value(linki).IsNull());
    // Deleted after its question; then the import opens from the window.
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć procedurę z systemu ?"});
    // The question alone proves nothing about the outcome, so the table is asked whether the row
    // is really gone.
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM PROCEDURY WHERE MKPM = '99.991'").AsInteger());
    QString tytul;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        // The import dialog is opened just to show that it can be reached from here; it is closed
        // at once without a file.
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
    // The procedure with the smallest key is taken, so the test depends on the demo having some
    // procedure and not on a particular one. Its name is read up front, to be compared with what
    // the window shows.
    const auto klucz = Value("SELECT MIN(KLUCZ) FROM PROCEDURY").AsInteger();
    const std::string nazwa = Value("SELECT TRIM(NAZWA) FROM PROCEDURY WHERE KLUCZ = ?", {Variant(klucz)}).AsString();
    ASSERT_GT(klucz, 0);
    std::map<std::string, bool> dostepne;
    QString pokazana;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        pokazana = m.Text("Nazwa procedury");
        // A button that is missing and one that is disabled count the same, since the user can
        // press neither. The results go into a map under the caption and are compared as a whole
        // after the window has closed.
        auto sprawdz = [&](std::initializer_list<const char*> przyciski) {
            for (const char* c : przyciski) {
                QWidget* b = m.Find(QString::fromUtf8(c));
                dostepne[c] = b && b->isEnabled();
            }
        };
        sprawdz({"Nowa", "Szukaj", "Usuń", "Wyczyść", "Import procedur"});
        EXPECT_TRUE(m.Click("Jednostki wykonujące"));
        // The unit button is on another tab, so that tab is brought to the front before the button
        // is examined; the next click goes back to the general data.
        sprawdz({"Dołącz zakład wykonujący"});
        EXPECT_TRUE(m.Click("Dane ogólne"));
        EXPECT_TRUE(m.Type("Stara nazwa", "Nazwa dawna"));
        // Editing the given procedure has to work although the other commands are off. "Zapisz"
        // stores the change and "OK" then closes the window.
        EXPECT_TRUE(m.Click("Zapisz"));
        EXPECT_TRUE(m.Click("OK"));
    });
    FormRef<TqelForm> okno;
    FormOptions o;
    // Modal, so that the call returns after the user has finished, and released on closing, so
    // that no form is left for a later test to find.
    o.modal = true;
    o.releaseAfterClose = true;
    // The key travels as the window's argument. It was read as a wide integer and is narrowed to
    // int for the argument.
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
// until "Zapisz zmiany" (a cancel stores nothing); "Pokaż hasło" ticked
// shows the clear password, unticked masks it; the SMS gateway's fields follow the provider.
TEST_F(AdministratorTest, TheCertificatesAreStoredAtTheSave)
{
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    // The length of 17 is given explicitly because the bytes contain a zero: the constructor
    // without it would stop after "JPK". Three letters, three single bytes, a blank and ten
    // letters make 17. The blank also ends the hexadecimal escape before it.
    const std::string jpk = std::string("JPK\0\x01\xff certyfikat", 17);
    const std::string xsl = "<xsl:stylesheet version=\"1.0\"/>";
    // Binary mode keeps the bytes as they are. In text mode some platforms change line ends, and
    // the later comparisons with the stored values are exact.
    std::ofstream(folder_ + "/p1.pem", std::ios::binary) << pem;
    std::ofstream(folder_ + "/jpk.cer", std::ios::binary) << jpk;
    std::ofstream(folder_ + "/p1.xsl", std::ios::binary) << xsl;
    std::string plik;
    const auto previous = TfrmZmienneSystemu::WybierzPlikCertyfikatu();
    const auto previousXsl = TfrmZmienneSystemu::WybierzArkuszStylow();
    // The hook returns whatever the variable holds at the moment of the click, which lets one hook
    // deliver a different file for each certificate button.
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
        // After loading, a certificate can be removed, so the delete buttons must be there. That
        // the database still holds nothing is checked a few lines later.
        EXPECT_NE(m.Find("Usuń certyfikat P1"), nullptr);
        EXPECT_NE(m.Find("Usuń certyfikat JPK"), nullptr);
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "zmienne-systemu-certyfikaty.png"));
        // Each column is wrapped in COALESCE because joining with NULL gives NULL in SQL; this way
        // one filled column would show up in the text, and an empty text means that all three are
        // still empty.
        przedZapisem = Value("SELECT COALESCE(P1_CERT_P1, '') || COALESCE(P1_HASLO, '') || "
                             "COALESCE(P1_TNAZWAPLIKU, '') FROM SYSTEMU_DANE")
                           .AsString();
        // "Pokaż hasło" beside the certificate's password, ticked and
        // unticked again.
        auto* haslo = qobject_cast<QLineEdit*>(m.Find("Hasło certyfikatu"));
        ASSERT_NE(haslo, nullptr);
        EXPECT_TRUE(m.ClickBeside("Hasło certyfikatu", "Pokaż hasło"));
        // Two conditions are folded into one string: the text counts only while the field shows it
        // in clear, otherwise the string stays empty. The placeholder is put in front, so a
        // placeholder still present would spoil the comparison as well.
        pokazane = haslo->echoMode() == QLineEdit::Normal ? haslo->placeholderText() + haslo->text() : QString();
        EXPECT_TRUE(m.ClickBeside("Hasło certyfikatu", "Pokaż hasło"));
        poPuszczeniu = haslo->echoMode() == QLineEdit::Password ? QStringLiteral("ukryte") : QStringLiteral("jawne");
        // The SMS gateway's fields of each provider.
        EXPECT_TRUE(m.Click("Powiadomienia"));
        // Find gives null for a field that is not shown, so the map records for each caption
        // whether the user can see it. Filling a map passed in lets the same helper serve both
        // providers.
        auto widoczne = [&m](std::map<std::string, bool>& out) {
            for (const char* c : {"Użytkownik", "Szyfrowanie SSL", "Certyfikat własny", "Identyfikator",
                                  "Wysyłaj polskie znaki diaktryczne"})
                out[c] = m.Find(QString::fromUtf8(c)) != nullptr;
        };
        EXPECT_TRUE(m.Choose("Dostawca", "Polkomtel Multiinfo"));
        widoczne(plus);
        EXPECT_TRUE(m.Choose("Dostawca", "Do pliku CSV"));
        widoczne(csv);
        // The first provider is chosen again before the save, so the stored value "PLUS" belongs
        // to the last choice and not to the CSV file tried in between.
        EXPECT_TRUE(m.Choose("Dostawca", "Polkomtel Multiinfo"));
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    // This was read before the save: the two certificates and the style sheet were already loaded
    // in the window, yet the columns were still empty.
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
    // The certificate and its password are both protected, each under the name of its own column,
    // and the names have to match when they are revealed below.
    EXPECT_TRUE(IsProtectedSecret(cert));
    EXPECT_TRUE(IsProtectedSecret(haslo));
    EXPECT_EQ(RevealSecret(cert, "SYSTEMU_DANE.P1_CERT_P1", key), pem);
    EXPECT_EQ(RevealSecret(haslo, "SYSTEMU_DANE.P1_HASLO", key), "tajne-p1");
    // This certificate is compared byte for byte with the file, so it is stored as it is, without
    // protection, and the zero byte inside has survived the way into the database and back.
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
        // With the certificate marked for removal the button changes back to loading. This is the
        // window's state alone; the stored value is read again after the cancel and must be
        // unchanged.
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
    // The first firm other than the one just inserted becomes both the owner and the tax office.
    // The inserted key is excluded, so the branch chosen later is certainly a different firm.
    const auto wlasciciel = Value("SELECT KLUCZ FROM FIRMY WHERE KLUCZ <> 9901 ORDER BY KLUCZ").AsInteger();
    SetVariable("Firma", "Klucz", std::to_string(wlasciciel));
    SetVariable("Firma", "UrzadSkarbowy", std::to_string(wlasciciel));
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    QString oddzial;
    // Each flag starts with the opposite of what is expected, so a callback that did not run
    // cannot pass the checks.
    bool czyszczenieWlasciciela = true, czyszczenieUrzedu = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        auto* firma = qobject_cast<TQelButtonedEdit*>(m.Find("Właściciel programu"));
        auto* urzad = qobject_cast<TQelButtonedEdit*>(m.Find("Urząd skarbowy"));
        // Two controls carry the label "Oddział NFZ": this firm field and the list of branch codes
        // used below. The class name tells them apart; without it the search could return the
        // other one.
        auto* nfz = qobject_cast<TQelButtonedEdit*>(m.Find("Oddział NFZ", nullptr, "qel::TQelButtonedEdit"));
        ASSERT_NE(firma, nullptr);
        ASSERT_NE(urzad, nullptr);
        ASSERT_NE(nfz, nullptr);
        EXPECT_FALSE(firma->text().isEmpty());
        czyszczenieWlasciciela = firma->RightButtonVisible();
        czyszczenieUrzedu = urzad->RightButtonVisible();
        // No branch is set yet, so there is nothing to clear and no button for it. After the
        // choice the button must be there.
        EXPECT_FALSE(nfz->RightButtonVisible());
        // A modal window over a modal window: the answer for the look-up is registered from within
        // the callback of the outer one, just before the click that opens it.
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien l(look);
            EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór firmy"));
            EXPECT_TRUE(l.ClickCell("Nazwa firmy", QStringLiteral("Oddział Wojewódzki NFZ")));
            EXPECT_TRUE(l.Click("Pobierz"));
        });
        // The left button of the field opens the look-up and the right one clears the field.
        // LeftClick returns after the look-up has closed, so the text can be read in the next
        // line.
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
    // The field shows the firm as name, postal code, town, street and house number, put together
    // from the columns inserted at the start.
    EXPECT_EQ(oddzial.toStdString(), "Oddział Wojewódzki NFZ, 00-001 Warszawa Grójecka 186");
    const TQelParamList variables(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(variables.ReadAsString("Firma", "OddzialNFZ"), "9901");
    // A cleared firm leaves no key behind, rather than a key with an empty value. The branch is
    // stored by its key 9901, while the owner still has the value set at the start.
    EXPECT_FALSE(variables.IsKey("Firma", "UrzadSkarbowy"));
    EXPECT_EQ(variables.ReadAsInteger("Firma", "Klucz"), wlasciciel);
    EXPECT_EQ(variables.ReadAsString("Domyslne", "KCh"), "07");
}

// "Podmioty finansowe": a firm made a financial entity through the firm
// look-up and listed with its plan of accounts and registers, stored only by
// "Zapisz zmiany" (dropped by "Anuluj zmiany") with the next key; its
// deletion asked, refused while a unit hangs on it, and stored at the save.
TEST_F(AdministratorTest, TheFinancialEntitiesOfTheSystemVariables)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC, AKTYWNA, UTWORZYL, UTWORZONO) VALUES (9902, "
         "'Wspólnota Lipowa', 'Kraków', 'T', 1, CURRENT_TIMESTAMP)");
    // The highest key is read before anything is added, and COALESCE gives 0 for an empty table,
    // so the first entity would get key 1.
    const auto najwyzszy = Value("SELECT COALESCE(MAX(KLUCZ), 0) FROM PODMIOTY_FINANSOWE").AsInteger();
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    auto wierszLipowej = [](QWidget* w) {
        std::vector<std::string> out;
        // A missing grid or a missing row gives an empty list, so the helper never dereferences a
        // null grid. The row is found by the start of its first cell because the town follows the
        // name there.
        auto* grid = w->findChild<QTableWidget*>("grdPodmiotyFinansowe");
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().startsWith(QStringLiteral("Wspólnota Lipowa")))
                for (int c = 0; c < grid->columnCount(); ++c)
                    out.push_back(grid->item(r, c)->text().toStdString());
        return out;
    };
    // Adding always goes through the firm look-up, whose answer is set up before the button is
    // pressed. The driver of the outer window is passed in because each opening has its own.
    auto dodaj = [&](DriverOkien& m) {
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien l(look);
            EXPECT_TRUE(l.ClickCell("Nazwa firmy", QStringLiteral("Wspólnota Lipowa")));
            EXPECT_TRUE(l.Click("Pobierz"));
        });
        EXPECT_TRUE(m.Click("Dodaj podmiot finansowy")) << Messages();
    };
    const std::vector<std::string> lipowa{"Wspólnota Lipowa, Kraków", "Brak planu kont",
                                          "Brak rejestrów rozrachunkowych"};
    // Added, then cancelled: nothing is stored.
    std::vector<std::string> wiersz;
    // -1 cannot come from a COUNT, so the later comparison with 0 fails if the callback did not
    // run.
    std::int64_t przedZapisem = -1;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        dodaj(m);
        wiersz = wierszLipowej(w);
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // The row is already listed in the window while the table holds none; the list is thus a
        // draft that the save turns into rows.
        przedZapisem = Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger();
        EXPECT_TRUE(m.Click("Anuluj zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(wiersz, lipowa);
    EXPECT_EQ(przedZapisem, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger(), 0);
    // Added again and saved: the next key.
    std::vector<std::string> poOtwarciu{"-"};
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        // Read on opening, before adding again: the entity dropped by the cancel must not come
        // back. The variable starts with a dash, so an empty list here is a real result.
        poOtwarciu = wierszLipowej(w);
        dodaj(m);
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(poOtwarciu, std::vector<std::string>());
    // The cancelled attempt has not used up a key: the entity gets the number directly after the
    // highest one found at the start.
    EXPECT_EQ(Value("SELECT KLUCZ FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger(), najwyzszy + 1);
    // A unit of the entity stands in the way of its deletion; without it the
    // row goes from the list at once and from the database at the save.
    const auto podmiot = najwyzszy + 1;
    // Any unit will do as the obstacle, so the one with the smallest key is attached to the
    // entity.
    Exec("UPDATE ZAKLADY SET PODMIOT_FINANSOWY = ? WHERE KLUCZ = (SELECT MIN(KLUCZ) FROM ZAKLADY)",
         {Variant(podmiot)});
    std::vector<std::string> odmowy, pytania, poUsunieciu{"-"};
    std::int64_t przedZapisemUsuniecia = -1;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(wierszLipowej(w), lipowa);
        EXPECT_TRUE(m.ClickCell("Firma", QStringLiteral("Wspólnota Lipowa, Kraków")));
        interaction->errors.clear();
        interaction->questions.clear();
        // The question comes first and the check for attached units after it, since the answer
        // alone does not lead to the deletion. That is why the same question is recorded twice
        // below, once for the refused attempt and once for the successful one.
        EXPECT_TRUE(m.Click("Usuń podmiot finansowy"));
        odmowy = interaction->errors;
        EXPECT_EQ(wierszLipowej(w), lipowa);
        // The obstacle is removed from the test's side while the window stays open, so the second
        // attempt has to look at the units afresh instead of remembering the refusal.
        Exec("UPDATE ZAKLADY SET PODMIOT_FINANSOWY = NULL WHERE PODMIOT_FINANSOWY = ?", {Variant(podmiot)});
        EXPECT_TRUE(m.Click("Usuń podmiot finansowy"));
        pytania = interaction->questions;
        poUsunieciu = wierszLipowej(w);
        // One row is still stored although the list no longer shows it; the deletion, too, waits
        // for the save.
        przedZapisemUsuniecia = Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger();
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(odmowy, std::vector<std::string>{"Do podmiotu podłączone są ośrodki kosztów"});
    EXPECT_EQ(pytania, (std::vector<std::string>{"Czy usunąć podmiot finansowy ?", "Czy usunąć podmiot finansowy ?"}));
    EXPECT_EQ(poUsunieciu, std::vector<std::string>());
    EXPECT_EQ(przedZapisemUsuniecia, 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PODMIOTY_FINANSOWE WHERE FIRMA = 9902").AsInteger(), 0);
}

// "Grafika i logo": refused while another attachment holds the system
// lock; a picture row typed, loaded, refused without a name, saved; a new
// row cancelled; a renamed text file refused; a kind-less row shown as a
// bitmap; "Do pliku" preset by kind over an existing file; the logo stored
// at once and removed after its question.
TEST_F(AdministratorTest, TheGraphicsDictionaryUnderTheSystemLock)
{
    // Makes a small single-coloured picture in memory in the format asked for. The result is kept
    // as a string of bytes, which may contain zeros, and the same bytes are later compared with
    // what the database and the saved file hold.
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
    // Four files with different parts: a genuine bitmap, a genuine JPEG, plain text under a .jpg
    // name, and an existing target that forces the question about overwriting.
    const std::string plikBmp = zapisz("pieczatka.bmp", bmp), plikJpeg = zapisz("logo.jpg", jpeg),
                      plikTekst = zapisz("notatka.jpg", "To jest tekst, nie obraz"), cel = zapisz("cel.bmp", "stary");
    Exec("DELETE FROM RYSUNKI");
    // The row has no kind, as TYPRYSUNKU is left out. It is the single row, so it is current when
    // the window opens.
    Exec("INSERT INTO RYSUNKI (IDENT, NAZWA, RYSUNEK) VALUES ('A', 'Bez typu', ?)", {Variant::FromBlob(bmp)});
    std::string wybrany;
    const auto previousOpen = TfrmRysunki::WybierzPlikGrafiki();
    const auto previousSave = TfrmRysunki::WybierzPlikDoZapisu();
    TfrmRysunki::WybierzPlikGrafiki() = [&wybrany] { return wybrany; };
    std::vector<std::string> filtry;
    // Instead of asking for a name, the hook notes which filter and extension the window proposed
    // and returns the same target each time, so the second save has to overwrite the first.
    TfrmRysunki::WybierzPlikDoZapisu() = [&](const QString& filtr, const QString& rozszerzenie) {
        filtry.push_back((filtr + "|" + rozszerzenie).toStdString());
        return cel;
    };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    Connection other(DemoOptions());
    other.Connect();
    const int otherId = AttachmentId(other);
    // The lock is taken before the first attempt to open the window and given back after the
    // refusal; the real work of the test needs it free.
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
        // The picture is loaded into a row that still has no name. The save is refused, and the
        // identifier is checked afterwards to show that the typed data stayed.
        EXPECT_TRUE(m.Click("Pobierz grafikę"));
        EXPECT_TRUE(m.Click("Zapisz"));
        // The errors are gathered in one list because the log is emptied between the steps. In the
        // end it must hold two entries, in the order in which they were caused.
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
        // The attempt comes from a third connection with a number of its own, so its failure means
        // that the window holds the lock.
        lockHeld = !ResourceAssign(third, 1, otherId + 1000, {"SYSTEM=1"});
        // The logo: stored at once, then removed after its question.
        EXPECT_TRUE(m.Click("Logo"));
        wybrany = plikJpeg;
        EXPECT_TRUE(m.Click("Pobierz grafikę"));
        // No "Zapisz" was pressed, yet the database already has the logo. The logo thus behaves
        // differently from the rows of the dictionary, which wait for their save.
        EXPECT_EQ(Value("SELECT TYPLOGO FROM SYSTEMU_DANE").AsString(), "G");
        EXPECT_EQ(Value("SELECT LOGO FROM SYSTEMU_DANE").AsString(), jpeg);
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-grafika-logo.png"));
        // The second save to a file: now the logo is exported, and the window should propose the
        // JPEG filter and not that of the bitmap.
        EXPECT_TRUE(m.Click("Do pliku"));
        interaction->questions.clear();
        EXPECT_TRUE(m.Click("Wyczyść"));
        EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć logo z systemu ?"});
        EXPECT_TRUE(Value("SELECT LOGO FROM SYSTEMU_DANE").IsNull());
        // The logo is loaded once more after its removal, so the test ends with a stored logo and
        // also shows that the page still works after clearing.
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
    // The target held the old text, then the bitmap and finally the logo. Equality with the JPEG's
    // bytes shows that the last save replaced the content completely.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), jpeg);
    // The inner query sorts the rows before LIST joins them. The cancelled row is missing, the row
    // without a kind still has none, and the saved bitmap has received the kind B.
    EXPECT_EQ(Value("SELECT LIST(IDENT || ':' || NAZWA || ':' || COALESCE(TYPRYSUNKU, '-'), ',') FROM "
                    "(SELECT * FROM RYSUNKI ORDER BY IDENT)").AsString(),
              "A:Bez typu:-,PIECZ:Pieczątka:B");
    EXPECT_EQ(Value("SELECT RYSUNEK FROM RYSUNKI WHERE IDENT = 'PIECZ'").AsString(), bmp);
    EXPECT_EQ(Value("SELECT TYPLOGO FROM SYSTEMU_DANE").AsString(), "G");
    // Free again after closing.
    EXPECT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});
}

// "Pozostałe słowniki medyczne" and "Słowniki różne": refused while another
// attachment holds the system lock; a bank typed into its grid, a wrong
// account refused and kept in edit, closing refused while editing, the
// default account chosen and everything stored at "Zapisz".
TEST_F(AdministratorTest, TheSystemDictionariesUnderTheSystemLock)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    Connection other(DemoOptions());
    other.Connect();
    const int otherId = AttachmentId(other);
    ASSERT_TRUE(ResourceAssign(other, 1, otherId, {"SYSTEM=1"}));
    DriverOkien d;
    interaction->errors.clear();
    ASSERT_TRUE(d.Menu({"Słowniki", "Pozostałe słowniki medyczne"}));
    ASSERT_TRUE(d.Menu({"Słowniki", "Słowniki różne"}));
    // Two windows were tried while the lock was held, and each left one message, so the same text
    // is expected twice.
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{kSlownikiNiedostepne, kSlownikiNiedostepne}));
    ResourceRelease(other, 1, otherId, {"SYSTEM=1"});

    // The bank accounts start empty here: the entries below are the only ones.
    {
        // The section is emptied through the parameter list and the whole text is written back, so
        // the other sections stay in place.
        TQelParamList bezKont(Value("SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
        bezKont.GetSection("Banki").Clear();
        Exec("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(bezKont.GetParamText())});
    }
    // A copy of the stored lists before the windows are used. It serves as the base of the
    // comparison at the end, so it has to be taken after the bank section was emptied.
    const std::string wykazy = Value("SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString();
    std::vector<std::string> tabs;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Pozostałe słowniki medyczne"));
        auto* pages = w->findChild<QTabWidget*>("pcSlowniki");
        ASSERT_NE(pages, nullptr);
        for (int i = 0; i < pages->count(); ++i) {
            tabs.push_back(pages->tabText(i).toStdString());
            // Each tab is brought to the front before it is measured, as a page not shown is not
            // laid out for the screen.
            EXPECT_TRUE(m.Click(pages->tabText(i))) << tabs.back();
            EXPECT_EQ(qeltest::OffScreen(w), QStringList()) << tabs.back();
        }
        EXPECT_TRUE(m.Click("Oddziały NFZ"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-slowniki-medyczne.png"));
        w->close();
    });
    ASSERT_TRUE(d.Menu({"Słowniki", "Pozostałe słowniki medyczne"})) << Messages();
    EXPECT_EQ(tabs, (std::vector<std::string>{"Oddziały NFZ", "Wizyty w gabinecie", "Specjalności medyczne",
                                              "Dokumenty / Aparatura", "Próbki laboratorium", "Zestawy edycyjne",
                                              "Diety / godz pod. leków", "Pobyty szpitalne"}));

    std::vector<std::string> errors, deleteQuestions;
    bool stillOpen = false;
    int rowsDeleted = -1, rowsCancelled = -1;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Słowniki różne"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // An entry typed as the user does: a click into the list, Insert
        // for a new row, the account, Tab to the name, Return to hand the
        // cell over and Return again to post the entry.
        auto wpisz = [&](const char* konto, const char* nazwa) {
            EXPECT_TRUE(m.ClickBelowRows("Konto"));
            EXPECT_TRUE(m.Key(Qt::Key_Insert));
            EXPECT_TRUE(m.Keys(QString::fromUtf8(konto)));
            EXPECT_TRUE(m.Key(Qt::Key_Tab));
            EXPECT_TRUE(m.Keys(QString::fromUtf8(nazwa)));
            EXPECT_TRUE(m.Key(Qt::Key_Return));
            EXPECT_TRUE(m.Key(Qt::Key_Return));
        };
        interaction->errors.clear();
        // This number differs from the accepted one further down in its last digit alone, 5
        // against 4, so it is refused for its content and not for its length.
        wpisz("61109010140000071219812875", "Bank Zly");
        errors = interaction->errors;
        // Closing is refused while the entry waits.
        interaction->errors.clear();
        // The refused row is still being edited, and therefore the window must not close. Whether
        // it is still visible is noted for the check after the modal run.
        w->close();
        QApplication::processEvents();
        stillOpen = w->isVisible();
        errors.insert(errors.end(), interaction->errors.begin(), interaction->errors.end());
        // Drops the wrong entry; after that the list is empty again and the correct one can be
        // typed in the same way.
        EXPECT_TRUE(m.Click("Anuluj"));
        wpisz("61109010140000071219812874", "Bank Testowy");
        // The list of default accounts offers each entry as number, equals sign and name. The new
        // entry is already there before it has been saved.
        EXPECT_TRUE(m.Choose("Domyślnie", "61109010140000071219812874=Bank Testowy"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-slowniki-rozne.png"));
        EXPECT_TRUE(m.Click("Zapisz"));
        // Ctrl+Delete asks before the entry goes; "Anuluj" brings it back.
        interaction->questions.clear();
        EXPECT_TRUE(m.ClickCell("Konto", 0));
        EXPECT_TRUE(m.Key(Qt::Key_Delete, Qt::ControlModifier));
        deleteQuestions = interaction->questions;
        auto* banki = w->findChild<QTableView*>("grdBanki");
        // Right after the deletion the model has no rows, and after "Anuluj" it has one again. The
        // deletion is not saved, so the stored list must still contain the bank.
        rowsDeleted = banki->model()->rowCount();
        EXPECT_TRUE(m.Click("Anuluj"));
        rowsCancelled = banki->model()->rowCount();
        w->close();
    });
    ASSERT_TRUE(d.Menu({"Słowniki", "Słowniki różne"})) << Messages();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(errors, (std::vector<std::string>{"Błędna struktura konta", "Dane w trakcie edycji"}));
    EXPECT_EQ(deleteQuestions, (std::vector<std::string>{std::string("Czy usunąć pozycję słownika") + kMessageLineBreak +
                                                         "(może to spowodować nieczytelność niektórych danych)"}));
    EXPECT_EQ(rowsDeleted, 0);
    EXPECT_EQ(rowsCancelled, 1);
    TQelParamList stored(Value("SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(stored.GetSection("Banki").Lines(),
              (std::vector<std::string>{"61109010140000071219812874=Bank Testowy"}));
    // The expected text is built from the earlier copy by adding the one bank. Comparing the whole
    // text shows that saving this window did not disturb the lists it does not edit.
    TQelParamList before(wykazy);
    before.GetSection("Banki").Clear();
    before.GetSection("Banki").Add("61109010140000071219812874=Bank Testowy");
    EXPECT_EQ(stored.GetParamText(), before.GetParamText());
    // The default account is kept in the system variables and not in the lists. It is stored as
    // the bare number, without the name shown in the choice, and the running program knows it too.
    EXPECT_EQ(TQelParamList(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString()).ReadAsString("Domyslne",
                                                                                               "KontoBankowe"),
              "61109010140000071219812874");
    EXPECT_EQ(window->Program().ProgramVariables().ReadAsString("Domyslne", "KontoBankowe"),
              "61109010140000071219812874");
}

// "Numeracja ksiąg": this year's counters; one set from its register, saved,
// typed by hand and saved, and a change cancelled; the year cannot change
// while a counter is edited; other years stay untouched.
TEST_F(AdministratorTest, TheBookNumberingWindow)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // The year is taken from the clock, as the window opens on the current year; a fixed year
    // would make the test fail later on.
    const int rok = QDate::currentDate().year();
    Exec("DELETE FROM NUMERYKSIAG");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (9001, 'Poradnia testowa', 'P')");
    // Two visits with the numbers 4 and 9 are entered in the unit's register, so the value taken
    // from the register must be the highest, 9, and not the count, 2.
    for (const char* numer : {"4", "9"})
        Exec(std::string("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, ROK, ZAKLAD, NUMER, POBYT, WIZYTA) VALUES "
                         "(NEXT VALUE FOR GEN_POBYTY, 1, ?, 9001, ") + numer + ", 0, NULL)",
             {Variant(rok)});
    // Three counters: two kinds for this year and one for the year before. The last one must not
    // show at first and must be unchanged at the end.
    for (const auto& [r, rodzaj, numer] : {std::tuple{rok, "G", 1}, std::tuple{rok, "L", 5}, std::tuple{rok - 1, "G", 2}})
        Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (?, 9001, ?, ?)",
             {Variant(r), Variant(rodzaj), Variant(numer)});
    auto counter = [&](int r, const char* rodzaj) {
        return Value("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = ? AND ZAKLAD = 9001 AND RODZAJ = ?",
                     {Variant(r), Variant(rodzaj)})
            .AsInteger();
    };

    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Numery ksiąg medycznych"})) << Messages();
    QApplication::processEvents();
    // QPointer becomes null by itself when the form is destroyed, so a form that has gone is not
    // mistaken for an open one. The window is a floating one, hence the search among the top-level
    // windows.
    QPointer<TfrmNumeryKsiag> form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmNumeryKsiag*>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Numeracja ksiąg"));
    EXPECT_EQ(qeltest::OffScreen(form), QStringList());
    DriverOkien m(form);
    EXPECT_EQ(m.Text("Rok"), QString::number(rok));
    auto* grid = form->findChild<TQelDBGrid*>("grdNumeryKsiag");
    ASSERT_NE(grid, nullptr);
    // Each row is read from the grid's model and joined into one line of kind, unit and number, so
    // a comparison shows what the user sees and not what is stored.
    auto rows = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < grid->Model().rowCount(); ++r)
            out.push_back(grid->Model().DisplayText(r, 0) + " | " + grid->Model().DisplayText(r, 1) + " | " +
                          grid->Model().DisplayText(r, 2));
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"Wizyta w gabinecie | Poradnia testowa | 1",
                                                "Zlecenia laboratorium | Poradnia testowa | 5"}));
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-numery-ksiag.png"));

    // From the register: the highest visit number of the unit and year.
    ASSERT_TRUE(m.ClickCell("Rodzaj numeracji", "Wizyta w gabinecie"));
    // The button changes the counter in the grid from 1 to 9 while the table still holds 1; both
    // are checked before the save.
    ASSERT_TRUE(m.Click("Z ewidencji"));
    EXPECT_EQ(grid->Model().DisplayText(0, 2), "9");
    // Choosing another year would reload the list and lose the counter being edited, so the choice
    // must be refused until "Zapisz" or "Anuluj".
    EXPECT_FALSE(m.Choose("Rok", QString::number(rok - 1))) << "the year stays while a counter is edited";
    EXPECT_EQ(counter(rok, "G"), 1) << "nothing stored before \"Zapisz\"";
    ASSERT_TRUE(m.Click("Zapisz")) << Messages();
    EXPECT_EQ(counter(rok, "G"), 9);
    // A laboratory unit's book is not kept by an office: its register gives 0
    // (here through the list's own menu), and cancelling keeps the counter.
    ASSERT_TRUE(m.ClickCell("Rodzaj numeracji", "Zlecenia laboratorium"));
    ASSERT_TRUE(m.ContextMenu("Rodzaj numeracji", "Numer z ewidencji"));
    EXPECT_EQ(grid->Model().DisplayText(1, 2), "0");
    // The 0 from the register was never saved, so the cancel brings back 5. The first row keeps 9,
    // because it had been saved before.
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Wizyta w gabinecie | Poradnia testowa | 9",
                                                "Zlecenia laboratorium | Poradnia testowa | 5"}));
    // Typed by hand into the number's cell.
    ASSERT_TRUE(m.ClickCell("Numer", 1));
    ASSERT_TRUE(m.Keys("12"));
    ASSERT_TRUE(m.Key(Qt::Key_Return));
    ASSERT_TRUE(m.Click("Zapisz")) << Messages();
    EXPECT_EQ(counter(rok, "L"), 12);
    // Another year shows its own counters.
    // The year before from the keyboard: the list opened, one up, Return.
    ASSERT_TRUE(m.Click("Rok"));
    ASSERT_TRUE(m.Key(Qt::Key_Up));
    ASSERT_TRUE(m.Key(Qt::Key_Return));
    EXPECT_EQ(m.Text("Rok"), QString::number(rok - 1));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Wizyta w gabinecie | Poradnia testowa | 2"}));
    EXPECT_EQ(counter(rok - 1, "G"), 2);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    form->close();
}

// "Import kodów terytorialnych GUS": a catalogue chosen and imported after
// the question, its counters shown and both tables replaced; a long one
// stopped by "Przerwij" keeps them.
TEST_F(AdministratorTest, TheTerritorialCodesImportDialog)
{
    auto row = [](const char* pow, const char* gmi, const char* rodz, const char* nazwa, const char* dod) {
        // An empty value becomes a self-closing element, as in the catalogue's rows for a province
        // or a county, which lack the lower codes. The province code is fixed at 14 for the rows
        // made here.
        auto el = [](const char* n, const char* v) {
            return *v ? std::string("<") + n + ">" + v + "</" + n + ">" : std::string("<") + n + "/>";
        };
        return "<row>" + el("WOJ", "14") + el("POW", pow) + el("GMI", gmi) + el("RODZ", rodz) + el("NAZWA", nazwa) +
               el("NAZWA_DOD", dod) + "</row>\n";
    };
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<teryt><catalog name=\"TERC\">\n";
    const std::string plik = folder_ + "/terc.xml";
    // Four rows of three levels: the province without further codes, one county without a
    // municipality code, and two municipalities. Only the last two levels are counted, hence one
    // county and two municipalities below.
    std::ofstream(plik) << head << row("", "", "", "MAZOWIECKIE", "województwo")
                        << row("12", "", "", "miński", "powiat") << row("12", "01", "1", "Mińsk Mazowiecki", "gmina miejska")
                        << row("12", "02", "2", "Dębe Wielkie", "gmina wiejska") << "</catalog></teryt>\n";
    const std::string dlugi = folder_ + "/terc-dlugi.xml";
    {
        std::ofstream out(dlugi);
        out << head;
        // Gives two digits with a leading zero, so 7 becomes "07" and 42 stays "42". Numbers up to
        // 99 fit, and the loop below stays within that range.
        auto two = [](int n) { return std::to_string(n / 10) + std::to_string(n % 10); };
        // The codes are spread so that none repeats: 100 counties by 100 municipalities by 2 kinds
        // make the 20000 rows. Row 0 is 00/00/2, row 1 is 00/00/1 and row 201 is 01/00/1. The size
        // gives the stop button time to be pressed during the import.
        for (int i = 0; i < 20000; ++i)
            out << row(two(i / 200).c_str(), two(i / 2 % 100).c_str(), i % 2 ? "1" : "2", "Gmina", "gmina wiejska");
        out << "</catalog></teryt>\n";
    }
    const auto previous = TdlgKodyTerytorialne::WybierzPlik();
    std::string wybrany = plik;
    // The hook reads the variable at each call, so changing it later makes the same dialog load
    // the long file.
    TdlgKodyTerytorialne::WybierzPlik() = [&wybrany] { return wybrany; };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    auto tables = [&] {
        // Both tables are read as one sorted text. A county is listed as province and county code,
        // such as 1412, and a municipality with its own code and kind added, such as 1412011. The
        // cast gives a plain string instead of the blob that LIST returns.
        return Value("SELECT CAST(LIST(W, '|') AS VARCHAR(2000)) FROM (SELECT WOJEWODZTWO || POWIAT || ' ' || NAZWA "
                     "AS W FROM POWIATY UNION ALL SELECT WOJEWODZTWO || POWIAT || GMINA || RODZAJGMINY || ' ' || "
                     "NAZWA FROM GMINY ORDER BY 1)")
            .AsString();
    };
    bool importDisabledBefore = false;
    std::string powiaty, gminy;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import kodów terytorialnych GUS"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // No file has been chosen yet, so the click must fail; the negated result is checked after
        // the dialog has closed.
        importDisabledBefore = !m.Click("Importuj");
        EXPECT_TRUE(m.Click("Plik danych"));
        EXPECT_TRUE(m.Click("Importuj")) << Messages();
        powiaty = w->findChild<QLabel*>("lblPowiaty")->text().toStdString();
        gminy = w->findChild<QLabel*>("lblGminy")->text().toStdString();
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-kody-terytorialne.png"));
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    interaction->questions.clear();
    ASSERT_TRUE(DriverOkien().Menu({"System", "Import kodów terytorialnych GUS"})) << Messages();
    EXPECT_TRUE(importDisabledBefore);
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy importować kody terytorialne"});
    EXPECT_EQ(powiaty, "Powiatów : 1");
    EXPECT_EQ(gminy, "Gmin : 2");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const std::string imported = "1412 miński|1412011 Mińsk Mazowiecki|1412022 Dębe Wielkie";
    EXPECT_EQ(tables(), imported);

    wybrany = dlugi;
    std::string stopped;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_TRUE(m.Click("Plik danych"));
        // "Przerwij" pressed once the import runs.
        QTimer przerwij;
        QObject::connect(&przerwij, &QTimer::timeout, w, [&przerwij, w] {
            auto* b = w->findChild<QPushButton*>("btnPrzerwij");
            // The button becomes enabled when the import is running, so the timer waits for that.
            // It is stopped before the click, because the click processes events itself and the
            // timer would otherwise fire again.
            if (b && b->isEnabled()) {
                przerwij.stop();
                EXPECT_TRUE(DriverOkien(w).Click("Przerwij"));
            }
        });
        przerwij.start(0);
        EXPECT_TRUE(m.Click("Importuj"));
        // The label shows where the import was when it stopped: 100 municipalities of 20000.
        stopped = w->findChild<QLabel*>("lblGminy")->text().toStdString();
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    ASSERT_TRUE(DriverOkien().Menu({"System", "Import kodów terytorialnych GUS"})) << Messages();
    EXPECT_EQ(stopped, "Gmin : 100");
    // The tables hold the result of the first import, although the second one had already counted
    // rows. An interrupted import is therefore undone as a whole.
    EXPECT_EQ(tables(), imported);
    TdlgKodyTerytorialne::WybierzPlik() = previous;
}

} // namespace

// The users window on a person found through its look-up, as the user does it.
class UsersWindowTest : public AdministratorTest {
protected:
    // "Osoby" of the side panel, then "Szukaj" and the person's row.
    ::testing::AssertionResult OpenPerson(const std::string& surname, const std::string& row)
    {
        DriverOkien d;
        // The window is opened on the first call of a session and used again on later ones, so the
        // helper can be called several times in a row for different people.
        if (!window->FUzytkownicy) {
            auto opened = d.Click("Osoby", "QAbstractButton");
            if (!opened)
                return opened << Messages();
        }
        auto* users = qobject_cast<TfrmUzytkownicy*>(window->FUzytkownicy.data());
        if (!users)
            return ::testing::AssertionFailure() << "no users window: " << Messages();
        // The look-up stays open beside the window once opened.
        auto lookUp = [] {
            QWidget* look = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == QStringLiteral("Wybór osoby"))
                    look = w;
            return look;
        };
        QWidget* look = lookUp();
        if (!look) {
            DriverOkien u(users);
            auto seek = u.Click("Szukaj");
            if (!seek)
                return seek;
            look = lookUp();
        } else {
            // The user brings the open look-up to the front.
            look->raise();
            look->activateWindow();
            // The window is made the active one explicitly, so that the keys typed below go to the
            // look-up and not to the window behind it.
            QApplication::setActiveWindow(look);
            QApplication::processEvents();
        }
        if (!look)
            return ::testing::AssertionFailure() << "no look-up window";
        DriverOkien s(look);
        auto typed = s.Type("Nazwisko i imię (+ ulica)", QString::fromStdString(surname));
        if (!typed)
            return typed << " " << s.Captions().join(" | ").toStdString();
        // A short wait with a running event loop lets the list follow the typed name before a row
        // is clicked.
        QTest::qWait(50);
        // The extra argument makes this click take the person: no button is pressed afterwards,
        // and the callers read the person's data in the users window right away.
        auto chosen = s.ClickCell("Nazwisko i imię", QString::fromStdString(row), true);
        if (!chosen)
            return chosen;
        QApplication::processEvents();
        return ::testing::AssertionSuccess();
    }
    TfrmUzytkownicy* Users() { return qobject_cast<TfrmUzytkownicy*>(window->FUzytkownicy.data()); }
    // The manager's stored value of a right (empty: no row).
    std::string Stored(const std::string& tab, const std::string& right, char kto = 'O', int holder = 0)
    {
        // MAX turns "no row" into NULL and COALESCE turns that into an empty string, so a missing
        // right can be compared like any value. A holder of 0 stands for the manager; a profile is
        // asked for with the kind 'P' and its own key.
        return Value("SELECT COALESCE(MAX(WARTOSC), '') FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = ? "
                     "AND ZAKLADKA = ? AND PRAWO = ?",
                     {Variant(holder ? holder : ManagerKey()), Variant(std::string(1, kto)), Variant(tab),
                      Variant(right)})
            .AsString();
    }
    // In the editor shown: the tab's node, the right's row and its value
    // chosen from the context menu.
    static void Choose(QWidget* editor, const std::string& tab, const std::string& right, const QString& value)
    {
        // The codes are translated into the captions on screen through the program's own
        // definitions, so the tests do not repeat the texts. The tab has to be chosen before the
        // right, as the rows depend on it. A failed ASSERT leaves just this helper, not the
        // calling test.
        DriverOkien e(editor);
        ASSERT_TRUE(e.ClickCell("Zakładka", QString::fromStdString(FindRightsTab(tab)->title)));
        const QString caption = QString::fromStdString(FindRight(tab, right)->caption);
        ASSERT_TRUE(e.ClickCell("Uprawnienie", caption));
        ASSERT_TRUE(e.ContextMenu("Uprawnienie", value));
    }
};

// Each right given or taken in the editor holds at the user's next login:
// the firms read-only with "SEEK", editable with "EDIT", refused once the
// right is back at its default (its row deleted).
TEST_F(UsersWindowTest, RightsGivenInTheEditorHoldAtTheUsersNextLogin)
{
    SysdbaPassword();
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND ZAKLADKA = 'KARTOTEKI' AND PRAWO = 'FIRMY'",
         {Variant(ManagerKey())});
    struct Case {
        QString menuText;
        std::string stored;
        bool enabled, seek, edit;
    };
    // The rows build on each other: the right is given, then raised, then taken. The last one
    // expects an empty stored value, since going back to the default deletes the row.
    const std::vector<Case> cases = {
        {QStringLiteral("Może przeglądać"), "SEEK", true, true, false},
        {QStringLiteral("Może zmieniać"), "EDIT", true, true, true},
        {QStringLiteral("Brak uprawnień"), "", false, false, false},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Login("SYSDBA");
        ASSERT_TRUE(OpenPerson("Zielińska", "Zielińska Barbara"));
        // Makes sure that the intended person is loaded before the rights are changed, because the
        // editor opens for whoever is current in this window.
        ASSERT_EQ(DriverOkien(Users()).Text("Użytkownik").toStdString(), kDemoManagerLogin);
        bool saved = false;
        qeltest::WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Uprawnienia użytkowników"));
            EXPECT_EQ(qeltest::OffScreen(w), QStringList{});
            Choose(w, "KARTOTEKI", "FIRMY", c.menuText);
            DriverOkien e(w);
            // The row shows the new value and the mark of a change.
            auto* list = qobject_cast<QTableWidget*>(w->findChild<QStackedWidget*>()->currentWidget());
            ASSERT_NE(list, nullptr);
            const int row = list->currentRow();
            EXPECT_EQ(list->item(row, 1)->text(), c.menuText);
            EXPECT_EQ(list->item(row, 2)->text(), QStringLiteral("!"));
            if (!pictured)
                pictured = qeltest::SaveScreenshot(w, "uprawnienia-uzytkownika.png");
            // The outcome is noted so that a failed save can be told apart from later failures. If
            // the click fails the editor is closed by hand, as the click that opened it would
            // otherwise not return.
            saved = static_cast<bool>(e.Click("Zapisz"));
            if (!saved)
                w->close();
        });
        ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia")) << Messages();
        ASSERT_TRUE(saved) << Messages();
        EXPECT_EQ(interaction->questions.back(), "Czy zapamiętać zmiany uprawnień ?");
        EXPECT_EQ(Stored("KARTOTEKI", "FIRMY"), c.stored);
        Logout();

        Login(kDemoManagerLogin);
        // The new login reads the stored right and the action list is recomputed before it is
        // asked.
        window->ActionList()->UpdateFormState(true, false);
        EXPECT_EQ(Enabled("actFirmy"), c.enabled);
        FormRef<TqelForm> firms;
        std::string refused;
        try {
            FormOptions o;
            o.floating = true;
            ExecuteFormByName("TfrmFirmy", firms, o);
        } catch (const Error& e) {
            refused = e.what();
        }
        // The three cases end in two ways: the window opens and the text stays empty, or the
        // opening is refused with the message.
        EXPECT_EQ(refused, c.enabled ? "" : "Brak uprawnień");
        if (firms) {
            // The open form answers for the finer steps: with "SEEK" it may be read and not
            // edited, with "EDIT" both. In the refused case no form exists and the block is
            // skipped.
            EXPECT_EQ(firms->GetUserState("SEEK"), c.seek);
            EXPECT_EQ(firms->GetUserState("EDIT"), c.edit);
            ReleaseForm(firms);
        }
        Logout();
    }
    EXPECT_TRUE(pictured);
}

// The user-data dialog answered: its OK waits for the three fields with the
// passwords equal; a preset login cannot be typed over; caption: the
// dialog's title read.
void AnswerUserData(const std::string& login, const std::string& password, bool* answered, bool loginPreset = false,
                    std::string* caption = nullptr)
{
    // Everything is captured by value because the callback runs after this function has returned;
    // the strings behind the references are copied too. The two pointers are copied as pointers,
    // so the caller's variables have to live until the dialog has been answered.
    qeltest::WhenModal([=](QWidget* w) {
        DriverOkien d(w);
        if (caption)
            *caption = w->windowTitle().toStdString();
        EXPECT_EQ(d.Find("OK", nullptr, "QAbstractButton"), nullptr) << "OK enabled before the data are typed";
        auto* field = w->findChild<QLineEdit*>("User");
        ASSERT_NE(field, nullptr);
        // With a preset login the field is read-only, as when a password is changed for an
        // existing user. In that case the login passed in is not used and may be empty.
        EXPECT_EQ(field->isReadOnly(), loginPreset);
        if (!loginPreset) {
            EXPECT_TRUE(d.Type("Użytkownik", QString::fromStdString(login)));
        }
        EXPECT_TRUE(d.Type("Hasło", QString::fromStdString(password)));
        // The repetition is first typed with an extra letter. The button must still be off, so it
        // is tied to the two passwords being equal and not merely to the fields being filled.
        EXPECT_TRUE(d.Type("Powtórzenie", QString::fromStdString(password + "x")));
        EXPECT_EQ(d.Find("OK", nullptr, "QAbstractButton"), nullptr) << "OK enabled with different passwords";
        EXPECT_TRUE(d.Type("Powtórzenie", QString::fromStdString(password)));
        *answered = static_cast<bool>(d.Click("OK"));
        // Closing by hand keeps the test from hanging if the button could not be pressed; the
        // caller sees it from the flag.
        if (!*answered)
            w->close();
    });
}

// A person made a user in the users window logs in; a login another person
// holds (other letter case) is refused; the password changed; e-WUŚ data
// stored protected; the user unblocked, removed keeping his rights, and
// SYSDBA's own row without "Usuń" and "Uprawnienia".
TEST_F(UsersWindowTest, AccountsAreMadeChangedAndRemovedInTheUsersWindow)
{
    SysdbaPassword();
    // The new person's key is taken from the database's own source of keys for persons, so it does
    // not clash with the demo's.
    const int key = static_cast<int>(Value("SELECT KLUCZ FROM DAJ_OSOBE").AsInteger());
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, AKTYWNA, ADRTELEFON, SLBTELEFON) "
         "VALUES (?, 'Żabińska', 'Halina', 'K', 'T', '601 202 303', '22 123 45 67')", {Variant(key)});
    // Two estates are created and just the second one is ticked later, so the stored list shows
    // that the choice and not the whole list was saved.
    Exec("INSERT INTO OSIEDLA (KLUCZ, NAZWA) VALUES (701, 'Osiedle Słoneczne')");
    Exec("INSERT INTO OSIEDLA (KLUCZ, NAZWA) VALUES (702, 'Osiedle Zielone')");
    Login("SYSDBA");
    ASSERT_TRUE(OpenPerson("Żabińska", "Żabińska Halina"));
    DriverOkien u(Users());
    // The person's phone and service phone side by side under one label.
    {
        QStringList labels;
        for (QLabel* l : Users()->findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("Telefon")))
                labels << l->text();
        // One label for the two fields: the comparison with a list of a single entry would also
        // fail if a second label starting with "Telefon" appeared.
        EXPECT_EQ(labels, QStringList{QStringLiteral("Telefon/służbowy")});
        QStringList phones;
        for (const char* name : {"edADRTELEFON", "edSLBTELEFON"})
            phones << Users()->findChild<QLineEdit*>(name)->text();
        EXPECT_EQ(phones, (QStringList{"601 202 303", "22 123 45 67"}));
    }
    // The users window of the current login (another one after a new login).
    auto enabled = [&](const char* caption) {
        return DriverOkien(Users()).Find(caption, nullptr, "QAbstractButton") != nullptr;
    };
    EXPECT_TRUE(enabled("Utwórz"));
    for (const char* c : {"Usuń użytkownika", "Zmiana hasła", "Uprawnienia", "Odblokowanie"})
        EXPECT_FALSE(enabled(c)) << c;

    // A login another person holds, in other letters.
    bool answered = false;
    // The demo's manager holds this login in other letters. The dialog accepts the input, and the
    // refusal comes afterwards, when the login is compared with those already stored.
    AnswerUserData("kierownik", "Haslo#Haliny1", &answered);
    ASSERT_TRUE(u.Click("Utwórz"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Powtórzona nazwa użytkownika"});
    // Both columns joined must be empty: the refused attempt left neither a name nor the mark of a
    // user on the person.
    EXPECT_EQ(Value("SELECT COALESCE(NAZWA, '') || COALESCE(CZYUZYTKOWNIK, '') FROM OSOBY WHERE KLUCZ = ?",
                    {Variant(key)})
                  .AsString(),
              "");
    interaction->errors.clear();

    // The new user gets the fixture's common password, because the helper that logs in further
    // below takes just the login.
    AnswerUserData("HZABINSKA", password_, &answered);
    ASSERT_TRUE(u.Click("Utwórz"));
    EXPECT_TRUE(answered);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(u.Text("Użytkownik").toStdString(), "HZABINSKA");
    EXPECT_FALSE(enabled("Utwórz"));
    for (const char* c : {"Zmiana hasła", "Uprawnienia", "Odblokowanie", "e-WUŚ, ...", "Usuń e-WUŚ, ..."})
        EXPECT_TRUE(enabled(c)) << c;

    // e-WUŚ data of the general installation, the password protected.
    AnswerUserData("ewus_haliny", "Tajne#Ewus1", &answered);
    // The button offers a menu of installations and the entry is picked from it. The dialog that
    // opens then is the same as the one for a new account.
    ASSERT_TRUE(u.ClickAndPick("e-WUŚ, ...", "Instalacja ogólna - e-WUŚ, ..."));
    EXPECT_TRUE(answered) << Messages();
    TQelParamList prawa;
    prawa.SetParamText(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(key)}).AsString());
    EXPECT_EQ(prawa.ReadAsString("EWUS", "USR"), "ewus_haliny") << Messages();
    EXPECT_TRUE(IsProtectedSecret(prawa.ReadAsString("EWUS", "PSW")));
    // The search runs over the person's whole text of rights, so the password must not appear in
    // clear under any other key either.
    EXPECT_EQ(prawa.GetParamText().find("Tajne#Ewus1"), std::string::npos);

    // A setting of the user's own, saved with the person; the e-WUŚ data stay.
    ASSERT_TRUE(u.Click("Ustawienia użytkownika"));
    // Settings on three tabs are changed before one save. It has to collect them all and must also
    // leave alone the e-WUŚ data that were stored earlier.
    ASSERT_TRUE(u.Tick("Blokada jednoczesnego uruchamiania tego samego programu"));
    ASSERT_TRUE(u.Type("Dodatkowy identyfikator do logowania do e-WUŚ (dozodory lekarskie)", "ID77"));
    ASSERT_TRUE(u.Click("Dane osobowe"));
    ASSERT_TRUE(u.Choose("Obcy pracownik", "Tak"));
    ASSERT_TRUE(u.Click("Uprawnienia serwisu czynszowego"));
    ASSERT_TRUE(u.Tick("Uprawnienia do serwisu czynszowego"));
    ASSERT_TRUE(u.TickItem("Osiedle Zielone"));
    ASSERT_TRUE(u.Click("Zapisz")) << Messages();
    prawa.SetParamText(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(key)}).AsString());
    EXPECT_EQ(prawa.ReadAsString("Ogolne", "ProgramTylkoRaz"), "T") << Messages();
    EXPECT_EQ(prawa.ReadAsString("EWUS", "IdntLek"), "ID77");
    // This key must not appear when the similar one beside it is ticked; the two settings are kept
    // apart.
    EXPECT_FALSE(prawa.IsKey("Ogolne", "Tylko1Program"));
    EXPECT_EQ(prawa.ReadAsString("CZYNSZE", "SERWIS_WWW"), "T");
    EXPECT_EQ(Value("SELECT OBCA FROM OSOBY WHERE KLUCZ = ?", {Variant(key)}).AsString(), "T");
    // The ticked estate is stored by its key, 702, and the one left alone, 701, does not appear.
    EXPECT_EQ(prawa.ReadAsString("CZYNSZE", "OSIEDLA"), "702");
    EXPECT_FALSE(prawa.IsKey("CZYNSZE", "ZARZAD_WWW"));
    EXPECT_EQ(prawa.ReadAsString("EWUS", "USR"), "ewus_haliny");
    // The protected password has survived the save of the person's other settings, which rewrites
    // the text it is kept in.
    EXPECT_TRUE(IsProtectedSecret(prawa.ReadAsString("EWUS", "PSW")));
    ASSERT_TRUE(u.Click("Dane osobowe"));

    // Unblocking writes the trail row and says so.
    ASSERT_TRUE(u.Click("Odblokowanie"));
    EXPECT_EQ(interaction->infos.back(), "Odblokowano");
    // Exactly one trail row is expected for the person, so unblocking is recorded, and recorded
    // once.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = ? AND TYP = 'X' AND KOD = 'P'", {Variant(key)})
                  .AsInteger(),
              1);
    Logout();

    // The new user logs in, then gets another password from the administrator.
    Login("HZABINSKA");
    Logout();
    Login("SYSDBA");
    ASSERT_TRUE(OpenPerson("Żabińska", "Żabińska Halina"));
    // A second driver is needed: the first one refers to the window of the session that has ended.
    DriverOkien u2(Users());
    AnswerUserData("", "Inne#Haslo99", &answered, true);
    ASSERT_TRUE(u2.Click("Zmiana hasła"));
    EXPECT_TRUE(answered) << Messages();
    // The stored value is a digest and cannot be compared as text, so the program's own check is
    // used on the new password.
    EXPECT_TRUE(VerifyPassword("Inne#Haslo99",
                               Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = ?", {Variant(key)}).AsString()));
    // The administrator's own password is untouched.
    EXPECT_TRUE(VerifyPassword(password_, Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = 1").AsString()));

    // Removed, keeping the rights rows: yes to the first question, no to the rights.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
         "VALUES (?, 'O', 'F', 0, 'KARTOTEKI', 'FIRMY', 'SEEK')",
         {Variant(key)});
    // Two different answers are needed in turn, which the fixture's usual interaction does not
    // give. The scripted one is set for this single click and the usual one is put back straight
    // after it.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, false}, true);
    SetUserInteraction(answers);
    ASSERT_TRUE(u2.Click("Usuń użytkownika"));
    SetUserInteraction(interaction);
    EXPECT_EQ(answers->questions,
              (std::vector<std::string>{std::string("Czy usunąć użytkownika z systemu ?") + kMessageLineBreak +
                                            "(jego dane osobowe i inne pozostaną bez zmian)",
                                        "Czy usunąć także opis uprawnień użytkownika ?"}));
    // The account is gone, while the person's row is still there to be read. The rights row
    // inserted above is still stored too, as the second question was answered with no.
    EXPECT_EQ(Value("SELECT COALESCE(NAZWA, '') || COALESCE(CZYUZYTKOWNIK, '') FROM OSOBY WHERE KLUCZ = ?",
                    {Variant(key)})
                  .AsString(),
              "");
    EXPECT_EQ(Stored("KARTOTEKI", "FIRMY", 'O', key), "SEEK");
    EXPECT_TRUE(enabled("Utwórz"));

    // SYSDBA's own row.
    ASSERT_TRUE(OpenPerson(Value("SELECT TRIM(NAZWISKO) FROM OSOBY WHERE KLUCZ = 1").AsString(),
                           Value("SELECT TRIM(TRIM(NAZWISKO) || ' ' || COALESCE(TRIM(IMIE), '')) FROM OSOBY "
                                 "WHERE KLUCZ = 1")
                               .AsString()));
    EXPECT_EQ(u2.Text("Użytkownik").toStdString(), "SYSDBA");
    // SYSDBA may change its password here, but it can neither be removed nor have its rights
    // edited; those buttons are off for this person.
    EXPECT_TRUE(enabled("Zmiana hasła"));
    EXPECT_FALSE(enabled("Usuń użytkownika"));
    EXPECT_FALSE(enabled("Uprawnienia"));

    // The demo's doctor, pictured.
    ASSERT_TRUE(OpenPerson("Kowalska", "Kowalska Anna"));
    EXPECT_EQ(u2.Text("Użytkownik").toStdString(), kDemoDoctorLogin);
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList{});
    EXPECT_TRUE(qeltest::SaveScreenshot(Users(), "uzytkownicy.png"));
    Logout();
}

// A profile made in "Profile użytkowników" raises a user's rights from
// "Wybór profilu uprawnień": the imports' right for the user, the clinics'
// visits right only for the clinic ticked; the user gets the imports at his
// next login and loses them when the right is taken in his editor.
TEST_F(UsersWindowTest, AProfileRaisesAUsersRightsForTheUnitsChosen)
{
    SysdbaPassword();
    const int manager = ManagerKey();
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O' AND (PRAWO = 'IMPORTYROZNE' OR "
         "ZAKLADKA = 'DOZODORY')",
         {Variant(manager)});
    // Two clinics, the second one made for the test.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
         "VALUES ((SELECT MAX(KLUCZ) + 1 FROM ZAKLADY), 'Poradnia testowa', 'P', 'T', 'T')");
    // The clinic's key is computed by the INSERT from the highest one in the table, so it is
    // looked up here by name.
    const int ticked = static_cast<int>(
        Value("SELECT KLUCZ FROM ZAKLADY WHERE NAZWA = 'Poradnia testowa'").AsInteger());
    // With a single clinic the test could not tell "for the one ticked" from "for all of them", so
    // at least two are required.
    ASSERT_GE(Value("SELECT COUNT(*) FROM ZAKLADY WHERE GRUPA = 'P' AND MODULOBSLUGI = 'T' AND "
                    "(AKTYWNY = 'T' OR AKTYWNY IS NULL)")
                  .AsInteger(),
              2);
    // The main right of the tab is found in the definitions instead of being written out. If
    // several were marked, the last one would be taken.
    const RightDefinition* wizyty = nullptr;
    for (const RightDefinition& r : FindRightsTab("DOZODORY")->rights)
        if (r.main)
            wizyty = &r;
    ASSERT_NE(wizyty, nullptr);
    Login("SYSDBA");

    // The profile and its two rights.
    bool done = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien e(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Profile użytkowników"));
        EXPECT_EQ(e.Find("Zapisz", nullptr, "QAbstractButton"), nullptr);   // no profile yet
        EXPECT_TRUE(e.Click("Dodaj profil"));
        // The attempt without a name is made on purpose and must give this one error. The list is
        // emptied afterwards, so that it does not spoil later checks.
        EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak nazwy profilu"});
        interaction->errors.clear();
        EXPECT_TRUE(e.Type("Nazwa profilu", "Importy"));
        EXPECT_TRUE(e.Click("Dodaj profil"));
        Choose(w, "ADMINISTRACYJNE", "IMPORTYROZNE", QStringLiteral("Posiada uprawnienia"));
        Choose(w, "DOZODORY", wizyty->code, QStringLiteral("Może zmieniać"));
        // "Zapisz" stores the profile's rights and "OK" closes the window. The flag is taken from
        // the last step and read after the menu call.
        EXPECT_TRUE(e.Click("Zapisz"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList{});
        done = static_cast<bool>(e.Click("OK"));
        if (!done)
            w->close();
    });
    ASSERT_TRUE(DriverOkien().Menu({"Słowniki", "Profile użytkowników"})) << Messages();
    ASSERT_TRUE(done) << Messages();
    const int profile = static_cast<int>(
        Value("SELECT KLUCZ FROM PROFILE_UZYTKOWNIKOW WHERE NAZWA = 'Importy'").AsInteger());
    // Profiles keep their rights in the same table as users. The mark 'P' and the profile's key
    // set them apart from the rows of persons, which carry 'O'.
    EXPECT_EQ(Stored("ADMINISTRACYJNE", "IMPORTYROZNE", 'P', profile), "YES");
    EXPECT_EQ(Stored("DOZODORY", wizyty->code, 'P', profile), "EDIT");

    // The manager's rights raised from it, for the ticked clinic only.
    ASSERT_TRUE(OpenPerson("Zielińska", "Zielińska Barbara"));
    done = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien e(w);
        // The answer for the profile dialog is registered from within the editor's callback, since
        // that dialog opens on top of the editor.
        qeltest::WhenModal([&](QWidget* dialog) {
            DriverOkien p(dialog);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wybór profilu uprawnień"));
            EXPECT_TRUE(p.ClickItem("Importy"));
            EXPECT_TRUE(p.Click("Poradnie"));
            EXPECT_TRUE(p.TickItem("Poradnia testowa"));
            EXPECT_TRUE(qeltest::SaveScreenshot(dialog, "wybor-profilu-uprawnien.png"));
            if (!p.Click("OK"))
                dialog->close();
        });
        // The rights taken over from the profile change the editor alone; the click on "Zapisz"
        // after it writes them to the database.
        EXPECT_TRUE(e.Click("Z profilu"));
        done = static_cast<bool>(e.Click("Zapisz"));
        if (!done)
            w->close();
    });
    ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia")) << Messages();
    ASSERT_TRUE(done) << Messages();
    EXPECT_EQ(Stored("ADMINISTRACYJNE", "IMPORTYROZNE"), "YES");
    // DOTYCZY holds the key of the unit a right is meant for. The list must consist of the ticked
    // clinic alone, so a clinic with key 57 would give "57=EDIT", and a row for any other clinic
    // would make the text longer.
    EXPECT_EQ(Value("SELECT LIST(DOTYCZY || '=' || WARTOSC) FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O' "
                    "AND ZAKLADKA = 'DOZODORY'",
                    {Variant(manager)})
                  .AsString(),
              std::to_string(ticked) + "=EDIT");
    Logout();
    Login(kDemoManagerLogin);
    window->ActionList()->UpdateFormState(true, false);
    // The right is not merely stored: it works at the manager's own next login, without anything
    // else being granted to him.
    EXPECT_TRUE(Enabled("actImportOsob"));
    Logout();

    // Taken again in his editor.
    Login("SYSDBA");
    ASSERT_TRUE(OpenPerson("Zielińska", "Zielińska Barbara"));
    qeltest::WhenModal([&](QWidget* w) {
        // The right that came from the profile is removed in the user's own editor like any other,
        // since it is stored as a row of his own.
        Choose(w, "ADMINISTRACYJNE", "IMPORTYROZNE", QStringLiteral("Brak uprawnień"));
        if (!DriverOkien(w).Click("Zapisz"))
            w->close();
    });
    ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia")) << Messages();
    EXPECT_EQ(Stored("ADMINISTRACYJNE", "IMPORTYROZNE"), "");
    Logout();
    Login(kDemoManagerLogin);
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(Enabled("actImportOsob"));
    Logout();

    // The profile deleted with its rights.
    Login("SYSDBA");
    done = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien e(w);
        EXPECT_TRUE(e.ClickItem("Importy"));
        EXPECT_TRUE(e.Click("Usuń profil"));
        // Here no "Zapisz" is pressed: the deletion takes effect after its question, and "OK" just
        // closes the window.
        done = static_cast<bool>(e.Click("OK"));
        if (!done)
            w->close();
    });
    ASSERT_TRUE(DriverOkien().Menu({"Słowniki", "Profile użytkowników"})) << Messages();
    EXPECT_TRUE(done);
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć opis profilu wraz z uprawnieniami");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROFILE_UZYTKOWNIKOW WHERE KLUCZ = ?", {Variant(profile)}).AsInteger(), 0);
    // The rights are looked for by the mark of a profile and its former key, so no rows are left
    // without their owner.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRAWA_UZYTKOWNIKOW WHERE KTO = 'P' AND OSOBA = ?", {Variant(profile)})
                  .AsInteger(),
              0);
}

// Someone who keeps the rights but is not SYSDBA: the value menu offers no
// value above his own, and his own rights cannot be changed at all.
TEST_F(UsersWindowTest, ARightsHolderGivesNoMoreThanHeHoldsAndNotToHimself)
{
    SysdbaPassword();
    const int manager = ManagerKey();
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND ((ZAKLADKA = 'ADMINISTRACYJNE' AND PRAWO IN "
         "('UZYTKOWNICY', 'UPRAWNIENIA')) OR (ZAKLADKA = 'KARTOTEKI' AND PRAWO = 'FIRMY'))",
         {Variant(manager)});
    // Three rights are enough for the situation: seeing the users, editing rights, and "SEEK" for
    // the firms, which is the upper limit for what he can pass on. The fields are plain text and
    // are turned into strings for the query.
    for (auto [tab, right, kind, value] :
         {std::tuple{"ADMINISTRACYJNE", "UZYTKOWNICY", "F", "SEEK"}, std::tuple{"ADMINISTRACYJNE", "UPRAWNIENIA", "U", "EDIT"},
          std::tuple{"KARTOTEKI", "FIRMY", "F", "SEEK"}})
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
             "VALUES (?, 'O', ?, 0, ?, ?, ?)",
             {Variant(manager), Variant(std::string(kind)), Variant(std::string(tab)), Variant(std::string(right)),
              Variant(std::string(value))});
    Login(kDemoManagerLogin);
    ASSERT_TRUE(OpenPerson("Kowalska", "Kowalska Anna"));
    bool checked = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien e(w);
        EXPECT_TRUE(e.ClickCell("Zakładka", QString::fromStdString(FindRightsTab("KARTOTEKI")->title)));
        EXPECT_TRUE(e.ClickCell("Uprawnienie", QString::fromStdString(FindRight("KARTOTEKI", "FIRMY")->caption)));
        // The higher values are not in the menu at all, so the choice fails. The value he holds
        // himself is offered, which shows that the menu did open and that the two failures do not
        // come from a missing menu.
        EXPECT_FALSE(e.ContextMenu("Uprawnienie", QStringLiteral("Może zmieniać")));
        EXPECT_FALSE(e.ContextMenu("Uprawnienie", QStringLiteral("Może dopisywać / usuwać dane")));
        EXPECT_TRUE(e.ContextMenu("Uprawnienie", QStringLiteral("Może przeglądać")));
        checked = true;
        if (!e.Click("Anuluj"))
            w->close();
    });
    ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia")) << Messages();
    EXPECT_TRUE(checked);

    // His own row: nothing he may change.
    ASSERT_TRUE(OpenPerson("Zielińska", "Zielińska Barbara"));
    checked = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien e(w);
        // The buttons that would change or store rights cannot be found as usable ones, while
        // "Anuluj" still closes the editor.
        for (const char* c : {"Zapisz", "Wyczyść", "Z profilu", "Z osoby"})
            EXPECT_EQ(e.Find(c, nullptr, "QAbstractButton"), nullptr) << c;
        checked = true;
        if (!e.Click("Anuluj"))
            w->close();
    });
    ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia")) << Messages();
    EXPECT_TRUE(checked);
    Logout();
}

// Unsaved changes are not lost silently: closing the editor asks whether to
// keep them (no: nothing written, yes: saved); "Wyczyść" asks first and
// resets only on yes; "Anuluj" of changes asks before it drops them.
TEST_F(UsersWindowTest, TheEditorAsksBeforeChangesAreLostOrCleared)
{
    SysdbaPassword();
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND ZAKLADKA = 'KARTOTEKI' AND PRAWO = 'FIRMY'",
         {Variant(ManagerKey())});
    // All of the manager's rights are put into one text before the editor is used. The right under
    // test was deleted first and is therefore not in it.
    const std::string before =
        Value("SELECT LIST(ZAKLADKA || '/' || PRAWO || '=' || WARTOSC) FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? "
              "AND KTO = 'O'",
              {Variant(ManagerKey())})
            .AsString();
    // An empty text would make the last comparison meaningless, because there would be nothing
    // that "Wyczyść" could have removed.
    ASSERT_NE(before, "");
    Login("SYSDBA");
    ASSERT_TRUE(OpenPerson("Zielińska", "Zielińska Barbara"));
    // A case lists the answers to be given, the way the editor is left, the questions expected and
    // the value stored afterwards. The number of answers and the number of questions belong
    // together.
    struct Case {
        std::vector<bool> answers;   // to the questions in turn
        const char* how;             // "close", "clear", "cancel"
        std::vector<std::string> asked;
        std::string firms;           // the stored value afterwards
    };
    // The two questions point in opposite directions: yes to this one stores the changes, while
    // yes to the next one throws them away.
    const std::string keep = "Czy zapamiętać zmiany uprawnień ?";
    const std::string drop = std::string("Uprawnienia podlegały zmianom, ") + kMessageLineBreak +
                             "czy zaniechać zapamiętania zmian ?";
    // The cases run on the same database in this order. The first two leave the right unset, the
    // third stores "EDIT", and the fourth expects to find it still there, so the rows cannot be
    // swapped freely.
    const std::vector<Case> cases = {
        {{false}, "close", {keep}, ""},
        {{false, true}, "cancel", {drop, drop}, ""},
        {{true}, "close", {keep}, "EDIT"},
        {{false}, "clear", {"Czy usunąć wszystkie uprawnienia ?"}, "EDIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto answers = std::make_shared<ScriptedInteraction>(c.answers, false);
        qeltest::WhenModal([&](QWidget* w) {
            // The question is declined, so nothing changes and "Anuluj" closes the editor without
            // a further question. The expected list therefore has one entry.
            if (std::string(c.how) == "clear") {
                EXPECT_TRUE(DriverOkien(w).Click("Wyczyść"));
                EXPECT_TRUE(DriverOkien(w).Click("Anuluj"));
                return;
            }
            Choose(w, "KARTOTEKI", "FIRMY", QStringLiteral("Może zmieniać"));
            if (std::string(c.how) == "cancel") {
                // The first no keeps the editor open with its changes, and the second click
                // repeats the question and is answered with yes. That makes two identical
                // questions in the expected list.
                EXPECT_TRUE(DriverOkien(w).Click("Anuluj"));   // no: stays open
                EXPECT_TRUE(w->isVisible());
                EXPECT_TRUE(DriverOkien(w).Click("Anuluj"));   // yes: closes
            } else {
                w->close();   // the window's own close box
            }
        });
        // The scripted answers have to be in place before the click that opens the editor, because
        // the questions are put while it is open. The usual interaction returns as soon as the
        // click is over.
        SetUserInteraction(answers);
        ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia"));
        SetUserInteraction(interaction);
        EXPECT_EQ(answers->questions, c.asked);
        EXPECT_EQ(answers->errors, std::vector<std::string>{});
        EXPECT_EQ(Stored("KARTOTEKI", "FIRMY"), c.firms);
    }
    // Declined, "Wyczyść" kept every other right of the user.
    EXPECT_EQ(Value("SELECT LIST(ZAKLADKA || '/' || PRAWO || '=' || WARTOSC) FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? "
                    "AND KTO = 'O' AND NOT (ZAKLADKA = 'KARTOTEKI' AND PRAWO = 'FIRMY')",
                    {Variant(ManagerKey())})
                  .AsString(),
              before);
    Logout();
}

// "Z osoby": another user's rights raise the holder's, none is lowered.
TEST_F(UsersWindowTest, AnotherUsersRightsRaiseTheHolders)
{
    SysdbaPassword();
    const int manager = ManagerKey();
    const int doctor = static_cast<int>(
        Value("SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoDoctorLogin))}).AsInteger());
    // The two rights are removed from both people first, so that the comparison starts from known
    // values whatever the demo gives them.
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA IN (?, ?) AND ZAKLADKA = 'KARTOTEKI' AND PRAWO IN ('FIRMY', "
         "'PACJENCI')",
         {Variant(manager), Variant(doctor)});
    // The two rights cover both directions. For the firms the doctor has "EDIT" and the manager
    // nothing, so "EDIT" is taken over; for the patients the doctor has "SEEK" and the manager the
    // higher "NEW", which must stay.
    for (auto [who, right, value] : {std::tuple{doctor, "FIRMY", "EDIT"}, std::tuple{doctor, "PACJENCI", "SEEK"},
                                     std::tuple{manager, "PACJENCI", "NEW"}})
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
             "VALUES (?, 'O', 'F', 0, 'KARTOTEKI', ?, ?)",
             {Variant(who), Variant(std::string(right)), Variant(std::string(value))});
    Login("SYSDBA");
    ASSERT_TRUE(OpenPerson("Zielińska", "Zielińska Barbara"));
    bool saved = false;
    qeltest::WhenModal([&](QWidget* w) {
        qeltest::WhenModal([&](QWidget* look) {
            DriverOkien s(look);
            EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór osoby"));
            EXPECT_TRUE(s.ClickCell("Nazwisko i imię", QStringLiteral("Kowalska Anna"), true));
            // The look-up may close by itself once the person has been taken. If it is still there
            // it is closed, as the editor would otherwise stay blocked.
            if (look->isVisible())
                look->close();
        });
        DriverOkien e(w);
        EXPECT_TRUE(e.Click("Z osoby"));
        saved = static_cast<bool>(e.Click("Zapisz"));
        if (!saved)
            w->close();
    });
    ASSERT_TRUE(DriverOkien(Users()).Click("Uprawnienia")) << Messages();
    ASSERT_TRUE(saved) << Messages();
    EXPECT_EQ(Stored("KARTOTEKI", "FIRMY"), "EDIT");
    // This is the half of the rule that a plain copy would break: copying the doctor's rights
    // would have lowered the value to "SEEK".
    EXPECT_EQ(Stored("KARTOTEKI", "PACJENCI"), "NEW");
    Logout();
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
    // The pointer turns null when the form is deleted, and the last check of the test depends on
    // that after the window has been closed.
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
    // Writes the tree as lines, with two blanks for each ancestor of a node: a building has none,
    // a room two and a bed four. One comparison thus covers the order, the texts and the nesting.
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
    // The new bed belongs to the node selected just before, so the click on room 14 decides where
    // it goes.
    ASSERT_TRUE(d.ClickAndPick("Nowy", QStringLiteral("Nowe łóżko"))) << Messages();
    EXPECT_EQ(d.Text("Stan"), QStringLiteral("Wolne"));
    ASSERT_TRUE(d.Type("Numer", "1"));
    ASSERT_TRUE(d.Choose("Rodzaj", "Dostawka")) << Messages();
    ASSERT_TRUE(d.Type("Nr ewidencyjny", "L/2026/014"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz"));
    // The number is checked first: the inventory number typed is in use as well, but it is
    // reported only after the bed's number has been corrected.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Istnieje już podane łóżko"});
    // A click on another node would move away from the unsaved bed, so the tree must not react
    // until the bed is saved or cancelled.
    EXPECT_FALSE(d.ClickTreeItem("12 : Sala 12")) << "the tree follows no click while a bed is edited";
    ASSERT_TRUE(d.Type("Numer", "2"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Istnieje już podany numer inwentarzowy"});
    ASSERT_TRUE(d.Type("Nr ewidencyjny", "L/2026/015"));
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The kind and the state are stored as letters, D for "Dostawka" and W for "Wolne". The
    // slashes after them belong partly to the query and partly to the inventory number itself,
    // L/2026/015.
    EXPECT_EQ(Value("SELECT RODZAJ || '/' || STAN || '/' || NR_INWENT FROM LOZKA WHERE LOKAL = '14' AND NUMER = '2'")
                  .AsString(),
              "D/W/L/2026/015");
    EXPECT_EQ(drzewo().last(), QStringLiteral("    Łóżko nr 2, Dostawka, Wolne"));
    // A new building cancelled leaves the tree as it was, the previous
    // building selected.
    ASSERT_TRUE(d.ClickAndPick("Nowy", QStringLiteral("Nowy budynek / piętro")));
    // The new building shows in the tree at once, as its last line, although it is not stored.
    EXPECT_EQ(drzewo().last(), QStringLiteral("Nowy budynek"));
    ASSERT_TRUE(d.Type("Identyfikator", "B"));
    // Clicking into the name field leaves the identifier, and an empty name is then filled in from
    // it: "B" gives "Budynek B".
    ASSERT_TRUE(d.Click("Nazwa"));
    EXPECT_EQ(d.Text("Nazwa"), QStringLiteral("Budynek B"));
    ASSERT_TRUE(d.Click("Anuluj"));
    EXPECT_EQ(drzewo().last(), QStringLiteral("    Łóżko nr 2, Dostawka, Wolne"));
    EXPECT_EQ(opisWezla->text(), QStringLiteral("A : Budynek główny"));
    // The one building of the demo is still the single row, so the cancelled one did not reach the
    // table.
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
    // One bed is left in room 14, the one that was there at the start. The selection has moved to
    // it, as the description checked next shows.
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
    // The button is labelled with dots alone, so it is found by its place beside the label
    // "Oddział".
    ASSERT_TRUE(d.ClickBeside("Oddział", "...")) << Messages();
    EXPECT_TRUE(lookedUp);
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    EXPECT_EQ(Value("SELECT Z.NAZWA FROM LOKALE L JOIN ZAKLADY Z ON Z.KLUCZ = L.ZAKLAD WHERE L.IDENT = '14'").AsString(),
              "Izba przyjęć");
    // The description shows the whole path with the building in front, and it already names the
    // new unit.
    EXPECT_EQ(opisWezla->text(), QStringLiteral("A : Budynek główny, 14 : Sala 14 (Izba przyjęć)"));
    ASSERT_TRUE(d.ClickBeside("Oddział", "X"));
    ASSERT_TRUE(d.Click("Zapisz")) << Messages();
    // Clearing the unit stores NULL. The button then refuses a second click, since there is
    // nothing more to clear.
    EXPECT_TRUE(Value("SELECT ZAKLAD FROM LOKALE WHERE IDENT = '14'").IsNull());
    EXPECT_FALSE(d.ClickBeside("Oddział", "X")) << "no unit to clear";
    ASSERT_TRUE(d.Click("Zamknij"));
    QApplication::processEvents();
    // Both outcomes of closing are accepted: the form may have been deleted, in which case the
    // pointer is null, or it may just be hidden.
    EXPECT_FALSE(form && form->isVisible());
}

// "Kopiowanie bazy danych - konwersja do ISO8859_2" opened by its name: a
// script loaded, converted and saved over an existing file after the
// question; the demo copied into a new database made by the updater's
// scripts, the tables the new one already fills skipped.
TEST_F(AdministratorTest, TheDatabaseCopyDialog)
{
    const std::string wejscie = folder_ + "/schemat.sql", wyjscie = folder_ + "/schemat-iso.sql";
    // The small script contains the three things to be converted: the character set of the
    // database and of a column, a collation, and a second character set that has a different
    // counterpart.
    std::ofstream(wejscie) << "CREATE DATABASE 'x' DEFAULT CHARACTER SET DOS852;\n"
                              "CREATE TABLE T (A VARCHAR(5) CHARACTER SET DOS852 COLLATE PDOX_PLK,\n"
                              "  B VARCHAR(31) CHARACTER SET UNICODE_FSS);\n";
    // The target exists already, so saving the script has to ask before it overwrites it.
    std::ofstream(wyjscie) << "stary";
    const auto previousLoad = TdlgKopiowanieBazy::WybierzSkrypt();
    const auto previousSave = TdlgKopiowanieBazy::WybierzPlikZapisu();
    TdlgKopiowanieBazy::WybierzSkrypt() = [wejscie] { return wejscie; };
    TdlgKopiowanieBazy::WybierzPlikZapisu() = [wyjscie] { return wyjscie; };
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    // The target database is made from the program's schema before the dialog opens; the dialog
    // copies data into existing tables and does not create them.
    test::TempDatabase cel(test::DbTarget::Embedded, options);
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    QString bazaDocelowa, uzytkownik;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kopiowanie bazy danych - konwersja do ISO8859_2"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // Each button is tried at the moment when it must not work yet: the conversion before a
        // script is loaded, and further down "Przerwij" before a copy is running.
        EXPECT_FALSE(m.Click("Konwertuj skrypt do ISO8859_2")) << "nothing to convert yet";
        EXPECT_TRUE(m.Click("Pobierz skrypt"));
        EXPECT_TRUE(m.Click("Konwertuj skrypt do ISO8859_2"));
        EXPECT_TRUE(m.Click("Zapisz skrypt"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "kopiowanie-bazy-skrypt.png"));
        EXPECT_TRUE(m.Click("Kopiowanie bazy"));
        // The proposed values are read before anything is typed over them; they are compared after
        // the dialog has closed.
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
    // The two questions belong to two different tabs and come in the order of the steps: first the
    // script saved over an existing file, then the start of the copy.
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Plik już istnieje\n\rCzy nadpisać jego zawartość ?",
                                                                "Czy rozpocząć kopiowanie ?"}));
    EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Konwersja wykonana", "KOPIOWANIE ZAKOŃCZONE"}))
        << Messages();
    std::ifstream zapisany(wyjscie);
    const std::string tekst((std::istreambuf_iterator<char>(zapisany)), std::istreambuf_iterator<char>());
    // The names are replaced while the lengths and the layout stay: DOS852 becomes ISO8859_2,
    // PDOX_PLK becomes ISO_PLK and UNICODE_FSS becomes UTF8.
    EXPECT_EQ(tekst, "CREATE DATABASE 'x' DEFAULT CHARACTER SET ISO8859_2;\n"
                     "CREATE TABLE T (A VARCHAR(5) CHARACTER SET ISO8859_2 COLLATE ISO_PLK,\n"
                     "  B VARCHAR(31) CHARACTER SET UTF8);\n");
    Transaction t(cel.Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM PACJENCI").AsInteger(),
              Value("SELECT COUNT(*) FROM PACJENCI").AsInteger());
    // Without this check two empty tables would also count as a successful copy.
    EXPECT_GT(QueryValue(t, "SELECT COUNT(*) FROM PACJENCI").AsInteger(), 0);
    EXPECT_EQ(QueryValue(t, "SELECT KODOWANIE FROM BAZA").AsString(), "ISO");
    t.Commit();
    TdlgKopiowanieBazy::WybierzSkrypt() = previousLoad;
    TdlgKopiowanieBazy::WybierzPlikZapisu() = previousSave;
}


// The two hidden service tools: the import from another database and the
// browser of foreign data, opened through the program's action list as an
// installer's build shows them, on the demo and a second database.
TEST_F(AdministratorTest, TheImportFromAnotherDatabaseAndTheDataBrowser)
{
    test::TempDatabase obca;
    obca.Db().ExecuteImmediate("CREATE TABLE ZRODLO (KOD VARCHAR(3), ROZDZIAL VARCHAR(7), ETYKIETA VARCHAR(250), "
                               "OPIS BLOB SUB_TYPE TEXT)");
    // The view is created so that the browser has something it must leave out of its list of
    // tables.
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
        // The dBase file is written with the library's own functions. The names are turned into
        // the code page of the file first, as the library stores the bytes it is given. The ages
        // are 30, 31 and 32, which the filter further down relies on.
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
    // A text file with the extension of a table: it appears in the folder's list and has to be
    // refused when it is opened.
    std::ofstream(dbf + "/zly.dbf") << "to nie jest tabela";
    TdlgDaneDoImportu::FolderPoczatkowy() = dbf;

    // Without the Administrator's top right both stay unusable, even shown,
    // and neither window opens by name.
    Login(kDemoManagerLogin);
    window->ActionList()->UpdateFormState(true, false);
    for (const char* a : {"actImportZInnejBazy", "actDaneDoImportu"}) {
        // The actions are made visible by hand, to separate the two conditions: being shown must
        // not make them usable for somebody without the right.
        window->Akcja(a)->setVisible(true);
        EXPECT_FALSE(Enabled(a)) << a;
    }
    {
        FormRef<TqelForm> form;
        FormOptions o;
        o.floating = true;
        o.releaseAfterClose = true;
        // The same refusal has to hold when the menu is bypassed. The form reference must stay
        // empty, so no half-opened window is left.
        EXPECT_THROW(ExecuteFormByName("TwrkImportZInnejBazy", form, o), Error);
        EXPECT_EQ(form, nullptr);
        try {
            ExecuteDialogByName("TdlgDaneDoImportu", {});
            // Reached only if no exception came, and without it a browser that opens for the
            // manager would go unnoticed.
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
    // The number of rows before the import is kept, since this import adds to the table and does
    // not replace it.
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
        // The user name is proposed, the password is not: it belongs to the other database and has
        // to be typed.
        EXPECT_EQ(m.Text("Hasło"), QString()) << "the login's password is never offered";
        EXPECT_TRUE(m.Type("Adres bazy", QString::fromStdString(obca.Path())));
        // The condition is never true, so the statement opens the target table without rows; it
        // supplies the columns to be filled and nothing else.
        EXPECT_TRUE(m.Type("SQL otwierający tabelę wynikową", "SELECT * FROM ICD_10 WHERE 1 = 0"));
        EXPECT_TRUE(m.Type("SQL pobierający dane z tabeli źródłowej w zewnętrznej bazie", "SELECT * FROM ZRODLO"));
        // A missing password keeps the button off, although the address and both statements have
        // been entered.
        EXPECT_FALSE(m.Click("Wykonaj")) << "no password yet";
        EXPECT_TRUE(m.Type("Hasło", "tajne"));
        EXPECT_TRUE(m.Click("Wykonaj")) << Messages();
        EXPECT_TRUE(qeltest::SaveScreenshot(import, "import-z-innej-bazy.png"));
    }
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"}) << Messages();
    EXPECT_EQ(import->Uwagi(), QStringLiteral("CZYTANIE DANYCH .....\n\nZAPIS DO BAZY .... (trochę potrwa) ...."));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ICD_10").AsInteger(), przed + 3);
    // The three rows are read back in the order of their codes. The Polish letters must have come
    // through the transfer from one database to the other unchanged.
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
        // The file that is no table gives one error, and the window goes on working with the next
        // file. The count of errors is followed from here on and grows by one with each refusal.
        EXPECT_EQ(interaction->errors.size(), 1u) << Messages();
        EXPECT_TRUE(m.ClickItem("osoby.dbf", true));
        auto* grid = w->findChild<TQelDBGrid*>("gridDbf");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_TRUE(m.ClickCell("NAZWISKO", "Zięba"));
        auto* filtr = w->findChild<QLineEdit*>("edFiltr");
        ASSERT_NE(filtr, nullptr);
        // Of the ages 30, 31 and 32 two are above 30, so two rows remain. The field is called WIEK
        // in the file and is written in small letters here, so the filter ignores the case.
        filtr->setText("wiek > 30");
        EXPECT_TRUE(m.Tick("Filtrowanie"));
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "dane-do-importu-dbf.png"));
        filtr->setText("wiek >");
        // The filter is switched off first; the incomplete expression is then tried by ticking the
        // box again.
        EXPECT_TRUE(m.Tick("Filtrowanie", false));
        // An invalid expression is refused and the box cleared again.
        EXPECT_FALSE(m.Tick("Filtrowanie"));
        EXPECT_FALSE(w->findChild<QCheckBox*>("chkFiltrowanie")->isChecked());
        // A refused filter must not hide anything, so all three rows are back.
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(interaction->errors.size(), 2u) << Messages();

        // Another Firebird database: its tables, a table's rows, a memo field.
        EXPECT_TRUE(m.Click("Firebird"));
        EXPECT_EQ(m.Text("Użytkownik"), QStringLiteral("sysdba"));
        EXPECT_FALSE(m.Click("Otwórz")) << "no password yet";
        EXPECT_TRUE(m.Type("Adres bazy", QString::fromStdString(obca.Path())));
        EXPECT_TRUE(m.Type("Hasło", "tajne"));
        EXPECT_TRUE(m.Click("Otwórz")) << Messages();
        // Choosing a table writes the statement that reads it into the SQL field and shows its
        // rows, so the user can go on from there.
        EXPECT_TRUE(m.ClickItem("ZRODLO"));
        EXPECT_FALSE(m.ClickItem("WIDOK")) << "views are not listed";
        auto* sql = w->findChild<QPlainTextEdit*>("memSQL");
        ASSERT_NE(sql, nullptr);
        EXPECT_EQ(sql->toPlainText(), QStringLiteral("SELECT *\nFROM ZRODLO"));
        EXPECT_TRUE(m.ClickCell("ETYKIETA", "Żółć 1"));
        EXPECT_TRUE(m.Choose("Pola memo tabeli", "OPIS"));
        // The memo field follows the row chosen in the grid: the row "Żółć 1" is current, so its
        // description is the one shown.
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
        // This "Zamknij" closes the database and not the window, so the statement button goes off
        // while the window stays open until "Zamknij okno".
        EXPECT_FALSE(m.Click("Wykonaj SQL"));
        // Set near the end of the callback, so the flag also shows that no ASSERT has left it
        // early.
        sprawdzone = true;
        EXPECT_TRUE(m.Click("Zamknij okno"));
    });
    window->Akcja("actDaneDoImportu")->trigger();
    EXPECT_TRUE(sprawdzone);
    Transaction t(obca.Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM ZRODLO WHERE ETYKIETA = 'x'").AsInteger(), 0);
}

// The firm's e-WUŚ login of the general installation set through its menu
// in the user-data dialog, kept protected (the raw-text page never shows it
// in clear) and stored at "Zapisz zmiany"; removed after its question.
TEST_F(AdministratorTest, TheEwusLoginsOfTheSystemVariables)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    bool answered = false;
    std::string caption, raw;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        // The dialog answered once it stands over this modal window.
        auto* wait = new QTimer(w);
        QObject::connect(wait, &QTimer::timeout, [&, w, wait] {
            QWidget* modal = QApplication::activeModalWidget();
            // While the system variables are the active modal window the dialog has not come up
            // yet, so the timer simply tries again after 10 milliseconds.
            if (!modal || modal == w)
                return;
            // Stopped before the answer is registered; otherwise the timer would fire again while
            // the dialog is being filled in and register a second answer.
            wait->stop();
            AnswerUserData("ewus_firmy", "Tajne#Ewus1", &answered, false, &caption);
        });
        wait->start(10);
        EXPECT_TRUE(m.ClickAndPick("e-WUŚ, ...", "Instalacja ogólna - e-WUŚ, ..."));
        // Ends the waiting also in the case that no dialog appeared, so the timer does not react
        // to some later window.
        wait->stop();
        EXPECT_TRUE(m.Click("Zmienne tekstowo"));
        // The window has more than one text field, and those on other tabs are not visible; the
        // visible one belongs to the raw-text page just opened.
        for (auto* text : w->findChildren<QPlainTextEdit*>())
            if (text->isVisible())
                raw = text->toPlainText().toStdString();
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_TRUE(answered);
    EXPECT_EQ(caption, "Dane logowania do e-WUŚ, ...");
    EXPECT_NE(raw.find("EWUS.USR=ewus_firmy"), std::string::npos) << raw;
    // The user name may be read on this page, the password may not. The protection is thus applied
    // before the save, as soon as the dialog has been answered.
    EXPECT_EQ(raw.find("Tajne#Ewus1"), std::string::npos) << raw;
    TQelParamList stored(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(stored.ReadAsString("Firma", "EWUS.USR"), "ewus_firmy");
    // The value is revealed under the name meant for the variables' column and with the program's
    // key, and it must give back the password typed.
    EXPECT_EQ(RevealSecret(stored.ReadAsString("Firma", "EWUS.PSW"), kKolumnaZmiennych,
                           LoadSecretKey(window->IniFile())),
              "Tajne#Ewus1");
    interaction->questions.clear();
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_TRUE(m.ClickAndPick("Usuń e-WUŚ, ...", "Instalacja ogólna - e-WUŚ, ..."));
        EXPECT_TRUE(m.Click("Zapisz zmiany"));
    });
    ASSERT_TRUE(d.Menu({"System", "Zmienne systemowe"})) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć dane logowania do e-WUŚ, ... ?"});
    stored.SetParamText(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    // Both keys are gone and not just emptied, the name together with the password, so no part of
    // the login remains in the stored text.
    EXPECT_FALSE(stored.IsKey("Firma", "EWUS.USR"));
    EXPECT_FALSE(stored.IsKey("Firma", "EWUS.PSW"));
}
