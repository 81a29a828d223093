// The IHE XDS.b side of the loopback P1, written from the published
// definitions: WS-Trust 1.3 issue, ITI-41 Provide and Register Document
// Set-b, ITI-43 Retrieve Document Set, ITI-18 Registry Stored Query
// (FindDocuments), the ebRIM/ebRS 3.0 and XDS.b schemas of IHE.
#include "support/FakeP1Edm.h"
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace qel::test {

namespace {

// Elements are told apart by these namespace strings and their local names, never by prefix, so a
// client may choose any prefixes it likes.
constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kWsse = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr const char* kDs = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kWst = "http://docs.oasis-open.org/ws-sx/ws-trust/200512";
constexpr const char* kSaml = "urn:oasis:names:tc:SAML:2.0:assertion";
constexpr const char* kXdsb = "urn:ihe:iti:xds-b:2007";
constexpr const char* kLcm = "urn:oasis:names:tc:ebxml-regrep:xsd:lcm:3.0";
constexpr const char* kRim = "urn:oasis:names:tc:ebxml-regrep:xsd:rim:3.0";
constexpr const char* kQuery = "urn:oasis:names:tc:ebxml-regrep:xsd:query:3.0";
constexpr const char* kWsa = "http://www.w3.org/2005/08/addressing";

// Frees the whole parsed tree. Every xmlNode pointer taken from a Doc points into that tree, so
// none may outlive it.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// True only for an element with exactly this namespace and local name. A null node or an element
// without a namespace gives false, so callers can pass the result of a failed lookup straight in.
bool Is(const xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// Looks at direct children only, in document order. A null parent gives an empty list, which lets
// lookups be nested without a check at each level.
std::vector<xmlNode*> Children(xmlNode* n, const char* ns, const char* name)
{
    std::vector<xmlNode*> out;
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (Is(c, ns, name))
            out.push_back(c);
    return out;
}

// The first matching child, or null when there is none or the parent is null. Further matches are
// ignored, so code that must have exactly one counts the result of Children instead.
xmlNode* Child(xmlNode* n, const char* ns, const char* name)
{
    auto v = Children(n, ns, name);
    return v.empty() ? nullptr : v.front();
}

// The element children of any name, in document order. Whitespace text and comments between them
// are skipped, so positions in the result count elements only.
std::vector<xmlNode*> Elements(xmlNode* n)
{
    std::vector<xmlNode*> out;
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out.push_back(c);
    return out;
}

// Without ns only an attribute in no namespace is found. A missing attribute, an empty one and a
// null node all give an empty string, so a caller cannot tell them apart.
std::string Attr(xmlNode* n, const char* name, const char* ns = nullptr)
{
    xmlChar* v = ns ? xmlGetNsProp(n, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(ns))
                    : xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return {};
    std::string s = reinterpret_cast<const char*>(v);
    // libxml2 hands out a copy of the value, which has to be released here once the string holds
    // it.
    xmlFree(v);
    return s;
}

// The text of the node and all its descendants joined together, with entities resolved. A null
// node gives an empty string, so a missing element fails the same comparison as a wrong value.
std::string Text(xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
}

// Serializes the node without added indentation. Namespace declarations made on its ancestors are
// not repeated in the result, so a prefix declared higher up appears there undeclared.
std::string Dump(xmlNode* n)
{
    xmlBuffer* b = xmlBufferCreate();
    xmlNodeDump(b, n->doc, n, 0, 0);
    std::string s(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<std::size_t>(xmlBufferLength(b)));
    xmlBufferFree(b);
    return s;
}

// The values of the slot of that name among the element's slots.
std::vector<std::string> Slot(xmlNode* owner, const std::string& name)
{
    // Values are gathered from every slot with this name. An absent slot and a slot without values
    // both give an empty list, so test for emptiness before taking element 0.
    std::vector<std::string> out;
    for (xmlNode* s : Children(owner, kRim, "Slot"))
        if (Attr(s, "name") == name)
            for (xmlNode* v : Children(Child(s, kRim, "ValueList"), kRim, "Value"))
                out.push_back(Text(v));
    return out;
}

// The digits are lower case, and Xds compares them literally with the hash slot, so a hash sent in
// upper case is refused. A byte 0xa9 becomes "a9": the high half first, then the low.
std::string Sha1Hex(const std::string& bytes)
{
    unsigned char d[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : d) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string FromBase64(const std::string& b64)
{
    // Decoding gives three bytes for four characters, so a buffer as long as the input has room
    // enough.
    std::string out(b64.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
    // A negative count means characters outside the alphabet or a length that is not a multiple of
    // four. Xds catches the exception and turns it into the problem text.
    if (n < 0)
        throw std::runtime_error("Document nie jest Base64");
    // EVP_DecodeBlock counts padding as decoded zero bytes, which must be cut off or the size and
    // hash checks would fail. For "TQ==" it returns 3, pad is 2, and one byte, "M", is left.
    std::size_t pad = 0;
    for (std::size_t i = b64.size(); i > 0 && b64[i - 1] == '='; --i)
        ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

// The attributes of the XML namespace that ebRIM imports from the W3C's
// address (xml:lang of LocalizedString), given here so that nothing is
// fetched.
constexpr const char* kXmlXsd =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.w3.org/XML/1998/namespace\">"
    "<xs:attribute name=\"lang\" type=\"xs:language\"/>"
    "<xs:attribute name=\"space\"><xs:simpleType><xs:restriction base=\"xs:NCName\"><xs:enumeration value=\"default\"/>"
    "<xs:enumeration value=\"preserve\"/></xs:restriction></xs:simpleType></xs:attribute>"
    "<xs:attribute name=\"base\" type=\"xs:anyURI\"/><xs:attribute name=\"id\" type=\"xs:ID\"/></xs:schema>";

// The loader that was in force before the schema was compiled. LoaderXml hands it every other
// address, so it must be set before LoaderXml is installed.
xmlExternalEntityLoader gPoprzedniLoader = nullptr;

xmlParserInputPtr LoaderXml(const char* url, const char* id, xmlParserCtxtPtr ctxt)
{
    // Only this exact address is answered from memory. All other imports go to the previous
    // loader, which finds the schema files.
    if (url && std::strcmp(url, "http://www.w3.org/2001/xml.xsd") == 0)
        return xmlNewStringInputStream(ctxt, reinterpret_cast<const xmlChar*>(kXmlXsd));
    return gPoprzedniLoader(url, id, ctxt);
}

// The published XDS.b repository schema with the ebRS 3.0 set it imports,
// compiled once.
const XmlSchemaCheck& SchematXds()
{
    // Initialization of a function's static runs once even when several server threads arrive
    // together. If it throws, the static stays uninitialized and the next call tries again.
    static const XmlSchemaCheck& schema = []() -> const XmlSchemaCheck& {
        static XmlSchemaCheck s;
        const std::string file =
            (std::filesystem::path(QEL_SCHEMAS_DIR) / "ihe" / "schema" / "IHE" / "XDS.b_DocumentRepository.xsd").string();
        gPoprzedniLoader = xmlGetExternalEntityLoader();
        // libxml2 has one external entity loader for the whole process, so the replacement is in
        // place just for the compilation and the former one is put back right after it.
        xmlSetExternalEntityLoader(LoaderXml);
        s.CompileFile(file);
        xmlSetExternalEntityLoader(gPoprzedniLoader);
        if (!s.Compiled())
            throw std::runtime_error("schemat XDS.b: " + s.Error());
        return s;
    }();
    return schema;
}

// Checks one element taken from the envelope, not the envelope itself, as the compiled schema
// describes the XDS.b messages and not SOAP. Returns an empty string when there are no problems.
std::string Validate(xmlNode* element)
{
    const std::vector<std::string> errors = SchematXds().ProblemsOfElement(element);
    return errors.empty() ? std::string() : "schemat: " + JoinedProblems(errors);
}

// The body is inserted as it is, so callers must pass well-formed XML with their text already
// escaped. The prefix s is bound to the given SOAP version, and markup placed in the body may use
// it.
std::string Envelope(const char* ns, const std::string& body)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"") + ns + "\"><s:Body>" + body +
           "</s:Body></s:Envelope>";
}

// An empty error gives a Success response. Any other text gives Failure with a single registry
// error that carries the text in codeContext.
std::string RegistryResponse(const std::string& error)
{
    const std::string rs = "urn:oasis:names:tc:ebxml-regrep:xsd:rs:3.0";
    if (error.empty())
        return "<rs:RegistryResponse xmlns:rs=\"" + rs +
               "\" status=\"urn:oasis:names:tc:ebxml-regrep:ResponseStatusType:Success\"/>";
    // The text ends up inside an attribute in double quotes, so these three characters would break
    // the XML. For example, a<"b" becomes a&lt;&quot;b&quot;.
    std::string text;
    for (char c : error)
        text += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : c == '"' ? std::string("&quot;")
                                                                                           : std::string(1, c);
    return "<rs:RegistryResponse xmlns:rs=\"" + rs +
           "\" status=\"urn:oasis:names:tc:ebxml-regrep:ResponseStatusType:Failure\"><rs:RegistryErrorList>"
           "<rs:RegistryError errorCode=\"XDSRegistryMetadataError\" codeContext=\"" + text +
           "\" severity=\"urn:oasis:names:tc:ebxml-regrep:ErrorSeverityType:Error\"/></rs:RegistryErrorList>"
           "</rs:RegistryResponse>";
}

} // namespace

// The copy is made under the lock, so a test can read it while server threads go on adding
// documents. Later uploads do not show in it.
std::vector<FakeP1Edm::DokumentXds> FakeP1Edm::XdsDocuments() const
{
    std::lock_guard l(m_);
    return xds_;
}

std::vector<std::string> FakeP1Edm::Assertions() const
{
    std::lock_guard l(m_);
    return assertions_;
}

std::vector<std::string> FakeP1Edm::SoapProblems() const
{
    std::lock_guard l(m_);
    return soapProblems_;
}

// Holds one prepared answer for each path. A second call for the same path before a request
// arrives replaces the first, and Soap removes the answer once it is used.
void FakeP1Edm::NextSoapAnswer(const std::string& path, int status, std::string body)
{
    std::lock_guard l(m_);
    nextSoap_[path] = {status, std::move(body)};
}

// Works on the request text as received, since the signature has to be checked against what the
// client sent. The option tells xmlsec that Id on the SOAP Body is an ID attribute, without which
// a signature reference to "#..." would not find the Body. An empty result means the signature
// verified.
std::string FakeP1Edm::VerifyWss(const std::string& body, const std::string& soapNs) const
{
    const std::string out = VerifyWithXmlsec(body, "--id-attr:Id " + soapNs + ":Body");
    return out.empty() ? std::string() : "WS-Security: " + out;
}

void FakeP1Edm::Soap(const httplib::Request& req, httplib::Response& res)
{
    // ITI-41 and ITI-43 speak SOAP 1.2, the token service and ITI-18 speak SOAP 1.1. Xds makes the
    // same choice from the path, and the two must agree, or the answer would be wrapped in a
    // version other than the one required of the request.
    const bool soap12 = req.path == "/services/xds-iti41" || req.path == "/services/xds-iti43";
    const char* ns = soap12 ? kSoap12 : kSoap11;
    const char* type = soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8";
    {
        // A prepared answer takes precedence over all checks: the request is not examined and
        // leaves no entry in soapProblems_. The block ends before Sts or Xds is called because
        // both lock m_ themselves.
        std::lock_guard l(m_);
        auto it = nextSoap_.find(req.path);
        if (it != nextSoap_.end()) {
            res.status = it->second.first;
            res.set_content(it->second.second, type);
            nextSoap_.erase(it);
            return;
        }
    }
    std::string answer;
    // Both handlers return the problem found, or an empty string once they have filled answer. On
    // a problem answer is not used.
    const std::string problem =
        req.path == "/services/ObslugaGenerowanieTokenuSamlWS" ? Sts(req.body, answer) : Xds(req.path, req.body, answer);
    if (!problem.empty()) {
        {
            std::lock_guard l(m_);
            soapProblems_.push_back(problem);
        }
        // Each service reports failure in its own form. The token service sends a SOAP fault with
        // status 500, while the XDS services send a normal envelope whose registry response says
        // Failure, so a client has to read the body to notice it.
        if (req.path == "/services/ObslugaGenerowanieTokenuSamlWS") {
            res.status = 500;
            res.set_content(Envelope(ns, "<s:Fault><faultcode>s:Client</faultcode><faultstring>" + problem +
                                             "</faultstring></s:Fault>"),
                            type);
        } else if (req.path == "/services/xds-iti41") {
            res.set_content(Envelope(ns, RegistryResponse(problem)), type);
        } else if (req.path == "/services/xds-iti43") {
            res.set_content(Envelope(ns, "<RetrieveDocumentSetResponse xmlns=\"" + std::string(kXdsb) + "\">" +
                                             RegistryResponse(problem) + "</RetrieveDocumentSetResponse>"),
                            type);
        } else {
            res.set_content(Envelope(ns, "<query:AdhocQueryResponse xmlns:query=\"" + std::string(kQuery) +
                                             "\" status=\"urn:oasis:names:tc:ebxml-regrep:ResponseStatusType:Failure\">" +
                                             RegistryResponse(problem).substr(0) + "</query:AdhocQueryResponse>"),
                            type);
        }
        return;
    }
    res.set_content(answer, type);
}

// Checks the token request from the outside in and returns at the first problem. On success it
// issues an assertion with a fresh ID and remembers it, and Xds later accepts only assertions
// remembered here. A client must therefore call this service before any XDS one.
std::string FakeP1Edm::Sts(const std::string& body, std::string& answer)
{
    // Text that is not well-formed gives a null document, which then fails the envelope test below
    // like any wrong root element. XML_PARSE_NONET keeps the parser from fetching anything over
    // the network.
    Doc d(xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr, XML_PARSE_NONET));
    xmlNode* env = d ? xmlDocGetRootElement(d.get()) : nullptr;
    if (!Is(env, kSoap11, "Envelope"))
        return "to nie jest koperta SOAP 1.1";
    xmlNode* security = Child(Child(env, kSoap11, "Header"), kWsse, "Security");
    if (!security || !Child(security, kWsse, "BinarySecurityToken") || !Child(security, kDs, "Signature"))
        return "brak nagłówka WS-Security z podpisem";
    xmlNode* rst = Child(Child(env, kSoap11, "Body"), kWst, "RequestSecurityToken");
    if (!rst || Text(Child(rst, kWst, "RequestType")) != "http://docs.oasis-open.org/ws-sx/ws-trust/200512/Issue")
        return "brak RequestSecurityToken typu Issue";
    // The attributes must come in exactly this order. Comparing whole lists also refuses a
    // missing, an extra or a repeated attribute.
    const std::vector<std::string> names = {"urn:oasis:names:tc:SAML:attribute:subject-id",
                                            "urn:oasis:names:tc:xspa:1.0:subject:organization-id",
                                            "urn:oasis:names:tc:xacml:1.0:resource:resource-id",
                                            "urn:oasis:names:tc:xspa:1.0:subject:functional-role",
                                            "urn:oasis:names:tc:xacml:1.0:action:action-id",
                                            "urn:oasis:names:tc:xacml:2.0:action:purpose"};
    std::vector<std::string> got;
    for (xmlNode* a : Children(Child(rst, kSaml, "AttributeStatement"), kSaml, "Attribute")) {
        got.push_back(Attr(a, "Name"));
        if (Text(Child(a, kSaml, "AttributeValue")).empty())
            return "pusty atrybut " + Attr(a, "Name");
    }
    if (got != names)
        return "atrybuty SAML nie są kompletne lub w złej kolejności";
    // Verified last, so a request with the wrong structure gets the more telling message instead
    // of a signature error.
    if (std::string v = VerifyWss(body, kSoap11); !v.empty())
        return v;
    unsigned char r[8];
    RAND_bytes(r, sizeof r);
    char id[32];
    // The ID is "_a" and 16 hex digits, 18 characters in all, which fits the buffer. It starts
    // with an underscore because an XML ID may not start with a digit.
    std::snprintf(id, sizeof id, "_a%02x%02x%02x%02x%02x%02x%02x%02x", r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
    const std::string assertion = std::string("<saml2:Assertion xmlns:saml2=\"") + kSaml + "\" ID=\"" + id +
                                  "\" IssueInstant=\"2026-01-01T00:00:00Z\" Version=\"2.0\"><saml2:Issuer>P1"
                                  "</saml2:Issuer></saml2:Assertion>";
    {
        std::lock_guard l(m_);
        // Stored in the same text that goes into the answer, so that Xds can find the ID in it and
        // tests can compare what was issued.
        assertions_.push_back(assertion);
    }
    answer = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"") + kSoap11 +
             "\"><soap:Body><wst:RequestSecurityTokenResponseCollection xmlns:wst=\"" + kWst +
             "\"><wst:RequestSecurityTokenResponse><wst:RequestedSecurityToken>" + assertion +
             "</wst:RequestedSecurityToken></wst:RequestSecurityTokenResponse>"
             "</wst:RequestSecurityTokenResponseCollection></soap:Body></soap:Envelope>";
    return {};
}

// Common handler of the three XDS services. The envelope, security header, schema and signature
// are checked alike for all, then the path decides which message is expected. Only a successful
// ITI-41 request changes the state, by adding to xds_, and ITI-18 reads from there.
std::string FakeP1Edm::Xds(const std::string& path, const std::string& body, std::string& answer)
{
    const bool soap12 = path != "/services/ObslugaEdmIti18WS";
    const char* ns = soap12 ? kSoap12 : kSoap11;
    Doc d(xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr, XML_PARSE_NONET));
    xmlNode* env = d ? xmlDocGetRootElement(d.get()) : nullptr;
    if (!Is(env, ns, "Envelope"))
        return "to nie jest koperta SOAP wymaganej wersji";
    xmlNode* header = Child(env, ns, "Header");
    xmlNode* security = Child(header, kWsse, "Security");
    if (!security)
        return "brak nagłówka WS-Security";
    // The assertion issued by the token service, right after the signature.
    const auto sec = Elements(security);
    // Finds the first Signature and requires the assertion as the very next element. With
    // BinarySecurityToken, Signature, Assertion, i stops at 1 and the assertion is taken at 2. An
    // assertion placed before the signature is refused.
    std::size_t i = 0;
    while (i < sec.size() && !Is(sec[i], kDs, "Signature"))
        ++i;
    if (i + 1 >= sec.size() || !Is(sec[i + 1], kSaml, "Assertion"))
        return "brak asercji SAML po podpisie";
    {
        // An assertion is recognized by its ID attribute occurring in one of the issued texts. The
        // closing quote is part of the search, so a shortened ID does not match. The lock is held
        // for this block only and is free again during schema and signature checks.
        const std::string id = Attr(sec[i + 1], "ID");
        std::lock_guard l(m_);
        bool known = false;
        for (const std::string& a : assertions_)
            known = known || a.find("ID=\"" + id + "\"") != std::string::npos;
        if (!known)
            return "asercja nie została wydana";
    }
    // Required of ITI-18 only. The comparison is literal, so "true" is refused although XML Schema
    // treats it as the same boolean.
    if (!soap12 && Attr(security, "mustUnderstand", kSoap11) != "1")
        return "brak mustUnderstand=\"1\" nagłówka WS-Security";
    xmlNode* bodyNode = Child(env, ns, "Body");
    const auto content = Elements(bodyNode);
    // Exactly one element is required because the code below takes content[0] as the message. An
    // envelope without a Body gives an empty list and stops here too.
    if (content.size() != 1)
        return "treść koperty nie jest jednym elementem";
    // The schema goes first, so a malformed message is reported with its schema errors even when
    // its signature would fail as well.
    if (std::string v = Validate(content[0]); !v.empty())
        return v;
    if (std::string v = VerifyWss(body, ns); !v.empty())
        return v;

    if (path == "/services/xds-iti43") {
        if (!Is(content[0], kXdsb, "RetrieveDocumentSetRequest"))
            return "oczekiwano RetrieveDocumentSetRequest";
        // The answer is a Success status without any document, whichever documents were asked for.
        answer = Envelope(ns, "<RetrieveDocumentSetResponse xmlns=\"" + std::string(kXdsb) + "\">" +
                                  RegistryResponse("") + "</RetrieveDocumentSetResponse>");
        return {};
    }
    if (path == "/services/ObslugaEdmIti18WS") {
        if (!Is(content[0], kQuery, "AdhocQueryRequest"))
            return "oczekiwano AdhocQueryRequest";
        if (Text(Child(header, kWsa, "Action")) != "urn:ihe:iti:2007:RegistryStoredQuery")
            return "zła akcja WS-Addressing";
        xmlNode* q = Child(content[0], kRim, "AdhocQuery");
        // The only stored query answered is FindDocuments. A missing AdhocQuery element gives an
        // empty id and ends here as well.
        if (Attr(q, "id") != "urn:uuid:14d4debf-8f97-4251-9a74-a90016b0af0d")
            return "nieznane zapytanie";
        const auto pid = Slot(q, "$XDSDocumentEntryPatientId");
        // The value must be a string literal of the query language, in single quotes. The length
        // test keeps a lone quote from passing as both the opening and the closing one.
        if (pid.size() != 1 || pid[0].size() < 2 || pid[0].front() != '\'' || pid[0].back() != '\'')
            return "zły identyfikator pacjenta zapytania";
        std::string refs;
        std::lock_guard l(m_);
        // Quotes are added to the stored patientId instead of being removed from the query, and
        // the match is exact. When nothing matches, the answer is still Success with an empty
        // list.
        for (const DokumentXds& x : xds_)
            if ("'" + x.patientId + "'" == pid[0])
                refs += "<rim:ObjectRef id=\"" + x.id + "\"/>";
        answer = Envelope(ns, "<query:AdhocQueryResponse xmlns:query=\"" + std::string(kQuery) + "\" xmlns:rim=\"" +
                                  kRim + "\" status=\"urn:oasis:names:tc:ebxml-regrep:ResponseStatusType:Success\">"
                                  "<rim:RegistryObjectList>" + refs + "</rim:RegistryObjectList></query:AdhocQueryResponse>");
        return {};
    }

    // ITI-41: one document entry, the submission set with its
    // classification, the association, and the document itself.
    xmlNode* req = content[0];
    if (!Is(req, kXdsb, "ProvideAndRegisterDocumentSetRequest"))
        return "oczekiwano ProvideAndRegisterDocumentSetRequest";
    xmlNode* list = Child(Child(req, kLcm, "SubmitObjectsRequest"), kRim, "RegistryObjectList");
    const auto entries = Children(list, kRim, "ExtrinsicObject");
    const auto packages = Children(list, kRim, "RegistryPackage");
    const auto associations = Children(list, kRim, "Association");
    const auto documents = Children(req, kXdsb, "Document");
    if (entries.size() != 1 || packages.size() != 1 || associations.size() != 1 || documents.size() != 1)
        return "oczekiwano jednego ExtrinsicObject, RegistryPackage, Association i Document";
    xmlNode* eo = entries[0];
    const std::string id = Attr(eo, "id");
    // These slots must each have a value. The size and hash comparisons further down take element
    // 0 and rely on this check.
    for (const char* slot : {"creationTime", "repositoryUniqueId", "size", "hash", "languageCode", "sourcePatientId",
                             "sourcePatientInfo", "legalAuthenticator"})
        if (Slot(eo, slot).empty())
            return std::string("brak slotu ") + slot;
    const auto classifications = Children(eo, kRim, "Classification");
    if (classifications.size() != 6 && classifications.size() != 7)
        return "dokument ma " + std::to_string(classifications.size()) + " klasyfikacji";
    for (xmlNode* c : classifications)
        if (Attr(c, "classifiedObject") != id)
            return "klasyfikacja nie wskazuje dokumentu";
    std::string patientId, uniqueId;
    // The two identifiers are picked by their scheme, in any order. Others are accepted, provided
    // they point at this document entry.
    for (xmlNode* e : Children(eo, kRim, "ExternalIdentifier")) {
        if (Attr(e, "registryObject") != id)
            return "identyfikator nie wskazuje dokumentu";
        if (Attr(e, "identificationScheme") == "urn:uuid:58a6f841-87b3-4a3e-92fd-a8ffeff98427")
            patientId = Attr(e, "value");
        if (Attr(e, "identificationScheme") == "urn:uuid:2e82c1f6-a085-4c72-9da3-8640a32e42ab")
            uniqueId = Attr(e, "value");
    }
    if (patientId.empty() || uniqueId.empty())
        return "brak patientId lub uniqueId dokumentu";
    xmlNode* rp = packages[0];
    const std::string set = Attr(rp, "id");
    if (Slot(rp, "submissionTime").empty() || Children(rp, kRim, "Classification").size() != 2 ||
        Children(rp, kRim, "ExternalIdentifier").size() != 3)
        return "niepełny opis wysyłki";
    // This classification stands directly in the object list, unlike the two nested in the
    // package. It is what marks the package as a submission set, so it must name the package's id.
    bool setNode = false;
    for (xmlNode* c : Children(list, kRim, "Classification"))
        setNode = setNode || (Attr(c, "classifiedObject") == set &&
                              Attr(c, "classificationNode") == "urn:uuid:a54d6aa5-d40d-43f9-88c5-b4633d873bdd");
    if (!setNode)
        return "brak klasyfikacji zestawu wysyłki";
    // The association has to run from the submission set to the document. The reverse direction is
    // refused.
    if (Attr(associations[0], "sourceObject") != set || Attr(associations[0], "targetObject") != id)
        return "powiązanie nie łączy wysyłki z dokumentem";
    if (Attr(documents[0], "id") != id)
        return "Document nie odpowiada wpisowi";
    std::string bytes;
    try {
        bytes = FromBase64(Text(documents[0]));
    } catch (const std::exception& e) {
        return e.what();
    }
    // Size and hash are computed from the decoded bytes, not from the Base64 text. For a document
    // of one byte sent as "TQ==" the slot must say 1, not 4.
    if (Slot(eo, "size")[0] != std::to_string(bytes.size()))
        return "size nie odpowiada dokumentowi";
    if (Slot(eo, "hash")[0] != Sha1Hex(bytes))
        return "hash nie odpowiada dokumentowi";
    {
        // The search for a duplicate and the insertion share one lock, so two simultaneous uploads
        // with the same uniqueId cannot both be stored. The document is added only after every
        // check has passed, so a refused request leaves nothing in xds_.
        std::lock_guard l(m_);
        for (const DokumentXds& x : xds_)
            if (x.uniqueId == uniqueId)
                return "dokument o identyfikatorze " + uniqueId + " już jest w repozytorium";
        xds_.push_back({id, uniqueId, patientId, bytes, Dump(list)});
    }
    answer = Envelope(ns, RegistryResponse(""));
    return {};
}

} // namespace qel::test
