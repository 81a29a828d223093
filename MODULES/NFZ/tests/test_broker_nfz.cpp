// The NFZ broker client: the request texts it writes, a whole conversation
// with a fake broker over HTTPS on 127.0.0.1, the typed faults, the refusals
// of the transport, the default endpoints and what the log may hold.
#include "BrokerNFZ.h"
#include "QelDateTime.h"
#include "QelProgramLog.h"
#include "support/FakeBroker.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <typeinfo>

using namespace qel;
using namespace qel::nfzbroker;
using qel::test::FakeBroker;

namespace {

// Dates are written with the workstation's offset: the tests fix the zone.
class WarsawTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
    }
    void TearDown() override
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

class BrokerGolden : public WarsawTime {};
class BrokerConversation : public WarsawTime {};

BrokerNFZSettings GoldenSettings()
{
    BrokerNFZSettings s;
    s.NamespaceHost = "http://ns.example/";
    return s;
}

loginParam StringParam(const std::string& name, const std::string& value)
{
    loginParam p;
    p.name_ = name;
    p.value.stringValue = value;
    return p;
}

nfzbroker::login LoginOf(const std::string& user, const std::string& password)
{
    nfzbroker::login request;
    request.credentials = {StringParam("domain", "15"), StringParam("login", user)};
    request.password = password;
    return request;
}

std::string Envelope(const std::string& namespaces, const std::string& header, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"" +
           namespaces + ">" + (header.empty() ? "" : "<soapenv:Header>" + header + "</soapenv:Header>") +
           "<soapenv:Body>" + body + "</soapenv:Body></soapenv:Envelope>";
}

const std::string kAuthNs = " xmlns:auth=\"http://ns.example/ws/auth\" xmlns:com=\"http://ns.example/ws/common\"";
const std::string kBrokerNs = " xmlns:brok=\"http://ns.example/ws/broker\" xmlns:com=\"http://ns.example/ws/common\""
                              " xmlns:xmime=\"http://www.w3.org/2005/05/xmlmime\"";

// The text a fake saw for the first request of that operation.
std::string BodyOf(const FakeBroker& fake, const std::string& element)
{
    for (const auto& r : fake.Requests())
        if (r.element == element)
            return r.body;
    return {};
}

executeService TextRequest(const std::string& message)
{
    executeService request;
    request.location.namespace_ = "nfz.gov.pl/ws/broker/ewus";
    request.location.localname = "checkCWU";
    request.location.version = "5.0";
    request.date = EncodeDate(2024, 1, 15) + EncodeTime(10, 20, 30, 400);
    request.payload.textload = textload{message};
    return request;
}

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(BrokerGolden, LoginWritesItsCredentialsAsItemsWithTheNameElementAndNoEmptyAnyValue)
{
    auto auth = GetAuthNFZ(GoldenSettings(), "https://127.0.0.1:1/x");
    nfzbroker::login request = LoginOf("lekarz & syn", "p<a>ss\"1");
    loginParam both;
    both.name_ = "type";
    both.value.stringValue = "SWD";
    both.value.anyValue = anyValue{};
    request.credentials.push_back(both);
    loginParam none;
    none.name_ = "idntSwd";
    request.credentials.push_back(none);

    SoapRequest soap;
    soap.Namespaces = {{"auth", GoldenSettings().AuthNamespace()}, {"com", GoldenSettings().CommonNamespace()}};
    soap.BodyXml = auth->LoginRequestXml(request);
    EXPECT_EQ(SoapClient::Envelope(soap),
              Envelope(kAuthNs, "",
                       "<auth:login><credentials>"
                       "<item><name>domain</name><value><stringValue>15</stringValue></value></item>"
                       "<item><name>login</name><value><stringValue>lekarz &amp; syn</stringValue></value></item>"
                       "<item><name>type</name><value><stringValue>SWD</stringValue><anyValue/></value></item>"
                       "<item><name>idntSwd</name><value></value></item>"
                       "</credentials><password>p&lt;a&gt;ss&quot;1</password></auth:login>"));

    // The reader gives back what was written, the unset parts unset.
    const SoapReply parsed = ParseSoapReply(SoapClient::Envelope(soap), 200);
    const loginParams back = ReadLoginParams(SoapChild(parsed.BodyElement(), "credentials"));
    ASSERT_EQ(back.size(), request.credentials.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(back[i].name_);
        EXPECT_EQ(back[i].name_, request.credentials[i].name_);
        EXPECT_EQ(back[i].value.stringValue, request.credentials[i].value.stringValue);
        EXPECT_EQ(back[i].value.anyValue.has_value(), request.credentials[i].value.anyValue.has_value());
    }
}

