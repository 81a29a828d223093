#include "support/FakeBroker.h"

#include "QelSoap.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

namespace qel::test {

using namespace qel::nfzbroker;

namespace {

std::string El(const std::string& name, const std::string& text)
{
    return "<" + name + ">" + XmlEscape(text) + "</" + name + ">";
}

// The login name among the credentials, read as the broker reads them.
std::string LoginName(xmlNode* request)
{
    for (const loginParam& p : ReadLoginParams(SoapChild(request, "credentials")))
        if (p.name_ == "login" && p.value.stringValue)
            return *p.value.stringValue;
    return {};
}

} // namespace

FakeBroker::FakeBroker(const std::string& namespaceHost) : namespaceHost_(namespaceHost), fake_(ca_)
{
    auto auth = [this](const httplib::Request& req, httplib::Response& res) { HandleAuth(req, res); };
    fake_.Server().Post(kEwusAuthPath, auth);
    fake_.Server().Post(kKolceAuthPath, auth);
    fake_.Server().Post(kSzoiAuthPath, auth);
    // Replies go out at once: the header and the body are written apart.
    fake_.Server().set_tcp_nodelay(true);
    fake_.Server().Post(kEwusServiceBrokerPath,
                        [this](const httplib::Request& req, httplib::Response& res) { HandleBroker(req, res); });
    fake_.Start();
}

std::string FakeBroker::Base() const
{
    std::string base = fake_.Base();
    base.pop_back();   // the trailing "/"
    return base;
}

BrokerNFZSettings FakeBroker::Settings() const
{
    BrokerNFZSettings s;
    s.NamespaceHost = namespaceHost_;
    s.EwusHost = s.KolceHost = s.SzoiHost = Base();
    s.CaFile = ca_.CaFile();
    return s;
}

void FakeBroker::AddUser(const std::string& login, const std::string& password, bool expired)
{
    std::lock_guard lock(mutex_);
    users_[login] = password;
    if (expired)
        expired_.insert(login);
}

void FakeBroker::FailNextWith(const std::string& detailElement)
{
    std::lock_guard lock(mutex_);
    forcedFault_ = detailElement;
}

void FakeBroker::ReplyNextWith(const std::string& body, int status, const std::string& contentType)
{
    std::lock_guard lock(mutex_);
    forcedBody_ = body;
    forcedStatus_ = status;
    forcedType_ = contentType;
}

std::vector<FakeBroker::Seen> FakeBroker::Requests() const
{
    std::lock_guard lock(mutex_);
    return seen_;
}

std::size_t FakeBroker::OpenSessions() const
{
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

std::string FakeBroker::PasswordOf(const std::string& login) const
{
    std::lock_guard lock(mutex_);
    auto it = users_.find(login);
    return it == users_.end() ? std::string() : it->second;
}

std::string FakeBroker::Envelope(const std::string& header, const std::string& body) const
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:auth=\"" +
           namespaceHost_ + "/ws/auth\" xmlns:com=\"" + namespaceHost_ + "/ws/common\" xmlns:brok=\"" +
           namespaceHost_ + "/ws/broker\">" + (header.empty() ? "" : "<soapenv:Header>" + header + "</soapenv:Header>") +
           "<soapenv:Body>" + body + "</soapenv:Body></soapenv:Envelope>";
}

std::string FakeBroker::Fault(const std::string& detailElement, const std::string& text) const
{
    const std::string actor = "broker/" + detailElement;
    const std::string detail =
        "<com:" + detailElement + "><com:location>" + El("namespace", "broker.test/ws") + El("localname", "login") +
        El("version", "1.0") + "</com:location>" + El("faultcode", "Client." + detailElement) +
        El("faultstring", text) + El("faultactor", actor) + "<messages>" + El("Message", text) +
        El("Message", "[" + detailElement + "]") + "</messages></com:" + detailElement + ">";
    return Envelope("", "<soapenv:Fault><faultcode>soapenv:Server</faultcode>" + El("faultstring", text) +
                            El("faultactor", actor) + "<detail>" + detail + "</detail></soapenv:Fault>");
}

bool FakeBroker::Forced(httplib::Response& res)
{
    if (!forcedFault_.empty()) {
        res.status = 500;
        res.set_content(Fault(forcedFault_, "Wymuszony błąd " + forcedFault_), "text/xml; charset=utf-8");
        forcedFault_.clear();
        return true;
    }
    if (forcedStatus_ != 0) {
        res.status = forcedStatus_;
        res.set_content(forcedBody_, forcedType_);
        forcedStatus_ = 0;
        return true;
    }
    return false;
}

bool FakeBroker::SessionValid(const std::string& session, const std::string& token) const
{
    auto it = sessions_.find(session);
    return it != sessions_.end() && it->second == token;
}

// Reads and records a request; false when it is answered already (not
// readable, or a reply forced by the test).
bool FakeBroker::Receive(const httplib::Request& req, httplib::Response& res, SoapReply& request, Seen& seen)
{
    seen = Seen{req.path, req.get_header_value("SOAPAction"), {}, {}, {}, req.body};
    try {
        request = ParseSoapReply(req.body, 0);
    } catch (const Error&) {
        seen_.push_back(seen);
        res.status = 500;
        res.set_content(Fault("inputError", "Niepoprawny komunikat"), "text/xml; charset=utf-8");
        return false;
    }
    seen.element = SoapLocalName(request.BodyElement());
    seen.session = SoapText(SoapChild(SoapChild(request.Header(), "session"), "id"));
    seen.token = SoapText(SoapChild(SoapChild(request.Header(), "token"), "id"));
    seen_.push_back(seen);
    return !Forced(res);
}

void FakeBroker::HandleAuth(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    auto fault = [&](const std::string& detail, const std::string& text) {
        res.status = 500;
        res.set_content(Fault(detail, text), "text/xml; charset=utf-8");
    };
    SoapReply request;
    Seen seen;
    if (!Receive(req, res, request, seen))
        return;
    xmlNode* element = request.BodyElement();
    const std::string action = seen.action;
    // The SOAP action names the operation; changePasswordLog sends the
    // changePassword element.
    const std::string operation = action.size() >= 2 ? action.substr(1, action.size() - 2) : action;
    const std::string expected = operation == "changePasswordLog" ? "changePassword" : operation;
    if (seen.element != expected || SoapNamespace(element) != namespaceHost_ + "/ws/auth")
        return fault("inputError", "Nieznana operacja");
    const std::string common = namespaceHost_ + "/ws/common";
    for (const char* h : {"session", "token"})
        if (xmlNode* n = SoapChild(request.Header(), h); n && SoapNamespace(n) != common)
            return fault("inputError", "Nagłówek spoza przestrzeni nazw");

    if (seen.element == "login") {
        const std::string login = LoginName(element);
        const std::string password = SoapText(SoapChild(element, "password"));
        auto user = users_.find(login);
        if (user == users_.end() || user->second != password)
            return fault("authenticationError", "Błędny login lub hasło");
        if (expired_.count(login))
            return fault("passExpiredError", "Hasło wygasło");
        ++counter_;
        const std::string session = "SES" + std::to_string(counter_);
        const std::string token = "TOK" + std::to_string(counter_) + "-" + login;
        sessions_[session] = token;
        res.set_content(Envelope("<com:session>" + El("id", session) + "</com:session><com:token>" + El("id", token) +
                                     "</com:token>",
                                 "<auth:loginReturn>[000] Użytkownik został prawidłowo zalogowany.</auth:loginReturn>"),
                        "text/xml; charset=utf-8");
        return;
    }
    if (seen.element == "logout") {
        if (!SessionValid(seen.session, seen.token))
            return fault("sessionError", "Sesja nieaktywna");
        sessions_.erase(seen.session);
        res.set_content(Envelope("", "<auth:logoutReturn>[000] Wylogowano</auth:logoutReturn>"), "text/xml");
        return;
    }
    // changePassword and changePasswordLog
    if (action == "\"changePassword\"" && !SessionValid(seen.session, seen.token))
        return fault("sessionError", "Sesja nieaktywna");
    const std::string login = LoginName(element);
    auto user = users_.find(login);
    if (user == users_.end() || user->second != SoapText(SoapChild(element, "oldPassword")))
        return fault("authenticationError", "Błędne hasło");
    const std::string fresh = SoapText(SoapChild(element, "newPassword"));
    if (fresh.empty() || fresh != SoapText(SoapChild(element, "newPasswordRepeat")))
        return fault("inputError", "Nowe hasła różnią się");
    user->second = fresh;
    expired_.erase(login);
    res.set_content(Envelope("", "<auth:changePasswordReturn>[000] Hasło zmienione</auth:changePasswordReturn>"),
                    "text/xml");
}

void FakeBroker::HandleBroker(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    auto fault = [&](const std::string& detail, const std::string& text) {
        res.status = 500;
        res.set_content(Fault(detail, text), "text/xml; charset=utf-8");
    };
    SoapReply request;
    Seen seen;
    if (!Receive(req, res, request, seen))
        return;
    xmlNode* element = request.BodyElement();
    if (seen.action != "\"executeService\"" || seen.element != "executeService" ||
        SoapNamespace(element) != namespaceHost_ + "/ws/broker")
        return fault("inputError", "Nieznana operacja");
    if (sessions_.find(seen.session) == sessions_.end())
        return fault("sessionError", "Sesja nieaktywna");
    if (!SessionValid(seen.session, seen.token))
        return fault("authTokenError", "Błędny token");
    xmlNode* location = SoapChild(element, "location");
    if (!location || SoapNamespace(location) != namespaceHost_ + "/ws/common")
        return fault("inputError", "Brak usługi docelowej");
    // The answer names the same service and carries the message back inside
    // an element of its own, so that a test sees what arrived.
    std::string payload;
    xmlNode* in = SoapChild(element, "payload");
    if (xmlNode* text = SoapChild(in, "textload"))
        payload += "<textload><odpowiedz xmlns=\"urn:fake:odpowiedz\">" + SoapInnerXml(text) + "</odpowiedz></textload>";
    if (xmlNode* stream = SoapChild(in, "streamload")) {
        xmlNode* data = SoapChild(stream, "stream");
        std::string type;
        if (xmlChar* t = xmlGetNsProp(data, BAD_CAST "contentType", BAD_CAST kXmlMimeNamespace)) {
            type = reinterpret_cast<const char*>(t);
            xmlFree(t);
        }
        payload += "<streamload>" + El("name", SoapText(SoapChild(stream, "name"))) +
                   "<stream xmlns:xm=\"" + std::string(kXmlMimeNamespace) + "\" xm:contentType=\"" + XmlEscape(type) +
                   "\">" + SoapText(data) + "</stream></streamload>";
    }
    std::string params;
    for (xmlNode* item : SoapChildren(SoapChild(element, "params"), "item"))
        params += "<item>" + El("name", SoapText(SoapChild(item, "name"))) +
                  El("value", SoapText(SoapChild(item, "value"))) + "</item>";
    params += "<item>" + El("name", "odebrano") + El("value", SoapText(SoapChild(element, "date"))) + "</item>";
    std::string loc;
    for (xmlNode* n = location->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            loc += El(SoapLocalName(n), SoapText(n));
    res.set_content(Envelope("<com:session>" + El("id", seen.session) + "</com:session><com:token>" +
                                 El("id", seen.token) + "</com:token>",
                             "<brok:executeServiceReturn><com:location>" + loc + "</com:location>" +
                                 El("date", "2024-05-06T07:08:09.123Z") + "<params>" + params + "</params><payload>" +
                                 payload + "</payload></brok:executeServiceReturn>"),
                    "text/xml; charset=utf-8");
}

} // namespace qel::test
