#include "support/SmsFakes.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <map>

namespace qel::test {

namespace {

std::string Md5Upper(const std::string& text)
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), d, &n, EVP_md5(), nullptr);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[d[i] >> 4];
        out += hex[d[i] & 15];
    }
    return out;
}

std::vector<std::string> Split(const std::string& text, const std::string& sep)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + sep.size();
    }
}

// The text of the first element of that name under node.
std::string Child(xmlNode* node, const char* name)
{
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == name) {
            xmlChar* t = xmlNodeGetContent(c);
            std::string out = t ? reinterpret_cast<const char*>(t) : "";
            xmlFree(t);
            return out;
        }
    return {};
}

} // namespace

std::vector<ZadanieSMS> SmsFakeBase::Zadania() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void SmsFakeBase::Odpowiadaj(const std::string& answer)
{
    std::lock_guard lock(mutex_);
    fixed_ = answer;
}

void SmsFakeBase::Record(const httplib::Request& req)
{
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({req.path, req.body, TlsFake::ClientSerial(req)});
    }
    if (PodczasZadania)
        PodczasZadania();
}

std::string SmsFakeBase::Fixed() const
{
    std::lock_guard lock(mutex_);
    return fixed_;
}

SmsApiFake::SmsApiFake(const TestCa& ca, std::string login, std::string password)
    : fake_(ca), login_(std::move(login)), password_(std::move(password))
{
    fake_.Server().Post("/sms.do", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        if (!Fixed().empty()) {
            res.set_content(Fixed(), "text/plain");
            return;
        }
        std::map<std::string, std::string> f;
        for (const std::string& line : Split(req.body, "\r\n"))
            if (line.find('=') != std::string::npos)
                f[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
        if (f["username"] != login_ || f["password"] != Md5Upper(password_)) {
            res.set_content("ERROR:101", "text/plain");
            return;
        }
        if (f["to"].empty() || f["message"].empty() || f["encoding"] != "utf-8") {
            res.set_content("ERROR:13", "text/plain");
            return;
        }
        const std::vector<std::string> numbers = Split(f["to"], ",");
        std::string answer;
        for (const std::string& n : numbers) {
            answer += (answer.empty() ? "" : ";") + std::string("OK:") + std::to_string(next_++) + ":0.16";
            if (numbers.size() > 1)
                answer += ":" + n;
        }
        res.set_content(answer, "text/plain");
    });
    fake_.Start();
}

PlaySmsFake::PlaySmsFake(const TestCa& ca, std::string login, std::string password)
    : fake_(ca), login_(std::move(login)), password_(std::move(password))
{
    fake_.Server().Post("/api/xml", [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        if (!Fixed().empty()) {
            res.set_content(Fixed(), "text/xml");
            return;
        }
        auto answer = [&res](const std::string& inner) {
            res.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n" + inner + "</response>\n",
                            "text/xml");
        };
        const std::string prefix = "xmldata=";
        if (req.body.rfind(prefix, 0) != 0) {
            answer("  <result>ERROR</result>\n  <errorCode>1</errorCode>\n  <errorMsg>Brak xmldata</errorMsg>\n");
            return;
        }
        const std::string doc = req.body.substr(prefix.size());
        xmlDoc* d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "xmldata", nullptr, XML_PARSE_NONET);
        xmlNode* root = d ? xmlDocGetRootElement(d) : nullptr;
        std::string key = Child(root, "key"), password = Child(root, "password");
        xmlNode* sms = nullptr;
        for (xmlNode* c = root ? root->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "sms")
                sms = c;
        const bool valid = root && sms && !Child(sms, "msg").empty() && !Child(sms, "to").empty();
        xmlFreeDoc(d);
        if (!valid)
            answer("  <result>ERROR</result>\n  <errorCode>2</errorCode>\n  <errorMsg>Niepoprawny dokument</errorMsg>\n");
        else if (key != login_ || password != password_)
            answer("  <result>ERROR</result>\n  <errorCode>101</errorCode>\n  <errorMsg>Bledny login</errorMsg>\n");
        else
            answer("  <result>OK</result>\n  <messageId>" + std::to_string(next_++) + "</messageId>\n");
    });
    fake_.Start();
}

