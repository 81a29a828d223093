/*
 * Builds an envelope as text, posts it through the transport and reads the answer into a libxml2
 * tree owned by a SoapReply. Within a call the before-send hook sees the request first, then the
 * transport; the after-receive hook sees the raw reply before it goes through the shape check, the
 * parse in pieces and the fault test. Node pointers handed out by the lookup helpers point into
 * the reply's tree and die with it. Those helpers take a null node and give an empty result, so
 * lookups can be nested without checks in between.
 */
#include "QelSoap.h"

#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace qel {

namespace {

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// No network, no DTD loading, no entity substitution: a reply is data only.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

using Clock = std::chrono::steady_clock;

// Read in pieces so that the budget is checked as the parse goes.
constexpr std::size_t kParseChunk = 64 * 1024;

// Null for a text that is not well-formed; SoapReplyRefused when the budget
// runs out first.
DocPtr ParseData(const std::string& text, Clock::time_point deadline = Clock::time_point::max())
{
    if (text.size() > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr);
    if (!ctxt)
        throw Error("Brak pamięci na analizę odpowiedzi");
    // Set before the first byte is fed, so that the options hold for the whole text.
    xmlCtxtUseOptions(ctxt, kParseOptions);
    bool late = false;
    // A text of 150000 bytes goes in as 65536, 65536 and 18928. The loop ends at the first error,
    // and the clock is read between pieces only, so one piece may run past the deadline.
    for (std::size_t at = 0; at < text.size() && ctxt->wellFormed; at += kParseChunk) {
        if (Clock::now() > deadline) {
            late = true;
            break;
        }
        xmlParseChunk(ctxt, text.data() + at, static_cast<int>(std::min(kParseChunk, text.size() - at)), 0);
    }
    // The closing call tells the parser that the input has ended; without it a text cut off in the
    // middle would still count as well-formed.
    if (!late)
        xmlParseChunk(ctxt, nullptr, 0, 1);
    // Freeing the parser context does not free its tree, so the tree is taken over here and is
    // released on every way out below, the throw included.
    DocPtr doc(ctxt->myDoc);
    // nsWellFormed turns down a prefix that is used but not declared, which plain well-formedness
    // lets through.
    const bool wellFormed = !late && ctxt->wellFormed && ctxt->nsWellFormed;
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (late)
        throw SoapReplyRefused("nie została odczytana w czasie przeznaczonym na wywołanie");
    if (!wellFormed)
        return nullptr;
    // A document type declaration has no place in a SOAP message; refusing it
    // keeps internal entities (and their expansion) out altogether.
    if (doc && (doc->intSubset != nullptr || doc->extSubset != nullptr))
        return nullptr;
    return doc;
}

bool IsElement(xmlNode* n) { return n != nullptr && n->type == XML_ELEMENT_NODE; }

bool LocalIs(xmlNode* n, const char* name)
{
    return IsElement(n) && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Reads n without a null check: callers test LocalIs first, which is false for null. The prefix
// plays no part, only the URI it stands for.
bool InEnvelopeNamespace(xmlNode* n)
{
    return n->ns != nullptr && n->ns->href != nullptr &&
           xmlStrcmp(n->ns->href, reinterpret_cast<const xmlChar*>(kSoapEnvelopeNamespace)) == 0;
}

// Looks at direct children only and takes the first match; a second Header or Body is ignored.
xmlNode* EnvelopeChild(xmlNode* parent, const char* name)
{
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (LocalIs(n, name) && InEnvelopeNamespace(n))
            return n;
    return nullptr;
}

} // namespace

// The source must let go of the tree, or both destructors would free it. Its header and body
// pointers lead into that same tree and are cleared with it.
SoapReply::SoapReply(SoapReply&& other) noexcept
    : doc_(other.doc_), header_(other.header_), body_(other.body_), status_(other.status_)
{
    other.doc_ = nullptr;
    other.header_ = other.body_ = nullptr;
}

SoapReply& SoapReply::operator=(SoapReply&& other) noexcept
{
    // Without this test a self-assignment would free the tree and then keep pointing at it.
    if (this != &other) {
        if (doc_)
            xmlFreeDoc(doc_);
        doc_ = other.doc_;
        header_ = other.header_;
        body_ = other.body_;
        status_ = other.status_;
        other.doc_ = nullptr;
        other.header_ = other.body_ = nullptr;
    }
    return *this;
}

SoapReply::~SoapReply()
{
    if (doc_)
        xmlFreeDoc(doc_);
}

// White space between elements stays in the tree as text nodes, so the first child is often not an
// element and has to be skipped.
_xmlNode* SoapReply::BodyElement() const
{
    for (xmlNode* n = body_ ? body_->children : nullptr; n; n = n->next)
        if (IsElement(n))
            return n;
    return nullptr;
}

// A "Fault" element in another namespace is an ordinary answer, and so is an empty Body.
bool SoapReply::IsFault() const
{
    xmlNode* first = BodyElement();
    return LocalIs(first, "Fault") && InEnvelopeNamespace(first);
}

SoapReply ParseSoapReply(const std::string& text, long status, std::chrono::steady_clock::time_point deadline)
{
    // A shape whose parse would cost far more than its size is refused unread.
    try {
        CheckXmlTextShape(text, XmlLoadLimits{});
    } catch (const Error& e) {
        throw SoapReplyRefused(e.what());
    }
    DocPtr doc = ParseData(text, deadline);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // A text that did not parse ends here too, as its root is null. A SOAP 1.2 envelope has
    // another namespace and is refused as well.
    if (!LocalIs(root, "Envelope") || !InEnvelopeNamespace(root))
        throw SoapProtocolError("Odpowiedź serwera nie jest komunikatem SOAP");
    xmlNode* body = EnvelopeChild(root, "Body");
    if (!body)
        throw SoapProtocolError("Odpowiedź serwera nie jest komunikatem SOAP");
    SoapReply reply;
    reply.header_ = EnvelopeChild(root, "Header");
    reply.body_ = body;
    reply.status_ = status;
    // Ownership passes only after the last check, so that a refused reply's tree is freed by
    // DocPtr.
    reply.doc_ = doc.release();
    return reply;
}

namespace {

// What a fault shows: its string, or its code when the string is empty, cut
// to what a message can show (the client's log has it whole).
std::string FaultMessage(const std::string& faultcode, const std::string& faultstring)
{
    // The conditional yields a temporary string; binding it to a const reference keeps it alive to
    // the end of the function.
    const std::string& text =
        faultstring.empty() ? (faultcode.empty() ? std::string("Błąd usługi SOAP") : faultcode) : faultstring;
    if (CharCount(text) <= kSoapFaultMessageChars)
        return text;
    return LeftChars(text, kSoapFaultMessageChars) + " ...";
}

} // namespace

// The base class is built before the members, so FaultMessage reads the strings before they are
// moved from.
SoapFault::SoapFault(std::string faultcode, std::string faultstring, std::string faultactor)
    : Error(FaultMessage(faultcode, faultstring)),
      faultcode_(std::move(faultcode)), faultstring_(std::move(faultstring)), faultactor_(std::move(faultactor))
{
}

// For a reply that is no fault all parts stay empty. A missing child also gives an empty string,
// and a detail holding only text leaves the node null.
SoapFaultParts ReadSoapFault(const SoapReply& reply)
{
    SoapFaultParts parts;
    xmlNode* fault = reply.BodyElement();
    if (!reply.IsFault())
        return parts;
    // The fault's own children are unqualified in SOAP 1.1.
    parts.faultcode = Trim(SoapText(SoapChild(fault, "faultcode")));
    parts.faultstring = Trim(SoapText(SoapChild(fault, "faultstring")));
    parts.faultactor = Trim(SoapText(SoapChild(fault, "faultactor")));
    if (xmlNode* detail = SoapChild(fault, "detail"))
        for (xmlNode* n = detail->children; n; n = n->next)
            if (IsElement(n)) {
                parts.detail = n;
                break;
            }
    return parts;
}

SoapClient::SoapClient(std::string url, std::shared_ptr<HttpTransport> transport)
    : url_(std::move(url)), transport_(std::move(transport))
{
    // Keeps transport_ from ever being null, which Call and Transport() rely on; SetTransport does
    // the same.
    if (!transport_)
        transport_ = std::make_shared<CurlHttpTransport>();
}

void SoapClient::SetTransport(std::shared_ptr<HttpTransport> transport)
{
    transport_ = transport ? std::move(transport) : std::make_shared<CurlHttpTransport>();
}

void SoapClient::Note(const std::string& line) const
{
    if (log_)
        log_(line);
}

// Only the namespace URIs are escaped here. HeaderXml and BodyXml go in as they are, so the caller
// escapes the values inside them. The prefix "soapenv" is taken, and no prefix may be listed
// twice, since a repeated declaration makes the XML ill-formed.
std::string SoapClient::Envelope(const SoapRequest& request)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"";
    out += kSoapEnvelopeNamespace;
    out += "\"";
    for (const auto& [prefix, uri] : request.Namespaces)
        out += " xmlns:" + prefix + "=\"" + XmlEscape(uri) + "\"";
    out += ">";
    if (!request.HeaderXml.empty())
        out += "<soapenv:Header>" + request.HeaderXml + "</soapenv:Header>";
    out += "<soapenv:Body>" + request.BodyXml + "</soapenv:Body></soapenv:Envelope>";
    return out;
}

