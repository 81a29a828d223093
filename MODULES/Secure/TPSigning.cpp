/*
 * Calls the document-signing service over SOAP. The named methods of TPSigning fill a request
 * structure, pass it to a virtual Call and insist on a result through Wymagana. TPSigningSoap
 * implements each Call by writing the fields as XML and handing them to Wywolaj, which sends the
 * operation and reduces the answer to an optional text. In WSDL mode the service address is
 * unknown until the first operation, when Wywolaj downloads the description and sets the address
 * on the client.
 */
#include "TPSigning.h"

#include "QelEncoding.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <mutex>
#include <utility>

namespace qel {

namespace {

// These are namespace names compared as text while reading XML; nothing is fetched from them.
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kWsdl = "http://schemas.xmlsoap.org/wsdl/";
constexpr const char* kWsdlSoap = "http://schemas.xmlsoap.org/wsdl/soap/";

// One element of the request, written only when it holds a value.
void Element(std::string& out, const char* name, const std::optional<std::string>& value)
{
    // An unset value writes nothing, but a set empty string still writes an empty element. The
    // name is not escaped, so it must already be a valid XML name.
    if (value)
        out += std::string("<tps:") + name + ">" + XmlEscape(*value) + "</tps:" + name + ">";
}
// Takes raw bytes, not base64 text: "abc" is written as YWJj. The base64 alphabet has no
// characters that XML reserves, so no escaping is needed.
void Bajty(std::string& out, const char* name, const std::optional<std::string>& value)
{
    if (value)
        out += std::string("<tps:") + name + ">" + EncodeBase64(*value) + "</tps:" + name + ">";
}

// A missing attribute and an empty one both give an empty string. xmlGetProp returns a copy, which
// the caller has to free.
std::string Atrybut(xmlNode* n, const char* name)
{
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

// The address of the port of the service named in the WSDL's text.
std::string AdresZWSDL(const std::string& wsdl, const UstawieniaTPSigning& u)
{
    XmlLoadLimits limits;
    // Caps the description at 1 MiB, or 1,048,576 bytes.
    limits.maxBytes = 1u << 20;
    xmlDoc* doc = nullptr;
    try {
        doc = ParseOutsideXml(wsdl, limits);
    } catch (const Error& e) {
        throw SoapProtocolError(std::string("Błędny opis usługi podpisu (WSDL) : ") + e.what());
    }
    // Frees the document on every way out, including the throws below.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> hold(doc, xmlFreeDoc);
    xmlNode* root = xmlDocGetRootElement(doc);
    std::string adres;
    // The search does not stop at a match, so when several ports fit, the last address found is
    // the one used.
    for (xmlNode* service : SoapChildren(root, kWsdl, "service")) {
        if (Atrybut(service, "name") != u.Usluga)
            continue;
        for (xmlNode* port : SoapChildren(service, kWsdl, "port"))
            if (Atrybut(port, "name") == u.Port)
                if (xmlNode* address = SoapChild(port, kWsdlSoap, "address"))
                    adres = Trim(Atrybut(address, "location"));
    }
    // A missing service, port, address element or location attribute all end here as an empty
    // string.
    if (adres.empty())
        throw SoapProtocolError("Opis usługi podpisu (WSDL) nie podaje adresu portu " + u.Port + " usługi " +
                                u.Usluga);
    // Case is lowered only for the comparison; the address is returned with its capitals kept.
    if (LowerCase(adres).rfind("https://", 0) != 0)
        throw SoapProtocolError("Adres usługi podpisu musi zaczynać się od https://");
    return adres;
}

// Holds the state between calls: a non-empty wsdl_ means the client's address has still to be
// looked up. The word `struct` in the Call parameters is required, because the inherited methods
// have the same names as the request types and would hide them.
class TPSigningSoap : public TPSigning {
public:
    TPSigningSoap(std::shared_ptr<SoapClient> client, UstawieniaTPSigning u, std::string wsdl)
        : client_(std::move(client)), u_(std::move(u)), wsdl_(std::move(wsdl))
    {
    }

    hasTrustedProfileInstitutionResponse Call(const struct hasTrustedProfileInstitution& r) override
    {
        std::string body;
        Element(body, "tgsid", r.tgsid);
        hasTrustedProfileInstitutionResponse out;
        // Three outcomes stay distinct here: true, false and no value at all. Only the named
        // methods of the base class turn the last into an error.
        out.hasTrustedProfileInstitutionReturn = Logiczna(Wywolaj("hasTrustedProfileInstitution", body));
        return out;
    }
    hasTrustedProfilePersonResponse Call(const struct hasTrustedProfilePerson& r) override
    {
        std::string body;
        Element(body, "tgsid", r.tgsid);
        hasTrustedProfilePersonResponse out;
        out.hasTrustedProfilePersonReturn = Logiczna(Wywolaj("hasTrustedProfilePerson", body));
        return out;
    }
    addDocumentToSigningResponse Call(const struct addDocumentToSigning& r) override
    {
        std::string body;
        Bajty(body, "doc", r.doc);
        Element(body, "successURL", r.successURL);
        Element(body, "failureURL", r.failureURL);
        Element(body, "additionalInfo", r.additionalInfo);
        addDocumentToSigningResponse out;
        out.addDocumentToSigningReturn = Wywolaj("addDocumentToSigning", body);
        return out;
    }
    getSignedDocumentResponse Call(const struct getSignedDocument& r) override
    {
        std::string body;
        Element(body, "id", r.id);
        getSignedDocumentResponse out;
        // No answer text leaves the result unset, while text that is not base64 is reported as a
        // protocol error naming the operation.
        if (std::optional<std::string> b = Wywolaj("getSignedDocument", body)) {
            try {
                out.getSignedDocumentReturn = DecodeBase64(*b);
            } catch (const Error&) {
                throw SoapProtocolError("Błędna odpowiedź usługi podpisu (getSignedDocument): dokument nie jest "
                                        "zapisany w base64");
            }
        }
        return out;
    }
    verifySignedDocumentResponse Call(const struct verifySignedDocument& r) override
    {
        std::string body;
        Bajty(body, "document", r.document);
        verifySignedDocumentResponse out;
        out.verifySignedDocumentReturn = Wywolaj("verifySignedDocument", body);
        return out;
    }

private:
    // Accepts the four spellings of an XML Schema boolean after trimming, in lower case only, so
    // "TRUE" raises an error. An empty text raises one too, unlike an absent value, which passes
    // through as unset.
    static std::optional<bool> Logiczna(const std::optional<std::string>& v)
    {
        if (!v)
            return std::nullopt;
        const std::string t = Trim(*v);
        if (t == "true" || t == "1")
            return true;
        if (t == "false" || t == "0")
            return false;
        throw SoapProtocolError("Błędna odpowiedź usługi podpisu: \"" + t.substr(0, 20) + "\" nie jest wartością logiczną");
    }

    // Posts the operation and returns the text of its answer's element
    // (none when the answer holds none or marks it nil).
    std::optional<std::string> Wywolaj(const std::string& operacja, const std::string& tresc)
    {
        {
            // The lock covers only the address lookup: concurrent first calls wait for one
            // download, while the operations themselves are not serialised by it.
            std::lock_guard<std::mutex> lock(mutex_);
            if (!wsdl_.empty()) {
                HttpRequest get;
                get.Url = wsdl_;
                HttpReply reply;
                try {
                    reply = client_->Transport().Send(get);
                } catch (const Error& e) {
                    throw SoapTransportError("Brak połączenia z usługą " + wsdl_ + " : " + e.what());
                }
                if (!reply.Ok())
                    throw SoapTransportError("Brak opisu usługi podpisu " + wsdl_ + " : HTTP " +
                                             std::to_string(reply.Status));
                client_->SetUrl(AdresZWSDL(reply.Body, u_));
                // Cleared last, after the address is set. If the download or the parsing throws,
                // wsdl_ keeps its value and the next operation tries again.
                wsdl_.clear();
            }
        }
        SoapRequest request;
        request.Action = operacja;
        request.Operation = operacja;
        // Binds the tps prefix that Element, Bajty and the wrapper below write into the body.
        request.Namespaces = {{"tps", u_.Przestrzen}};
        request.BodyXml = "<tps:" + operacja + ">" + tresc + "</tps:" + operacja + ">";
        SoapReply reply = client_->Call(request);
        // Blad always throws, so the code below handles only replies that are not faults.
        if (reply.IsFault())
            Blad(reply);
        xmlNode* answer = reply.BodyElement();
        // The operation getSignedDocument must be answered by getSignedDocumentResponse; only the
        // local name is compared, not the namespace.
        if (!answer || SoapLocalName(answer) != operacja + "Response")
            throw SoapProtocolError("Błędna odpowiedź usługi podpisu (" + operacja + ")", reply.Status());
        xmlNode* value = nullptr;
        // Takes the first child element whatever its name, stepping over whitespace and comments
        // between tags.
        for (xmlNode* n = answer->children; n && !value; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                value = n;
        if (!value)
            return std::nullopt;
        // A nil marker counts only in the schema-instance namespace and with the value "true" or
        // "1"; otherwise the element's text is returned.
        xmlChar* nil = xmlGetNsProp(value, reinterpret_cast<const xmlChar*>("nil"), reinterpret_cast<const xmlChar*>(kXsi));
        const bool isNil = nil && (xmlStrcmp(nil, reinterpret_cast<const xmlChar*>("true")) == 0 ||
                                   xmlStrcmp(nil, reinterpret_cast<const xmlChar*>("1")) == 0);
        xmlFree(nil);
        if (isNil)
            return std::nullopt;
        return SoapText(value);
    }

    // A fault of the service's own types raises WSSigningException; any other
    // fault the SOAP fault it is.
    [[noreturn]] void Blad(const SoapReply& reply) const
    {
        SoapFaultParts parts = ReadSoapFault(reply);
        xmlNode* detail = parts.detail;
        if (detail) {
            const std::string ns = SoapNamespace(detail);
            const std::string name = SoapLocalName(detail);
            // The service's own error is recognised under either configured namespace and either
            // element name. It carries a code and a message of its own, which the general SOAP
            // fault below does not have.
            if ((ns == u_.PrzestrzenWyjatkow || ns == u_.Przestrzen) && (name == "WSSigningException" || name == "fault"))
                throw WSSigningException(SoapText(SoapChild(detail, "code")), SoapText(SoapChild(detail, "errMessage")));
        }
        throw SoapFault(parts.faultcode, parts.faultstring, parts.faultactor);
    }

    std::shared_ptr<SoapClient> client_;
    UstawieniaTPSigning u_;
    std::string wsdl_;   // read before the first call; empty once read or when not used
    // Guards wsdl_, which Wywolaj both tests and clears.
    std::mutex mutex_;
};

// Tests whether a value is present, not whether it is true: an answer of false is returned as
// false, and only a missing one raises an error.
template <class T>
T Wymagana(const std::optional<T>& v, const char* operacja)
{
    if (!v)
        throw SoapProtocolError(std::string("Brak wyniku w odpowiedzi usługi podpisu (") + operacja + ")");
    return *v;
}

} // namespace

// The base class is initialised before the members, so the message is built while both strings are
// still intact and only then are they moved. Code "E1" with message "x" ends in "(E1) : x"; an
// empty code drops the parentheses.
WSSigningException::WSSigningException(std::string code, std::string errMessage)
    : Error("Błąd usługi podpisu profilem zaufanym" + (code.empty() ? std::string() : " (" + code + ")") + " : " +
            errMessage),
      code_(std::move(code)), errMessage_(std::move(errMessage))
{
}

bool TPSigning::hasTrustedProfileInstitution(const std::string& tgsid)
{
    struct hasTrustedProfileInstitution r;
    r.tgsid = tgsid;
    return Wymagana(Call(r).hasTrustedProfileInstitutionReturn, "hasTrustedProfileInstitution");
}

bool TPSigning::hasTrustedProfilePerson(const std::string& tgsid)
{
    struct hasTrustedProfilePerson r;
    r.tgsid = tgsid;
    return Wymagana(Call(r).hasTrustedProfilePersonReturn, "hasTrustedProfilePerson");
}

std::string TPSigning::addDocumentToSigning(const std::string& doc, const std::string& successURL,
                                            const std::string& failureURL, const std::string& additionalInfo)
{
    // Each field is set here, so an empty URL is still sent as an empty element. To leave one out,
    // use Call with that field unset.
    struct addDocumentToSigning r;
    r.doc = doc;
    r.successURL = successURL;
    r.failureURL = failureURL;
    r.additionalInfo = additionalInfo;
    return Wymagana(Call(r).addDocumentToSigningReturn, "addDocumentToSigning");
}

std::string TPSigning::getSignedDocument(const std::string& id)
{
    struct getSignedDocument r;
    r.id = id;
    // The result is the document's decoded bytes, not the base64 text of the answer.
    return Wymagana(Call(r).getSignedDocumentReturn, "getSignedDocument");
}

std::string TPSigning::verifySignedDocument(const std::string& document)
{
    struct verifySignedDocument r;
    r.document = document;
    return Wymagana(Call(r).verifySignedDocumentReturn, "verifySignedDocument");
}

// An explicit address wins over the settings, and its meaning depends on the mode: the
// description's location with useWsdl, otherwise the service itself. Nothing is downloaded here,
// so an unreachable description shows up only at the first operation.
std::shared_ptr<TPSigning> GetTPSigning(bool useWsdl, const std::string& address, std::shared_ptr<SoapClient> client,
                                        UstawieniaTPSigning ustawienia)
{
    std::string adres = address;
    if (adres.empty())
        adres = useWsdl ? ustawienia.AdresWSDL : ustawienia.Adres;
    if (!client)
        client = std::make_shared<SoapClient>();
    std::string wsdl;
    if (useWsdl)
        wsdl = adres;
    else
        client->SetUrl(adres);
    // This changes the client passed in, as does setting its address, so anyone sharing that
    // client is affected too.
    client->SetContentType("text/xml; charset=UTF-8");
    return std::make_shared<TPSigningSoap>(std::move(client), std::move(ustawienia), std::move(wsdl));
}

} // namespace qel
