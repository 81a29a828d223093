// The NFZ broker client: the requests it writes, each checked against the
// broker's published schemas, a whole conversation with a fake broker over
// HTTPS on 127.0.0.1, the broker's own reply shapes, the typed faults, the
// refusals of the transport, the default endpoints and what the log may hold.
#include "AuthorizationWyrMed.h"
#include "BrokerNFZ.h"
#include "ServiceBrokerWyrMed.h"
#include "QelDateTime.h"
#include "QelProgramLog.h"
#include "QelText.h"
#include "support/BrokerSchemas.h"
#include "support/FakeBroker.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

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
using qel::test::ValidateBrokerEnvelope;

namespace {

// Dates are written with the workstation's offset: the tests fix the zone.
class WarsawTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string before setenv runs, because the pointer from getenv
        // may no longer be valid after the environment changes.
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", "Europe/Warsaw", 1);
        // The C library rereads TZ here; without the call, local time conversions could go on
        // using the zone read earlier.
        tzset();
    }
    void TearDown() override
    {
        // An unset variable and an empty one are different states: an empty string held in saved_
        // is written back as such, while no value at all removes TZ again.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Holds no value when TZ was not set. GoogleTest builds a new fixture object for each test, so
    // nothing is carried over from the test before.
    std::optional<std::string> saved_;
};

// The empty subclasses give the tests two suite names, and both inherit the fixed zone. Expected
// texts such as +01:00 for January and +02:00 for July depend on it.
class BrokerGolden : public WarsawTime {};
class BrokerConversation : public WarsawTime {};

// Spelled out here instead of being read from the settings, so the settings test can compare the
// built-in defaults with them.
constexpr const char* kLt = "http://xml.kamsoft.pl/ws/kaas/login_types";
constexpr const char* kCom = "http://xml.kamsoft.pl/ws/common";
constexpr const char* kBrok = "http://xml.kamsoft.pl/ws/broker";

// Fills the string choice of the value and leaves anyValue unset; a value holding both, or
// neither, is refused before sending.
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
    // The order counts: the golden test compares the whole envelope as text, with domain before
    // login.
    request.credentials = {StringParam("domain", "15"), StringParam("login", user)};
    request.password = password;
    return request;
}

// Builds an envelope from raw pieces. The namespaces must begin with a space, as they are appended
// right after an attribute; an empty header leaves the Header element out altogether. Nothing is
// escaped, so a test can put in malformed or foreign content on purpose.
std::string Envelope(const std::string& namespaces, const std::string& header, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"" +
           namespaces + ">" + (header.empty() ? "" : "<soapenv:Header>" + header + "</soapenv:Header>") +
           "<soapenv:Body>" + body + "</soapenv:Body></soapenv:Envelope>";
}

// The namespaces our envelopes declare.
const std::string kOurNs = " xmlns:auth=\"http://xml.kamsoft.pl/ws/kaas/login_types\""
                           " xmlns:com=\"http://xml.kamsoft.pl/ws/common\""
                           " xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\""
                           " xmlns:xmime=\"http://www.w3.org/2005/05/xmlmime\"";

