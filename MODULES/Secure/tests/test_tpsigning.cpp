// The trusted-profile signing binding against a loopback HTTPS fake of the
// signing service: each operation's request whole, the document's bytes
// there and back, the service's faults, replies that must be refused, a
// failed handshake and the factory's addresses.
#include "TPSigning.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "support/TlsFake.h"
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

using namespace qel;
using qel::test::TestCa;
using qel::test::TlsFake;

namespace {

// Both handlers of SigningFake are registered under this path and Endpoint() is built from it, so
// the fake and the address given to clients move together. The last test also holds the path of
// the default address against it.
constexpr const char* kPath = "/zp_signing_external_ws/services/TPSigning";
constexpr const char* kNs = "http://signing.ws.comarch.gov";
constexpr const char* kExNs = "http://exception.signing.ws.comarch.gov";
constexpr const char* kSoap = "http://schemas.xmlsoap.org/soap/envelope/";

// The requests as the service defines them: document/literal, each
// operation's element in the service's namespace holding its arguments in
// order (qualified), texts as strings and byte arrays as base64.
const qel::test::XmlSchemaCheck& Schemat()
{
    // Built on first use and then shared by the tests and the server's handlers. The initialiser
    // of a function-local static runs once even when threads meet here, and the object is not
    // deleted, so it stays valid until the process ends.
    static const qel::test::XmlSchemaCheck* check = [] {
        auto* c = new qel::test::XmlSchemaCheck;
        // Each argument has minOccurs="0", so a request may leave one out and still match, while
        // xs:sequence refuses an unknown name or a wrong order. For addDocumentToSigning a lone
        // doc passes; failureURL ahead of successURL does not.
        auto element = [](const char* name, const std::vector<std::pair<const char*, const char*>>& args) {
            std::string out = std::string("<xs:element name=\"") + name + "\"><xs:complexType><xs:sequence>";
            for (const auto& [arg, type] : args)
                out += std::string("<xs:element name=\"") + arg + "\" type=\"xs:" + type + "\" minOccurs=\"0\"/>";
            return out + "</xs:sequence></xs:complexType></xs:element>";
        };
        // With elementFormDefault="qualified" the arguments themselves must be in kNs, not just
        // the operation element. A request whose children carry no namespace would therefore be
        // reported as a problem.
        c->CompileText(std::string("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"") + kNs +
                      "\" elementFormDefault=\"qualified\">" +
                      element("hasTrustedProfileInstitution", {{"tgsid", "string"}}) +
                      element("hasTrustedProfilePerson", {{"tgsid", "string"}}) +
                      element("addDocumentToSigning", {{"doc", "base64Binary"},
                                                       {"successURL", "string"},
                                                       {"failureURL", "string"},
                                                       {"additionalInfo", "string"}}) +
                      element("getSignedDocument", {{"id", "string"}}) +
                      element("verifySignedDocument", {{"document", "base64Binary"}}) + "</xs:schema>");
        return c;
    }();
    return *check;
}

// What the service reads of a request: the operation element of the body
// (its namespace and local name) and its children's texts.
struct Zadanie {
    std::string soapAction, contentType, body;
    std::string ns, operation;
    std::map<std::string, std::string> values;
    // Starts non-empty so that a body that does not parse, or has no operation element, cannot
    // pass for a request without problems. Przeczytaj overwrites it once it finds an operation,
    // and an empty text then means the schema was met.
    std::string problems = "no operation";   // against the service's definition
};

// Walks envelope, Body, operation and arguments, copying every text into strings because the nodes
// die with the document. A body that is not XML still returns its headers and raw text, with
// operation empty.
Zadanie Przeczytaj(const httplib::Request& req)
{
    Zadanie z;
    z.soapAction = req.get_header_value("SOAPAction");
    z.contentType = req.get_header_value("Content-Type");
    z.body = req.body;
    // XML_PARSE_HUGE lifts the parser's own size limits, as a document arrives here as one long
    // base64 text. XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDoc* doc = xmlReadMemory(req.body.data(), static_cast<int>(req.body.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (!doc)
        return z;
    xmlNode* env = xmlDocGetRootElement(doc);
    for (xmlNode* b = env ? env->children : nullptr; b; b = b->next) {
        // The namespace is compared as well as the local name, so a Body that is not the SOAP 1.1
        // one is passed over. The null test on ns has to come before href is read.
        if (b->type != XML_ELEMENT_NODE || std::string(reinterpret_cast<const char*>(b->name)) != "Body" || !b->ns ||
            std::string(reinterpret_cast<const char*>(b->ns->href)) != kSoap)
            continue;
        for (xmlNode* op = b->children; op; op = op->next) {
            if (op->type != XML_ELEMENT_NODE)
                continue;
            z.operation = reinterpret_cast<const char*>(op->name);
            z.ns = op->ns ? reinterpret_cast<const char*>(op->ns->href) : "";
            // The check works on the live node, so it has to run before xmlFreeDoc below.
            z.problems = qel::test::JoinedProblems(Schemat().ProblemsOfElement(op));
            for (xmlNode* v = op->children; v; v = v->next)
                if (v->type == XML_ELEMENT_NODE) {
                    // xmlNodeGetContent returns a new string that must go back through xmlFree.
                    // Entities are already resolved in it: "inny &amp;amp; &amp;lt;x&amp;gt;" on
                    // the wire is stored as "inny & <x>". If a name is repeated, the last value
                    // stays.
                    xmlChar* t = xmlNodeGetContent(v);
                    z.values[reinterpret_cast<const char*>(v->name)] = t ? reinterpret_cast<const char*>(t) : "";
                    xmlFree(t);
                }
            // Only the first element in the Body counts as the operation; white space before it
            // was skipped above.
            break;
        }
    }
    xmlFreeDoc(doc);
    return z;
}

// The body goes in as it is, so callers pass well-formed XML with its texts already escaped.
std::string Koperta(const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") + kSoap +
           "\"><soapenv:Body>" + body + "</soapenv:Body></soapenv:Envelope>";
}

// The Response element is in kNs, while the Return element inside has no prefix and so no
// namespace. For getSignedDocument the names are getSignedDocumentResponse and
// getSignedDocumentReturn. The value is not escaped here.
std::string Odpowiedz(const std::string& operation, const std::string& value)
{
    return Koperta("<ns1:" + operation + "Response xmlns:ns1=\"" + kNs + "\"><" + operation + "Return>" + value +
                   "</" + operation + "Return></ns1:" + operation + "Response>");
}

// The signing service on 127.0.0.1: keeps documents given for signing and
// gives each back "signed" (as it was) by its id; answers the scripted
// reply when one is set for the operation.
class SigningFake {
public:
    // Both handlers are registered before Start(), the last step, so no request can find the
    // server without them. The flag is handed to TlsFake, which then serves with a certificate out
    // of date.
    explicit SigningFake(bool expiredCertificate = false) : fake_(ca_, false, expiredCertificate)
    {
        fake_.Server().Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers may run on several server threads, so the lock keeps one request's
            // recording and answer together. The tests touch the public members between their own
            // calls, which wait for the reply.
            std::lock_guard<std::mutex> lock(mutex_);
            Zadanie z = Przeczytaj(req);
            const std::string op = z.operation;
            // Recorded before the reply is chosen, so a request that gets a scripted reply is
            // counted too. It is a copy because z.values is still read below.
            requests.push_back(z);
            res.set_header("Content-Type", "text/xml; charset=utf-8");
            // A scripted reply is not used up: it answers every later call of that operation until
            // a test replaces it. It also bypasses the document store.
            if (auto it = scripted.find(op); it != scripted.end()) {
                res.status = it->second.first;
                res.set_content(it->second.second, "text/xml; charset=utf-8");
                return;
            }
            std::string reply;
            if (op == "hasTrustedProfileInstitution" || op == "hasTrustedProfilePerson")
                reply = Odpowiedz(op, z.values["tgsid"] == "tgsid-ok" ? "true" : "false");
            else if (op == "addDocumentToSigning") {
                // There is a single id, so a second document replaces the first. Asking for an id
                // never stored yields an empty document, because operator[] creates the missing
                // entry.
                documents["dok-1"] = DecodeBase64(z.values["doc"]);
                reply = Odpowiedz(op, "https://127.0.0.1/podpis?id=dok-1");
            } else if (op == "getSignedDocument")
                reply = Odpowiedz(op, EncodeBase64(documents[z.values["id"]]));
            else if (op == "verifySignedDocument")
                reply = Odpowiedz(op, "&lt;Podpis&gt;" + std::to_string(DecodeBase64(z.values["document"]).size()) +
                                          "&lt;/Podpis&gt;");
            else {
                // Also reached when Przeczytaj found no operation, as op is then empty. SOAP 1.1
                // over HTTP sends a fault with status 500.
                res.status = 500;
                reply = Koperta("<soapenv:Fault><faultcode>soapenv:Client</faultcode><faultstring>no operation "
                                "</faultstring></soapenv:Fault>");
            }
            res.set_content(reply, "text/xml; charset=utf-8");
        });
        // Answers the "?wsdl" address from Settings(), as the query is not part of the path
        // matched. The port "Inny" comes first with another address, so a client that took the
        // first port instead of the named one would not reach this fake.
        fake_.Server().Get(kPath, [this](const httplib::Request&, httplib::Response& res) {
            ++wsdlReads;
            res.set_content(
                std::string("<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                            "xmlns:wsdlsoap=\"http://schemas.xmlsoap.org/wsdl/soap/\" targetNamespace=\"") +
                    kNs + "\"><wsdl:service name=\"TPSigningService\"><wsdl:port name=\"Inny\" binding=\"x\">"
                          "<wsdlsoap:address location=\"https://127.0.0.1:1/inny\"/></wsdl:port>"
                          "<wsdl:port name=\"TPSigning\" binding=\"TPSigningSoapBinding\"><wsdlsoap:address location=\"" +
                    Endpoint() + "\"/></wsdl:port></wsdl:service></wsdl:definitions>",
                "text/xml");
        });
        fake_.Start();
    }
    // kPath loses its leading slash here, so Base() has to end with one for the address to match
    // the handlers' path.
    std::string Endpoint() const { return fake_.Base() + std::string(kPath).substr(1); }
    std::shared_ptr<SoapClient> Client() const
    {
        // The transport gets this fake's own CA file, without which its certificate would not
        // verify. The URL is left empty because the address is given to GetTPSigning.
        return std::make_shared<SoapClient>("", std::make_shared<CurlHttpTransport>(HttpOptions{ca_.CaFile()}));
    }
    UstawieniaTPSigning Settings() const
    {
        // Only the two addresses change; the service, port and namespaces keep their defaults,
        // which the WSDL above matches.
        UstawieniaTPSigning u;
        u.Adres = Endpoint();
        u.AdresWSDL = Endpoint() + "?wsdl";
        return u;
    }

