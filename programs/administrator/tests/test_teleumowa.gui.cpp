// "Umowa firmy w portalu Telemedycyny" from the Administrator's menu against
// the portal's fake on loopback: the versions and the newest version's
// items loaded, the send's checks refusing before anything goes, items
// added (the unit, the person and the price picked), changed and deleted,
// the highest number reused, a new version from the day chosen, unsent
// changes named on disconnecting; the window holds the system lock.
#include "AdministratorTest.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "dTeleFirma.h"
#include "support/FakeTeleSerwis.h"

#include <QTableWidget>

namespace {

using qel::test::FakeJson;

constexpr const char* kLogin = "zdrowie.lodz";
// The password carries '#', '+' and a non-ASCII letter, characters that URL-style escaping and
// text encodings treat specially, so the login also exercises how they travel.
constexpr const char* kHaslo = "Portal#Hasło+9";
constexpr const char* kTytul = "Umowa firmy w portalu Telemedycyny";

// Both tests share this fixture: the fake portal on loopback, its prepared answers, and a clock
// the test moves by hand. The settings, the environment hook and the answers must be in place
// before the window connects.
class TeleUmowaOkno : public AdministratorTest {
protected:
    void SetUp() override
    {
        // The base goes first, since everything after it writes to or reads from the database.
        AdministratorTest::SetUp();
        fake_.Konto(kLogin, kHaslo);
        fake_.SprawdzajPozycjeUmowy();
        SetVariable("Telemedycyna", "SerwerTele", "127.0.0.1");
        // The port is asked of the fake, not fixed here, so the program's setting follows whatever
        // port the fake listens on.
        SetVariable("Telemedycyna", "PortTele", std::to_string(fake_.Port()));
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
        Exec("INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (3, 'Zgierz', 'T')");
        // The internal clinic and the demo doctor are in the portal; the
        // second doctor is not.
        Exec("UPDATE ZAKLADY SET WPORTALU = 'T' WHERE NAZWA = 'Poradnia internistyczna'");
        Exec("UPDATE OSOBY SET WPORTALU = 'T' WHERE SYMBOL = '1345678'");
        // The unit's key is read from the database, because it appears both in the fake's item 4
        // and in the JSON expected when that item is sent back.
        poradnia_ = Value("SELECT KLUCZ FROM ZAKLADY WHERE NAZWA = 'Poradnia internistyczna'").AsString();
        teraz_ = std::chrono::system_clock::now();
        // The hook is global to the program and its lambda holds this fixture's address, so
        // TearDown has to empty it. It is filled before any window opens.
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            // The test authority's file goes to the client's TLS settings; the fake is built from
            // the same authority.
            s.Tls.CaFile = ca_.CaFile();
            // The clock reads teraz_ at each call, so a test that adds seconds to the member moves
            // the program's time without waiting.
            s.Zegar = [this] { return teraz_; };
            return s;
        };
        // Version 1 is closed and version 2 has no end date. Fields are left out on purpose: a
        // missing percentage must show as 0,00 and a missing end date as an empty cell.
        fake_.Dodaj("PobierzWykazUmow",
                    {{"wykaz_umow",
                      {{"1", {{"opis", "Umowa 2025"}, {"data_pocz", "2025-01-01"}, {"data_kon", "2025-12-31"},
                              {"proc_czat", "15"}, {"proc_przedplata", "8"}}},
                       {"2", {{"opis", "Umowa 2026"}, {"data_pocz", "2026-01-01"}, {"proc_abonament", "25"},
                              {"proc_czat", "20"}, {"proc_przedplata", "12"}, {"proc_inne", "7"},
                              {"min_czat", "1.5"}, {"dnibezabonamentu", "14"}}}}}});
        // Items 1 and 2 name nobody, item 3 names a doctor, item 4 a unit and a doctor, so each
        // form of the description column occurs. The highest number is 4, which makes 5 the next
        // one.
        fake_.Dodaj("PobierzPozycjeUmowy",
                    {{"pozycje_umowy",
                      {{"1", {{"dzialanie", "CF_FRM"}, {"cena", "49"}, {"procentportalu", "75"}}},
                       {"2", {{"dzialanie", "CF_FRR"}, {"cena", "89"}, {"procentportalu", "70"}}},
                       {"3", {{"dzialanie", "CF_CZT"}, {"wabonamencie", "T"}, {"symbol", "1345678"},
                              {"cena", "30"}, {"procentportalu", "20"}}},
                       {"4", {{"dzialanie", "CF_PWT"}, {"z_ident", poradnia_}, {"symbol", "1345678"},
                              {"cena", "100"}, {"procentportalu", "12"}}}}}});
    }
    void TearDown() override
    {
        AdministratorTest::TearDown();
        // Without this the hook would keep a lambda pointing at a destroyed fixture, and a later
        // test in the same process could call it.
        SrodowiskoPortaluFirmy() = nullptr;
    }
    // Searches all widgets, not just top-level ones, so the window is also found when embedded in
    // another. The visibility check skips a closed one not yet deleted; null serves as proof that
    // nothing opened.
    QWidget* Okno()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmTeleUmowa" && w->isVisible())
                return w;
        return nullptr;
    }
    // Turns a grid into one string per row so that a whole table compares in one expectation. A
    // grid that is not found gives the same empty list as a grid without rows.
    std::vector<std::string> Wiersze(QWidget* okno, const char* siatka)
    {
        auto* g = okno->findChild<QTableWidget*>(siatka);
        std::vector<std::string> out;
        if (!g)
            return out;
        for (int r = 0; r < g->rowCount(); ++r) {
            std::string w;
            // The separator precedes each cell but the first, and a cell without an item adds
            // nothing, so an empty cell stays visible: "2026-01-01||25,00" has an empty end date.
            for (int c = 0; c < g->columnCount(); ++c)
                w += (c ? "|" : "") + (g->item(r, c) ? g->item(r, c)->text().toStdString() : std::string());
            out.push_back(w);
        }
        return out;
    }
    // Call it before the click that connects: the login dialog is modal, so the click does not
    // return until this prepared handler has filled it in and pressed OK.
    void ZalogujPrzyOtwarciu()
    {
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien l(w);
            EXPECT_TRUE(l.Type("Użytkownik", kLogin));
            EXPECT_TRUE(l.Type("Hasło", kHaslo));
            EXPECT_TRUE(l.Click("OK"));
        });
    }
    // Sums the system lock's count across all connections. COALESCE turns the null of a sum over
    // no rows into 0, so "not locked" compares as a number.
    std::int64_t Blokady()
    {
        return Value("SELECT COALESCE(SUM(ILOSC), 0) FROM ZASOBY WHERE ZASOB = 'SYSTEM'").AsInteger();
    }
    // The next look-up: the row whose cell in column reads text taken.
    void WybierzWLiscie(const char* tytul, const char* kolumna, const char* tekst)
    {
        // Captured by value because the handler runs later, inside the click that opens the
        // look-up, when this function has already returned. The pointers come from string
        // literals, so copying them is enough.
        qeltest::WhenModal([=](QWidget* w) {
            DriverOkien s(w);
            EXPECT_EQ(w->windowTitle().toStdString(), tytul);
            EXPECT_TRUE(s.ClickCell(QString::fromUtf8(kolumna), QString::fromUtf8(tekst), true))
                << s.Captions().join("\n").toStdString();
        });
    }
    // Sends the current item; the refusal shown, "" when none.
    std::string Przekaz(DriverOkien& d)
    {
        // Old messages are dropped first, so an error found after the click belongs to this send.
        // When several are shown, the last is returned.
        interaction->errors.clear();
        EXPECT_TRUE(d.Click("Przekaż do portalu"));
        return interaction->errors.empty() ? std::string() : interaction->errors.back();
    }

    // Declared before fake_, which takes it in its initializer: members are built in this order
    // and destroyed in reverse, so the authority outlives the fake.
    test::TestCa ca_;
    test::FakeTeleSerwis fake_{ca_};
    std::string poradnia_;
    std::chrono::system_clock::time_point teraz_;
};

