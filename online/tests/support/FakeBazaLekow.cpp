/*
 * Plays the drug-database service over loopback HTTPS, so that a client can be tested on real SOAP
 * traffic. Each request is parsed, compared with the operation table and the request schema,
 * logged, and then answered with a fault, the script set for its operation, or an empty result.
 * Tests set scripts and read the log from their own thread while the server's threads handle
 * requests, so both are guarded by one mutex. Namespaces are built from the fake's own host and
 * port, so schemas and replies are made per instance.
 */
#include "support/FakeBazaLekow.h"

#include "QelSoap.h"
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <sstream>

namespace qel::test {

namespace {

// The order matters: Handle compares a request's parameter names with this list position by
// position.
const std::vector<std::string> kCFT = {"ClientAuthCode", "ModifiedFrom", "ModifiedTo"};

const char* PathOf(const std::string& op)
{
    for (const auto& o : FakeOps())
        if (op == o.name)
            return o.path;
    // An operation missing from the table falls back to the base port, so AnswerItems would give
    // its reply that port's namespace.
    return "/v74p/base/";
}

// Loads a schema file and writes the port's namespace in place of PORT_NAMESPACE. The search
// starts at the xs:schema element, so text before it stays as it is. A file that cannot be opened
// gives an empty string.
std::string SchemaFor(const std::string& ns, const char* file = "zadania.xsd")
{
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/online/tests/bazylekow/" + file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const std::string mark = "PORT_NAMESPACE";
    // The search goes on after the inserted text, so a namespace that held the mark itself would
    // not be replaced again without end.
    for (std::size_t at = text.find(mark, text.find("<xs:schema")); at != std::string::npos;
         at = text.find(mark, at + ns.size()))
        text.replace(at, mark.size(), ns);
    return text;
}

} // namespace

const std::vector<FakeOp>& FakeOps()
{
    // Built once and kept for the whole run, so the pointer Handle takes to an entry stays valid.
    static const std::vector<FakeOp> ops = {
        {"/v74p/base/", "getPrescriptions", kCFT},
        {"/v74p/base/", "getDiseasePayments", kCFT},
        {"/v74p/base/", "getDiseases", kCFT},
        {"/v74p/base/", "getSubstAll", kCFT},
        {"/v74p/base/", "getAtcAll", kCFT},
        {"/v74p/base/", "getStatus", {"ClientAuthCode"}},
        {"/v74p/base/", "getDrugById", {"ClientAuthCode", "DrugId"}},
        {"/v74p/base/", "getDrugFormsByDate", kCFT},
        {"/v74p/base/", "getCompanyListByDate", kCFT},
        {"/v74p/base/", "getDrugsByDate", kCFT},
        {"/v74p/base/", "getDbInfo", {"ClientAuthCode"}},
        {"/v74p/base/", "getReimbursementInfo", {"ClientAuthCode"}},
        {"/v74p/base/", "getproducttypeList", kCFT},
        {"/marketstatus/", "getmarketstatuslist", kCFT},
        {"/marketstatus/", "getdrugformmarketstatuslist", kCFT},
        {"/drugsafety/", "getpackagesafetylist", kCFT},
        {"/drugsafety/", "getpregnancycategorylist", kCFT},
        {"/drugsafety/", "getdrivingcategorylist", kCFT},
        {"/v7/activecompositionnp/", "getActiveSubstanceGroup", kCFT},
        {"/v7/activecompositionnp/", "getActiveComposition", kCFT},
        {"/senior/", "getpackageseniorList", kCFT},
        {"/senior/", "getpackageseniorById", {"ClientAuthCode", "packageid"}},
    };
    return ops;
}

std::string VendorReplyProblems(const std::string& ns, const std::string& reply)
{
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(reply.data(), static_cast<int>(reply.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return "not well-formed";
    xmlNodePtr body = SoapChild(xmlDocGetRootElement(doc), kSoapEnvelopeNamespace, "Body");
    xmlNodePtr element = body ? xmlFirstElementChild(body) : nullptr;
    std::string problems = "no body element";
    if (element) {
        XmlSchemaCheck schema;
        schema.CompileText(SchemaFor(ns, "odpowiedzi.xsd"));
        // A schema that does not compile is returned as a problem, so a broken schema file cannot
        // pass for a valid reply.
        problems = schema.Compiled() ? JoinedProblems(schema.ProblemsOfElement(element)) : schema.Error();
    }
    xmlFreeDoc(doc);
    return problems;
}

// The body is inserted as it stands, so the caller has to pass well-formed XML with its special
// characters escaped.
std::string VendorEnvelope(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body>" +
           body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The outer element carries the port's namespace and the result element none. For getStatus that
// is ns1:getStatusResponse around a plain getStatusResult.
std::string VendorResult(const std::string& ns, const std::string& op, const std::string& items)
{
    return VendorEnvelope("<ns1:" + op + "Response xmlns:ns1=\"" + ns + "\"><" + op + "Result>" + items + "</" + op +
                          "Result></ns1:" + op + "Response>");
}

std::string VendorFault(const std::string& text)
{
    return VendorEnvelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" + text +
                          "</faultstring></SOAP-ENV:Fault>");
}

FakeVendor::FakeVendor(const TestCa& ca, bool expired) : fake_(ca, false, expired)
{
    // The routes are set before Start, so no request can arrive ahead of its handler. A port added
    // to FakeOps needs its path here too.
    for (const char* path : {"/v74p/base/", "/marketstatus/", "/drugsafety/", "/v7/activecompositionnp/", "/senior/"})
        fake_.Server().Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
            Handle(path, req, res);
        });
    fake_.Start();
}

std::string FakeVendor::Host() const
{
    // The base ends in "/" and the paths begin with one, so the last character is dropped to keep
    // Ns from doubling it.
    std::string b = fake_.Base();
    b.pop_back();
    return b;
}

void FakeVendor::Answer(const std::string& op, Script s)
{
    // A later script for the same operation replaces the earlier one.
    std::lock_guard l(m_);
    scripts_[op] = std::move(s);
}

void FakeVendor::AnswerItems(const std::string& op, const std::string& items)
{
    // The reply is built now and copied into the script, so each request for the operation gets
    // the same text.
    const std::string body = VendorResult(Ns(PathOf(op)), op, items);
    Answer(op, [body](httplib::Response& res) { res.set_content(body, "text/xml; charset=utf-8"); });
}

std::string GeneratedPackage(int i)
{
    // The number is repeated in the ids and codes, so items can be told apart: 7 gives DrugEan
    // 5900007 and ean14 05900007. Price has a decimal comma and PriceLimit a decimal point, so a
    // reader meets both.
    const std::string n = std::to_string(i);
    return "<item><DrugId>" + n + "</DrugId><DrugFullName>Lek numer " + n +
           " tabletki powlekane 500 mg, 30 sztuk w blistrach z folii PVC/Al</DrugFullName><DrugShortName>Lek " + n +
           "</DrugShortName><DrugDosage>500 mg</DrugDosage><DrugForm>tabl. powl.</DrugForm><DrugPackage>30 szt."
           "</DrugPackage><PrescriptionTypeId>1</PrescriptionTypeId><IsReimbursed>0</IsReimbursed><IsNarcPsych>0"
           "</IsNarcPsych><DrugRegNr>R/" + n + "</DrugRegNr><Price>12,34</Price><PriceLimit>10.00</PriceLimit>"
           "<PackageId>" + n + "</PackageId><DrugEan>590000" + n + "</DrugEan><ean14>0590000" + n +
           "</ean14><SortForm>1</SortForm><SortPackage>1</SortPackage><Bloz7>" + n +
           "</Bloz7><nurse>0</nurse><nursecont>0</nursecont><senior>0</senior><csiozproductid>" + n +
           "</csiozproductid><producttypeid>1</producttypeid><blooddonor>0</blooddonor><asbestosis>0</asbestosis>"
           "<zsmopl>0</zsmopl><import>0</import><importd>0</importd><excipients>0</excipients><pregn>0</pregn>"
           "<Modified>2026-12-01T10:00:00</Modified><Status>active</Status><PaymentDisease><item>"
           "<DiseasePaymentId>1</DiseasePaymentId><DiseaseId>2</DiseaseId><PricePatient>3,20</PricePatient>"
           "<age>0</age></item></PaymentDisease></item>";
}

std::shared_ptr<std::atomic<std::size_t>> FakeVendor::AnswerGenerated(const std::string& op, int count,
                                                                      std::function<std::string(int)> item)
{
    // Shared with the script, so it stays valid after this call returns. It adds up over all
    // requests for the operation.
    auto sent = std::make_shared<std::atomic<std::size_t>>(0);
    // The \x01 marks where the items go. XML does not allow this character, so it cannot be
    // mistaken for part of the envelope.
    const std::string whole = VendorResult(Ns(PathOf(op)), op, "\x01");
    Answer(op, [whole, count, item, sent](httplib::Response& res) {
        const std::size_t cut = whole.find('\x01');
        struct Progress {
            bool head = false;
            int last = 0;   // the last item written
        };
        // Made anew for each request, so a repeated call starts again from item 1. The provider
        // runs after the script has returned, so the state must live on the heap.
        auto state = std::make_shared<Progress>();
        res.set_chunked_content_provider(
            "text/xml; charset=utf-8", [whole, cut, count, item, state, sent](std::size_t, httplib::DataSink& sink) {
                std::string piece;
                if (!state->head)
                    piece = whole.substr(0, cut);
                state->head = true;
                // Each call sends at most 200 items. A count of 450 goes out as 200, 200 and 50,
                // the last piece with the closing tags; a count of 0 sends head and closing tags
                // together.
                for (int k = 0; k < 200 && state->last < count; ++k)
                    piece += item(++state->last);
                const bool end = state->last >= count;
                if (end)
                    piece += whole.substr(cut + 1);
                *sent += piece.size();
                // Returning false stops the transfer when the client no longer takes data.
                if (!sink.write(piece.data(), piece.size()))
                    return false;
                if (end)
                    sink.done();
                return true;
            });
    });
    return sent;
}

std::vector<Received> FakeVendor::Log()
{
    std::lock_guard l(m_);
    return log_;
}

void FakeVendor::Handle(const std::string& path, const httplib::Request& req, httplib::Response& res)
{
    Received r;
    r.action = req.get_header_value("SOAPAction");
    // A body that does not parse leaves doc, body and opEl null, and the request ends as an
    // unknown operation.
    xmlDocPtr doc = xmlReadMemory(req.body.data(), static_cast<int>(req.body.size()), nullptr, nullptr,
                                  XML_PARSE_NONET);
    xmlNodePtr body = doc ? SoapChild(xmlDocGetRootElement(doc), kSoapEnvelopeNamespace, "Body") : nullptr;
    xmlNodePtr opEl = body ? xmlFirstElementChild(body) : nullptr;
    const FakeOp* op = nullptr;
    if (opEl) {
        r.op = SoapLocalName(opEl);
        r.ns = SoapNamespace(opEl);
        // Both path and name must match, so a known operation sent to the wrong port is unknown
        // too.
        for (const auto& o : FakeOps())
            if (o.path == path && r.op == o.name)
                op = &o;
        for (xmlNodePtr c = xmlFirstElementChild(opEl); c; c = xmlNextElementSibling(c)) {
            // An inherited default namespace counts as qualified as well, since libxml2 sets ns
            // for it.
            if (c->ns)
                r.problem += "qualified parameter " + SoapLocalName(c) + "; ";
            r.params.emplace_back(SoapLocalName(c), SoapText(c));
        }
        XmlSchemaCheck schema;
        schema.CompileText(SchemaFor(Ns(path)));
        // Schema problems are just logged and do not change the answer, so a test that cares has
        // to check them in Log.
        r.schemaProblems = schema.Compiled() ? JoinedProblems(schema.ProblemsOfElement(opEl)) : schema.Error();
    }
    if (doc)
        xmlFreeDoc(doc);
    if (!op)
        r.problem += "unknown operation " + r.op + " at " + path + "; ";
    else {
        if (r.ns != Ns(path))
            r.problem += "namespace " + r.ns + "; ";
        // The header value is expected with its quotation marks, as "namespace#operation".
        if (r.action != "\"" + Ns(path) + "#" + op->name + "\"")
            r.problem += "action " + r.action + "; ";
        std::vector<std::string> names;
        for (const auto& p : r.params)
            names.push_back(p.first);
        // The whole lists are compared, so a missing or extra parameter is reported with this same
        // text.
        if (names != op->params)
            r.problem += "parameters out of order; ";
    }
    // The script is copied under the lock and run after it is released, so it may take its time or
    // call Answer itself.
    Script script;
    {
        std::lock_guard l(m_);
        log_.push_back(r);
        if (scripts_.count(r.op))
            script = scripts_[r.op];
    }
    // A problem outranks a script, so a malformed request gets a fault even where a reply was set.
    // It is already in the log by then.
    if (!r.problem.empty()) {
        res.status = 500;
        res.set_content(VendorFault("Client: " + r.problem), "text/xml; charset=utf-8");
    } else if (script)
        script(res);
    else
        res.set_content(VendorResult(Ns(path), r.op, ""), "text/xml; charset=utf-8");
}

} // namespace qel::test