    std::vector<Zadanie> requests;
    std::map<std::string, std::pair<int, std::string>> scripted;   // operation: status and reply
    std::map<std::string, std::string> documents;
    int wsdlReads = 0;

private:
    // Must stay ahead of fake_, which is constructed from it; members are initialised in the order
    // they are declared.
    TestCa ca_;
    TlsFake fake_;
    std::mutex mutex_;
};

// Gives the exact text the client is expected to send, so the tests compare it character by
// character, prefix and declaration included. The children must be passed already prefixed with
// tps and escaped.
std::string Zadanie1(const std::string& operation, const std::string& children)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") + kSoap +
           "\" xmlns:tps=\"" + kNs + "\"><soapenv:Body><tps:" + operation + ">" + children + "</tps:" + operation +
           "></soapenv:Body></soapenv:Envelope>";
}

TEST(PodpisProfilemZaufanym, EachOperationSendsItsRequestAndReadsItsAnswer)
{
    SigningFake fake;
    auto tp = GetTPSigning(false, fake.Endpoint(), fake.Client());
    struct Case {
        const char* operation;
        std::function<std::string()> call;
        std::string children;
        std::map<std::string, std::string> values;   // what the service read
        std::string result;
    };
    // The order matters: getSignedDocument gets back the document that the addDocumentToSigning
    // case stored under dok-1. The calls are wrapped in functions so that each runs inside the
    // loop, after the recorded requests are cleared. Booleans are compared through std::to_string,
    // as "1" or "0", and "<dok/>" has 6 bytes, hence the 6 in the last result.
    const std::vector<Case> cases = {
        {"hasTrustedProfileInstitution", [&] { return std::to_string(tp->hasTrustedProfileInstitution("tgsid-ok")); },
         "<tps:tgsid>tgsid-ok</tps:tgsid>", {{"tgsid", "tgsid-ok"}}, "1"},
        {"hasTrustedProfilePerson", [&] { return std::to_string(tp->hasTrustedProfilePerson("inny & <x>")); },
         "<tps:tgsid>inny &amp; &lt;x&gt;</tps:tgsid>", {{"tgsid", "inny & <x>"}}, "0"},
        {"addDocumentToSigning",
         [&] { return tp->addDocumentToSigning("<dok>Zażółć</dok>", "https://a/ok?x=1&y=2", "https://a/zle", "Wniosek"); },
         "<tps:doc>" + EncodeBase64("<dok>Zażółć</dok>") +
             "</tps:doc><tps:successURL>https://a/ok?x=1&amp;y=2</tps:successURL>"
             "<tps:failureURL>https://a/zle</tps:failureURL><tps:additionalInfo>Wniosek</tps:additionalInfo>",
         {{"doc", EncodeBase64("<dok>Zażółć</dok>")},
          {"successURL", "https://a/ok?x=1&y=2"},
          {"failureURL", "https://a/zle"},
          {"additionalInfo", "Wniosek"}},
         "https://127.0.0.1/podpis?id=dok-1"},
        {"getSignedDocument", [&] { return tp->getSignedDocument("dok-1"); }, "<tps:id>dok-1</tps:id>",
         {{"id", "dok-1"}}, "<dok>Zażółć</dok>"},
        {"verifySignedDocument", [&] { return tp->verifySignedDocument("<dok/>"); },
         "<tps:document>" + EncodeBase64("<dok/>") + "</tps:document>", {{"document", EncodeBase64("<dok/>")}},
         "<Podpis>6</Podpis>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        fake.requests.clear();
        EXPECT_EQ(c.call(), c.result);
        // An ASSERT, not an EXPECT, because the next line indexes the first request.
        ASSERT_EQ(fake.requests.size(), 1u);
        const Zadanie& z = fake.requests[0];
        EXPECT_EQ(z.body, Zadanie1(c.operation, c.children));
        // The action is the bare operation name, and the double quotes are part of the header's
        // value.
        EXPECT_EQ(z.soapAction, std::string("\"") + c.operation + "\"");
        EXPECT_EQ(z.contentType, "text/xml; charset=UTF-8");
        EXPECT_EQ(z.ns, kNs);
        EXPECT_EQ(z.operation, c.operation);
        EXPECT_EQ(z.values, c.values);
        EXPECT_EQ(z.problems, "");
    }
}

// A member left absent is not written; an answer without its element is an
// empty optional (the plain form raises).
TEST(PodpisProfilemZaufanym, AbsentMembersAreNotWrittenAndAnAbsentAnswerIsEmpty)
{
    SigningFake fake;
    auto tp = GetTPSigning(false, fake.Endpoint(), fake.Client());
    struct addDocumentToSigning r;
    // Only doc is set; the other three stay absent rather than empty, and an empty text would
    // still be written as an element.
    r.doc = "abc";
    tp->Call(r);
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].problems, "");
    // The definition holds: an argument of another operation is refused.
    EXPECT_NE(qel::test::JoinedProblems(Schemat().Problems(std::string("<tps:getSignedDocument xmlns:tps=\"") + kNs +
                                                           "\"><tps:doc>eA==</tps:doc></tps:getSignedDocument>")),
              "");
    EXPECT_EQ(fake.requests[0].body,
              Zadanie1("addDocumentToSigning", "<tps:doc>" + EncodeBase64("abc") + "</tps:doc>"));
    // The Response element is there but has no Return child. The script stays in force for both
    // forms of the call below.
    fake.scripted["getSignedDocument"] = {
        200, Koperta(std::string("<ns1:getSignedDocumentResponse xmlns:ns1=\"") + kNs + "\"/>")};
    struct getSignedDocument g;
    g.id = "x";
    EXPECT_EQ(tp->Call(g).getSignedDocumentReturn, std::nullopt);
    EXPECT_THROW(tp->getSignedDocument("x"), SoapProtocolError);
}

