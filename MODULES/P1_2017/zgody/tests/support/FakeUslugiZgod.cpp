/*
 * Serves both SOAP services through one handler that first collects every problem of a request and
 * then chooses the answer. Tests queue steps with Reply and Fault before the client calls; each
 * request takes the oldest step, and what was received is kept for Requests. The queue and the
 * record are shared between the test and the server's threads, so both are used under one mutex.
 * The signer's certificate is written to a directory of the instance's own, as the signature is
 * checked by an outside program that reads files.
 */
#include "support/FakeUslugiZgod.h"
#include "QelXmlText.h"

#include "support/ZgodySchemas.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace qel::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEnv = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kZgodyPath = "/services/ObslugaZgodPacjentaWS";
constexpr const char* kUprPath = "/services/ObslugaUprawnienDoDokMedWS";
// Each service has its own namespace for messages and another for errors. The handler picks the
// pair by the request's path, so a body of one service posted to the other's path finds no
// operation.
constexpr const char* kZgodyWs = "http://csioz.gov.pl/p1/zgody/ws/v20190530";
constexpr const char* kUprWs = "http://csioz.gov.pl/p1/uprawnienia/ws/v20180914";
constexpr const char* kKontekst = "http://csioz.gov.pl/p1/kontekst/mt/v20180509";
constexpr const char* kZgodyWyj = "http://csioz.gov.pl/p1/wyjatki/mt/v20190530";
constexpr const char* kUprWyj = "http://csioz.gov.pl/p1/wyjatki/mt/v20180509";

// The order matters: the names found in the header are compared with this list as whole vectors,
// so a swapped, repeated or additional attribute is a problem just like a missing one.
const char* kAtrybuty[] = {"urn:csioz:p1:kontekst:idPodmiotuOidRoot",   "urn:csioz:p1:kontekst:idPodmiotuOidExt",
                           "urn:csioz:p1:kontekst:idUzytkownikaOidRoot", "urn:csioz:p1:kontekst:idUzytkownikaOidExt",
                           "urn:csioz:p1:kontekst:idMiejscaPracyOidRoot", "urn:csioz:p1:kontekst:idMiejscaPracyOidExt",
                           "urn:csioz:p1:kontekst:rolaBiznesowa"};

// Accepts null, text nodes and elements without a namespace and answers false for them, so callers
// can walk the children without checks of their own. The prefix plays no part.
bool Is(xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == ns && Text(n->name) == name;
}

// Runs the command in a shell and appends its output, error stream included, to out. The result is
// -1 if it could not be started, else the status from pclose, where 0 means success.
int RunCmd(const std::string& cmd, std::string& out)
{
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    return ::pclose(p);
}

std::string Upper1(std::string s)
{
    if (!s.empty())
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

} // namespace

