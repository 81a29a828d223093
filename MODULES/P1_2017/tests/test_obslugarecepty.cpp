// The e-prescription interface against the loopback fake of the service: the
// action and content type on the wire whatever the hook put in place of the
// request, the TLS client certificate from the store (a PEM file opened with
// the protected password, a SoftHSM2 token's key), and every failure of the
// connection or of the reply ending the call with its own message.
#include "P1CertyfikatTLS.h"
#include "P1ObslugaRecepty.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/FakeObslugaRecepty.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeObslugaRecepty;
using qel::test::TestCa;

namespace {

namespace fs = std::filesystem;

// Where Debian-style x86-64 systems install the SoftHSM2 module. The token test is skipped when
// the file is not there.
const char* kSoftHsm = "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so";

// A uniquely named folder that is deleted with its contents when the object goes. Hand it on by
// reference: the destructor of a copy would delete the folder while the original still uses it.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string and holds the real path afterwards.
        std::string t = (fs::temp_directory_path() / "qelp1.XXXXXX").string();
        if (!mkdtemp(t.data()))
            throw std::runtime_error("mkdtemp");
        path_ = t;
    }
    ~TempFolder()
    {
        // The error code overload is used because an exception must not leave a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::string& content) const
    {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(path_ / name, std::ios::binary) << content;
        return (path_ / name).string();
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A fixed key of 1, 8, 15 up to 31 * 7 + 1 = 218, so every value fits in a byte. PemStore protects
// its passwords with it and hands the same key over in the settings.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 1);
    return SecretKey(b);
}

// A store folder with one encrypted PEM file, its password protected as the
// firm's P1_HASLO_TLS.
struct PemStore {
    // The settings hold just the path of this folder as text, so a PemStore has to live for as
    // long as a transport may still read its certificate.
    TempFolder folder;
    UstawieniaTlsP1 settings;
    long serial = 0;
    // The serial of the issued certificate and the number asked for are separate arguments, so a
    // test can ask for a number the folder does not hold.
    PemStore(const TestCa& ca, long s, const std::string& numer)
    {
        serial = s;
        const auto client = ca.IssueClient("Przychodnia TLS", s, "TlsHaslo1");
        folder.Write("tls.pem", client.key + client.cert);
        settings.numer = numer;
        settings.tabela = "FIRMY";
        settings.klucz = Key();
        settings.hasloTls = ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", settings.klucz);
        // A different WS-Security password, so the file opens only if the TLS password is the one
        // tried.
        settings.haslo = ProtectSecret("InneHaslo", "FIRMY.P1_HASLO", settings.klucz);
        settings.magazyn.katalogCertyfikatow = folder.Path().string();
    }
};

// Without a caFile the transport trusts the fake's own CA; another file makes the server's
// certificate untrusted. An empty source means that no client certificate is offered.
std::shared_ptr<CurlHttpTransport> Transport(const FakeObslugaRecepty& fake, HttpClientCertificateSource source,
                                             long timeoutMs = 10000, const std::string& caFile = {})
{
    HttpOptions o;
    o.CaFile = caFile.empty() ? fake.Ca().CaFile() : caFile;
    o.TimeoutMs = timeoutMs;
    o.ClientCertificate = std::move(source);
    return std::make_shared<CurlHttpTransport>(o);
}

// Turns the outcome of a call into text that can be compared. A call that succeeds gives "(no
// error)", which matches no expected message, and exceptions of other types pass through and fail
// the test.
std::string Failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

OdczytPakietuReceptRequest Odczyt()
{
    OdczytPakietuReceptRequest r;
    r.kluczPakietuRecept.kluczPakietuRecept = "KP1";
    return r;
}

// Finds a loopback port on which nobody listens: sin_port stays 0, so the system picks a free port
// at bind, and the socket is closed again without ever listening.
int ClosedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // bind does not write the chosen port back into the address, so it has to be asked for.
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

} // namespace

