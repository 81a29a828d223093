// The online service client's calls and session against the fake service:
// login of the firm and of a staff member, the session keys, logout, expiry,
// the reply check, hostile replies and TLS failures, the firm link.
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "support/TeleStanowisko.h"

#include <thread>

using namespace qel;
using namespace qel::test;
using namespace std::chrono_literals;

namespace {

// Drives TdmTeleClient through the shared test bench, which supplies the fake service, its
// certificate authority, the settings and a clock. The clock, teraz_, moves only when a test moves
// it, so expiry can be compared exactly without waiting. Klient() gives a client not yet logged in
// and Zalogowany() one with an open session, while tests that need several sessions build their
// own clients. Most checks come in pairs: what the client reports, and what the fake received,
// since a call that must send nothing is proved only by the fake's record.
class TeleClient : public TeleStanowisko {};

TEST_F(TeleClient, FirmLoginOpensTheSessionWhoseKeysGoFirstIntoEveryLaterRequest)
{
    TdmTeleClient& k = Klient();
    EXPECT_FALSE(k.Zalogowany());
    ASSERT_TRUE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy)) << k.OstatniBlad();
    EXPECT_TRUE(k.Zalogowany());
    EXPECT_EQ(k.Sesja, "S1");
    EXPECT_EQ(k.KluczSesji, "K7919x");
    EXPECT_EQ(k.OstatniWynik(), "Wykonano LoginFirma");
    EXPECT_EQ(k.OstatniBlad(), "");
    EXPECT_EQ(k.WygasaZa(), 600);
    // The end of the session is counted from the bench's clock: its present time plus the 600
    // seconds of the reply.
    EXPECT_EQ(k.WygasaKiedyChwila(), teraz_ + 600s);
    EXPECT_EQ(k.OstZmHasla(), IsoToDateTime("2026-11-30T10:15:00+00:00", 0));
    EXPECT_FALSE(k.DomyslneHaslo());

    TeleJson dzialania;
    fake_.Dodaj("PobierzDzialania", {{"dzialania_do_realizacji", {{"77", {{"rodzaj", "REJESTRACJA"}}}}}});
    ASSERT_TRUE(k.PobierzDzialaniaZSerwera(dzialania)) << k.OstatniBlad();
    EXPECT_EQ(dzialania, TeleJson::parse(R"({"77":{"rodzaj":"REJESTRACJA"}})"));

    const auto w = fake_.Wywolania();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].Funkcja, "LoginFirma");
    EXPECT_EQ(w[0].Koperta, Wzorzec("login_firmy.json"));
    // The dumped text is compared as well, because it fixes the order of the members.
    EXPECT_EQ(w[0].Koperta.dump(), Wzorzec("login_firmy.json").dump());
    EXPECT_EQ(w[0].Pragma, "");
    EXPECT_EQ(w[1].Funkcja, "PobierzDzialania");
    // The session keys stand in this order, ahead of anything a function adds; this one adds
    // nothing.
    EXPECT_EQ(w[1].Koperta.dump(), R"({"sesja":"S1","kluczsesji":"K7919x"})");
    // The server's session id comes back on the connection's later calls.
    EXPECT_EQ(w[1].Pragma, std::string("dssession=") + FakeTeleSerwis::kDsSession);
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TeleClient, StaffLoginSendsTheUsersSymbolOrAnEmptyOne)
{
    for (const std::string symbol : {"LEK07", ""}) {
        SCOPED_TRACE(symbol);
        // Set before Srodowisko() is called, so that the client built from it sees this round's
        // symbol.
        symbol_ = symbol;
        TdmTeleClient k(Ustawienia(), Srodowisko());
        // An unreadable date of the last password change must not fail the login; it is read as 0
        // below.
        fake_.Dodaj("LoginOsoba", {{"domyslne_haslo", "T"}, {"ost_zm_hasla", "nieczytelne"}});
        ASSERT_TRUE(k.Logowanieosoby(kLoginFirmy, kHasloFirmy)) << k.OstatniBlad();
        EXPECT_TRUE(k.Zalogowany());
        EXPECT_TRUE(k.DomyslneHaslo());
        EXPECT_EQ(k.OstZmHasla(), 0);
        const FakeJson koperta = fake_.Wywolania().back().Koperta;
        FakeJson oczekiwana = Wzorzec("login_firmy.json");
        oczekiwana["symbol"] = symbol;
        EXPECT_EQ(koperta.dump(), oczekiwana.dump());
        EXPECT_TRUE(k.WylogujOsobe());
        // A staff logout has a function of its own, apart from the firm's LogoutFirma.
        EXPECT_EQ(fake_.Wywolania().back().Funkcja, "LogoutOsoba");
    }
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TeleClient, RefusedLoginLeavesTheSessionClosed)
{
    TdmTeleClient& k = Klient();
    EXPECT_FALSE(k.LogowanieFirmy(kLoginFirmy, "złe"));
    EXPECT_EQ(k.OstatniBlad(), "Nieprawidłowy login lub hasło");
    EXPECT_FALSE(k.Zalogowany());
    EXPECT_EQ(k.Sesja, "");
}