// An explicit Action wins over the pattern. With "urn:{operation}" and the operation "Send" the
// placeholder is found at 4, its 11 characters are replaced and the action is "urn:Send". Only the
// first placeholder is filled in.
std::string SoapClient::ActionFor(const SoapRequest& request) const
{
    if (!request.Action.empty())
        return request.Action;
    static const std::string placeholder = "{operation}";
    const std::size_t at = actionPattern_.find(placeholder);
    if (request.Operation.empty() || at == std::string::npos)
        throw SoapTransportError("Nie określono akcji SOAP wywołania " + request.Operation);
    std::string action = actionPattern_;
    action.replace(at, placeholder.size(), request.Operation);
    return action;
}

SoapReply SoapClient::Call(const SoapRequest& request)
{
    const std::string action = ActionFor(request);
    const std::string what = "SOAP " + action + " " + url_;
    if (Trim(url_).empty())
        throw SoapTransportError("Nie podano adresu usługi (" + action + ")");
    HttpRequest http;
    http.Method = "POST";
    http.Url = url_;
    http.Headers = {{"Content-Type", contentType_}, {"SOAPAction", "\"" + action + "\""}};
    http.Body = Envelope(request);
    // The request text may hold an access code typed for this one call: it
    // is wiped once sent, whatever the outcome.
    struct Wipe {
        // A reference, so the wipe covers the text as the hook left it. The object is declared
        // after http and therefore destroyed before it, while the text still exists.
        std::string& text;
        ~Wipe()
        {
            if (!text.empty())
                OPENSSL_cleanse(text.data(), text.size());
        }
    } wipe{http.Body};
    if (beforeSend_)
        beforeSend_(request.Operation, http.Body);
    HttpReply reply;
    // Started before sending, so that transfer and parse share one limit. With 30000 ms, a reply
    // after 12000 leaves 18000 for the parse; one after 29900 gets 250 instead of 100.
    const auto started = std::chrono::steady_clock::now();
    // The two specific errors derive from Error and must be caught before it. SoapReplyTooLarge is
    // itself a SoapTransportError, so a caller that catches the latter gets both.
    try {
        reply = transport_->Send(http);
    } catch (const HttpClientCertificateUnavailable& e) {
        Note(what + " : brak certyfikatu klienta : " + e.what());
        throw SoapTransportError(e.what());
    } catch (const HttpReplyTooLarge& e) {
        Note(what + " : odpowiedź odrzucona : " + e.what());
        throw SoapReplyTooLarge("Brak połączenia z usługą " + url_ + " : " + e.what());
    } catch (const Error& e) {
        Note(what + " : brak połączenia : " + e.what());
        throw SoapTransportError("Brak połączenia z usługą " + url_ + " : " + e.what());
    }
    Note(what + " : HTTP " + std::to_string(reply.Status) + ", wysłano " + std::to_string(http.Body.size()) +
         " B, odebrano " + std::to_string(reply.Body.size()) + " B");
    if (afterReceive_)
        afterReceive_(request.Operation, reply.Body);
    // Reading the reply has what is left of the call's own time limit (a
    // little more when the reply came at the very end of it).
    const auto deadline = std::max(started + std::chrono::milliseconds(transport_->TimeoutMs()),
                                   std::chrono::steady_clock::now() + kSoapLeastParseTime);
    SoapReply parsed;
    // SoapReplyRefused derives from SoapProtocolError and has to be caught first to keep its type.
    // Both are raised again with the address and the HTTP status, which the parser's own errors
    // lack.
    try {
        parsed = ParseSoapReply(reply.Body, reply.Status, deadline);
    } catch (const SoapReplyRefused& e) {
        Note(what + " : odpowiedź odrzucona : " + e.what());
        throw SoapReplyRefused("Odpowiedź usługi " + url_ + " odrzucona : " + e.what(), reply.Status);
    } catch (const SoapProtocolError&) {
        // An HTML page sent with status 502 is reported by its code; the same page with 200 is
        // reported as not being SOAP.
        if (!reply.Ok())
            throw SoapProtocolError("Usługa " + url_ + " odpowiedziała kodem HTTP " + std::to_string(reply.Status) +
                                        " bez komunikatu SOAP",
                                    reply.Status);
        throw SoapProtocolError("Odpowiedź usługi " + url_ + " nie jest komunikatem SOAP", reply.Status);
    }
    // Tested before the HTTP status because SOAP 1.1 services send faults with status 500; the
    // other order would hide the fault behind the code.
    if (parsed.IsFault()) {
        const SoapFaultParts fault = ReadSoapFault(parsed);
        Note(what + " : błąd SOAP " + fault.faultcode + " : " + fault.faultstring);
        return parsed;
    }
    if (!reply.Ok())
        throw SoapProtocolError("Usługa " + url_ + " odpowiedziała kodem HTTP " + std::to_string(reply.Status),
                                reply.Status);
    return parsed;
}