TEST(ObslugaRecepty, AnEmptyAddressIsTheDefaultEndpointOfTheSettings)
{
    SoapClient client;
    // The address is set on the client itself, which is why the test reads it from client.Url()
    // and can ignore the returned service.
    GetObslugaReceptyWS("", client);
    EXPECT_EQ(client.Url(), "https://sus.ezdrowie.gov.pl/services/ObslugaReceptyWS");
    UstawieniaUslugP1 test;
    // The slash at the end of the host must not be doubled when the path of the service is added.
    test.Host = "https://test.p1/";
    auto service = GetObslugaReceptyWS("", client, test);
    EXPECT_EQ(client.Url(), "https://test.p1/services/ObslugaReceptyWS");
    EXPECT_EQ(service->Przestrzenie().ws, "http://csioz.gov.pl/p1/erecepta/ws/v20170510");
    // A given address is used instead of the default one, with the blanks around it removed.
    GetObslugaReceptyWS(" https://inny/adres ", client);
    EXPECT_EQ(client.Url(), "https://inny/adres");
    // The host can also come from the [P1] section of an ini text, where AdresUslug becomes Host.
    TQelParamList ini("[P1]\r\nAdresUslug=https://isus.ezdrowie.gov.pl\r\nBazaPrzestrzeni=http://csioz.gov.pl\r\n");
    EXPECT_EQ(UstawieniaUslugP1ZIni(ini).Host, "https://isus.ezdrowie.gov.pl");
}

