#include "support/FakeZusKanal.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace qel::test {

namespace {

constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

std::string Base64(const std::string& raw)
{
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Name(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }
std::string Href(const xmlNode* n) { return n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : ""; }

std::string Fault(const std::string& code, const std::string& text)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") + kSoap11 +
           "\"><soapenv:Body><soapenv:Fault><faultcode>soapenv:" + code + "</faultcode><faultstring>" + text +
           "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
}

// Every element below the body element is unqualified.
bool Unqualified(const xmlNode* n)
{
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (c->ns || !Unqualified(c)))
            return false;
    return true;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

} // namespace

FakeZusKanal::FakeZusKanal(const TestCa& ca, std::string user, std::string password, std::string ns, std::string path)
    : tls_(ca), authorization_("Basic " + Base64(user + ":" + password)), ns_(std::move(ns)), path_(std::move(path))
{
    tls_.Server().set_tcp_nodelay(true);   // answers without waiting for the delayed acknowledgement
    tls_.Server().Post(path_, [this](const httplib::Request& rq, httplib::Response& rs) { Handle(rq, rs); });
    tls_.Server().Get(".*", [](const httplib::Request&, httplib::Response& rs) {
        rs.status = 405;
        rs.set_content("Method Not Allowed", "text/plain");
    });
    tls_.Start();
}

FakeZusKanal::~FakeZusKanal() = default;

void FakeZusKanal::Odpowiadaj(const std::string& operacja, Odpowiedz odpowiedz)
{
    std::lock_guard lock(mutex_);
    script_[operacja] = std::move(odpowiedz);
}

void FakeZusKanal::Odpowiadaj(const std::string& operacja, const std::string& tresc)
{
    Odpowiedz o;
    o.tresc = tresc;
    Odpowiadaj(operacja, std::move(o));
}

std::string FakeZusKanal::Adres() const { return "https://127.0.0.1:" + std::to_string(tls_.Port()) + path_; }

std::vector<FakeZusKanal::Odebrane> FakeZusKanal::Odebrane_() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t FakeZusKanal::Liczba() const
{
    std::lock_guard lock(mutex_);
    return received_.size();
}

void FakeZusKanal::Handle(const httplib::Request& request, httplib::Response& response)
{
    auto fault = [&](const std::string& text) {
        response.status = 500;
        response.set_content(Fault("Client", text), "text/xml; charset=utf-8");
    };
    if (request.get_header_value("Authorization") != authorization_) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"zus\"");
        response.set_content("Unauthorized", "text/plain");
        return;
    }
    if (request.get_header_value("Content-Type") != "text/xml; charset=\"utf-8\"") {
        response.status = 415;
        response.set_content("Unsupported Media Type", "text/plain");
        return;
    }
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(request.body.data(), static_cast<int>(request.body.size()),
                                                          nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NONET));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || Name(root) != "Envelope" || Href(root) != kSoap11)
        return fault("Not a SOAP 1.1 envelope");
    xmlNode* body = nullptr;
    for (xmlNode* n = root->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
            if (body || Name(n) != "Body" || Href(n) != kSoap11)
                return fault("The envelope must hold the Body alone");
            body = n;
        }
    if (!body)
        return fault("No Body");
    xmlNode* element = nullptr;
    for (xmlNode* n = body->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
            if (element)
                return fault("More than one body element");
            element = n;
        }
    if (!element || Href(element) != ns_ || !element->ns->prefix)
        return fault("The body element must be in the channel namespace through a prefix");
    if (!Unqualified(element))
        return fault("Child elements must be unqualified");
    const std::string operation = Name(element);
    const std::string action = request.get_header_value("SOAPAction");
    {
        std::lock_guard lock(mutex_);
        received_.push_back({operation, action, request.get_header_value("Content-Type"), request.body});
    }
    if (action != "\"zus_channel_zla_Binder_" + operation + "\"")
        return fault("SOAPAction does not match the operation " + operation);
    Odpowiedz answer;
    {
        std::lock_guard lock(mutex_);
        const auto it = script_.find(operation);
        if (it == script_.end())
            return fault("No answer scripted for " + operation);
        answer = it->second;
    }
    if (answer.opoznienieMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(answer.opoznienieMs));
    response.status = answer.status;
    if (!answer.surowa.empty()) {
        response.set_content(answer.surowa, answer.contentType);
        return;
    }
    if (answer.fault) {
        response.status = 500;
        response.set_content(Fault("Server", answer.faultString), "text/xml; charset=utf-8");
        return;
    }
    response.set_content(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") +
                             kSoap11 + "\"><soapenv:Body><ns2:" + operation + "Response xmlns:ns2=\"" + ns_ + "\">" +
                             answer.tresc + "</ns2:" + operation + "Response></soapenv:Body></soapenv:Envelope>",
                         answer.contentType);
}

} // namespace qel::test