PlusFake::PlusFake(const TestCa& ca, std::string login, std::string password)
    : fake_(ca, true), login_(std::move(login)), password_(std::move(password))
{
    // Answers leave at once: a fetch and its confirmation per message over
    // one connection would otherwise wait for the delayed acknowledgement.
    fake_.Server().set_tcp_nodelay(true);
    auto checked = [this](const httplib::Request& req, httplib::Response& res) {
        Record(req);
        if (!Fixed().empty()) {
            res.set_content(Fixed(), "text/plain");
            return false;
        }
        if (req.get_param_value("login") != login_ || req.get_param_value("password") != password_) {
            res.set_content("-2\r\nBledne dane logowania\r\n", "text/plain");
            return false;
        }
        return true;
    };
    auto send = [this, checked](const httplib::Request& req, httplib::Response& res) {
        if (!checked(req, res))
            return;
        if (req.get_param_value("serviceId").empty() || req.get_param_value("text").empty() ||
            req.get_param_value_count("dest") == 0) {
            res.set_content("-1\r\nBrak pola\r\n", "text/plain");
            return;
        }
        std::lock_guard lock(mutex_);
        res.set_content("0\r\n" + std::to_string(next_++) + "\r\n", "text/plain");
    };
    fake_.Server().Post("/sendsms.aspx", send);
    fake_.Server().Post("/package.aspx", send);
    fake_.Server().Post("/getsms.aspx", [this, checked](const httplib::Request& req, httplib::Response& res) {
        if (!checked(req, res))
            return;
        // A fetch names its service, the waiting time and the confirmation
        // by a request of its own.
        if (req.get_param_value("serviceId").empty() || req.get_param_value("timeout") != "3000" ||
            req.get_param_value("manualconfirm") != "true") {
            res.set_content("-1\r\nBrak pola\r\n", "text/plain");
            return;
        }
        std::lock_guard lock(mutex_);
        if (incoming_.empty()) {
            res.set_content("0\r\n-1\r\n", "text/plain");
            return;
        }
        const Incoming& m = incoming_.front();
        res.set_content("0\r\n" + m.id + "\r\n" + m.number + "\r\n\r\n" + m.coding + "\r\n" + m.text + "\r\n",
                        "text/plain");
    });
    fake_.Server().Post("/confirmsms.aspx", [this, checked](const httplib::Request& req, httplib::Response& res) {
        if (!checked(req, res))
            return;
        // A confirmation carries the login, the password and one identifier.
        if (req.params.size() != 3 || req.get_param_value_count("smsId") != 1) {
            res.set_content("-1\r\nBrak pola\r\n", "text/plain");
            return;
        }
        std::lock_guard lock(mutex_);
        if (!refuseConfirm_.empty()) {
            res.set_content(refuseConfirm_ + "\r\n", "text/plain");
            return;
        }
        const std::string id = req.get_param_value("smsId");
        for (auto it = incoming_.begin(); it != incoming_.end(); ++it)
            if (it->id == id) {
                incoming_.erase(it);
                confirmed_.push_back(id);
                res.set_content("0\r\n", "text/plain");
                return;
            }
        res.set_content("-3\r\n", "text/plain");
    });
    fake_.Start();
}

void PlusFake::Przychodzaca(const std::string& id, const std::string& number, const std::string& coding,
                            const std::string& text)
{
    std::lock_guard lock(mutex_);
    incoming_.push_back({id, number, coding, text});
}

void PlusFake::OdmawiajPotwierdzenia(const std::string& status)
{
    std::lock_guard lock(mutex_);
    refuseConfirm_ = status;
}

std::vector<std::string> PlusFake::Potwierdzone() const
{
    std::lock_guard lock(mutex_);
    return confirmed_;
}

} // namespace qel::test

#include "BibliotekiHttp.h"

namespace qel::test {

TarvelHttpTestu::TarvelHttpTestu(const TestCa& ca, std::size_t maxReply)
{
    ZwolnijBibliotekiHttp();
    HttpOptions options;
    options.CaFile = ca.CaFile();
    options.MaxReplyBytes = maxReply;
    SetHttpBibliotekaMaker([options](const std::string&) { return NowaBibliotekaHttp(options); });
}

TarvelHttpTestu::~TarvelHttpTestu()
{
    ZwolnijBibliotekiHttp();
    SetHttpBibliotekaMaker({});
}

} // namespace qel::test