TEST(ObslugaRecepty, TheActionAndContentTypeAreExactWhateverTheHookPutInPlace)
{
    FakeObslugaRecepty fake;
    // The certificate has serial 0x01F4 and the settings ask for "01f4", so the number is also
    // matched in small letters here.
    PemStore store(fake.Ca(), 0x01F4, "01f4");
    SoapClient client("", Transport(fake, ZrodloCertyfikatuTlsP1(store.settings)));
    std::vector<std::string> log;
    // Collects the log lines, so that both their number and their exact text can be checked after
    // the call.
    client.SetLog([&](const std::string& line) { log.push_back(line); });
    UstawieniaUslugP1 settings;
    settings.Host = fake.Host();
    auto service = GetObslugaReceptyWS("", client, settings);
    // The exchange's own envelope, with prefixes of its own.
    const std::string replaced =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:v20=\"http://csioz.gov.pl/p1/erecepta/ws/v20170510\" xmlns:v201=\"http://csioz.gov.pl/p1/kontekst/mt/v20170510\" "
        "xmlns:v202=\"http://csioz.gov.pl/p1/erecepta/mt/v20170510\">\n\r<soapenv:Header><v201:kontekstWywolania>"
        "<v201:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:rolaBiznesowa\"><v201:wartosc>LEKARZ_LEK_DENTYSTA_FELCZER"
        "</v201:wartosc></v201:atrybut></v201:kontekstWywolania></soapenv:Header>\n\r<soapenv:Body>"
        "<OdczytPakietuReceptRequest xmlns=\"http://csioz.gov.pl/p1/erecepta/ws/v20170510\"><kluczPakietuRecept xmlns=\"\">"
        "<kluczPakietuRecept xmlns=\"http://csioz.gov.pl/p1/erecepta/mt/v20170510\">KP-TAJNY</kluczPakietuRecept>"
        "</kluczPakietuRecept></OdczytPakietuReceptRequest></soapenv:Body></soapenv:Envelope>\n\r";
    std::string hookOperation, received;
    // The hook receives the finished request by reference and may put another one in its place.
    // The operation name comes separately, and the action sent has to follow the operation, not
    // the replaced text.
    client.SetBeforeSend([&](const std::string& operation, std::string& request) {
        hookOperation = operation;
        request = replaced;
    });
    client.SetAfterReceive([&](const std::string&, const std::string& reply) { received = reply; });
    fake.Reply("<pakietReceptIWynikowWeryfikacji><ns2:receptaIWynikWeryfikacji><ns2:statusRecepty>ANULOWANA</ns2:statusRecepty>"
               "<ns2:weryfikowanyDokument><ns2:numerReceptyWPakiecie>1</ns2:numerReceptyWPakiecie><ns2:wynikWeryfikacjiZbioruRegul>"
               "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny</ns2:wynikWeryfikacji>"
               "<ns2:identyfikatorZbioruRegul>Z</ns2:identyfikatorZbioruRegul></ns2:wynikWeryfikacjiZbioruRegul>"
               "</ns2:weryfikowanyDokument><ns2:recepta><ns2:identyfikatorDokumentuWPakiecie>1</ns2:identyfikatorDokumentuWPakiecie>"
               "<ns2:tresc>PGEvPg==</ns2:tresc></ns2:recepta></ns2:receptaIWynikWeryfikacji></pakietReceptIWynikowWeryfikacji>"
               "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>");
    // Odczyt() asks for the package KP1 while the replaced envelope names another key, so the body
    // comparison below shows which of the two went out.
    const auto response = service->odczytPakietuRecept(Odczyt());
    ASSERT_EQ(response->pakietReceptIWynikowWeryfikacji.size(), 1u);
    EXPECT_EQ(response->pakietReceptIWynikowWeryfikacji[0].statusRecepty, StatusReceptyEnumMT::ANULOWANA);
    EXPECT_TRUE(response->wynik.Sukces());

    const auto seen = fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    // The quotation marks are part of the header value.
    EXPECT_EQ(seen[0].action, "\"urn:odczytPakietuRecept\"");
    EXPECT_EQ(seen[0].contentType, "text/xml; charset=\"utf-8\"");
    // Sent byte for byte, with the foreign prefixes and the unusual line ends kept. Any
    // reformatting on the way would show here.
    EXPECT_EQ(seen[0].body, replaced);
    EXPECT_EQ(seen[0].problems, std::vector<std::string>{});
    // The serial comes from the certificate presented in the TLS handshake, so it shows that the
    // store's entry was really used.
    EXPECT_EQ(seen[0].clientSerial, 0x01F4);
    EXPECT_EQ(hookOperation, "odczytPakietuRecept");
    // The hook after the reply gets the text exactly as the service sent it.
    EXPECT_EQ(received, seen[0].reply);
    // The log has the action, the address, the status and the sizes; no content.
    ASSERT_EQ(log.size(), 1u);
    // The sizes are byte counts of the body that was really sent, after the hook, and of the
    // reply. Comparing the whole line also proves that the key in the envelope is not written to
    // the log.
    EXPECT_EQ(log[0], "SOAP urn:odczytPakietuRecept " + fake.Url() + " : HTTP 200, wysłano " + std::to_string(replaced.size()) +
                          " B, odebrano " + std::to_string(seen[0].reply.size()) + " B");

    // Every operation in use has its own action, also without the hook.
    client.SetBeforeSend(nullptr);
    // The replaced envelope carried the role in its own header. From here on the service builds
    // the envelopes, so the role is put into its context once and the calls below share it.
    service->Kontekst().Dodaj("urn:csioz:p1:erecepta:kontekst:rolaBiznesowa", "LEKARZ_LEK_DENTYSTA_FELCZER");
    ZapisPakietuReceptRequest pakiet;
    pakiet.pakietRecept.recepty = {{1, {"<a/>"}}};
    service->zapisPakietuRecept(pakiet);
    ZapisDokumentuAnulowaniaReceptyRequest anulowanie;
    anulowanie.kluczRecepty.kluczRecepty = "K";
    anulowanie.dokumentAnulowaniaRecepty.tresc.bajty = "<a/>";
    service->zapisDokumentuAnulowaniaRecepty(anulowanie);
    WyszukanieReceptWystawiajacegoRequest wyszukanie;
    wyszukanie.kryteriaWyszukiwaniaRecept.numerRecepty = NumerReceptyOIDMT{{"1", "R"}};
    service->wyszukanieReceptWystawiajacego(wyszukanie);
    OdczytDanychDostepowychPakietuReceptRequest dostep;
    dostep.kluczRecepty.kluczRecepty = "K";
    service->odczytDanychDostepowychPakietuRecept(dostep);
    RozszerzoneWyszukiwanieReceptUslugobiorcyRequest rozszerzone;
    rozszerzone.rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy.idUslugobiorcy.extension = "44051401458";
    rozszerzone.rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy.idUslugobiorcy.root = "2.16.840.1.113883.3.4424.1.1.616";
    service->rozszerzoneWyszukiwanieReceptUslugobiorcy(rozszerzone);
    const auto all = fake.Requests();
    const char* actions[] = {"zapisPakietuRecept", "zapisDokumentuAnulowaniaRecepty", "wyszukanieReceptWystawiajacego",
                             "odczytDanychDostepowychPakietuRecept", "rozszerzoneWyszukiwanieReceptUslugobiorcy"};
    // The fake keeps every request since it was started: the one above and the five operations
    // here.
    ASSERT_EQ(all.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Index i + 1 skips the request of the first part, so all[1] belongs to
        // zapisPakietuRecept.
        EXPECT_EQ(all[i + 1].action, std::string("\"urn:") + actions[i] + "\"");
        EXPECT_EQ(all[i + 1].problems, std::vector<std::string>{}) << actions[i];
    }
}

