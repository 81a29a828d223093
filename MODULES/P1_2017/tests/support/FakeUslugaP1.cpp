/*
 * Serves one SOAP 1.1 service over HTTPS, checking each request against a definition and answering
 * from a script that the test queues beforehand. The test thread adds steps to the script, and the
 * server's threads take one step for each request, in order, then record what they saw. The mutex
 * guards the script, the pending delay and the record, which the two sides share. A reply is tied
 * to a request only by its position in the queue, so steps must be queued before the requests they
 * are meant for.
 */
#include "support/FakeUslugaP1.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <thread>
#include <utility>

namespace qel::test {

namespace {

constexpr const char* kEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Ignores case, spaces and quotes, so Text/XML; charset="UTF-8" passes. A missing charset or any
// further parameter makes the comparison fail.
bool ContentTypeOk(const std::string& value)
{
    std::string v = Lower(value);
    v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
    v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
    return v == "text/xml;charset=utf-8";
}

// Without a major code there is no detail element, and a minor code is then left out too. The
// texts are inserted as given, so they must already be valid as XML content.
std::string FaultEnvelope(const DefinicjaUslugiP1& d, const std::string& faultcode, const std::string& faultstring,
                          const std::string& major, const std::string& minor)
{
    std::string out = std::string("<soap:Envelope xmlns:soap=\"") + kEnvelope + "\"><soap:Body><soap:Fault><faultcode>" +
                      faultcode + "</faultcode><faultstring>" + faultstring + "</faultstring>";
    if (!major.empty()) {
        out += std::string("<detail><ns4:bledyOperacji xmlns:ns4=\"") + d.ws + "\" xmlns:ns5=\"" + d.wyjatki +
               "\"><blad><ns5:kodBleduMajor>" + major + "</ns5:kodBleduMajor>";
        if (!minor.empty())
            out += "<ns5:kodBleduMinor>" + minor + "</ns5:kodBleduMinor>";
        out += "<ns5:opis>" + faultstring + "</ns5:opis></blad></ns4:bledyOperacji></detail>";
    }
    out += "</soap:Fault></soap:Body></soap:Envelope>";
    return out;
}

// The operation of a body element: its name without "Request", first letter small.
std::string OperationOf(const std::string& element)
{
    const std::string tail = "Request";
    // A name that does not end in "Request", or is nothing more than that word, gives an empty
    // operation. FooRequest gives "foo".
    if (element.size() <= tail.size() || element.compare(element.size() - tail.size(), tail.size(), tail) != 0)
        return {};
    std::string op = element.substr(0, element.size() - tail.size());
    op[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(op[0])));
    return op;
}

// Returns the local name of the first Body child in the service's namespace, or an empty string
// when the text does not parse or has no such child. Handle then reports that there is no
// operation.
std::string BodyElement(const std::string& text, const std::string& ws)
{
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc)
        return {};
    for (xmlNode* part = xmlDocGetRootElement(doc.get())->children; part; part = part->next)
        if (part->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(part->name)) == "Body")
            for (xmlNode* b = part->children; b; b = b->next)
                if (b->type == XML_ELEMENT_NODE && b->ns &&
                    std::string(reinterpret_cast<const char*>(b->ns->href)) == ws)
                    return reinterpret_cast<const char*>(b->name);
    return {};
}

} // namespace

