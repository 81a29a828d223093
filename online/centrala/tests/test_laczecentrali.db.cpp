// The two direct links to the exchange on 127.0.0.1: the telnet line
// protocol against a scripted exchange (QTcpServer) and the dial form post
// against a fake of the dial service over TLS with a CA made at run time;
// plus the settings, the extension padding and the address parsing.
#include "LiniaTcpCentrali.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelHttpClient.h"
#include "support/CentralaNaBazie.h"
#include "support/TlsFake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

// One application for the whole process, made at first use. QCoreApplication keeps references to
// argc and argv, which is why these are static as well.
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "centrala";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Waits by running the event loop, since the fake exchange lives in this same thread and would not
// answer during a plain sleep. The condition is asked once more at the end, so one met at the last
// moment counts. A condition that is never true makes it a pause of ms milliseconds.
bool Czekaj(const std::function<bool()>& warunek, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return warunek();
}

// The exchange's side of the line protocol: it keeps every line received
// and answers the command words it is told to; the rest the test sends.
class CentralaFake {
public:
    // The application has to exist before the sockets get any events. Port 0 lets the system
    // choose a free port, which Port() then tells.
    CentralaFake()
    {
        App();
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            klient_ = server_.nextPendingConnection();
            QObject::connect(klient_, &QTcpSocket::readyRead, [this] {
                // TCP delivers bytes and not lines, so the text is collected and whole lines are
                // cut from it. An unfinished end waits in bufor_ for the next read.
                bufor_ += klient_->readAll().toStdString();
                for (auto p = bufor_.find("\r\n"); p != std::string::npos; p = bufor_.find("\r\n")) {
                    const std::string linia = bufor_.substr(0, p);
                    bufor_.erase(0, p + 2);
                    linie.push_back(linia);
                    // The word before the first blank, or the whole line when it has none: "aDIAL
                    // 12__ 0600100200" gives "aDIAL". A word without an entry, such as aLOGO, is
                    // recorded and gets no answer.
                    const std::string slowo = linia.substr(0, linia.find(' '));
                    if (auto it = odpowiedzi.find(slowo); it != odpowiedzi.end())
                        Wyslij(it->second);
                }
            });
        });
    }
    int Port() const { return server_.serverPort(); }
    // Without a connected client the text is dropped, so a test waits for the login before it
    // sends anything.
    void Wyslij(const std::string& tekst)
    {
        if (klient_) {
            klient_->write(tekst.data(), static_cast<qint64>(tekst.size()));
            klient_->flush();
        }
    }
    // abort closes the connection at once, without waiting for unsent data, as a broken line
    // would.
    void Zerwij()
    {
        if (klient_)
            klient_->abort();
    }

    std::vector<std::string> linie;
    // By default login and dial are accepted. A test replaces an entry before the command is sent
    // in order to get a refusal.
    std::map<std::string, std::string> odpowiedzi{{"aLOGI", "aOK\r\n"}, {"aDIAL", "aOK\r\n"}};

private:
    QTcpServer server_;
    QTcpSocket* klient_ = nullptr;
    std::string bufor_;
};

// Runs the link over a real TCP line to CentralaFake. The fake is a member of the fixture, so it
// outlives the link, which TearDown ends.
class Telnet : public CentralaNaBazie {
protected:
    // Makes the link without logging in, so a test can set the fake's answers first. Each call
    // replaces the link made before.
    TdmCentralaTel& Polacz(const std::string& ext = "12")
    {
        auto u = Ustawienia("Slican", "127.0.0.1:" + std::to_string(fake_.Port()), "Haslo#Wew1", ext);
        SrodowiskoCentrali s = Srodowisko();
        s.NowaLinia = FabrykaLiniiTcpCentrali();
        return Utworz(u, s);
    }
    CentralaFake fake_;
};

