// The desk's schedule board on the portals: a booking on a duty published in
// the maker's online portal is entered there; an order booked in both goes
// out of both, the booking portal and the maker's online
// portal, through the desk's own links with the settings of the program
// variables, against the fakes of both over TLS; a withdrawn booking is
// cancelled at the booking portal.
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "dTeleFirma.h"
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "support/BoardWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeTeleSerwis.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/QtTestApp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using qel::test::Board;
using qel::test::FakeJson;
using qel::test::FakeZnanyLekarz;
using qeltest::DriverOkien;

namespace {

// Drives the desk's schedule board against TLS fakes of two portals and checks that database rows
// and portal requests agree. Each test first stores its orders and any answer or booking the fakes
// need, then logs in through LoginWithThePortals, which opens the patient last, and only then acts
// on the board. Results are read back as short texts: the orders from the database, the requests
// and function names from the fakes. The hook that supplies the online portal's TLS settings
// outlives a single test, so the fixture swaps it and puts it back.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class BoardOnThePortals : public Board {
protected:
    void SetUp() override
    {
        Board::SetUp();
        // The installation works with the online portal; the doctor is the
        // booking portal's 202, his address 303 the family practice.
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
        // These ids return in the DELETE paths the tests expect, as doctors/202/addresses/303.
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 701", {Variant(FakeZnanyLekarz::PrawaLekarza("202", "303=20"))});
        // The account must equal the Login and Haslo variables written in LoginWithThePortals.
        serwis.Konto("firma", "tajne-haslo");
        // Saved before the assignment below overwrites it, so that TearDown can restore it.
        poprzednie_ = SrodowiskoPortaluFirmy();
        const std::string caFile = ca.CaFile();
        // The lambda holds its own copy of the path and so keeps no reference to the fixture.
        SrodowiskoPortaluFirmy() = [caFile](TQelProgram&) {
            SrodowiskoTele t;
            t.Tls.CaFile = caFile;
            return t;
        };
    }
    void TearDown() override
    {
        SrodowiskoPortaluFirmy() = poprzednie_;
        Board::TearDown();
    }
    // Logged in, then both portals' settings as the administrator gives them.
    void LoginWithThePortals()
    {
        Login();
        TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables(0);
        zmienne.WriteAsString("Telemedycyna", "SerwerTele", "127.0.0.1");
        // The port is asked from the running fake, so the test does not depend on a fixed number.
        zmienne.WriteAsInteger("Telemedycyna", "PortTele", serwis.Port());
        zmienne.WriteAsString("Telemedycyna", "Login", "firma");
        zmienne.WriteAsString("Telemedycyna", "Haslo", "tajne-haslo");
        zmienne.WriteAsString("ZnanyLekarz", "ZN_ClientId", fake.ClientId);
        zmienne.WriteAsString("ZnanyLekarz", "ZN_Secret", fake.Secret);
        zmienne.WriteAsString("ZnanyLekarz", "ZN_Facility", fake.Facility);
        zmienne.WriteAsString("ZnanyLekarz", "ZN_Url", fake.Base());
        Patient();
    }
    // "key state booking-portal id portal id" of the patient's orders.
    std::string Orders()
    {
        // COALESCE is needed because joining a NULL gives NULL and LIST skips such rows: an order
        // in neither portal would vanish instead of reading "801 R - -". The inner query sorts by
        // key to keep the text comparable.
        return Value("SELECT LIST(R, ' | ') FROM (SELECT KLUCZ || ' ' || STAN || ' ' || COALESCE(ZNANYLEKARZ, '-') "
                     "|| ' ' || COALESCE(WPORTALU, '-') AS R FROM ZLECENIA ORDER BY KLUCZ)")
            .AsString();
    }
    // The order's row clicked on the board, then its pop-up menu item.
    void Run(int klucz, const char* akcja, const char* tytul)
    {
        TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(z.Locate("KLUCZ", {Variant(klucz)})) << klucz;
        // RecNo counts from 1 and the grid's rows from 0, so record 1 is clicked as row 0.
        const int wiersz = z.RecNo() - 1;
        ASSERT_TRUE(d.ClickCell("Na kiedy", wiersz));
        // The menu item works on the current order, so the click must have landed on the intended
        // one before anything is withdrawn or deleted.
        ASSERT_EQ(z.FieldByName("KLUCZ").AsInteger(), klucz);
        board->OdswiezStany();
        ASSERT_TRUE(board->Akcja(akcja)->isEnabled()) << akcja;
        ASSERT_TRUE(d.ContextMenu("Na kiedy", QString::fromUtf8(tytul)));
    }
    // Method and target of the booking portal's requests (the token's left
    // out).
    std::vector<std::string> Zapytania() const
    {
        // Token requests are dropped so that the expected lists hold just the calls on bookings;
        // an empty result therefore does not rule out a token request.
        std::vector<std::string> w;
        for (const FakeZnanyLekarz::Zapytanie& z : fake.Requests())
            if (z.target != "/oauth/v2/token")
                w.push_back(z.method + " " + z.target);
        return w;
    }
    std::vector<std::string> Funkcje() const
    {
        std::vector<std::string> w;
        for (const auto& z : serwis.Wywolania())
            w.push_back(z.Funkcja);
        return w;
    }

    // The order of these members matters: the fakes are built from ca, and polaczenie from ca and
    // fake, so each must follow what it uses. Destruction then runs the other way round.
    qel::test::TestCa ca;
    qel::test::FakeTeleSerwis serwis{ca};
    FakeZnanyLekarz fake{ca};
    qel::test::ZnanyLekarzNaFake polaczenie{ca, fake};
    std::function<SrodowiskoTele(TQelProgram&)> poprzednie_;
};

