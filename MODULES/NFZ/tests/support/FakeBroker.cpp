/*
 * Plays the payer's broker over HTTPS for tests. Handle takes each request, parses and validates
 * its SOAP envelope, records it and answers with a forced fault, a forced reply, an input fault or
 * the outcome of Auth or Broker. Auth keeps users_ and sessions_, and Broker answers only calls
 * whose session and token a login has put there, so a test adds a user and logs in first. The
 * setters and getters called from the test's thread share mutex_ with Handle, which runs on the
 * server's side.
 */
#include "support/FakeBroker.h"
#include "QelEncoding.h"
#include "QelText.h"
#include "QelZip.h"

#include <algorithm>

#include "QelXmlText.h"
#include "support/BrokerSchemas.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace qel::test {

namespace {

// The broker's names, as its service description publishes them.
constexpr const char* kEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
// These names serve both ways: incoming elements are matched against them and the replies declare
// them, so a change here shifts what is accepted and what is written.
constexpr const char* kLoginTypes = "http://xml.kamsoft.pl/ws/kaas/login_types";
constexpr const char* kCommon = "http://xml.kamsoft.pl/ws/common";
constexpr const char* kBroker = "http://xml.kamsoft.pl/ws/broker";
constexpr const char* kXmime = "http://www.w3.org/2005/05/xmlmime";

// xmlFreeDoc frees the whole tree, so each xmlNode pointer taken from a parsed document is
// borrowed and ends with its DocPtr.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Compares the namespace address and the local name and leaves the prefix aside, so a client may
// choose its own prefixes. A null node or an element in no namespace does not match.
bool Is(xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && qel::Text(n->ns->href) == ns && qel::Text(n->name) == name;
}

// Looks at direct children only and returns the first match. A null parent gives null, which lets
// calls be nested without a check at each level.
xmlNode* Child(xmlNode* parent, const char* ns, const char* name)
{
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (Is(n, ns, name))
            return n;
    return nullptr;
}

// The matches come in document order; a null parent gives an empty list, so a loop over a missing
// element does nothing.
std::vector<xmlNode*> Children(xmlNode* parent, const char* ns, const char* name)
{
    std::vector<xmlNode*> out;
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (Is(n, ns, name))
            out.push_back(n);
    return out;
}

// Skips text and comments, so a request indented with line breaks still yields its element.
xmlNode* FirstElement(xmlNode* parent)
{
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return n;
    return nullptr;
}

// Joins the text of all descendants. A missing element and an empty one both read as "", so
// callers can't tell them apart here.
std::string Content(xmlNode* n)
{
    if (!n)
        return {};
    // libxml2 hands out an allocated copy, which must go back through xmlFree once the string is
    // made.
    xmlChar* c = xmlNodeGetContent(n);
    std::string out = qel::Text(c);
    xmlFree(c);
    return out;
}

// Without ns only an attribute in no namespace is found: a prefixed "id" does not count as "id".
// With ns the attribute must be in that namespace.
std::string Attribute(xmlNode* n, const char* name, const char* ns = nullptr)
{
    if (!n)
        return {};
    xmlChar* v = ns ? xmlGetNsProp(n, BAD_CAST name, BAD_CAST ns) : xmlGetNoNsProp(n, BAD_CAST name);
    std::string out = qel::Text(v);
    xmlFree(v);
    return out;
}

// Only the text is escaped. The name is written as given and must be a valid XML name whose prefix
// an enclosing element declares.
std::string El(const std::string& name, const std::string& text)
{
    return "<" + name + ">" + XmlEscape(text) + "</" + name + ">";
}

// An element written out with the namespace declarations it needs.
std::string Serialised(xmlNode* element)
{
    // The namespaces may be declared on an ancestor such as the envelope. Copying into a new
    // document adds the missing declarations to the copy, so the text can stand inside another
    // message.
    DocPtr copy(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* c = xmlDocCopyNode(element, copy.get(), 1);
    // Makes the document own the copy, so that DocPtr frees both.
    xmlDocSetRootElement(copy.get(), c);
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, copy.get(), c, 0, 0);
    // The content belongs to the buffer, so it is copied out before xmlBufferFree.
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return out;
}

// Both parts go in unescaped and must be well-formed, declaring their own prefixes except soapenv,
// xsd and xsi. An empty header leaves the Header element out.
std::string Envelope(const std::string& header, const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") + kEnvelope +
           "\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/"
           "XMLSchema-instance\">" +
           (header.empty() ? "" : "<soapenv:Header>" + header + "</soapenv:Header>") + "<soapenv:Body>" + body +
           "</soapenv:Body></soapenv:Envelope>";
}

// The value of the credential of that name (its stringValue).
std::string Credential(xmlNode* request, const char* name)
{
    // The first item with that name decides. When there is none the result is "", which then fails
    // the user lookup like any unknown login.
    for (xmlNode* item : Children(Child(request, kLoginTypes, "credentials"), kLoginTypes, "item"))
        if (Content(Child(item, kLoginTypes, "name")) == name)
            return Content(Child(Child(item, kLoginTypes, "value"), kLoginTypes, "stringValue"));
    return {};
}

} // namespace