TEST(ObslugaRecepty, TheClientCertificateOfASoftHsmTokenIsPresentedWithItsKeyOnTheToken)
{
    // Reports the test as skipped, not failed, on a machine without the module.
    if (!fs::exists(kSoftHsm))
        GTEST_SKIP() << "no SoftHSM2";
    FakeObslugaRecepty fake;
    TempFolder dir;
    fs::create_directory(dir.Path() / "tokens");
    // The token directory lies in the temporary folder, so the tokens of the user running the
    // tests are not touched.
    const std::string conf = dir.Write("softhsm2.conf", "directories.tokendir = " + (dir.Path() / "tokens").string() +
                                                            "\nobjectstore.backend = file\nlog.level = ERROR\n");
    // Has to be set before the tools run and before the module is loaded in this process: both
    // find the token directory through this variable.
    setenv("SOFTHSM2_CONF", conf.c_str(), 1);
    const auto client = fake.Ca().IssueClient("Przychodnia z karty", 0x0A0B);
    const std::string key = dir.Write("key.pem", client.key);
    const std::string cert = dir.Write("cert.pem", client.cert);
    // The tools' output goes into a file of the folder and does not mix with the test's own.
    const std::string quiet = " > " + (dir.Path() / "out.txt").string() + " 2>&1";
    // Creates the token "tls" in the first free slot, with 5678 as the user PIN that is needed
    // again below.
    ASSERT_EQ(std::system(("softhsm2-util --init-token --free --label tls --so-pin 1234 --pin 5678" + quiet).c_str()), 0);
    // The key goes in with id 02, and the certificate loaded next gets the same id. In PKCS#11 the
    // shared id is what pairs a certificate with its private key.
    ASSERT_EQ(std::system(("softhsm2-util --import " + key + " --token tls --label tls --id 02 --pin 5678" + quiet).c_str()), 0);
    ASSERT_EQ(std::system((std::string("p11tool --provider ") + kSoftHsm + " --login --set-pin=5678 --write --load-certificate " +
                           cert + " --label tls --id 02 'pkcs11:token=tls'" + quiet)
                              .c_str()),
              0);
    auto answers = std::make_shared<ScriptedInteraction>();
    // A single answer is prepared, enough for the one question expected over both calls.
    answers->secretAnswers = {"5678"};
    auto previous = SetUserInteraction(answers);
    UstawieniaTlsP1 settings;
    // Blanks and mixed letter case again: "0a 0B" has to find serial 0x0A0B.
    settings.numer = "0a 0B";
    settings.tabela = "SYSTEMU_DANE";
    // No folder and no stored passwords are given, so the token is the one place the certificate
    // can come from, and its PIN has to be asked for.
    settings.magazyn.modulyPkcs11 = {kSoftHsm};
    SoapClient soap("", Transport(fake, ZrodloCertyfikatuTlsP1(settings)));
    UstawieniaUslugP1 host;
    host.Host = fake.Host();
    auto service = GetObslugaReceptyWS("", soap, host);
    EXPECT_NO_THROW(service->odczytPakietuRecept(Odczyt()));
    // The second call goes through the same transport and has to work without a further PIN
    // question.
    EXPECT_NO_THROW(service->odczytPakietuRecept(Odczyt()));
    // Put back before the ASSERT below, which would leave the test on failure and keep the
    // scripted answers in place for later tests.
    SetUserInteraction(previous);
    const auto seen = fake.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].clientSerial, 0x0A0B);
    EXPECT_EQ(seen[1].clientSerial, 0x0A0B);
    // The PIN was asked once, masked, for the transport's life.
    EXPECT_EQ(answers->secretQuestions, std::vector<std::string>{"PIN tokenu tls :"});
}