// Takes the link through its states in order: login, a dial refused for lack of readiness,
// readiness, dial, logout. The steps build on each other, and the lines and commands are compared
// as whole lists at the end, so an extra one fails as well.
TEST_F(Telnet, LoginDialAndLogoutGoAsTheirLinesAndTheStatesFollowTheAnswers)
{
    TdmCentralaTel& l = Polacz();
    EXPECT_FALSE(l.GotowoscDzwonienia());
    l.Loguj();
    // Logged in only once the exchange said OK.
    EXPECT_FALSE(l.Zalogowany());
    ASSERT_TRUE(Czekaj([&] { return l.Zalogowany(); }));
    EXPECT_EQ(fake_.linie, (std::vector<std::string>{"aLOGI 12__ Haslo#Wew1"}));
    // Not ready before the receiver is lifted.
    try {
        l.Zadzwon("600100200");
        ADD_FAILURE() << "dialled while not ready";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Proszę podnieść sluchawkę");
    }
    // The ready answer of another extension changes nothing; its own does,
    // split over two reads.
    fake_.Wyslij("aDRDY 13__\r\n");
    fake_.Wyslij("aDRDY 1");
    // Lets the first half travel alone; without this the two writes could arrive as one read and
    // the joining of lines would go untested.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(l.GotowoscDzwonienia());
    fake_.Wyslij("2__\r\n");
    ASSERT_TRUE(Czekaj([&] { return l.GotowoscDzwonienia(); }));
    // A held-state status keeps the readiness.
    fake_.Wyslij("aSTAT 12__ H\r\n");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Nothing visible is expected to happen, so there is no condition to wait for; the pause gives
    // the status line time to arrive before the check.
    Czekaj([] { return false; }, 100);
    EXPECT_TRUE(l.GotowoscDzwonienia());
    l.Zadzwon("600100200");
    // The OK of the dial ends the readiness.
    ASSERT_TRUE(Czekaj([&] { return !l.GotowoscDzwonienia(); }));
    // Two lines in one write. Unlike the H status above, the B status leaves the extension not
    // ready, even directly after aDRDY.
    fake_.Wyslij("aDRDY 12__\r\naSTAT 12__ B\r\n");
    Czekaj([] { return false; }, 200);
    EXPECT_FALSE(l.GotowoscDzwonienia());
    l.Wyloguj();
    EXPECT_FALSE(l.Zalogowany());
    ASSERT_TRUE(Czekaj([&] { return fake_.linie.size() == 3; }));
    // The nine digits went out with a 0 in front, and the table of commands holds the same ten
    // digits.
    EXPECT_EQ(fake_.linie,
              (std::vector<std::string>{"aLOGI 12__ Haslo#Wew1", "aDIAL 12__ 0600100200", "aLOGO 12__"}));
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ", "12|7|dial|0600100200|REJ",
                                                   "12|7|grp_logout|-|REJ"}));
    // Lets TearDown look for the number in the log; the form with the leading 0 contains it and is
    // found too.
    tajne_.push_back("600100200");
    // The log names the command words only.
    const std::string log = Log();
    // The newline directly after the extension is the point: neither the password nor the number
    // may follow it in the log.
    EXPECT_NE(log.find("Centrala <- aLOGI 12__\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Centrala <- aDIAL 12__\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Centrala -> aDRDY\n"), std::string::npos) << log;
}

// Both refusals give the same prefix followed by the answer as it came, without its line end. No
// command row may be written for a login that was refused.
TEST_F(Telnet, RefusalsOfTheExchangeBecomeTheErrorTextAndLeaveTheWorkstationOut)
{
    struct P {
        const char* odpowiedz;
        const char* blad;
    };
    for (const P& p : {P{"aERROR 3\r\n", "Błąd połaczenia z centralą : aERROR 3"},
                       P{"aNA\r\n", "Błąd połaczenia z centralą : aNA"}}) {
        SCOPED_TRACE(p.odpowiedz);
        // Set before Loguj, because the fake answers as soon as the line arrives.
        fake_.odpowiedzi["aLOGI"] = p.odpowiedz;
        TdmCentralaTel& l = Polacz();
        l.Loguj();
        ASSERT_TRUE(Czekaj([&] { return !l.BladCentrali().empty(); }));
        EXPECT_EQ(l.BladCentrali(), p.blad);
        EXPECT_FALSE(l.Zalogowany());
        // Ends this link before the next round builds another one against the same fake.
        link_.reset();
    }
    EXPECT_EQ(Komendy(), std::vector<std::string>{});
}