// A document of a megabyte goes as base64 and comes back signed byte for
// byte; the log holds the operation and sizes, never the document.
TEST(PodpisProfilemZaufanym, AMegabyteDocumentGoesThereAndBackAndStaysOutOfTheLog)
{
    SigningFake fake;
    auto client = fake.Client();
    std::vector<std::string> log;
    client->SetLog([&](const std::string& line) { log.push_back(line); });
    auto tp = GetTPSigning(false, fake.Endpoint(), client);
    // A fixed seed gives the same bytes on every run. They include zeros and sequences that are
    // not UTF-8, so the document survives only if it is carried as base64 and never treated as
    // text.
    std::mt19937 gen(194);
    std::string dokument(1u << 20, '\0');
    for (char& ch : dokument)
        ch = static_cast<char>(gen() & 0xff);
    EXPECT_EQ(tp->addDocumentToSigning(dokument, "https://a/ok", "https://a/zle", ""),
              "https://127.0.0.1/podpis?id=dok-1");
    EXPECT_EQ(fake.documents["dok-1"], dokument);
    EXPECT_EQ(tp->getSignedDocument("dok-1"), dokument);
    // One line per call, for the two calls above.
    ASSERT_EQ(log.size(), 2u);
    // Forty base64 characters stand for the document's first 30 bytes. The fake returns the
    // document unchanged, so the same prefix would betray it in either direction.
    const std::string b64 = EncodeBase64(dokument).substr(0, 40);
    for (const std::string& line : log) {
        EXPECT_EQ(line.find(b64), std::string::npos);
        EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    }
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // sizes after it open.
    EXPECT_EQ(log[0].rfind("SOAP addDocumentToSigning " + fake.Endpoint() + " : HTTP 200, wysłano ", 0), 0u) << log[0];
}