TEST_F(TeleClient, LogoutClosesTheSessionWhateverTheVerdict)
{
    // One logout: whether the service refuses it, and the return value and error text expected
    // then. In both cases the session must end up closed locally.
    struct Przypadek {
        bool odmowa;
        bool wynik;
        std::string blad;
    };
    for (const Przypadek& p : {Przypadek{false, true, ""}, Przypadek{true, false, "Sesja nieznana"}}) {
        SCOPED_TRACE(p.blad);
        TdmTeleClient k(Ustawienia(), Srodowisko());
        ASSERT_TRUE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
        const std::string klucz = k.KluczSesji;
        // Prepared only after the login, so that it meets this client's logout.
        if (p.odmowa)
            fake_.Odmowa("LogoutFirma", "Sesja nieznana");
        EXPECT_EQ(k.WylogujFirme(), p.wynik);
        EXPECT_EQ(k.OstatniBlad(), p.blad);
        EXPECT_FALSE(k.Zalogowany());
        EXPECT_EQ(k.Sesja, "");
        // Logout empties Sesja but leaves KluczSesji, so code that asks whether a session is open
        // must not go by the key.
        EXPECT_EQ(k.KluczSesji, klucz);
        EXPECT_EQ(fake_.Wywolania().back().Koperta.dump(),
                  FakeJson({{"sesja", fake_.Wywolania().back().Koperta["sesja"]}, {"kluczsesji", klucz}}).dump());
        // Without a session nothing more is sent.
        const std::size_t sent = fake_.Wywolania().size();
        EXPECT_FALSE(k.WylogujFirme());
        EXPECT_EQ(k.OstatniBlad(), "");
        EXPECT_EQ(fake_.Wywolania().size(), sent);
    }
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
}

TEST_F(TeleClient, FreeingTheClientLogsTheFirmOut)
{
    {
        TdmTeleClient k(Ustawienia(), Srodowisko());
        // A staff login on purpose: the destructor closes even this session with LogoutFirma, as
        // the list below shows.
        ASSERT_TRUE(k.Logowanieosoby(kLoginFirmy, kHasloFirmy));
    }
    {
        // Never logged in, so its destructor must send nothing; the list below would otherwise
        // hold a third entry.
        TdmTeleClient k(Ustawienia(), Srodowisko());
    }
    EXPECT_EQ(Funkcje(), (std::vector<std::string>{"LoginOsoba", "LogoutFirma"}));
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
}

TEST_F(TeleClient, SessionLapsesFiveSecondsBeforeItsEnd)
{
    TdmTeleClient& k = Zalogowany();
    const auto koniec = k.WygasaKiedyChwila();
    // Exactly five seconds before the end the session still counts as open; one millisecond later
    // it has lapsed. With 600 seconds granted it is usable up to and including second 595.
    teraz_ = koniec - 5s;
    EXPECT_FALSE(k.MinalCzasSesji());
    EXPECT_TRUE(k.Zalogowany());
    teraz_ += 1ms;
    EXPECT_TRUE(k.MinalCzasSesji());
    EXPECT_TRUE(k.Zalogowany() == false);
    // Turning the clock back does not revive the session: the lapse noticed above has closed it.
    // MinalCzasSesji is false again because there is no session left to lapse.
    teraz_ -= 1h;
    EXPECT_FALSE(k.Zalogowany());
    EXPECT_FALSE(k.MinalCzasSesji());
    // An operation after expiry sends nothing.
    TeleJson dzialania = TeleJson::object();
    EXPECT_FALSE(k.PobierzDzialaniaZSerwera(dzialania));
    EXPECT_EQ(k.OstatniBlad(), "");
    EXPECT_EQ(Funkcje(), std::vector<std::string>{"LoginFirma"});
}