// The one name fills several places: for "sessionError" the actor is "broker/sessionError", the
// inner code "Client.sessionError" and the second message "[sessionError]". It becomes an element
// name unescaped, so it must be a valid one. The HTTP status is left to the caller.
std::string FakeBroker::FaultReply(const std::string& detailElement, const std::string& text)
{
    const std::string actor = "broker/" + detailElement;
    const std::string detail =
        "<ns2:" + detailElement + " xmlns:ns2=\"" + kCommon + "\"><ns2:location>" + El("ns2:namespace", "nfz.gov.pl/ws/broker") +
        El("ns2:localname", "login") + El("ns2:version", "1.0") + "</ns2:location>" +
        El("ns2:faultcode", "Client." + detailElement) + El("ns2:faultstring", text) + El("ns2:faultactor", actor) +
        "<ns2:messages>" + El("ns2:Message", text) + El("ns2:Message", "[" + detailElement + "]") +
        "</ns2:messages></ns2:" + detailElement + ">";
    return Envelope("", "<soapenv:Fault><faultcode>soapenv:Server</faultcode>" + El("faultstring", text) +
                            El("faultactor", actor) + "<detail>" + detail + "</detail></soapenv:Fault>");
}

// Members are built in the order the class declares them, so ca_ must stay declared before fake_,
// which takes it here.
FakeBroker::FakeBroker() : fake_(ca_)
{
    // The last argument of Handle chooses between Auth and Broker; the path itself is looked at
    // again only for the device orders.
    auto auth = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res, false); };
    fake_.Server().Post(nfzbroker::kEwusAuthPath, auth);
    fake_.Server().Post(nfzbroker::kKolceAuthPath, auth);
    fake_.Server().Post(nfzbroker::kSzoiAuthPath, auth);
    fake_.Server().Post(nfzbroker::kEzwmAuthPath, auth);
    auto broker = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res, true); };
    fake_.Server().Post(nfzbroker::kEwusServiceBrokerPath, broker);
    fake_.Server().Post(nfzbroker::kKolceServiceBrokerPath, broker);
    fake_.Server().Post(nfzbroker::kEzwmServiceBrokerPath, broker);
    // Replies go out at once: the header and the body are written apart.
    fake_.Server().set_tcp_nodelay(true);
    // Started last, so that no request can meet a server that lacks a route or the option above.
    fake_.Start();
}

std::string FakeBroker::Base() const
{
    // The routes begin with "/", so a host that kept its own would give a double slash when joined
    // with a path.
    std::string base = fake_.Base();
    base.pop_back();   // the trailing "/"
    return base;
}

// The four systems share one address and are told apart by path alone. The CA file lets the client
// accept the certificate made for this run.
nfzbroker::BrokerNFZSettings FakeBroker::Settings() const
{
    nfzbroker::BrokerNFZSettings s;
    s.EwusHost = s.KolceHost = s.SzoiHost = s.EzwmHost = Base();
    s.CaFile = ca_.CaFile();
    return s;
}