// The certificate authority is declared before the server in the class, so it is ready when the
// server is built from it. Start comes last, once the certificate file is written and both paths
// have their handler.
FakeUslugiZgod::FakeUslugiZgod(const std::string& signerCertPem) : fake_(ca_, true)
{
    static std::atomic<int> n{0};
    // The process number separates test programs running at the same time, the counter separates
    // instances within one of them.
    dir_ = (fs::temp_directory_path() / ("qel_fake_zgody_" + std::to_string(::getpid()) + "_" + std::to_string(n++))).string();
    fs::create_directories(dir_);
    certFile_ = dir_ + "/signer.pem";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first verification reads it.
    std::ofstream(certFile_, std::ios::binary) << signerCertPem;
    fake_.Server().set_tcp_nodelay(true);
    for (const char* path : {kZgodyPath, kUprPath})
        fake_.Server().Post(path, [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    fake_.Start();
}

FakeUslugiZgod::~FakeUslugiZgod()
{
    // The overload with an error code is used because a destructor must not throw; a directory
    // that cannot be removed is left behind.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string FakeUslugiZgod::Host() const { return "https://127.0.0.1:" + std::to_string(fake_.Port()); }

void FakeUslugiZgod::Reply(const std::string& children)
{
    std::lock_guard lock(mutex_);
    Step s;
    s.text = children;
    script_.push_back(s);
}

void FakeUslugiZgod::Fault(const std::string& faultstring, const std::string& major, const std::string& opis,
                           const std::string& prefix)
{
    std::lock_guard lock(mutex_);
    Step s;
    s.fault = true;
    s.faultstring = faultstring;
    s.major = major;
    s.opis = opis;
    s.prefix = prefix;
    script_.push_back(s);
}

std::vector<FakeUslugiZgod::Seen> FakeUslugiZgod::Requests() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can go through it while further requests
    // arrive.
    return seen_;
}

void FakeUslugiZgod::Handle(const httplib::Request& req, httplib::Response& res)
{
    Seen seen;
    seen.path = req.path;
    seen.action = req.get_header_value("SOAPAction");
    seen.body = req.body;
    seen.clientSerial = TlsFake::ClientSerial(req);
    const bool zgody = req.path == kZgodyPath;
    const char* ws = zgody ? kZgodyWs : kUprWs;
    const char* wyj = zgody ? kZgodyWyj : kUprWyj;

    std::string ct = req.get_header_value("Content-Type");
    for (auto& c : ct)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The type has to stand at the very start of the header, the charset anywhere in it. The text
    // was lowered before, so "UTF-8" passes too.
    if (ct.find("text/xml") != 0 || ct.find("utf-8") == std::string::npos)
        seen.problems.push_back("content type " + ct);
    for (auto& p : ValidateZgodyEnvelope(req.body))
        seen.problems.push_back(p);
    // A body that does not parse gives a null document. The walk is skipped then, and the empty
    // list of names and the empty operation are reported as problems further down.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(req.body.data(), static_cast<int>(req.body.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    std::vector<std::string> names;
    if (doc) {
        for (xmlNode* part = xmlDocGetRootElement(doc.get())->children; part; part = part->next) {
            if (Is(part, kEnv, "Header"))
                for (xmlNode* h = part->children; h; h = h->next)
                    if (Is(h, kKontekst, "kontekstWywolania"))
                        for (xmlNode* a = h->children; a; a = a->next)
                            if (Is(a, kKontekst, "atrybut")) {
                                xmlChar* v = xmlGetNoNsProp(a, BAD_CAST "nazwa");
                                // The name is copied before xmlFree, because the attribute's value
                                // is memory allocated by libxml2 that the caller has to release.
                                names.push_back(Text(v));
                                xmlFree(v);
                            }
            if (Is(part, kEnv, "Body"))
                for (xmlNode* b = part->children; b; b = b->next)
                    if (b->type == XML_ELEMENT_NODE && b->ns && Text(b->ns->href) == ws) {
                        std::string e = Text(b->name);
                        // The operation is the element's name without "Request" and with a small
                        // first letter: AbcRequest gives abc, and the SOAP action must then be
                        // "urn:abc" with its quotes. The size test refuses a bare "Request", which
                        // would leave nothing to lower.
                        if (e.size() > 7 && e.compare(e.size() - 7, 7, "Request") == 0) {
                            e = e.substr(0, e.size() - 7);
                            e[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(e[0])));
                            seen.operation = e;
                        }
                    }
        }
    }
    if (names != std::vector<std::string>(std::begin(kAtrybuty), std::end(kAtrybuty)))
        seen.problems.push_back("the call context's attributes");
    if (seen.operation.empty())
        seen.problems.push_back("no operation for the body");
    else if (seen.action != "\"urn:" + seen.operation + "\"")
        seen.problems.push_back("action " + seen.action);
    if (verify_) {
        // The counter is shared by the instances and atomic, so requests handled at the same time
        // write to different files.
        static std::atomic<int> n{0};
        const std::string file = dir_ + "/env" + std::to_string(n++) + ".xml";
        std::ofstream(file, std::ios::binary) << req.body;
        std::string out;
        // The signature refers to its parts by their Id attributes. Without a DTD xmlsec1 does not
        // know which attributes are identifiers, so they are named here for both signed elements.
        const int rc = RunCmd("xmlsec1 --verify --pubkey-cert-pem " + certFile_ + " --id-attr:Id " + kEnv +
                                  ":Body --id-attr:Id " + kKontekst + ":kontekstWywolania " + file,
                              out);
        std::error_code ec;
        fs::remove(file, ec);
        if (rc != 0)
            seen.problems.push_back("signature: " + out);
    }

    Step step;
    bool scripted = false;
    {
        // The step is taken even when problems were found, so a refused request uses up its
        // scripted reply. The lock covers just this, not the slow verification before it.
        std::lock_guard lock(mutex_);
        if (!script_.empty()) {
            step = script_.front();
            script_.pop_front();
            scripted = true;
        }
    }
    // The prefix ns3 is bound here for the common types, which lets scripted replies use it
    // without declaring it.
    const std::string env = std::string("<soap:Envelope xmlns:soap=\"") + kEnv + "\" xmlns:ns3=\"" + kWspolne + "\">";
    std::string reply;
    int status = 200;
    // Building a fault also sets the HTTP status to 500, as SOAP 1.1 requires for faults, so
    // neither branch below has to do it.
    auto fault = [&](const std::string& fs, const std::string& major, const std::string& opis, const std::string& p) {
        status = 500;
        return env + "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + fs +
               "</faultstring><detail><ns4:bledyOperacji xmlns:ns4=\"" + ws + "\" xmlns:" + p + "=\"" + wyj +
               "\"><blad><" + p + ":kodBleduMajor>" + major + "</" + p + ":kodBleduMajor><" + p + ":opis>" + opis +
               "</" + p + ":opis></blad></ns4:bledyOperacji></detail></soap:Fault></soap:Body></soap:Envelope>";
    };
    // Problems come before the script: a malformed request cannot receive a success that a test
    // had queued.
    if (!seen.problems.empty()) {
        reply = fault("Niepoprawny komunikat", "urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat", "Niepoprawny komunikat", "ns6");
    } else if (scripted && step.fault) {
        reply = fault(step.faultstring, step.major, step.opis, step.prefix);
    } else {
        const std::string el = Upper1(seen.operation) + "Response";
        const std::string children =
            scripted ? step.text : "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
        reply = env + "<soap:Body><ns4:" + el + " xmlns:ns4=\"" + ws + "\">" + children + "</ns4:" + el +
                "></soap:Body></soap:Envelope>";
    }
    {
        std::lock_guard lock(mutex_);
        // The request is recorded before the handler returns and the reply goes out, so a test
        // whose client has its answer will find the request in Requests.
        seen_.push_back(seen);
    }
    res.status = status;
    res.set_content(reply, "text/xml; charset=utf-8");
}

} // namespace qel::test