TEST_F(BoardOnThePortals, ABookingOnADutyInThePortalIsEnteredThere)
{
    // 501 is the duty's id in the online portal, and the request below must carry it as
    // kluczdyzuru instead of the local key 1.
    Exec("UPDATE DYZUR SET WPORTALU = 501 WHERE KLUCZ = 1");
    // The answer is set before the booking is made; its rezerwacja 9001 is what must end up in the
    // order's WPORTALU.
    serwis.Dodaj("DopisanieRezerwacji",
                 {{"wykaz_rezerwacji", {{"1", {{"poprawnosc", "T"}, {"rezerwacja", "9001"}, {"opis_bledu", ""}}}}}});
    LoginWithThePortals();
    ClickDay(1, 9 * 60);
    ASSERT_NE(board->Ramka()->WybranyDyzur(), nullptr);
    ASSERT_EQ(board->Ramka()->WybranyDyzur()->klucz, 1);
    // The handler is set before the action runs, because Execute opens the modal dialog and the
    // test gets control back after it closes.
    qeltest::WhenModal([&](QWidget* w) {
        TdlgZleceniePrzyjecia* dlg = test::PierwszaGodzinaDyzuru(w, 1);
        if (!dlg)
            return;
        dlg->Akcja("actRezerwacja")->Execute();
        // The dialog gets a few rounds of events to close by itself; if it is still visible it is
        // closed below, or the modal call would not return.
        for (int i = 0; i < 5 && dlg->isVisible(); ++i)
            QCoreApplication::processEvents();
        if (dlg->isVisible())
            dlg->close();
    });
    board->Akcja("actOpisDyzuru")->Execute();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The database gives the new order its key, so it is read back and used in the expected texts.
    const std::string klucz = Value("SELECT KLUCZ FROM ZLECENIA WHERE DYZUR = 1").AsString();
    ASSERT_FALSE(klucz.empty());
    EXPECT_EQ(Orders(), klucz + " D - 9001");
    EXPECT_EQ(Funkcje(), (std::vector<std::string>{"LoginFirma", "DopisanieRezerwacji", "LogoutFirma"}));
    // The start is a fraction of a day: 8 / 24.0 is 08:00, while 8 / 24 in integers would be 0,
    // midnight.
    EXPECT_EQ(serwis.Ostatnie("DopisanieRezerwacji").at("nowe_rezerwacje"),
              FakeJson({{klucz, {{"kluczdyzuru", "501"},
                                 {"ident", "612"},
                                 {"poczatek", DateTimeToIsoUtc("+", ":", dzien + 8 / 24.0)}}}}));
    EXPECT_EQ(serwis.Naruszenia(), std::vector<std::string>{});
    EXPECT_EQ(Zapytania(), std::vector<std::string>{});
}

TEST_F(BoardOnThePortals, AnOrderDeletedGoesOutOfBothPortals)
{
    Order(801, "D", dzien + 9 / 24.0);
    // The two ids belong to different portals: 904 must appear only in the DELETE path and 700
    // only in the online portal's request.
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 904, WPORTALU = 700 WHERE KLUCZ = 801");
    fake.AddBooking("904", "303", DateTimeToIsoUtc("+", ":", dzien + 9 / 24.0));
    serwis.Dodaj("UsuniecieRezerwacji", {{"wykaz_rezerwacji", {{"801", {{"poprawnosc", "T"}}}}}});
    LoginWithThePortals();
    Run(801, "actUsunZlecenie", "Usuń zlecenie");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy usunąć skierowanie ?"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
    EXPECT_EQ(Zapytania(), (std::vector<std::string>{
                               "DELETE /api/v3/integration/facilities/101/doctors/202/addresses/303/bookings/904"}));
    EXPECT_TRUE(fake.Bookings().empty());
    EXPECT_EQ(Funkcje(), (std::vector<std::string>{"LoginFirma", "UsuniecieRezerwacji", "LogoutFirma"}));
    // The request is keyed by the local order key 801, with the portal's own id 700 inside as
    // rezerwacja.
    EXPECT_EQ(serwis.Ostatnie("UsuniecieRezerwacji").at("usuwane_rezerwacje"),
              FakeJson({{"801", {{"rezerwacja", "700"}, {"poczatek", DateTimeToIsoUtc("+", ":", dzien + 9 / 24.0)}}}}));
    EXPECT_EQ(serwis.Naruszenia(), std::vector<std::string>{});
}

TEST_F(BoardOnThePortals, AWithdrawnBookingIsCancelledAtTheBookingPortal)
{
    Order(801, "D", dzien + 9 / 24.0);
    // WPORTALU stays NULL here, which is why the test expects no online portal call at the end,
    // not even a login.
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 904 WHERE KLUCZ = 801");
    fake.AddBooking("904", "303", DateTimeToIsoUtc("+", ":", dzien + 9 / 24.0));
    LoginWithThePortals();
    qeltest::WhenModal([&](QWidget* w) {
        EXPECT_TRUE(DriverOkien(w).Click("Zgon pacjenta"));
        EXPECT_TRUE(DriverOkien(w).Click("OK"));
    });
    Run(801, "actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // Unlike a deletion, a withdrawal keeps the row: its state goes from D to R and the booking
    // portal's id is cleared.
    EXPECT_EQ(Orders(), "801 R - -");
    EXPECT_EQ(Zapytania(), (std::vector<std::string>{
                               "DELETE /api/v3/integration/facilities/101/doctors/202/addresses/303/bookings/904"}));
    EXPECT_TRUE(fake.Bookings().empty());
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});
}

} // namespace