// An empty ns matches only elements that are in no namespace.
_xmlNode* SoapChild(_xmlNode* parent, const std::string& ns, const char* localName)
{
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (LocalIs(n, localName) && SoapNamespace(n) == ns)
            return n;
    return nullptr;
}

std::vector<_xmlNode*> SoapChildren(_xmlNode* parent, const std::string& ns, const char* localName)
{
    std::vector<_xmlNode*> out;
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (LocalIs(n, localName) && SoapNamespace(n) == ns)
            out.push_back(n);
    return out;
}

// An attribute that is present but empty gives an empty string, not an unset value. libxml2
// returns a copy, which is freed here.
std::optional<std::string> SoapAttribute(_xmlNode* node, const char* name)
{
    if (!IsElement(node))
        return std::nullopt;
    xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
    if (!value)
        return std::nullopt;
    std::string out = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return out;
}

_xmlNode* SoapChild(_xmlNode* parent, const char* localName)
{
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (LocalIs(n, localName))
            return n;
    return nullptr;
}

std::vector<_xmlNode*> SoapChildren(_xmlNode* parent, const char* localName)
{
    std::vector<_xmlNode*> out;
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (LocalIs(n, localName))
            out.push_back(n);
    return out;
}

std::string SoapLocalName(_xmlNode* node)
{
    return IsElement(node) ? reinterpret_cast<const char*>(node->name) : std::string();
}