// Here the refusal belongs to the dial and has another text than a refused login; then the line
// breaks and both the login and the readiness are lost.
TEST_F(Telnet, ARefusedDialIsTheDialsErrorAndADroppedLineLogsTheWorkstationOut)
{
    TdmCentralaTel& l = Polacz("12345");
    l.Loguj();
    ASSERT_TRUE(Czekaj([&] { return l.Zalogowany(); }));
    // Five characters lose the last one.
    EXPECT_EQ(fake_.linie, (std::vector<std::string>{"aLOGI 1234 Haslo#Wew1"}));
    fake_.Wyslij("aDRDY 1234\r\n");
    ASSERT_TRUE(Czekaj([&] { return l.GotowoscDzwonienia(); }));
    fake_.odpowiedzi["aDIAL"] = "aERROR\r\n";
    // Ten digits that already begin with 0 go out unchanged, while the nine digits of the test
    // above got one.
    l.Zadzwon("0226001002");
    ASSERT_TRUE(Czekaj([&] { return !l.BladCentrali().empty(); }));
    EXPECT_EQ(l.BladCentrali(), "Błąd wybierania numeru zewnętrznego : aERROR");
    EXPECT_EQ(fake_.linie.back(), "aDIAL 1234 0226001002");
    fake_.Zerwij();
    ASSERT_TRUE(Czekaj([&] { return !l.Zalogowany(); }));
    EXPECT_EQ(l.BladCentrali(), "Brak połączenia z serwerem");
    EXPECT_FALSE(l.GotowoscDzwonienia());
    // Given without the leading 0, so the search finds the number in either form.
    tajne_.push_back("226001002");
}

// Nothing is expected to listen on port 1. The failure comes out of Loguj itself as an exception,
// so there is no waiting, and no login command may be left in the table.
TEST_F(Telnet, NoExchangeAtTheAddressStopsTheLogin)
{
    auto u = Ustawienia("Slican", "127.0.0.1:1", "Haslo#Wew1");
    SrodowiskoCentrali s = Srodowisko();
    s.NowaLinia = FabrykaLiniiTcpCentrali();
    TdmCentralaTel& l = Utworz(u, s);
    try {
        l.Loguj();
        ADD_FAILURE() << "logged in without an exchange";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak połączenia z serwerem");
    }
    EXPECT_FALSE(l.Zalogowany());
    EXPECT_EQ(Komendy(), std::vector<std::string>{});
}

// Each case spoils one setting and leaves the others usable, so the message shows which check
// stopped the login. An extension of one blank counts as missing, and a port that is not a number
// gives the same message as no port.
TEST_F(CentralaNaBazie, BadSettingsAndAMissingExtensionStopTheLoginWithTheirMessages)
{
    struct P {
        const char* nazwa;
        std::string dostawca, url, haslo, ext;
        std::string komunikat;
    };
    const std::vector<P> przypadki{
        {"no provider", "", "127.0.0.1:5000", "h", "12", "Brak opisu call center w parametrach systemu"},
        {"no address", "Slican", "", "h", "12", "Brak opisu call center w parametrach systemu"},
        {"no password", "PanaPRO", "http://127.0.0.1/", "", "12", "Brak opisu call center w parametrach systemu"},
        {"no extension", "PanaPRO", "http://127.0.0.1/", "h", " ", "Brak danych o numerze wewnętrznym"},
        {"no port", "Slican", "centrala.local", "h", "12", "Brak numeru portu w adresie url"},
        {"a port that is no number", "Slican", "centrala.local:telnet", "h", "12", "Brak numeru portu w adresie url"},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The environment has no NowaLinia: the settings have to be turned down before a line is
        // asked for.
        TdmCentralaTel& l = Utworz(Ustawienia(p.dostawca, p.url, p.haslo, p.ext), Srodowisko());
        try {
            l.Loguj();
            ADD_FAILURE() << "logged in";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), p.komunikat);
        }
        EXPECT_FALSE(l.Zalogowany());
    }
    EXPECT_EQ(Komendy(), std::vector<std::string>{});
}