TEST(PodpisProfilemZaufanym, TheServicesFaultsReachTheCallerAsCodeAndMessage)
{
    SigningFake fake;
    auto tp = GetTPSigning(false, fake.Endpoint(), fake.Client());
    auto fault = [](const std::string& detail) {
        return Koperta("<soapenv:Fault><faultcode>soapenv:Server.userException</faultcode><faultstring>"
                       "gov.WSSigningException</faultstring><detail>" +
                       detail + "</detail></soapenv:Fault>");
    };
    struct Case {
        const char* name;
        std::string reply;
        std::string code, message;   // empty code: a plain SOAP fault
        std::string what;
    };
    // In the second reply the element is called fault, and only its xsi:type names
    // WSSigningException. The third has a code child too, but neither that name nor that type, so
    // it has to remain a plain SoapFault.
    const std::vector<Case> cases = {
        {"the first type",
         fault(std::string("<ns2:WSSigningException xmlns:ns2=\"") + kExNs +
               "\"><code>1001</code><errMessage>Brak profilu zaufanego</errMessage></ns2:WSSigningException>"),
         "1001", "Brak profilu zaufanego", "Błąd usługi podpisu profilem zaufanym (1001) : Brak profilu zaufanego"},
        {"the second type under the first one's name",
         fault(std::string("<ns1:fault xmlns:ns1=\"") + kNs + "\" xmlns:ns2=\"" + kExNs +
               "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"ns2:WSSigningException\">"
               "<code>2002</code><errMessage>Dokument &lt;x&gt; odrzucony</errMessage></ns1:fault>"),
         "2002", "Dokument <x> odrzucony", "Błąd usługi podpisu profilem zaufanym (2002) : Dokument <x> odrzucony"},
        {"another fault", fault("<other xmlns=\"urn:x\"><code>1</code></other>"), "", "",
         "gov.WSSigningException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.scripted["hasTrustedProfilePerson"] = {500, c.reply};
        try {
            tp->hasTrustedProfilePerson("t");
            // Without this, a call that returned normally would let the case pass unchecked.
            ADD_FAILURE() << "answered";
        } catch (const WSSigningException& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.errMessage(), c.message);
            EXPECT_STREQ(e.what(), c.what.c_str());
        } catch (const SoapFault& e) {
            // Fails the cases with code 1001 or 2002 if their fault arrives here instead of as a
            // WSSigningException.
            EXPECT_EQ(c.code, "");
            EXPECT_EQ(e.FaultString(), "gov.WSSigningException");
            EXPECT_STREQ(e.what(), c.what.c_str());
        }
    }
}