// The parser sets ns on elements that inherit a default namespace too, so no walk up the tree is
// needed.
std::string SoapNamespace(_xmlNode* node)
{
    return IsElement(node) && node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href)
                                                          : std::string();
}

// Gathers the text of all descendants, not just the direct children: "a" followed by a child
// element holding "b" gives "ab".
std::string SoapText(_xmlNode* node)
{
    if (!node)
        return {};
    xmlChar* text = xmlNodeGetContent(node);
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

std::string SoapInnerXml(_xmlNode* node)
{
    std::string out;
    for (xmlNode* n = node ? node->children : nullptr; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            // The parser has already resolved the escapes, so they are put back to keep the output
            // valid XML. Comments and processing instructions are left out below.
            out += XmlEscape(reinterpret_cast<const char*>(n->content ? n->content : BAD_CAST ""));
            continue;
        }
        if (!IsElement(n))
            continue;
        // A copy in a document of its own gets the declarations of the
        // namespaces it uses from the tree around it.
        DocPtr copy(xmlNewDoc(BAD_CAST "1.0"));
        xmlNode* element = xmlDocCopyNode(n, copy.get(), 1);
        if (!element)
            throw Error("Brak pamięci na kopię elementu XML");
        // Makes the copy's document own the element, so that both are freed together.
        xmlDocSetRootElement(copy.get(), element);
        xmlBuffer* buffer = xmlBufferCreate();
        xmlNodeDump(buffer, copy.get(), element, 0, 0);
        out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<std::size_t>(xmlBufferLength(buffer)));
        xmlBufferFree(buffer);
    }
    return out;
}

// The wrapping element gives the text the single root a document needs, so several elements, plain
// text or nothing at all pass. A prefix declared only on the envelope fails, as the fragment is
// parsed without it.
bool SoapXmlFragmentIsWellFormed(const std::string& xml)
{
    return ParseData("<fragment>" + xml + "</fragment>") != nullptr;
}

// Comments around the element are allowed and not counted; other text, a processing instruction or
// a second element gives false, and so does an empty text, with its count of 0.
bool SoapXmlIsOneElement(const std::string& xml)
{
    const DocPtr doc = ParseData("<fragment>" + xml + "</fragment>");
    if (!doc)
        return false;
    int elements = 0;
    for (xmlNode* n = xmlDocGetRootElement(doc.get())->children; n; n = n->next) {
        if (IsElement(n)) {
            ++elements;
        } else if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (!Trim(reinterpret_cast<const char*>(n->content ? n->content : BAD_CAST "")).empty())
                return false;
        } else if (n->type != XML_COMMENT_NODE) {
            return false;
        }
    }
    return elements == 1;
}

} // namespace qel