TEST_F(BrokerGolden, ChangePasswordWritesTheThreePasswordsAfterTheCredentials)
{
    auto auth = GetAuthNFZ(GoldenSettings(), "https://127.0.0.1:1/x");
    changePassword request;
    request.credentials = {StringParam("login", "jan")};
    request.oldPassword = "stare";
    request.newPassword = "nowe1";
    request.newPasswordRepeat = "nowe2";
    EXPECT_EQ(auth->ChangePasswordRequestXml(request),
              "<auth:changePassword><credentials><item><name>login</name><value><stringValue>jan</stringValue>"
              "</value></item></credentials><oldPassword>stare</oldPassword><newPassword>nowe1</newPassword>"
              "<newPasswordRepeat>nowe2</newPasswordRepeat></auth:changePassword>");
}

TEST_F(BrokerGolden, ExecuteServiceWithTextloadAndWithStreamload)
{
    auto broker = GetServiceBrokerNFZ(GoldenSettings(), "https://127.0.0.1:1/x");
    struct Case {
        const char* name;
        executeService request;
        std::string expected;
    };
    executeService text = TextRequest("<ewus:status_cwu_pyt xmlns:ewus=\"urn:e\"><numer_pesel>1</numer_pesel>"
                                      "</ewus:status_cwu_pyt>");
    text.params = ArrayOfParam{{"session", "a&b"}};

    executeService stream;
    stream.location.namespace_ = "nfz.gov.pl/ws/broker/kolce";
    stream.location.localname = "wyslij";
    stream.location.version = "1.1";
    stream.location.id = "7";
    stream.date = EncodeDate(2024, 7, 1) + EncodeTime(8, 0, 0, 5);   // summer time
    streamload s;
    s.name_ = "plik.zip";
    s.stream.Text = std::string("PK\x03\x04\x00\xff", 6);
    s.stream.contentType = "application/zip";
    stream.payload.streamload = s;

    const std::vector<Case> cases = {
        {"textload, no id, params",
         text,
         "<brok:executeService><com:location><namespace>nfz.gov.pl/ws/broker/ewus</namespace>"
         "<localname>checkCWU</localname><version>5.0</version></com:location>"
         "<date>2024-01-15T10:20:30.400+01:00</date>"
         "<params><item><name>session</name><value>a&amp;b</value></item></params>"
         "<payload><textload><ewus:status_cwu_pyt xmlns:ewus=\"urn:e\"><numer_pesel>1</numer_pesel>"
         "</ewus:status_cwu_pyt></textload></payload></brok:executeService>"},
        {"streamload, id, no params",
         stream,
         "<brok:executeService><com:location><namespace>nfz.gov.pl/ws/broker/kolce</namespace>"
         "<localname>wyslij</localname><version>1.1</version><id>7</id></com:location>"
         "<date>2024-07-01T08:00:00.005+02:00</date>"
         "<payload><streamload><name>plik.zip</name><stream xmime:contentType=\"application/zip\">UEsDBAD/"
         "</stream></streamload></payload></brok:executeService>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(broker->ExecuteServiceRequestXml(c.request), c.expected);
    }
}

TEST_F(BrokerGolden, DatesGoOutWithTheLocalOffsetAndComeBackAsLocalTime)
{
    struct Case {
        const char* text;
        TDateTime local;
    };
    const std::vector<Case> cases = {
        {"2024-01-15T09:20:30Z", EncodeDate(2024, 1, 15) + EncodeTime(10, 20, 30, 0)},
        {"2024-07-01T08:00:00.5+02:00", EncodeDate(2024, 7, 1) + EncodeTime(8, 0, 0, 500)},
        {"2024-03-31T23:30:00-01:00", EncodeDate(2024, 4, 1) + EncodeTime(2, 30, 0, 0)},
        {"2024-02-29T12:00:00", EncodeDate(2024, 2, 29) + EncodeTime(12, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(ParseXsdDateTime(c.text), c.local, 1e-8);
    }
    for (const char* bad : {"", "2024-13-01T00:00:00Z", "2024-01-01", "2024-01-01T00:00:00+1", "jutro"})
        EXPECT_THROW(ParseXsdDateTime(bad), SoapProtocolError) << bad;
    const TDateTime when = EncodeDate(2024, 10, 27) + EncodeTime(1, 59, 59, 999);
    EXPECT_NEAR(ParseXsdDateTime(XsdDateTime(when)), when, 1e-8);
}

TEST_F(BrokerConversation, LoginCallAndLogoutCarryTheSessionAndTokenThroughTheBroker)
{
    FakeBroker fake;
    fake.AddUser("lekarz", "Tajne#1");
    auto auth = GetAuthNFZ(fake.Settings());
    auto broker = GetServiceBrokerNFZ(fake.Settings());

    EXPECT_EQ(auth->login(LoginOf("lekarz", "Tajne#1")), "[000] Użytkownik został prawidłowo zalogowany.");
    ASSERT_TRUE(auth->Received().session && auth->Received().token);
    const std::string sessionId = auth->Received().session->id;
    const std::string tokenId = auth->Received().token->id;
    EXPECT_FALSE(sessionId.empty());
    EXPECT_EQ(fake.OpenSessions(), 1u);
    EXPECT_EQ(fake.Requests().back().action, "\"login\"");
    EXPECT_TRUE(fake.Requests().back().session.empty()) << "login sends no headers";
    // What went over the wire is the envelope of the written request.
    EXPECT_EQ(BodyOf(fake, "login"),
              Envelope(" xmlns:auth=\"http://broker.test/ws/auth\" xmlns:com=\"http://broker.test/ws/common\"", "",
                       auth->LoginRequestXml(LoginOf("lekarz", "Tajne#1"))));

    broker->Send() = auth->Received();
    executeService text = TextRequest("<zapytanie xmlns=\"urn:z\"><pesel>44051401458</pesel></zapytanie>");
    text.params = ArrayOfParam{{"kanal", "SWD"}};
    const executeServiceReturn answer = broker->executeService(text);
    const auto seen = fake.Requests().back();
    EXPECT_EQ(seen.path, kEwusServiceBrokerPath);
    EXPECT_EQ(seen.action, "\"executeService\"");
    EXPECT_EQ(seen.session, sessionId);
    EXPECT_EQ(seen.token, tokenId);
    EXPECT_EQ(answer.location.localname, "checkCWU");
    EXPECT_FALSE(answer.location.id.has_value());
    ASSERT_TRUE(answer.payload.textload);
    EXPECT_FALSE(answer.payload.streamload);
    // The message comes back inside the fake's own element; its namespace
    // declarations travel with it.
    EXPECT_EQ(answer.payload.textload->xml, "<odpowiedz xmlns=\"urn:fake:odpowiedz\"><zapytanie xmlns=\"urn:z\">"
                                            "<pesel>44051401458</pesel></zapytanie></odpowiedz>");
    ASSERT_TRUE(answer.params);
    ASSERT_EQ(answer.params->size(), 2u);
    EXPECT_EQ((*answer.params)[0].name_, "kanal");
    EXPECT_EQ((*answer.params)[1].value, "2024-01-15T10:20:30.400+01:00");
    EXPECT_NEAR(answer.date, EncodeDate(2024, 5, 6) + EncodeTime(9, 8, 9, 123), 1e-8);

    executeService bytes = TextRequest("");
    bytes.payload.textload.reset();
    bytes.location.id = "12";
    bytes.payload.streamload = streamload{"dane.bin", base64Binary{std::string("\x00\x01\xfe\xff<&>", 7), "x/y"}};
    const executeServiceReturn binary = broker->executeService(bytes);
    ASSERT_TRUE(binary.payload.streamload);
    EXPECT_EQ(binary.payload.streamload->name_, "dane.bin");
    EXPECT_EQ(binary.payload.streamload->stream.Text, std::string("\x00\x01\xfe\xff<&>", 7));
    EXPECT_EQ(binary.payload.streamload->stream.contentType, std::optional<std::string>("x/y"));
    EXPECT_EQ(binary.location.id, std::optional<std::string>("12"));

    auth->Send() = auth->Received();
    EXPECT_EQ(auth->logout("lekarz"), "[000] Wylogowano");
    EXPECT_EQ(fake.Requests().back().session, sessionId);
    EXPECT_EQ(fake.OpenSessions(), 0u);
    // The session is over: the broker refuses the old headers.
    EXPECT_THROW(broker->executeService(text), sessionError);
}

TEST_F(BrokerConversation, PasswordChangeWithTheSessionAndWithoutIt)
{
    FakeBroker fake;
    fake.AddUser("jan", "stare");
    auto auth = GetAuthNFZ(fake.Settings());
    changePassword change;
    change.credentials = {StringParam("login", "jan")};
    change.oldPassword = "stare";
    change.newPassword = change.newPasswordRepeat = "nowe";
    // changePassword needs a session; without one nothing is sent.
    EXPECT_THROW(auth->changePassword(change), Error);
    EXPECT_TRUE(fake.Requests().empty());

    auth->login(LoginOf("jan", "stare"));
    auth->Send() = auth->Received();
    EXPECT_EQ(auth->changePassword(change), "[000] Hasło zmienione");
    EXPECT_EQ(fake.Requests().back().token, auth->Send().token->id);
    EXPECT_EQ(fake.PasswordOf("jan"), "nowe");

    // changePasswordLog goes without headers even when the service has them.
    change.oldPassword = "nowe";
    change.newPassword = change.newPasswordRepeat = "trzecie";
    EXPECT_EQ(auth->changePasswordLog(change), "[000] Hasło zmienione");
    EXPECT_EQ(fake.Requests().back().action, "\"changePasswordLog\"");
    EXPECT_EQ(fake.Requests().back().element, "changePassword");
    EXPECT_TRUE(fake.Requests().back().session.empty());
    EXPECT_EQ(fake.PasswordOf("jan"), "trzecie");

    change.oldPassword = "trzecie";
    change.newPasswordRepeat = "inne";
    EXPECT_THROW(auth->changePasswordLog(change), inputError);
    EXPECT_EQ(fake.PasswordOf("jan"), "trzecie");
}

TEST_F(BrokerConversation, EachFaultDetailRaisesItsOwnException)
{
    struct Case {
        const char* detail;
        std::function<bool(const BaseException&)> is;
    };
    auto exactly = [](const std::type_info& t) {
        return [&t](const BaseException& e) { return typeid(e) == t; };
    };
    const std::vector<Case> cases = {
        {"authenticationError", exactly(typeid(authenticationError))},
        {"AuthenticationException", exactly(typeid(AuthenticationException))},
        {"serviceError", exactly(typeid(serviceError))},
        {"authorizationError", exactly(typeid(authorizationError))},
        {"serverError", exactly(typeid(serverError))},
        {"ServerException", exactly(typeid(ServerException))},
        {"authTokenError", exactly(typeid(authTokenError))},
        {"sessionError", exactly(typeid(sessionError))},
        {"inputError", exactly(typeid(inputError))},
        {"passExpiredError", exactly(typeid(passExpiredError))},
    };
    FakeBroker fake;
    fake.AddUser("jan", "haslo");
    auto auth = GetAuthNFZ(fake.Settings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        fake.FailNextWith(c.detail);
        try {
            auth->login(LoginOf("jan", "haslo"));
            ADD_FAILURE() << "no fault raised";
        } catch (const BaseException& e) {
            EXPECT_TRUE(c.is(e)) << typeid(e).name();
            EXPECT_EQ(e.faultstring, std::string("Wymuszony błąd ") + c.detail);
            EXPECT_EQ(std::string(e.what()), e.faultstring);
        }
    }
    // The second name of each pair is caught as the first.
    fake.FailNextWith("authTokenError");
    EXPECT_THROW(auth->login(LoginOf("jan", "haslo")), AuthTokenException);
    // A fault whose detail is not the broker's raises the plain SOAP fault.
    fake.ReplyNextWith(
        Envelope("", "", "<soapenv:Fault><faultcode>soapenv:Client</faultcode><faultstring>Zły komunikat"
                         "</faultstring></soapenv:Fault>"),
        500);
    try {
        auth->login(LoginOf("jan", "haslo"));
        ADD_FAILURE() << "no fault raised";
    } catch (const BaseException&) {
        ADD_FAILURE() << "a fault without detail is no broker exception";
    } catch (const SoapFault& e) {
        EXPECT_EQ(e.FaultCode(), "soapenv:Client");
        EXPECT_EQ(std::string(e.what()), "Zły komunikat");
    }
}

TEST_F(BrokerConversation, AnExpiredPasswordRaisesPassExpiredErrorWithItsFields)
{
    FakeBroker fake;
    fake.AddUser("ola", "haslo", /*expired=*/true);
    fake.AddUser("jan", "haslo");
    auto auth = GetAuthNFZ(fake.Settings());
    try {
        auth->login(LoginOf("ola", "haslo"));
        FAIL() << "no fault raised";
    } catch (const passExpiredError& e) {
        EXPECT_EQ(e.location.namespace_, "broker.test/ws");
        EXPECT_EQ(e.location.localname, "login");
        EXPECT_EQ(e.location.version, "1.0");
        EXPECT_FALSE(e.location.id.has_value());
        EXPECT_EQ(e.faultcode, "Client.passExpiredError");
        EXPECT_EQ(e.faultstring, "Hasło wygasło");
        EXPECT_EQ(e.faultactor, "broker/passExpiredError");
        ASSERT_TRUE(e.messages);
        EXPECT_EQ(*e.messages, (ArrayOfMessage{"Hasło wygasło", "[passExpiredError]"}));
    }
    EXPECT_EQ(fake.OpenSessions(), 0u);
    EXPECT_THROW(auth->login(LoginOf("jan", "zle")), authenticationError);
    EXPECT_FALSE(auth->Received().session.has_value());
}

TEST_F(BrokerConversation, TransportAndReplyFailuresGiveClearErrors)
{
    FakeBroker fake;
    fake.AddUser("jan", "haslo");

    // A certificate from a CA the client does not trust.
    qel::test::TestCa other;
    BrokerNFZSettings untrusted = fake.Settings();
    untrusted.CaFile = other.CaFile();
    try {
        GetAuthNFZ(untrusted)->login(LoginOf("jan", "haslo"));
        FAIL() << "an untrusted certificate was accepted";
    } catch (const SoapTransportError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Brak połączenia z usługą " + fake.Base() + kEwusAuthPath), std::string::npos) << text;
        EXPECT_NE(text.find(" : certyfikat serwera nie jest zaufany : "), std::string::npos) << text;
    }
    EXPECT_TRUE(fake.Requests().empty());

    // A closed port.
    int port = 0;
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::close(s);
    }
    const std::string closed = "https://127.0.0.1:" + std::to_string(port) + "/ws-broker-server-ewus/services/Auth";
    try {
        GetAuthNFZ(fake.Settings(), closed)->login(LoginOf("jan", "haslo"));
        FAIL() << "a closed port answered";
    } catch (const SoapTransportError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Brak połączenia z usługą " + closed + " : serwer nie przyjmuje połączeń", 0),
                  0u)
            << e.what();
    }

    struct Case {
        const char* name;
        std::string body;
        int status;
        std::string message;
    };
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
        "<auth:loginReturn xmlns:auth=\"http://broker.test/ws/auth\">&b;</auth:loginReturn>"
        "</soapenv:Body></soapenv:Envelope>";
    const std::string url = fake.Base() + kEwusAuthPath;
    const std::vector<Case> cases = {
        {"html page", "<html><body>Serwis niedostępny</body></html>", 200,
         "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
        {"gateway error", "Bad gateway", 502, "Usługa " + url + " odpowiedziała kodem HTTP 502 bez komunikatu SOAP"},
        {"cut short", Envelope("", "", "<auth:loginReturn>").substr(0, 80), 200,
         "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
        {"SOAP 1.2 envelope",
         "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>", 200,
         "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
        {"entities in a DTD", laughs, 200, "Odpowiedź usługi " + url + " nie jest komunikatem SOAP"},
        {"another response element",
         Envelope(" xmlns:auth=\"http://broker.test/ws/auth\"", "", "<auth:logoutReturn>x</auth:logoutReturn>"), 200,
         "Odpowiedź brokera NFZ nie zawiera elementu loginReturn"},
        {"response in another namespace",
         Envelope(" xmlns:auth=\"http://inny.test/ws/auth\"", "", "<auth:loginReturn>x</auth:loginReturn>"), 200,
         "Odpowiedź brokera NFZ nie zawiera elementu loginReturn"},
        {"login without headers",
         Envelope(" xmlns:auth=\"http://broker.test/ws/auth\"", "", "<auth:loginReturn>x</auth:loginReturn>"), 200,
         "Broker NFZ nie zwrócił sesji i tokenu po zalogowaniu"},
    };
    auto auth = GetAuthNFZ(fake.Settings());
    auth->Send().session = session{"poprzednia"};
    auth->Send().token = authToken{"poprzedni"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.ReplyNextWith(c.body, c.status);
        try {
            auth->login(LoginOf("jan", "haslo"));
            ADD_FAILURE() << "accepted";
        } catch (const SoapProtocolError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The headers the caller set stay as they were.
        EXPECT_EQ(auth->Send().session->id, "poprzednia");
        EXPECT_EQ(auth->Send().token->id, "poprzedni");
    }
    // After all that the service still works.
    EXPECT_NO_THROW(auth->login(LoginOf("jan", "haslo")));
}

TEST_F(BrokerConversation, AMessageThatIsNotXmlIsRefusedBeforeSending)
{
    FakeBroker fake;
    auto broker = GetServiceBrokerNFZ(fake.Settings());
    broker->Send().session = session{"s"};
    broker->Send().token = authToken{"t"};
    for (const char* bad : {"<a>", "<a></b>", "a & b", "<!DOCTYPE a><a/>", "</soapenv:Body><x/>"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(broker->executeService(TextRequest(bad)), Error);
    }
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(BrokerConversation, DefaultEndpointsFollowTheKindAndTheHostSettings)
{
    FakeBroker fake;
    fake.AddUser("jan", "haslo");
    struct Case {
        int kind;
        const char* path;
    };
    for (const Case& c : {Case{0, kEwusAuthPath}, Case{1, kKolceAuthPath}, Case{2, kSzoiAuthPath}}) {
        SCOPED_TRACE(c.kind);
        auto auth = GetAuthNFZ(fake.Settings(), "", nullptr, c.kind);
        EXPECT_EQ(auth->Client().Url(), fake.Base() + c.path);
        auth->login(LoginOf("jan", "haslo"));
        EXPECT_EQ(fake.Requests().back().path, c.path);
    }
    // Each kind takes its own host.
    BrokerNFZSettings hosts;
    hosts.EwusHost = "https://ewus.example:8443/";
    hosts.KolceHost = "https://kolce.example";
    hosts.SzoiHost = "https://szoi.example";
    EXPECT_EQ(GetAuthNFZ(hosts, "", nullptr, 0)->Client().Url(), "https://ewus.example:8443" + std::string(kEwusAuthPath));
    EXPECT_EQ(GetAuthNFZ(hosts, "", nullptr, 1)->Client().Url(), "https://kolce.example" + std::string(kKolceAuthPath));
    EXPECT_EQ(GetAuthNFZ(hosts, "", nullptr, 2)->Client().Url(), "https://szoi.example" + std::string(kSzoiAuthPath));
    EXPECT_EQ(GetServiceBrokerNFZ(hosts)->Client().Url(),
              "https://ewus.example:8443" + std::string(kEwusServiceBrokerPath));
    // A given address wins over the kind.
    EXPECT_EQ(GetAuthNFZ(hosts, "https://inny.example/Auth", nullptr, 1)->Client().Url(), "https://inny.example/Auth");

    // Kind 3 has no default address: a call fails before anything is sent.
    const std::size_t before = fake.Requests().size();
    auto none = GetAuthNFZ(fake.Settings(), "", nullptr, 3);
    EXPECT_TRUE(none->Client().Url().empty());
    EXPECT_THROW(none->login(LoginOf("jan", "haslo")), SoapTransportError);
    // So has a kind whose host is not set.
    EXPECT_TRUE(GetAuthNFZ(BrokerNFZSettings{}, "", nullptr, 0)->Client().Url().empty());
    EXPECT_EQ(fake.Requests().size(), before);

    // A client given to the binding is the one used, and keeps its transport.
    auto client = std::make_shared<SoapClient>("", std::make_shared<CurlHttpTransport>(HttpOptions{fake.CaFile()}));
    auto bound = GetServiceBrokerNFZ(fake.Settings(), "", client);
    EXPECT_EQ(&bound->Client(), client.get());
    EXPECT_EQ(client->Url(), fake.Base() + kEwusServiceBrokerPath);
}

TEST_F(BrokerConversation, TheSettingsComeFromTheirSection)
{
    TQelParamList ini;
    ini.WriteAsString("BROKER_NFZ", "NamespaceHost", " http://ns.example ");
    ini.WriteAsString("BROKER_NFZ", "EwusHost", "https://e.example");
    ini.WriteAsString("BROKER_NFZ", "KolceHost", "https://k.example");
    ini.WriteAsString("BROKER_NFZ", "SzoiHost", "https://s.example");
    ini.WriteAsString("BROKER_NFZ", "CaFile", "/etc/ca.pem");
    const BrokerNFZSettings s = ReadBrokerNFZSettings(ini);
    EXPECT_EQ(s.AuthNamespace(), "http://ns.example/ws/auth");
    EXPECT_EQ(s.CommonNamespace(), "http://ns.example/ws/common");
    EXPECT_EQ(s.BrokerNamespace(), "http://ns.example/ws/broker");
    EXPECT_EQ(s.EwusHost, "https://e.example");
    EXPECT_EQ(s.KolceHost, "https://k.example");
    EXPECT_EQ(s.SzoiHost, "https://s.example");
    EXPECT_EQ(s.CaFile, "/etc/ca.pem");
    // Without a namespace host no request is written.
    auto auth = GetAuthNFZ(BrokerNFZSettings{}, "https://127.0.0.1:1/Auth");
    EXPECT_THROW(auth->login(LoginOf("a", "b")), Error);
}

TEST_F(BrokerConversation, NeitherTheLogNorAnErrorHoldsAPasswordOrAToken)
{
    FakeBroker fake;
    fake.AddUser("jan", "Haslo-Sekretne-1");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("broker_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string logFile = (dir / "program.log").string();
    ProgramLog log(logFile);
    auto auth = GetAuthNFZ(fake.Settings());
    auto broker = GetServiceBrokerNFZ(fake.Settings());
    auth->Client().SetLog([&](const std::string& line) { log.LogAppend(line); });
    broker->Client().SetLog([&](const std::string& line) { log.LogAppend(line); });

    std::vector<std::string> errors;
    try {
        auth->login(LoginOf("jan", "Zle-Haslo-Sekretne-2"));
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    auth->login(LoginOf("jan", "Haslo-Sekretne-1"));
    auth->Send() = auth->Received();
    broker->Send() = auth->Received();
    broker->executeService(TextRequest("<pesel>44051401458</pesel>"));
    changePassword change;
    change.credentials = {StringParam("login", "jan")};
    change.oldPassword = "Haslo-Sekretne-1";
    change.newPassword = "Nowe-Sekretne-3";
    change.newPasswordRepeat = "Nowe-Sekretne-4";
    try {
        auth->changePassword(change);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    fake.ReplyNextWith("<html>Haslo-Sekretne-1 nie</html>", 200);
    try {
        auth->logout("jan");
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    const std::string token = auth->Received().token->id;
    const std::string sessionId = auth->Received().session->id;
    log.LogWrite();
    const std::string written = ReadFile(logFile);
    std::filesystem::remove_all(dir);

    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(written.find("SOAP login"), std::string::npos) << "the calls are logged";
    EXPECT_NE(written.find("SOAP executeService"), std::string::npos);
    for (const std::string& secret : {std::string("Sekretne"), token, sessionId, std::string("44051401458")}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(written.find(secret), std::string::npos) << written;
        for (const std::string& e : errors)
            EXPECT_EQ(e.find(secret), std::string::npos) << e;
    }
}