TEST_F(TeleClient, SuccessfulReplyExtendsTheSessionAndZeroOrTextLapsesIt)
{
    TdmTeleClient& k = Zalogowany();
    teraz_ += 100s;
    fake_.WygasaZa("900");
    TeleJson d;
    fake_.Dodaj("PobierzDzialania", {{"dzialania_do_realizacji", TeleJson::object()}});
    ASSERT_TRUE(k.PobierzDzialaniaZSerwera(d));
    EXPECT_EQ(k.WygasaZa(), 900);
    // The new end is counted from the reply and not added to the old one: login at 0 gave 600, and
    // a reply at 100 granting 900 gives 1000.
    EXPECT_EQ(k.WygasaKiedyChwila(), teraz_ + 900s);
    // Zero and text that is not a number are treated alike. The login itself succeeds, yet the
    // session has lapsed at once.
    for (const std::string w : {"0", "x"}) {
        SCOPED_TRACE(w);
        TdmTeleClient s(Ustawienia(), Srodowisko());
        fake_.WygasaZa(w);
        ASSERT_TRUE(s.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
        EXPECT_EQ(s.WygasaZa(), 0);
        EXPECT_EQ(s.WygasaKiedyChwila(), teraz_);
        EXPECT_FALSE(s.Zalogowany());
    }
}

TEST_F(TeleClient, ConnectionTextNamesMinutesAndSecondsLeft)
{
    TdmTeleClient& k = Zalogowany();
    const auto koniec = k.WygasaKiedyChwila();
    // The five-second margin is taken off first: 125 seconds show as 2' 0'' and 65 as 1' 0''.
    // Below a full minute the minutes are left out, so 64 shows as 59''.
    const std::vector<std::pair<std::chrono::seconds, std::string>> przypadki{
        {125s, "Wygaśnie za 2' 0''"}, {65s, "Wygaśnie za 1' 0''"}, {64s, "Wygaśnie za 59''"}, {50s, "Wygaśnie za 45''"}};
    for (const auto& [przed, tekst] : przypadki) {
        teraz_ = koniec - przed;
        EXPECT_EQ(k.OpisPolaczenia(), tekst);
    }
    ASSERT_TRUE(k.WylogujFirme());
    EXPECT_EQ(k.OpisPolaczenia(), "Nie zalogowany");
}

TEST_F(TeleClient, ReplyCheckAndFaultsOfTheReplyLeaveTheSessionAsItWas)
{
    TdmTeleClient& k = Zalogowany();
    const std::string sesja = k.Sesja;
    const auto koniec = k.WygasaKiedyChwila();
    // Balanced brackets, so the text is well-formed JSON and can be turned down only for its depth
    // of 10000 levels.
    std::string gleboko(10000, '[');
    gleboko += std::string(10000, ']');
    // ustaw prepares the faulty reply and is run just before the call; the rest is what the client
    // must then report.
    struct Przypadek {
        std::string opis;
        std::function<void()> ustaw;
        bool wynik;
        std::string blad;
        std::string wynikTekst;
    };
    // The first five replies can be read and fail on their fields, so their messages stand alone.
    // The later ones fail before any field is looked at, and their messages begin with the
    // function's name. A "T" without wygasa_za_sekund counts as a failure too.
    const std::vector<Przypadek> przypadki{
        {"odmowa bez opisu", [&] { fake_.Odmowa("PobierzDzialania", ""); }, false, "Nierozpoznany błąd", ""},
        {"odmowa z opisem", [&] { fake_.Odmowa("PobierzDzialania", "Brak uprawnień"); }, false, "Brak uprawnień", ""},
        {"poprawnosc jako true", [&] { fake_.Odpowiedz("PobierzDzialania", {{"poprawnosc", true}}); }, false,
         "Pole \"poprawnosc\" odpowiedzi serwera nie jest tekstem", ""},
        {"bez poprawnosc", [&] { fake_.Odpowiedz("PobierzDzialania", FakeJson::object()); }, false,
         "Odpowiedź serwera nie zawiera pola \"poprawnosc\"", ""},
        {"sukces bez czasu", [&] { fake_.Odpowiedz("PobierzDzialania", {{"poprawnosc", "T"}}); }, false,
         "Odpowiedź serwera nie zawiera pola \"wygasa_za_sekund\"", ""},
        {"nie Base64", [&] { fake_.Wynik("PobierzDzialania", "!!nie*base64"); }, false,
         "PobierzDzialania : odpowiedź serwera nie jest tekstem Base64", ""},
        {"nie obiekt", [&] { fake_.Wynik("PobierzDzialania", EncodeBase64("[1,2]")); }, false,
         "PobierzDzialania : odpowiedź serwera nie jest obiektem JSON", ""},
        {"zagnieżdżenie w wyniku", [&] { fake_.Wynik("PobierzDzialania", EncodeBase64(gleboko)); }, false,
         "PobierzDzialania : odpowiedź serwera zagnieżdżona zbyt głęboko", ""},
        {"zagnieżdżenie w treści", [&] { fake_.Http("PobierzDzialania", 200, gleboko); }, false,
         "PobierzDzialania : odpowiedź serwera zagnieżdżona zbyt głęboko", ""},
        {"błąd HTTP", [&] { fake_.Http("PobierzDzialania", 500, R"({"error":"TServerMethods.PobierzDzialania"})"); },
         false, "PobierzDzialania : odpowiedź serwera 500", ""},
        {"inny kształt", [&] { fake_.Http("PobierzDzialania", 200, R"({"result":[]})"); }, false,
         "PobierzDzialania : nieprawidłowa odpowiedź serwera", ""},
        {"ponad limit", [&] { fake_.Http("PobierzDzialania", 200, std::string(300 * 1024, ' ')); }, false,
         "PobierzDzialania : Odpowiedź serwera przekracza dopuszczalny rozmiar", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.ustaw();
        // Filled beforehand, so that a failed call which cleared or overwrote the caller's value
        // would show.
        TeleJson d = TeleJson::parse(R"({"bez":"zmian"})");
        EXPECT_EQ(k.PobierzDzialaniaZSerwera(d), p.wynik);
        EXPECT_EQ(k.OstatniBlad(), p.blad);
        EXPECT_EQ(k.OstatniWynik(), p.wynikTekst);
        EXPECT_EQ(d, TeleJson::parse(R"({"bez":"zmian"})"));
        EXPECT_TRUE(k.Zalogowany());
        EXPECT_EQ(k.Sesja, sesja);
        // A faulty reply must not prolong the session either, not even one that says "T".
        EXPECT_EQ(k.WygasaKiedyChwila(), koniec);
    }
    // A success without "opis_dzialania" names the default text.
    fake_.Odpowiedz("PobierzDzialania",
                    {{"poprawnosc", "T"}, {"wygasa_za_sekund", "30"}, {"dzialania_do_realizacji", FakeJson::object()}});
    TeleJson d;
    EXPECT_TRUE(k.PobierzDzialaniaZSerwera(d));
    EXPECT_EQ(k.OstatniWynik(), "Poprawne działanie");
    // The shorter time replaces the longer one: a reply sets the remaining time and does not only
    // extend it.
    EXPECT_EQ(k.WygasaZa(), 30);
}

TEST_F(TeleClient, TlsFailuresFailTheLoginWithTheReason)
{
    // An authority that did not issue the fake's certificate; a client trusting only this one must
    // turn the fake down.
    TestCa obcy;
    // Issued by the authority the client does trust, so only the expiry can be the reason for the
    // failure.
    FakeTeleSerwis wygasly(ca_, true);
    wygasly.Konto(kLoginFirmy, kHasloFirmy);
    struct Przypadek {
        std::string opis;
        int port;
        std::string ca;
    };
    for (const Przypadek& p : {Przypadek{"inny urząd", fake_.Port(), obcy.CaFile()},
                               Przypadek{"wygasły certyfikat", wygasly.Port(), ca_.CaFile()}}) {
        SCOPED_TRACE(p.opis);
        TdmTeleClient k(Ustawienia(p.port), Srodowisko(p.ca));
        EXPECT_FALSE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
        const std::string oczekiwany = "LoginFirma : certyfikat serwera nie jest zaufany";
        // Only the beginning is compared, as further detail may follow it.
        EXPECT_EQ(k.OstatniBlad().substr(0, oczekiwany.size()), oczekiwany) << k.OstatniBlad();
        EXPECT_FALSE(k.Zalogowany());
        EXPECT_EQ(k.Sesja, "");
    }
    // Both connections end before a request is made, so the login and password never reach either
    // service.
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});
    EXPECT_EQ(wygasly.Wywolania().size(), 0u);
}

