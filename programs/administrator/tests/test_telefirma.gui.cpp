// The firm in the online portal from the Administrator's menu, against the
// portal's fake on loopback: the registration dialog, the window's
// connection, download, edit and send, and the unregistration, each by the
// captions the user reads; the portal's actions follow the registration and
// the user's right.
#include "AdministratorTest.h"
#include "QelEncoding.h"
#include "QelText.h"
#include "dTeleFirma.h"
#include "fTeleFirma.h"
#include "support/FakeTeleSerwis.h"

#include <fstream>
#include <sstream>

namespace {

using qel::test::FakeJson;

// The fake portal is given these same two values, and the tests type them into the login dialog.
// The password mixes in signs and a letter outside ASCII.
constexpr const char* kLogin = "zdrowie.lodz";
constexpr const char* kHaslo = "Portal#Hasło+9";

// Parses the sample anew at each call, so a caller can change its copy, as the first test does to
// build the expected description.
FakeJson Opis()
{
    std::ifstream in(std::string(QEL_PORTAL_DATA) + "/opis_firmy.json");
    std::stringstream s;
    s << in.rdbuf();
    return FakeJson::parse(s.str());
}

// Adds the fake portal, its certificate authority and a clock the test controls to the
// Administrator's fixture. The program reaches the fake through its ordinary settings and through
// the environment hook set here.
class TeleFirmaOkno : public AdministratorTest {
protected:
    // The base goes first because the settings below are written into the database it prepares.
    // The port is known only from the running fake, so it is written at run time.
    void SetUp() override
    {
        AdministratorTest::SetUp();
        fake_.Konto(kLogin, kHaslo);
        fake_.SprawdzajOpisyFirmy();
        SetVariable("Telemedycyna", "SerwerTele", "127.0.0.1");
        SetVariable("Telemedycyna", "PortTele", std::to_string(fake_.Port()));
        // Every test starts unregistered; those that need a registered firm write 'T' themselves.
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = NULL");
        teraz_ = std::chrono::system_clock::now();
        // Gives the program the test authority's file for TLS and a clock that reads teraz_ at
        // each call, so time stands still until a test moves it. The lambda holds this fixture's
        // pointer.
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            s.Tls.CaFile = ca_.CaFile();
            s.Zegar = [this] { return teraz_; };
            return s;
        };
    }
    // The base closes the program first, while the hook still works; then the hook is cleared,
    // since it refers to a fixture that ends with the test.
    void TearDown() override
    {
        AdministratorTest::TearDown();
        SrodowiskoPortaluFirmy() = nullptr;
    }
    // 'T' means registered; '-' stands for NULL, so an unregistered firm can be compared as text.
    std::string Portal() { return Value("SELECT COALESCE(WPORTALU, '-') FROM SYSTEMU_DANE").AsString(); }
    // Looks first for a top-level window by caption, then for any widget by object name, which
    // also finds it placed inside another window. Hidden ones do not count, and nullptr means it
    // is not open.
    QWidget* Okno()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QStringLiteral("Firma w portalu Telemedycyny"))
                return w;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmTeleFirma" && w->isVisible())
                return w;
        return nullptr;
    }

    // The window opened from the menu and connected with the login typed.
    QWidget* OtworzIPolacz()
    {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"System", "Telemedycyna", "Firma w portalu Telemedycyny"}));
        // Set up before the click on "Połącz z portalem", because the modal login holds up that
        // click until it is answered.
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien l(w);
            EXPECT_TRUE(l.Type("Użytkownik", kLogin));
            EXPECT_TRUE(l.Type("Hasło", kHaslo));
            EXPECT_TRUE(l.Click("OK"));
        });
        EXPECT_TRUE(d.Click("Połącz z portalem"));
        return Okno();
    }
    // One line per branch as key, name and active flag, for example "4|Filia - Przychodnia
    // Zdrowie|T". The result set is closed before the commit ends its transaction.
    std::vector<std::string> Filie()
    {
        std::vector<std::string> out;
        Connection c(DemoOptions());
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, "SELECT KLUCZ, TRIM(NAZWA), AKTYWNA FROM FILIE_DLA_PORTALU ORDER BY KLUCZ");
        ResultSet rs = st.Open();
        while (rs.Next())
            out.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" + rs.Value(2u).AsString());
        rs.Close();
        tr.Commit();
        return out;
    }
    // How many times the system lock is held, over all connections: 0 is free. SUM over no rows is
    // NULL, hence the COALESCE.
    std::int64_t Blokady()
    {
        return Value("SELECT COALESCE(SUM(ILOSC), 0) FROM ZASOBY WHERE ZASOB = 'SYSTEM'").AsInteger();
    }

    test::TestCa ca_;
    // Built from ca_, so ca_ must stay declared above it: members are created in this order and
    // destroyed in the reverse one.
    test::FakeTeleSerwis fake_{ca_};
    std::chrono::system_clock::time_point teraz_;
};