TEST(ObslugaRecepty, ConnectionFailuresEndTheCallWithTheirMessages)
{
    FakeObslugaRecepty fake;
    PemStore store(fake.Ca(), 0x0101, "01 01");
    UstawieniaUslugP1 host;
    host.Host = fake.Host();
    // A second CA used in two ways: it issues the client certificate the server rejects, and its
    // CA file makes the client distrust the server.
    TestCa other;
    // The folder does hold a readable certificate, 0x0102, but the settings ask for 99 99, so the
    // refusal is about the number and not about an empty store.
    PemStore missing(fake.Ca(), 0x0102, "99 99");
    PemStore foreign(other, 0x0105, "0105");
    struct Case {
        const char* name;
        std::shared_ptr<CurlHttpTransport> transport;
        // Empty takes the fake's host from the settings; only the closed port needs an address of
        // its own.
        std::string address;
        // Only the beginning is fixed, because the connection messages go on after the last " : "
        // with details that depend on the libraries.
        std::string prefix;
    } cases[] = {
        {"no certificate with that number", Transport(fake, ZrodloCertyfikatuTlsP1(missing.settings)), "",
         "Brak certyfikatu TLS o numerze 99 99"},
        {"no client certificate", Transport(fake, nullptr), "",
         "Brak połączenia z usługą " + fake.Url() +
             " : serwer odrzucił bezpieczne połączenie (brak wymaganego certyfikatu klienta TLS lub niezgodne zabezpieczenia) : "},
        {"a client certificate of another CA", Transport(fake, ZrodloCertyfikatuTlsP1(foreign.settings)), "",
         "Brak połączenia z usługą " + fake.Url() + " : serwer nie przyjął certyfikatu klienta TLS : "},
        {"a server certificate of another CA", Transport(fake, ZrodloCertyfikatuTlsP1(store.settings), 10000, other.CaFile()), "",
         "Brak połączenia z usługą " + fake.Url() + " : certyfikat serwera nie jest zaufany : "},
        {"a closed port", Transport(fake, ZrodloCertyfikatuTlsP1(store.settings)),
         "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/services/ObslugaReceptyWS",
         "Brak połączenia z usługą https://127.0.0.1:"},
    };
    for (const auto& c : cases) {
        SoapClient soap("", c.transport);
        auto service = GetObslugaReceptyWS(c.address, soap, host);
        const std::string failure = Failure([&] { service->odczytPakietuRecept(Odczyt()); });
        EXPECT_EQ(failure.substr(0, c.prefix.size()), c.prefix) << c.name << ": " << failure;
        // This failure arises before any connection, so nothing is appended and the whole message
        // has to match.
        if (std::string(c.name) == "no certificate with that number") {
            EXPECT_EQ(failure, c.prefix);
        }
        // The port differs from run to run, so the prefix stops before it and the reason is looked
        // for separately.
        if (std::string(c.name) == "a closed port") {
            EXPECT_NE(failure.find(" : serwer nie przyjmuje połączeń"), std::string::npos) << failure;
        }
    }
    // None of the failed calls delivered a request to the service, not even those that got as far
    // as the TLS handshake.
    EXPECT_TRUE(fake.Requests().empty());
}

TEST(ObslugaRecepty, TheTimeLimitIsHonoured)
{
    FakeObslugaRecepty fake;
    PemStore store(fake.Ca(), 0x0103, "0103");
    // The limit of 600 ms is well below the fake's delay of 2500 ms, so the reply cannot arrive in
    // time.
    SoapClient soap("", Transport(fake, ZrodloCertyfikatuTlsP1(store.settings), 600));
    UstawieniaUslugP1 host;
    host.Host = fake.Host();
    auto service = GetObslugaReceptyWS("", soap, host);
    fake.Delay(std::chrono::milliseconds(2500));
    // A proper reply is prepared, so the delay is the one thing that can make the call fail.
    fake.Reply("<wynik><ns3:major>Sukces</ns3:major></wynik>");
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = Failure([&] { service->odczytPakietuRecept(Odczyt()); });
    // 2000 ms lies between the limit and the delay: it leaves 1400 ms for a slow machine, yet a
    // call that waited for the reply would take at least 2500 ms and fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    const std::string expected = "Brak połączenia z usługą " + fake.Url() + " : serwer nie odpowiedział w wyznaczonym czasie : ";
    EXPECT_EQ(failure.substr(0, expected.size()), expected) << failure;
}