TEST_F(TeleClient, TimeOutsAreTheClientsFiveSecondsOrWhatTheCallerSets)
{
    TlsFake wolny(ca_);
    wolny.Server().Get(R"(/datasnap/rest/TServerMethods/.*)", [](const httplib::Request&, httplib::Response& res) {
        // Far longer than the client's 300 ms, so that the wait must end on the client's side.
        std::this_thread::sleep_for(1500ms);
        res.set_content(R"({"result":[""]})", "application/json");
    });
    wolny.Start();
    TdmTeleClient k(Ustawienia(wolny.Port()), Srodowisko());
    k.CzasOczekiwania(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(k.LogowanieFirmy(kLoginFirmy, kHasloFirmy));
    // The bound lies below the handler's 1500 ms: a client that waited for the reply could not
    // meet it, while a slow machine still has over a second to spare.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1400ms);
    const std::string oczekiwany = "LoginFirma : serwer nie odpowiedział w wyznaczonym czasie";
    EXPECT_EQ(k.OstatniBlad().substr(0, oczekiwany.size()), oczekiwany) << k.OstatniBlad();
    EXPECT_FALSE(k.Zalogowany());
}

TEST_F(TeleClient, FirmLinkReturnsTheServicesIdentifierOrTheReason)
{
    TdmTeleClient& k = Klient();
    // Works without a login, and the text "4711" of the reply comes back as a number.
    EXPECT_EQ(k.FirmaTarvel(15, "526-000-12-46"), 4711);
    EXPECT_EQ(k.ResponseCode(), 200);
    EXPECT_EQ(k.ResponseText(), R"({"telefirma":"4711"})");
    ASSERT_EQ(fake_.Posty().size(), 1u);
    EXPECT_EQ(fake_.Posty()[0].Sciezka, "/FirmaTarvel");
    // The firm's number is sent as text, and the tax number goes out with its hyphens just as
    // given.
    EXPECT_EQ(fake_.Posty()[0].Tresc.dump(), R"({"dane_firmy":{"tarvel":"15","nip":"526-000-12-46"}})");

    struct Przypadek {
        int status;
        std::string tresc;
        long kod;
        std::string blad;
    };
    // The error text tells the cases apart only in part: a status other than 200 is quoted with
    // its body, while a 200 without the identifier and a 200 that is not Base64 give the same
    // message. The status stays 200 in those two, so success must be judged by the result, where 0
    // means none.
    for (const Przypadek& p : {Przypadek{503, "Serwis niedostępny", 503, "503 : Serwis niedostępny"},
                               Przypadek{200, EncodeBase64(R"({"inne":"1"})"), 200, "Nierozpoznany błąd"},
                               Przypadek{200, "nie*base64", 200, "Nierozpoznany błąd"}}) {
        SCOPED_TRACE(p.tresc);
        fake_.FirmaTarvelOdpowiedz(p.status, p.tresc);
        EXPECT_EQ(k.FirmaTarvel(15, "5260001246"), 0);
        EXPECT_EQ(k.ResponseCode(), p.kod);
        EXPECT_EQ(k.OstatniBlad(), p.blad);
    }
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TeleClient, SettingsDefaultToHttpsOnTheServicesPort)
{
    TQelParamList zmienne;
    // Czytaj takes the values as they are at that moment, so each change below is followed by a
    // new read. Nothing is set yet, hence the empty host next to the default port.
    UstawieniaTele u = UstawieniaTele::Czytaj(&zmienne);
    EXPECT_EQ(u.AdresRest(), "https://:8080");
    EXPECT_EQ(u.Partner, "807916");
    zmienne.WriteAsString("Telemedycyna", "SerwerTele", "tele.example.pl");
    zmienne.WriteAsString("Telemedycyna", "PortTele", "8443");
    u = UstawieniaTele::Czytaj(&zmienne);
    EXPECT_EQ(u.AdresRest(), "https://tele.example.pl:8443");
    // With no transfer address of its own, the base is built from the REST address and the service
    // path.
    EXPECT_EQ(u.BazaPrzesylek(), "https://tele.example.pl:8443/datasnap/rest/TServerMethods");
    zmienne.WriteAsString("Telemedycyna", "AdresPrzesylekTele", "https://pliki.example.pl/datasnap/rest/TServerMethods/");
    zmienne.WriteAsString("Telemedycyna", "PartnerMP", "123456");
    u = UstawieniaTele::Czytaj(&zmienne);
    // The address was stored with a final slash, which is dropped, so a function name can be
    // joined with exactly one.
    EXPECT_EQ(u.BazaPrzesylek(), "https://pliki.example.pl/datasnap/rest/TServerMethods");
    EXPECT_EQ(u.Partner, "123456");
}

TEST_F(TeleClient, PortalPasswordIsTurnedBackFromItsProtectedForm)
{
    std::array<unsigned char, 32> bytes{};
    // A fixed key, used below both to protect the password and to turn it back.
    bytes.fill(7);
    const SecretKey key(bytes);
    TQelParamList zmienne;
    zmienne.WriteAsString("Telemedycyna", "Login", kLoginFirmy);
    zmienne.WriteAsString("Telemedycyna", "Haslo", ProtectSecret(kHasloFirmy, "SYSTEMU_DANE.ZMIENNE", key));
    // The stored value must not contain the password as it stands; otherwise the reading below
    // would prove nothing about the conversion.
    EXPECT_EQ(zmienne.ReadAsString("Telemedycyna", "Haslo").find(kHasloFirmy), std::string::npos);
    const LogowaniePortalu l = CzytajLogowaniePortalu(zmienne, [&] { return key; });
    EXPECT_EQ(l.Login, kLoginFirmy);
    EXPECT_EQ(l.Haslo, kHasloFirmy);
    // A plain value of an older installation is still read.
    zmienne.WriteAsString("Telemedycyna", "Haslo", "stare");
    // No key source is passed here, as a plain value must be returned without asking for one.
    EXPECT_EQ(CzytajLogowaniePortalu(zmienne, {}).Haslo, "stare");
}

TEST_F(TeleClient, TheProxyHasTheServicesFunctionsAndMakesACommandOnFirstCall)
{
    const std::vector<std::string>& f = TeleServerFunctions();
    // The size and three positions are pinned, so an entry added, dropped or moved across them
    // shows up here.
    ASSERT_EQ(f.size(), 96u);
    EXPECT_EQ(f.front(), "PobierzInformacje");
    EXPECT_EQ(f[24], "FirmaTarvel");
    EXPECT_EQ(f.back(), "HarmonogramPacZmianaPacjenta");
    TdmTeleClient& k = Zalogowany();
    // The login inside Zalogowany() has already made one command.
    EXPECT_EQ(k.ServerMethodsClient().CommandCount(), 1u);
    TeleJson d;
    fake_.Dodaj("PobierzDzialania", {{"dzialania_do_realizacji", FakeJson::object()}});
    ASSERT_TRUE(k.PobierzDzialaniaZSerwera(d));
    ASSERT_TRUE(k.PobierzDzialaniaZSerwera(d));
    // The second call reuses the command of the first: three calls in all, but only two functions.
    EXPECT_EQ(k.ServerMethodsClient().CommandCount(), 2u);
}

} // namespace
