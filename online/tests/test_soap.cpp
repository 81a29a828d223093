// The SOAP client's reading of replies: what counts as a SOAP 1.1 message,
// what is refused before anything is read from it (also when its parse
// would cost far more than its size or outlast the call), how long fault
// texts are shown, and how an element's content is taken out with the
// namespaces it uses.
#include "QelSoap.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <chrono>

using namespace qel;

namespace {

// The attributes are pasted straight after the xmlns declaration, so a value that is not empty
// must start with a space. The prefix s is bound to the SOAP 1.1 namespace, and inner may use it.
std::string Env(const std::string& attributes, const std::string& inner)
{
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"" + attributes + ">" + inner +
           "</s:Envelope>";
}

// An envelope whose body holds `levels` nested elements declaring `perLevel`
// namespaces each, then elements named with the outermost of them.
std::string NamespaceStormReply(int levels, int perLevel, std::size_t bytes)
{
    std::string open, close;
    // Prefixes are unique across levels, so declarations add up instead of hiding each other:
    // level 1, index 2 gives xmlns:n1x2="urn:n:1:2". With 100 levels of 200 the innermost element
    // has 20,000 of them in scope.
    for (int d = 0; d < levels; ++d) {
        open += "<e";
        for (int i = 0; i < perLevel; ++i)
            open += " xmlns:n" + std::to_string(d) + "x" + std::to_string(i) + "=\"urn:n:" + std::to_string(d) + ":" +
                    std::to_string(i) + "\"";
        open += ">";
        close += "</e>";
    }
    std::string leaves;
    // Pads the reply to about the wanted size, with 200 bytes set aside for the envelope. The
    // leaves use n0x0 and n0x1, so at least one level with two declarations is needed for the text
    // to be valid. If the levels alone exceed the size, no leaf is added.
    while (open.size() + leaves.size() + close.size() + 200 < bytes)
        leaves += "<n0x0:a n0x1:b=\"1\"/>";
    return Env("", "<s:Body>" + open + leaves + close + "</s:Body>");
}

using Clock = std::chrono::steady_clock;

} // namespace