// An empty list gives an empty string, so comparing the result with "" both asserts that there are
// no errors and prints them when there are.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// The qualified names of the header elements of an envelope, in order.
std::vector<std::string> HeaderNames(const std::string& envelope)
{
    // The reply parser is reused on our own requests; 200 is passed as the HTTP status that a
    // request does not have.
    const SoapReply parsed = ParseSoapReply(envelope, 200);
    std::vector<std::string> out;
    // An envelope without a Header gives an empty list. Text nodes between the elements are
    // skipped, and an entry looks like {namespace}session id=SES-1, with (none) in place of a
    // missing id, so one comparison covers name, namespace, id and order.
    for (xmlNode* n = parsed.Header() ? parsed.Header()->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            out.push_back("{" + SoapNamespace(n) + "}" + SoapLocalName(n) + " id=" +
                          SoapAttribute(n, "id").value_or("(none)"));
    return out;
}

// The location's id is left unset, which leaves com:id out of the envelope. The message is placed
// in the textload as XML and not escaped, so it has to be one well-formed element.
executeService TextRequest(const std::string& message)
{
    executeService request;
    request.location.namespace_ = "nfz.gov.pl/ws/broker/ewus";
    request.location.localname = "checkCWU";
    request.location.version = "5.0";
    // A date is a number of days with the time as its fraction, so the two parts are added. In
    // January the zone is one hour ahead of UTC, and this goes out as
    // 2024-01-15T10:20:30.400+01:00.
    request.date = EncodeDate(2024, 1, 15) + EncodeTime(10, 20, 30, 400);
    request.payload.textload = textload{message};
    return request;
}

executeService StreamRequest()
{
    executeService stream;
    stream.location.namespace_ = "nfz.gov.pl/ws/broker/kolce";
    stream.location.localname = "wyslij";
    stream.location.version = "1.1";
    stream.location.id = "7";
    stream.date = EncodeDate(2024, 7, 1) + EncodeTime(8, 0, 0, 5);   // summer time
    streamload s;
    // The quotes check the escaping in an attribute: they are written as &quot; and must come back
    // as quotes.
    s.name_ = "plik \"1\".zip";
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // The six bytes 50 4B 03 04 00 FF encode to UEsDBAD/, the text the golden test expects.
    s.stream.Text = std::string("PK\x03\x04\x00\xff", 6);
    s.stream.contentType = "application/zip";
    stream.payload.streamload = s;
    return stream;
}

// The message declares its own prefix, so it stands alone wherever it is inserted. The number
// inside it is also one of the strings the log test searches for.
const std::string kMessage = "<k:zapytanie xmlns:k=\"urn:qel:test:komunikat\"><k:pesel>44051401458</k:pesel></k:zapytanie>";

// A file that cannot be opened gives an empty string rather than an error, so a caller must also
// check for something it expects to find.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(BrokerGolden, LoginAndServiceCallAreWrittenAsThePublishedDescriptionHasThem)
{
    BrokerNFZSettings settings;
    // LoginEnvelope returns the text without sending it, so nothing has to listen at this address.
    auto auth = GetAuthNFZ(settings, "https://127.0.0.1:1/x");
    // The comparison is exact, down to element order and prefixes. The user name and password
    // contain &, <, > and a quote to show how each is written inside an element.
    EXPECT_EQ(auth->LoginEnvelope(LoginOf("lekarz & syn", "p<a>ss\"1")),
              Envelope(kOurNs, "",
                       "<auth:login><auth:credentials>"
                       "<auth:item><auth:name>domain</auth:name><auth:value><auth:stringValue>15</auth:stringValue>"
                       "</auth:value></auth:item>"
                       "<auth:item><auth:name>login</auth:name><auth:value><auth:stringValue>lekarz &amp; syn"
                       "</auth:stringValue></auth:value></auth:item>"
                       "</auth:credentials><auth:password>p&lt;a&gt;ss&quot;1</auth:password></auth:login>"));

    auto broker = GetServiceBrokerNFZ(settings, "https://127.0.0.1:1/x");
    // The ids set in Send() end up as id attributes in the header, session first, and are escaped
    // there: S&1 becomes S&amp;1.
    broker->Send().session = session{"S&1"};
    broker->Send().token = authToken{"T\"2"};
    executeService text = TextRequest(kMessage);
    // The parameter list is written between the date and the payload; a request without one, as in
    // the stream case below, has no params element at all.
    text.params = ArrayOfParam{{"kanal", "a&b"}};
    EXPECT_EQ(broker->ExecuteServiceEnvelope(text),
              Envelope(kOurNs, "<com:session id=\"S&amp;1\"/><com:authToken id=\"T&quot;2\"/>",
                       "<brok:executeService><com:location><com:namespace>nfz.gov.pl/ws/broker/ewus</com:namespace>"
                       "<com:localname>checkCWU</com:localname><com:version>5.0</com:version></com:location>"
                       "<brok:date>2024-01-15T10:20:30.400+01:00</brok:date>"
                       "<brok:params><brok:item><brok:name>kanal</brok:name><brok:value>a&amp;b</brok:value>"
                       "</brok:item></brok:params><brok:payload><brok:textload>" +
                           kMessage + "</brok:textload></brok:payload></brok:executeService>"));
    // The same service object is used again, so the session and token set above are still in the
    // header. The summer date goes out with +02:00, and contentType becomes an attribute of the
    // stream.
    EXPECT_EQ(broker->ExecuteServiceEnvelope(StreamRequest()),
              Envelope(kOurNs, "<com:session id=\"S&amp;1\"/><com:authToken id=\"T&quot;2\"/>",
                       "<brok:executeService><com:location><com:namespace>nfz.gov.pl/ws/broker/kolce</com:namespace>"
                       "<com:localname>wyslij</com:localname><com:version>1.1</com:version><com:id>7</com:id>"
                       "</com:location><brok:date>2024-07-01T08:00:00.005+02:00</brok:date><brok:payload>"
                       "<brok:streamload name=\"plik &quot;1&quot;.zip\"><brok:stream "
                       "xmime:contentType=\"application/zip\">UEsDBAD/</brok:stream></brok:streamload>"
                       "</brok:payload></brok:executeService>"));
}

TEST_F(BrokerGolden, EveryRequestValidatesAgainstThePublishedSchemasWithItsHeaders)
{
    BrokerNFZSettings settings;
    auto auth = GetAuthNFZ(settings, "https://127.0.0.1:1/x");
    auto broker = GetServiceBrokerNFZ(settings, "https://127.0.0.1:1/x");
    // Both services get the headers, so the cases below that expect none, login and
    // changePasswordLog, show that those two leave them out even when they are set.
    auth->Send().session = broker->Send().session = session{"SES-1"};
    auth->Send().token = broker->Send().token = authToken{"TOK-1"};

    nfzbroker::login composite = LoginOf("jan", "haslo");
    loginParam any;
    any.name_ = "type";
    // The other choice of a credential's value: an element in a namespace of its own in place of a
    // string.
    any.value.anyValue = anyValue{"<k:wartosc xmlns:k=\"urn:qel:test:komunikat\">SWD</k:wartosc>"};
    composite.credentials.push_back(any);
    changePassword change;
    change.credentials = {StringParam("login", "jan")};
    change.oldPassword = "stare";
    change.newPassword = change.newPasswordRepeat = "nowe";

    executeService textWithId = TextRequest(kMessage);
    textWithId.location.id = "3";
    // The second parameter has an empty value, which is valid and different from an empty list.
    textWithId.params = ArrayOfParam{{"a", "1"}, {"b", ""}};
    executeService streamWithoutId = StreamRequest();
    // Resetting the optionals on a copy leaves the rest of the valid request unchanged, so the
    // case differs from StreamRequest in the id and the content type.
    streamWithoutId.location.id.reset();
    streamWithoutId.payload.streamload->stream.contentType.reset();
    executeService emptyPayload = TextRequest(kMessage);
    // With neither choice set the payload element is empty. The schemas accept that, unlike a
    // credential's value, which needs one of its two choices.
    emptyPayload.payload.textload.reset();
    emptyPayload.params = ArrayOfParam{};   // an empty list is left out
    // A payload may also hold both choices at once, where a credential's value may not.
    executeService both = TextRequest(kMessage);
    both.payload.streamload = StreamRequest().payload.streamload;

    // Written in the form HeaderNames produces, in the order in which the headers must stand.
    const std::vector<std::string> withHeaders = {"{" + std::string(kCom) + "}session id=SES-1",
                                                  "{" + std::string(kCom) + "}authToken id=TOK-1"};
    struct Case {
        const char* name;
        std::string envelope;
        std::string bodyElement;   // {namespace}local name
        std::vector<std::string> headers;
    };
    const std::vector<Case> cases = {
        {"login", auth->LoginEnvelope(LoginOf("jan", "h&<>\"'")), "{" + std::string(kLt) + "}login", {}},
        {"login with a composite value", auth->LoginEnvelope(composite), "{" + std::string(kLt) + "}login", {}},
        {"logout", auth->LogoutEnvelope("jan"), "{" + std::string(kLt) + "}logout", withHeaders},
        {"changePassword", auth->ChangePasswordEnvelope(change), "{" + std::string(kLt) + "}changePassword",
         withHeaders},
        {"changePasswordLog", auth->ChangePasswordLogEnvelope(change), "{" + std::string(kLt) + "}changePasswordLog",
         {}},
        {"executeService, textload, location with id, params", broker->ExecuteServiceEnvelope(textWithId),
         "{" + std::string(kBrok) + "}executeService", withHeaders},
        {"executeService, streamload, location without id", broker->ExecuteServiceEnvelope(streamWithoutId),
         "{" + std::string(kBrok) + "}executeService", withHeaders},
        {"executeService, streamload with its type, location with id", broker->ExecuteServiceEnvelope(StreamRequest()),
         "{" + std::string(kBrok) + "}executeService", withHeaders},
        {"executeService, empty payload", broker->ExecuteServiceEnvelope(emptyPayload),
         "{" + std::string(kBrok) + "}executeService", withHeaders},
        {"executeService, textload and streamload", broker->ExecuteServiceEnvelope(both),
         "{" + std::string(kBrok) + "}executeService", withHeaders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Joined(ValidateBrokerEnvelope(c.envelope)), "") << c.envelope;
        const SoapReply parsed = ParseSoapReply(c.envelope, 200);
        // Checked apart from the schemas, because an envelope can be valid and still carry a
        // different request than the one meant.
        EXPECT_EQ("{" + SoapNamespace(parsed.BodyElement()) + "}" + SoapLocalName(parsed.BodyElement()), c.bodyElement);
        EXPECT_EQ(HeaderNames(c.envelope), c.headers);
    }
}

TEST_F(BrokerGolden, TheSchemaCheckRefusesTheShapesTheBrokerDoesNotAccept)
{
    // What the check catches, so that a request passing it means something.
    const std::string headers = "<com:session id=\"S\"/><com:authToken id=\"T\"/>";
    // A complete location and date, so a case built on them is refused for the one thing it gets
    // wrong and not for a missing neighbour.
    const std::string location = "<com:location><com:namespace>n</com:namespace><com:localname>l</com:localname>"
                                 "<com:version>1</com:version></com:location><brok:date>2024-01-15T10:20:30Z</brok:date>";
    struct Case {
        const char* name;
        std::string envelope;
    };
    // The cases stay close to valid requests. In the one with an empty parameter list, for
    // example, the empty payload is acceptable by itself, as the test above shows, so the list is
    // what the schemas refuse.
    const std::vector<Case> cases = {
        {"login in another namespace",
         Envelope(" xmlns:auth=\"http://xml.kamsoft.pl/ws/auth\"", "",
                  "<auth:login><auth:credentials><auth:item><auth:name>login</auth:name><auth:value><auth:stringValue>"
                  "x</auth:stringValue></auth:value></auth:item></auth:credentials><auth:password>p</auth:password>"
                  "</auth:login>")},
        {"unqualified children",
         Envelope(kOurNs, "",
                  "<auth:login><credentials><item><name>login</name><value><stringValue>x</stringValue></value>"
                  "</item></credentials><password>p</password></auth:login>")},
        {"a value with neither choice",
         Envelope(kOurNs, "",
                  "<auth:login><auth:credentials><auth:item><auth:name>login</auth:name><auth:value/></auth:item>"
                  "</auth:credentials><auth:password>p</auth:password></auth:login>")},
        {"a token header with an id child",
         Envelope(kOurNs, "<com:session><com:id>S</com:id></com:session><com:token><com:id>T</com:id></com:token>",
                  "<auth:logout/>")},
        {"a session header without its id", Envelope(kOurNs, "<com:session/>", "<auth:logout/>")},
        {"the streamload's name as a child",
         Envelope(kOurNs, headers,
                  "<brok:executeService>" + location +
                      "<brok:payload><brok:streamload><brok:name>a</brok:name><brok:stream>AA==</brok:stream>"
                      "</brok:streamload></brok:payload></brok:executeService>")},
        {"a textload of two elements",
         Envelope(kOurNs, headers,
                  "<brok:executeService>" + location + "<brok:payload><brok:textload>" + kMessage + kMessage +
                      "</brok:textload></brok:payload></brok:executeService>")},
        {"an empty parameter list",
         Envelope(kOurNs, headers,
                  "<brok:executeService>" + location + "<brok:params/><brok:payload/></brok:executeService>")},
        {"a location without its version",
         Envelope(kOurNs, headers,
                  "<brok:executeService><com:location><com:namespace>n</com:namespace><com:localname>l"
                  "</com:localname></com:location><brok:date>2024-01-15T10:20:30Z</brok:date><brok:payload/>"
                  "</brok:executeService>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asks for at least one error without comparing its text, so the test does not depend on
        // the validator's wording.
        EXPECT_FALSE(ValidateBrokerEnvelope(c.envelope).empty()) << c.envelope;
    }
}

TEST_F(BrokerGolden, WhatTheSchemasRefuseIsNotSent)
{
    FakeBroker fake;
    // The user exists and the password used below is right, so a login that did go out would not
    // be refused for its credentials.
    fake.AddUser("jan", "haslo");
    auto auth = GetAuthNFZ(fake.Settings());
    auto broker = GetServiceBrokerNFZ(fake.Settings());
    // Both headers are set so that a refused executeService is due to its payload and not to a
    // missing session.
    broker->Send().session = session{"s"};
    broker->Send().token = authToken{"t"};

    struct LoginCase {
        const char* name;
        paramValue value;
    };
    // Four values that break the rule of exactly one choice holding exactly one element: both
    // choices, two elements, bare text, and none at all.
    paramValue both;
    both.stringValue = "SWD";
    both.anyValue = anyValue{"<k:wartosc xmlns:k=\"urn:qel:test:komunikat\"/>"};
    paramValue twoElements;
    twoElements.anyValue = anyValue{"<a/><b/>"};
    paramValue textOnly;
    textOnly.anyValue = anyValue{"SWD"};
    for (const LoginCase& c : {LoginCase{"no value", paramValue{}}, LoginCase{"both values", both},
                               LoginCase{"two elements", twoElements}, LoginCase{"text only", textOnly}}) {
        SCOPED_TRACE(c.name);
        nfzbroker::login request = LoginOf("jan", "haslo");
        // Added after the two valid credentials, so the third entry is what makes the request
        // unacceptable.
        request.credentials.push_back(loginParam{"type", c.value});
        EXPECT_THROW(auth->login(request), Error);
    }
    // The message is inserted unescaped, so it could otherwise alter the envelope around it: the
    // text starting with </soapenv:Body> would close the body early. The list also covers unclosed
    // and mismatched tags, a bare ampersand, a DTD, empty or plain text, two roots and text after
    // the root.
    for (const char* bad : {"<a>", "<a></b>", "a & b", "<!DOCTYPE a><a/>", "</soapenv:Body><x/>", "", "text",
                            "<a/><b/>", "<a/>tail"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(broker->executeService(TextRequest(bad)), Error);
    }
    executeService shortType = StreamRequest();
    // The type ends at the slash, with no subtype after it; the rest of the request is the stream
    // that validates above.
    shortType.payload.streamload->stream.contentType = "a/";
    EXPECT_THROW(broker->executeService(shortType), Error);
    // Shows that the errors above were raised by the client before sending. A refusal by the
    // broker would have left a request here.
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(BrokerGolden, DatesGoOutWithTheLocalOffsetAndComeBackAsLocalTime)
{
    struct Case {
        const char* text;
        TDateTime local;
    };
    // UTC 09:20:30 in January is 10:20:30 local. 23:30 at -01:00 on 31 March is 00:30 UTC on 1
    // April, which is 02:30 local because summer time began that morning. A text without an offset
    // is taken as local time.
    const std::vector<Case> cases = {
        {"2024-01-15T09:20:30Z", EncodeDate(2024, 1, 15) + EncodeTime(10, 20, 30, 0)},
        {"2024-07-01T08:00:00.5+02:00", EncodeDate(2024, 7, 1) + EncodeTime(8, 0, 0, 500)},
        {"2024-03-31T23:30:00-01:00", EncodeDate(2024, 4, 1) + EncodeTime(2, 30, 0, 0)},
        {"2024-02-29T12:00:00", EncodeDate(2024, 2, 29) + EncodeTime(12, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The tolerance is in days: 1e-8 of a day is about 0.86 milliseconds, so a result that is
        // a whole millisecond off fails.
        EXPECT_NEAR(ParseXsdDateTime(c.text), c.local, 1e-8);
    }
    // Empty text, month 13, a date without a time, an offset cut to one digit, and a word that is
    // no date.
    for (const char* bad : {"", "2024-13-01T00:00:00Z", "2024-01-01", "2024-01-01T00:00:00+1", "jutro"})
        EXPECT_THROW(ParseXsdDateTime(bad), SoapProtocolError) << bad;
    // One millisecond before 02:00 on the night summer time ends, when the hour from 02:00 to
    // 03:00 occurs twice. This moment still occurs once, so writing it and reading it back has a
    // single right answer.
    const TDateTime when = EncodeDate(2024, 10, 27) + EncodeTime(1, 59, 59, 999);
    EXPECT_NEAR(ParseXsdDateTime(XsdDateTime(when)), when, 1e-8);
}

// Every request the fake saw passed the published schemas, and every reply
// it gave does too.
void ExpectAllValid(const FakeBroker& fake)
{
    // The request's errors are taken from the record, while the reply is validated here; the reply
    // of a record marked forced is passed over.
    for (const auto& r : fake.Requests()) {
        SCOPED_TRACE(r.action);
        EXPECT_EQ(Joined(r.schemaErrors), "") << r.body;
        if (!r.forced) {
            EXPECT_EQ(Joined(ValidateBrokerEnvelope(r.reply)), "") << r.reply;
        }
    }
}

TEST_F(BrokerConversation, LoginCallAndLogoutCarryTheSessionAndTokenThroughTheBroker)
{
    FakeBroker fake;
    fake.AddUser("lekarz", "Tajne#1");
    auto auth = GetAuthNFZ(fake.Settings());
    auto broker = GetServiceBrokerNFZ(fake.Settings());

    EXPECT_EQ(auth->login(LoginOf("lekarz", "Tajne#1")), "[000] Użytkownik został prawidłowo zalogowany.");
    // ASSERT and not EXPECT, because the next lines dereference both optionals.
    ASSERT_TRUE(auth->Received().session && auth->Received().token);
    const std::string sessionId = auth->Received().session->id;
    const std::string tokenId = auth->Received().token->id;
    EXPECT_EQ(sessionId, "SES1");
    EXPECT_EQ(tokenId, "TOK1-lekarz");
    EXPECT_EQ(fake.OpenSessions(), 1u);
    // The quotes are part of the action value, as SOAP 1.1 writes it in the SOAPAction header.
    EXPECT_EQ(fake.Requests().back().action, "\"login\"");
    EXPECT_TRUE(fake.Requests().back().session.empty()) << "login sends no headers";
    // What went over the wire is the envelope the client shows.
    EXPECT_EQ(fake.Requests().back().body, auth->LoginEnvelope(LoginOf("lekarz", "Tajne#1")));

    // The services do not pass headers to each other. What login received has to be copied into
    // Send() of each service that is to use the session.
    broker->Send() = auth->Received();
    executeService text = TextRequest(kMessage);
    text.params = ArrayOfParam{{"kanal", "SWD"}};
    const executeServiceReturn answer = broker->executeService(text);
    // Copied, so the record does not change under the checks when later calls add requests.
    const auto seen = fake.Requests().back();
    EXPECT_EQ(seen.path, kEwusServiceBrokerPath);
    EXPECT_EQ(seen.action, "\"executeService\"");
    EXPECT_EQ(seen.session, sessionId);
    EXPECT_EQ(seen.token, tokenId);
    EXPECT_EQ(seen.body, broker->ExecuteServiceEnvelope(text));
    EXPECT_EQ(answer.location.localname, "checkCWU");
    // The request had no id, and the answer shows none as an unset optional, not as an empty
    // string.
    EXPECT_FALSE(answer.location.id.has_value());
    ASSERT_TRUE(answer.payload.textload);
    EXPECT_FALSE(answer.payload.streamload);
    // The message comes back inside the fake's own element; its namespace
    // declarations travel with it.
    EXPECT_EQ(answer.payload.textload->xml,
              "<k:odpowiedz xmlns:k=\"urn:qel:test:komunikat\">" + kMessage + "</k:odpowiedz>");
    ASSERT_TRUE(answer.params);
    // The first parameter is the one sent; the second carries the request's date as text, so it
    // shows that the offset reached the fake unchanged.
    ASSERT_EQ(answer.params->size(), 2u);
    EXPECT_EQ((*answer.params)[0].name_, "kanal");
    EXPECT_EQ((*answer.params)[1].value, "2024-01-15T10:20:30.400+01:00");
    EXPECT_NEAR(answer.date, EncodeDate(2024, 5, 6) + EncodeTime(9, 8, 9, 123), 1e-8);

    executeService bytes = StreamRequest();
    bytes.location.id = "12";
    // Seven bytes with a zero, values above 127 and the three markup characters. They must come
    // back identical, which holds only if the data travels encoded and its length is kept.
    bytes.payload.streamload->stream = base64Binary{std::string("\x00\x01\xfe\xff<&>", 7), "x/y"};
    const executeServiceReturn binary = broker->executeService(bytes);
    ASSERT_TRUE(binary.payload.streamload);
    EXPECT_EQ(binary.payload.streamload->name_, "plik \"1\".zip");
    EXPECT_EQ(binary.payload.streamload->stream.Text, std::string("\x00\x01\xfe\xff<&>", 7));
    EXPECT_EQ(binary.payload.streamload->stream.contentType, std::optional<std::string>("x/y"));
    EXPECT_EQ(binary.location.id, std::optional<std::string>("12"));

    // Login fills Received() alone; without this copy the logout would go out without the new
    // session and token.
    auth->Send() = auth->Received();
    EXPECT_EQ(auth->logout("lekarz"), "Wylogowany");
    EXPECT_EQ(fake.Requests().back().session, sessionId);
    EXPECT_EQ(fake.Requests().back().token, tokenId);
    EXPECT_EQ(fake.OpenSessions(), 0u);
    // The session is over: the broker refuses the old headers.
    EXPECT_THROW(broker->executeService(text), sessionError);
    // Comes last so that the refused call is checked as well, its fault reply included.
    ExpectAllValid(fake);
}

TEST_F(BrokerConversation, PasswordChangeWithTheSessionAndWithoutIt)
{
    FakeBroker fake;
    fake.AddUser("jan", "stare");
    auto auth = GetAuthNFZ(fake.Settings());
    changePassword change;
    change.credentials = {StringParam("login", "jan")};
    // The old password is the right one, so the missing session is the sole reason for the refusal
    // that follows.
    change.oldPassword = "stare";
    change.newPassword = change.newPasswordRepeat = "nowe";
    // changePassword needs a session; without one nothing is sent.
    EXPECT_THROW(auth->changePassword(change), Error);
    EXPECT_TRUE(fake.Requests().empty());

    auth->login(LoginOf("jan", "stare"));
    auth->Send() = auth->Received();
    EXPECT_EQ(auth->changePassword(change), "[000] Hasło zostało zmienione");
    EXPECT_EQ(fake.Requests().back().token, auth->Send().token->id);
    // Both kinds of password change return the same text, so the request element is what tells
    // them apart here and below.
    EXPECT_EQ(fake.Requests().back().element, "changePassword");
    EXPECT_EQ(fake.PasswordOf("jan"), "nowe");

    // changePasswordLog goes without headers even when the service has them,
    // with its own request element.
    change.oldPassword = "nowe";
    // The password was changed by the first call, so this one has to start from the new one.
    change.newPassword = change.newPasswordRepeat = "trzecie";
    EXPECT_EQ(auth->changePasswordLog(change), "[000] Hasło zostało zmienione");
    EXPECT_EQ(fake.Requests().back().action, "\"changePasswordLog\"");
    EXPECT_EQ(fake.Requests().back().element, "changePasswordLog");
    EXPECT_EQ(fake.Requests().back().elementNamespace, kLt);
    EXPECT_TRUE(fake.Requests().back().session.empty());
    EXPECT_EQ(fake.PasswordOf("jan"), "trzecie");

    // The old password is correct and the repeat is not, so inputError comes from the mismatch.
    // The stored password must then remain as it was.
    change.oldPassword = "trzecie";
    change.newPasswordRepeat = "inne";
    EXPECT_THROW(auth->changePasswordLog(change), inputError);
    EXPECT_EQ(fake.PasswordOf("jan"), "trzecie");
    ExpectAllValid(fake);
}

TEST_F(BrokerConversation, EachFaultDetailRaisesItsOwnException)
{
    // The type is held by reference because std::type_info cannot be copied.
    struct Case {
        const char* detail;
        const std::type_info& type;
    };
    const std::vector<Case> cases = {
        {"authenticationError", typeid(authenticationError)}, {"serviceError", typeid(serviceError)},
        {"authorizationError", typeid(authorizationError)},   {"serverError", typeid(serverError)},
        {"authTokenError", typeid(authTokenError)},           {"sessionError", typeid(sessionError)},
        {"inputError", typeid(inputError)},                   {"passExpiredError", typeid(passExpiredError)},
    };
    FakeBroker fake;
    fake.AddUser("jan", "haslo");
    auto auth = GetAuthNFZ(fake.Settings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        // The fault as the broker writes it is valid against its schemas.
        EXPECT_EQ(Joined(ValidateBrokerEnvelope(FakeBroker::FaultReply(c.detail, "x"))), "");
        // Applies to the next request. The login data is valid, so the fault can only be the one
        // asked for.
        fake.FailNextWith(c.detail);
        try {
            auth->login(LoginOf("jan", "haslo"));
            ADD_FAILURE() << "no fault raised";
        } catch (const BaseException& e) {
            // Compares the exact class of the thrown object. A plain catch or EXPECT_THROW would
            // also accept a class derived from the expected one.
            EXPECT_TRUE(typeid(e) == c.type) << typeid(e).name();
            // These fields come from the fault's detail: for sessionError the code reads
            // Client.sessionError.
            EXPECT_EQ(e.faultcode, std::string("Client.") + c.detail);
            EXPECT_EQ(e.faultstring, std::string("Wymuszony błąd ") + c.detail);
            EXPECT_EQ(e.faultactor, std::string("broker/") + c.detail);
            EXPECT_EQ(e.location.namespace_, "nfz.gov.pl/ws/broker");
            EXPECT_EQ(std::string(e.what()), e.faultstring);
        }
    }
    // The second name of each pair is caught as the first.
    fake.FailNextWith("authTokenError");
    EXPECT_THROW(auth->login(LoginOf("jan", "haslo")), AuthTokenException);

    // A fault whose detail is not the broker's - none, another element, the
    // right name in another namespace - raises the plain SOAP fault.
    const std::string other = "<detail><c:authenticationError xmlns:c=\"http://inny.test/ws/common\">"
                              "<c:faultstring>x</c:faultstring></c:authenticationError></detail>";
    // The three details in turn: none, a foreign element, and the right local name in a foreign
    // namespace. The last shows that the namespace is compared and not just the name.
    for (const std::string& detail : {std::string(), std::string("<detail><stack>at ...</stack></detail>"), other}) {
        SCOPED_TRACE(detail);
        fake.ReplyNextWith(Envelope("", "", "<soapenv:Fault><faultcode>soapenv:Client</faultcode><faultstring>Zły "
                                            "komunikat</faultstring>" + detail + "</soapenv:Fault>"),
                           500);
        try {
            auth->login(LoginOf("jan", "haslo"));
            ADD_FAILURE() << "no fault raised";
        } catch (const BaseException&) {
            // Handlers are tried in order, so the broker's exceptions have to be caught ahead of
            // SoapFault for this failure to be noticed.
            ADD_FAILURE() << "a fault without the broker's detail is no broker exception";
        } catch (const SoapFault& e) {
            // The code keeps the prefix it had in the reply.
            EXPECT_EQ(e.FaultCode(), "soapenv:Client");
            EXPECT_EQ(std::string(e.what()), "Zły komunikat");
        }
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
        EXPECT_EQ(e.location.namespace_, "nfz.gov.pl/ws/broker");
        EXPECT_EQ(e.location.localname, "login");
        EXPECT_EQ(e.location.version, "1.0");
        EXPECT_FALSE(e.location.id.has_value());
        EXPECT_EQ(e.faultcode, "Client.passExpiredError");
        EXPECT_EQ(e.faultstring, "Hasło wygasło");
        EXPECT_EQ(e.faultactor, "broker/passExpiredError");
        // The message list is optional and is dereferenced next, so the test stops here if it is
        // missing.
        ASSERT_TRUE(e.messages);
        // The extra parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        EXPECT_EQ(*e.messages, (ArrayOfMessage{"Hasło wygasło", "[passExpiredError]"}));
    }
    // The right password is not enough: a login refused as expired must not leave a session open.
    EXPECT_EQ(fake.OpenSessions(), 0u);
    EXPECT_THROW(auth->login(LoginOf("jan", "zle")), authenticationError);
    // Neither of the two refused logins may leave a session in Received().
    EXPECT_FALSE(auth->Received().session.has_value());
    ExpectAllValid(fake);
}

// Replies in the shapes the published description gives, written with other
// prefixes and declarations placed as another SOAP stack places them.
TEST_F(BrokerConversation, TheBrokersOwnReplyShapesAreRead)
{
    FakeBroker fake;
    auto auth = GetAuthNFZ(fake.Settings());
    auto broker = GetServiceBrokerNFZ(fake.Settings());
    // Needed by the calls that send headers, logout, changePassword and executeService; the logins
    // below replace what is in Received(), not this.
    auth->Send().session = broker->Send().session = session{"S"};
    auth->Send().token = broker->Send().token = authToken{"T"};
    const std::string soap = " xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
    // Line breaks and indentation are put between the elements, so the reader has to step over
    // text nodes in the header and the body.
    auto reply = [&](const std::string& declarations, const std::string& header, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope" + soap + declarations + ">\n" +
               (header.empty() ? "" : " <soapenv:Header>\n  " + header + "\n </soapenv:Header>\n") +
               " <soapenv:Body>\n  " + body + "\n </soapenv:Body>\n</soapenv:Envelope>";
    };
    struct LoginShape {
        const char* name;
        std::string text;
    };
    // Both shapes mean the same reply and must give the same ids. The second puts the token before
    // the session and writes loginReturn without a prefix, its namespace being the default one.
    // The {5} in the text must pass through untouched.
    const std::vector<LoginShape> logins = {
        {"declarations on each element",
         reply("",
               "<ns1:session xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\" id=\"a1\"/>"
               "<ns2:authToken xmlns:ns2=\"http://xml.kamsoft.pl/ws/common\" id=\"b2\"/>",
               "<ns3:loginReturn xmlns:ns3=\"http://xml.kamsoft.pl/ws/kaas/login_types\">[001] Hasło wygaśnie za {5}"
               "</ns3:loginReturn>")},
        {"declarations on the envelope, token first, a default namespace",
         reply(" xmlns:c=\"http://xml.kamsoft.pl/ws/common\" xmlns=\"http://xml.kamsoft.pl/ws/kaas/login_types\"",
               "<c:authToken id=\"b2\"></c:authToken><c:session id=\"a1\"/>",
               "<loginReturn>[001] Hasło wygaśnie za {5}</loginReturn>")},
    };
    for (const LoginShape& l : logins) {
        SCOPED_TRACE(l.name);
        // The prepared text is validated first, so a failure to read it points to the client and
        // not to a wrong sample.
        EXPECT_EQ(Joined(ValidateBrokerEnvelope(l.text)), "");
        fake.ReplyNextWith(l.text, 200);
        EXPECT_EQ(auth->login(LoginOf("jan", "haslo")), "[001] Hasło wygaśnie za {5}");
        ASSERT_TRUE(auth->Received().session && auth->Received().token);
        EXPECT_EQ(auth->Received().session->id, "a1");
        EXPECT_EQ(auth->Received().token->id, "b2");
    }
    // Headers by the right local names in another namespace are no headers.
    fake.ReplyNextWith(reply("", "<x:session xmlns:x=\"urn:x\" id=\"a1\"/><x:authToken xmlns:x=\"urn:x\" id=\"b2\"/>",
                             "<l:loginReturn xmlns:l=\"http://xml.kamsoft.pl/ws/kaas/login_types\">x</l:loginReturn>"),
                       200);
    EXPECT_THROW(auth->login(LoginOf("jan", "haslo")), SoapProtocolError);

    const std::string logout = reply("", "", "<ns1:logoutReturn xmlns:ns1=\"http://xml.kamsoft.pl/ws/kaas/login_types\">"
                                             "Wylogowany</ns1:logoutReturn>");
    EXPECT_EQ(Joined(ValidateBrokerEnvelope(logout)), "");
    // The fake has no users in this test; the answers come from the texts prepared for the next
    // request.
    fake.ReplyNextWith(logout, 200);
    EXPECT_EQ(auth->logout("jan"), "Wylogowany");

    const std::string changed =
        reply("", "", "<ns1:changePasswordReturn xmlns:ns1=\"http://xml.kamsoft.pl/ws/kaas/login_types\">[000] Hasło "
                      "zostało zmienione</ns1:changePasswordReturn>");
    EXPECT_EQ(Joined(ValidateBrokerEnvelope(changed)), "");
    changePassword change;
    change.credentials = {StringParam("login", "jan")};
    change.oldPassword = "a";
    change.newPassword = change.newPasswordRepeat = "b";
    fake.ReplyNextWith(changed, 200);
    EXPECT_EQ(auth->changePassword(change), "[000] Hasło zostało zmienione");
    // A prepared reply serves one request, so the same text is set again. changePasswordLog reads
    // the same changePasswordReturn element as changePassword does.
    fake.ReplyNextWith(changed, 200);
    EXPECT_EQ(auth->changePasswordLog(change), "[000] Hasło zostało zmienione");

    const std::string executed = reply(
        "", "",
        "<ns2:executeServiceReturn xmlns:ns2=\"http://xml.kamsoft.pl/ws/broker\"><ns3:location "
        "xmlns:ns3=\"http://xml.kamsoft.pl/ws/common\"><ns3:namespace>nfz.gov.pl/ws/broker/ewus</ns3:namespace>"
        "<ns3:localname>checkCWU</ns3:localname><ns3:version>5.0</ns3:version></ns3:location>"
        "<ns2:date>2024-01-15T09:20:30.000Z</ns2:date><ns2:payload><ns2:textload>"
        "<k:odpowiedz xmlns:k=\"urn:qel:test:komunikat\"><k:status>1</k:status></k:odpowiedz>"
        "</ns2:textload></ns2:payload></ns2:executeServiceReturn>");
    EXPECT_EQ(Joined(ValidateBrokerEnvelope(executed)), "");
    fake.ReplyNextWith(executed, 200);
    const executeServiceReturn answer = broker->executeService(TextRequest(kMessage));
    EXPECT_EQ(answer.location.namespace_, "nfz.gov.pl/ws/broker/ewus");
    EXPECT_EQ(answer.location.version, "5.0");
    // A reply without a params element leaves the optional unset, which is different from an empty
    // list.
    EXPECT_FALSE(answer.params.has_value());
    ASSERT_TRUE(answer.payload.textload);
    // The content of the textload is returned without the element around it, and with the
    // namespace declaration the message needs to stand alone.
    EXPECT_EQ(answer.payload.textload->xml,
              "<k:odpowiedz xmlns:k=\"urn:qel:test:komunikat\"><k:status>1</k:status></k:odpowiedz>");
    // The reply gave 09:20:30 in UTC, which is 10:20:30 in the zone the fixture sets.
    EXPECT_NEAR(answer.date, EncodeDate(2024, 1, 15) + EncodeTime(10, 20, 30, 0), 1e-8);
}

TEST_F(BrokerConversation, FaultTextsThatArriveEscapedAreShownAsText)
{
    FakeBroker fake;
    auto auth = GetAuthNFZ(fake.Settings());
    // The broker escaped its texts once more than XML needs.
    const std::string text = "Nieprawid&amp;#322;owe has&amp;#x142;o &amp;lt;b&amp;gt; A &amp;amp; B &amp; C";
    // The same text is placed in the outer faultstring, in the detail's faultstring and in a
    // message, since each of them is read by its own path.
    const std::string fault =
        Envelope("", "",
                 "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>" + text +
                     "</faultstring><detail><ns2:authenticationError xmlns:ns2=\"http://xml.kamsoft.pl/ws/common\">"
                     "<ns2:location><ns2:namespace>n</ns2:namespace><ns2:localname>login</ns2:localname>"
                     "<ns2:version>1</ns2:version></ns2:location><ns2:faultcode>Client</ns2:faultcode><ns2:faultstring>" +
                     text + "</ns2:faultstring><ns2:faultactor>a</ns2:faultactor><ns2:messages><ns2:Message>" + text +
                     "</ns2:Message></ns2:messages></ns2:authenticationError></detail></soapenv:Fault>");
    EXPECT_EQ(Joined(ValidateBrokerEnvelope(fault)), "");
    // The XML parser removes one layer and the client the second: &amp;#322; becomes &#322; and
    // then ł, and &amp;lt; becomes &lt; and then <. The last ampersand, escaped once, is bare
    // after the first step and has to be left as it is.
    const std::string shown = "Nieprawidłowe hasło <b> A & B & C";
    fake.ReplyNextWith(fault, 500);
    try {
        auth->login(LoginOf("jan", "haslo"));
        FAIL() << "no fault raised";
    } catch (const authenticationError& e) {
        EXPECT_EQ(std::string(e.what()), shown);
        EXPECT_EQ(e.faultstring, shown);
        EXPECT_EQ(*e.messages, ArrayOfMessage{shown});
    }
}

TEST_F(BrokerConversation, AHugeFaultStringIsCutInTheMessageAndWholeInTheLog)
{
    FakeBroker fake;
    auto auth = GetAuthNFZ(fake.Settings());
    std::vector<std::string> log;
    // The callback writes into the local vector by reference, so the vector must still exist for
    // as long as the client makes calls.
    auth->Client().SetLog([&](const std::string& line) { log.push_back(line); });
    std::string huge;
    // The phrase is 15 bytes in UTF-8, so the loop stops after 209716 rounds at 3145740 bytes,
    // just past 3 MiB. It ends in a space, which is why the checks compare with the trimmed text.
    while (huge.size() < 3u * 1024u * 1024u)
        huge += "Błąd usługi ";
    // The text once, in the fault; the broker's detail leaves its own empty.
    fake.ReplyNextWith(Envelope("", "",
                                "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>" + huge +
                                    "</faultstring><detail><c:serverError xmlns:c=\"http://xml.kamsoft.pl/ws/common\">"
                                    "<c:location><c:namespace>n</c:namespace><c:localname>l</c:localname><c:version>1"
                                    "</c:version></c:location><c:faultcode>Server</c:faultcode><c:faultstring/>"
                                    "<c:faultactor>a</c:faultactor></c:serverError></detail></soapenv:Fault>"),
                       500);
    try {
        auth->login(LoginOf("jan", "haslo"));
        FAIL() << "no fault raised";
    } catch (const serverError& e) {
        // The exception's message is limited to kSoapFaultMessageChars characters and marked with
        // dots, so showing it stays manageable; the complete text is in the fields checked next.
        EXPECT_EQ(std::string(e.what()), LeftChars(Trim(huge), kSoapFaultMessageChars) + " ...");
        // The detail's own faultstring was empty, so the field takes the text of the outer fault.
        EXPECT_EQ(e.faultstring, Trim(huge));
        EXPECT_EQ(e.FaultString(), Trim(huge));
    }
    // The size is asserted because the next line indexes the second entry, the one that records
    // the outcome of the call.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "SOAP login " + fake.Base() + kEwusAuthPath + " : błąd SOAP soapenv:Server : " + Trim(huge));
}

TEST_F(BrokerConversation, TransportAndReplyFailuresGiveClearErrors)
{
    FakeBroker fake;
    fake.AddUser("jan", "haslo");

    // A certificate from a CA the client does not trust.
    qel::test::TestCa other;
    // A copy of the working settings with just the CA file exchanged, so the certificate check is
    // the one thing that can fail.
    BrokerNFZSettings untrusted = fake.Settings();
    untrusted.CaFile = other.CaFile();
    try {
        GetAuthNFZ(untrusted)->login(LoginOf("jan", "haslo"));
        FAIL() << "an untrusted certificate was accepted";
    } catch (const SoapTransportError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Brak połączenia z usługą " + fake.Base() + kEwusAuthPath), std::string::npos) << text;
        // Only the fixed part of the message is looked for; the words after the last colon are
        // left open.
        EXPECT_NE(text.find(" : certyfikat serwera nie jest zaufany : "), std::string::npos) << text;
    }
    // The connection failed while it was being set up, so no request with the password in it
    // reached the server.
    EXPECT_TRUE(fake.Requests().empty());

    // A closed port.
    int port = 0;
    {
        // Binding to port 0 lets the system pick a free port and getsockname tells which. The
        // socket is closed without ever listening, so a connection to that port should be refused.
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
        // rfind with position 0 looks for the text at the very start and nowhere else, so this is
        // a check of the prefix; whatever follows is not compared.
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
    // A well-formed login reply whose text comes from entities: b stands for eight times a, 80
    // letters. It has to be refused because of its DTD, before the content counts for anything.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
        "<auth:loginReturn xmlns:auth=\"http://xml.kamsoft.pl/ws/kaas/login_types\">&b;</auth:loginReturn>"
        "</soapenv:Body></soapenv:Envelope>";
    const std::string url = fake.Base() + kEwusAuthPath;
    // Three kinds of failure are told apart: a body that is not SOAP, an error status without
    // SOAP, where the message names the code, and a proper envelope lacking what login needs. The
    // cut at 80 characters falls inside the Envelope start tag. In the last case loginReturn is
    // right, yet the login fails, as there is no session to work with.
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
         Envelope(kOurNs, "", "<auth:logoutReturn>x</auth:logoutReturn>"), 200,
         "Odpowiedź brokera NFZ nie zawiera elementu loginReturn"},
        {"response in another namespace",
         Envelope(" xmlns:auth=\"http://xml.kamsoft.pl/ws/auth\"", "", "<auth:loginReturn>x</auth:loginReturn>"), 200,
         "Odpowiedź brokera NFZ nie zawiera elementu loginReturn"},
        {"login without headers",
         Envelope(kOurNs, "", "<auth:loginReturn>x</auth:loginReturn>"), 200,
         "Broker NFZ nie zwrócił sesji i tokenu po zalogowaniu"},
    };
    auto auth = GetAuthNFZ(fake.Settings());
    // Values from an earlier session, set so the loop can tell whether a failed login touched
    // them.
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

TEST_F(BrokerConversation, DefaultEndpointsFollowTheKindAndTheHostSettings)
{
    FakeBroker fake;
    fake.AddUser("jan", "haslo");
    struct Case {
        int kind;
        const char* path;
    };
    // Kinds 0, 1 and 2 pick the path, and an empty address asks for this default. The fake plays
    // all three hosts, so the path is what shows which one was chosen.
    for (const Case& c : {Case{0, kEwusAuthPath}, Case{1, kKolceAuthPath}, Case{2, kSzoiAuthPath}}) {
        SCOPED_TRACE(c.kind);
        auto auth = GetAuthNFZ(fake.Settings(), "", nullptr, c.kind);
        EXPECT_EQ(auth->Client().Url(), fake.Base() + c.path);
        auth->login(LoginOf("jan", "haslo"));
        EXPECT_EQ(fake.Requests().back().path, c.path);
    }
    // Each kind takes its own host.
    BrokerNFZSettings hosts;
    // The trailing slash must not be doubled: the expected address is the host without it,
    // followed by a path that starts with its own.
    hosts.EwusHost = "https://ewus.example:8443/";
    hosts.KolceHost = "https://kolce.example";
    hosts.SzoiHost = "https://szoi.example";
    EXPECT_EQ(GetAuthNFZ(hosts, "", nullptr, 0)->Client().Url(), "https://ewus.example:8443" + std::string(kEwusAuthPath));
    EXPECT_EQ(GetAuthNFZ(hosts, "", nullptr, 1)->Client().Url(), "https://kolce.example" + std::string(kKolceAuthPath));
    EXPECT_EQ(GetAuthNFZ(hosts, "", nullptr, 2)->Client().Url(), "https://szoi.example" + std::string(kSzoiAuthPath));
    // The service broker is asked for without a kind here and takes the eWUŚ host and path.
    EXPECT_EQ(GetServiceBrokerNFZ(hosts)->Client().Url(),
              "https://ewus.example:8443" + std::string(kEwusServiceBrokerPath));
    // A given address wins over the kind.
    EXPECT_EQ(GetAuthNFZ(hosts, "https://inny.example/Auth", nullptr, 1)->Client().Url(), "https://inny.example/Auth");

    // Kind 3 has no default address: a call fails before anything is sent.
    const std::size_t before = fake.Requests().size();
    auto none = GetAuthNFZ(fake.Settings(), "", nullptr, 3);
    // The missing address is visible on the client at once, while the error comes with the first
    // call.
    EXPECT_TRUE(none->Client().Url().empty());
    EXPECT_THROW(none->login(LoginOf("jan", "haslo")), SoapTransportError);
    // So has a kind whose host is not set.
    EXPECT_TRUE(GetAuthNFZ(BrokerNFZSettings{}, "", nullptr, 0)->Client().Url().empty());
    EXPECT_EQ(fake.Requests().size(), before);

    // A client given to the binding is the one used, and keeps its transport.
    auto client = std::make_shared<SoapClient>("", std::make_shared<CurlHttpTransport>(HttpOptions{fake.CaFile()}));
    auto bound = GetServiceBrokerNFZ(fake.Settings(), "", client);
    // Compares addresses of objects: the service has to work through the very client it was given,
    // not through a copy with the same settings.
    EXPECT_EQ(&bound->Client(), client.get());
    // The client was created with an empty address, and the service filled in its default.
    EXPECT_EQ(client->Url(), fake.Base() + kEwusServiceBrokerPath);
}

TEST_F(BrokerConversation, TheDeviceOrderBindingsTakeTheirOwnEndpointsAndRaiseOnlyAnExpiredPasswordAsItsOwn)
{
    FakeBroker fake;
    fake.AddUser("jan", "haslo");
    fake.AddUser("ola", "haslo", /*expired=*/true);

    // An empty address: the device-order host with its paths; a given one unchanged.
    BrokerNFZSettings hosts;
    // The slash at the end tests the joining of host and path again; the expected addresses are
    // written out in full, so a changed path constant would show here.
    hosts.EzwmHost = "https://zpo.example:8443/";
    EXPECT_EQ(GetAuthWyrMed(hosts)->Client().Url(), "https://zpo.example:8443/ws-broker-server-ezlec/services/Auth");
    EXPECT_EQ(GetServiceBrokerWyrMed(hosts)->Client().Url(),
              "https://zpo.example:8443/ws-broker-server-ezlec/services/ServiceBroker");
    EXPECT_EQ(GetAuthWyrMed(hosts, "https://inny.example/A?x=1")->Client().Url(), "https://inny.example/A?x=1");
    EXPECT_EQ(GetServiceBrokerWyrMed(hosts, "https://inny.example/B")->Client().Url(), "https://inny.example/B");

    // A client given stays the caller's: the services share it, it outlives them.
    auto client = BrokerClient(fake.Settings(), nullptr, std::string());
    {
        // The inner block ends the service's life, so the count after it tells whether the shared
        // client was released.
        auto auth = GetAuthWyrMed(fake.Settings(), std::string(), client);
        EXPECT_EQ(&auth->Client(), client.get());
        EXPECT_EQ(client->Url(), fake.Base() + kEzwmAuthPath);
        EXPECT_EQ(auth->login(LoginOf("jan", "haslo")), "[000] Użytkownik został prawidłowo zalogowany.");
        EXPECT_EQ(fake.Requests().back().path, kEzwmAuthPath);
    }
    // The test's own pointer is the one owner left: the service held a share and gave it back.
    EXPECT_EQ(client.use_count(), 1);
    auto broker = GetServiceBrokerWyrMed(fake.Settings(), std::string(), client);
    EXPECT_EQ(&broker->Client(), client.get());
    // A client has one address, and the service bound last has set it. Two services that need
    // different addresses at the same time cannot share a client.
    EXPECT_EQ(client->Url(), fake.Base() + kEzwmServiceBrokerPath);

    // passExpiredError is its own fault; every other detail a plain fault
    // whose message is the fault string.
    auto auth = GetAuthWyrMed(fake.Settings());
    try {
        auth->login(LoginOf("ola", "haslo"));
        FAIL() << "no fault raised";
    } catch (const passExpiredError& e) {
        EXPECT_EQ(e.faultstring, "Hasło wygasło");
        EXPECT_EQ(std::string(e.what()), "Hasło wygasło");
    }
    // The same forced faults that give typed exceptions in the eWUŚ binding. Here the
    // BaseException handler marks them as wrong, and it stands before SoapFault so that it is
    // tried first.
    for (const char* detail : {"authenticationError", "serviceError", "sessionError", "inputError"}) {
        SCOPED_TRACE(detail);
        fake.FailNextWith(detail);
        try {
            auth->login(LoginOf("jan", "haslo"));
            ADD_FAILURE() << "no fault raised";
        } catch (const BaseException& e) {
            ADD_FAILURE() << "raised as " << typeid(e).name();
        } catch (const SoapFault& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Wymuszony błąd ") + detail);
            // The code is that of the outer fault. The detail's own code, of the form
            // Client.inputError, is what the typed exceptions of the other binding carry.
            EXPECT_EQ(e.FaultCode(), "soapenv:Server");
        }
    }
    // Both headers are set so that the call goes out and meets the forced fault.
    broker->Send().session = session{"s"};
    broker->Send().token = authToken{"t"};
    fake.FailNextWith("authTokenError");
    try {
        broker->executeService(TextRequest("<k:a xmlns:k=\"urn:qel:test:komunikat\"/>"));
        ADD_FAILURE() << "no fault raised";
    } catch (const BaseException& e) {
        ADD_FAILURE() << "raised as " << typeid(e).name();
    } catch (const SoapFault& e) {
        EXPECT_EQ(std::string(e.what()), "Wymuszony błąd authTokenError");
    }
    // The insurance checks' binding still raises each detail as its own.
    fake.FailNextWith("authenticationError");
    EXPECT_THROW(GetAuthNFZ(fake.Settings())->login(LoginOf("jan", "haslo")), authenticationError);
}

TEST_F(BrokerConversation, TheSettingsComeFromTheirSectionWithThePublishedNamespacesAsDefaults)
{
    // Nothing set: the published namespaces and waiting-list addresses, no
    // installation hosts.
    const BrokerNFZSettings none = ReadBrokerNFZSettings(TQelParamList{});
    EXPECT_EQ(none.LoginTypesNamespace, kLt);
    EXPECT_EQ(none.CommonNamespace, kCom);
    EXPECT_EQ(none.BrokerNamespace, kBrok);
    EXPECT_EQ(none.KolceHost, kKolceHost);
    EXPECT_EQ(none.KolceLocation(), "nfz.gov.pl/ws/broker/kolce");
    EXPECT_EQ(none.NfzWebAddress, "https://www.nfz.gov.pl");
    EXPECT_EQ(none.EzwmSchemaBase, "https://ezwm.nfz.gov.pl");
    EXPECT_EQ(none.EzwmHost, "https://ezwm.nfz.gov.pl");
    EXPECT_EQ(none.EzwmLocation(), "nfz.gov.pl/ws/broker/nfz/e-zpo/zlecenie");
    EXPECT_EQ(none.NazwaSystemuWyrMed, "S.TARVEL");
    EXPECT_TRUE(none.EwusHost.empty() && none.SzoiHost.empty() && none.CaFile.empty());

    TQelParamList ini;
    // The spaces around the value are dropped on reading, as they are for the system name further
    // down.
    ini.WriteAsString("BROKER_NFZ", "LoginTypesNamespace", " urn:lt ");
    ini.WriteAsString("BROKER_NFZ", "CommonNamespace", "urn:com");
    ini.WriteAsString("BROKER_NFZ", "BrokerNamespace", "");
    ini.WriteAsString("BROKER_NFZ", "EwusHost", "https://e.example");
    ini.WriteAsString("BROKER_NFZ", "KolceHost", "https://k.example");
    ini.WriteAsString("BROKER_NFZ", "SzoiHost", "https://s.example");
    ini.WriteAsString("BROKER_NFZ", "CaFile", "/etc/ca.pem");
    // Both location names are built from this domain: test.example gives
    // test.example/ws/broker/kolce and test.example/ws/broker/nfz/e-zpo/zlecenie.
    ini.WriteAsString("BROKER_NFZ", "NfzDomain", "test.example");
    ini.WriteAsString("BROKER_NFZ", "NfzWebAddress", "http://www.test.example");
    ini.WriteAsString("BROKER_NFZ", "EzwmSchemaBase", "https://ezwm.test.example");
    ini.WriteAsString("BROKER_NFZ", "EzwmHost", "https://zpo.test.example");
    ini.WriteAsString("BROKER_NFZ", "NazwaSystemuWyrMed", " QEL ");
    const BrokerNFZSettings s = ReadBrokerNFZSettings(ini);
    EXPECT_EQ(s.EzwmSchemaBase, "https://ezwm.test.example");
    EXPECT_EQ(s.EzwmHost, "https://zpo.test.example");
    EXPECT_EQ(s.NazwaSystemuWyrMed, "QEL");
    EXPECT_EQ(s.EzwmLocation(), "test.example/ws/broker/nfz/e-zpo/zlecenie") << "the location follows the domain";
    EXPECT_EQ(s.KolceLocation(), "test.example/ws/broker/kolce") << "the location follows the domain";
    EXPECT_EQ(s.NfzWebAddress, "http://www.test.example");
    TQelParamList location;
    // Set by itself, this key replaces the whole location name, domain included.
    location.WriteAsString("BROKER_NFZ", "KolceLocationNamespace", "urn:kolce");
    EXPECT_EQ(ReadBrokerNFZSettings(location).KolceLocation(), "urn:kolce");
    EXPECT_EQ(s.LoginTypesNamespace, "urn:lt");
    EXPECT_EQ(s.CommonNamespace, "urn:com");
    EXPECT_EQ(s.BrokerNamespace, kBrok) << "an empty key keeps the published value";
    EXPECT_EQ(s.EwusHost, "https://e.example");
    EXPECT_EQ(s.KolceHost, "https://k.example");
    EXPECT_EQ(s.SzoiHost, "https://s.example");
    EXPECT_EQ(s.CaFile, "/etc/ca.pem");

    // The envelopes are written, and replies read, in the namespaces set.
    FakeBroker fake;
    BrokerNFZSettings moved = fake.Settings();
    // Just the login namespace is moved. The session and token headers remain in the common one,
    // which is why the prepared reply declares both.
    moved.LoginTypesNamespace = "urn:lt";
    auto auth = GetAuthNFZ(moved);
    EXPECT_NE(auth->LoginEnvelope(LoginOf("a", "b")).find("xmlns:auth=\"urn:lt\""), std::string::npos);
    fake.ReplyNextWith(Envelope(" xmlns:x=\"urn:lt\" xmlns:c=\"" + std::string(kCom) + "\"",
                                "<c:session id=\"1\"/><c:authToken id=\"2\"/>", "<x:loginReturn>ok</x:loginReturn>"),
                       200);
    EXPECT_EQ(auth->login(LoginOf("a", "b")), "ok");
    // The real broker's own namespace is then another one.
    fake.AddUser("a", "b");
    // No reply is prepared this time, so the fake judges the request itself. The user and password
    // exist, so what it refuses is the changed namespace.
    EXPECT_THROW(auth->login(LoginOf("a", "b")), inputError);
}

TEST_F(BrokerConversation, NeitherTheLogNorAnErrorHoldsAPasswordOrAToken)
{
    FakeBroker fake;
    fake.AddUser("jan", "Haslo-Sekretne-1");
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("broker_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string logFile = (dir / "program.log").string();
    ProgramLog log(logFile);
    auto auth = GetAuthNFZ(fake.Settings());
    auto broker = GetServiceBrokerNFZ(fake.Settings());
    // Both clients write to the same log, so one search covers the calls of both services.
    auth->Client().SetLog([&](const std::string& line) { log.LogAppend(line); });
    broker->Client().SetLog([&](const std::string& line) { log.LogAppend(line); });

    std::vector<std::string> errors;
    try {
        // A wrong password, so an error text arises. The four passwords in this test share the
        // part Sekretne, and a single search finds any of them.
        auth->login(LoginOf("jan", "Zle-Haslo-Sekretne-2"));
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    auth->login(LoginOf("jan", "Haslo-Sekretne-1"));
    auth->Send() = auth->Received();
    broker->Send() = auth->Received();
    broker->executeService(TextRequest(kMessage));
    changePassword change;
    change.credentials = {StringParam("login", "jan")};
    change.oldPassword = "Haslo-Sekretne-1";
    change.newPassword = "Nowe-Sekretne-3";
    // The repeat differs on purpose: the change fails and gives the second error text, with three
    // passwords in the request.
    change.newPasswordRepeat = "Nowe-Sekretne-4";
    try {
        auth->changePassword(change);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    // The reply itself contains the password and is not SOAP, so an error that quoted the body
    // would give it away.
    fake.ReplyNextWith("<html>Haslo-Sekretne-1 nie</html>", 200);
    try {
        auth->logout("jan");
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    // The ids come from the fake's login reply, so they are taken from there for the search.
    const std::string token = auth->Received().token->id;
    const std::string sessionId = auth->Received().session->id;
    // The lines were handed over with LogAppend; the file is read after this call has written
    // them.
    log.LogWrite();
    const std::string written = ReadFile(logFile);
    // Removed before the first check, so a failing ASSERT leaves no directory behind.
    std::filesystem::remove_all(dir);

    // Confirms that the three calls meant to fail did so; otherwise the search through the error
    // texts would pass with nothing to search.
    ASSERT_EQ(errors.size(), 3u);
    // Guards the search below in the same way: an empty or missing log file would contain no
    // secret either.
    EXPECT_NE(written.find("SOAP login"), std::string::npos) << "the calls are logged";
    EXPECT_NE(written.find("SOAP executeService"), std::string::npos);
    // The passwords' common part, the two ids and the number from the message, each searched for
    // in the log and in the three error texts.
    for (const std::string& secret : {std::string("Sekretne"), token, sessionId, std::string("44051401458")}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(written.find(secret), std::string::npos) << written;
        for (const std::string& e : errors)
            EXPECT_EQ(e.find(secret), std::string::npos) << e;
    }
}