// One long scenario on one window. The steps build on each other: item numbers, the last recorded
// calls and the unsent item at the end depend on what was sent before.
TEST_F(TeleUmowaOkno, TheNewestVersionsItemsAreCheckedAddedChangedAndDeleted)
{
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    DriverOkien m;
    ASSERT_TRUE(m.Menu({"System", "Telemedycyna", "Umowa firmy w portalu Telemedycyny"}));
    QWidget* okno = Okno();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    EXPECT_EQ(okno->windowTitle(), QString::fromUtf8(kTytul));
    // Opening the window takes the lock once; connecting to the portal is not needed for that.
    EXPECT_EQ(Blokady(), 1);
    {
        // A second database connection asks for the same resource and is refused, which shows the
        // lock works between connections and is not just a row in a table.
        Connection inna(DemoOptions());
        inna.Connect();
        EXPECT_FALSE(ResourceAssign(inna, 1, AttachmentId(inna), {"SYSTEM=1"}));
        ResourceRelease(inna, 1, AttachmentId(inna), {});
    }
    // Before connecting the button cannot be used, and the driver reports that by returning false.
    EXPECT_FALSE(d.Click("Wersja+1 umowy"));

    ZalogujPrzyOtwarciu();
    ASSERT_TRUE(d.Click("Połącz z portalem"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    // Amounts are shown with a decimal comma and two places: 1.5 becomes 1,50. Version 1 came
    // without a subscription percentage, so its fifth cell reads 0,00, while the last column is a
    // whole number.
    EXPECT_EQ(Wiersze(okno, "grdWersje"),
              (std::vector<std::string>{"1|Umowa 2025|2025-01-01|2025-12-31|0,00|15,00|8,00|0,00|0,00|0,00|0",
                                        "2|Umowa 2026|2026-01-01||25,00|20,00|12,00|7,00|0,00|1,50|14"}));
    // No row was clicked: connecting alone asks for the items of the newest version.
    EXPECT_EQ(fake_.Ostatnie("PobierzPozycjeUmowy")["wersjaumowy"], "2");
    // The action code becomes a phrase, the chat's phrase also tells the subscription flag, and
    // the symbol 1345678 is resolved to the doctor's name. Unit and person share one cell, joined
    // by a comma.
    EXPECT_EQ(Wiersze(okno, "grdPozycje"),
              (std::vector<std::string>{
                  "abonament miesięczny indywidualny||49,00|75,00|0,00|0,00",
                  "abonament miesięczny rodzinny||89,00|70,00|0,00|0,00",
                  "czat pacjenta (w abonamencie)|Kowalska Anna|30,00|20,00|0,00|0,00",
                  "przedpłata za wizytę|Poradnia internistyczna, Kowalska Anna|100,00|12,00|0,00|0,00"}));
    EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("\n").toStdString();
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTeleUmowa.png"));

    // The subscriptions' discounts: 10/30 above the firm's 25 % refused,
    // within the 30 % of the other accepted; nothing goes when refused.
    ASSERT_TRUE(d.ClickCell("Działanie w portalu", QStringLiteral("abonament miesięczny indywidualny")));
    // The firm's share is what the portal leaves: item 1 gives the portal 75 %, so 100 - 75 = 25
    // and a maximum of 30 is too much. Item 2 gives 70 %, so 30 just fits.
    ASSERT_TRUE(d.Type("% rabatu za płatność za więcej niż 1 miesiąc abonamentu na raz (za jeden miesiąc)", "10"));
    ASSERT_TRUE(d.Type("%,    max %", "30"));
    EXPECT_EQ(Przekaz(d), "Maksymalny procent rabatu przekracza procent dla firmy");
    // The fake has recorded no update at all, so the refusal came before any call.
    EXPECT_TRUE(fake_.Ostatnie("AktualizujPozycjeUmowy").is_null());
    // The base discount is still 10 from the step above, so a maximum of 5 falls below it.
    ASSERT_TRUE(d.Type("%,    max %", "5"));
    EXPECT_EQ(Przekaz(d), "Podstawowy rabat większy od maksymalnego");
    // With 10 against -1 the base is again above the maximum, yet the message is about negative
    // values: that check comes before the comparison.
    ASSERT_TRUE(d.Type("%,    max %", "-1"));
    EXPECT_EQ(Przekaz(d), "Ujemne rabaty");
    ASSERT_TRUE(d.Click("Anuluj zmiany"));
    // Cancelling brings back the loaded row with both discounts at zero, and the next item can be
    // chosen with nothing pending.
    EXPECT_EQ(Wiersze(okno, "grdPozycje")[0], "abonament miesięczny indywidualny||49,00|75,00|0,00|0,00");
    ASSERT_TRUE(d.ClickCell("Działanie w portalu", QStringLiteral("abonament miesięczny rodzinny")));
    ASSERT_TRUE(d.Type("% rabatu za płatność za więcej niż 1 miesiąc abonamentu na raz (za jeden miesiąc)", "10"));
    ASSERT_TRUE(d.Type("%,    max %", "30"));
    EXPECT_EQ(Przekaz(d), "");
    // The changed item goes alone, keyed by its number. Prices and discounts leave as JSON numbers
    // although the portal delivered the price as text, and the flag "T" is sent although the
    // loaded item had none.
    EXPECT_EQ(fake_.Ostatnie("AktualizujPozycjeUmowy")["pozycje_umowy"],
              FakeJson::parse(R"({"2":{"dzialanie":"CF_FRR","wabonamencie":"T","cena":89.0,
                                  "procentrabatu":10.0,"maxprocrabatu":30.0}})"));
    EXPECT_EQ(fake_.Ostatnie("AktualizujPozycjeUmowy")["wersjaumowy"], "2");

    // A prepaid visit changed keeps its own unit and person; a negative price is refused.
    ASSERT_TRUE(d.ClickCell("Działanie w portalu", QStringLiteral("przedpłata za wizytę")));
    ASSERT_TRUE(d.Type("Cena", "-5"));
    EXPECT_EQ(Przekaz(d), "Ujemna cena");
    ASSERT_TRUE(d.Type("Cena", "120"));
    EXPECT_EQ(Przekaz(d), "");
    // The same function was recorded for item 2 before, so finding item 4 here also proves that a
    // second update went out.
    EXPECT_EQ(fake_.Ostatnie("AktualizujPozycjeUmowy")["pozycje_umowy"],
              FakeJson::parse(R"({"4":{"dzialanie":"CF_PWT","wabonamencie":"T","z_ident":")" + poradnia_ +
                              R"(","symbol":"1345678","cena":120.0,"procentrabatu":0.0,"maxprocrabatu":0.0}})"));

    // A second chat of the same doctor and flag is refused; outside the
    // subscription it goes, numbered next.
    ASSERT_TRUE(d.ClickAndPick("Nowa pozycja", "Czat z lekarzem"));
    // The new item exists only in the window, so there is nothing in the portal to delete yet.
    EXPECT_FALSE(d.Click("Usuń z portalu"));
    // SetUp marked only the doctor 1345678 as known to the portal. Nowak is refused at the choice
    // and the person stays empty, which is why the send then complains of a missing doctor.
    WybierzWLiscie("Wybór osoby", "Nazwisko i imię", "Nowak Piotr");
    ASSERT_TRUE(d.ClickBeside("Osoba", "Wybierz"));
    EXPECT_EQ(interaction->errors.back(), "Osoba nie jest zdefiniowana w portalu");
    EXPECT_EQ(Przekaz(d), "Brak lekarza");
    WybierzWLiscie("Wybór osoby", "Nazwisko i imię", "Kowalska Anna");
    ASSERT_TRUE(d.ClickBeside("Osoba", "Wybierz"));
    ASSERT_TRUE(d.Type("Cena", "25"));
    // Item 3 is already a chat of this doctor within the subscription, and the new item starts
    // with the same flag, so the pair repeats.
    EXPECT_EQ(Przekaz(d), "Powtórzenie osoby");
    // Ticking this changes the flag to "N"; doctor and flag together are now unique and the same
    // item passes.
    ASSERT_TRUE(d.Tick("Bez abonamentu"));
    EXPECT_EQ(Przekaz(d), "");
    // A new item goes through the adding function, not the updating one, with the highest number
    // plus one: 4 + 1 = 5.
    EXPECT_EQ(fake_.Ostatnie("DopiszPozycjeUmowy")["pozycje_umowy"],
              FakeJson::parse(R"({"5":{"dzialanie":"CF_CZT","wabonamencie":"N","symbol":"1345678","cena":25.0,
                                  "procentrabatu":0.0,"maxprocrabatu":0.0}})"));
    // The 20,00 was neither typed nor sent; it equals the chat percentage of version 2.
    EXPECT_EQ(Wiersze(okno, "grdPozycje").back(), "czat pacjenta (bez abonamentu)|Kowalska Anna|25,00|20,00|0,00|0,00");

    // The highest item deleted: its number is taken by the next one.
    ASSERT_TRUE(d.ClickCell("Działanie w portalu", QStringLiteral("czat pacjenta (bez abonamentu)")));
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń z portalu"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć pozycję umowy ?"});
    // A deletion names just the item's number, as plain text, without the item's fields.
    EXPECT_EQ(fake_.Ostatnie("UsunPozycjeUmowy")["pozycje_umowy"], "5");
    EXPECT_EQ(Wiersze(okno, "grdPozycje").size(), 4u);
    ASSERT_TRUE(d.ClickAndPick("Nowa pozycja", "Opłata wg cennika"));
    // Neither a price list nor a price is chosen yet, so the send is refused.
    EXPECT_EQ(Przekaz(d), "Brak danych cennikowych");
    ASSERT_TRUE(d.Choose("Cennik", "Usługi płatne"));
    WybierzWLiscie("Wybór ceny", "Nazwa ceny", "EKG");
    ASSERT_TRUE(d.ClickBeside("Pozycja cennika", "Wybierz"));
    EXPECT_EQ(d.Text("Pozycja cennika"), QStringLiteral("EKG"));
    EXPECT_EQ(Przekaz(d), "");
    const FakeJson cnn = fake_.Ostatnie("DopiszPozycjeUmowy")["pozycje_umowy"];
    // The key is asserted before it is used as an index, and the whole object is printed when the
    // number is a different one.
    ASSERT_TRUE(cnn.contains("5")) << cnn.dump();
    EXPECT_EQ(cnn["5"]["dzialanie"], "CF_CNN");
    EXPECT_EQ(cnn["5"]["nazwa_ceny"], "EKG");
    EXPECT_EQ(cnn["5"]["cena"], 60.0);
    // The price 60,00 arrived with the chosen position of the price list. The share 7,00 equals
    // the version's percentage for other services.
    EXPECT_EQ(Wiersze(okno, "grdPozycje").back(), "płatność wg cennika|EKG|60,00|7,00|0,00|0,00");
    // The same price twice is refused.
    ASSERT_TRUE(d.ClickAndPick("Nowa pozycja", "Opłata wg cennika"));
    ASSERT_TRUE(d.Choose("Cennik", "Usługi płatne"));
    WybierzWLiscie("Wybór ceny", "Nazwa ceny", "EKG");
    ASSERT_TRUE(d.ClickBeside("Pozycja cennika", "Wybierz"));
    // The refused item stays in the window unsent, and the next step relies on that to be asked
    // about it.
    EXPECT_EQ(Przekaz(d), "Powtórzenie ceny");

    // Unsent: disconnecting asks first, No keeps the window connected.
    auto nie = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, true);
    SetUserInteraction(nie);
    ASSERT_TRUE(d.Click("Odłącz od portalu"));
    EXPECT_EQ(nie->questions, (std::vector<std::string>{std::string("Wprowadzono zmiany i nie przekazano ich do portalu") +
                                                         kMessageLineBreak + "Czy na pewno zakończyć pracę ?"}));
    // The shared interaction comes back before the next steps, whose messages are read from it.
    SetUserInteraction(interaction);
    // The button works because No left the window connected. The duplicate item is dropped, so the
    // next steps start without unsent changes.
    EXPECT_TRUE(d.Click("Anuluj zmiany"));

    // A new version: cancelling the day changes nothing, OK sends the day chosen.
    qeltest::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybierz datę"));
        DriverOkien(w).Click("Anuluj");
    });
    ASSERT_TRUE(d.Click("Wersja+1 umowy"));
    // The fake has seen no request for a new version, so cancelling the day stopped the action
    // before the portal was called.
    EXPECT_TRUE(fake_.Ostatnie("NowaWersjaUmowy").is_null());
    // OK is pressed without touching the date, so the day proposed by the dialog is the one sent.
    qeltest::WhenModal([](QWidget* w) { DriverOkien(w).Click("OK"); });
    ASSERT_TRUE(d.Click("Wersja+1 umowy"));
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    // The proposed day is the first of the next month. December needs its own case: from 10
    // December 2025 it is 1 January 2026, while from 31 March it is 1 April of the same year.
    const TDateTime pierwszy = miesiac == 12 ? EncodeDate(rok + 1, 1, 1) : EncodeDate(rok, miesiac + 1, 1);
    EXPECT_EQ(fake_.Ostatnie("NowaWersjaUmowy")["poczatekumowy"], DateTimeToIsoUtc("+", ":", pierwszy));
    // No branch has been chosen so far, and the firm itself goes out as "0".
    EXPECT_EQ(fake_.Ostatnie("NowaWersjaUmowy")["filia"], "0");

    // The older version is shown read-only: nothing to add or delete.
    ASSERT_TRUE(d.ClickCell("Wer.", QStringLiteral("1")));
    EXPECT_EQ(fake_.Ostatnie("PobierzPozycjeUmowy")["wersjaumowy"], "1");
    EXPECT_FALSE(d.Click("Nowa pozycja"));
    // Another branch: its versions.
    ASSERT_TRUE(d.Choose("Filia", "Zgierz"));
    EXPECT_EQ(fake_.Ostatnie("PobierzWykazUmow")["filia"], "3");
    EXPECT_EQ(fake_.Ostatnie("PobierzPozycjeUmowy")["filia"], "3");

    // Nothing is pending now, so no question is expected. The grid is emptied and the portal's
    // session is closed as well, not just forgotten by the window.
    ASSERT_TRUE(d.Click("Odłącz od portalu"));
    EXPECT_EQ(Wiersze(okno, "grdWersje"), std::vector<std::string>{});
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
    okno->close();
    // Lets the events left by closing run before the lock is counted.
    QApplication::processEvents();
    EXPECT_EQ(Blokady(), 0);
    // The fake collects breaches of its own rules throughout the test; the list is printed when it
    // is not empty.
    EXPECT_TRUE(fake_.Naruszenia().empty()) << FakeJson(fake_.Naruszenia()).dump();
}