// The extension is trimmed and then brought to four characters, filled with underscores or cut at
// the end.
TEST(UstawieniaCentrali, TheExtensionIsPaddedOrCutAndTheAddressSplitAtTheLastColon)
{
    for (const auto& [ext, wynik] : std::vector<std::pair<std::string, std::string>>{
             {"12", "12__"}, {"12345", "1234"}, {"1", "1___"}, {"1234", "1234"}, {" 12 ", "12__"}})
        EXPECT_EQ(NumerWewnetrznyCentrali(ext), wynik) << ext;
    struct P {
        std::string url;
        AdresCentrali adres;
    };
    // The last colon divides host and port, so "fe80::1:23" gives "fe80::1" and 23. Port 0 stands
    // for none, be it absent, empty or not wholly digits: "12x" gives 0 and not 12.
    for (const P& p : {P{"centrala.local:5000", {"centrala.local", 5000}}, P{"centrala.local", {"centrala.local", 0}},
                       P{"fe80::1:23", {"fe80::1", 23}}, P{"a:b:7001", {"a:b", 7001}},
                       P{"centrala.local:", {"centrala.local", 0}}, P{"host:12x", {"host", 0}}})
        EXPECT_EQ(PodzielAdresCentrali(p.url), p.adres) << p.url;
}

// The address is trimmed, and the list of telephones loses its blank line and the blanks around
// "14". The passwords come out just as stored, still protected; reading the settings needs no key.
TEST(UstawieniaCentrali, TheSettingsComeFromTheSystemVariablesAndTheWorkstationsIni)
{
    TQelParamList zmienne, ini;
    zmienne.WriteAsString("CallCenter", "CC_Dostawca", "PanaPRO");
    zmienne.WriteAsString("CallCenter", "CC_Url", " http://10.0.0.5/dial ");
    zmienne.WriteAsString("CallCenter", "CC_haslo", "ENC1:abc");
    zmienne.WriteAsString("CallCenter", "CC_BALogin", "rej");
    zmienne.WriteAsString("CallCenter", "CC_BAhaslo", "ENC1:def");
    zmienne.WriteAsMemo("CallCenter", "CC_Telefony", "12\n13\n\n 14 ");
    ini.WriteAsString("PROGRAM", "CC_GRUPA", "REJ");
    ini.WriteAsString("PROGRAM", "CC_NR_WEWNETRZNY", "12");
    const UstawieniaCentrali u = CzytajUstawieniaCentrali(zmienne, ini);
    EXPECT_EQ(u.Dostawca, "PanaPRO");
    EXPECT_EQ(u.Url, "http://10.0.0.5/dial");
    EXPECT_EQ(u.HasloZapisane, "ENC1:abc");
    EXPECT_EQ(u.BALogin, "rej");
    EXPECT_EQ(u.BAHasloZapisane, "ENC1:def");
    EXPECT_EQ(u.Telefony, (std::vector<std::string>{"12", "13", "14"}));
    EXPECT_EQ(u.Grupa, "REJ");
    EXPECT_EQ(u.NrWewnetrzny, "12");
}

// --- the dial service --------------------------------------------------------------

class Wybieranie : public CentralaNaBazie {
protected:
    // What the fake service received in one post, kept so that the test can compare it after the
    // answer.
    struct Zadanie {
        std::string command, ext, numer, klucz, autoryzacja, wersja;
    };
    // Starts the service with one fixed answer. Its handler runs on a thread of the server, so the
    // requests are recorded under the mutex that Zadania takes as well.
    void Uruchom(int kod, std::string tresc)
    {
        fake_ = std::make_unique<TlsFake>(ca_);
        fake_->Server().Post("/dial", [this, kod, tresc](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            zadania_.push_back({req.get_param_value("command"), req.get_param_value("ext"),
                                req.get_param_value("numer"), req.get_param_value("klucz"),
                                req.get_header_value("Authorization"), req.version});
            // Marks a post that does not have exactly four fields. kod_ is just a note for the
            // test, which expects 0; the answer still carries kod.
            if (req.params.size() != 4)
                kod_ = 400;
            res.status = kod;
            res.set_content(tresc, "text/plain");
        });
        fake_->Start();
    }
    // Makes the link and logs it in, so each test that uses it finds grp_login as the first
    // command. With baseAuth both the password and the encoded text expected in the Authorization
    // header go to tajne_, as either would give the password away in the log.
    TdmCentralaTel& Link(const std::string& url, bool baseAuth = true)
    {
        auto u = Ustawienia("PanaPRO", url, "Klucz-Uslugi-42");
        if (baseAuth) {
            u.BALogin = "rejestracja";
            u.BAHasloZapisane = ProtectSecret("Tajne-BA-9", kKolumna, KluczTestowy());
            tajne_.push_back("Tajne-BA-9");
            tajne_.push_back("cmVqZXN0cmFjamE6VGFqbmUtQkEtOQ==");
        }
        SrodowiskoCentrali s = Srodowisko();
        s.OpcjeHttp.CaFile = ca_.CaFile();
        // The bound is 64 * 1024 = 65536 bytes, small enough for a test to go past it quickly.
        s.MaksOdpowiedzi = 64u << 10;
        TdmCentralaTel& l = Utworz(u, s);
        l.Loguj();
        return l;
    }
    // Turns the outcome into a text, "(none)" for success, so one comparison covers both a wrong
    // message and a missing error.
    std::string Blad(TdmCentralaTel& l, const std::string& numer)
    {
        try {
            l.Zadzwon(numer);
        } catch (const Error& e) {
            return e.what();
        }
        return "(none)";
    }
    // Returns a copy made under the lock, which stays usable while the server goes on.
    std::vector<Zadanie> Zadania()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return zadania_;
    }
    TestCa ca_;
    std::unique_ptr<TlsFake> fake_;
    std::mutex mutex_;
    std::vector<Zadanie> zadania_;
    int kod_ = 0;
};