// A repeated login replaces the password. The expired mark is only added here, so a second call
// without it doesn't lift it; a successful password change does.
void FakeBroker::AddUser(const std::string& login, const std::string& password, bool expired)
{
    std::lock_guard lock(mutex_);
    users_[login] = password;
    if (expired)
        expired_.insert(login);
}

// There is one pending fault, and a later call replaces it. An empty name arms nothing.
void FakeBroker::FailNextWith(const std::string& detailElement, int after)
{
    std::lock_guard lock(mutex_);
    forcedFault_ = detailElement;
    forcedFaultAfter_ = after;
}

// The entry stays for all later calls to that service until it is replaced. The XML is put into
// the reply as it is, so it must declare its own prefixes.
void FakeBroker::AnswerService(const std::string& localname, const std::string& textloadXml)
{
    std::lock_guard lock(mutex_);
    answers_[localname] = textloadXml;
}

// Takes raw bytes; Base64 is applied when the reply is written. It is independent of
// AnswerService, so one service can have a scripted stream and an echoed message.
void FakeBroker::AnswerStream(const std::string& localname, const std::string& name, const std::string& bytes)
{
    std::lock_guard lock(mutex_);
    streams_[localname] = {name, bytes};
}

// The status also serves as the mark that a reply is pending, so it must not be 0. The body is
// sent untouched and need not be XML.
void FakeBroker::ReplyNextWith(const std::string& body, int status, const std::string& contentType, int after)
{
    std::lock_guard lock(mutex_);
    forcedBody_ = body;
    forcedStatus_ = status;
    forcedType_ = contentType;
    forcedBodyAfter_ = after;
}

// Returns a copy made under the lock, which later requests do not change.
std::vector<FakeBroker::Seen> FakeBroker::Requests() const
{
    std::lock_guard lock(mutex_);
    return seen_;
}