TEST(ObslugaRecepty, RepliesOfTheServiceGiveExactTexts)
{
    FakeObslugaRecepty fake;
    PemStore store(fake.Ca(), 0x0104, "0104");
    SoapClient soap("", Transport(fake, ZrodloCertyfikatuTlsP1(store.settings)));
    UstawieniaUslugP1 host;
    host.Host = fake.Host();
    auto service = GetObslugaReceptyWS("", soap, host);
    // An acceptable response, from which the DTD case and the cut one are made. Each differs from
    // it in one point, so the refusal can be put down to that point.
    const std::string ok = FakeObslugaRecepty::ResponseEnvelope("odczytPakietuRecept", "<wynik><ns3:major>Sukces</ns3:major></wynik>");
    struct Case {
        const char* name;
        // Run just before the call of its own case to set the fake's next reply.
        std::function<void()> script;
        std::string message;
    } cases[] = {
        {"a fault with its detail",
         [&] { fake.Fault("Niepoprawny podpis komunikatu", "urn:csioz:p1:erecepta:kodBleduMajor:bladPodpisuKomunikatuWSS"); },
         "Niepoprawny podpis komunikatu"},
        {"a fault without detail", [&] { fake.Fault("Wewnętrzny błąd systemu"); }, "Wewnętrzny błąd systemu"},
        {"an HTML error page", [&] { fake.ReplyText("<html><body>Przerwa techniczna</body></html>", 503, "text/html"); },
         "Usługa " + fake.Url() + " odpowiedziała kodem HTTP 503 bez komunikatu SOAP"},
        {"an HTML page with success", [&] { fake.ReplyText("<html><body>Logowanie</body></html>", 200, "text/html"); },
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"a reply holding a DTD",
         [&] { fake.ReplyText("<!DOCTYPE x [<!ENTITY e \"Sukces\">]>" + ok); },
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"a reply holding an entity",
         [&] {
             // The entity is not declared anywhere in the reply, so the text is not well-formed
             // XML.
             fake.ReplyText(FakeObslugaRecepty::ResponseEnvelope("odczytPakietuRecept", "<wynik><ns3:major>&e;</ns3:major></wynik>"));
         },
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"a reply of 20 MB",
         [&] {
             // 20u << 20 gives 20,971,520 characters in an otherwise proper response, so the size
             // alone is the reason for the refusal.
             fake.ReplyText(FakeObslugaRecepty::ResponseEnvelope(
                 "odczytPakietuRecept", "<wynik><ns3:major>Sukces</ns3:major><ns3:komunikat>" + std::string(20u << 20, 'x') +
                                            "</ns3:komunikat></wynik>"));
         },
         "Niepoprawna odpowiedź z P1: odpowiedź przekracza dopuszczalny rozmiar"},
        {"a reply cut short", [&] { fake.ReplyText(ok.substr(0, ok.size() / 2)); },
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"another operation's response",
         [&] { fake.ReplyText(FakeObslugaRecepty::ResponseEnvelope("zapisPakietuRecept", "<wynik><ns3:major>Sukces</ns3:major></wynik>")); },
         "Niepoprawna odpowiedź z P1: treść nie jest odpowiedzią operacji odczytPakietuRecept"},
    };
    // All cases share one service and one client, so a refused reply must not hinder the call
    // after it.
    for (const auto& c : cases) {
        c.script();
        try {
            service->odczytPakietuRecept(Odczyt());
            // Reached only when the call returned, that is, when a reply that should be refused
            // was accepted.
            ADD_FAILURE() << c.name << " was taken";
        } catch (const BladOperacjiP1& e) {
            // Whole messages are compared here, since these texts come from the reply or from the
            // client and carry no library details.
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
            if (std::string(c.name) == "a fault with its detail") {
                // Stops the test when the detail is absent, because the next line dereferences it.
                ASSERT_TRUE(e.Blad());
                EXPECT_EQ(e.Blad()->kodBleduMajor, KodBleduMajorMT::bladPodpisuKomunikatuWSS);
            } else {
                // Failures without a recognised fault detail carry no error data, so callers have
                // to check Blad() before using it.
                EXPECT_FALSE(e.Blad());
            }
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
    // One request for each case: every call reached the service, and none was repeated after its
    // reply was refused.
    EXPECT_EQ(fake.Requests().size(), std::size(cases));
}