// The route is registered before the server starts, so no request can arrive without a handler.
// The handler keeps this, so the object must stay at its address. The initializers rely on ca_
// being declared before fake_, which is built from it.
FakeUslugaP1::FakeUslugaP1(DefinicjaUslugiP1 definition, bool requireClientCertificate)
    : definition_(std::move(definition)), fake_(ca_, requireClientCertificate)
{
    // Headers and body go out at once, as a production server sends them.
    fake_.Server().set_tcp_nodelay(true);
    fake_.Server().Post(definition_.path, [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    fake_.Start();
}

std::string FakeUslugaP1::Host() const { return "https://127.0.0.1:" + std::to_string(fake_.Port()); }

std::string FakeUslugaP1::Url() const { return Host() + definition_.path; }

void FakeUslugaP1::Reply(const std::string& responseChildren)
{
    std::lock_guard lock(mutex_);
    Step s;
    s.text = responseChildren;
    // Takes the pending delay and resets it in one step, so a delay belongs to just the one reply
    // queued after it.
    s.delay = std::exchange(nextDelay_, std::chrono::milliseconds(0));
    script_.push_back(s);
}

void FakeUslugaP1::ReplyText(const std::string& text, int status, const std::string& contentType)
{
    std::lock_guard lock(mutex_);
    Step s;
    s.kind = Step::Kind::Text;
    s.text = text;
    s.status = status;
    s.contentType = contentType;
    s.delay = std::exchange(nextDelay_, std::chrono::milliseconds(0));
    script_.push_back(s);
}

// Queues codes and text only. The envelope is built in Handle, where the status becomes 500.
void FakeUslugaP1::Fault(const std::string& faultstring, const std::string& major, const std::string& minor)
{
    std::lock_guard lock(mutex_);
    Step s;
    s.kind = Step::Kind::Fault;
    s.faultstring = faultstring;
    s.major = major;
    s.minor = minor;
    s.delay = std::exchange(nextDelay_, std::chrono::milliseconds(0));
    script_.push_back(s);
}

// Must be called before the reply it is to hold back, as steps already queued keep their own
// delay. A second call before that reply replaces the first, and the pauses do not add up.
void FakeUslugaP1::Delay(std::chrono::milliseconds pause)
{
    std::lock_guard lock(mutex_);
    nextDelay_ = pause;
}

// Clears the pending delay too, or it would slip onto the first reply queued afterwards.
void FakeUslugaP1::DropReplies()
{
    std::lock_guard lock(mutex_);
    script_.clear();
    nextDelay_ = std::chrono::milliseconds(0);
}

std::vector<FakeUslugaP1::Seen> FakeUslugaP1::Requests() const
{
    std::lock_guard lock(mutex_);
    return seen_;
}

std::string FakeUslugaP1::ResponseEnvelope(const DefinicjaUslugiP1& d, const std::string& operation,
                                           const std::string& children)
{
    // The reverse of the naming in OperationOf: "foo" becomes FooResponse. The children are
    // inserted unchanged and may use the prefixes ns2, ns3 and ns4 declared around them.
    std::string element = operation;
    element[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
    element += "Response";
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"") + kEnvelope +
           "\" xmlns:ns2=\"" + d.mt + "\" xmlns:ns3=\"" + d.wspolne + "\"><soap:Body><ns4:" + element + " xmlns:ns4=\"" + d.ws +
           "\">" + children + "</ns4:" + element + "></soap:Body></soap:Envelope>";
}

void FakeUslugaP1::Handle(const httplib::Request& req, httplib::Response& res)
{
    Seen seen;
    seen.path = req.path;
    seen.action = req.get_header_value("SOAPAction");
    seen.contentType = req.get_header_value("Content-Type");
    seen.body = req.body;
    seen.clientSerial = TlsFake::ClientSerial(req);
    seen.operation = OperationOf(BodyElement(req.body, definition_.ws));

    if (!ContentTypeOk(seen.contentType))
        seen.problems.push_back("content type " + seen.contentType);
    // The checks collect all their findings instead of stopping at the first, so a test sees
    // everything wrong with a request at once.
    for (auto& p : definition_.validate(req.body))
        seen.problems.push_back(p);
    const std::string action = definition_.action(seen.operation);
    if (action.empty())
        seen.problems.push_back("no operation for the body");
    else if (seen.action != "\"" + action + "\"")
        seen.problems.push_back("action " + seen.action + " for " + seen.operation);

    Step step;
    bool scripted = false;
    {
        std::lock_guard lock(mutex_);
        // A step is taken whether or not the checks found problems, so a malformed request also
        // uses up one queued reply and waits out its delay.
        if (!script_.empty()) {
            step = script_.front();
            script_.pop_front();
            scripted = true;
        }
    }
    // The pause runs without the lock, so other requests and the test's own calls are not held up
    // by it.
    if (step.delay.count() > 0)
        std::this_thread::sleep_for(step.delay);
    std::string reply;
    int status = 200;
    std::string type = "text/xml; charset=utf-8";
    // Problems outrank the script. Only a request without any gets the queued reply, or the plain
    // success when the queue was empty.
    if (!seen.problems.empty()) {
        status = 500;
        reply = FaultEnvelope(definition_, "soap:Client", "Niepoprawny komunikat", definition_.malformedMajor, "");
    } else if (!scripted) {
        reply = Response(seen.operation, "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>");
    } else if (step.kind == Step::Kind::Text) {
        reply = step.text;
        status = step.status;
        type = step.contentType;
    } else if (step.kind == Step::Kind::Fault) {
        status = 500;
        reply = FaultEnvelope(definition_, "soap:Server", step.faultstring, step.major, step.minor);
    } else {
        reply = Response(seen.operation, step.text);
    }
    seen.reply = reply;
    {
        // Recorded before the reply is handed to the server, so a client that has its answer will
        // already find the request in Requests().
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
    }
    res.status = status;
    res.set_content(reply, type.c_str());
}

} // namespace qel::test