// Every refused text is passed with status 200, so the content alone decides. The last three cases
// are SOAP 1.1 envelopes whose offence is the DOCTYPE; even an entity defined inside the document
// is enough.
TEST(Soap, RepliesThatAreNotSoapOneOneOrCarryADtdAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"plain text", "Service Unavailable"},
        {"other root", "<html><body/></html>"},
        {"envelope without body", Env("", "<s:Header/>")},
        {"body outside the envelope namespace", Env(" xmlns:x=\"urn:x\"", "<x:Body/>")},
        {"SOAP 1.2", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>"},
        {"external entity", "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
                                Env("", "<s:Body><a>&x;</a></s:Body>")},
        {"internal entity", "<!DOCTYPE s:Envelope [<!ENTITY x \"y\">]>" + Env("", "<s:Body><a>&x;</a></s:Body>")},
        {"external DTD", "<!DOCTYPE s:Envelope SYSTEM \"http://127.0.0.1:1/x.dtd\">" + Env("", "<s:Body/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ParseSoapReply(c.text, 200), SoapProtocolError);
    }
    // The accepted counterpart. The line break before <r> is a text node, which BodyElement has to
    // step over to reach the element.
    const SoapReply ok = ParseSoapReply(Env("", "<s:Header><h/></s:Header><s:Body>\n<r>1</r></s:Body>"), 200);
    EXPECT_EQ(SoapLocalName(ok.BodyElement()), "r");
    EXPECT_EQ(SoapLocalName(SoapChild(ok.Header(), "h")), "h");
    EXPECT_FALSE(ok.IsFault());
}

TEST(Soap, AFaultGivesItsPartsAndItsDetailElement)
{
    const SoapReply reply = ParseSoapReply(
        Env(" xmlns:d=\"urn:d\"", "<s:Body><s:Fault><faultcode>s:Server</faultcode><faultstring> Awaria </faultstring>"
                                  "<faultactor>urn:a</faultactor><detail>\n<d:blad><kod>7</kod></d:blad></detail>"
                                  "</s:Fault></s:Body>"),
        500);
    // Stops the test here if this is no fault, since the parts read below would mean nothing.
    ASSERT_TRUE(reply.IsFault());
    const SoapFaultParts parts = ReadSoapFault(reply);
    EXPECT_EQ(parts.faultcode, "s:Server");
    // The spaces around "Awaria" in the reply are trimmed.
    EXPECT_EQ(parts.faultstring, "Awaria");
    EXPECT_EQ(parts.faultactor, "urn:a");
    // Detail refers to the first element inside <detail>, past the line break, and not to <detail>
    // itself.
    EXPECT_EQ(SoapLocalName(parts.detail), "blad");
    EXPECT_EQ(SoapNamespace(parts.detail), "urn:d");
    // A "Fault" outside the envelope namespace is an ordinary answer.
    EXPECT_FALSE(ParseSoapReply(Env("", "<s:Body><Fault/></s:Body>"), 200).IsFault());
}

// The prefixes m and q are declared on the envelope, outside the text taken out, so they have to
// be added to it for the fragment to stand alone.
TEST(Soap, InnerXmlCarriesTheNamespacesDeclaredAboveIt)
{
    const SoapReply reply = ParseSoapReply(
        Env(" xmlns:m=\"urn:m\" xmlns:q=\"urn:q\"",
            "<s:Body><wrap>tekst &amp; <m:a q:at=\"1\"><m:b>2</m:b></m:a><c xmlns=\"urn:c\"/></wrap></s:Body>"),
        200);
    const std::string inner = SoapInnerXml(reply.BodyElement());
    // The declarations go on m:a, the outermost element that needs them; q is there because an
    // attribute uses it. The nested m:b inherits m without repeating it, c keeps its own default
    // namespace, and the text stays escaped.
    EXPECT_EQ(inner, "tekst &amp; <m:a xmlns:m=\"urn:m\" xmlns:q=\"urn:q\" q:at=\"1\"><m:b>2</m:b></m:a>"
                     "<c xmlns=\"urn:c\"/>");
    // What comes out can be put into another message as it is.
    EXPECT_TRUE(SoapXmlFragmentIsWellFormed(inner));
}

TEST(Soap, TheEnvelopeDeclaresTheNamespacesAndLeavesOutAnEmptyHeader)
{
    SoapRequest r;
    // The ampersand shows that namespace URIs are escaped as attribute values, while BodyXml is
    // inserted as ready markup.
    r.Namespaces = {{"a", "urn:a&b"}};
    r.BodyXml = "<a:x/>";
    EXPECT_EQ(SoapClient::Envelope(r),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
              "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:a=\"urn:a&amp;b\">"
              "<soapenv:Body><a:x/></soapenv:Body></soapenv:Envelope>");
    // With header text present, the Header element appears and stands directly before the Body.
    r.HeaderXml = "<h/>";
    EXPECT_NE(SoapClient::Envelope(r).find("<soapenv:Header><h/></soapenv:Header><soapenv:Body>"), std::string::npos);
}

// Each text breaks one limit, and the message names the count found and the count allowed. The
// time bound shows that a reply of about 7 MiB is turned down early rather than after a full read.
TEST(Soap, ARepliesShapeThatWouldCostFarMoreThanItsSizeIsRefusedUnread)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The first case breaks the limit per element, 200 against 64. In the second, 60 per element
    // is allowed, but nesting adds up: the envelope's own declaration makes 1, then 61, 121 and
    // finally 181, which passes 128 at the third level.
    const Case cases[] = {
        {"200 declarations on each of 100 levels", NamespaceStormReply(100, 200, 7u << 20),
         "Element dokumentu XML deklaruje zbyt wiele przestrzeni nazw (200, dopuszczalne 64)"},
        {"60 declarations on each of 3 levels", NamespaceStormReply(3, 60, 7u << 20),
         "Dokument XML deklaruje zbyt wiele przestrzeni nazw na kolejnych poziomach (181, dopuszczalne 128)"},
        {"300 attributes on an element", Env("", "<s:Body><r" + [] {
                                                     // The lambda runs on the spot and yields a0="1" to
                                                     // a299="1". No namespace is declared here, so the
                                                     // attribute count alone trips the limit.
                                                     std::string a;
                                                     for (int i = 0; i < 300; ++i)
                                                         a += " a" + std::to_string(i) + "=\"1\"";
                                                     return a;
                                                 }() + "/></s:Body>"),
         "Element dokumentu XML ma zbyt wiele atrybutów (300, dopuszczalne 256)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        try {
            ParseSoapReply(c.text, 200);
            // ADD_FAILURE records the problem and goes on, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const SoapReplyRefused& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    }
}

// The reply is about 1 MiB of plain, flat elements that break no limit on shape, so time is the
// only ground for refusing it.
TEST(Soap, ReadingAReplyStopsAtItsDeadline)
{
    std::string items;
    while (items.size() < (1u << 20))
        items += "<item>wartość 1234</item>";
    const std::string big = Env("", "<s:Body><r>" + items + "</r></s:Body>");
    try {
        // The deadline is already a millisecond in the past when reading starts, which makes the
        // outcome independent of the machine's speed.
        ParseSoapReply(big, 200, Clock::now() - std::chrono::milliseconds(1));
        FAIL() << "read after its deadline";
    } catch (const SoapReplyRefused& e) {
        EXPECT_EQ(std::string(e.what()), "nie została odczytana w czasie przeznaczonym na wywołanie");
    }
    // The same text with 30 seconds to spare is read normally, so neither its size nor its content
    // caused the refusal above.
    EXPECT_EQ(SoapLocalName(ParseSoapReply(big, 200, Clock::now() + std::chrono::seconds(30)).BodyElement()), "r");
}

// Sends the heaviest of these shapes through the whole path of server, transport, client and log.
// The refusal has to arrive long before the 30 s transfer limit, hence the 5 s bound.
TEST(Soap, AHostileReplyEndsTheCallWithinItsLimit)
{
    // The same shape held a call 140 s past its 30 s limit.
    qel::test::TestCa ca;
    qel::test::TlsFake fake(ca);
    const std::string storm = NamespaceStormReply(100, 200, 7u << 20);
    fake.Server().Post("/svc", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(storm, "text/xml");
    });
    fake.Start();
    HttpOptions options{ca.CaFile()};
    options.TimeoutMs = 30000;
    SoapClient client(fake.Base() + "svc", std::make_shared<CurlHttpTransport>(options));
    std::vector<std::string> log;
    client.SetLog([&](const std::string& line) { log.push_back(line); });
    SoapRequest request;
    request.Action = "zapytanie";
    request.BodyXml = "<q/>";
    const auto start = Clock::now();
    try {
        client.Call(request);
        FAIL() << "read";
    } catch (const SoapReplyRefused& e) {
        // The client puts the service address in front of the reader's own message, so the caller
        // learns which service sent the reply.
        EXPECT_EQ(std::string(e.what()), "Odpowiedź usługi " + fake.Base() +
                                             "svc odrzucona : Element dokumentu XML deklaruje zbyt wiele przestrzeni "
                                             "nazw (200, dopuszczalne 64)");
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // An ASSERT, because log[1] below must exist before it is indexed.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "SOAP zapytanie " + fake.Base() +
                          "svc : odpowiedź odrzucona : Element dokumentu XML deklaruje zbyt wiele przestrzeni nazw "
                          "(200, dopuszczalne 64)");
}

// The cap counts characters, not bytes. The text alternates "a" with "ł", which takes two bytes in
// UTF-8, so cutting by bytes would give the wrong length or split a character.
TEST(Soap, ALongFaultStringIsCutInTheMessageAndKeptWhole)
{
    struct Case {
        std::size_t chars;
        bool cut;
    };
    // The cases are exactly the cap, which is shown whole, one character more, which is cut, and
    // 3,145,728 characters.
    for (const Case& c : {Case{kSoapFaultMessageChars, false}, Case{kSoapFaultMessageChars + 1, true},
                          Case{3u << 20, true}}) {
        SCOPED_TRACE(c.chars);
        std::string text;
        for (std::size_t i = 0; i < c.chars; ++i)
            text += i % 2 ? "ł" : "a";
        const SoapFault fault("soap:Server", text, "");
        // The full text stays available from FaultString however much of it the message shows.
        EXPECT_EQ(fault.FaultString(), text);
        std::string shown;
        for (std::size_t i = 0; i < std::min(c.chars, kSoapFaultMessageChars); ++i)
            shown += i % 2 ? "ł" : "a";
        // The marker " ..." is added after the allowed characters and does not count towards them.
        EXPECT_EQ(std::string(fault.what()), c.cut ? shown + " ..." : shown);
    }
    // Without a fault string the message falls back to the fault code.
    EXPECT_EQ(std::string(SoapFault("soap:Client", "", "").what()), "soap:Client");
}

// The handler records what actually arrived, so the checks cover the request as sent and not just
// the client's settings.
TEST(Soap, TheHooksSeeTheOperationAndTheActionComesFromTheClientsPattern)
{
    qel::test::TestCa ca;
    qel::test::TlsFake fake(ca);
    std::string action, type, body;
    fake.Server().Post("/svc", [&](const httplib::Request& req, httplib::Response& res) {
        action = req.get_header_value("SOAPAction");
        type = req.get_header_value("Content-Type");
        body = req.body;
        res.set_content(Env("", "<s:Body><odp/></s:Body>"), "text/xml");
    });
    fake.Start();
    SoapClient client(fake.Base() + "svc", std::make_shared<CurlHttpTransport>(HttpOptions{ca.CaFile()}));
    SoapRequest request;
    request.Operation = "odczyt";
    request.BodyXml = "<pytanie/>";
    // Neither an action nor a pattern: nothing is sent.
    EXPECT_THROW(client.Call(request), SoapTransportError);
    // The handler would have filled this in, so an empty value shows that the refusal came before
    // any request.
    EXPECT_TRUE(body.empty());

    // The client replaces {operation} with the request's operation, so "odczyt" gives urn:odczyt;
    // the header then carries it in double quotes.
    client.SetActionPattern("urn:{operation}");
    client.SetContentType("text/xml; charset=\"utf-8\"");
    std::vector<std::string> seen;
    // The text is passed by reference, so the hook can replace the entire message, envelope
    // included. The body the server receives is what the hook left there.
    client.SetBeforeSend([&](const std::string& operation, std::string& text) {
        seen.push_back("before " + operation);
        text = "<zastapiona/>";
    });
    client.SetAfterReceive([&](const std::string& operation, const std::string& reply) {
        seen.push_back("after " + operation + " " + std::to_string(reply.size()));
    });
    client.Call(request);
    EXPECT_EQ(action, "\"urn:odczyt\"");
    EXPECT_EQ(type, "text/xml; charset=\"utf-8\"");
    EXPECT_EQ(body, "<zastapiona/>");
    const std::string reply = Env("", "<s:Body><odp/></s:Body>");
    // Checks the order of the hooks and that each ran once. The size shows that the second hook
    // gets the complete reply text and not just the body's content.
    EXPECT_EQ(seen, (std::vector<std::string>{"before odczyt", "after odczyt " + std::to_string(reply.size())}));
    // An action given with the request is used as it is.
    request.Action = "urn:inna";
    client.Call(request);
    // The pattern is still set, yet the request's own action wins over it.
    EXPECT_EQ(action, "\"urn:inna\"");
}