// Counts logins not yet logged out. A logout met by a forced answer leaves its session counted,
// because Auth doesn't run for it.
std::size_t FakeBroker::OpenSessions() const
{
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

// An unknown login gives "", the same as an empty password.
std::string FakeBroker::PasswordOf(const std::string& login) const
{
    std::lock_guard lock(mutex_);
    auto it = users_.find(login);
    return it == users_.end() ? std::string() : it->second;
}

// Takes no lock: it is called under the one Handle holds, and std::mutex can't be locked twice by
// the same thread.
bool FakeBroker::SessionValid(const std::string& session, const std::string& token) const
{
    auto it = sessions_.find(session);
    return it != sessions_.end() && it->second == token;
}

void FakeBroker::Handle(const httplib::Request& req, httplib::Response& res, bool broker)
{
    // Held for the whole request, so requests are answered one at a time, and Auth, Broker and
    // SprawdzZpo can use the members without locking.
    std::lock_guard lock(mutex_);
    Seen seen;
    seen.path = req.path;
    seen.action = req.get_header_value("SOAPAction");
    seen.body = req.body;
    int status = 200;
    std::string reply;
    std::string contentType = "text/xml; charset=utf-8";
    // Text that isn't well-formed gives a null document; the null then passes through root, body
    // and element to the input fault below.
    DocPtr doc(xmlReadMemory(req.body.data(), static_cast<int>(req.body.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlNode* body = Is(root, kEnvelope, "Envelope") ? Child(root, kEnvelope, "Body") : nullptr;
    xmlNode* element = FirstElement(body);
    if (element) {
        xmlNode* header = Child(root, kEnvelope, "Header");
        seen.element = qel::Text(element->name);
        seen.elementNamespace = element->ns ? qel::Text(element->ns->href) : "";
        seen.session = Attribute(Child(header, kCommon, "session"), "id");
        seen.token = Attribute(Child(header, kCommon, "authToken"), "id");
        // Checked even when the answer will be forced, so a test can still read the errors of that
        // request.
        seen.schemaErrors = ValidateBrokerEnvelope(req.body);
    }
    // Decided before the count goes down. With after = 2 the first request leaves 1, the second
    // leaves 0 and is still answered, and the third gets the fault.
    const bool fault = !forcedFault_.empty() && forcedFaultAfter_ == 0;
    if (!forcedFault_.empty() && forcedFaultAfter_ > 0)
        --forcedFaultAfter_;
    // A forced fault goes ahead of a forced reply, whose own countdown stands still for this
    // request.
    if (fault) {
        status = 500;
        reply = FaultReply(forcedFault_, "Wymuszony błąd " + forcedFault_);
        forcedFault_.clear();
        seen.forced = true;
    } else if (forcedStatus_ != 0 && forcedBodyAfter_ > 0) {
        --forcedBodyAfter_;
        reply = broker ? Broker(seen, element, status) : Auth(seen, element, status);
    } else if (forcedStatus_ != 0) {
        // Neither Auth nor Broker runs here, so sessions and passwords stay as they were. Setting
        // the status back to 0 ends the forcing after one request.
        status = forcedStatus_;
        reply = forcedBody_;
        contentType = forcedType_;
        forcedStatus_ = 0;
        seen.forced = true;
    } else if (!element || !seen.schemaErrors.empty()) {
        // SOAP 1.1 over HTTP sends faults with status 500.
        status = 500;
        reply = FaultReply("inputError", "Niepoprawny komunikat");
    } else {
        reply = broker ? Broker(seen, element, status) : Auth(seen, element, status);
    }
    // Recorded before the response leaves the handler, so a client that has its answer will find
    // the request in Requests().
    seen.reply = reply;
    seen_.push_back(seen);
    res.status = status;
    res.set_content(reply, contentType);
}

std::string FakeBroker::Auth(Seen& seen, void* node, int& status)
{
    auto* element = static_cast<xmlNode*>(node);
    // Sets the status and builds the text together, so a refusal can't go out with 200.
    auto fault = [&](const std::string& detail, const std::string& text) {
        status = 500;
        return FaultReply(detail, text);
    };
    // The SOAP action names the operation, the body element must be its
    // request element.
    const std::string operation =
        seen.action.size() >= 2 && seen.action.front() == '"' ? seen.action.substr(1, seen.action.size() - 2) : "";
    if (!(operation == "login" || operation == "logout" || operation == "changePassword" ||
          operation == "changePasswordLog") ||
        !Is(element, kLoginTypes, operation.c_str()))
        return fault("inputError", "Nieznana operacja");

    // The password is checked before the expiry, so only the right password learns that it has
    // expired.
    if (operation == "login") {
        const std::string login = Credential(element, "login");
        const std::string password = Content(Child(element, kLoginTypes, "password"));
        auto user = users_.find(login);
        if (user == users_.end() || user->second != password)
            return fault("authenticationError", "Błędny login lub hasło");
        if (expired_.count(login))
            return fault("passExpiredError", "Hasło wygasło");
        // The count is not reset, so identifiers don't repeat: the first login of "abc" gets SES1
        // and TOK1-abc. One user may hold several sessions.
        ++counter_;
        const std::string session = "SES" + std::to_string(counter_);
        const std::string token = "TOK" + std::to_string(counter_) + "-" + login;
        sessions_[session] = token;
        return Envelope("<ns1:session xmlns:ns1=\"" + std::string(kCommon) + "\" id=\"" + session +
                            "\"/><ns2:authToken xmlns:ns2=\"" + kCommon + "\" id=\"" + token + "\"/>",
                        "<ns3:loginReturn xmlns:ns3=\"" + std::string(kLoginTypes) +
                            "\">[000] Użytkownik został prawidłowo zalogowany.</ns3:loginReturn>");
    }
    if (operation == "logout") {
        // The session is erased on success, so a second logout with the same headers gets
        // sessionError.
        if (!SessionValid(seen.session, seen.token))
            return fault("sessionError", "Sesja nieaktywna");
        sessions_.erase(seen.session);
        return Envelope("", "<ns1:logoutReturn xmlns:ns1=\"" + std::string(kLoginTypes) +
                                "\">Wylogowany</ns1:logoutReturn>");
    }
    // changePasswordLog passes without a session. That is the way for a user whose password has
    // expired and who therefore can't log in; the old password is still asked for below.
    if (operation == "changePassword" && !SessionValid(seen.session, seen.token))
        return fault("sessionError", "Sesja nieaktywna");
    const std::string login = Credential(element, "login");
    auto user = users_.find(login);
    if (user == users_.end() || user->second != Content(Child(element, kLoginTypes, "oldPassword")))
        return fault("authenticationError", "Błędne hasło");
    const std::string fresh = Content(Child(element, kLoginTypes, "newPassword"));
    if (fresh.empty() || fresh != Content(Child(element, kLoginTypes, "newPasswordRepeat")))
        return fault("inputError", "Nowe hasła różnią się");
    // Writes through the iterator into users_, and clearing the mark lets the next login through.
    // Sessions already open stay open.
    user->second = fresh;
    expired_.erase(login);
    return Envelope("", "<ns1:changePasswordReturn xmlns:ns1=\"" + std::string(kLoginTypes) +
                            "\">[000] Hasło zostało zmienione</ns1:changePasswordReturn>");
}

// The device-order service's own checks: the location, the message type of
// the action, and for a document sent a zip of one entry holding a signed
// document. Empty when all hold.
std::string FakeBroker::SprawdzZpo(void* node)
{
    auto* element = static_cast<xmlNode*>(node);
    xmlNode* location = Child(element, kCommon, "location");
    const std::string localname = Content(Child(location, kCommon, "localname"));
    // A missing location or version reads as "" and is refused here too.
    if (Content(Child(location, kCommon, "namespace")) != "nfz.gov.pl/ws/broker/nfz/e-zpo/zlecenie" ||
        Content(Child(location, kCommon, "version")) != "2.1")
        return "Nieznana usługa";
    xmlNode* payload = Child(element, kBroker, "payload");
    xmlNode* komunikat = FirstElement(Child(payload, kBroker, "textload"));
    const std::string typ = Attribute(komunikat, "typ");
    const std::string base = "https://ezwm.nfz.gov.pl";
    // The allowed message types by service name. A type is valid only under its own service: a
    // status type sent to "getDocument" is refused.
    const std::map<std::string, std::vector<std::string>> typy = {
        {"putDocument", {base + "/xml/e-zpo/dok-zlecenia/v2.1", base + "/xml/e-zpo/dok-anulowania-zlec/v2.1"}},
        {"getDocumentStatus", {base + "/ws/broker/nfz/xml/e-zpo/statusy/status-zlecenia"}},
        {"getDocument", {base + "/xml/e-zpo/dok-wynik-weryfikacji", base + "/xml/e-zpo/dok-zlecenia-pdf"}},
    };
    const auto it = typy.find(localname);
    if (it == typy.end() || std::find(it->second.begin(), it->second.end(), typ) == it->second.end())
        return "Nieznany typ komunikatu";
    // The other services send no document, so the check of the stream ends here.
    if (localname != "putDocument")
        return {};
    xmlNode* stream = Child(Child(payload, kBroker, "streamload"), kBroker, "stream");
    std::string zip;
    try {
        // White space around the Base64 text is dropped first. A decoding exception becomes a
        // refusal text and so an inputError reply.
        zip = DecodeBase64(Trim(Content(stream)));
    } catch (const std::exception&) {
        return "Niepoprawne archiwum";
    }
    // The search has no "<" and no prefix, so it finds "<ds:SignatureValue>" and also the closing
    // tag of an element with attributes. Only its presence is tested.
    const auto wpis = UnpackSingleEntry(zip);
    if (!wpis || wpis->find("SignatureValue>") == std::string::npos)
        return "Niepoprawne archiwum";
    return {};
}

std::string FakeBroker::Broker(Seen& seen, void* node, int& status)
{
    auto* element = static_cast<xmlNode*>(node);
    auto fault = [&](const std::string& detail, const std::string& text) {
        status = 500;
        return FaultReply(detail, text);
    };
    // The action is compared with its quotes included, as the header carries it.
    if (seen.action != "\"executeService\"" || !Is(element, kBroker, "executeService"))
        return fault("inputError", "Nieznana operacja");
    // Looked up apart from the token because SessionValid is false in both cases: an unknown
    // session gives sessionError, a known one with another token authTokenError.
    if (sessions_.find(seen.session) == sessions_.end())
        return fault("sessionError", "Sesja nieaktywna");
    if (!SessionValid(seen.session, seen.token))
        return fault("authTokenError", "Błędny token");
    if (seen.path == nfzbroker::kEzwmServiceBrokerPath)
        if (const std::string blad = SprawdzZpo(element); !blad.empty())
            return fault("inputError", blad);
    // The answer names the same service and carries the message back inside
    // an element of its own, so that a test sees what arrived.
    const std::string ns4 = std::string(" xmlns:ns4=\"") + kBroker + "\"";
    std::string payload;
    xmlNode* in = Child(element, kBroker, "payload");
    // A scripted answer wins over the echo. With neither an answer nor a textload in the request,
    // the reply has no textload.
    const auto answer = answers_.find(Content(Child(Child(element, kCommon, "location"), kCommon, "localname")));
    if (answer != answers_.end())
        payload += "<ns4:textload>" + answer->second + "</ns4:textload>";
    else if (xmlNode* text = Child(in, kBroker, "textload"))
        payload += "<ns4:textload><k:odpowiedz xmlns:k=\"" + std::string(kTestMessageNamespace) + "\">" +
                   Serialised(FirstElement(text)) + "</k:odpowiedz></ns4:textload>";
    const auto stream = streams_.find(Content(Child(Child(element, kCommon, "location"), kCommon, "localname")));
    if (stream != streams_.end())
        payload += "<ns4:streamload name=\"" + XmlEscape(stream->second.first) + "\"><ns4:stream>" +
                   EncodeBase64(stream->second.second) + "</ns4:stream></ns4:streamload>";
    else if (xmlNode* stream = Child(in, kBroker, "streamload")) {
        // The Base64 text goes back as it came, without decoding. The content type is repeated
        // only when one was sent, under a prefix declared on the spot.
        xmlNode* data = Child(stream, kBroker, "stream");
        const std::string type = Attribute(data, "contentType", kXmime);
        payload += "<ns4:streamload name=\"" + XmlEscape(Attribute(stream, "name")) + "\"><ns4:stream" +
                   (type.empty() ? std::string()
                                 : " xmlns:xm=\"" + std::string(kXmime) + "\" xm:contentType=\"" + XmlEscape(type) + "\"") +
                   ">" + Content(data) + "</ns4:stream></ns4:streamload>";
    }
    std::string params;
    for (xmlNode* item : Children(Child(element, kBroker, "params"), kBroker, "item"))
        params += "<ns4:item>" + El("ns4:name", Content(Child(item, kBroker, "name"))) +
                  El("ns4:value", Content(Child(item, kBroker, "value"))) + "</ns4:item>";
    // Carries the request's date back to the test, as the date of the reply itself is a constant.
    params += "<ns4:item>" + El("ns4:name", "odebrano") + El("ns4:value", Content(Child(element, kBroker, "date"))) +
              "</ns4:item>";
    std::string location;
    // Each part keeps its local name and order but gets the ns5 prefix, which the outer element
    // below declares.
    for (xmlNode* n = Child(element, kCommon, "location")->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            location += El("ns5:" + qel::Text(n->name), Content(n));
    // The outer element declares ns4 and ns5 for all the pieces built above, so they are valid
    // only inside it.
    return Envelope("", "<ns4:executeServiceReturn" + ns4 + " xmlns:ns5=\"" + kCommon + "\"><ns5:location>" +
                            location + "</ns5:location>" + El("ns4:date", "2024-05-06T07:08:09.123Z") +
                            "<ns4:params>" + params + "</ns4:params><ns4:payload>" + payload +
                            "</ns4:payload></ns4:executeServiceReturn>");
}

} // namespace qel::test