// "0 600 100 200" without its blanks is 0600100200, and the leading 0 goes as well, so the service
// gets 600100200. On the telnet line the same number has the 0 in front. The extension too goes as
// "12" here, not padded to "12__".
TEST_F(Wybieranie, ANumberTypedWithBlanksIsPostedAsItsNineDigitsWithTheKeyAndBasicAuthentication)
{
    Uruchom(200, "OK");
    TdmCentralaTel& l = Link(fake_->Base() + "dial");
    EXPECT_EQ(Blad(l, "0 600 100 200"), "(none)");
    tajne_.push_back("600100200");
    const auto z = Zadania();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(kod_, 0) << "fields other than the four";
    EXPECT_EQ(z[0].command, "dial");
    EXPECT_EQ(z[0].ext, "12");
    EXPECT_EQ(z[0].numer, "600100200");
    EXPECT_EQ(z[0].klucz, "Klucz-Uslugi-42");
    EXPECT_EQ(z[0].autoryzacja, "Basic cmVqZXN0cmFjamE6VGFqbmUtQkEtOQ==");
    EXPECT_EQ(z[0].wersja, "HTTP/1.0");
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ", "12|7|dial|600100200|REJ"}));
    const std::string log = Log();
    EXPECT_NE(log.find("Wybieranie numeru - odpowiedź\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ResponseCode=200\n"), std::string::npos) << log;
}

// The number with +48 is posted with its prefix, not cut to nine digits. A header that was not
// sent reads as an empty text.
TEST_F(Wybieranie, WithoutBothBasicAuthenticationSettingsNoneIsSent)
{
    Uruchom(200, "OK");
    TdmCentralaTel& l = Link(fake_->Base() + "dial", false);
    EXPECT_EQ(Blad(l, "+48600100200"), "(none)");
    tajne_.push_back("600100200");
    const auto z = Zadania();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].numer, "+48600100200");
    EXPECT_EQ(z[0].autoryzacja, "");
}

// The wrong numbers are one too short, one of ten digits without a leading 0, an empty one and one
// without digits. The valid number afterwards is refused because of the call alone.
TEST_F(Wybieranie, AWrongNumberOrACurrentCallSendsNothing)
{
    Uruchom(200, "OK");
    TdmCentralaTel& l = Link(fake_->Base() + "dial");
    for (const char* numer : {"60010", "6001002001", "", "abc"})
        EXPECT_EQ(Blad(l, numer), "Błędny numer telefonu") << numer;
    // A call rings at the extension.
    Exec("INSERT INTO POLACZENIA (KLUCZ, TELEFON_ZEWNETRZNY, TELEFON_CENTRALI, TELEFON_WEWNETRZNY) "
         "VALUES (1, '500400300', '221000000', '12')");
    // The message names the workstation's own extension 12 and call 1, so Odpytaj takes that call
    // as the current one.
    Exec("INSERT INTO KOM_Z_CENTRALI (POLACZENIE, LP, CZAS, TELEFON_WEWNETRZNY, STATUS, ODEBRANE) "
         "VALUES (1, 1, CURRENT_TIMESTAMP, '12', 'RQ_OFFERING', 'N')");
    l.Odpytaj();
    ASSERT_TRUE(l.Polaczenie());
    EXPECT_EQ(Blad(l, "600100200"), "Trwa połączenie");
    tajne_.push_back("600100200");
    // Counts over the whole test: neither the wrong numbers nor the dial during the call reached
    // the service.
    EXPECT_EQ(Zadania().size(), 0u);
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ"}));
}