// One pass through the whole life of a registration. WPORTALU goes from NULL to 'T' and back, and
// the three menu actions are checked at each stage.
TEST_F(TeleFirmaOkno, RegisteredFromTheMenuTheFirmIsDownloadedEditedSentAndUnregistered)
{
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    // The actions' state is refreshed explicitly before it is read; this is repeated after the
    // registration and after the unregistration.
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(Enabled("actRejestracjaFirmy"));
    EXPECT_FALSE(Enabled("actTeleFirma"));
    EXPECT_FALSE(Enabled("actWyrejestrowanieFirmy"));

    // The registration: a refused SMS phone keeps the dialog open, then OK.
    DriverOkien d;
    // Runs while the menu call below is waiting in the modal dialog, so it must be arranged first
    // and must end by closing the dialog with an accepted OK.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien r(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Rejestracja firmy w portalu"));
        EXPECT_TRUE(r.Type("Nazwa firmy", "Przychodnia Zdrowie"));
        EXPECT_TRUE(r.Type("NIP", "5260001246"));
        EXPECT_TRUE(r.Type("REGON", "012345678"));
        EXPECT_TRUE(r.Type("E-mail", "biuro@zdrowie.pl"));
        EXPECT_TRUE(r.Type("Konto bankowe", ""));
        // Eight digits, so OK is refused; the nine digits typed later pass. The dialog must still
        // be visible in between.
        EXPECT_TRUE(r.Type("SMS-y", "60123456"));
        EXPECT_TRUE(r.Click("OK"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(r.Type("SMS-y", "601234567"));
        EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "dlgRejestracjaFirmyWPortalu.png"));
        EXPECT_TRUE(r.Click("OK"));
    });
    // Returns only after the dialog has closed, so the checks that follow see the finished
    // registration and the one error of the first OK.
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Rejestracja firmy w portalu"}));
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak/błędne mail lub telefon dla SMS"}));
    EXPECT_EQ(Portal(), "T");
    EXPECT_EQ(fake_.Ostatnie("RejestracjaFirmy")["dane_firmy"]["adrtelefon"], "601234567");
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(Enabled("actRejestracjaFirmy"));
    EXPECT_TRUE(Enabled("actTeleFirma"));
    EXPECT_TRUE(Enabled("actWyrejestrowanieFirmy"));

    // The window: the login asked once, stored protected.
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Firma w portalu Telemedycyny"}));
    QWidget* okno = Okno();
    ASSERT_NE(okno, nullptr);
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien l(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Logowanie"));
        EXPECT_TRUE(l.Type("Użytkownik", kLogin));
        EXPECT_TRUE(l.Type("Hasło", kHaslo));
        EXPECT_TRUE(l.Click("OK"));
    });
    ASSERT_TRUE(d.Click("Połącz z portalem"));
    EXPECT_EQ(Value("SELECT TRIM(RODZAJ) FROM BAZA").AsString(), kLogin);
    // The login is kept in BAZA as plain text, the password among the variables in protected form
    // only. z is a copy of the text at this moment and does not follow later changes.
    TQelParamList z(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_TRUE(IsProtectedSecret(z.ReadAsString("Telemedycyna", "Haslo")));

    // Gives the fake the description it answers with when the window asks for the firm's data.
    fake_.Dodaj("PobierzDaneFirmy", {{"dane_firmy", Opis()}});
    ASSERT_TRUE(d.Click("Pobierz dane firmy z portalu"));
    EXPECT_EQ(d.Text("Nazwa firmy"), QStringLiteral("Przychodnia Zdrowie"));
    ASSERT_TRUE(d.Type("E-mail", "rejestracja@zdrowie.pl"));
    EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("\n").toStdString();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleFirma.png"));
    ASSERT_TRUE(d.Click("Przekaż dane firmy do portalu"));
    // The expected message is the whole downloaded description with one field changed, so the send
    // must also return, untouched, the fields the window does not show.
    FakeJson oczekiwany = Opis();
    oczekiwany["mail"] = "rejestracja@zdrowie.pl";
    EXPECT_EQ(fake_.Ostatnie("ZapiszDaneFirmy")["dane_firmy"], oczekiwany);
    EXPECT_EQ(fake_.Ostatnie("ZapiszDaneFirmy")["filia"], "0");
    // The firm's own row copied over what was downloaded.
    const int firma = window->Program().ProgramVariables().ReadAsInteger("Firma", "Klucz", 0);
    // The key reads as 0 when the variable is missing, and the query below would then find no firm
    // to compare with.
    ASSERT_GT(firma, 0);
    ASSERT_TRUE(d.Click("Przepisz dane firmy z systemu"));
    EXPECT_EQ(d.Text("Nazwa firmy").toStdString(),
              Trim(Value("SELECT NAZWA FROM FIRMY WHERE KLUCZ = ?", {Variant(firma)}).AsString()));
    EXPECT_EQ(interaction->infos.back(), "Przepisano");
    ASSERT_TRUE(d.Click("Powiadomienia"));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleFirma-powiadomienia.png"));
    ASSERT_TRUE(d.Click("Telefony"));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleFirma-telefony.png"));

    // A second opening is refused while the window holds the lock elsewhere.
    okno->close();
    // Lets the closing finish before the window is sought again; unregistering needs the system
    // lock that an open window holds.
    QApplication::processEvents();
    EXPECT_EQ(Okno(), nullptr);

    // Unregistration: both questions answered yes.
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Wyrejestrowanie firmy z portalu"}));
    EXPECT_EQ(Portal(), "-");
    EXPECT_EQ(fake_.Ostatnie("WyrejestrowanieFirmy")["filia"], "0");
    // The variables are read again, because z still holds the text from before the unregistration.
    // The two values are joined, so the result is empty only if both are gone.
    z.SetParamText(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_EQ(z.ReadAsString("Telemedycyna", "Login") + z.ReadAsString("Telemedycyna", "Haslo"), "");
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(Enabled("actRejestracjaFirmy"));
    EXPECT_FALSE(Enabled("actTeleFirma"));
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
    // No row for the lock may be left, by the window or by the unregistration.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZASOBY WHERE ZASOB = 'SYSTEM'").AsInteger(), 0);
}

// Starts from a firm already registered in the row and follows the system lock: held by another
// connection, held by the window, and free again. Between these come a bad telephone, one branch
// and a login that runs out.
TEST_F(TeleFirmaOkno, BranchesLockAndAnExpiredLoginFromTheWindow)
{
    Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    DriverOkien d;

    // Another connection holds the system lock: the window does not open.
    {
        Connection inna(DemoOptions());
        inna.Connect();
        // The lock belongs to this connection's attachment, so to the program it looks like
        // another user's work.
        ASSERT_TRUE(ResourceAssign(inna, 1, AttachmentId(inna), {"SYSTEM=1"}));
        ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Firma w portalu Telemedycyny"}));
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Dane systemowe są niedostępne z powodu pracy innych"}));
        EXPECT_EQ(Okno(), nullptr);
        // Released by hand, with the connection still open; otherwise OtworzIPolacz would meet the
        // same refusal.
        ResourceRelease(inna, 1, AttachmentId(inna), {});
        interaction->errors.clear();
    }

    QWidget* okno = OtworzIPolacz();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(Blokady(), 1);
    // The menu again brings the same window forward.
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Firma w portalu Telemedycyny"}));
    // The same pointer shows that no second window was made, and the lock is still counted once,
    // so closing the window once frees it.
    EXPECT_EQ(Okno(), okno);
    EXPECT_EQ(Blokady(), 1);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    fake_.Dodaj("PobierzDaneFirmy", {{"dane_firmy", Opis()}});
    // The portal gives out the branch's key: this 4 is the one expected in FILIE_DLA_PORTALU and
    // in the message sent for the new branch.
    fake_.Dodaj("NowaFiliaFirmy", {{"filia", "4"}});
    ASSERT_TRUE(d.Click("Pobierz dane firmy z portalu"));

    // A telephone that is no number stops the send before anything goes.
    ASSERT_TRUE(d.Click("Telefony"));
    ASSERT_TRUE(d.Click("Dodaj telefon"));
    // The digits go to whatever has the focus after "Dodaj telefon", not to a captioned field;
    // Return ends the entry before the send is tried.
    ASSERT_TRUE(d.Keys("12345"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    ASSERT_TRUE(d.Click("Przekaż dane firmy do portalu"));
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Błędny numer telefonu"}));
    // The wrong number is taken out before the new branch, which sends the firm's data too.
    ASSERT_TRUE(d.Click("Usuń telefon"));
    ASSERT_TRUE(d.Click("Dane firmy w portalu"));

    ASSERT_TRUE(d.Click("Nowa filia"));
    EXPECT_EQ(Filie(), (std::vector<std::string>{"4|Filia - Przychodnia Zdrowie|T"}));
    EXPECT_EQ(d.Text("Filia"), QStringLiteral("Filia - Przychodnia Zdrowie - aktywna"));
    EXPECT_EQ(fake_.Ostatnie("ZapiszDaneFirmy")["filia"], "4");
    // Removing a branch keeps its row and turns the flag from T to N; restoring turns it back
    // under the same key.
    ASSERT_TRUE(d.Click("Usuń filię"));
    EXPECT_EQ(Filie(), (std::vector<std::string>{"4|Filia - Przychodnia Zdrowie|N"}));
    EXPECT_EQ(d.Text("Filia"), QStringLiteral("Filia - Przychodnia Zdrowie - nieaktywna"));
    ASSERT_TRUE(d.Click("Przywróć filię"));
    EXPECT_EQ(Filie(), (std::vector<std::string>{"4|Filia - Przychodnia Zdrowie|T"}));
    // The main installation's data is not loaded by choosing it: the name is empty until the next
    // download.
    ASSERT_TRUE(d.Choose("Filia", "Instalacja główna"));
    EXPECT_EQ(d.Text("Nazwa firmy"), QString());

    // The login runs out: the window says so and connects again by itself.
    teraz_ += std::chrono::seconds(600);
    auto* polaczenie = okno->findChild<QLabel*>("lbPolaczenie");
    ASSERT_NE(polaczenie, nullptr);
    // The clock has moved by 600 seconds, but the window notices only when its events run, so they
    // are processed here for up to 3 seconds until the caption changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return polaczenie->text() == QStringLiteral("Nie zalogowany"); }, 3000))
        << polaczenie->text().toStdString();
    ASSERT_TRUE(d.Click("Połącz z portalem"));
    const std::vector<std::string> f = fake_.Funkcje();
    // One login from OtworzIPolacz and one from the click above, for which no dialog was arranged:
    // the second uses the login stored by the first.
    EXPECT_EQ(std::count(f.begin(), f.end(), "LoginFirma"), 2);
    EXPECT_TRUE(d.Click("Pobierz dane firmy z portalu"));
    EXPECT_EQ(d.Text("Nazwa firmy"), QStringLiteral("Przychodnia Zdrowie"));

    // Unregistering meanwhile is refused: the window keeps its lock, and
    // the unregistration takes only its own once the window closed.
    interaction->errors.clear();
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Wyrejestrowanie firmy z portalu"}));
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Dane systemowe są niedostępne z powodu pracy innych"}));
    EXPECT_EQ(Portal(), "T");
    // The refused unregistration neither adds to the window's lock nor releases it.
    EXPECT_EQ(Blokady(), 1);
    okno->close();
    QApplication::processEvents();
    EXPECT_EQ(Blokady(), 0);
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Wyrejestrowanie firmy z portalu"}));
    EXPECT_EQ(Portal(), "-") << Messages();
    EXPECT_EQ(Blokady(), 0);
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

// The firm is registered here, so for the window and the unregistration the right alone makes the
// difference: with SYSTEM granted, the first test finds both enabled.
TEST_F(TeleFirmaOkno, WithoutTheSystemRightThePortalActionsAreDisabled)
{
    Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
    GrantManagerOnly("L", "ADMINISTRACYJNE", "IMPORTYROZNE", "YES");
    Login(kDemoManagerLogin);
    window->ActionList()->UpdateFormState(true, false);
    for (const char* a : {"actRejestracjaFirmy", "actTeleFirma", "actWyrejestrowanieFirmy"})
        EXPECT_FALSE(Enabled(a)) << a;
}

} // namespace

namespace {

// Follows the terms through the states of the send button: refused before a change, allowed once
// text is typed, refused again after the send.
TEST_F(TeleFirmaOkno, ThePatientTermsAreDownloadedEditedAndSent)
{
    Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    QWidget* okno = OtworzIPolacz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d;
    ASSERT_TRUE(d.Click("Regulamin pacjenta"));
    // Click gives false when the button cannot be used, so this checks that there is nothing to
    // send yet.
    EXPECT_FALSE(d.Click("Przekaż regulamin do portalu"));

    // No terms of its own yet: the portal answers with its default.
    ASSERT_TRUE(d.Click("Pobierz regulamin pacjenta"));
    EXPECT_EQ(interaction->infos.back(), "Pobrano regulamin domyślny");
    // domyslny is "N" when the firm's own terms are asked for and "T" when the default is. Both
    // end in the same message here, because the firm has none of its own yet.
    EXPECT_EQ(fake_.Ostatnie("PobierzRegulaminFirmy")["domyslny"], "N");
    ASSERT_TRUE(d.Click("Pobierz domyślny regulamin pacjenta"));
    EXPECT_EQ(fake_.Ostatnie("PobierzRegulaminFirmy")["domyslny"], "T");
    EXPECT_EQ(interaction->infos.back(), "Pobrano regulamin domyślny");

    const std::string tekst = "§1. Rezerwacja wizyty wymaga potwierdzenia SMS.";
    ASSERT_TRUE(d.Type("Regulamin pacjenta", QString::fromStdString(tekst)));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleFirma-regulamin.png"));
    ASSERT_TRUE(d.Click("Przekaż regulamin do portalu"));
    EXPECT_EQ(interaction->questions.back(), "Czy przekazać regulamin dla pacjenta do portalu ?");
    EXPECT_EQ(interaction->infos.back(), "Regulamin przekazano do portalu");
    // The terms travel as Base64 of the UTF-8 text, so the paragraph sign must survive the way
    // there and the download below.
    EXPECT_EQ(fake_.Ostatnie("ZapiszRegulaminFirmy")["regulamin"], EncodeBase64Utf8(tekst));
    EXPECT_EQ(fake_.Ostatnie("ZapiszRegulaminFirmy")["filia"], "0");
    EXPECT_FALSE(d.Click("Przekaż regulamin do portalu"));

    // Read back as the firm's own.
    ASSERT_TRUE(d.Click("Pobierz regulamin pacjenta"));
    EXPECT_EQ(interaction->infos.back(), "Pobrano regulamin dla pacjenta");
    EXPECT_EQ(d.Text("Regulamin pacjenta").toStdString(), tekst);

    // Typed and not sent: disconnecting asks first.
    ASSERT_TRUE(d.Type("Regulamin pacjenta", "Zmieniony"));
    // Cleared so that front() below is the question asked on disconnecting; the check for an empty
    // list comes first, since front() needs an element.
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Odłącz od portalu"));
    ASSERT_FALSE(interaction->questions.empty());
    // Only the opening sentence is compared. It is exactly 50 characters, all ASCII, so cutting by
    // bytes does not split a letter.
    EXPECT_EQ(interaction->questions.front().substr(0, 50), std::string("Wprowadzono zmiany i nie przekazano ich do portalu"));
    EXPECT_EQ(d.Text("Regulamin pacjenta"), QString());
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

} // namespace