TEST_F(TeleUmowaOkno, LockedElsewhereItDoesNotOpenAndAnExpiredLoginConnectsAgain)
{
    GrantManagerOnly("L", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Login(kDemoManagerLogin);
    DriverOkien d;
    {
        // The other connection lives in this block alone and holds the lock while the menu is
        // tried.
        Connection inna(DemoOptions());
        inna.Connect();
        ASSERT_TRUE(ResourceAssign(inna, 1, AttachmentId(inna), {"SYSTEM=1"}));
        ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Umowa firmy w portalu Telemedycyny"}));
        // The refusal is a message, and no window is left behind.
        EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Dane systemowe są niedostępne z powodu pracy innych"}));
        EXPECT_EQ(Okno(), nullptr);
        // The lock has to be given back before the second attempt, and the message cleared,
        // because the test ends by expecting no errors.
        ResourceRelease(inna, 1, AttachmentId(inna), {});
        interaction->errors.clear();
    }
    ASSERT_TRUE(d.Menu({"System", "Telemedycyna", "Umowa firmy w portalu Telemedycyny"}));
    QWidget* okno = Okno();
    ASSERT_NE(okno, nullptr);
    DriverOkien o(okno);
    ZalogujPrzyOtwarciu();
    ASSERT_TRUE(o.Click("Połącz z portalem"));
    EXPECT_EQ(Wiersze(okno, "grdWersje").size(), 2u);

    // The login runs out: the stored login connects again, no dialog.
    teraz_ += std::chrono::seconds(600);
    auto* polaczenie = okno->findChild<QLabel*>("lbPolaczenie");
    ASSERT_NE(polaczenie, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return polaczenie->text() == QStringLiteral("Nie zalogowany"); }, 3000))
        << polaczenie->text().toStdString();
    EXPECT_FALSE(o.Click("Wersja+1 umowy"));
    // No login handler is prepared this time: the reconnect has to succeed without the dialog.
    ASSERT_TRUE(o.Click("Połącz z portalem"));
    const std::vector<std::string> f = fake_.Funkcje();
    // One login and one list of versions per connection, so two of each: the second connect really
    // logged in again and reloaded.
    EXPECT_EQ(std::count(f.begin(), f.end(), "LoginFirma"), 2);
    EXPECT_EQ(std::count(f.begin(), f.end(), "PobierzWykazUmow"), 2);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    okno->close();
    QApplication::processEvents();
    EXPECT_EQ(Blokady(), 0);
}

} // namespace