// The message is made of the status and the body of the answer. The missing dial row shows that a
// dial is written to the table just when the service accepted it.
TEST_F(Wybieranie, ARefusedDialRaisesTheCodeAndTheBody)
{
    Uruchom(403, "Nieznany numer wewnetrzny");
    TdmCentralaTel& l = Link(fake_->Base() + "dial");
    EXPECT_EQ(Blad(l, "600100200"), "Response code 403, Nieznany numer wewnetrzny");
    tajne_.push_back("600100200");
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ"}));
}

TEST_F(Wybieranie, AnAnswerOfSeveralMegabytesIsCutAtTheBound)
{
    // 5 * 1024 * 1024 = 5242880 bytes against the bound of 65536 set in Link. The status is 200,
    // so the size alone makes this an error, and no dial row is written.
    Uruchom(200, std::string(5u << 20, 'x'));
    TdmCentralaTel& l = Link(fake_->Base() + "dial");
    EXPECT_EQ(Blad(l, "600100200"), "Odpowiedź serwera przekracza dopuszczalny rozmiar");
    tajne_.push_back("600100200");
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ"}));
    EXPECT_NE(Log().find("Wybieranie numeru - błąd\n"), std::string::npos);
}

TEST_F(Wybieranie, ARefusedSecureHandshakeIsTheError)
{
    // The service asks for a client certificate the link does not have.
    fake_ = std::make_unique<TlsFake>(ca_, true);
    // The handler is set here and not through Uruchom, which would replace the fake with one made
    // without the second argument.
    fake_->Server().Post("/dial", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    fake_->Start();
    TdmCentralaTel& l = Link(fake_->Base() + "dial");
    const std::string blad = Blad(l, "600100200");
    // rfind with position 0 tests the beginning of the text alone; the details after it are left
    // open.
    EXPECT_EQ(blad.rfind("serwer odrzucił bezpieczne połączenie", 0), 0u) << blad;
    tajne_.push_back("600100200");
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ"}));
}

TEST_F(Wybieranie, APlainHttpAddressIsUsedAsWrittenAndNotedInTheLog)
{
    // Nothing listens there: the post is tried over http, not refused.
    TdmCentralaTel& l = Link("http://127.0.0.1:1/dial");
    // Some error is expected, since nobody answers; what counts is that it is not the refusal of
    // the address itself.
    const std::string blad = Blad(l, "600100200");
    EXPECT_EQ(blad.find("Dozwolone jest tylko"), std::string::npos) << blad;
    tajne_.push_back("600100200");
    const std::string log = Log();
    EXPECT_NE(log.find("adres CC_Url jest adresem http"), std::string::npos) << log;
}

TEST_F(Wybieranie, APasswordStoredInClearStillWorksAndTheAdministratorIsTold)
{
    Uruchom(200, "OK");
    auto u = Ustawienia("PanaPRO", fake_->Base() + "dial", "zastapione-haslo");
    // Overwrites the protected value that Ustawienia made with plain text, which the link has to
    // post as it stands.
    u.HasloZapisane = "Jawne-Haslo-5";
    tajne_.push_back("Jawne-Haslo-5");
    SrodowiskoCentrali s = Srodowisko();
    s.OpcjeHttp.CaFile = ca_.CaFile();
    TdmCentralaTel& l = Utworz(u, s);
    l.Loguj();
    EXPECT_EQ(Blad(l, "600100200"), "(none)");
    tajne_.push_back("600100200");
    // Must hold before the first element is read on the next line.
    ASSERT_EQ(Zadania().size(), 1u);
    EXPECT_EQ(Zadania()[0].klucz, "Jawne-Haslo-5");
    // The log names the setting to be saved again but not its value, which TearDown checks through
    // tajne_.
    EXPECT_NE(Log().find("Call center: ustawienie CC_Haslo jest zapisane jawnie; administrator powinien zapisać je "
                         "ponownie w parametrach systemu"),
              std::string::npos);
}

} // namespace