// A reply with a document type, one of several megabytes, one that is not
// XML and a server whose certificate does not verify: each raises and
// nothing is returned.
TEST(PodpisProfilemZaufanym, RefusedRepliesAndAFailedHandshakeRaise)
{
    SigningFake fake;
    auto tp = GetTPSigning(false, fake.Endpoint(), fake.Client());
    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x \"y\">]>" +
                            Odpowiedz("hasTrustedProfileInstitution", "true");
    // 9u << 20 is 9,437,184 characters in an otherwise well-formed reply, so its size is the only
    // ground for refusing it.
    const std::string huge = Odpowiedz("verifySignedDocument", std::string(9u << 20, 'A'));
    struct Case {
        const char* name;
        const char* operation;
        std::string reply;
        std::function<void()> call;
        const char* kind;
    };
    const std::vector<Case> cases = {
        {"document type", "hasTrustedProfileInstitution", dtd, [&] { tp->hasTrustedProfileInstitution("t"); },
         "protocol"},
        {"several megabytes", "verifySignedDocument", huge, [&] { tp->verifySignedDocument("d"); }, "too large"},
        {"not XML", "getSignedDocument", "Service Unavailable", [&] { tp->getSignedDocument("i"); }, "protocol"},
        {"not a boolean", "hasTrustedProfileInstitution", Odpowiedz("hasTrustedProfileInstitution", "tak"),
         [&] { tp->hasTrustedProfileInstitution("t"); }, "protocol"},
        {"another operation's answer", "hasTrustedProfilePerson", Odpowiedz("hasTrustedProfileInstitution", "true"),
         [&] { tp->hasTrustedProfilePerson("t"); }, "protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.scripted[c.operation] = {200, c.reply};
        // Stays "answered" if the call returns. An exception of another kind puts its own message
        // here, so the failed comparison shows what was raised.
        std::string kind = "answered";
        try {
            c.call();
        } catch (const SoapReplyTooLarge&) {
            kind = "too large";
        } catch (const SoapProtocolError&) {
            kind = "protocol";
        } catch (const std::exception& e) {
            kind = e.what();
        }
        EXPECT_EQ(kind, c.kind);
    }

    // The handshake: a certificate out of date, and one no trusted CA signed.
    SigningFake expired(true);
    // Each pair isolates one cause. The first client trusts the CA of the expired server, leaving
    // only the dates to fail; the second is a default client against the valid fake, leaving only
    // the unknown CA.
    for (auto [name, client] : {std::pair{"expired", expired.Client()},
                                std::pair{"untrusted CA", std::make_shared<SoapClient>()}}) {
        SCOPED_TRACE(name);
        auto bad = GetTPSigning(false, std::string(name) == "expired" ? expired.Endpoint() : fake.Endpoint(), client);
        EXPECT_THROW(bad->hasTrustedProfilePerson("t"), SoapTransportError);
    }
    // The handshake failed before any HTTP request was sent, so the handler never ran.
    EXPECT_TRUE(expired.requests.empty());
}

// An empty address: the configured endpoint, or with the WSDL the configured
// WSDL location, whose service and port name the address posted to.
TEST(PodpisProfilemZaufanym, AnEmptyAddressTakesTheConfiguredEndpointOrWsdl)
{
    SigningFake fake;
    struct Case {
        const char* name;
        bool wsdl;
        std::string port;
        int wsdlReads;
        bool answered;
    };
    // The WSDL case makes two calls but expects one read, so the address found must be kept after
    // the first. With the port "Brak" the WSDL is read once, no address is found and nothing is
    // posted.
    const std::vector<Case> cases = {
        {"endpoint", false, "TPSigning", 0, true},
        {"WSDL", true, "TPSigning", 1, true},
        {"WSDL without the port", true, "Brak", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fake, so its records are reset for each.
        fake.requests.clear();
        fake.wsdlReads = 0;
        UstawieniaTPSigning u = fake.Settings();
        u.Port = c.port;
        auto client = fake.Client();
        auto tp = GetTPSigning(c.wsdl, "", client, u);
        if (c.answered) {
            EXPECT_TRUE(tp->hasTrustedProfileInstitution("tgsid-ok"));
            EXPECT_TRUE(tp->hasTrustedProfileInstitution("tgsid-ok"));
            EXPECT_EQ(client->Url(), fake.Endpoint());
            EXPECT_EQ(fake.requests.size(), 2u);
        } else {
            // The factory call above is outside this check: the WSDL is resolved on the first
            // operation, and that is where a missing port raises.
            EXPECT_THROW(tp->hasTrustedProfileInstitution("tgsid-ok"), SoapProtocolError);
            EXPECT_TRUE(fake.requests.empty());
        }
        EXPECT_EQ(fake.wsdlReads, c.wsdlReads);
    }
    // The published defaults.
    const UstawieniaTPSigning d;
    EXPECT_EQ(d.Usluga, "TPSigningService");
    EXPECT_EQ(d.Port, "TPSigning");
    EXPECT_EQ(d.Adres.substr(d.Adres.find('/', 8)), kPath);
    EXPECT_EQ(d.Przestrzen, kNs);
    EXPECT_EQ(d.PrzestrzenWyjatkow, kExNs);
}

} // namespace
